import QtQuick
import Lumora

// A run of a reply's Markdown text. The text is parsed and made safe in C++ (SafeMarkdown):
// this item only ever sees rich text without images. Not selectable; links do nothing.
Text {
    id: root

    required property string markdown
    property real availableWidth

    width: Math.min(implicitWidth, availableWidth)
    text: SafeMarkdown.toHtml(root.markdown, PremiumTheme.accent, PremiumTheme.border)
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    color: PremiumTheme.textPrimary
    linkColor: PremiumTheme.accent
    font.family: "Inter Tight"
    font.pixelSize: 16
    font.weight: Font.Medium
}

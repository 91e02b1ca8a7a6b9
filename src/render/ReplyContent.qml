import QtQuick
import Lumora

// A reply's content as a column of pieces, top to bottom: runs of Markdown text and code blocks.
// The column makes only the pieces near the window. Each piece is the delegate itself (no Loader
// in between), so that nothing asks a run of text for its unwrapped width: it is laid out once,
// at the column's width.
ReplyColumn {
    id: root

    required property CopyActions copyActions
    required property ReplyContentModel content
    // The model's reasoning: smaller, in the secondary text colour.
    property bool secondary: false

    spacing: 6
    model: root.content
    textFont: Qt.font({ family: "Inter Tight",
                        pixelSize: Math.round((root.secondary ? 14 : 16) * PremiumTheme.textScale),
                        weight: Font.Medium })
    codeFont: Qt.font({ family: "Fira Code", pixelSize: Math.round(14 * PremiumTheme.textScale) })

    textDelegate: Component {
        MarkdownBlock {
            required property string body

            markdown: body
            availableWidth: root.width
            secondary: root.secondary
        }
    }

    codeDelegate: Component {
        CodeBlock {
            id: codeBlock

            // language and hasLanguage are taken from the model's roles of those names
            required property string body

            width: root.width
            code: codeBlock.body
            onCopyRequested: root.copyActions.copyCode(codeBlock.body)
        }
    }
}

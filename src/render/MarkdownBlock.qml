import QtQuick
import Lumora

// A run of a reply's Markdown text. The text is parsed and made safe in C++ and put straight
// into this item's document: it only ever holds rich text without images. Not selectable. A
// click on a link only asks: the confirmation says where it leads before anything opens. A link
// reached by the keyboard is marked as selected text.
TextEdit {
    id: root

    required property string markdown
    property real availableWidth
    // A model's reasoning is drawn smaller, in the secondary text colour.
    property bool secondary: false

    width: availableWidth
    textFormat: TextEdit.PlainText // the document is filled from C++; `text` stays empty
    wrapMode: TextEdit.Wrap
    readOnly: true
    selectByMouse: false
    selectByKeyboard: false
    selectionColor: PremiumTheme.accent
    // Dark text on the dark palette's lighter accent, white on the light one's: both over 4.5:1.
    selectedTextColor: PremiumTheme.isDark ? "#111827" : "white"
    activeFocusOnPress: false
    color: root.secondary ? PremiumTheme.textSecondary : PremiumTheme.textPrimary
    font.family: "Inter Tight"
    font.pixelSize: Math.round((root.secondary ? 14 : 16) * PremiumTheme.textScale)
    font.weight: Font.Medium
    // The start of the text as its name; the whole text through the document.
    Accessible.role: Accessible.StaticText
    Accessible.name: shown.spokenText

    // The document is handed over once this item is complete: completing a TextEdit lays its
    // document out again, so a document filled before would be laid out twice.
    Component.onCompleted: shown.target = root.textDocument

    onLinkActivated: link => LinkActions.ask(link)

    // The links of the text, each {start, end, href}, in reading order.
    function links() {
        return shown.links();
    }
    // Marks the link of `links()[index]` as the one the keyboard reached; none for -1.
    function markLink(index) {
        const all = shown.links();
        if (index < 0 || index >= all.length) {
            root.deselect();
            return null;
        }
        root.select(all[index].start, all[index].end);
        return root.positionToRectangle(all[index].start);
    }

    HoverHandler {
        id: hover

        cursorShape: root.linkAt(hover.point.position.x, hover.point.position.y).length > 0
                     ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    SafeMarkdownDocument {
        id: shown

        markdown: root.markdown
    }
}

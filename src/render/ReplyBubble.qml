import QtQuick
import Lumora

// A reply (or the welcome message): the "Copy text" row across the bubble's full width, a small
// gap, then the reply's text and code blocks. As wide as its placement allows.
Item {
    id: root

    required property Generation generation
    required property CopyActions copyActions
    required property string content
    // The last reply of the conversation, which can be asked for again.
    property bool canRegenerate: false
    // The model's reasoning, and how long it took in whole seconds (0 when not known).
    property string thinking: ""
    property int thinkingSeconds: 0
    // The server's figures, shown when asked for; the notice of a prompt cut to fit.
    property string figures: ""
    property bool showFigures: false
    property string contextNotice: ""

    // The notice's button: the Settings sheet at its "Model context".
    signal settingsWanted

    // Enter on the message: the reasoning opens or closes.
    function toggleThinking() {
        if (thinkingLoader.item)
            thinkingLoader.item.toggle();
    }
    // The link of the answer the keyboard reached: the row of its piece and its place among the
    // piece's links; -1 for none.
    property int linkRow: -1
    property int linkIndex: -1
    readonly property string focusedLink: root.linkRow >= 0 ? root.linkAt(root.linkRow,
                                                                            root.linkIndex) : ""

    // A link was marked at `rect` of `piece`: the list brings it into view.
    signal linkShown(Item piece, rect area)

    function linkAt(row, index) {
        const piece = answer.pieceAt(row);
        const links = piece && piece.links ? piece.links() : [];
        return index >= 0 && index < links.length ? links[index].href : "";
    }

    // Tab (step 1) and Shift+Tab (step -1) on the message: the next or the previous link of the
    // answer, among the pieces made. False past the last or before the first: then none is
    // marked, and the keyboard goes on.
    function moveLinkFocus(step) {
        const rows = answer.content.rowCount();
        const last = Number.MAX_SAFE_INTEGER; // the last link of a piece, however many it has
        let row = root.linkRow;
        let index = root.linkIndex + step;
        if (row < 0) {
            row = step > 0 ? 0 : rows - 1;
            index = step > 0 ? 0 : last;
        }
        root.markLink(-1, -1);
        for (; row >= 0 && row < rows; row += step) {
            const piece = answer.pieceAt(row);
            const links = piece && piece.links ? piece.links() : [];
            if (index === last)
                index = links.length - 1;
            if (index >= 0 && index < links.length) {
                root.markLink(row, index);
                return true;
            }
            index = step > 0 ? 0 : last;
        }
        return false;
    }

    function markLink(row, index) {
        const old = root.linkRow >= 0 ? answer.pieceAt(root.linkRow) : null;
        if (old && old.markLink)
            old.markLink(-1);
        root.linkRow = row;
        root.linkIndex = index;
        const piece = row >= 0 ? answer.pieceAt(row) : null;
        if (piece)
            root.linkShown(piece, piece.markLink(index));
    }

    // Enter on the message: the marked link asks for its confirmation; false with none marked.
    function activateLink() {
        const link = root.focusedLink;
        if (link.length === 0)
            return false;
        LinkActions.ask(link);
        return true;
    }

    // A reply of the conversation, not the welcome: it can also be copied as it was received.
    property bool isReply: true

    readonly property int horizontalPadding: 16
    readonly property int verticalPadding: 12
    readonly property alias copyPill: copyPill

    implicitHeight: column.height + 2 * root.verticalPadding

    BubbleFrame {
        objectName: "frame"
        anchors.fill: parent
        isUser: false
    }

    Column {
        id: column

        x: root.horizontalPadding
        y: root.verticalPadding
        width: root.width - 2 * root.horizontalPadding
        spacing: 8

        Item {
            width: parent.width
            height: actions.height

            // At the right end, on one line while they fit; where the bubble is narrower (a
            // narrow window, large text) they wrap, in the same order.
            Flow {
                id: actions

                // The pills shown, side by side (from what shows them, not `visible`, which is
                // false while the bubble itself is hidden).
                readonly property real oneLine: copyPill.implicitWidth
                    + (root.isReply ? markdownPill.implicitWidth + actions.spacing : 0)
                    + (root.canRegenerate ? regeneratePill.implicitWidth + actions.spacing : 0)

                anchors.right: parent.right
                width: Math.min(parent.width, actions.oneLine)
                spacing: 6

                CopyPill {
                    id: regeneratePill

                    objectName: "regeneratePill"
                    visible: root.canRegenerate
                    iconName: "refresh"
                    label: qsTr("Regenerate")
                    tip: qsTr("Ask again (Ctrl+R on the message)")
                    onTapped: root.generation.regenerate()
                }

                CopyPill {
                    id: markdownPill

                    objectName: "markdownPill"
                    visible: root.isReply
                    iconName: "content_copy"
                    label: qsTr("Copy as Markdown")
                    onTapped: root.copyActions.copyReplyMarkdown(root.content)
                }

                CopyPill {
                    id: copyPill

                    objectName: "copyPill"
                    iconName: "content_copy"
                    label: qsTr("Copy text")
                    onTapped: root.copyActions.copyReplyText(root.content)
                }
            }
        }

        // Made only for a reply that has reasoning: the others are drawn as they always were.
        Loader {
            id: thinkingLoader

            active: root.thinking.length > 0
            visible: active
            width: parent.width
            sourceComponent: ThinkingSection {
                width: thinkingLoader.width
                copyActions: root.copyActions
                seconds: root.thinkingSeconds
                content: ReplyContentModel {
                    text: root.thinking
                }
            }
        }

        ReplyContent {
            id: answer

            width: parent.width
            copyActions: root.copyActions
            content: ReplyContentModel {
                text: root.content
            }
        }

        Loader {
            active: (root.showFigures && root.figures.length > 0) || root.contextNotice.length > 0
            visible: active
            width: parent.width
            sourceComponent: ReplyNotesLines {
                width: parent ? parent.width : 0
                figures: root.showFigures ? root.figures : ""
                contextNotice: root.contextNotice
                onSettingsWanted: root.settingsWanted()
            }
        }
    }
}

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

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
            height: copyPill.height

            Row {
                anchors.right: parent.right
                spacing: 6

                CopyPill {
                    objectName: "regeneratePill"
                    visible: root.canRegenerate
                    iconName: "refresh"
                    label: "Regenerate"
                    tip: "Ask again (Ctrl+R on the message)"
                    onTapped: root.generation.regenerate()
                }

                CopyPill {
                    objectName: "markdownPill"
                    visible: root.isReply
                    iconName: "content_copy"
                    label: "Copy as Markdown"
                    onTapped: root.copyActions.copyReplyMarkdown(root.content)
                }

                CopyPill {
                    id: copyPill

                    objectName: "copyPill"
                    iconName: "content_copy"
                    label: "Copy text"
                    onTapped: root.copyActions.copyReplyText(root.content)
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
    }
}

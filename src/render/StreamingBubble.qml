import QtQuick
import Lumora

// The reply being generated. Waiting: the copy row and the waiting dots. Searching and
// streaming: the copy row and the text so far, drawn as a reply. Failed: the error text only.
// A model that reasons shows its reasoning above, open while it thinks and folded once the
// answer begins.
Item {
    id: root

    required property Generation generation
    required property CopyActions copyActions

    readonly property int horizontalPadding: 16
    readonly property int verticalPadding: 12
    readonly property bool failed: root.generation.lastError.length > 0
    readonly property alias reply: reply
    readonly property alias thinkingReply: thinkingReply
    readonly property alias copyPill: copyPill
    // What a screen reader announces, following the state.
    readonly property string spokenName: reply.spokenName

    implicitHeight: column.height + 2 * root.verticalPadding

    BubbleFrame {
        objectName: "frame"
        anchors.fill: parent
        isUser: false
    }

    StreamingReply {
        id: reply

        generation: root.generation
    }

    StreamingReply {
        id: thinkingReply

        generation: root.generation
        followsThinking: true
        // Folded reasoning is not laid out while the answer streams.
        held: !thinkingSection.expanded
    }

    // Enter on the message: the reasoning opens or closes.
    function toggleThinking() {
        thinkingSection.toggle();
    }

    Column {
        id: column

        x: root.horizontalPadding
        y: root.verticalPadding
        width: root.width - 2 * root.horizontalPadding

        Item {
            visible: !root.failed
            width: parent.width
            height: copyPill.height

            CopyPill {
                id: copyPill

                objectName: "copyPill"
                anchors.right: parent.right
                iconName: "content_copy"
                label: qsTr("Copy text")
                // Reads the reply at the moment of the tap.
                onTapped: root.copyActions.copyStreamingText()
            }
        }

        Item {
            width: 1
            height: 8
        }

        ThinkingSection {
            id: thinkingSection

            objectName: "thinking"
            visible: thinkingReply.hasText
            width: parent.width
            copyActions: root.copyActions
            thinking: !reply.hasText && !root.failed
            seconds: root.generation.thinkingSeconds
            content: thinkingReply.content
        }

        WaitingDots {
            objectName: "waitingDots"
            visible: !root.failed && !reply.hasText && !thinkingReply.hasText
        }

        ReplyContent {
            objectName: "content"
            visible: !root.failed && reply.hasText
            width: parent.width
            copyActions: root.copyActions
            content: reply.content
        }

        Text {
            objectName: "errorText"
            visible: root.failed
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            width: parent.width
            text: root.generation.lastError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: PremiumTheme.isDark ? "#EF4444" : "#D32F2F"
            font.family: "Inter Tight"
            font.pixelSize: Math.round(16 * PremiumTheme.textScale)
            font.weight: Font.Medium
        }
    }
}

import QtQuick
import QtQuick.Controls
import Lumora

// The message list of the active conversation: the welcome bubble while it has no messages, the
// messages (the user's at the right, replies at the left), and the streaming bubble while a
// reply is generated. Built lazily; only the scroll controller moves it.
ListView {
    id: root

    required property ChatScreenState chatState

    readonly property real sideMargin: 20
    // 70% of the whole window's width, whatever the sidebar takes, within the list.
    readonly property real maxBubbleWidth: Math.max(0, Math.min(root.Window.width * 0.7,
                                                                root.width - 2 * root.sideMargin))

    clip: true
    model: root.chatState.messageModel
    spacing: 14
    topMargin: 18
    bottomMargin: 18
    currentIndex: -1
    highlightFollowsCurrentItem: false
    boundsBehavior: Flickable.StopAtBounds

    ScrollBar.vertical: ScrollBar {}

    Component.onCompleted: root.chatState._scrollController.view = root

    readonly property real startY: root.originY - root.topMargin
    readonly property real endY: Math.max(root.startY, root.originY + root.contentHeight
                                                        + root.bottomMargin - root.height)

    // When the content shrinks (a shorter conversation shown) the offset stays within it.
    function keepInRange() {
        if (!root.moving && root.contentY > root.endY)
            root.contentY = root.endY;
    }
    onContentHeightChanged: keepInRange()
    onHeightChanged: keepInRange()

    // Another conversation shown does not move the list: it keeps its offset from the top of
    // the content (the list view itself would show the new content from wherever it was).
    property real offsetBeforeReplace: 0
    Connections {
        target: root.chatState.messageModel

        function onAboutToBeReplaced() {
            root.offsetBeforeReplace = root.contentY - root.startY;
        }
        function onReplaced() {
            // Items built at the new place measure the content anew; the second pass lands on
            // the offset as then measured.
            for (let pass = 0; pass < 2; ++pass) {
                root.forceLayout();
                root.contentY = root.startY + root.offsetBeforeReplace;
            }
            root.keepInRange();
        }
    }

    delegate: Item {
        id: entry

        required property int index
        required property int kind
        required property string content
        required property bool isUser

        width: ListView.view.width
        height: bubble.height

        Loader {
            id: bubble

            objectName: "bubble"
            x: entry.kind === MessageListModel.Welcome || !entry.isUser
               ? root.sideMargin : entry.width - root.sideMargin - width
            sourceComponent: entry.kind === MessageListModel.Streaming ? streamingBubble
                           : entry.isUser ? userBubble : replyBubble
        }

        Component {
            id: userBubble

            UserBubble {
                content: entry.content
                maxWidth: root.maxBubbleWidth
            }
        }

        Component {
            id: replyBubble

            ReplyBubble {
                // The welcome bubble spans the list; replies stop at their placement's width.
                width: entry.kind === MessageListModel.Welcome
                       ? root.width - 2 * root.sideMargin : root.maxBubbleWidth
                chatState: root.chatState
                content: entry.content
            }
        }

        Component {
            id: streamingBubble

            StreamingBubble {
                width: root.maxBubbleWidth
                chatState: root.chatState
            }
        }
    }
}

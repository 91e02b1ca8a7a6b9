import QtQuick
import QtQuick.Controls
import Lumora

// The message list of the active conversation: the welcome bubble while it has no messages, the
// messages (the user's at the right, replies at the left), and the streaming bubble while a
// reply is generated. Built lazily; only the scroll controller moves it, and the keyboard: Tab
// reaches the list, Up/Down/Home/End move between messages (the list shows the one reached),
// Ctrl+C copies it as its copy control does, F2 edits it (a question), Ctrl+R asks again (the
// last reply), Esc stops a reply or leaves edit mode, Tab goes on to the input bar. On a reply
// with links, Tab and Shift+Tab first go through its links, and Enter on one asks to open it.
ListView {
    id: root

    required property MessageListModel messageModel
    required property ScrollController scrollController
    required property ConversationList conversations
    required property Composer composer
    required property Generation generation
    required property CopyActions copyActions
    required property Settings settings

    // A reply's notice asks for the Settings sheet at its "Model context".
    signal settingsWanted

    readonly property real sideMargin: 20
    // 70% of the whole window's width, whatever the sidebar takes, within the list.
    readonly property real maxBubbleWidth: Math.max(0, Math.min(root.Window.width * 0.7,
                                                                root.width - 2 * root.sideMargin))

    clip: true
    model: root.messageModel
    spacing: 14
    topMargin: 18
    bottomMargin: 18
    currentIndex: -1
    highlightFollowsCurrentItem: false
    boundsBehavior: Flickable.StopAtBounds
    activeFocusOnTab: true
    keyNavigationEnabled: false // the keys below, with the view following the current item
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Messages")

    ScrollBar.vertical: ScrollBar {}

    Component.onCompleted: root.scrollController.view = root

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
        target: root.messageModel

        function onAboutToBeReplaced() {
            root.offsetBeforeReplace = root.contentY - root.startY;
        }
        function onReplaced() {
            root.currentIndex = -1; // another conversation: no message is current yet
            // Items built at the new place measure the content anew; the second pass lands on
            // the offset as then measured.
            for (let pass = 0; pass < 2; ++pass) {
                root.forceLayout();
                root.contentY = root.startY + root.offsetBeforeReplace;
            }
            root.keepInRange();
        }
    }

    // Reached by the keyboard: the current message stays if it is in view, else the one at the
    // bottom of the view becomes current.
    onActiveFocusChanged: {
        if (root.activeFocus && !root.currentInView())
            root.moveCurrent(root.lastShownIndex());
        if (!root.activeFocus)
            Qt.callLater(root.leaveLinksUnlessAsked);
    }

    // The keys left the list: a link reached is left too, unless it is the link's confirmation
    // (a popup) that has them now.
    function leaveLinksUnlessAsked() {
        for (let item = root.Window.activeFocusItem; item; item = item.parent) {
            if (item === Overlay.overlay)
                return;
        }
        if (!root.activeFocus && root.currentItem)
            root.currentItem.leaveLinks();
    }

    // Brings `area` of `item` (a link the keyboard reached) into view, when it is not.
    function showArea(item, area) {
        const top = item.mapToItem(root.contentItem, area.x, area.y).y;
        const margin = 12;
        if (top < root.contentY + margin)
            root.contentY = Math.max(root.startY, top - margin);
        else if (top + area.height > root.contentY + root.height - margin)
            root.contentY = Math.min(root.endY, top + area.height - root.height + margin);
    }

    function currentInView() {
        const item = root.currentItem;
        return item !== null && item.y + item.height > root.contentY
               && item.y < root.contentY + root.height;
    }

    function lastShownIndex() {
        for (let y = root.contentY + root.height - 1; y >= root.contentY; y -= root.spacing) {
            const index = root.indexAt(root.width / 2, y);
            if (index >= 0)
                return index;
        }
        return root.count - 1;
    }

    function moveCurrent(index) {
        if (root.count === 0)
            return;
        if (root.currentItem)
            root.currentItem.leaveLinks();
        root.currentIndex = Math.max(0, Math.min(root.count - 1, index));
        // A message not built yet is placed by an estimate; once built, the second pass lands
        // on its real place.
        for (let pass = 0; pass < 2; ++pass) {
            root.positionViewAtIndex(root.currentIndex, ListView.Contain);
            root.forceLayout();
        }
    }

    Keys.onPressed: event => {
        if (event.matches(StandardKey.Copy)) {
            if (root.currentItem)
                root.currentItem.copy();
        } else if (event.key === Qt.Key_F2 && !(event.modifiers & ~Qt.KeypadModifier)) {
            if (root.currentItem && root.currentItem.canEdit)
                root.composer.beginEdit(root.currentIndex);
        } else if (event.key === Qt.Key_R && event.modifiers === Qt.ControlModifier) {
            if (root.currentItem && root.currentItem.canRegenerate)
                root.generation.regenerate();
        } else if (event.key === Qt.Key_Escape && !event.modifiers) {
            // As in the input bar: leave edit mode, else stop the reply.
            if (!root.composer.leaveEditOrStop())
                return;
        } else if (event.key === Qt.Key_Backtab
                   || (event.key === Qt.Key_Tab && event.modifiers === Qt.ShiftModifier)) {
            // Past the first link the keyboard goes on, as Shift+Tab does elsewhere.
            if (!root.currentItem || !root.currentItem.moveLinkFocus(-1))
                return;
        } else if (event.modifiers & ~Qt.KeypadModifier) {
            return;
        } else if (event.key === Qt.Key_Tab) {
            if (!root.currentItem || !root.currentItem.moveLinkFocus(1))
                return;
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            if (root.currentItem && !root.currentItem.activateLink())
                root.currentItem.toggleThinking();
        } else if (event.key === Qt.Key_Up) {
            root.moveCurrent(root.currentIndex - 1);
        } else if (event.key === Qt.Key_Down) {
            root.moveCurrent(root.currentIndex + 1);
        } else if (event.key === Qt.Key_Home) {
            root.moveCurrent(0);
        } else if (event.key === Qt.Key_End) {
            root.moveCurrent(root.count - 1);
        } else {
            return;
        }
        event.accepted = true;
    }

    delegate: Item {
        id: entry

        required property int index
        required property int kind
        required property string content
        required property bool isUser
        required property string spokenName
        required property string thinking
        required property int thinkingSeconds
        required property string figures
        required property string contextNotice
        required property var files

        width: ListView.view.width
        height: bubble.height

        readonly property bool isMessage: entry.kind === MessageListModel.Message
        readonly property bool canEdit: entry.isMessage && entry.isUser
                                        && !root.generation.isGenerating
        readonly property bool canRegenerate: entry.isMessage
                                              && entry.index === root.conversations.regenerateIndex
                                              && !root.generation.isGenerating
                                              && root.composer.editingIndex < 0
        readonly property int editing: root.composer.editingIndex

        // One item per message for a screen reader: who wrote it and the start of what it says
        // (the whole text is read through the bubble's text items).
        Accessible.role: Accessible.ListItem
        Accessible.name: entry.kind === MessageListModel.Streaming
                         ? (bubble.item ? bubble.item.spokenName : "") : entry.spokenName
        Accessible.focusable: true
        // The link the keyboard reached in it, for a screen reader.
        Accessible.description: bubble.item && bubble.item.focusedLink
                                ? qsTr("Link %1").arg(bubble.item.focusedLink) : ""
        // Read in the order of the messages, also when built on the way back up.
        Component.onCompleted: ReadingOrder.place(entry, root.itemAtIndex(entry.index - 1),
                                                  root.itemAtIndex(entry.index + 1))

        function toggleThinking() {
            if (bubble.item && bubble.item.toggleThinking)
                bubble.item.toggleThinking();
        }

        // The links of a reply, for Tab, Shift+Tab and Enter; a question has none here.
        function moveLinkFocus(step) {
            return bubble.item && bubble.item.moveLinkFocus ? bubble.item.moveLinkFocus(step)
                                                            : false;
        }
        function activateLink() {
            return bubble.item && bubble.item.activateLink ? bubble.item.activateLink() : false;
        }
        function leaveLinks() {
            if (bubble.item && bubble.item.markLink)
                bubble.item.markLink(-1, -1);
        }

        // Ctrl+C on the current message: what its copy control copies; the user's own text as it
        // stands.
        function copy() {
            if (entry.kind === MessageListModel.Streaming)
                root.copyActions.copyStreamingText();
            else if (entry.isUser)
                root.copyActions.copy(entry.content, qsTr("Text copied"));
            else
                root.copyActions.copyReplyText(entry.content);
        }

        // The current message while the list has the keyboard focus.
        Rectangle {
            objectName: "focusOutline"
            visible: entry.ListView.isCurrentItem && root.activeFocus
            x: bubble.x - 4
            y: -4
            width: bubble.width + 8
            height: bubble.height + 8
            radius: 22
            color: "transparent"
            border.width: 2
            // The text colour: it stands out from both bubbles and the page in either palette.
            border.color: PremiumTheme.textPrimary
        }

        // A question's "Edit", beside its bubble while the pointer is over the message, while it
        // is the current one, or while it is being edited.
        HoverHandler {
            id: hover
        }
        CopyPill {
            objectName: "editPill"
            visible: entry.canEdit && (hover.hovered || entry.editing === entry.index
                                       || (entry.ListView.isCurrentItem && root.activeFocus))
            anchors.verticalCenter: bubble.verticalCenter
            // Left of the bubble; over its edge where a wide bubble leaves no room.
            x: Math.max(4, bubble.x - width - 8)
            z: 1
            iconName: "edit"
            label: entry.editing === entry.index ? qsTr("Editing") : qsTr("Edit")
            tip: qsTr("Edit and send again (F2 on the message)")
            onTapped: root.composer.beginEdit(entry.index)
        }

        Loader {
            id: bubble

            objectName: "bubble"
            // What an edit being sent would remove is faded.
            opacity: entry.isMessage && entry.editing >= 0 && entry.index > entry.editing ? 0.45
                                                                                          : 1
            x: entry.kind === MessageListModel.Welcome || !entry.isUser
               ? root.sideMargin : entry.width - root.sideMargin - width
            sourceComponent: entry.kind === MessageListModel.Streaming ? streamingBubble
                           : entry.isUser ? userBubble : replyBubble
        }

        Component {
            id: userBubble

            UserBubble {
                copyActions: root.copyActions
                content: entry.content
                files: entry.files
                maxWidth: root.maxBubbleWidth
            }
        }

        Component {
            id: replyBubble

            ReplyBubble {
                // The welcome bubble spans the list; replies stop at their placement's width.
                width: entry.kind === MessageListModel.Welcome
                       ? root.width - 2 * root.sideMargin : root.maxBubbleWidth
                generation: root.generation
                copyActions: root.copyActions
                content: entry.content
                canRegenerate: entry.canRegenerate
                thinking: entry.thinking
                thinkingSeconds: entry.thinkingSeconds
                figures: entry.figures
                showFigures: root.settings.showAnswerFigures
                contextNotice: entry.contextNotice
                onSettingsWanted: root.settingsWanted()
                onLinkShown: (piece, area) => root.showArea(piece, area)
                isReply: entry.isMessage
            }
        }

        Component {
            id: streamingBubble

            StreamingBubble {
                width: root.maxBubbleWidth
                generation: root.generation
                copyActions: root.copyActions
            }
        }
    }
}

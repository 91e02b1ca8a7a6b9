pragma ComponentBehavior: Bound
import QtQuick
import Lumora

// The message list of the active conversation.
ListView {
    id: root

    required property ChatScreenState chatState

    clip: true
    model: root.chatState.messageModel
    Component.onCompleted: root.chatState._scrollController.view = root

    delegate: Text {
        required property string content
        required property bool isUser

        width: ListView.view.width
        text: content
        color: PremiumTheme.textPrimary
        wrapMode: Text.Wrap
        horizontalAlignment: isUser ? Text.AlignRight : Text.AlignLeft
    }
}

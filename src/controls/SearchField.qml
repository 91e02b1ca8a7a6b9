import QtQuick
import QtQuick.Controls
import Lumora

// The sidebar's search: the list narrows as the user types. Esc clears it; Esc on an empty field
// leaves it.
TextField {
    id: root

    required property ConversationList conversations

    // Esc on the empty field: the user is done searching.
    signal searchLeft()

    objectName: "searchField"
    hoverEnabled: true
    leftPadding: 34
    rightPadding: clearButton.visible ? 34 : 10
    topPadding: 8
    bottomPadding: 8
    color: PremiumTheme.textPrimary
    selectionColor: Qt.alpha(PremiumTheme.accent, 0.35)
    selectedTextColor: PremiumTheme.textPrimary
    placeholderText: qsTr("Search chats")
    placeholderTextColor: PremiumTheme.textSecondary
    font.family: "Inter Tight"
    font.pixelSize: Math.round(13 * PremiumTheme.textScale)
    Accessible.name: qsTr("Search chats")
    Accessible.description: "Ctrl+K"
    ToolTip.visible: root.hovered && !root.activeFocus
    ToolTip.text: qsTr("Search (Ctrl+K)")
    ToolTip.delay: 500

    onTextChanged: root.conversations.searchQuery = root.text
    Keys.onEscapePressed: event => {
        if (root.text.length > 0)
            root.clear();
        else
            root.searchLeft();
        event.accepted = true;
    }

    Icon {
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 18
        color: root.activeFocus ? PremiumTheme.accent : PremiumTheme.textSecondary
    }

    ToolButton {
        id: clearButton

        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28
        visible: root.text.length > 0
        focusPolicy: Qt.NoFocus
        Accessible.name: qsTr("Clear search")
        background: Item {}
        contentItem: Icon {
            name: "close"
            size: 16
            color: PremiumTheme.textSecondary
        }
        onClicked: root.clear()
    }

    background: Rectangle {
        implicitHeight: 38
        radius: 12
        color: PremiumTheme.cardGlass
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? PremiumTheme.accent : PremiumTheme.border
    }
}

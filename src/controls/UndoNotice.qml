import QtQuick
import QtQuick.Controls
import Lumora

// The notice of the last delete (with Undo) or file action, over the foot of the sidebar's list,
// for as long as the state keeps it.
Rectangle {
    id: root

    required property ConversationList conversations
    readonly property alias text: label.text

    objectName: "undoNotice"
    visible: root.conversations.noticeText.length > 0
    height: Math.max(44, label.implicitHeight + 20)
    radius: 12
    color: PremiumTheme.textPrimary
    z: 10

    Accessible.role: Accessible.AlertMessage
    Accessible.name: label.text

    Text {
        id: label

        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.right: undo.visible ? undo.left : dismiss.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        text: root.conversations.noticeText
        textFormat: Text.PlainText
        // The state keeps the title short; a narrow sidebar wraps it.
        elide: Text.ElideRight
        maximumLineCount: 2
        wrapMode: Text.Wrap
        color: PremiumTheme.cardGlass
        font.family: "Inter Tight"
        font.pixelSize: Math.round(13 * PremiumTheme.textScale)
        font.weight: Font.Medium
    }

    AbstractButton {
        id: undo

        objectName: "undoDelete"
        anchors.right: dismiss.left
        anchors.verticalCenter: parent.verticalCenter
        visible: root.conversations.noticeCanUndo
        text: qsTr("Undo")
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        padding: 6
        leftPadding: 10
        rightPadding: 10
        Accessible.name: qsTr("Undo")
        Accessible.description: qsTr("Puts the conversation back")
        ToolTip.visible: undo.hovered
        ToolTip.text: qsTr("Put the conversation back")
        ToolTip.delay: 500
        onClicked: root.conversations.undoDelete()

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }

        contentItem: Text {
            text: undo.text
            color: PremiumTheme.isDark ? PremiumTheme.accent : PremiumTheme.glow
            font.family: "Inter Tight"
            font.pixelSize: Math.round(13 * PremiumTheme.textScale)
            font.weight: Font.Bold
        }

        background: Rectangle {
            radius: 8
            color: Qt.alpha(PremiumTheme.cardGlass, undo.down ? 0.2 : undo.hovered ? 0.12 : 0)
            border.width: undo.visualFocus ? 2 : 0
            border.color: PremiumTheme.cardGlass
        }
    }

    ToolButton {
        id: dismiss

        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28
        focusPolicy: Qt.TabFocus
        Accessible.name: qsTr("Dismiss")
        background: Item {}
        contentItem: Icon {
            name: "close"
            size: 16
            color: PremiumTheme.cardGlass
        }
        onClicked: root.conversations.dismissNotice()
    }
}

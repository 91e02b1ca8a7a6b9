import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumora

// One conversation in the sidebar: a tap opens it, the cross deletes it at once.
AbstractButton {
    id: root

    required property ChatScreenState chatState
    required property string sessionId
    required property string title
    required property string preview
    required property bool active

    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    padding: 10
    leftPadding: 12
    rightPadding: 4

    onClicked: root.chatState.openSession(root.sessionId)

    Accessible.name: root.title
    Accessible.description: root.preview
    Accessible.selected: root.active
    Accessible.selectable: true

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    contentItem: RowLayout {
        spacing: 10

        Icon {
            name: "chat_bubble_outline"
            size: 18
            color: root.active ? PremiumTheme.accent : PremiumTheme.textSecondary
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                Layout.fillWidth: true
                text: root.title
                color: root.active ? PremiumTheme.accent : PremiumTheme.textPrimary
                font.pixelSize: 14
                font.weight: Font.Bold
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }

            Text {
                Layout.fillWidth: true
                text: root.preview
                color: PremiumTheme.textSecondary
                font.pixelSize: 12
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }

        IconTextButton {
            objectName: "deleteChat"
            iconName: "close"
            iconSize: 18
            boxSize: 30
            padding: 4
            leftPadding: 4
            rightPadding: 4
            accessibleName: "Delete " + root.title
            onClicked: root.chatState._deleteChat(root.sessionId)
        }
    }

    background: Rectangle {
        radius: 14
        color: root.active ? Qt.alpha(PremiumTheme.surfaceAccent, 0.18) : PremiumTheme.cardGlass
        border.width: root.active || root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? PremiumTheme.accent
                                       : root.active ? (PremiumTheme.isDark ? PremiumTheme.surfaceAccent
                                                                             : PremiumTheme.accent)
                                                     : PremiumTheme.border

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: PremiumTheme.textPrimary
            opacity: root.down ? 0.06 : root.hovered && !root.active ? 0.03 : 0
        }
    }
}

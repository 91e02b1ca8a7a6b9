import QtQuick
import QtQuick.Controls
import Lumora

// Switches web search for the next question; usable at any time.
AbstractButton {
    id: root

    required property Composer composer
    // Icon only, where the bar is narrow; the state still shows in the fill.
    property bool compact: false

    readonly property bool on: root.composer.internetEnabled
    readonly property color tint: root.on ? "white" : PremiumTheme.textSecondary

    text: root.on ? qsTr("Internet on") : qsTr("Internet off")
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    padding: 10
    leftPadding: root.compact ? 13 : 12
    rightPadding: root.compact ? 13 : 14

    onClicked: root.composer.internetEnabled = !root.composer.internetEnabled

    Accessible.role: Accessible.CheckBox
    Accessible.name: qsTr("Web search")
    Accessible.description: root.text
    Accessible.checkable: true
    Accessible.checked: root.on

    ToolTip.visible: root.compact && root.hovered
    ToolTip.text: root.text

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    contentItem: Row {
        spacing: 6

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "public"
            size: 18
            color: root.tint
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            color: root.tint
            font.pixelSize: Math.round(13 * PremiumTheme.textScale)
            font.weight: Font.Bold
            visible: !root.compact
        }
    }

    background: Rectangle {
        implicitHeight: 44
        radius: 12
        color: root.on ? PremiumTheme.accent : PremiumTheme.cardGlass
        border.width: root.visualFocus ? 2 : (root.on ? 0 : 1)
        border.color: root.visualFocus ? (root.on ? "white" : PremiumTheme.accent)
                                       : PremiumTheme.border

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: root.tint
            opacity: root.down ? 0.14 : root.hovered ? 0.07 : 0
        }
    }
}

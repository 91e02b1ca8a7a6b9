import QtQuick
import QtQuick.Controls
import Lumora

// A small action control: an icon and a label in a rounded box. A tap anywhere on it runs its
// action; it has no hover or pressed look and takes no keyboard focus (the message list's keys
// reach its action). A tip, when given, shows on hover.
Rectangle {
    id: root

    property string iconName: "content_copy"
    property string label
    property string tip

    signal tapped

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8
    radius: 8
    color: PremiumTheme.cardGlass
    border.width: 1
    border.color: PremiumTheme.border
    activeFocusOnTab: false

    Accessible.role: Accessible.Button
    Accessible.name: root.label
    Accessible.onPressAction: root.tapped()

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 4

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.iconName
            size: 14
            color: PremiumTheme.textSecondary
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            font.pixelSize: Math.round(12 * PremiumTheme.textScale)
            font.weight: Font.DemiBold
            color: PremiumTheme.textSecondary
        }
    }

    TapHandler {
        onTapped: root.tapped()
    }

    HoverHandler {
        id: hover
    }

    ToolTip.visible: root.tip.length > 0 && hover.hovered
    ToolTip.text: root.tip
    ToolTip.delay: 500
}

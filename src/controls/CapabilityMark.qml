import QtQuick
import QtQuick.Controls
import Lumora

// A small mark of what a model can do, named for screen readers and shown as a tip on hover.
Item {
    id: root

    required property string iconName
    required property string label

    implicitWidth: 18
    implicitHeight: 16

    Accessible.role: Accessible.Graphic
    Accessible.name: root.label

    ToolTip.visible: hover.hovered
    ToolTip.text: root.label
    ToolTip.delay: 400

    HoverHandler {
        id: hover
    }

    Icon {
        anchors.centerIn: parent
        name: root.iconName
        size: 16
        color: PremiumTheme.textSecondary
    }
}

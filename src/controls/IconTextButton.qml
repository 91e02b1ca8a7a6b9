import QtQuick
import QtQuick.Controls
import Lumora

// A text button with an optional icon; with no text it is an icon button, named for screen
// readers by `accessibleName` and, when given, a tooltip.
AbstractButton {
    id: root

    property string iconName
    property string accessibleName: root.text
    property string tip
    // Without its label (where room is short) the button keeps its name and shows it as a tip.
    property bool showLabel: true
    property color tint: PremiumTheme.textSecondary
    property color fill: "transparent"
    property color outline: "transparent"
    property real radius: 10
    property real iconSize: 18
    property int labelSize: 13
    // The smallest the button's box gets.
    property real boxSize: 36

    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    padding: 8
    readonly property bool labelled: root.showLabel && root.text.length > 0

    leftPadding: root.labelled ? 12 : 8
    rightPadding: root.labelled ? 12 : 8

    Accessible.name: root.accessibleName
    ToolTip.visible: root.hovered && (root.tip.length > 0 || !root.showLabel)
    ToolTip.text: root.tip.length > 0 ? root.tip : root.text
    ToolTip.delay: 500

    HoverHandler {
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    contentItem: Row {
        spacing: 6

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.iconName
            size: root.iconSize
            color: root.tint
            visible: root.iconName.length > 0
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            color: root.tint
            font.pixelSize: Math.round(root.labelSize * PremiumTheme.textScale)
            font.weight: Font.Bold
            visible: root.labelled
        }
    }

    background: Rectangle {
        implicitWidth: root.boxSize
        implicitHeight: root.boxSize
        radius: root.radius
        color: root.fill
        border.width: root.visualFocus ? 2 : (root.outline.a > 0 ? 1 : 0)
        border.color: root.visualFocus ? PremiumTheme.accent : root.outline

        // Hover and press wash in the button's own colour.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: root.tint
            opacity: root.down ? 0.16 : root.hovered && root.enabled ? 0.08 : 0
        }
    }
}

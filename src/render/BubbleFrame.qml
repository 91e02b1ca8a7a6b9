import QtQuick
import QtQuick.Shapes
import Lumora

// The box of a bubble: rounded, with one tighter top corner (top left for the user, top right
// for replies), an outline and a soft shadow. Solid with the dark palette; with the light one a
// gradient from the top-left to the bottom-right corner.
Item {
    id: root

    property bool isUser

    readonly property real radius: 18
    readonly property real tightRadius: 6
    readonly property color startColor: root.isUser ? PremiumTheme.userBubble : PremiumTheme.aiBubble
    readonly property color endColor: PremiumTheme.isDark ? root.startColor
                                                          : (root.isUser ? PremiumTheme.accent
                                                                         : PremiumTheme.inputGlass)

    // The soft shadow, and for the user's bubble a second one in the glow colour.
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: -4
        radius: root.radius
        color: Qt.alpha(PremiumTheme.softShadow, PremiumTheme.isDark ? 0.45 : 0.14)
    }
    Rectangle {
        visible: root.isUser
        anchors.fill: parent
        anchors.margins: -3
        anchors.topMargin: 1
        radius: root.radius + 3
        color: Qt.alpha(PremiumTheme.glow, PremiumTheme.isDark ? 0.22 : 0.3)
    }

    Shape {
        id: shape

        readonly property real w: root.width - 0.5
        readonly property real h: root.height - 0.5
        readonly property real topLeft: root.isUser ? root.tightRadius : root.radius
        readonly property real topRight: root.isUser ? root.radius : root.tightRadius

        anchors.fill: parent

        ShapePath {
            strokeWidth: 1
            strokeColor: root.isUser ? Qt.alpha(PremiumTheme.accent, 0.5) : PremiumTheme.border
            fillColor: root.startColor
            fillGradient: PremiumTheme.isDark ? null : gradient

            startX: shape.topLeft
            startY: 0.5
            PathLine {
                x: shape.w - shape.topRight
                y: 0.5
            }
            PathArc {
                x: shape.w
                y: shape.topRight
                radiusX: shape.topRight
                radiusY: shape.topRight
            }
            PathLine {
                x: shape.w
                y: shape.h - root.radius
            }
            PathArc {
                x: shape.w - root.radius
                y: shape.h
                radiusX: root.radius
                radiusY: root.radius
            }
            PathLine {
                x: root.radius
                y: shape.h
            }
            PathArc {
                x: 0.5
                y: shape.h - root.radius
                radiusX: root.radius
                radiusY: root.radius
            }
            PathLine {
                x: 0.5
                y: shape.topLeft
            }
            PathArc {
                x: shape.topLeft
                y: 0.5
                radiusX: shape.topLeft
                radiusY: shape.topLeft
            }
        }
    }

    LinearGradient {
        id: gradient

        x1: 0
        y1: 0
        x2: root.width
        y2: root.height
        GradientStop {
            position: 0
            color: root.startColor
        }
        GradientStop {
            position: 1
            color: root.endColor
        }
    }
}

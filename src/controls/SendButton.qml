import QtQuick
import QtQuick.Controls
import Lumora

// Sends the prompt; enabled only with text to send. While a reply is generated it is the Stop
// control instead, a square inside a turning arc. Its look is the same enabled or not.
AbstractButton {
    id: root

    required property Composer composer
    required property Generation generation
    readonly property bool stops: root.generation.isGenerating

    enabled: root.stops || root.composer.canSend
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    implicitWidth: 44
    implicitHeight: 44

    onClicked: root.stops ? root.generation.stop() : root.composer.send()

    Accessible.name: root.stops ? qsTr("Stop") : qsTr("Send message")
    ToolTip.visible: root.hovered
    ToolTip.text: root.stops ? qsTr("Stop (Esc)") : qsTr("Send (Ctrl+Enter)")
    ToolTip.delay: 500

    HoverHandler {
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    background: GradientBox {
        radius: 14

        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: 17
            color: "transparent"
            border.width: 2
            border.color: PremiumTheme.accent
            visible: root.visualFocus
        }
    }

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: "send"
            size: 20
            color: "white"
            visible: !root.stops
        }

        Rectangle {
            objectName: "stopSquare"
            anchors.centerIn: parent
            width: 12
            height: 12
            radius: 2
            color: "white"
            visible: root.stops
        }

        // A white arc turning round the square while the reply is generated.
        Canvas {
            id: spinner

            anchors.centerIn: parent
            width: 28
            height: 28
            visible: root.stops
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = "white"
                ctx.lineWidth = 2.5
                ctx.lineCap = "round"
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, width / 2 - 2, 0, Math.PI * 1.5)
                ctx.stroke()
            }

            RotationAnimator on rotation {
                running: spinner.visible
                from: 0
                to: 360
                duration: 900
                loops: Animation.Infinite
            }
        }
    }
}

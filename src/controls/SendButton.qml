import QtQuick
import QtQuick.Controls
import Lumora

// Sends the prompt. Enabled only with text to send and no reply under way; shows a spinner
// while a reply is generated. Its look is the same enabled or not.
AbstractButton {
    id: root

    required property ChatScreenState chatState

    enabled: root.chatState.canSend
    focusPolicy: Qt.StrongFocus
    implicitWidth: 44
    implicitHeight: 44

    onClicked: root.chatState.sendMessage()

    Accessible.name: root.chatState._isGenerating ? "Generating reply" : "Send message"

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
            visible: !root.chatState._isGenerating
        }

        // A white arc turning while the reply is generated.
        Canvas {
            id: spinner

            anchors.centerIn: parent
            width: 20
            height: 20
            visible: root.chatState._isGenerating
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

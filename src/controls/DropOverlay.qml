import QtQuick
import Lumora

// Files dragged over the window: while they are over it, a dashed frame and a line say that
// letting go attaches them. Only local files are taken; anything else is refused at the door.
DropArea {
    id: root

    required property Composer composer

    // Files that would be taken are over the window.
    readonly property bool active: root.containsDrag && root.acceptsDrag
    property bool acceptsDrag: false
    // For a picture of the state without a drag.
    property bool shown: false

    onEntered: drag => {
        root.acceptsDrag = drag.hasUrls && Attachments.anyLocalFile(drag.urls)
        drag.accepted = root.acceptsDrag
    }
    onExited: root.acceptsDrag = false
    onDropped: drop => {
        root.acceptsDrag = false
        if (!drop.hasUrls || !Attachments.anyLocalFile(drop.urls))
            return
        drop.acceptProposedAction()
        root.composer.addDroppedFiles(drop.urls)
    }

    Rectangle {
        id: veil

        anchors.fill: parent
        visible: root.active || root.shown
        radius: 18
        color: Qt.alpha(PremiumTheme.backgroundPrimary, 0.86)

        Canvas {
            id: frame

            anchors.fill: parent
            anchors.margins: 18
            property color stroke: PremiumTheme.accent
            onStrokeChanged: requestPaint()
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onVisibleChanged: if (visible) requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const r = 16
                const w = width - 2
                const h = height - 2
                ctx.strokeStyle = frame.stroke
                ctx.lineWidth = 2
                ctx.setLineDash([6, 5])
                ctx.beginPath()
                ctx.moveTo(1 + r, 1)
                ctx.lineTo(1 + w - r, 1)
                ctx.arcTo(1 + w, 1, 1 + w, 1 + r, r)
                ctx.lineTo(1 + w, 1 + h - r)
                ctx.arcTo(1 + w, 1 + h, 1 + w - r, 1 + h, r)
                ctx.lineTo(1 + r, 1 + h)
                ctx.arcTo(1, 1 + h, 1, 1 + h - r, r)
                ctx.lineTo(1, 1 + r)
                ctx.arcTo(1, 1, 1 + r, 1, r)
                ctx.closePath()
                ctx.stroke()
            }
        }

        Rectangle {
            anchors.centerIn: parent
            width: card.implicitWidth + 56
            height: card.implicitHeight + 40
            radius: 16
            color: PremiumTheme.backgroundPrimary
            border.width: 1
            border.color: Qt.alpha(PremiumTheme.accent, 0.45)

            Column {
                id: card

                anchors.centerIn: parent
                spacing: 8

                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "file_upload"
                    size: 40
                    color: PremiumTheme.accent
                }

                Text {
                    objectName: "dropLine"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Drop files to attach")
                    color: PremiumTheme.textPrimary
                    font.pixelSize: Math.round(18 * PremiumTheme.textScale)
                    font.weight: Font.DemiBold
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
}

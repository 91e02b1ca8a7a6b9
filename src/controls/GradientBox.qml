import QtQuick
import Lumora

// A rounded box filled with the diagonal accent gradient (top left to bottom right). Drawn on a
// canvas so the diagonal and the rounded corners look the same on every scene graph backend.
Canvas {
    id: root

    property real radius: 12
    property color startColor: PremiumTheme.accent
    property color endColor: PremiumTheme.userBubble

    onStartColorChanged: requestPaint()
    onEndColorChanged: requestPaint()
    onRadiusChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        if (width <= 0 || height <= 0)
            return
        const fill = ctx.createLinearGradient(0, 0, width, height)
        fill.addColorStop(0, root.startColor)
        fill.addColorStop(1, root.endColor)
        ctx.fillStyle = fill
        ctx.beginPath()
        ctx.roundedRect(0, 0, width, height, root.radius, root.radius)
        ctx.fill()
    }
}

import QtQuick
import Lumora

// The header bar: the title and the screen's actions.
Rectangle {
    id: root

    required property ChatScreenState chatState

    implicitHeight: 64
    color: PremiumTheme.inputGlass

    Text {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 20
        text: "Lumora AI Chat"
        color: PremiumTheme.textPrimary
        font.pixelSize: 18
        font.weight: Font.Bold
    }
}

import QtQuick
import Lumora

// The notice of a copy action: its text alone, over the bottom of the screen, for one second.
// Every copy shows it again for a full second.
Rectangle {
    id: root

    required property CopyActions copyActions
    readonly property alias text: label.text

    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 28
    z: 1000
    visible: false
    width: label.implicitWidth + 40
    height: label.implicitHeight + 22
    radius: 10
    color: PremiumTheme.textPrimary

    Text {
        id: label

        anchors.centerIn: parent
        textFormat: Text.PlainText
        color: PremiumTheme.cardGlass
        font.family: "Inter Tight"
        font.pixelSize: Math.round(14 * PremiumTheme.textScale)
        font.weight: Font.Medium
    }

    Timer {
        id: hideTimer

        interval: 1000
        onTriggered: root.visible = false
    }

    Connections {
        target: root.copyActions

        function onCopied(notice) {
            label.text = notice;
            root.visible = true;
            hideTimer.restart();
        }
    }
}

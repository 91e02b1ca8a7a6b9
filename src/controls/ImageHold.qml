import QtQuick
import QtQuick.Layouts
import Lumora

// Pictures that the chosen model cannot see hold the question. When the server has not said
// what the model can do, "Send anyway" sends this one question with them.
Rectangle {
    id: root

    required property Composer composer

    implicitHeight: row.implicitHeight + 8
    radius: 10
    color: ErrorTones.fill
    border.width: 1
    border.color: ErrorTones.outline

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 4
        spacing: 8

        Icon {
            name: "visibility_off"
            size: 18
            color: ErrorTones.accent
        }

        Text {
            objectName: "imageHoldText"
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            text: root.composer.imageHold
            color: ErrorTones.text
            font.pixelSize: Math.round(13 * PremiumTheme.textScale)
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }

        IconTextButton {
            objectName: "sendAnyway"
            Layout.alignment: Qt.AlignVCenter
            visible: root.composer.canSendAnyway
            enabled: root.composer.text.trim().length > 0
            text: qsTr("Send anyway")
            tip: qsTr("The server does not say whether this model can see images. Send this "
                      + "question with the images all the same.")
            tint: ErrorTones.accent
            outline: ErrorTones.outline
            radius: 8
            boxSize: 30
            padding: 4
            onClicked: root.composer.sendAnyway()
        }
    }
}

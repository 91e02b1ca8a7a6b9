import QtQuick
import QtQuick.Layouts
import Lumora

// The model-list problem with its "Retry", in the red error tones of the current palette.
Rectangle {
    id: root

    required property ModelCatalogue models

    readonly property color tone: ErrorTones.accent
    readonly property color textTone: ErrorTones.text

    implicitHeight: row.implicitHeight + 12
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
            name: "error_outline"
            color: root.tone
        }

        Text {
            Layout.fillWidth: true
            text: root.models.status
            color: root.textTone
            font.pixelSize: Math.round(13 * PremiumTheme.textScale)
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }

        IconTextButton {
            Layout.alignment: Qt.AlignVCenter
            text: qsTr("Retry")
            tint: root.tone
            onClicked: root.models.load()
        }
    }
}

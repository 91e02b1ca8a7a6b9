import QtQuick
import QtQuick.Layouts
import Lumora

// Edit mode, above the prompt: sending replaces the message and drops what follows it, and a
// question sent with files takes them again; the cross (or Esc) leaves without change.
Rectangle {
    id: root

    required property Composer composer

    implicitHeight: row.implicitHeight + 8
    radius: 10
    color: Qt.alpha(PremiumTheme.accent, 0.10)
    border.width: 1
    border.color: Qt.alpha(PremiumTheme.accent, 0.45)

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 4
        spacing: 8

        Icon {
            name: "edit"
            size: 18
            color: PremiumTheme.accent
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                Layout.fillWidth: true
                text: qsTr("Editing a message: sending replaces it and removes the messages after it.")
                color: PremiumTheme.textPrimary
                font.pixelSize: Math.round(13 * PremiumTheme.textScale)
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Text {
                objectName: "editFiles"
                Layout.fillWidth: true
                visible: root.composer.editingFiles.length > 0
                text: qsTr("It is sent with its files again: %1")
                      .arg(root.composer.editingFiles.join(", "))
                color: PremiumTheme.textSecondary
                font.pixelSize: Math.round(12 * PremiumTheme.textScale)
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        IconTextButton {
            objectName: "cancelEdit"
            Layout.alignment: Qt.AlignVCenter
            iconName: "close"
            iconSize: 18
            boxSize: 30
            padding: 4
            leftPadding: 4
            rightPadding: 4
            accessibleName: qsTr("Cancel edit")
            tip: qsTr("Cancel edit (Esc)")
            onClicked: root.composer.cancelEdit()
        }
    }
}

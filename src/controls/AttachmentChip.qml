import QtQuick
import QtQuick.Layouts
import Lumora

// One attached file: its name and a cross that takes it off the list. Only the path is held;
// the file is never opened.
Rectangle {
    id: root

    required property Composer composer
    required property string modelData
    required property int index
    // The widest the chip may be; a longer name is cut with an ellipsis.
    property real maximumWidth: 400

    readonly property string fileName: Attachments.name(root.modelData)

    implicitWidth: Math.min(row.implicitWidth + 16, root.maximumWidth)
    implicitHeight: 32
    width: implicitWidth
    height: implicitHeight
    radius: 9
    color: Qt.alpha(PremiumTheme.surfaceAccent, 0.16)
    border.width: 1
    border.color: Qt.alpha(PremiumTheme.surfaceAccent, 0.55)

    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Attached file %1").arg(root.fileName)

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 4
        spacing: 4

        Icon {
            name: "attach_file"
            size: 16
            color: PremiumTheme.isDark ? PremiumTheme.textSecondary : PremiumTheme.accent
        }

        Text {
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            text: root.fileName
            color: PremiumTheme.accent
            font.pixelSize: 12
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }

        IconTextButton {
            iconName: "close"
            iconSize: 16
            padding: 3
            leftPadding: 3
            rightPadding: 3
            radius: 6
            tint: PremiumTheme.accent
            accessibleName: qsTr("Remove %1").arg(root.fileName)
            boxSize: 24
            onClicked: root.composer.removeAttachedFile(root.index)
        }
    }
}

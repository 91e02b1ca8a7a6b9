import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumora

// One attached file: its name, what reading it found, and a cross that takes it off the list.
// Shown only, the file is never opened and the chip shows its name alone; its tooltip says so.
Rectangle {
    id: root

    required property Composer composer
    required property int index
    required property string path
    required property string name
    // "shown", "reading", "ready" or "failed".
    required property string status
    // Beside the name: the size of the text, the reading, or why it cannot be sent.
    required property string note
    // The tooltip: what happens to the file.
    required property string detail
    // A ready picture's thumbnail (a data: URL), or empty.
    required property string thumbnail
    // The widest the chip may be; a longer name is cut with an ellipsis.
    property real maximumWidth: 400

    readonly property string fileName: root.name
    readonly property bool failed: root.status === "failed"
    readonly property bool tipShown: hover.hovered && root.detail.length > 0

    implicitWidth: Math.min(row.implicitWidth + 16, root.maximumWidth)
    implicitHeight: 32
    width: implicitWidth
    height: implicitHeight
    radius: 9
    color: root.failed ? ErrorTones.fill : Qt.alpha(PremiumTheme.surfaceAccent, 0.16)
    border.width: 1
    border.color: root.failed ? ErrorTones.outline : Qt.alpha(PremiumTheme.surfaceAccent, 0.55)

    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Attached file %1").arg(root.fileName)
                     + (root.note.length > 0 ? ", " + root.note : "")
    Accessible.description: root.detail

    ToolTip.visible: root.tipShown
    ToolTip.text: root.detail
    ToolTip.delay: 400

    HoverHandler {
        id: hover
    }

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 4
        spacing: 4

        // A picture that goes shows itself, small; from the data it holds, never loaded.
        Image {
            objectName: "chipThumbnail"
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            visible: root.thumbnail.length > 0 && !root.failed
            source: visible ? root.thumbnail : ""
            fillMode: Image.PreserveAspectCrop
            sourceSize: Qt.size(64, 64)
            smooth: true
            mipmap: true
            cache: false

            Rectangle {
                anchors.fill: parent
                color: "transparent"
                radius: 3
                border.width: 1
                border.color: Qt.alpha(PremiumTheme.surfaceAccent, 0.55)
            }
        }

        Icon {
            visible: root.thumbnail.length === 0 || root.failed
            name: root.failed ? "error_outline"
                : root.status === "ready" ? "check_circle" : "attach_file"
            size: 16
            color: root.failed ? ErrorTones.accent
                : PremiumTheme.isDark ? PremiumTheme.textSecondary : PremiumTheme.accent
        }

        Text {
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            text: root.fileName
            color: PremiumTheme.accent
            font.pixelSize: Math.round(12 * PremiumTheme.textScale)
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }

        Text {
            objectName: "chipNote"
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            visible: root.note.length > 0
            text: root.note
            color: root.failed ? ErrorTones.text : PremiumTheme.textSecondary
            font.pixelSize: Math.round(11 * PremiumTheme.textScale)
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

import QtQuick
import QtQuick.Layouts
import Lumora

// Under the header while the conversation on screen has instructions: their start, on one line.
// A click opens them for editing.
Rectangle {
    id: root

    required property ConversationList conversations
    readonly property string instructions: root.conversations.activeInstructions

    signal editWanted

    objectName: "instructionsLine"
    visible: root.instructions.length > 0
    implicitHeight: visible ? 30 : 0
    color: Qt.alpha(PremiumTheme.surfaceAccent, PremiumTheme.isDark ? 0.16 : 0.08)

    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Instructions: %1").arg(root.instructions)
    Accessible.onPressAction: root.editWanted()

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: PremiumTheme.border
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 16
        spacing: 6

        Icon {
            name: "tune"
            size: 15
            color: PremiumTheme.textSecondary
        }

        Text {
            Layout.fillWidth: true
            // One line: line breaks of the instructions show as spaces.
            text: qsTr("Instructions: %1").arg(root.instructions.replace(/\s+/g, " "))
            textFormat: Text.PlainText
            color: PremiumTheme.textSecondary
            font.pixelSize: Math.round(12 * PremiumTheme.textScale)
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: root.editWanted()
    }
}

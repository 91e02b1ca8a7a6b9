import QtQuick
import Lumora

// Under a finished reply: the server's figures (tokens, speed, time) in small secondary text,
// and the notice of a prompt that did not fit the model's context, with the way to raise it.
Column {
    id: root

    property string figures: ""
    property string contextNotice: ""

    signal settingsWanted

    spacing: 6

    Rectangle {
        objectName: "contextNotice"
        visible: root.contextNotice.length > 0
        width: parent.width
        height: noticeColumn.implicitHeight + 16
        radius: 10
        color: Qt.alpha(PremiumTheme.isDark ? "#F59E0B" : "#B45309", 0.12)
        border.width: 1
        border.color: Qt.alpha(PremiumTheme.isDark ? "#F59E0B" : "#B45309", 0.45)

        Column {
            id: noticeColumn

            x: 12
            y: 8
            width: parent.width - 24
            spacing: 6

            Text {
                width: parent.width
                text: root.contextNotice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: PremiumTheme.textPrimary
                font.family: "Inter Tight"
                font.pixelSize: Math.round(13 * PremiumTheme.textScale)
                font.weight: Font.Medium
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            CopyPill {
                objectName: "openModelContext"
                iconName: "settings"
                label: qsTr("Open Settings")
                tip: qsTr("Model context, in Settings")
                onTapped: root.settingsWanted()
            }
        }
    }

    Text {
        objectName: "figures"
        visible: root.figures.length > 0
        width: parent.width
        text: root.figures
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: PremiumTheme.textSecondary
        font.family: "Inter Tight"
        font.pixelSize: Math.round(12 * PremiumTheme.textScale)
        font.weight: Font.Medium
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}

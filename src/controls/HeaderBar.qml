import QtQuick
import QtQuick.Layouts
import Lumora

// The header bar: the title, the settings and "Clear chat".
Rectangle {
    id: root

    required property ConversationList conversations
    required property Settings settings
    required property StateStore store
    required property ModelCatalogue models

    // The Settings sheet, opened at one of its controls.
    function openSettings(control) {
        sheet.openAt(control)
    }
    required property ModelManager modelManager

    // The settings sheet's "Manage models…".
    signal manageModelsRequested()

    // Where the title would be squeezed, the actions show their icons only.
    readonly property bool narrow: root.width < 560

    implicitHeight: 64
    color: PremiumTheme.inputGlass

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
        spacing: 4

        Text {
            Layout.fillWidth: true
            text: "Lumora AI Chat"
            color: PremiumTheme.textPrimary
            font.pixelSize: Math.round(20 * PremiumTheme.textScale)
            font.weight: Font.ExtraBold
            font.letterSpacing: -0.4
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        IconTextButton {
            text: qsTr("Settings")
            iconName: "settings"
            showLabel: !root.narrow
            tint: PremiumTheme.textSecondary
            onClicked: sheet.open()
        }

        IconTextButton {
            objectName: "clearChat"
            text: qsTr("Clear chat")
            iconName: "history_toggle_off"
            showLabel: !root.narrow
            enabled: root.conversations.messageCount > 0
            tint: enabled ? PremiumTheme.accent : Qt.alpha(PremiumTheme.textSecondary, 0.45)
            onClicked: root.conversations.clearHistory()
        }
    }

    SettingsSheet {
        id: sheet

        settings: root.settings
        store: root.store
        models: root.models
        modelManager: root.modelManager
        onManageModelsRequested: root.manageModelsRequested()
    }
}

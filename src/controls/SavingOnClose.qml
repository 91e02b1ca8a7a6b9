import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumora

// Closing while an import or a save is under way: the window stays and says it is saving, then
// closes itself once everything is on disk. Closed again meanwhile, it asks whether to leave now
// (losing what is not on disk yet) or keep waiting.
Popup {
    id: root

    required property StateStore store
    readonly property bool asking: root.store.leaveAsked

    objectName: "savingOnClose"
    parent: Overlay.overlay
    visible: root.store.savingBeforeClose
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    width: Math.min(parent ? parent.width - 48 : 420, 420)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    padding: 22

    Overlay.modal: Rectangle {
        color: Qt.alpha("#000000", 0.35)
    }

    background: Rectangle {
        color: PremiumTheme.cardGlass
        radius: 18
        border.color: PremiumTheme.border
    }

    // Esc while asking: keep waiting.
    Shortcut {
        sequence: "Esc"
        enabled: root.asking
        onActivated: root.store.keepWaiting()
    }

    contentItem: ColumnLayout {
        spacing: 12

        Accessible.role: Accessible.Dialog
        Accessible.name: title.text

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            BusyIndicator {
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                running: root.visible && !root.asking
                visible: !root.asking
            }

            Text {
                id: title

                objectName: "savingTitle"
                Layout.fillWidth: true
                text: root.asking ? qsTr("Leave without waiting?") : qsTr("Saving…")
                color: PremiumTheme.textPrimary
                font.pixelSize: Math.round(18 * PremiumTheme.textScale)
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        Text {
            objectName: "savingText"
            Layout.fillWidth: true
            text: root.asking
                  ? qsTr("Your conversations are still being written to disk. If you leave now, the latest change is lost.")
                  : qsTr("Your conversations are being written to disk. The window closes when they are saved.")
            color: PremiumTheme.textSecondary
            font.pixelSize: Math.round(13 * PremiumTheme.textScale)
            wrapMode: Text.Wrap
            Accessible.name: text
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            visible: root.asking

            IconTextButton {
                objectName: "leaveNow"
                text: qsTr("Leave now")
                tint: PremiumTheme.textSecondary
                outline: PremiumTheme.border
                onClicked: root.store.leaveNow()
            }

            IconTextButton {
                id: keepWaiting

                objectName: "keepWaiting"
                text: qsTr("Keep waiting")
                tint: PremiumTheme.accent
                outline: PremiumTheme.accent
                onClicked: root.store.keepWaiting()
            }
        }
    }

    // The safe answer has the keyboard.
    onAskingChanged: {
        if (root.asking)
            keepWaiting.forceActiveFocus();
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Lumora

// The one screen: the sidebar, then a column of header, message list and input bar.
Rectangle {
    id: root

    readonly property alias chatState: state

    color: PremiumTheme.backgroundPrimary

    ChatScreenState {
        id: state
    }

    Component.onCompleted: {
        state.start()
        inputBar.focusKeyListener()
    }

    // A reply that ends while this window is in the background is told by a desktop notice.
    Binding {
        target: state.answerNotice
        property: "window"
        value: root.Window.window
    }

    // The panel that fills the window, over a soft shadow.
    Rectangle {
        anchors.fill: panel
        anchors.margins: -1
        radius: panel.radius + 1
        color: "transparent"
        border.width: 1
        border.color: Qt.alpha(PremiumTheme.softShadow, 0.18)
    }

    Rectangle {
        id: panel

        anchors.fill: parent
        anchors.margins: 8
        radius: 18
        color: PremiumTheme.cardGlass
        clip: true

        RowLayout {
            anchors.fill: parent
            spacing: 0

            Sidebar {
                Layout.fillHeight: true
                conversations: state.conversations
                files: state.files
                settings: state.settings
                onPromptFocusWanted: inputBar.focusKeyListener()
                onInstructionsWanted: id => instructionsEditor.openFor(id)
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0

                HeaderBar {
                    id: header

                    Layout.fillWidth: true
                    conversations: state.conversations
                    settings: state.settings
                    store: state.store
                    models: state.models
                    modelManager: state.modelManager
                    onManageModelsRequested: modelsSheet.open()
                }

                InstructionsLine {
                    Layout.fillWidth: true
                    Layout.preferredHeight: implicitHeight
                    conversations: state.conversations
                    onEditWanted: instructionsEditor.openFor(state.conversations.activeSessionId)
                }

                // What could not be read or saved: over the top of the message list.
                Item {
                    Layout.fillWidth: true
                    z: 1

                    StoreNotice {
                        store: state.store
                    }
                }

                ChatArea {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    messageModel: state.messageModel
                    scrollController: state.scrollController
                    conversations: state.conversations
                    composer: state.composer
                    generation: state.generation
                    copyActions: state.copyActions
                    settings: state.settings
                    onSettingsWanted: header.openSettings("modelContext")
                }

                InputBar {
                    id: inputBar

                    Layout.fillWidth: true
                    composer: state.composer
                    models: state.models
                    generation: state.generation
                    settings: state.settings
                    modelManager: state.modelManager
                    onManageModelsRequested: modelsSheet.open()
                }
            }
        }
    }

    // Files dragged onto the window are added to the chips.
    DropOverlay {
        objectName: "dropOverlay"
        anchors.fill: panel
        composer: state.composer
    }

    // Pull, delete and unload models; opened from the model selector and the settings.
    ModelsSheet {
        id: modelsSheet

        modelManager: state.modelManager
    }

    // Copy confirmations, over the bottom of the screen.
    CopyNotice {
        copyActions: state.copyActions
    }

    // Before a link of a reply goes anywhere.
    LinkConfirmation {
        copyActions: state.copyActions
        onClosed: inputBar.focusKeyListener()
    }

    InstructionsEditor {
        id: instructionsEditor

        conversations: state.conversations
        onClosed: inputBar.focusKeyListener()
    }

    // Closing while conversations are still being written.
    SavingOnClose {
        store: state.store
    }

    // The size of the whole window's text, a step at a time; kept across restarts. Ctrl+= is
    // Ctrl+Plus without the Shift. Where the platform's zoom keys are the same as one of the
    // others the press is ambiguous, and does the same.
    Shortcut {
        sequences: [StandardKey.ZoomIn, "Ctrl+="]
        onActivated: state.settings.enlargeText()
        onActivatedAmbiguously: state.settings.enlargeText()
    }

    Shortcut {
        sequences: [StandardKey.ZoomOut]
        onActivated: state.settings.shrinkText()
        onActivatedAmbiguously: state.settings.shrinkText()
    }

    Shortcut {
        sequence: "Ctrl+0"
        onActivated: state.settings.resetTextScale()
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import Lumora

// The input bar: status line, attachment chips, and the row of Files, model, web search, prompt
// and send. The key listener around it sends on Ctrl+Enter.
Rectangle {
    id: root

    required property Composer composer
    required property ModelCatalogue models
    required property Generation generation
    required property Settings settings
    required property ModelManager modelManager

    // "Manage models…" was chosen in the model selector.
    signal manageModelsRequested()

    function focusKeyListener() {
        keyListener.forceActiveFocus()
    }
    function focusPrompt() {
        promptField.textArea.forceActiveFocus()
    }

    // Below this width the prompt and the send control move to a line of their own.
    readonly property bool narrow: root.width < 620

    implicitHeight: column.implicitHeight + 28
    color: PremiumTheme.inputGlass

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: PremiumTheme.border
    }

    PromptKeyListener {
        id: keyListener

        anchors.fill: parent
        composer: root.composer
        onSendRequested: root.composer.send()

        ColumnLayout {
            id: column

            anchors.fill: parent
            anchors.margins: 14
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 10

            StatusLine {
                Layout.fillWidth: true
                models: root.models
                visible: root.models.status.length > 0
            }

            EditNotice {
                Layout.fillWidth: true
                composer: root.composer
                visible: root.composer.editingIndex >= 0
            }

            Flow {
                id: chips

                Layout.fillWidth: true
                spacing: 8
                visible: root.composer.attachedFiles.length > 0

                Repeater {
                    model: root.composer.attachments

                    AttachmentChip {
                        composer: root.composer
                        maximumWidth: chips.width
                    }
                }
            }

            // Why the question waits for its files: still being read, or one that cannot go.
            Text {
                objectName: "attachmentHold"
                Layout.fillWidth: true
                visible: text.length > 0 && chips.visible
                text: root.composer.attachments.holdReason
                color: PremiumTheme.textSecondary
                font.pixelSize: Math.round(12 * PremiumTheme.textScale)
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            ImageHold {
                objectName: "imageHold"
                Layout.fillWidth: true
                composer: root.composer
                visible: root.composer.imageHold.length > 0 && chips.visible
            }

            GridLayout {
                Layout.fillWidth: true
                columns: root.narrow ? 3 : 5
                columnSpacing: 8
                rowSpacing: 10

                FilesButton {
                    Layout.alignment: Qt.AlignBottom
                    composer: root.composer
                    // Room for the thinking choice where the bar is narrow.
                    showLabel: !(root.narrow && root.models.selectedCanThink)
                }

                // The model, and beside it what is known of it: its details and, for a model
                // that thinks, how much it thinks. Without them the selector alone, as it was.
                RowLayout {
                    Layout.alignment: Qt.AlignBottom
                    Layout.fillWidth: root.narrow
                    spacing: root.narrow ? 6 : 8

                    ModelSelector {
                        Layout.alignment: Qt.AlignBottom
                        Layout.fillWidth: true
                        Layout.minimumWidth: 96
                        Layout.preferredWidth: 190
                        models: root.models
                        modelManager: root.modelManager
                        onManageRequested: root.manageModelsRequested()
                    }

                    ModelDetails {
                        Layout.alignment: Qt.AlignBottom
                        models: root.models
                        visible: root.models.selectedHasDetails
                    }

                    ThinkingControl {
                        Layout.alignment: Qt.AlignBottom
                        compact: root.narrow
                        models: root.models
                        settings: root.settings
                        visible: root.models.selectedCanThink
                    }
                }

                WebSearchToggle {
                    Layout.alignment: Qt.AlignBottom
                    compact: root.narrow
                    composer: root.composer
                }

                PromptField {
                    id: promptField

                    Layout.fillWidth: true
                    Layout.columnSpan: root.narrow ? 2 : 1
                    Layout.alignment: Qt.AlignBottom
                    Layout.minimumWidth: 120
                    composer: root.composer
                }

                SendButton {
                    Layout.alignment: Qt.AlignBottom
                    composer: root.composer
                    generation: root.generation
                }
            }
        }
    }

    // The platform's file-open dialog; only the paths of the chosen files are taken.
    FileDialog {
        id: fileDialog

        parentWindow: root.Window.window
        fileMode: FileDialog.OpenFiles
        onAccepted: root.composer.takePickedFiles(fileDialog.selectedFiles)
    }

    Connections {
        target: root.composer

        function onFilePickRequested() {
            fileDialog.open()
        }
        function onPromptFocusWanted() {
            root.focusPrompt()
        }
    }
}

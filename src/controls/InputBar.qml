pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import Lumora

// The input bar: status line, attachment chips, and the row of Files, model, web search, prompt
// and send. The key listener around it sends on Ctrl+Enter.
Rectangle {
    id: root

    required property ChatScreenState chatState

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
        chatState: root.chatState
        onSendRequested: root.chatState.sendMessage()

        ColumnLayout {
            id: column

            anchors.fill: parent
            anchors.margins: 14
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 10

            StatusLine {
                Layout.fillWidth: true
                chatState: root.chatState
                visible: root.chatState._modelStatus.length > 0
            }

            EditNotice {
                Layout.fillWidth: true
                chatState: root.chatState
                visible: root.chatState.editingIndex >= 0
            }

            Flow {
                id: chips

                Layout.fillWidth: true
                spacing: 8
                visible: root.chatState._attachedFiles.length > 0

                Repeater {
                    model: root.chatState._attachedFiles

                    AttachmentChip {
                        chatState: root.chatState
                        maximumWidth: chips.width
                    }
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: root.narrow ? 3 : 5
                columnSpacing: 8
                rowSpacing: 10

                FilesButton {
                    Layout.alignment: Qt.AlignBottom
                    chatState: root.chatState
                }

                ModelSelector {
                    Layout.alignment: Qt.AlignBottom
                    Layout.fillWidth: root.narrow
                    Layout.minimumWidth: 96
                    Layout.preferredWidth: 190
                    chatState: root.chatState
                }

                WebSearchToggle {
                    Layout.alignment: Qt.AlignBottom
                    compact: root.narrow
                    chatState: root.chatState
                }

                PromptField {
                    id: promptField

                    Layout.fillWidth: true
                    Layout.columnSpan: root.narrow ? 2 : 1
                    Layout.alignment: Qt.AlignBottom
                    Layout.minimumWidth: 120
                    chatState: root.chatState
                }

                SendButton {
                    Layout.alignment: Qt.AlignBottom
                    chatState: root.chatState
                }
            }
        }
    }

    // The platform's file-open dialog; only the paths of the chosen files are taken.
    FileDialog {
        id: fileDialog

        parentWindow: root.Window.window
        fileMode: FileDialog.OpenFiles
        onAccepted: root.chatState._takePickedFiles(fileDialog.selectedFiles)
    }

    Connections {
        target: root.chatState

        function onFilePickRequested() {
            fileDialog.open()
        }
        function onPromptFocusWanted() {
            root.focusPrompt()
        }
    }
}

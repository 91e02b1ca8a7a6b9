import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumora

// The instructions of one conversation: what the model is told before every question asked in
// it. "Save" keeps the text (an empty one removes them); Esc or "Cancel" drops the edit.
Popup {
    id: root

    required property ConversationList conversations
    property string sessionId
    readonly property alias textArea: area

    function openFor(sessionId) {
        root.sessionId = sessionId;
        area.text = root.conversations.instructionsOf(sessionId);
        root.open();
    }

    function save() {
        root.conversations.setInstructions(root.sessionId, area.text);
        root.close();
    }

    objectName: "instructionsEditor"
    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(parent ? parent.width - 48 : 480, 480)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    padding: 22

    onOpened: area.forceActiveFocus()

    Overlay.modal: Rectangle {
        color: Qt.alpha("#000000", 0.35)
    }

    background: Rectangle {
        color: PremiumTheme.cardGlass
        radius: 18
        border.color: PremiumTheme.border
    }

    contentItem: ColumnLayout {
        spacing: 12

        Accessible.role: Accessible.Dialog
        Accessible.name: title.text

        Text {
            id: title

            Layout.fillWidth: true
            text: qsTr("Instructions")
            color: PremiumTheme.textPrimary
            font.pixelSize: Math.round(18 * PremiumTheme.textScale)
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            Layout.fillWidth: true
            text: qsTr("Sent to the model with every question of this conversation, for example “Answer in German” or “You are a code reviewer”.")
            color: PremiumTheme.textSecondary
            font.pixelSize: Math.round(13 * PremiumTheme.textScale)
            wrapMode: Text.Wrap
            Accessible.name: text
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 132
            radius: 12
            color: Qt.alpha(PremiumTheme.surfaceAccent, 0.10)
            border.width: area.activeFocus ? 2 : 1
            border.color: area.activeFocus ? PremiumTheme.accent : PremiumTheme.border

            ScrollView {
                anchors.fill: parent
                anchors.margins: 2

                TextArea {
                    id: area

                    objectName: "instructionsText"
                    wrapMode: TextArea.Wrap
                    color: PremiumTheme.textPrimary
                    placeholderText: qsTr("No instructions")
                    placeholderTextColor: PremiumTheme.textSecondary
                    font.pixelSize: Math.round(14 * PremiumTheme.textScale)
                    background: null
                    Accessible.name: qsTr("Instructions")
                    // Ctrl+Enter saves, as it sends in the input bar; Enter starts a new line.
                    Keys.onPressed: event => {
                        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                && (event.modifiers & Qt.ControlModifier)) {
                            root.save();
                            event.accepted = true;
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            IconTextButton {
                objectName: "instructionsCancel"
                text: qsTr("Cancel")
                tint: PremiumTheme.textSecondary
                outline: PremiumTheme.border
                onClicked: root.close()
            }

            IconTextButton {
                objectName: "instructionsSave"
                text: qsTr("Save")
                tint: PremiumTheme.accent
                outline: PremiumTheme.accent
                onClicked: root.save()
            }
        }
    }
}

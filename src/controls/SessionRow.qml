import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumora

// One conversation in the sidebar: a tap opens it, the cross deletes it at once; a right click
// (or the menu key) asks for its menu, F2 renames it in place.
AbstractButton {
    id: root

    required property ConversationList conversations
    required property string sessionId
    required property string title
    required property string preview
    required property bool active

    // The title is being edited in place.
    property bool renaming: false
    // The last Enter offered an empty name.
    property bool nameRefused: false

    signal menuRequested(real x, real y)
    // The rename ended; keyboard focus may go back where the user types.
    signal renameFinished()

    function startRename() {
        root.nameRefused = false;
        root.renaming = true;
        nameField.text = root.title;
        nameField.selectAll();
        nameField.forceActiveFocus();
    }

    function endRename(keep) {
        if (!root.renaming)
            return;
        if (keep && !root.conversations.renameSession(root.sessionId, nameField.text)) {
            root.nameRefused = true;
            return;
        }
        root.renaming = false;
        root.renameFinished();
    }

    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    padding: 10
    leftPadding: 12
    rightPadding: 4

    onClicked: root.conversations.openSession(root.sessionId)

    Accessible.name: root.title
    Accessible.description: root.preview
    Accessible.selected: root.active
    Accessible.selectable: true

    Keys.onPressed: event => {
        if (event.key === Qt.Key_F2) {
            root.startRename();
            event.accepted = true;
        } else if (event.key === Qt.Key_Menu) {
            root.menuRequested(root.width / 2, root.height / 2);
            event.accepted = true;
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint, button) => root.menuRequested(eventPoint.position.x,
                                                             eventPoint.position.y)
    }

    contentItem: RowLayout {
        spacing: 10

        Icon {
            name: "chat_bubble_outline"
            size: 18
            color: root.active ? PremiumTheme.accent : PremiumTheme.textSecondary
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                Layout.fillWidth: true
                text: root.title
                color: root.active ? PremiumTheme.accent : PremiumTheme.textPrimary
                font.pixelSize: Math.round(14 * PremiumTheme.textScale)
                font.weight: Font.Bold
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
                visible: !root.renaming
            }

            TextField {
                id: nameField

                objectName: "renameField"
                Layout.fillWidth: true
                visible: root.renaming
                padding: 2
                leftPadding: 4
                rightPadding: 4
                color: PremiumTheme.textPrimary
                selectionColor: Qt.alpha(PremiumTheme.accent, 0.35)
                selectedTextColor: PremiumTheme.textPrimary
                font.pixelSize: Math.round(14 * PremiumTheme.textScale)
                font.weight: Font.Bold
                placeholderText: qsTr("Name")
                placeholderTextColor: PremiumTheme.textSecondary
                Accessible.name: qsTr("Name of the conversation")
                Accessible.description: root.nameRefused ? qsTr("A name cannot be empty")
                                                         : qsTr("Enter keeps it, Escape cancels")
                onAccepted: root.endRename(true)
                onTextEdited: root.nameRefused = false
                onActiveFocusChanged: {
                    // Clicking elsewhere keeps a usable name and drops an empty one.
                    if (!activeFocus && root.renaming) {
                        root.conversations.renameSession(root.sessionId, nameField.text);
                        root.renaming = false;
                    }
                }
                Keys.onEscapePressed: root.endRename(false)

                background: Rectangle {
                    radius: 6
                    color: PremiumTheme.inputGlass
                    border.width: root.nameRefused ? 2 : 1
                    border.color: root.nameRefused ? ErrorTones.text : PremiumTheme.accent
                }
            }

            Text {
                Layout.fillWidth: true
                text: root.preview
                color: PremiumTheme.textSecondary
                font.pixelSize: Math.round(12 * PremiumTheme.textScale)
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }

        IconTextButton {
            objectName: "deleteChat"
            iconName: "close"
            iconSize: 18
            boxSize: 30
            padding: 4
            leftPadding: 4
            rightPadding: 4
            accessibleName: qsTr("Delete %1").arg(root.title)
            onClicked: root.conversations.deleteChat(root.sessionId)
        }
    }

    background: Rectangle {
        radius: 14
        color: root.active ? Qt.alpha(PremiumTheme.surfaceAccent, 0.18) : PremiumTheme.cardGlass
        border.width: root.active || root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? PremiumTheme.accent
                                       : root.active ? (PremiumTheme.isDark ? PremiumTheme.surfaceAccent
                                                                             : PremiumTheme.accent)
                                                     : PremiumTheme.border

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: PremiumTheme.textPrimary
            opacity: root.down ? 0.06 : root.hovered && !root.active ? 0.03 : 0
        }
    }
}

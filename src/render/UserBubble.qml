import QtQuick
import QtQuick.Controls
import Lumora

// A message of the user: its text, plain and as typed, in an accent bubble as narrow as the text.
Item {
    id: root

    required property CopyActions copyActions
    required property string content
    property real maxWidth

    readonly property int horizontalPadding: 16
    readonly property int verticalPadding: 12

    implicitWidth: Math.min(root.maxWidth, messageText.implicitWidth + 2 * root.horizontalPadding)
    implicitHeight: messageText.height + 2 * root.verticalPadding

    BubbleFrame {
        objectName: "frame"
        anchors.fill: parent
        isUser: true
    }

    // A text edit only for its document: a screen reader reads the whole message through it.
    // Nothing can be edited, selected or focused.
    TextEdit {
        id: messageText

        objectName: "messageText"
        x: root.horizontalPadding
        y: root.verticalPadding
        width: Math.min(implicitWidth, root.maxWidth - 2 * root.horizontalPadding)
        text: root.content
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        readOnly: true
        selectByMouse: false
        selectByKeyboard: false
        activeFocusOnPress: false
        color: "white"
        font.family: "Inter Tight"
        font.pixelSize: Math.round(16 * PremiumTheme.textScale)
        font.weight: Font.Medium
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // A right click (or a long press) offers to copy the message. The menu is made on first use,
    // so that a long conversation does not build one for every question.
    function openMenu() {
        if (!root.menu)
            root.menu = menuComponent.createObject(root);
        root.menu.popup();
    }
    property Menu menu: null

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: root.openMenu()
    }
    TapHandler {
        acceptedDevices: PointerDevice.TouchScreen
        onLongPressed: root.openMenu()
    }

    Component {
        id: menuComponent

        Menu {
            objectName: "messageMenu"

            MenuItem {
                text: qsTr("Copy")
                onTriggered: root.copyActions.copy(root.content, qsTr("Text copied"))
            }
        }
    }
}

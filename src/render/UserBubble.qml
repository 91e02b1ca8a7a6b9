import QtQuick
import QtQuick.Controls
import Lumora

// A message of the user: its text, plain and as typed, in an accent bubble as narrow as the text;
// above it the files it was sent with, each with its name and size, a picture as a small
// thumbnail drawn from its kept copy.
Item {
    id: root

    required property CopyActions copyActions
    required property string content
    // The files the question was sent with: {name, size, isImage, source}.
    property var files: []
    property real maxWidth

    readonly property int horizontalPadding: 16
    readonly property int verticalPadding: 12
    readonly property real filesHeight: fileList.visible ? fileList.height + 8 : 0

    implicitWidth: Math.min(root.maxWidth,
                            Math.max(messageText.implicitWidth, fileList.implicitWidth)
                            + 2 * root.horizontalPadding)
    implicitHeight: root.filesHeight + messageText.height + 2 * root.verticalPadding

    BubbleFrame {
        objectName: "frame"
        anchors.fill: parent
        isUser: true
    }

    Column {
        id: fileList

        objectName: "fileList"
        visible: root.files.length > 0
        x: root.horizontalPadding
        y: root.verticalPadding
        width: Math.min(implicitWidth, root.maxWidth - 2 * root.horizontalPadding)
        spacing: 6

        Repeater {
            model: root.files

            Rectangle {
                id: tile

                required property var modelData

                objectName: "sentFile"
                width: Math.min(tileRow.implicitWidth + 12,
                                root.maxWidth - 2 * root.horizontalPadding)
                height: 44
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.16)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.28)
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("Sent with the file %1, %2").arg(tile.modelData.name)
                                 .arg(tile.modelData.size)

                Row {
                    id: tileRow

                    x: 6
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Rectangle {
                        width: 32
                        height: 32
                        radius: 6
                        clip: true
                        color: Qt.rgba(1, 1, 1, 0.18)

                        Icon {
                            anchors.centerIn: parent
                            visible: thumbnail.status !== Image.Ready
                            name: tile.modelData.isImage ? "image"
                                : /\.pdf$/i.test(tile.modelData.name) ? "picture_as_pdf"
                                : "description"
                            size: 20
                            color: "white"
                        }
                        // Drawn from the kept copy on this computer, decoded off the window's
                        // thread and no larger than it is shown.
                        Image {
                            id: thumbnail

                            objectName: "thumbnail"
                            anchors.fill: parent
                            visible: status === Image.Ready
                            source: tile.modelData.isImage ? tile.modelData.source : ""
                            asynchronous: true
                            cache: false
                            sourceSize.width: 64
                            sourceSize.height: 64
                            fillMode: Image.PreserveAspectCrop
                        }
                    }

                    Column {
                        anchors.verticalCenter: parent.verticalCenter

                        Text {
                            width: Math.min(implicitWidth,
                                            root.maxWidth - 2 * root.horizontalPadding - 58)
                            text: tile.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            color: "white"
                            font.family: "Inter Tight"
                            font.pixelSize: Math.round(13 * PremiumTheme.textScale)
                            font.weight: Font.DemiBold
                        }
                        Text {
                            text: tile.modelData.size
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.78)
                            font.family: "Inter Tight"
                            font.pixelSize: Math.round(11 * PremiumTheme.textScale)
                        }
                    }
                }
            }
        }
    }

    // A text edit only for its document: a screen reader reads the whole message through it.
    // Nothing can be edited, selected or focused.
    TextEdit {
        id: messageText

        objectName: "messageText"
        x: root.horizontalPadding
        y: root.verticalPadding + root.filesHeight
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

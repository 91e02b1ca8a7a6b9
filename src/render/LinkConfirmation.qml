import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumora

// Asked before a link of a reply goes anywhere: the whole address and the host it really
// reaches, then "Open in browser" (web and mail addresses only), "Copy link" or "Cancel".
Popup {
    id: root

    required property CopyActions copyActions

    property string link
    property string address
    property string host
    property string writtenHost
    property bool canOpen: false
    // What had the keys when it was asked for: it has them again when it closes.
    property Item returnFocusTo: null

    objectName: "linkConfirmation"
    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(parent ? parent.width - 48 : 460, 460)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    padding: 22

    Connections {
        target: LinkActions

        function onAsked(link, address, host, writtenHost, canOpen) {
            root.link = link;
            root.address = address;
            root.host = host;
            root.writtenHost = writtenHost;
            root.canOpen = canOpen;
            root.returnFocusTo = root.parent ? root.parent.Window.activeFocusItem : null;
            root.open();
        }
    }

    // Enter opens a plain web or mail address; for one that cannot open, or whose host is
    // written in other letters than it reaches, the keyboard starts on a safe choice.
    onOpened: (!root.canOpen ? copyButton : root.writtenHost.length > 0 ? cancelButton
                                                                        : openButton)
              .forceActiveFocus()

    // After the popup has given the keys to the window's content, as it does when it closes.
    onClosed: Qt.callLater(root.giveFocusBack)

    function giveFocusBack() {
        if (root.returnFocusTo && !root.visible)
            root.returnFocusTo.forceActiveFocus();
        root.returnFocusTo = null;
    }

    Overlay.modal: Rectangle {
        color: Qt.alpha("#000000", 0.35)
    }

    background: Rectangle {
        color: PremiumTheme.cardGlass
        radius: 18
        border.color: PremiumTheme.border
    }

    contentItem: ColumnLayout {
        spacing: 10

        Accessible.role: Accessible.Dialog
        Accessible.name: title.text

        Text {
            id: title

            Layout.fillWidth: true
            text: qsTr("Open this link?")
            color: PremiumTheme.textPrimary
            font.pixelSize: Math.round(18 * PremiumTheme.textScale)
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            objectName: "linkAddress"
            Layout.fillWidth: true
            text: root.address
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 6
            elide: Text.ElideRight
            color: PremiumTheme.textPrimary
            font.family: "Fira Code"
            font.pixelSize: Math.round(13 * PremiumTheme.textScale)
            Accessible.name: qsTr("Address: %1").arg(text)
        }

        Text {
            objectName: "linkHost"
            Layout.fillWidth: true
            visible: root.host.length > 0
            text: root.writtenHost.length > 0
                  ? qsTr("Goes to %1 (written as %2)").arg(root.host).arg(root.writtenHost)
                  : qsTr("Goes to %1").arg(root.host)
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            color: root.writtenHost.length > 0 ? ErrorTones.text : PremiumTheme.textSecondary
            font.pixelSize: Math.round(13 * PremiumTheme.textScale)
            font.weight: Font.DemiBold
            Accessible.name: text
        }

        Text {
            objectName: "linkCopyOnly"
            Layout.fillWidth: true
            visible: !root.canOpen
            text: qsTr("Only web and e-mail links open in the browser. This one can be copied.")
            color: PremiumTheme.textSecondary
            font.pixelSize: Math.round(13 * PremiumTheme.textScale)
            wrapMode: Text.Wrap
            Accessible.name: text
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 4
            spacing: 8

            IconTextButton {
                id: cancelButton

                objectName: "linkCancel"
                text: qsTr("Cancel")
                tint: PremiumTheme.textSecondary
                outline: PremiumTheme.border
                onClicked: root.close()
            }

            IconTextButton {
                id: copyButton

                objectName: "linkCopy"
                text: qsTr("Copy link")
                iconName: "content_copy"
                tint: PremiumTheme.textSecondary
                outline: PremiumTheme.border
                onClicked: {
                    root.copyActions.copy(root.address, qsTr("Link copied"));
                    root.close();
                }
            }

            IconTextButton {
                id: openButton

                objectName: "linkOpen"
                visible: root.canOpen
                text: qsTr("Open in browser")
                iconName: "open_in_new"
                tint: PremiumTheme.accent
                outline: PremiumTheme.accent
                onClicked: {
                    LinkActions.open(root.link);
                    root.close();
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import Lumora

// What the user is told about the saved data: a quiet line hanging from the top of its parent
// that stays until it is dismissed or no longer holds.
Rectangle {
    id: root

    required property StateStore store
    readonly property alias text: label.text

    anchors.horizontalCenter: parent.horizontalCenter
    anchors.top: parent.top
    anchors.topMargin: 10
    z: 900
    visible: root.store.notice.length > 0
    width: Math.min(parent.width - 48, row.implicitWidth + 28)
    height: row.implicitHeight + 18
    radius: 10
    color: PremiumTheme.cardGlass
    border.width: 1
    border.color: PremiumTheme.border

    Accessible.role: Accessible.AlertMessage
    Accessible.name: label.text

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 10

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "info"
            size: 18
            color: PremiumTheme.textSecondary
        }

        Text {
            id: label

            anchors.verticalCenter: parent.verticalCenter
            // The text's one-line width, not the wrapped text's, so that wrapping does not
            // feed back into the width.
            width: Math.min(Math.ceil(oneLine.advanceWidth) + 1,
                            root.parent.width - 48 - 28 - 18 - 10 - 28 - 20
                            - (openFolder.visible ? openFolder.implicitWidth + 10 : 0))
            text: root.store.notice
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: PremiumTheme.textSecondary
            font.family: "Inter Tight"
            font.pixelSize: Math.round(13 * PremiumTheme.textScale)

            TextMetrics {
                id: oneLine

                font: label.font
                text: label.text
            }
        }

        // The folder holding the copy the notice names.
        IconTextButton {
            id: openFolder

            objectName: "openStoreFolder"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.store.noticeFolder.length > 0
            text: qsTr("Open folder")
            iconName: "folder_open"
            boxSize: 28
            padding: 4
            tip: root.store.noticeFolder
            onClicked: root.store.openNoticeFolder()
        }

        ToolButton {
            id: dismiss

            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            focusPolicy: Qt.NoFocus
            Accessible.name: qsTr("Dismiss")
            background: Item {}
            contentItem: Icon {
                name: "close"
                size: 16
                color: PremiumTheme.textSecondary
            }
            onClicked: root.store.dismissNotice()
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Lumora

// The conversation sidebar: the saved conversations newest first, or a narrow rail.
Rectangle {
    id: root

    required property ConversationList conversations
    required property ConversationFiles files
    required property Settings settings

    // Keyboard focus may go back to the prompt: a rename or a search ended.
    signal promptFocusWanted()
    // The instructions of conversation `sessionId` are to be edited.
    signal instructionsWanted(string sessionId)

    // Ctrl+K: the search field, the sidebar opened out if it was folded.
    function focusSearch() {
        root.settings.sidebarCollapsed = false;
        // A folded sidebar shows the field once it has grown wide enough.
        root.searchWanted = !full.visible;
        if (full.visible) {
            search.forceActiveFocus();
            search.selectAll();
        }
    }
    property bool searchWanted: false

    // Decided from the width of the moment, so also while the width animates.
    readonly property bool compact: root.settings.sidebarCollapsed || root.width < 180
    readonly property var easeOut: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]

    property color topColor: PremiumTheme.isDark ? PremiumTheme.sidebarTint
                                                 : PremiumTheme.inputGlass
    property color bottomColor: PremiumTheme.isDark ? PremiumTheme.sidebarTint
                                                    : Qt.alpha(PremiumTheme.inputGlass, 0.8)

    // Wider with larger text where the window has room, so that the heading's row still holds
    // its buttons; in a narrow window the conversation keeps the room and the heading gives way.
    readonly property int textRoom: root.Window.width >= 1000
                                    ? Math.round(Math.max(0, PremiumTheme.textScale - 1) * 100) : 0
    implicitWidth: root.settings.sidebarCollapsed ? 64 : 280 + root.textRoom
    clip: true
    gradient: Gradient {
        GradientStop {
            position: 0
            color: root.topColor
        }
        GradientStop {
            position: 1
            color: root.bottomColor
        }
    }

    // Not before the window is shown: a fold restored at start is there from the first frame.
    Behavior on implicitWidth {
        enabled: root.Window.window ? root.Window.window.visible : false

        NumberAnimation {
            duration: 220
            easing.type: Easing.Bezier
            easing.bezierCurve: root.easeOut
        }
    }
    Behavior on topColor {
        ColorAnimation {
            duration: 220
            easing.type: Easing.Bezier
            easing.bezierCurve: root.easeOut
        }
    }
    Behavior on bottomColor {
        ColorAnimation {
            duration: 220
            easing.type: Easing.Bezier
            easing.bezierCurve: root.easeOut
        }
    }

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: PremiumTheme.border
    }

    ColumnLayout {
        id: full

        objectName: "sidebarFull"
        anchors.fill: parent
        anchors.margins: 14
        anchors.rightMargin: 15
        spacing: 14
        visible: !root.compact
        onVisibleChanged: {
            if (visible && root.searchWanted) {
                root.searchWanted = false;
                search.forceActiveFocus();
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 6

            IconTextButton {
                iconName: "chevron_left"
                iconSize: 22
                accessibleName: qsTr("Collapse")
                tip: qsTr("Collapse")
                onClicked: root.settings.sidebarCollapsed = true
            }

            Text {
                Layout.fillWidth: true
                Layout.preferredWidth: implicitWidth
                text: qsTr("Chats")
                // A longer word in another language gets smaller before it is cut.
                fontSizeMode: implicitWidth > width ? Text.HorizontalFit : Text.FixedSize
                minimumPixelSize: Math.round(15 * PremiumTheme.textScale)
                elide: Text.ElideRight
                color: PremiumTheme.textPrimary
                font.pixelSize: Math.round(22 * PremiumTheme.textScale)
                font.weight: Font.ExtraBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Item {
                Layout.fillWidth: true
            }

            IconTextButton {
                objectName: "moreActions"
                iconName: "more_vert"
                iconSize: 20
                boxSize: 32
                focusPolicy: Qt.TabFocus
                accessibleName: qsTr("More actions")
                tip: qsTr("Import and export")
                onClicked: transfer.openMenu(this)
            }

            AbstractButton {
                id: newButton

                text: qsTr("New")
                focusPolicy: Qt.TabFocus
                hoverEnabled: true
                ToolTip.visible: newButton.hovered
                ToolTip.text: qsTr("New chat (Ctrl+N)")
                ToolTip.delay: 500
                padding: 8
                leftPadding: 12
                rightPadding: 14
                Accessible.name: qsTr("New chat")
                Accessible.description: "Ctrl+N"
                onClicked: {
                    search.clear();
                    root.conversations.createNewChat();
                }

                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }

                contentItem: Row {
                    spacing: 4

                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "add"
                        size: 18
                        color: "white"
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: newButton.text
                        color: "white"
                        font.pixelSize: Math.round(13 * PremiumTheme.textScale)
                        font.weight: Font.Bold
                    }
                }

                background: GradientBox {
                    implicitHeight: 36
                    radius: 12
                    opacity: newButton.down ? 0.85 : 1

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: -3
                        radius: 15
                        color: "transparent"
                        border.width: 2
                        border.color: PremiumTheme.accent
                        visible: newButton.visualFocus
                    }
                }
            }
        }

        SearchField {
            id: search

            Layout.fillWidth: true
            conversations: root.conversations
            onSearchLeft: root.promptFocusWanted()
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Text {
                anchors.centerIn: parent
                text: root.conversations.searchQuery.trim().length > 0 ? qsTr("No matches")
                                                                       : qsTr("No chats yet")
                color: PremiumTheme.textSecondary
                font.pixelSize: Math.round(14 * PremiumTheme.textScale)
                visible: list.count === 0
            }

            ListView {
                id: list

                anchors.fill: parent
                clip: true
                spacing: 8
                model: root.conversations.sessionModel
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: false
                ScrollBar.vertical: ScrollBar {}

                delegate: SessionRow {
                    width: ListView.view.width
                    conversations: root.conversations
                    onMenuRequested: (x, y) => rowMenu.openFor(this, x, y)
                    onRenameFinished: root.promptFocusWanted()
                }
            }

            UndoNotice {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                conversations: root.conversations
            }
        }
    }

    SessionMenu {
        id: rowMenu

        conversations: root.conversations
        onExportRequested: id => transfer.exportMarkdown(id)
        onInstructionsRequested: id => root.instructionsWanted(id)
    }

    TransferDialogs {
        id: transfer

        files: root.files
    }

    Shortcut {
        sequence: "Ctrl+N"
        onActivated: {
            search.clear();
            root.conversations.createNewChat();
            root.promptFocusWanted();
        }
    }

    Shortcut {
        sequence: "Ctrl+K"
        onActivated: root.focusSearch()
    }

    Item {
        id: rail

        objectName: "sidebarCompact"
        anchors.fill: parent
        visible: root.compact

        IconTextButton {
            anchors.top: parent.top
            anchors.topMargin: 14
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.horizontalCenterOffset: -0.5
            iconName: "chevron_right"
            iconSize: 22
            accessibleName: qsTr("Expand")
            tip: qsTr("Expand")
            onClicked: root.settings.sidebarCollapsed = false
        }

        // The small floating "new chat" button at the foot of the rail.
        AbstractButton {
            id: miniNew

            objectName: "new-chat-mini"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.horizontalCenterOffset: -0.5
            implicitWidth: 40
            implicitHeight: 40
            focusPolicy: Qt.TabFocus
            Accessible.name: qsTr("New chat")
            ToolTip.visible: miniNew.hovered
            ToolTip.text: qsTr("New chat (Ctrl+N)")
            ToolTip.delay: 500
            hoverEnabled: true
            onClicked: root.conversations.createNewChat()

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }

            contentItem: Icon {
                name: "add"
                size: 22
                color: "white"
            }

            background: Rectangle {
                radius: width / 2
                color: PremiumTheme.accent
                border.width: miniNew.visualFocus ? 2 : 0
                border.color: PremiumTheme.textPrimary

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -4
                    z: -1
                    radius: width / 2
                    color: Qt.alpha(PremiumTheme.glow, 0.35)
                }
            }
        }
    }
}

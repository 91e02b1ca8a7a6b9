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
                chatState: state
                onPromptFocusWanted: inputBar.focusKeyListener()
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0

                HeaderBar {
                    Layout.fillWidth: true
                    chatState: state
                }

                // What could not be read or saved: over the top of the message list.
                Item {
                    Layout.fillWidth: true
                    z: 1

                    StoreNotice {
                        chatState: state
                    }
                }

                ChatArea {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    chatState: state
                }

                InputBar {
                    id: inputBar

                    Layout.fillWidth: true
                    chatState: state
                }
            }
        }
    }

    // Copy confirmations, over the bottom of the screen.
    CopyNotice {
        chatState: state
    }

    // Closing while conversations are still being written.
    SavingOnClose {
        chatState: state
    }
}

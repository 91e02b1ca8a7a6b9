import QtQuick
import QtQuick.Controls
import Lumora

ApplicationWindow {
    id: root

    width: 1200
    height: 800
    minimumWidth: 640
    minimumHeight: 480
    visible: true
    title: "Lumora AI Chat"
    font.family: "Inter Tight"

    // The shell's page colour is taken once, at start; the screen paints its own background.
    // The window opens as it was left (it is shown after this).
    Component.onCompleted: {
        root.color = PremiumTheme.backgroundPrimary
        screen.chatState.windowMemory.restore(root)
    }

    // While an import or a save is under way the window stays, saying so, and closes itself
    // once everything is on disk.
    onClosing: close => {
        close.accepted = screen.chatState.store.mayClose();
        if (close.accepted)
            screen.chatState.windowMemory.save();
    }

    ChatScreen {
        id: screen

        anchors.fill: parent
    }

    Connections {
        target: screen.chatState.store

        function onReadyToClose() {
            root.close();
        }
    }
}

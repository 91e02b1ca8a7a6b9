import QtQuick
import QtQuick.Controls
import Lumora

// The menu of one sidebar row: rename in place, instructions, export as Markdown, delete.
Menu {
    id: root

    required property ConversationList conversations
    property string sessionId
    property Item row
    // What was chosen, done once the menu has closed and focus has come back.
    property string pending

    signal exportRequested(string sessionId)
    signal instructionsRequested(string sessionId)

    function openFor(row, x, y) {
        root.row = row;
        root.sessionId = row.sessionId;
        root.pending = "";
        root.popup(row, x, y);
    }

    onClosed: {
        const chosen = root.pending;
        root.pending = "";
        if (chosen === "rename" && root.row)
            root.row.startRename();
        else if (chosen === "export")
            root.exportRequested(root.sessionId);
        else if (chosen === "instructions")
            root.instructionsRequested(root.sessionId);
    }

    MenuItem {
        text: qsTr("Rename (F2)")
        Accessible.name: qsTr("Rename")
        onTriggered: root.pending = "rename"
    }

    MenuItem {
        text: qsTr("Instructions…")
        Accessible.name: qsTr("Instructions")
        onTriggered: root.pending = "instructions"
    }

    MenuItem {
        text: qsTr("Export as Markdown…")
        onTriggered: root.pending = "export"
    }

    MenuSeparator {}

    MenuItem {
        text: qsTr("Delete")
        onTriggered: root.conversations.deleteChat(root.sessionId)
    }
}

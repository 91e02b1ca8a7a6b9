import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Lumora

// Conversations to and from files, through the platform's file dialogs: one conversation as
// Markdown, every conversation in the saved form, and an import of such a file.
Item {
    id: root

    required property ConversationFiles files

    function openMenu(button) {
        menu.popup(button, 0, button.height);
    }

    function exportMarkdown(sessionId) {
        markdownDialog.sessionId = sessionId;
        // The conversation's title as the file's name, in the folder the dialog last showed.
        markdownDialog.selectedFile = root.files.suggestedExportFile(
                    sessionId, markdownDialog.currentFolder);
        markdownDialog.open();
    }

    function exportAll() {
        exportDialog.selectedFile = root.files.suggestedExportFile("", exportDialog.currentFolder);
        exportDialog.open();
    }

    Menu {
        id: menu

        property string pending

        onClosed: {
            const chosen = menu.pending;
            menu.pending = "";
            if (chosen === "import")
                importDialog.open();
            else if (chosen === "export")
                root.exportAll();
        }

        MenuItem {
            text: qsTr("Import…")
            onTriggered: menu.pending = "import"
        }

        MenuItem {
            text: qsTr("Export all…")
            onTriggered: menu.pending = "export"
        }
    }

    FileDialog {
        id: markdownDialog

        property string sessionId

        title: qsTr("Export as Markdown")
        fileMode: FileDialog.SaveFile
        defaultSuffix: "md"
        nameFilters: [qsTr("Markdown (*.md)"), qsTr("All files (*)")]
        // A name typed in the dialog comes back relative to the folder it shows.
        onAccepted: root.files.exportMarkdown(markdownDialog.sessionId,
                                              markdownDialog.selectedFile,
                                              markdownDialog.currentFolder)
    }

    FileDialog {
        id: exportDialog

        title: qsTr("Export all conversations")
        fileMode: FileDialog.SaveFile
        defaultSuffix: "json"
        nameFilters: [qsTr("Conversations (*.json)"), qsTr("All files (*)")]
        onAccepted: root.files.exportAll(exportDialog.selectedFile, exportDialog.currentFolder)
    }

    FileDialog {
        id: importDialog

        title: qsTr("Import conversations")
        fileMode: FileDialog.OpenFile
        // An export, or a copy of the saved data the app kept when it could not read it.
        nameFilters: [qsTr("Conversations (*.json *.json.unread-*)"), qsTr("All files (*)")]
        onAccepted: root.files.importSessions(importDialog.selectedFile)
    }
}

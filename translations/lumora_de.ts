<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AttachmentChip</name>
    <message>
        <source>Attached file %1</source>
        <translation>Angehängte Datei %1</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>%1 entfernen</translation>
    </message>
</context>
<context>
    <name>AttachmentList</name>
    <message>
        <source>Reading…</source>
        <translation>Wird gelesen…</translation>
    </message>
    <message>
        <source>Over %1 for one question</source>
        <translation>Mehr als %1 für eine Frage</translation>
    </message>
    <message>
        <source>Shown only: not sent to the model. Change this in Settings.</source>
        <translation>Nur angezeigt: wird nicht an das Modell gesendet. Das lässt sich in den Einstellungen ändern.</translation>
    </message>
    <message>
        <source>Reading the file…</source>
        <translation>Datei wird gelesen…</translation>
    </message>
    <message>
        <source>The files together are over %1 of text, the most one question carries. Remove a file to send.</source>
        <translation>Die Dateien enthalten zusammen mehr als %1 Text, das Höchstmaß für eine Frage. Entferne eine Datei, um zu senden.</translation>
    </message>
    <message>
        <source>Its text (%1) is sent with the question.</source>
        <translation>Ihr Text (%1) wird mit der Frage gesendet.</translation>
    </message>
    <message>
        <source>%1. Remove it to send.</source>
        <translation>%1. Entferne die Datei, um zu senden.</translation>
    </message>
    <message>
        <source>“%1” cannot be sent: %2. Remove it to send.</source>
        <translation>„%1“ kann nicht gesendet werden: %2. Entferne die Datei, um zu senden.</translation>
    </message>
    <message>
        <source>Reading the attached files…</source>
        <translation>Angehängte Dateien werden gelesen…</translation>
    </message>
    <message>
        <source>This image (%1 × %2 pixels, %3) is sent with the question to a model that can see images.</source>
        <translation>Dieses Bild (%1 × %2 Pixel, %3) wird mit der Frage an ein Modell gesendet, das Bilder sieht.</translation>
    </message>
</context>
<context>
    <name>ChatArea</name>
    <message>
        <source>Messages</source>
        <translation>Nachrichten</translation>
    </message>
    <message>
        <source>Text copied</source>
        <translation>Text kopiert</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Wird bearbeitet</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Edit and send again (F2 on the message)</source>
        <translation>Bearbeiten und erneut senden (F2 auf der Nachricht)</translation>
    </message>
    <message>
        <source>Link %1</source>
        <translation>Link %1</translation>
    </message>
</context>
<context>
    <name>CodeBlock</name>
    <message>
        <source>Code, %1</source>
        <translation>Code, %1</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>Composer</name>
    <message>
        <source>%1 cannot read images. Choose a model marked as seeing images, or remove the image.</source>
        <translation>%1 kann keine Bilder lesen. Wähle ein Modell, das als „Sieht Bilder“ markiert ist, oder entferne das Bild.</translation>
    </message>
</context>
<context>
    <name>ConversationFiles</name>
    <message>
        <source>Exported to %1</source>
        <translation>Nach %1 exportiert</translation>
    </message>
    <message>
        <source>Could not export: %1</source>
        <translation>Export nicht möglich: %1</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n conversations to %1</source>
        <translation>
            <numerusform>%n Unterhaltung nach %1 exportiert</numerusform>
            <numerusform>%n Unterhaltungen nach %1 exportiert</numerusform>
        </translation>
    </message>
    <message>
        <source>Importing %1…</source>
        <translation>%1 wird importiert …</translation>
    </message>
    <message>
        <source>Could not import: %1</source>
        <translation>Import nicht möglich: %1</translation>
    </message>
    <message>
        <source>Nothing imported: %1 is not a file of exported conversations</source>
        <translation>Nichts importiert: %1 ist keine Datei mit exportierten Unterhaltungen</translation>
    </message>
    <message>
        <source>Saving the imported conversation…</source>
        <translation>Die importierte Unterhaltung wird gespeichert …</translation>
    </message>
    <message numerus="yes">
        <source>Saving %n imported conversations…</source>
        <translation>
            <numerusform>%n importierte Unterhaltung wird gespeichert …</numerusform>
            <numerusform>%n importierte Unterhaltungen werden gespeichert …</numerusform>
        </translation>
    </message>
    <message>
        <source>Imported 1 conversation but could not save them; they are saved again at the next change</source>
        <translation>1 Unterhaltung importiert, aber nicht gespeichert; sie wird bei der nächsten Änderung erneut gespeichert</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n conversations but could not save them; they are saved again at the next change</source>
        <translation>
            <numerusform>%n Unterhaltung importiert, aber nicht gespeichert; sie wird bei der nächsten Änderung erneut gespeichert</numerusform>
            <numerusform>%n Unterhaltungen importiert, aber nicht gespeichert; sie werden bei der nächsten Änderung erneut gespeichert</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not export: no file name was given</source>
        <translation>Export nicht möglich: Es wurde kein Dateiname angegeben</translation>
    </message>
</context>
<context>
    <name>ConversationList</name>
    <message>
        <source>Deleted “%1”</source>
        <translation>„%1“ gelöscht</translation>
    </message>
    <message>
        <source>Emptied “%1”</source>
        <translation>„%1“ geleert</translation>
    </message>
</context>
<context>
    <name>CopyActions</name>
    <message>
        <source>Text copied</source>
        <translation>Text kopiert</translation>
    </message>
    <message>
        <source>Markdown copied</source>
        <translation>Markdown kopiert</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>Code copied</source>
        <translation>Code kopiert</translation>
    </message>
</context>
<context>
    <name>DropOverlay</name>
    <message>
        <source>Drop files to attach</source>
        <translation>Dateien hier ablegen, um sie anzuhängen</translation>
    </message>
</context>
<context>
    <name>EditNotice</name>
    <message>
        <source>Editing a message: sending replaces it and removes the messages after it.</source>
        <translation>Nachricht wird bearbeitet: Beim Senden wird sie ersetzt und die Nachrichten danach werden entfernt.</translation>
    </message>
    <message>
        <source>Cancel edit</source>
        <translation>Bearbeitung abbrechen</translation>
    </message>
    <message>
        <source>Cancel edit (Esc)</source>
        <translation>Bearbeitung abbrechen (Esc)</translation>
    </message>
    <message>
        <source>It is sent with its files again: %1</source>
        <translation>Die Nachricht wird wieder mit ihren Dateien gesendet: %1</translation>
    </message>
</context>
<context>
    <name>FileReading</name>
    <message>
        <source>More than %1 of text</source>
        <translation>Mehr als %1 Text</translation>
    </message>
    <message>
        <source>This file is no longer there</source>
        <translation>Diese Datei ist nicht mehr vorhanden</translation>
    </message>
    <message>
        <source>A folder, not a file</source>
        <translation>Ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>Not a regular file (a device or a pipe)</source>
        <translation>Keine normale Datei (ein Gerät oder eine Pipe)</translation>
    </message>
    <message>
        <source>Cannot be read: %1</source>
        <translation>Kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>A PDF over %1 is not read</source>
        <translation>Ein PDF über %1 wird nicht gelesen</translation>
    </message>
    <message>
        <source>This PDF is locked with a password</source>
        <translation>Dieses PDF ist mit einem Passwort geschützt</translation>
    </message>
    <message>
        <source>This PDF cannot be read</source>
        <translation>Dieses PDF kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>No text in this PDF (scanned?)</source>
        <translation>Kein Text in diesem PDF (gescannt?)</translation>
    </message>
    <message>
        <source>Not text: only text, PDF and image files are sent</source>
        <translation>Kein Text: Nur Text-, PDF- und Bilddateien werden gesendet</translation>
    </message>
    <message>
        <source>An image over %1 is not read</source>
        <translation>Ein Bild über %1 wird nicht gelesen</translation>
    </message>
    <message>
        <source>This image cannot be read</source>
        <translation>Dieses Bild kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>An image over %1 megapixels is not read</source>
        <translation>Ein Bild über %1 Megapixel wird nicht gelesen</translation>
    </message>
</context>
<context>
    <name>FilesButton</name>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Attach files</source>
        <translation>Dateien anhängen</translation>
    </message>
</context>
<context>
    <name>Generation</name>
    <message>
        <source>🌐 Searching the web...</source>
        <translation>🌐 Das Web wird durchsucht …</translation>
    </message>
    <message>
        <source>The question was not sent: “%1”, which it was sent with, is no longer kept on this computer. Attach the file again and ask in a new message.</source>
        <translation>Die Frage wurde nicht gesendet: Die Datei „%1“, mit der sie gesendet wurde, ist auf diesem Computer nicht mehr vorhanden. Hänge die Datei erneut an und frag in einer neuen Nachricht.</translation>
    </message>
    <message>
        <source>The question was not sent: “%1”, which it was sent with, was changed on disk since it was sent. Attach the file again and ask in a new message.</source>
        <translation>Die Frage wurde nicht gesendet: Die Datei „%1“, mit der sie gesendet wurde, wurde seitdem auf dem Datenträger geändert. Hänge die Datei erneut an und frag in einer neuen Nachricht.</translation>
    </message>
    <message>
        <source>The question was not sent: “%1”, which it was sent with, cannot be read (%2). Attach the file again and ask in a new message.</source>
        <translation>Die Frage wurde nicht gesendet: Die Datei „%1“, mit der sie gesendet wurde, kann nicht gelesen werden (%2). Hänge die Datei erneut an und frag in einer neuen Nachricht.</translation>
    </message>
</context>
<context>
    <name>HeaderBar</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Clear chat</source>
        <translation>Chat leeren</translation>
    </message>
</context>
<context>
    <name>ImageHold</name>
    <message>
        <source>Send anyway</source>
        <translation>Trotzdem senden</translation>
    </message>
    <message>
        <source>The server does not say whether this model can see images. Send this question with the images all the same.</source>
        <translation>Der Server sagt nicht, ob dieses Modell Bilder sieht. Sende diese Frage trotzdem mit den Bildern.</translation>
    </message>
</context>
<context>
    <name>ImportFile</name>
    <message>
        <source>%1 is larger than 512 MiB</source>
        <translation>%1 ist größer als 512 MiB</translation>
    </message>
    <message>
        <source>%1 is not a file but a device, a pipe or a socket</source>
        <translation>%1 ist keine Datei, sondern ein Gerät, eine Pipe oder ein Socket</translation>
    </message>
    <message>
        <source>%1 is a folder</source>
        <translation>%1 ist ein Ordner</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Datei oder Verzeichnis nicht gefunden</translation>
    </message>
</context>
<context>
    <name>ImportSummary</name>
    <message>
        <source>Imported 1 conversation</source>
        <translation>1 Unterhaltung importiert</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n conversations</source>
        <translation>
            <numerusform>%n Unterhaltung importiert</numerusform>
            <numerusform>%n Unterhaltungen importiert</numerusform>
        </translation>
    </message>
    <message>
        <source>; skipped 1 already here</source>
        <translation>; 1 bereits vorhandene übersprungen</translation>
    </message>
    <message numerus="yes">
        <source>; skipped %n already here</source>
        <translation>
            <numerusform>; %n bereits vorhandene übersprungen</numerusform>
            <numerusform>; %n bereits vorhandene übersprungen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InstructionsEditor</name>
    <message>
        <source>Instructions</source>
        <translation>Anweisungen</translation>
    </message>
    <message>
        <source>Sent to the model with every question of this conversation, for example “Answer in German” or “You are a code reviewer”.</source>
        <translation>Werden mit jeder Frage dieser Unterhaltung an das Modell gesendet, zum Beispiel „Antworte auf Englisch“ oder „Du prüfst Code“.</translation>
    </message>
    <message>
        <source>No instructions</source>
        <translation>Keine Anweisungen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>InstructionsLine</name>
    <message>
        <source>Instructions: %1</source>
        <translation>Anweisungen: %1</translation>
    </message>
</context>
<context>
    <name>LinkConfirmation</name>
    <message>
        <source>Open this link?</source>
        <translation>Diesen Link öffnen?</translation>
    </message>
    <message>
        <source>Goes to %1 (written as %2)</source>
        <translation>Führt zu %1 (geschrieben als %2)</translation>
    </message>
    <message>
        <source>Goes to %1</source>
        <translation>Führt zu %1</translation>
    </message>
    <message>
        <source>Only web and e-mail links open in the browser. This one can be copied.</source>
        <translation>Nur Web- und E-Mail-Links werden im Browser geöffnet. Dieser kann kopiert werden.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Link copied</source>
        <translation>Link kopiert</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Im Browser öffnen</translation>
    </message>
    <message>
        <source>Address: %1</source>
        <translation>Adresse: %1</translation>
    </message>
</context>
<context>
    <name>MessageListModel</name>
    <message>
        <source>👋 Welcome to Lumora AI Chat!

Select your model, toggle internet, and start chatting for a premium experience.</source>
        <translation>👋 Willkommen bei Lumora AI Chat!

Wähle dein Modell, schalte das Internet ein oder aus und leg los – für ein erstklassiges Erlebnis.</translation>
    </message>
</context>
<context>
    <name>ModelCatalogue</name>
    <message>
        <source>Failed to connect to Ollama: %1</source>
        <translation>Verbindung zu Ollama fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Failed to connect to Ollama. Using default model.</source>
        <translation>Verbindung zu Ollama fehlgeschlagen. Das Standardmodell wird verwendet.</translation>
    </message>
    <message>
        <source>Using default model (Ollama connection failed)</source>
        <translation>Standardmodell wird verwendet (Verbindung zu Ollama fehlgeschlagen)</translation>
    </message>
</context>
<context>
    <name>ModelDetails</name>
    <message>
        <source>Family</source>
        <translation>Familie</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Quantization</source>
        <translation>Quantisierung</translation>
    </message>
    <message>
        <source>Context length</source>
        <translation>Kontextlänge</translation>
    </message>
    <message>
        <source>%1 tokens</source>
        <translation>%1 Token</translation>
    </message>
    <message>
        <source>Model details</source>
        <translation>Modelldetails</translation>
    </message>
    <message>
        <source>Details of %1</source>
        <translation>Details zu %1</translation>
    </message>
</context>
<context>
    <name>ModelInventory</name>
    <message>
        <source>on the CPU</source>
        <translation>auf der CPU</translation>
    </message>
    <message>
        <source>%1% on the GPU</source>
        <translation>%1 % auf der GPU</translation>
    </message>
    <message>
        <source>context %1</source>
        <translation>Kontext %1</translation>
    </message>
    <message>
        <source>kept loaded</source>
        <translation>bleibt geladen</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>bis %1</translation>
    </message>
    <message>
        <source>changed today</source>
        <translation>heute geändert</translation>
    </message>
    <message>
        <source>changed yesterday</source>
        <translation>gestern geändert</translation>
    </message>
    <message numerus="yes">
        <source>changed %n days ago</source>
        <translation>
            <numerusform>vor %n Tag geändert</numerusform>
            <numerusform>vor %n Tagen geändert</numerusform>
        </translation>
    </message>
    <message>
        <source>changed %1</source>
        <translation>geändert am %1</translation>
    </message>
</context>
<context>
    <name>ModelManager</name>
    <message>
        <source>There is no model named %1 to pull. Check the name and its tag.</source>
        <translation>Es gibt kein Modell namens %1 zum Herunterladen. Prüfe den Namen und sein Tag.</translation>
    </message>
    <message>
        <source>%1 is not a valid model name. Names look like “llama3.2:3b” or “hf.co/user/repo”.</source>
        <translation>%1 ist kein gültiger Modellname. Namen sehen aus wie „llama3.2:3b“ oder „hf.co/user/repo“.</translation>
    </message>
    <message>
        <source>The server refused to pull %1 (status %2).</source>
        <translation>Der Server hat das Herunterladen von %1 abgelehnt (Status %2).</translation>
    </message>
    <message>
        <source>Pulling %1 failed.</source>
        <translation>Herunterladen von %1 fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Pulling %1 failed: %2</source>
        <translation>Herunterladen von %1 fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>The server has no model named %1: it may have been deleted already.</source>
        <translation>Der Server hat kein Modell namens %1: Es wurde vielleicht schon gelöscht.</translation>
    </message>
    <message>
        <source>The server did not delete %1: %2</source>
        <translation>Der Server hat %1 nicht gelöscht: %2</translation>
    </message>
    <message>
        <source>The server did not delete %1 (status %2).</source>
        <translation>Der Server hat %1 nicht gelöscht (Status %2).</translation>
    </message>
    <message>
        <source>The server&apos;s list of models could not be read.</source>
        <translation>Die Modellliste des Servers konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The list of models could not be had: %1</source>
        <translation>Die Modellliste konnte nicht abgerufen werden: %1</translation>
    </message>
    <message>
        <source>The server&apos;s list of loaded models could not be read.</source>
        <translation>Die Liste der geladenen Modelle konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The loaded models could not be had: %1</source>
        <translation>Die geladenen Modelle konnten nicht abgerufen werden: %1</translation>
    </message>
    <message>
        <source>Connected to server %1</source>
        <translation>Verbunden mit Server %1</translation>
    </message>
    <message>
        <source>Connected, but the server did not tell its version</source>
        <translation>Verbunden, aber der Server hat seine Version nicht genannt</translation>
    </message>
    <message>
        <source>Not connected: %1</source>
        <translation>Nicht verbunden: %1</translation>
    </message>
    <message>
        <source>“%1” was not deleted: %2</source>
        <translation>„%1“ wurde nicht gelöscht: %2</translation>
    </message>
    <message>
        <source>“%1” was not unloaded: %2</source>
        <translation>„%1“ wurde nicht entladen: %2</translation>
    </message>
    <message>
        <source>Pull of “%1” cancelled.</source>
        <translation>Herunterladen von „%1“ abgebrochen.</translation>
    </message>
    <message>
        <source>Pulling “%1” failed: %2</source>
        <translation>Herunterladen von „%1“ fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>“%1” is ready to use.</source>
        <translation>„%1“ ist einsatzbereit.</translation>
    </message>
    <message>
        <source>the server named more layers than a model has</source>
        <translation>der Server nannte mehr Schichten, als ein Modell hat</translation>
    </message>
    <message>
        <source>the answer is not valid UTF-8 text</source>
        <translation>die Antwort ist kein gültiger UTF-8-Text</translation>
    </message>
    <message>
        <source>a line of the answer is longer than 16 MB</source>
        <translation>eine Zeile der Antwort ist länger als 16 MB</translation>
    </message>
    <message>
        <source>the connection closed before the pull ended</source>
        <translation>die Verbindung wurde vor dem Ende des Herunterladens geschlossen</translation>
    </message>
    <message>
        <source>the server ended the pull without saying it succeeded</source>
        <translation>der Server hat das Herunterladen beendet, ohne den Erfolg zu melden</translation>
    </message>
</context>
<context>
    <name>ModelSelector</name>
    <message>
        <source>Manage models…</source>
        <translation>Modelle verwalten …</translation>
    </message>
    <message>
        <source>No models available</source>
        <translation>Keine Modelle verfügbar</translation>
    </message>
    <message>
        <source>Select Model</source>
        <translation>Modell auswählen</translation>
    </message>
    <message>
        <source>Model: %1</source>
        <translation>Modell: %1</translation>
    </message>
    <message>
        <source>Pulling %1, %2%</source>
        <translation>%1 wird heruntergeladen, %2 %</translation>
    </message>
    <message>
        <source>Pull progress of %1: %2%</source>
        <translation>Fortschritt beim Herunterladen von %1: %2 %</translation>
    </message>
    <message>
        <source>Sees images</source>
        <translation>Sieht Bilder</translation>
    </message>
    <message>
        <source>Thinks</source>
        <translation>Denkt nach</translation>
    </message>
</context>
<context>
    <name>ModelServerAnswer</name>
    <message>
        <source>could not reach the model server: %1</source>
        <translation>Modellserver nicht erreichbar: %1</translation>
    </message>
    <message>
        <source>the request could not be sent</source>
        <translation>die Anfrage konnte nicht gesendet werden</translation>
    </message>
    <message>
        <source>the answer is longer than any answer to this request</source>
        <translation>die Antwort ist länger als jede Antwort auf diese Anfrage</translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n Sekunde</numerusform>
            <numerusform>%n Sekunden</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>the model server sent no answer within %1</source>
        <translation>der Modellserver hat innerhalb von %1 nicht geantwortet</translation>
    </message>
    <message>
        <source>the model server answered %1: %2</source>
        <translation>der Modellserver antwortete mit %1: %2</translation>
    </message>
    <message>
        <source>the model server answered %1</source>
        <translation>der Modellserver antwortete mit %1</translation>
    </message>
</context>
<context>
    <name>ModelsSheet</name>
    <message>
        <source>Models</source>
        <translation>Modelle</translation>
    </message>
    <message>
        <source>Close models</source>
        <translation>Modelle schließen</translation>
    </message>
    <message>
        <source>Pull a model</source>
        <translation>Modell herunterladen</translation>
    </message>
    <message>
        <source>Model name, like “llama3.2:3b” or “hf.co/…”</source>
        <translation>Modellname, etwa „llama3.2:3b“ oder „hf.co/…“</translation>
    </message>
    <message>
        <source>Model to pull</source>
        <translation>Herunterzuladendes Modell</translation>
    </message>
    <message>
        <source>Pull</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancel pull</source>
        <translation>Herunterladen abbrechen</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Pull progress of %1: %2%</source>
        <translation>Fortschritt beim Herunterladen von %1: %2 %</translation>
    </message>
    <message>
        <source>On this server</source>
        <translation>Auf diesem Server</translation>
    </message>
    <message>
        <source>The server has no models yet. Pull one above.</source>
        <translation>Der Server hat noch keine Modelle. Lade oben eines herunter.</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>%1 löschen</translation>
    </message>
    <message>
        <source>Loaded in memory</source>
        <translation>Im Speicher geladen</translation>
    </message>
    <message>
        <source>No model is loaded now.</source>
        <translation>Derzeit ist kein Modell geladen.</translation>
    </message>
    <message>
        <source>Unload</source>
        <translation>Entladen</translation>
    </message>
    <message>
        <source>Unload %1</source>
        <translation>%1 entladen</translation>
    </message>
    <message>
        <source>Delete “%1”?</source>
        <translation>„%1“ löschen?</translation>
    </message>
    <message>
        <source>Its files are removed from the server&apos;s disk. Using it again means pulling it again.</source>
        <translation>Seine Dateien werden von der Festplatte des Servers entfernt. Um es wieder zu verwenden, muss es erneut heruntergeladen werden.</translation>
    </message>
    <message>
        <source>Keep %1</source>
        <translation>%1 behalten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>NotificationService</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
</context>
<context>
    <name>PromptField</name>
    <message>
        <source>Message Lumora AI... (Enter for new line, Ctrl+Enter to send)</source>
        <translation>Nachricht an Lumora AI … (Eingabe für neue Zeile, Strg+Eingabe zum Senden)</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
</context>
<context>
    <name>PullProgress</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>about %1 left</source>
        <translation>noch etwa %1</translation>
    </message>
    <message>
        <source>Calculating time left…</source>
        <translation>Restzeit wird berechnet …</translation>
    </message>
</context>
<context>
    <name>ReplyBubble</name>
    <message>
        <source>Regenerate</source>
        <translation>Neu erzeugen</translation>
    </message>
    <message>
        <source>Ask again (Ctrl+R on the message)</source>
        <translation>Erneut fragen (Strg+R auf der Nachricht)</translation>
    </message>
    <message>
        <source>Copy as Markdown</source>
        <translation>Als Markdown kopieren</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Text kopieren</translation>
    </message>
</context>
<context>
    <name>ReplyNotes</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>1 token</source>
        <translation>1 Token</translation>
    </message>
    <message numerus="yes">
        <source>%n tokens</source>
        <translation>
            <numerusform>%n Token</numerusform>
            <numerusform>%n Token</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 tokens/s</source>
        <translation>%1 Token/s</translation>
    </message>
    <message>
        <source>The model saw only the end of the prompt (about %1 of %2 tokens): older messages or web results were left out. &quot;Model context&quot; in Settings raises the limit.</source>
        <translation>Das Modell hat nur das Ende des Prompts gesehen (etwa %1 von %2 Token): Ältere Nachrichten oder Webergebnisse wurden ausgelassen. „Modellkontext“ in den Einstellungen hebt die Grenze an.</translation>
    </message>
</context>
<context>
    <name>ReplyNotesLines</name>
    <message>
        <source>Open Settings</source>
        <translation>Einstellungen öffnen</translation>
    </message>
    <message>
        <source>Model context, in Settings</source>
        <translation>Modellkontext, in den Einstellungen</translation>
    </message>
</context>
<context>
    <name>SavingOnClose</name>
    <message>
        <source>Leave without waiting?</source>
        <translation>Ohne zu warten beenden?</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>Wird gespeichert …</translation>
    </message>
    <message>
        <source>Your conversations are still being written to disk. If you leave now, the latest change is lost.</source>
        <translation>Deine Unterhaltungen werden noch auf die Festplatte geschrieben. Wenn du jetzt beendest, geht die letzte Änderung verloren.</translation>
    </message>
    <message>
        <source>Your conversations are being written to disk. The window closes when they are saved.</source>
        <translation>Deine Unterhaltungen werden auf die Festplatte geschrieben. Das Fenster schließt sich, sobald sie gespeichert sind.</translation>
    </message>
    <message>
        <source>Leave now</source>
        <translation>Jetzt beenden</translation>
    </message>
    <message>
        <source>Keep waiting</source>
        <translation>Weiter warten</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Search chats</source>
        <translation>Chats durchsuchen</translation>
    </message>
    <message>
        <source>Search (Ctrl+K)</source>
        <translation>Suchen (Strg+K)</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Suche leeren</translation>
    </message>
</context>
<context>
    <name>SendButton</name>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Send message</source>
        <translation>Nachricht senden</translation>
    </message>
    <message>
        <source>Stop (Esc)</source>
        <translation>Stopp (Esc)</translation>
    </message>
    <message>
        <source>Send (Ctrl+Enter)</source>
        <translation>Senden (Strg+Eingabe)</translation>
    </message>
</context>
<context>
    <name>SessionListModel</name>
    <message>
        <source>Start chatting</source>
        <translation>Leg los</translation>
    </message>
</context>
<context>
    <name>SessionMenu</name>
    <message>
        <source>Rename (F2)</source>
        <translation>Umbenennen (F2)</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Instructions…</source>
        <translation>Anweisungen …</translation>
    </message>
    <message>
        <source>Instructions</source>
        <translation>Anweisungen</translation>
    </message>
    <message>
        <source>Export as Markdown…</source>
        <translation>Als Markdown exportieren …</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>SessionRow</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Name of the conversation</source>
        <translation>Name der Unterhaltung</translation>
    </message>
    <message>
        <source>A name cannot be empty</source>
        <translation>Ein Name darf nicht leer sein</translation>
    </message>
    <message>
        <source>Enter keeps it, Escape cancels</source>
        <translation>Eingabe übernimmt, Esc bricht ab</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>%1 löschen</translation>
    </message>
</context>
<context>
    <name>SettingsSheet</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Close settings</source>
        <translation>Einstellungen schließen</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Erscheinungsbild</translation>
    </message>
    <message>
        <source>Dark theme</source>
        <translation>Dunkles Design</translation>
    </message>
    <message>
        <source>Light theme</source>
        <translation>Helles Design</translation>
    </message>
    <message>
        <source>Context window</source>
        <translation>Kontextfenster</translation>
    </message>
    <message numerus="yes">
        <source>%n messages</source>
        <translation>
            <numerusform>%n Nachricht</numerusform>
            <numerusform>%n Nachrichten</numerusform>
        </translation>
    </message>
    <message>
        <source>Context window: %1</source>
        <translation>Kontextfenster: %1</translation>
    </message>
    <message>
        <source>Model context (tokens)</source>
        <translation>Modellkontext (Token)</translation>
    </message>
    <message>
        <source>Model context</source>
        <translation>Modellkontext</translation>
    </message>
    <message>
        <source>Server default</source>
        <translation>Server-Standard</translation>
    </message>
    <message>
        <source>How much of the conversation the model can read at once. Changing it makes the server load the model again.</source>
        <translation>Wie viel der Unterhaltung das Modell auf einmal lesen kann. Eine Änderung lässt den Server das Modell neu laden.</translation>
    </message>
    <message>
        <source>Answer figures</source>
        <translation>Antwortkennzahlen</translation>
    </message>
    <message>
        <source>Show answer figures</source>
        <translation>Antwortkennzahlen anzeigen</translation>
    </message>
    <message>
        <source>Tokens, speed and time, in small text under each finished reply.</source>
        <translation>Token, Geschwindigkeit und Zeit, klein unter jeder fertigen Antwort.</translation>
    </message>
    <message>
        <source>Ollama base URL</source>
        <translation>Ollama-Basis-URL</translation>
    </message>
    <message>
        <source>Manage models…</source>
        <translation>Modelle verwalten …</translation>
    </message>
    <message>
        <source>API key (optional)</source>
        <translation>API-Schlüssel (optional)</translation>
    </message>
    <message>
        <source>For a server behind an authenticating proxy</source>
        <translation>Für einen Server hinter einem Proxy mit Anmeldung</translation>
    </message>
    <message>
        <source>Hide API key</source>
        <translation>API-Schlüssel verbergen</translation>
    </message>
    <message>
        <source>Show API key</source>
        <translation>API-Schlüssel anzeigen</translation>
    </message>
    <message>
        <source>No keychain service found: the API key is kept for this run only.</source>
        <translation>Kein Schlüsselbunddienst gefunden: Der API-Schlüssel wird nur für diese Sitzung behalten.</translation>
    </message>
    <message>
        <source>Save settings</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <source>Dark theme, as the system&apos;s</source>
        <translation>Dunkles Design, wie das System</translation>
    </message>
    <message>
        <source>Light theme, as the system&apos;s</source>
        <translation>Helles Design, wie das System</translation>
    </message>
    <message>
        <source>Same as the system</source>
        <translation>Wie das System</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Tell me when an answer is ready</source>
        <translation>Benachrichtigen, wenn eine Antwort fertig ist</translation>
    </message>
    <message>
        <source>A desktop notice when a reply ends while the window is in the background; clicking it opens that conversation.</source>
        <translation>Eine Desktop-Benachrichtigung, wenn eine Antwort fertig wird, während das Fenster im Hintergrund ist; ein Klick darauf öffnet die Unterhaltung.</translation>
    </message>
    <message>
        <source>Attached files</source>
        <translation>Angehängte Dateien</translation>
    </message>
    <message>
        <source>Shown only</source>
        <translation>Nur anzeigen</translation>
    </message>
    <message>
        <source>Sent with the question</source>
        <translation>Mit der Frage senden</translation>
    </message>
    <message>
        <source>The text of attached text files and PDFs goes into the prompt, before the question.</source>
        <translation>Der Text angehängter Textdateien und PDFs kommt vor der Frage in den Prompt.</translation>
    </message>
    <message>
        <source>Attached files are listed only; nothing is read or sent.</source>
        <translation>Angehängte Dateien werden nur aufgelistet; nichts wird gelesen oder gesendet.</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Colour code by language</source>
        <translation>Code nach Sprache einfärben</translation>
    </message>
    <message>
        <source>Keywords, strings, comments and numbers in their own colours, by the language named above the block (or a sure guess when none is).</source>
        <translation>Schlüsselwörter, Zeichenketten, Kommentare und Zahlen in eigenen Farben, nach der Sprache über dem Block (oder einer sicheren Vermutung, wenn keine genannt ist).</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Collapse</source>
        <translation>Einklappen</translation>
    </message>
    <message>
        <source>Chats</source>
        <translation>Chats</translation>
    </message>
    <message>
        <source>More actions</source>
        <translation>Weitere Aktionen</translation>
    </message>
    <message>
        <source>Import and export</source>
        <translation>Importieren und exportieren</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>New chat (Ctrl+N)</source>
        <translation>Neuer Chat (Strg+N)</translation>
    </message>
    <message>
        <source>New chat</source>
        <translation>Neuer Chat</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>No chats yet</source>
        <translation>Noch keine Chats</translation>
    </message>
    <message>
        <source>Expand</source>
        <translation>Ausklappen</translation>
    </message>
</context>
<context>
    <name>SpokenText</name>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Code, %1</source>
        <translation>Code, %1</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Du</translation>
    </message>
    <message>
        <source>Assistant</source>
        <translation>Assistent</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>StateStore</name>
    <message>
        <source>Some saved data could not be read; a copy was kept in %1</source>
        <translation>Einige gespeicherte Daten konnten nicht gelesen werden; eine Kopie wurde in %1 aufbewahrt</translation>
    </message>
    <message>
        <source>Some saved data could not be read and was reset: %1. A copy was kept in %2</source>
        <translation>Einige gespeicherte Daten konnten nicht gelesen werden und wurden zurückgesetzt: %1. Eine Kopie wurde in %2 aufbewahrt</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>Could not save: %1. Your conversations stay open and are saved again at the next change.</source>
        <translation>Speichern nicht möglich: %1. Deine Unterhaltungen bleiben geöffnet und werden bei der nächsten Änderung erneut gespeichert.</translation>
    </message>
    <message>
        <source>the Ollama base URL</source>
        <translation>die Ollama-Basis-URL</translation>
    </message>
    <message>
        <source>the context window</source>
        <translation>das Kontextfenster</translation>
    </message>
    <message>
        <source>the theme</source>
        <translation>das Design</translation>
    </message>
    <message>
        <source>the model context</source>
        <translation>der Modellkontext</translation>
    </message>
    <message>
        <source>the answer figures</source>
        <translation>die Antwortkennzahlen</translation>
    </message>
    <message>
        <source>the thinking choice</source>
        <translation>die Denk-Einstellung</translation>
    </message>
    <message>
        <source>the conversations</source>
        <translation>die Unterhaltungen</translation>
    </message>
    <message>
        <source>the open conversation</source>
        <translation>die geöffnete Unterhaltung</translation>
    </message>
    <message>
        <source>the code colours</source>
        <translation>die Code-Farben</translation>
    </message>
    <message>
        <source>the system theme choice</source>
        <translation>die Wahl, dem System-Design zu folgen</translation>
    </message>
    <message>
        <source>the attached files&apos; choice</source>
        <translation>die Einstellung für angehängte Dateien</translation>
    </message>
    <message>
        <source>the answer notices</source>
        <translation>die Hinweise bei fertigen Antworten</translation>
    </message>
    <message>
        <source>the text size</source>
        <translation>die Textgröße</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>StoreNotice</name>
    <message>
        <source>Open folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>StreamingBubble</name>
    <message>
        <source>Copy text</source>
        <translation>Text kopieren</translation>
    </message>
</context>
<context>
    <name>StreamingReply</name>
    <message>
        <source>Error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
    <message>
        <source>Assistant is writing</source>
        <translation>Der Assistent schreibt</translation>
    </message>
    <message>
        <source>Searching the web</source>
        <translation>Das Web wird durchsucht</translation>
    </message>
</context>
<context>
    <name>ThinkingControl</name>
    <message>
        <source>Thinking: default</source>
        <translation>Denken: Standard</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Thinking: %1</source>
        <translation>Denken: %1</translation>
    </message>
</context>
<context>
    <name>ThinkingSection</name>
    <message>
        <source>Thinking</source>
        <translation>Denkt nach</translation>
    </message>
    <message numerus="yes">
        <source>Thought for %n s</source>
        <translation>
            <numerusform>%n s nachgedacht</numerusform>
            <numerusform>%n s nachgedacht</numerusform>
        </translation>
    </message>
    <message>
        <source>Thoughts</source>
        <translation>Gedanken</translation>
    </message>
    <message>
        <source>%1, expanded</source>
        <translation>%1, ausgeklappt</translation>
    </message>
    <message>
        <source>%1, collapsed</source>
        <translation>%1, eingeklappt</translation>
    </message>
    <message>
        <source>Shows or hides the model&apos;s reasoning</source>
        <translation>Zeigt oder verbirgt die Überlegungen des Modells</translation>
    </message>
</context>
<context>
    <name>TransferDialogs</name>
    <message>
        <source>Import…</source>
        <translation>Importieren …</translation>
    </message>
    <message>
        <source>Export all…</source>
        <translation>Alle exportieren …</translation>
    </message>
    <message>
        <source>Export as Markdown</source>
        <translation>Als Markdown exportieren</translation>
    </message>
    <message>
        <source>Markdown (*.md)</source>
        <translation>Markdown (*.md)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Export all conversations</source>
        <translation>Alle Unterhaltungen exportieren</translation>
    </message>
    <message>
        <source>Conversations (*.json)</source>
        <translation>Unterhaltungen (*.json)</translation>
    </message>
    <message>
        <source>Import conversations</source>
        <translation>Unterhaltungen importieren</translation>
    </message>
    <message>
        <source>Conversations (*.json *.json.unread-*)</source>
        <translation>Unterhaltungen (*.json *.json.unread-*)</translation>
    </message>
</context>
<context>
    <name>UndoNotice</name>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Puts the conversation back</source>
        <translation>Stellt die Unterhaltung wieder her</translation>
    </message>
    <message>
        <source>Put the conversation back</source>
        <translation>Unterhaltung wiederherstellen</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>UserBubble</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Text copied</source>
        <translation>Text kopiert</translation>
    </message>
    <message>
        <source>Sent with the file %1, %2</source>
        <translation>Gesendet mit der Datei %1, %2</translation>
    </message>
</context>
<context>
    <name>WebSearchToggle</name>
    <message>
        <source>Internet on</source>
        <translation>Internet an</translation>
    </message>
    <message>
        <source>Internet off</source>
        <translation>Internet aus</translation>
    </message>
    <message>
        <source>Web search</source>
        <translation>Websuche</translation>
    </message>
</context>
</TS>

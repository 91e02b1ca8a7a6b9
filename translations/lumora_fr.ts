<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AttachmentChip</name>
    <message>
        <source>Attached file %1</source>
        <translation>Fichier joint %1</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>Retirer %1</translation>
    </message>
</context>
<context>
    <name>AttachmentList</name>
    <message>
        <source>Reading…</source>
        <translation>Lecture…</translation>
    </message>
    <message>
        <source>Over %1 for one question</source>
        <translation>Plus de %1 pour une question</translation>
    </message>
    <message>
        <source>Shown only: not sent to the model. Change this in Settings.</source>
        <translation>Affiché seulement : n’est pas envoyé au modèle. Modifiable dans les Paramètres.</translation>
    </message>
    <message>
        <source>Reading the file…</source>
        <translation>Lecture du fichier…</translation>
    </message>
    <message>
        <source>The files together are over %1 of text, the most one question carries. Remove a file to send.</source>
        <translation>Ensemble, les fichiers dépassent %1 de texte, le maximum pour une question. Retirez un fichier pour envoyer.</translation>
    </message>
    <message>
        <source>Its text (%1) is sent with the question.</source>
        <translation>Son texte (%1) est envoyé avec la question.</translation>
    </message>
    <message>
        <source>%1. Remove it to send.</source>
        <translation>%1. Retirez le fichier pour envoyer.</translation>
    </message>
    <message>
        <source>“%1” cannot be sent: %2. Remove it to send.</source>
        <translation>« %1 » ne peut pas être envoyé : %2. Retirez-le pour envoyer.</translation>
    </message>
    <message>
        <source>Reading the attached files…</source>
        <translation>Lecture des fichiers joints…</translation>
    </message>
    <message>
        <source>This image (%1 × %2 pixels, %3) is sent with the question to a model that can see images.</source>
        <translation>Cette image (%1 × %2 pixels, %3) est envoyée avec la question à un modèle qui voit les images.</translation>
    </message>
</context>
<context>
    <name>ChatArea</name>
    <message>
        <source>Messages</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>Text copied</source>
        <translation>Texte copié</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Modification</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Edit and send again (F2 on the message)</source>
        <translation>Modifier et renvoyer (F2 sur le message)</translation>
    </message>
    <message>
        <source>Link %1</source>
        <translation>Lien %1</translation>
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
        <translation>Copier</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>Composer</name>
    <message>
        <source>%1 cannot read images. Choose a model marked as seeing images, or remove the image.</source>
        <translation>%1 ne sait pas lire les images. Choisissez un modèle marqué comme voyant les images, ou retirez l’image.</translation>
    </message>
</context>
<context>
    <name>ConversationFiles</name>
    <message>
        <source>Exported to %1</source>
        <translation>Exporté vers %1</translation>
    </message>
    <message>
        <source>Could not export: %1</source>
        <translation>Exportation impossible : %1</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n conversations to %1</source>
        <translation>
            <numerusform>%n conversation exportée vers %1</numerusform>
            <numerusform>%n conversations exportées vers %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Importing %1…</source>
        <translation>Importation de %1…</translation>
    </message>
    <message>
        <source>Could not import: %1</source>
        <translation>Importation impossible : %1</translation>
    </message>
    <message>
        <source>Nothing imported: %1 is not a file of exported conversations</source>
        <translation>Rien n’a été importé : %1 n’est pas un fichier de conversations exportées</translation>
    </message>
    <message>
        <source>Saving the imported conversation…</source>
        <translation>Enregistrement de la conversation importée…</translation>
    </message>
    <message numerus="yes">
        <source>Saving %n imported conversations…</source>
        <translation>
            <numerusform>Enregistrement de %n conversation importée…</numerusform>
            <numerusform>Enregistrement de %n conversations importées…</numerusform>
        </translation>
    </message>
    <message>
        <source>Imported 1 conversation but could not save them; they are saved again at the next change</source>
        <translation>1 conversation importée mais impossible de l’enregistrer ; elle sera enregistrée à la prochaine modification</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n conversations but could not save them; they are saved again at the next change</source>
        <translation>
            <numerusform>%n conversation importée mais impossible de l’enregistrer ; elle sera enregistrée à la prochaine modification</numerusform>
            <numerusform>%n conversations importées mais impossible de les enregistrer ; elles seront enregistrées à la prochaine modification</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not export: no file name was given</source>
        <translation>Exportation impossible : aucun nom de fichier n’a été donné</translation>
    </message>
</context>
<context>
    <name>ConversationList</name>
    <message>
        <source>Deleted “%1”</source>
        <translation>« %1 » supprimée</translation>
    </message>
    <message>
        <source>Emptied “%1”</source>
        <translation>« %1 » vidée</translation>
    </message>
</context>
<context>
    <name>CopyActions</name>
    <message>
        <source>Text copied</source>
        <translation>Texte copié</translation>
    </message>
    <message>
        <source>Markdown copied</source>
        <translation>Markdown copié</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copié</translation>
    </message>
    <message>
        <source>Code copied</source>
        <translation>Code copié</translation>
    </message>
</context>
<context>
    <name>DropOverlay</name>
    <message>
        <source>Drop files to attach</source>
        <translation>Déposez des fichiers pour les joindre</translation>
    </message>
</context>
<context>
    <name>EditNotice</name>
    <message>
        <source>Editing a message: sending replaces it and removes the messages after it.</source>
        <translation>Modification d’un message : l’envoi le remplace et supprime les messages qui le suivent.</translation>
    </message>
    <message>
        <source>Cancel edit</source>
        <translation>Annuler la modification</translation>
    </message>
    <message>
        <source>Cancel edit (Esc)</source>
        <translation>Annuler la modification (Échap)</translation>
    </message>
    <message>
        <source>It is sent with its files again: %1</source>
        <translation>Le message est renvoyé avec ses fichiers : %1</translation>
    </message>
</context>
<context>
    <name>FileReading</name>
    <message>
        <source>More than %1 of text</source>
        <translation>Plus de %1 de texte</translation>
    </message>
    <message>
        <source>This file is no longer there</source>
        <translation>Ce fichier n’existe plus</translation>
    </message>
    <message>
        <source>A folder, not a file</source>
        <translation>Un dossier, pas un fichier</translation>
    </message>
    <message>
        <source>Not a regular file (a device or a pipe)</source>
        <translation>Pas un fichier ordinaire (un périphérique ou un tube)</translation>
    </message>
    <message>
        <source>Cannot be read: %1</source>
        <translation>Lecture impossible : %1</translation>
    </message>
    <message>
        <source>A PDF over %1 is not read</source>
        <translation>Un PDF de plus de %1 n’est pas lu</translation>
    </message>
    <message>
        <source>This PDF is locked with a password</source>
        <translation>Ce PDF est protégé par un mot de passe</translation>
    </message>
    <message>
        <source>This PDF cannot be read</source>
        <translation>Ce PDF ne peut pas être lu</translation>
    </message>
    <message>
        <source>No text in this PDF (scanned?)</source>
        <translation>Aucun texte dans ce PDF (numérisé ?)</translation>
    </message>
    <message>
        <source>Not text: only text, PDF and image files are sent</source>
        <translation>Pas du texte : seuls les fichiers texte, PDF et image sont envoyés</translation>
    </message>
    <message>
        <source>An image over %1 is not read</source>
        <translation>Une image de plus de %1 n’est pas lue</translation>
    </message>
    <message>
        <source>This image cannot be read</source>
        <translation>Cette image ne peut pas être lue</translation>
    </message>
    <message>
        <source>An image over %1 megapixels is not read</source>
        <translation>Une image de plus de %1 mégapixels n’est pas lue</translation>
    </message>
</context>
<context>
    <name>FilesButton</name>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>Attach files</source>
        <translation>Joindre des fichiers</translation>
    </message>
</context>
<context>
    <name>Generation</name>
    <message>
        <source>🌐 Searching the web...</source>
        <translation>🌐 Recherche sur le Web…</translation>
    </message>
    <message>
        <source>The question was not sent: “%1”, which it was sent with, is no longer kept on this computer. Attach the file again and ask in a new message.</source>
        <translation>La question n’a pas été envoyée : le fichier « %1 », envoyé avec elle, n’est plus conservé sur cet ordinateur. Joignez de nouveau le fichier et posez la question dans un nouveau message.</translation>
    </message>
    <message>
        <source>The question was not sent: “%1”, which it was sent with, was changed on disk since it was sent. Attach the file again and ask in a new message.</source>
        <translation>La question n’a pas été envoyée : le fichier « %1 », envoyé avec elle, a été modifié sur le disque depuis son envoi. Joignez de nouveau le fichier et posez la question dans un nouveau message.</translation>
    </message>
    <message>
        <source>The question was not sent: “%1”, which it was sent with, cannot be read (%2). Attach the file again and ask in a new message.</source>
        <translation>La question n’a pas été envoyée : le fichier « %1 », envoyé avec elle, ne peut pas être lu (%2). Joignez de nouveau le fichier et posez la question dans un nouveau message.</translation>
    </message>
</context>
<context>
    <name>HeaderBar</name>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Clear chat</source>
        <translation>Vider la discussion</translation>
    </message>
</context>
<context>
    <name>ImageHold</name>
    <message>
        <source>Send anyway</source>
        <translation>Envoyer quand même</translation>
    </message>
    <message>
        <source>The server does not say whether this model can see images. Send this question with the images all the same.</source>
        <translation>Le serveur n’indique pas si ce modèle voit les images. Envoyer quand même cette question avec les images.</translation>
    </message>
</context>
<context>
    <name>ImportFile</name>
    <message>
        <source>%1 is larger than 512 MiB</source>
        <translation>%1 dépasse 512 Mio</translation>
    </message>
    <message>
        <source>%1 is not a file but a device, a pipe or a socket</source>
        <translation>%1 n’est pas un fichier mais un périphérique, un tube ou un socket</translation>
    </message>
    <message>
        <source>%1 is a folder</source>
        <translation>%1 est un dossier</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Aucun fichier ou dossier de ce nom</translation>
    </message>
</context>
<context>
    <name>ImportSummary</name>
    <message>
        <source>Imported 1 conversation</source>
        <translation>1 conversation importée</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n conversations</source>
        <translation>
            <numerusform>%n conversation importée</numerusform>
            <numerusform>%n conversations importées</numerusform>
        </translation>
    </message>
    <message>
        <source>; skipped 1 already here</source>
        <translation> ; 1 déjà présente ignorée</translation>
    </message>
    <message numerus="yes">
        <source>; skipped %n already here</source>
        <translation>
            <numerusform> ; %n déjà présente ignorée</numerusform>
            <numerusform> ; %n déjà présentes ignorées</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InstructionsEditor</name>
    <message>
        <source>Instructions</source>
        <translation>Instructions</translation>
    </message>
    <message>
        <source>Sent to the model with every question of this conversation, for example “Answer in German” or “You are a code reviewer”.</source>
        <translation>Envoyées au modèle avec chaque question de cette conversation, par exemple « Réponds en anglais » ou « Tu relis du code ».</translation>
    </message>
    <message>
        <source>No instructions</source>
        <translation>Aucune instruction</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
</context>
<context>
    <name>InstructionsLine</name>
    <message>
        <source>Instructions: %1</source>
        <translation>Instructions : %1</translation>
    </message>
</context>
<context>
    <name>LinkConfirmation</name>
    <message>
        <source>Open this link?</source>
        <translation>Ouvrir ce lien ?</translation>
    </message>
    <message>
        <source>Goes to %1 (written as %2)</source>
        <translation>Mène à %1 (écrit %2)</translation>
    </message>
    <message>
        <source>Goes to %1</source>
        <translation>Mène à %1</translation>
    </message>
    <message>
        <source>Only web and e-mail links open in the browser. This one can be copied.</source>
        <translation>Seuls les liens web et de courriel s’ouvrent dans le navigateur. Celui-ci peut être copié.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Copier le lien</translation>
    </message>
    <message>
        <source>Link copied</source>
        <translation>Lien copié</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Ouvrir dans le navigateur</translation>
    </message>
    <message>
        <source>Address: %1</source>
        <translation>Adresse : %1</translation>
    </message>
</context>
<context>
    <name>MessageListModel</name>
    <message>
        <source>👋 Welcome to Lumora AI Chat!

Select your model, toggle internet, and start chatting for a premium experience.</source>
        <translation>👋 Bienvenue dans Lumora AI Chat !

Choisissez votre modèle, activez ou non Internet et commencez à discuter pour une expérience haut de gamme.</translation>
    </message>
</context>
<context>
    <name>ModelCatalogue</name>
    <message>
        <source>Failed to connect to Ollama: %1</source>
        <translation>Échec de la connexion à Ollama : %1</translation>
    </message>
    <message>
        <source>Failed to connect to Ollama. Using default model.</source>
        <translation>Échec de la connexion à Ollama. Le modèle par défaut est utilisé.</translation>
    </message>
    <message>
        <source>Using default model (Ollama connection failed)</source>
        <translation>Modèle par défaut utilisé (échec de la connexion à Ollama)</translation>
    </message>
</context>
<context>
    <name>ModelDetails</name>
    <message>
        <source>Family</source>
        <translation>Famille</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Quantization</source>
        <translation>Quantification</translation>
    </message>
    <message>
        <source>Context length</source>
        <translation>Longueur du contexte</translation>
    </message>
    <message>
        <source>%1 tokens</source>
        <translation>%1 jetons</translation>
    </message>
    <message>
        <source>Model details</source>
        <translation>Détails du modèle</translation>
    </message>
    <message>
        <source>Details of %1</source>
        <translation>Détails de %1</translation>
    </message>
</context>
<context>
    <name>ModelInventory</name>
    <message>
        <source>on the CPU</source>
        <translation>sur le processeur</translation>
    </message>
    <message>
        <source>%1% on the GPU</source>
        <translation>%1 % sur le GPU</translation>
    </message>
    <message>
        <source>context %1</source>
        <translation>contexte %1</translation>
    </message>
    <message>
        <source>kept loaded</source>
        <translation>reste chargé</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>jusqu’à %1</translation>
    </message>
    <message>
        <source>changed today</source>
        <translation>modifié aujourd’hui</translation>
    </message>
    <message>
        <source>changed yesterday</source>
        <translation>modifié hier</translation>
    </message>
    <message numerus="yes">
        <source>changed %n days ago</source>
        <translation>
            <numerusform>modifié il y a %n jour</numerusform>
            <numerusform>modifié il y a %n jours</numerusform>
        </translation>
    </message>
    <message>
        <source>changed %1</source>
        <translation>modifié le %1</translation>
    </message>
</context>
<context>
    <name>ModelManager</name>
    <message>
        <source>There is no model named %1 to pull. Check the name and its tag.</source>
        <translation>Aucun modèle nommé %1 à télécharger. Vérifiez le nom et son étiquette.</translation>
    </message>
    <message>
        <source>%1 is not a valid model name. Names look like “llama3.2:3b” or “hf.co/user/repo”.</source>
        <translation>%1 n’est pas un nom de modèle valide. Les noms ressemblent à « llama3.2:3b » ou « hf.co/user/repo ».</translation>
    </message>
    <message>
        <source>The server refused to pull %1 (status %2).</source>
        <translation>Le serveur a refusé de télécharger %1 (statut %2).</translation>
    </message>
    <message>
        <source>Pulling %1 failed.</source>
        <translation>Échec du téléchargement de %1.</translation>
    </message>
    <message>
        <source>Pulling %1 failed: %2</source>
        <translation>Échec du téléchargement de %1 : %2</translation>
    </message>
    <message>
        <source>The server has no model named %1: it may have been deleted already.</source>
        <translation>Le serveur n’a aucun modèle nommé %1 : il a peut-être déjà été supprimé.</translation>
    </message>
    <message>
        <source>The server did not delete %1: %2</source>
        <translation>Le serveur n’a pas supprimé %1 : %2</translation>
    </message>
    <message>
        <source>The server did not delete %1 (status %2).</source>
        <translation>Le serveur n’a pas supprimé %1 (statut %2).</translation>
    </message>
    <message>
        <source>The server&apos;s list of models could not be read.</source>
        <translation>La liste des modèles du serveur n’a pas pu être lue.</translation>
    </message>
    <message>
        <source>The list of models could not be had: %1</source>
        <translation>Impossible d’obtenir la liste des modèles : %1</translation>
    </message>
    <message>
        <source>The server&apos;s list of loaded models could not be read.</source>
        <translation>La liste des modèles chargés n’a pas pu être lue.</translation>
    </message>
    <message>
        <source>The loaded models could not be had: %1</source>
        <translation>Impossible d’obtenir les modèles chargés : %1</translation>
    </message>
    <message>
        <source>Connected to server %1</source>
        <translation>Connecté au serveur %1</translation>
    </message>
    <message>
        <source>Connected, but the server did not tell its version</source>
        <translation>Connecté, mais le serveur n’a pas indiqué sa version</translation>
    </message>
    <message>
        <source>Not connected: %1</source>
        <translation>Non connecté : %1</translation>
    </message>
    <message>
        <source>“%1” was not deleted: %2</source>
        <translation>« %1 » n’a pas été supprimé : %2</translation>
    </message>
    <message>
        <source>“%1” was not unloaded: %2</source>
        <translation>« %1 » n’a pas été déchargé : %2</translation>
    </message>
    <message>
        <source>Pull of “%1” cancelled.</source>
        <translation>Téléchargement de « %1 » annulé.</translation>
    </message>
    <message>
        <source>Pulling “%1” failed: %2</source>
        <translation>Échec du téléchargement de « %1 » : %2</translation>
    </message>
    <message>
        <source>“%1” is ready to use.</source>
        <translation>« %1 » est prêt à l’emploi.</translation>
    </message>
    <message>
        <source>the server named more layers than a model has</source>
        <translation>le serveur a annoncé plus de couches qu’un modèle n’en a</translation>
    </message>
    <message>
        <source>the answer is not valid UTF-8 text</source>
        <translation>la réponse n’est pas un texte UTF-8 valide</translation>
    </message>
    <message>
        <source>a line of the answer is longer than 16 MB</source>
        <translation>une ligne de la réponse dépasse 16 Mo</translation>
    </message>
    <message>
        <source>the connection closed before the pull ended</source>
        <translation>la connexion s’est fermée avant la fin du téléchargement</translation>
    </message>
    <message>
        <source>the server ended the pull without saying it succeeded</source>
        <translation>le serveur a terminé le téléchargement sans indiquer sa réussite</translation>
    </message>
</context>
<context>
    <name>ModelSelector</name>
    <message>
        <source>Manage models…</source>
        <translation>Gérer les modèles…</translation>
    </message>
    <message>
        <source>No models available</source>
        <translation>Aucun modèle disponible</translation>
    </message>
    <message>
        <source>Select Model</source>
        <translation>Choisir un modèle</translation>
    </message>
    <message>
        <source>Model: %1</source>
        <translation>Modèle : %1</translation>
    </message>
    <message>
        <source>Pulling %1, %2%</source>
        <translation>Téléchargement de %1, %2 %</translation>
    </message>
    <message>
        <source>Pull progress of %1: %2%</source>
        <translation>Progression du téléchargement de %1 : %2 %</translation>
    </message>
    <message>
        <source>Sees images</source>
        <translation>Voit les images</translation>
    </message>
    <message>
        <source>Thinks</source>
        <translation>Réfléchit</translation>
    </message>
</context>
<context>
    <name>ModelServerAnswer</name>
    <message>
        <source>could not reach the model server: %1</source>
        <translation>impossible de joindre le serveur de modèles : %1</translation>
    </message>
    <message>
        <source>the request could not be sent</source>
        <translation>la requête n’a pas pu être envoyée</translation>
    </message>
    <message>
        <source>the answer is longer than any answer to this request</source>
        <translation>la réponse est plus longue que toute réponse à cette requête</translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n seconde</numerusform>
            <numerusform>%n secondes</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>the model server sent no answer within %1</source>
        <translation>le serveur de modèles n’a pas répondu en %1</translation>
    </message>
    <message>
        <source>the model server answered %1: %2</source>
        <translation>le serveur de modèles a répondu %1 : %2</translation>
    </message>
    <message>
        <source>the model server answered %1</source>
        <translation>le serveur de modèles a répondu %1</translation>
    </message>
</context>
<context>
    <name>ModelsSheet</name>
    <message>
        <source>Models</source>
        <translation>Modèles</translation>
    </message>
    <message>
        <source>Close models</source>
        <translation>Fermer les modèles</translation>
    </message>
    <message>
        <source>Pull a model</source>
        <translation>Télécharger un modèle</translation>
    </message>
    <message>
        <source>Model name, like “llama3.2:3b” or “hf.co/…”</source>
        <translation>Nom du modèle, comme « llama3.2:3b » ou « hf.co/… »</translation>
    </message>
    <message>
        <source>Model to pull</source>
        <translation>Modèle à télécharger</translation>
    </message>
    <message>
        <source>Pull</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Cancel pull</source>
        <translation>Annuler le téléchargement</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Pull progress of %1: %2%</source>
        <translation>Progression du téléchargement de %1 : %2 %</translation>
    </message>
    <message>
        <source>On this server</source>
        <translation>Sur ce serveur</translation>
    </message>
    <message>
        <source>The server has no models yet. Pull one above.</source>
        <translation>Le serveur n’a encore aucun modèle. Téléchargez-en un ci-dessus.</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>Supprimer %1</translation>
    </message>
    <message>
        <source>Loaded in memory</source>
        <translation>Chargés en mémoire</translation>
    </message>
    <message>
        <source>No model is loaded now.</source>
        <translation>Aucun modèle n’est chargé pour le moment.</translation>
    </message>
    <message>
        <source>Unload</source>
        <translation>Décharger</translation>
    </message>
    <message>
        <source>Unload %1</source>
        <translation>Décharger %1</translation>
    </message>
    <message>
        <source>Delete “%1”?</source>
        <translation>Supprimer « %1 » ?</translation>
    </message>
    <message>
        <source>Its files are removed from the server&apos;s disk. Using it again means pulling it again.</source>
        <translation>Ses fichiers sont supprimés du disque du serveur. Pour le réutiliser, il faudra le télécharger à nouveau.</translation>
    </message>
    <message>
        <source>Keep %1</source>
        <translation>Garder %1</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>NotificationService</name>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
</context>
<context>
    <name>PromptField</name>
    <message>
        <source>Message Lumora AI... (Enter for new line, Ctrl+Enter to send)</source>
        <translation>Message à Lumora AI… (Entrée pour une nouvelle ligne, Ctrl+Entrée pour envoyer)</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
</context>
<context>
    <name>PullProgress</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>about %1 left</source>
        <translation>environ %1 restantes</translation>
    </message>
    <message>
        <source>Calculating time left…</source>
        <translation>Calcul du temps restant…</translation>
    </message>
</context>
<context>
    <name>ReplyBubble</name>
    <message>
        <source>Regenerate</source>
        <translation>Régénérer</translation>
    </message>
    <message>
        <source>Ask again (Ctrl+R on the message)</source>
        <translation>Redemander (Ctrl+R sur le message)</translation>
    </message>
    <message>
        <source>Copy as Markdown</source>
        <translation>Copier en Markdown</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Copier le texte</translation>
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
        <translation>1 jeton</translation>
    </message>
    <message numerus="yes">
        <source>%n tokens</source>
        <translation>
            <numerusform>%n jeton</numerusform>
            <numerusform>%n jetons</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 tokens/s</source>
        <translation>%1 jetons/s</translation>
    </message>
    <message>
        <source>The model saw only the end of the prompt (about %1 of %2 tokens): older messages or web results were left out. &quot;Model context&quot; in Settings raises the limit.</source>
        <translation>Le modèle n’a vu que la fin du prompt (environ %1 jetons sur %2) : des messages anciens ou des résultats web ont été omis. « Contexte du modèle » dans les Paramètres relève la limite.</translation>
    </message>
</context>
<context>
    <name>ReplyNotesLines</name>
    <message>
        <source>Open Settings</source>
        <translation>Ouvrir les paramètres</translation>
    </message>
    <message>
        <source>Model context, in Settings</source>
        <translation>Contexte du modèle, dans les paramètres</translation>
    </message>
</context>
<context>
    <name>SavingOnClose</name>
    <message>
        <source>Leave without waiting?</source>
        <translation>Quitter sans attendre ?</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>Enregistrement…</translation>
    </message>
    <message>
        <source>Your conversations are still being written to disk. If you leave now, the latest change is lost.</source>
        <translation>Vos conversations sont encore en cours d’écriture sur le disque. Si vous quittez maintenant, la dernière modification sera perdue.</translation>
    </message>
    <message>
        <source>Your conversations are being written to disk. The window closes when they are saved.</source>
        <translation>Vos conversations sont en cours d’écriture sur le disque. La fenêtre se fermera une fois l’enregistrement terminé.</translation>
    </message>
    <message>
        <source>Leave now</source>
        <translation>Quitter maintenant</translation>
    </message>
    <message>
        <source>Keep waiting</source>
        <translation>Continuer d’attendre</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Search chats</source>
        <translation>Rechercher dans les discussions</translation>
    </message>
    <message>
        <source>Search (Ctrl+K)</source>
        <translation>Rechercher (Ctrl+K)</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Effacer la recherche</translation>
    </message>
</context>
<context>
    <name>SendButton</name>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Send message</source>
        <translation>Envoyer le message</translation>
    </message>
    <message>
        <source>Stop (Esc)</source>
        <translation>Arrêter (Échap)</translation>
    </message>
    <message>
        <source>Send (Ctrl+Enter)</source>
        <translation>Envoyer (Ctrl+Entrée)</translation>
    </message>
</context>
<context>
    <name>SessionListModel</name>
    <message>
        <source>Start chatting</source>
        <translation>Commencez à discuter</translation>
    </message>
</context>
<context>
    <name>SessionMenu</name>
    <message>
        <source>Rename (F2)</source>
        <translation>Renommer (F2)</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Instructions…</source>
        <translation>Instructions…</translation>
    </message>
    <message>
        <source>Instructions</source>
        <translation>Instructions</translation>
    </message>
    <message>
        <source>Export as Markdown…</source>
        <translation>Exporter en Markdown…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>SessionRow</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Name of the conversation</source>
        <translation>Nom de la conversation</translation>
    </message>
    <message>
        <source>A name cannot be empty</source>
        <translation>Un nom ne peut pas être vide</translation>
    </message>
    <message>
        <source>Enter keeps it, Escape cancels</source>
        <translation>Entrée pour valider, Échap pour annuler</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>Supprimer %1</translation>
    </message>
</context>
<context>
    <name>SettingsSheet</name>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Close settings</source>
        <translation>Fermer les paramètres</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <source>Dark theme</source>
        <translation>Thème sombre</translation>
    </message>
    <message>
        <source>Light theme</source>
        <translation>Thème clair</translation>
    </message>
    <message>
        <source>Context window</source>
        <translation>Fenêtre de contexte</translation>
    </message>
    <message numerus="yes">
        <source>%n messages</source>
        <translation>
            <numerusform>%n message</numerusform>
            <numerusform>%n messages</numerusform>
        </translation>
    </message>
    <message>
        <source>Context window: %1</source>
        <translation>Fenêtre de contexte : %1</translation>
    </message>
    <message>
        <source>Model context (tokens)</source>
        <translation>Contexte du modèle (jetons)</translation>
    </message>
    <message>
        <source>Model context</source>
        <translation>Contexte du modèle</translation>
    </message>
    <message>
        <source>Server default</source>
        <translation>Valeur du serveur</translation>
    </message>
    <message>
        <source>How much of the conversation the model can read at once. Changing it makes the server load the model again.</source>
        <translation>La part de la conversation que le modèle peut lire en une fois. La modifier oblige le serveur à recharger le modèle.</translation>
    </message>
    <message>
        <source>Answer figures</source>
        <translation>Statistiques des réponses</translation>
    </message>
    <message>
        <source>Show answer figures</source>
        <translation>Afficher les statistiques des réponses</translation>
    </message>
    <message>
        <source>Tokens, speed and time, in small text under each finished reply.</source>
        <translation>Jetons, vitesse et durée, en petit sous chaque réponse terminée.</translation>
    </message>
    <message>
        <source>Ollama base URL</source>
        <translation>URL de base d’Ollama</translation>
    </message>
    <message>
        <source>Manage models…</source>
        <translation>Gérer les modèles…</translation>
    </message>
    <message>
        <source>API key (optional)</source>
        <translation>Clé d’API (facultative)</translation>
    </message>
    <message>
        <source>For a server behind an authenticating proxy</source>
        <translation>Pour un serveur derrière un proxy avec authentification</translation>
    </message>
    <message>
        <source>Hide API key</source>
        <translation>Masquer la clé d’API</translation>
    </message>
    <message>
        <source>Show API key</source>
        <translation>Afficher la clé d’API</translation>
    </message>
    <message>
        <source>No keychain service found: the API key is kept for this run only.</source>
        <translation>Aucun trousseau de clés trouvé : la clé d’API n’est conservée que pour cette session.</translation>
    </message>
    <message>
        <source>Save settings</source>
        <translation>Enregistrer les paramètres</translation>
    </message>
    <message>
        <source>Dark theme, as the system&apos;s</source>
        <translation>Thème sombre, comme le système</translation>
    </message>
    <message>
        <source>Light theme, as the system&apos;s</source>
        <translation>Thème clair, comme le système</translation>
    </message>
    <message>
        <source>Same as the system</source>
        <translation>Comme le système</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Tell me when an answer is ready</source>
        <translation>Me prévenir quand une réponse est prête</translation>
    </message>
    <message>
        <source>A desktop notice when a reply ends while the window is in the background; clicking it opens that conversation.</source>
        <translation>Une notification du bureau quand une réponse se termine alors que la fenêtre est en arrière-plan ; un clic dessus ouvre cette conversation.</translation>
    </message>
    <message>
        <source>Attached files</source>
        <translation>Fichiers joints</translation>
    </message>
    <message>
        <source>Shown only</source>
        <translation>Affichés seulement</translation>
    </message>
    <message>
        <source>Sent with the question</source>
        <translation>Envoyés avec la question</translation>
    </message>
    <message>
        <source>The text of attached text files and PDFs goes into the prompt, before the question.</source>
        <translation>Le texte des fichiers texte et PDF joints est placé dans l’invite, avant la question.</translation>
    </message>
    <message>
        <source>Attached files are listed only; nothing is read or sent.</source>
        <translation>Les fichiers joints sont seulement listés ; rien n’est lu ni envoyé.</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Colour code by language</source>
        <translation>Colorer le code selon le langage</translation>
    </message>
    <message>
        <source>Keywords, strings, comments and numbers in their own colours, by the language named above the block (or a sure guess when none is).</source>
        <translation>Mots-clés, chaînes, commentaires et nombres dans leurs propres couleurs, selon le langage indiqué au-dessus du bloc (ou une supposition sûre s’il n’y en a pas).</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Collapse</source>
        <translation>Replier</translation>
    </message>
    <message>
        <source>Chats</source>
        <translation>Discussions</translation>
    </message>
    <message>
        <source>More actions</source>
        <translation>Plus d’actions</translation>
    </message>
    <message>
        <source>Import and export</source>
        <translation>Importer et exporter</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>New chat (Ctrl+N)</source>
        <translation>Nouvelle discussion (Ctrl+N)</translation>
    </message>
    <message>
        <source>New chat</source>
        <translation>Nouvelle discussion</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Aucun résultat</translation>
    </message>
    <message>
        <source>No chats yet</source>
        <translation>Aucune discussion pour l’instant</translation>
    </message>
    <message>
        <source>Expand</source>
        <translation>Déplier</translation>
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
        <translation>Vous</translation>
    </message>
    <message>
        <source>Assistant</source>
        <translation>Assistant</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
</context>
<context>
    <name>StateStore</name>
    <message>
        <source>Some saved data could not be read; a copy was kept in %1</source>
        <translation>Certaines données enregistrées n’ont pas pu être lues ; une copie a été conservée dans %1</translation>
    </message>
    <message>
        <source>Some saved data could not be read and was reset: %1. A copy was kept in %2</source>
        <translation>Certaines données enregistrées n’ont pas pu être lues et ont été réinitialisées : %1. Une copie a été conservée dans %2</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>Could not save: %1. Your conversations stay open and are saved again at the next change.</source>
        <translation>Enregistrement impossible : %1. Vos conversations restent ouvertes et seront enregistrées à la prochaine modification.</translation>
    </message>
    <message>
        <source>the Ollama base URL</source>
        <translation>l’URL de base d’Ollama</translation>
    </message>
    <message>
        <source>the context window</source>
        <translation>la fenêtre de contexte</translation>
    </message>
    <message>
        <source>the theme</source>
        <translation>le thème</translation>
    </message>
    <message>
        <source>the model context</source>
        <translation>le contexte du modèle</translation>
    </message>
    <message>
        <source>the answer figures</source>
        <translation>les statistiques des réponses</translation>
    </message>
    <message>
        <source>the thinking choice</source>
        <translation>le choix de réflexion</translation>
    </message>
    <message>
        <source>the conversations</source>
        <translation>les conversations</translation>
    </message>
    <message>
        <source>the open conversation</source>
        <translation>la conversation ouverte</translation>
    </message>
    <message>
        <source>the code colours</source>
        <translation>les couleurs du code</translation>
    </message>
    <message>
        <source>the system theme choice</source>
        <translation>le choix de suivre le thème du système</translation>
    </message>
    <message>
        <source>the attached files&apos; choice</source>
        <translation>le choix pour les fichiers joints</translation>
    </message>
    <message>
        <source>the answer notices</source>
        <translation>les notifications de réponse</translation>
    </message>
    <message>
        <source>the text size</source>
        <translation>la taille du texte</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
</context>
<context>
    <name>StoreNotice</name>
    <message>
        <source>Open folder</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>StreamingBubble</name>
    <message>
        <source>Copy text</source>
        <translation>Copier le texte</translation>
    </message>
</context>
<context>
    <name>StreamingReply</name>
    <message>
        <source>Error: %1</source>
        <translation>Erreur : %1</translation>
    </message>
    <message>
        <source>Assistant is writing</source>
        <translation>L’assistant écrit</translation>
    </message>
    <message>
        <source>Searching the web</source>
        <translation>Recherche sur le Web</translation>
    </message>
</context>
<context>
    <name>ThinkingControl</name>
    <message>
        <source>Thinking: default</source>
        <translation>Réflexion : par défaut</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivée</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Faible</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Élevée</translation>
    </message>
    <message>
        <source>Thinking: %1</source>
        <translation>Réflexion : %1</translation>
    </message>
</context>
<context>
    <name>ThinkingSection</name>
    <message>
        <source>Thinking</source>
        <translation>Réflexion</translation>
    </message>
    <message numerus="yes">
        <source>Thought for %n s</source>
        <translation>
            <numerusform>Réflexion de %n s</numerusform>
            <numerusform>Réflexion de %n s</numerusform>
        </translation>
    </message>
    <message>
        <source>Thoughts</source>
        <translation>Réflexions</translation>
    </message>
    <message>
        <source>%1, expanded</source>
        <translation>%1, déplié</translation>
    </message>
    <message>
        <source>%1, collapsed</source>
        <translation>%1, replié</translation>
    </message>
    <message>
        <source>Shows or hides the model&apos;s reasoning</source>
        <translation>Affiche ou masque le raisonnement du modèle</translation>
    </message>
</context>
<context>
    <name>TransferDialogs</name>
    <message>
        <source>Import…</source>
        <translation>Importer…</translation>
    </message>
    <message>
        <source>Export all…</source>
        <translation>Tout exporter…</translation>
    </message>
    <message>
        <source>Export as Markdown</source>
        <translation>Exporter en Markdown</translation>
    </message>
    <message>
        <source>Markdown (*.md)</source>
        <translation>Markdown (*.md)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Export all conversations</source>
        <translation>Exporter toutes les conversations</translation>
    </message>
    <message>
        <source>Conversations (*.json)</source>
        <translation>Conversations (*.json)</translation>
    </message>
    <message>
        <source>Import conversations</source>
        <translation>Importer des conversations</translation>
    </message>
    <message>
        <source>Conversations (*.json *.json.unread-*)</source>
        <translation>Conversations (*.json *.json.unread-*)</translation>
    </message>
</context>
<context>
    <name>UndoNotice</name>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Puts the conversation back</source>
        <translation>Rétablit la conversation</translation>
    </message>
    <message>
        <source>Put the conversation back</source>
        <translation>Rétablir la conversation</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>UserBubble</name>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Text copied</source>
        <translation>Texte copié</translation>
    </message>
    <message>
        <source>Sent with the file %1, %2</source>
        <translation>Envoyé avec le fichier %1, %2</translation>
    </message>
</context>
<context>
    <name>WebSearchToggle</name>
    <message>
        <source>Internet on</source>
        <translation>Internet activé</translation>
    </message>
    <message>
        <source>Internet off</source>
        <translation>Internet désactivé</translation>
    </message>
    <message>
        <source>Web search</source>
        <translation>Recherche web</translation>
    </message>
</context>
</TS>

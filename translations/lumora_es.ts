<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AttachmentChip</name>
    <message>
        <source>Attached file %1</source>
        <translation>Archivo adjunto %1</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>Quitar %1</translation>
    </message>
</context>
<context>
    <name>AttachmentList</name>
    <message>
        <source>Reading…</source>
        <translation>Leyendo…</translation>
    </message>
    <message>
        <source>Over %1 for one question</source>
        <translation>Más de %1 para una pregunta</translation>
    </message>
    <message>
        <source>Shown only: not sent to the model. Change this in Settings.</source>
        <translation>Solo se muestra: no se envía al modelo. Puedes cambiarlo en Configuración.</translation>
    </message>
    <message>
        <source>Reading the file…</source>
        <translation>Leyendo el archivo…</translation>
    </message>
    <message>
        <source>The files together are over %1 of text, the most one question carries. Remove a file to send.</source>
        <translation>Juntos, los archivos superan %1 de texto, el máximo para una pregunta. Quita un archivo para enviar.</translation>
    </message>
    <message>
        <source>Its text (%1) is sent with the question.</source>
        <translation>Su texto (%1) se envía con la pregunta.</translation>
    </message>
    <message>
        <source>%1. Remove it to send.</source>
        <translation>%1. Quita el archivo para enviar.</translation>
    </message>
    <message>
        <source>“%1” cannot be sent: %2. Remove it to send.</source>
        <translation>«%1» no se puede enviar: %2. Quítalo para enviar.</translation>
    </message>
    <message>
        <source>Reading the attached files…</source>
        <translation>Leyendo los archivos adjuntos…</translation>
    </message>
    <message>
        <source>This image (%1 × %2 pixels, %3) is sent with the question to a model that can see images.</source>
        <translation>Esta imagen (%1 × %2 píxeles, %3) se envía con la pregunta a un modelo que ve imágenes.</translation>
    </message>
</context>
<context>
    <name>ChatArea</name>
    <message>
        <source>Messages</source>
        <translation>Mensajes</translation>
    </message>
    <message>
        <source>Text copied</source>
        <translation>Texto copiado</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Editando</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Edit and send again (F2 on the message)</source>
        <translation>Editar y volver a enviar (F2 sobre el mensaje)</translation>
    </message>
    <message>
        <source>Link %1</source>
        <translation>Enlace %1</translation>
    </message>
</context>
<context>
    <name>CodeBlock</name>
    <message>
        <source>Code, %1</source>
        <translation>Código, %1</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
</context>
<context>
    <name>Composer</name>
    <message>
        <source>%1 cannot read images. Choose a model marked as seeing images, or remove the image.</source>
        <translation>%1 no puede leer imágenes. Elige un modelo marcado como «Ve imágenes» o quita la imagen.</translation>
    </message>
</context>
<context>
    <name>ConversationFiles</name>
    <message>
        <source>Exported to %1</source>
        <translation>Exportado a %1</translation>
    </message>
    <message>
        <source>Could not export: %1</source>
        <translation>No se pudo exportar: %1</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n conversations to %1</source>
        <translation>
            <numerusform>%n conversación exportada a %1</numerusform>
            <numerusform>%n conversaciones exportadas a %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Importing %1…</source>
        <translation>Importando %1…</translation>
    </message>
    <message>
        <source>Could not import: %1</source>
        <translation>No se pudo importar: %1</translation>
    </message>
    <message>
        <source>Nothing imported: %1 is not a file of exported conversations</source>
        <translation>No se importó nada: %1 no es un archivo de conversaciones exportadas</translation>
    </message>
    <message>
        <source>Saving the imported conversation…</source>
        <translation>Guardando la conversación importada…</translation>
    </message>
    <message numerus="yes">
        <source>Saving %n imported conversations…</source>
        <translation>
            <numerusform>Guardando %n conversación importada…</numerusform>
            <numerusform>Guardando %n conversaciones importadas…</numerusform>
        </translation>
    </message>
    <message>
        <source>Imported 1 conversation but could not save them; they are saved again at the next change</source>
        <translation>Se importó 1 conversación, pero no se pudo guardar; se guardará de nuevo con el próximo cambio</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n conversations but could not save them; they are saved again at the next change</source>
        <translation>
            <numerusform>Se importó %n conversación, pero no se pudo guardar; se guardará de nuevo con el próximo cambio</numerusform>
            <numerusform>Se importaron %n conversaciones, pero no se pudieron guardar; se guardarán de nuevo con el próximo cambio</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not export: no file name was given</source>
        <translation>No se pudo exportar: no se indicó ningún nombre de archivo</translation>
    </message>
</context>
<context>
    <name>ConversationList</name>
    <message>
        <source>Deleted “%1”</source>
        <translation>Se eliminó «%1»</translation>
    </message>
    <message>
        <source>Emptied “%1”</source>
        <translation>Se vació «%1»</translation>
    </message>
</context>
<context>
    <name>CopyActions</name>
    <message>
        <source>Text copied</source>
        <translation>Texto copiado</translation>
    </message>
    <message>
        <source>Markdown copied</source>
        <translation>Markdown copiado</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copiado</translation>
    </message>
    <message>
        <source>Code copied</source>
        <translation>Código copiado</translation>
    </message>
</context>
<context>
    <name>DropOverlay</name>
    <message>
        <source>Drop files to attach</source>
        <translation>Suelta archivos para adjuntarlos</translation>
    </message>
</context>
<context>
    <name>EditNotice</name>
    <message>
        <source>Editing a message: sending replaces it and removes the messages after it.</source>
        <translation>Editando un mensaje: al enviarlo se reemplaza y se eliminan los mensajes posteriores.</translation>
    </message>
    <message>
        <source>Cancel edit</source>
        <translation>Cancelar edición</translation>
    </message>
    <message>
        <source>Cancel edit (Esc)</source>
        <translation>Cancelar edición (Esc)</translation>
    </message>
    <message>
        <source>It is sent with its files again: %1</source>
        <translation>El mensaje se envía de nuevo con sus archivos: %1</translation>
    </message>
</context>
<context>
    <name>FileReading</name>
    <message>
        <source>More than %1 of text</source>
        <translation>Más de %1 de texto</translation>
    </message>
    <message>
        <source>This file is no longer there</source>
        <translation>Este archivo ya no existe</translation>
    </message>
    <message>
        <source>A folder, not a file</source>
        <translation>Una carpeta, no un archivo</translation>
    </message>
    <message>
        <source>Not a regular file (a device or a pipe)</source>
        <translation>No es un archivo normal (un dispositivo o una tubería)</translation>
    </message>
    <message>
        <source>Cannot be read: %1</source>
        <translation>No se puede leer: %1</translation>
    </message>
    <message>
        <source>A PDF over %1 is not read</source>
        <translation>No se leen PDF de más de %1</translation>
    </message>
    <message>
        <source>This PDF is locked with a password</source>
        <translation>Este PDF está protegido con contraseña</translation>
    </message>
    <message>
        <source>This PDF cannot be read</source>
        <translation>Este PDF no se puede leer</translation>
    </message>
    <message>
        <source>No text in this PDF (scanned?)</source>
        <translation>Este PDF no tiene texto (¿escaneado?)</translation>
    </message>
    <message>
        <source>Not text: only text, PDF and image files are sent</source>
        <translation>No es texto: solo se envían archivos de texto, PDF e imágenes</translation>
    </message>
    <message>
        <source>An image over %1 is not read</source>
        <translation>Una imagen de más de %1 no se lee</translation>
    </message>
    <message>
        <source>This image cannot be read</source>
        <translation>Esta imagen no se puede leer</translation>
    </message>
    <message>
        <source>An image over %1 megapixels is not read</source>
        <translation>Una imagen de más de %1 megapíxeles no se lee</translation>
    </message>
</context>
<context>
    <name>FilesButton</name>
    <message>
        <source>Files</source>
        <translation>Archivos</translation>
    </message>
    <message>
        <source>Attach files</source>
        <translation>Adjuntar archivos</translation>
    </message>
</context>
<context>
    <name>Generation</name>
    <message>
        <source>🌐 Searching the web...</source>
        <translation>🌐 Buscando en la web…</translation>
    </message>
    <message>
        <source>The question was not sent: “%1”, which it was sent with, is no longer kept on this computer. Attach the file again and ask in a new message.</source>
        <translation>La pregunta no se envió: el archivo «%1», con el que se envió, ya no se guarda en este equipo. Adjunta el archivo de nuevo y pregunta en un mensaje nuevo.</translation>
    </message>
    <message>
        <source>The question was not sent: “%1”, which it was sent with, was changed on disk since it was sent. Attach the file again and ask in a new message.</source>
        <translation>La pregunta no se envió: el archivo «%1», con el que se envió, cambió en el disco desde que se envió. Adjunta el archivo de nuevo y pregunta en un mensaje nuevo.</translation>
    </message>
    <message>
        <source>The question was not sent: “%1”, which it was sent with, cannot be read (%2). Attach the file again and ask in a new message.</source>
        <translation>La pregunta no se envió: el archivo «%1», con el que se envió, no se puede leer (%2). Adjunta el archivo de nuevo y pregunta en un mensaje nuevo.</translation>
    </message>
</context>
<context>
    <name>HeaderBar</name>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Clear chat</source>
        <translation>Vaciar chat</translation>
    </message>
</context>
<context>
    <name>ImageHold</name>
    <message>
        <source>Send anyway</source>
        <translation>Enviar de todos modos</translation>
    </message>
    <message>
        <source>The server does not say whether this model can see images. Send this question with the images all the same.</source>
        <translation>El servidor no dice si este modelo ve imágenes. Envía esta pregunta con las imágenes de todos modos.</translation>
    </message>
</context>
<context>
    <name>ImportFile</name>
    <message>
        <source>%1 is larger than 512 MiB</source>
        <translation>%1 supera los 512 MiB</translation>
    </message>
    <message>
        <source>%1 is not a file but a device, a pipe or a socket</source>
        <translation>%1 no es un archivo, sino un dispositivo, una tubería o un socket</translation>
    </message>
    <message>
        <source>%1 is a folder</source>
        <translation>%1 es una carpeta</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>No existe el archivo o el directorio</translation>
    </message>
</context>
<context>
    <name>ImportSummary</name>
    <message>
        <source>Imported 1 conversation</source>
        <translation>Se importó 1 conversación</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n conversations</source>
        <translation>
            <numerusform>Se importó %n conversación</numerusform>
            <numerusform>Se importaron %n conversaciones</numerusform>
        </translation>
    </message>
    <message>
        <source>; skipped 1 already here</source>
        <translation>; se omitió 1 que ya estaba</translation>
    </message>
    <message numerus="yes">
        <source>; skipped %n already here</source>
        <translation>
            <numerusform>; se omitió %n que ya estaba</numerusform>
            <numerusform>; se omitieron %n que ya estaban</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InstructionsEditor</name>
    <message>
        <source>Instructions</source>
        <translation>Instrucciones</translation>
    </message>
    <message>
        <source>Sent to the model with every question of this conversation, for example “Answer in German” or “You are a code reviewer”.</source>
        <translation>Se envían al modelo con cada pregunta de esta conversación, por ejemplo «Responde en inglés» o «Eres un revisor de código».</translation>
    </message>
    <message>
        <source>No instructions</source>
        <translation>Sin instrucciones</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
</context>
<context>
    <name>InstructionsLine</name>
    <message>
        <source>Instructions: %1</source>
        <translation>Instrucciones: %1</translation>
    </message>
</context>
<context>
    <name>LinkConfirmation</name>
    <message>
        <source>Open this link?</source>
        <translation>¿Abrir este enlace?</translation>
    </message>
    <message>
        <source>Goes to %1 (written as %2)</source>
        <translation>Lleva a %1 (escrito como %2)</translation>
    </message>
    <message>
        <source>Goes to %1</source>
        <translation>Lleva a %1</translation>
    </message>
    <message>
        <source>Only web and e-mail links open in the browser. This one can be copied.</source>
        <translation>Solo los enlaces web y de correo se abren en el navegador. Este se puede copiar.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Copiar enlace</translation>
    </message>
    <message>
        <source>Link copied</source>
        <translation>Enlace copiado</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Abrir en el navegador</translation>
    </message>
    <message>
        <source>Address: %1</source>
        <translation>Dirección: %1</translation>
    </message>
</context>
<context>
    <name>MessageListModel</name>
    <message>
        <source>👋 Welcome to Lumora AI Chat!

Select your model, toggle internet, and start chatting for a premium experience.</source>
        <translation>👋 ¡Te damos la bienvenida a Lumora AI Chat!

Elige tu modelo, activa o desactiva internet y empieza a chatear para disfrutar de una experiencia premium.</translation>
    </message>
</context>
<context>
    <name>ModelCatalogue</name>
    <message>
        <source>Failed to connect to Ollama: %1</source>
        <translation>No se pudo conectar con Ollama: %1</translation>
    </message>
    <message>
        <source>Failed to connect to Ollama. Using default model.</source>
        <translation>No se pudo conectar con Ollama. Se usa el modelo predeterminado.</translation>
    </message>
    <message>
        <source>Using default model (Ollama connection failed)</source>
        <translation>Se usa el modelo predeterminado (falló la conexión con Ollama)</translation>
    </message>
</context>
<context>
    <name>ModelDetails</name>
    <message>
        <source>Family</source>
        <translation>Familia</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parámetros</translation>
    </message>
    <message>
        <source>Quantization</source>
        <translation>Cuantización</translation>
    </message>
    <message>
        <source>Context length</source>
        <translation>Longitud de contexto</translation>
    </message>
    <message>
        <source>%1 tokens</source>
        <translation>%1 tokens</translation>
    </message>
    <message>
        <source>Model details</source>
        <translation>Detalles del modelo</translation>
    </message>
    <message>
        <source>Details of %1</source>
        <translation>Detalles de %1</translation>
    </message>
</context>
<context>
    <name>ModelInventory</name>
    <message>
        <source>on the CPU</source>
        <translation>en la CPU</translation>
    </message>
    <message>
        <source>%1% on the GPU</source>
        <translation>%1 % en la GPU</translation>
    </message>
    <message>
        <source>context %1</source>
        <translation>contexto %1</translation>
    </message>
    <message>
        <source>kept loaded</source>
        <translation>se mantiene cargado</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>hasta las %1</translation>
    </message>
    <message>
        <source>changed today</source>
        <translation>modificado hoy</translation>
    </message>
    <message>
        <source>changed yesterday</source>
        <translation>modificado ayer</translation>
    </message>
    <message numerus="yes">
        <source>changed %n days ago</source>
        <translation>
            <numerusform>modificado hace %n día</numerusform>
            <numerusform>modificado hace %n días</numerusform>
        </translation>
    </message>
    <message>
        <source>changed %1</source>
        <translation>modificado el %1</translation>
    </message>
</context>
<context>
    <name>ModelManager</name>
    <message>
        <source>There is no model named %1 to pull. Check the name and its tag.</source>
        <translation>No hay ningún modelo llamado %1 para descargar. Comprueba el nombre y su etiqueta.</translation>
    </message>
    <message>
        <source>%1 is not a valid model name. Names look like “llama3.2:3b” or “hf.co/user/repo”.</source>
        <translation>%1 no es un nombre de modelo válido. Los nombres tienen la forma «llama3.2:3b» o «hf.co/user/repo».</translation>
    </message>
    <message>
        <source>The server refused to pull %1 (status %2).</source>
        <translation>El servidor se negó a descargar %1 (estado %2).</translation>
    </message>
    <message>
        <source>Pulling %1 failed.</source>
        <translation>No se pudo descargar %1.</translation>
    </message>
    <message>
        <source>Pulling %1 failed: %2</source>
        <translation>No se pudo descargar %1: %2</translation>
    </message>
    <message>
        <source>The server has no model named %1: it may have been deleted already.</source>
        <translation>El servidor no tiene ningún modelo llamado %1: puede que ya se haya eliminado.</translation>
    </message>
    <message>
        <source>The server did not delete %1: %2</source>
        <translation>El servidor no eliminó %1: %2</translation>
    </message>
    <message>
        <source>The server did not delete %1 (status %2).</source>
        <translation>El servidor no eliminó %1 (estado %2).</translation>
    </message>
    <message>
        <source>The server&apos;s list of models could not be read.</source>
        <translation>No se pudo leer la lista de modelos del servidor.</translation>
    </message>
    <message>
        <source>The list of models could not be had: %1</source>
        <translation>No se pudo obtener la lista de modelos: %1</translation>
    </message>
    <message>
        <source>The server&apos;s list of loaded models could not be read.</source>
        <translation>No se pudo leer la lista de modelos cargados del servidor.</translation>
    </message>
    <message>
        <source>The loaded models could not be had: %1</source>
        <translation>No se pudieron obtener los modelos cargados: %1</translation>
    </message>
    <message>
        <source>Connected to server %1</source>
        <translation>Conectado al servidor %1</translation>
    </message>
    <message>
        <source>Connected, but the server did not tell its version</source>
        <translation>Conectado, pero el servidor no indicó su versión</translation>
    </message>
    <message>
        <source>Not connected: %1</source>
        <translation>Sin conexión: %1</translation>
    </message>
    <message>
        <source>“%1” was not deleted: %2</source>
        <translation>«%1» no se eliminó: %2</translation>
    </message>
    <message>
        <source>“%1” was not unloaded: %2</source>
        <translation>«%1» no se descargó de la memoria: %2</translation>
    </message>
    <message>
        <source>Pull of “%1” cancelled.</source>
        <translation>Descarga de «%1» cancelada.</translation>
    </message>
    <message>
        <source>Pulling “%1” failed: %2</source>
        <translation>No se pudo descargar «%1»: %2</translation>
    </message>
    <message>
        <source>“%1” is ready to use.</source>
        <translation>«%1» está listo para usarse.</translation>
    </message>
    <message>
        <source>the server named more layers than a model has</source>
        <translation>el servidor indicó más capas de las que tiene un modelo</translation>
    </message>
    <message>
        <source>the answer is not valid UTF-8 text</source>
        <translation>la respuesta no es texto UTF-8 válido</translation>
    </message>
    <message>
        <source>a line of the answer is longer than 16 MB</source>
        <translation>una línea de la respuesta supera los 16 MB</translation>
    </message>
    <message>
        <source>the connection closed before the pull ended</source>
        <translation>la conexión se cerró antes de que terminara la descarga</translation>
    </message>
    <message>
        <source>the server ended the pull without saying it succeeded</source>
        <translation>el servidor terminó la descarga sin indicar que se completó</translation>
    </message>
</context>
<context>
    <name>ModelSelector</name>
    <message>
        <source>Manage models…</source>
        <translation>Gestionar modelos…</translation>
    </message>
    <message>
        <source>No models available</source>
        <translation>No hay modelos disponibles</translation>
    </message>
    <message>
        <source>Select Model</source>
        <translation>Seleccionar modelo</translation>
    </message>
    <message>
        <source>Model: %1</source>
        <translation>Modelo: %1</translation>
    </message>
    <message>
        <source>Pulling %1, %2%</source>
        <translation>Descargando %1, %2 %</translation>
    </message>
    <message>
        <source>Pull progress of %1: %2%</source>
        <translation>Progreso de la descarga de %1: %2 %</translation>
    </message>
    <message>
        <source>Sees images</source>
        <translation>Ve imágenes</translation>
    </message>
    <message>
        <source>Thinks</source>
        <translation>Razona</translation>
    </message>
</context>
<context>
    <name>ModelServerAnswer</name>
    <message>
        <source>could not reach the model server: %1</source>
        <translation>no se pudo contactar con el servidor de modelos: %1</translation>
    </message>
    <message>
        <source>the request could not be sent</source>
        <translation>no se pudo enviar la solicitud</translation>
    </message>
    <message>
        <source>the answer is longer than any answer to this request</source>
        <translation>la respuesta es más larga que cualquier respuesta a esta solicitud</translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n segundo</numerusform>
            <numerusform>%n segundos</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>the model server sent no answer within %1</source>
        <translation>el servidor de modelos no respondió en %1</translation>
    </message>
    <message>
        <source>the model server answered %1: %2</source>
        <translation>el servidor de modelos respondió %1: %2</translation>
    </message>
    <message>
        <source>the model server answered %1</source>
        <translation>el servidor de modelos respondió %1</translation>
    </message>
</context>
<context>
    <name>ModelsSheet</name>
    <message>
        <source>Models</source>
        <translation>Modelos</translation>
    </message>
    <message>
        <source>Close models</source>
        <translation>Cerrar modelos</translation>
    </message>
    <message>
        <source>Pull a model</source>
        <translation>Descargar un modelo</translation>
    </message>
    <message>
        <source>Model name, like “llama3.2:3b” or “hf.co/…”</source>
        <translation>Nombre del modelo, como «llama3.2:3b» o «hf.co/…»</translation>
    </message>
    <message>
        <source>Model to pull</source>
        <translation>Modelo que descargar</translation>
    </message>
    <message>
        <source>Pull</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Cancel pull</source>
        <translation>Cancelar descarga</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>Pull progress of %1: %2%</source>
        <translation>Progreso de la descarga de %1: %2 %</translation>
    </message>
    <message>
        <source>On this server</source>
        <translation>En este servidor</translation>
    </message>
    <message>
        <source>The server has no models yet. Pull one above.</source>
        <translation>El servidor aún no tiene modelos. Descarga uno arriba.</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>Eliminar %1</translation>
    </message>
    <message>
        <source>Loaded in memory</source>
        <translation>Cargados en memoria</translation>
    </message>
    <message>
        <source>No model is loaded now.</source>
        <translation>Ahora no hay ningún modelo cargado.</translation>
    </message>
    <message>
        <source>Unload</source>
        <translation>Descargar de memoria</translation>
    </message>
    <message>
        <source>Unload %1</source>
        <translation>Descargar %1 de la memoria</translation>
    </message>
    <message>
        <source>Delete “%1”?</source>
        <translation>¿Eliminar «%1»?</translation>
    </message>
    <message>
        <source>Its files are removed from the server&apos;s disk. Using it again means pulling it again.</source>
        <translation>Sus archivos se eliminan del disco del servidor. Para volver a usarlo habrá que descargarlo de nuevo.</translation>
    </message>
    <message>
        <source>Keep %1</source>
        <translation>Conservar %1</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
</context>
<context>
    <name>NotificationService</name>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
</context>
<context>
    <name>PromptField</name>
    <message>
        <source>Message Lumora AI... (Enter for new line, Ctrl+Enter to send)</source>
        <translation>Mensaje para Lumora AI… (Intro para nueva línea, Ctrl+Intro para enviar)</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Mensaje</translation>
    </message>
</context>
<context>
    <name>PullProgress</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>about %1 left</source>
        <translation>quedan unos %1</translation>
    </message>
    <message>
        <source>Calculating time left…</source>
        <translation>Calculando el tiempo restante…</translation>
    </message>
</context>
<context>
    <name>ReplyBubble</name>
    <message>
        <source>Regenerate</source>
        <translation>Regenerar</translation>
    </message>
    <message>
        <source>Ask again (Ctrl+R on the message)</source>
        <translation>Volver a preguntar (Ctrl+R sobre el mensaje)</translation>
    </message>
    <message>
        <source>Copy as Markdown</source>
        <translation>Copiar como Markdown</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Copiar texto</translation>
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
        <translation>1 token</translation>
    </message>
    <message numerus="yes">
        <source>%n tokens</source>
        <translation>
            <numerusform>%n token</numerusform>
            <numerusform>%n tokens</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 tokens/s</source>
        <translation>%1 tokens/s</translation>
    </message>
    <message>
        <source>The model saw only the end of the prompt (about %1 of %2 tokens): older messages or web results were left out. &quot;Model context&quot; in Settings raises the limit.</source>
        <translation>El modelo solo vio el final del prompt (unos %1 de %2 tokens): se omitieron mensajes antiguos o resultados web. «Contexto del modelo» en Configuración aumenta el límite.</translation>
    </message>
</context>
<context>
    <name>ReplyNotesLines</name>
    <message>
        <source>Open Settings</source>
        <translation>Abrir Configuración</translation>
    </message>
    <message>
        <source>Model context, in Settings</source>
        <translation>Contexto del modelo, en Configuración</translation>
    </message>
</context>
<context>
    <name>SavingOnClose</name>
    <message>
        <source>Leave without waiting?</source>
        <translation>¿Salir sin esperar?</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>Guardando…</translation>
    </message>
    <message>
        <source>Your conversations are still being written to disk. If you leave now, the latest change is lost.</source>
        <translation>Tus conversaciones aún se están escribiendo en el disco. Si sales ahora, se perderá el último cambio.</translation>
    </message>
    <message>
        <source>Your conversations are being written to disk. The window closes when they are saved.</source>
        <translation>Tus conversaciones se están escribiendo en el disco. La ventana se cerrará cuando se hayan guardado.</translation>
    </message>
    <message>
        <source>Leave now</source>
        <translation>Salir ahora</translation>
    </message>
    <message>
        <source>Keep waiting</source>
        <translation>Seguir esperando</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Search chats</source>
        <translation>Buscar chats</translation>
    </message>
    <message>
        <source>Search (Ctrl+K)</source>
        <translation>Buscar (Ctrl+K)</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Borrar búsqueda</translation>
    </message>
</context>
<context>
    <name>SendButton</name>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Send message</source>
        <translation>Enviar mensaje</translation>
    </message>
    <message>
        <source>Stop (Esc)</source>
        <translation>Detener (Esc)</translation>
    </message>
    <message>
        <source>Send (Ctrl+Enter)</source>
        <translation>Enviar (Ctrl+Intro)</translation>
    </message>
</context>
<context>
    <name>SessionListModel</name>
    <message>
        <source>Start chatting</source>
        <translation>Empieza a chatear</translation>
    </message>
</context>
<context>
    <name>SessionMenu</name>
    <message>
        <source>Rename (F2)</source>
        <translation>Cambiar nombre (F2)</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Cambiar nombre</translation>
    </message>
    <message>
        <source>Instructions…</source>
        <translation>Instrucciones…</translation>
    </message>
    <message>
        <source>Instructions</source>
        <translation>Instrucciones</translation>
    </message>
    <message>
        <source>Export as Markdown…</source>
        <translation>Exportar como Markdown…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
</context>
<context>
    <name>SessionRow</name>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Name of the conversation</source>
        <translation>Nombre de la conversación</translation>
    </message>
    <message>
        <source>A name cannot be empty</source>
        <translation>El nombre no puede estar vacío</translation>
    </message>
    <message>
        <source>Enter keeps it, Escape cancels</source>
        <translation>Intro para aceptar, Esc para cancelar</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>Eliminar %1</translation>
    </message>
</context>
<context>
    <name>SettingsSheet</name>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Close settings</source>
        <translation>Cerrar configuración</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apariencia</translation>
    </message>
    <message>
        <source>Dark theme</source>
        <translation>Tema oscuro</translation>
    </message>
    <message>
        <source>Light theme</source>
        <translation>Tema claro</translation>
    </message>
    <message>
        <source>Context window</source>
        <translation>Ventana de contexto</translation>
    </message>
    <message numerus="yes">
        <source>%n messages</source>
        <translation>
            <numerusform>%n mensaje</numerusform>
            <numerusform>%n mensajes</numerusform>
        </translation>
    </message>
    <message>
        <source>Context window: %1</source>
        <translation>Ventana de contexto: %1</translation>
    </message>
    <message>
        <source>Model context (tokens)</source>
        <translation>Contexto del modelo (tokens)</translation>
    </message>
    <message>
        <source>Model context</source>
        <translation>Contexto del modelo</translation>
    </message>
    <message>
        <source>Server default</source>
        <translation>Predeterminado del servidor</translation>
    </message>
    <message>
        <source>How much of the conversation the model can read at once. Changing it makes the server load the model again.</source>
        <translation>Cuánto de la conversación puede leer el modelo a la vez. Al cambiarlo, el servidor vuelve a cargar el modelo.</translation>
    </message>
    <message>
        <source>Answer figures</source>
        <translation>Datos de las respuestas</translation>
    </message>
    <message>
        <source>Show answer figures</source>
        <translation>Mostrar datos de las respuestas</translation>
    </message>
    <message>
        <source>Tokens, speed and time, in small text under each finished reply.</source>
        <translation>Tokens, velocidad y tiempo, en letra pequeña bajo cada respuesta terminada.</translation>
    </message>
    <message>
        <source>Ollama base URL</source>
        <translation>URL base de Ollama</translation>
    </message>
    <message>
        <source>Manage models…</source>
        <translation>Gestionar modelos…</translation>
    </message>
    <message>
        <source>API key (optional)</source>
        <translation>Clave de API (opcional)</translation>
    </message>
    <message>
        <source>For a server behind an authenticating proxy</source>
        <translation>Para un servidor detrás de un proxy con autenticación</translation>
    </message>
    <message>
        <source>Hide API key</source>
        <translation>Ocultar clave de API</translation>
    </message>
    <message>
        <source>Show API key</source>
        <translation>Mostrar clave de API</translation>
    </message>
    <message>
        <source>No keychain service found: the API key is kept for this run only.</source>
        <translation>No se encontró ningún servicio de llavero: la clave de API solo se guarda durante esta sesión.</translation>
    </message>
    <message>
        <source>Save settings</source>
        <translation>Guardar configuración</translation>
    </message>
    <message>
        <source>Dark theme, as the system&apos;s</source>
        <translation>Tema oscuro, como el sistema</translation>
    </message>
    <message>
        <source>Light theme, as the system&apos;s</source>
        <translation>Tema claro, como el sistema</translation>
    </message>
    <message>
        <source>Same as the system</source>
        <translation>Igual que el sistema</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>Notificaciones</translation>
    </message>
    <message>
        <source>Tell me when an answer is ready</source>
        <translation>Avisarme cuando una respuesta esté lista</translation>
    </message>
    <message>
        <source>A desktop notice when a reply ends while the window is in the background; clicking it opens that conversation.</source>
        <translation>Una notificación del escritorio cuando termina una respuesta con la ventana en segundo plano; al hacer clic se abre esa conversación.</translation>
    </message>
    <message>
        <source>Attached files</source>
        <translation>Archivos adjuntos</translation>
    </message>
    <message>
        <source>Shown only</source>
        <translation>Solo mostrar</translation>
    </message>
    <message>
        <source>Sent with the question</source>
        <translation>Enviar con la pregunta</translation>
    </message>
    <message>
        <source>The text of attached text files and PDFs goes into the prompt, before the question.</source>
        <translation>El texto de los archivos de texto y PDF adjuntos va en el prompt, antes de la pregunta.</translation>
    </message>
    <message>
        <source>Attached files are listed only; nothing is read or sent.</source>
        <translation>Los archivos adjuntos solo se listan; no se lee ni se envía nada.</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Colour code by language</source>
        <translation>Colorear el código según el lenguaje</translation>
    </message>
    <message>
        <source>Keywords, strings, comments and numbers in their own colours, by the language named above the block (or a sure guess when none is).</source>
        <translation>Palabras clave, cadenas, comentarios y números en sus propios colores, según el lenguaje indicado sobre el bloque (o una suposición segura si no hay ninguno).</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Collapse</source>
        <translation>Contraer</translation>
    </message>
    <message>
        <source>Chats</source>
        <translation>Chats</translation>
    </message>
    <message>
        <source>More actions</source>
        <translation>Más acciones</translation>
    </message>
    <message>
        <source>Import and export</source>
        <translation>Importar y exportar</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nuevo</translation>
    </message>
    <message>
        <source>New chat (Ctrl+N)</source>
        <translation>Nuevo chat (Ctrl+N)</translation>
    </message>
    <message>
        <source>New chat</source>
        <translation>Nuevo chat</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Sin coincidencias</translation>
    </message>
    <message>
        <source>No chats yet</source>
        <translation>Aún no hay chats</translation>
    </message>
    <message>
        <source>Expand</source>
        <translation>Expandir</translation>
    </message>
</context>
<context>
    <name>SpokenText</name>
    <message>
        <source>Code</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Code, %1</source>
        <translation>Código, %1</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Tú</translation>
    </message>
    <message>
        <source>Assistant</source>
        <translation>Asistente</translation>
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
        <translation>No se pudieron leer algunos datos guardados; se conservó una copia en %1</translation>
    </message>
    <message>
        <source>Some saved data could not be read and was reset: %1. A copy was kept in %2</source>
        <translation>No se pudieron leer algunos datos guardados y se restablecieron: %1. Se conservó una copia en %2</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>Could not save: %1. Your conversations stay open and are saved again at the next change.</source>
        <translation>No se pudo guardar: %1. Tus conversaciones siguen abiertas y se guardarán de nuevo con el próximo cambio.</translation>
    </message>
    <message>
        <source>the Ollama base URL</source>
        <translation>la URL base de Ollama</translation>
    </message>
    <message>
        <source>the context window</source>
        <translation>la ventana de contexto</translation>
    </message>
    <message>
        <source>the theme</source>
        <translation>el tema</translation>
    </message>
    <message>
        <source>the model context</source>
        <translation>el contexto del modelo</translation>
    </message>
    <message>
        <source>the answer figures</source>
        <translation>los datos de las respuestas</translation>
    </message>
    <message>
        <source>the thinking choice</source>
        <translation>la opción de razonamiento</translation>
    </message>
    <message>
        <source>the conversations</source>
        <translation>las conversaciones</translation>
    </message>
    <message>
        <source>the open conversation</source>
        <translation>la conversación abierta</translation>
    </message>
    <message>
        <source>the code colours</source>
        <translation>los colores del código</translation>
    </message>
    <message>
        <source>the system theme choice</source>
        <translation>la opción de seguir el tema del sistema</translation>
    </message>
    <message>
        <source>the attached files&apos; choice</source>
        <translation>la opción de los archivos adjuntos</translation>
    </message>
    <message>
        <source>the answer notices</source>
        <translation>los avisos de respuesta</translation>
    </message>
    <message>
        <source>the text size</source>
        <translation>el tamaño del texto</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
</context>
<context>
    <name>StoreNotice</name>
    <message>
        <source>Open folder</source>
        <translation>Abrir carpeta</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Descartar</translation>
    </message>
</context>
<context>
    <name>StreamingBubble</name>
    <message>
        <source>Copy text</source>
        <translation>Copiar texto</translation>
    </message>
</context>
<context>
    <name>StreamingReply</name>
    <message>
        <source>Error: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Assistant is writing</source>
        <translation>El asistente está escribiendo</translation>
    </message>
    <message>
        <source>Searching the web</source>
        <translation>Buscando en la web</translation>
    </message>
</context>
<context>
    <name>ThinkingControl</name>
    <message>
        <source>Thinking: default</source>
        <translation>Razonamiento: predeterminado</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Bajo</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Medio</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alto</translation>
    </message>
    <message>
        <source>Thinking: %1</source>
        <translation>Razonamiento: %1</translation>
    </message>
</context>
<context>
    <name>ThinkingSection</name>
    <message>
        <source>Thinking</source>
        <translation>Razonando</translation>
    </message>
    <message numerus="yes">
        <source>Thought for %n s</source>
        <translation>
            <numerusform>Razonó durante %n s</numerusform>
            <numerusform>Razonó durante %n s</numerusform>
        </translation>
    </message>
    <message>
        <source>Thoughts</source>
        <translation>Razonamiento</translation>
    </message>
    <message>
        <source>%1, expanded</source>
        <translation>%1, expandido</translation>
    </message>
    <message>
        <source>%1, collapsed</source>
        <translation>%1, contraído</translation>
    </message>
    <message>
        <source>Shows or hides the model&apos;s reasoning</source>
        <translation>Muestra u oculta el razonamiento del modelo</translation>
    </message>
</context>
<context>
    <name>TransferDialogs</name>
    <message>
        <source>Import…</source>
        <translation>Importar…</translation>
    </message>
    <message>
        <source>Export all…</source>
        <translation>Exportar todo…</translation>
    </message>
    <message>
        <source>Export as Markdown</source>
        <translation>Exportar como Markdown</translation>
    </message>
    <message>
        <source>Markdown (*.md)</source>
        <translation>Markdown (*.md)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Export all conversations</source>
        <translation>Exportar todas las conversaciones</translation>
    </message>
    <message>
        <source>Conversations (*.json)</source>
        <translation>Conversaciones (*.json)</translation>
    </message>
    <message>
        <source>Import conversations</source>
        <translation>Importar conversaciones</translation>
    </message>
    <message>
        <source>Conversations (*.json *.json.unread-*)</source>
        <translation>Conversaciones (*.json *.json.unread-*)</translation>
    </message>
</context>
<context>
    <name>UndoNotice</name>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Puts the conversation back</source>
        <translation>Restaura la conversación</translation>
    </message>
    <message>
        <source>Put the conversation back</source>
        <translation>Restaurar la conversación</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Descartar</translation>
    </message>
</context>
<context>
    <name>UserBubble</name>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Text copied</source>
        <translation>Texto copiado</translation>
    </message>
    <message>
        <source>Sent with the file %1, %2</source>
        <translation>Enviado con el archivo %1, %2</translation>
    </message>
</context>
<context>
    <name>WebSearchToggle</name>
    <message>
        <source>Internet on</source>
        <translation>Internet activado</translation>
    </message>
    <message>
        <source>Internet off</source>
        <translation>Internet desactivado</translation>
    </message>
    <message>
        <source>Web search</source>
        <translation>Búsqueda web</translation>
    </message>
</context>
</TS>

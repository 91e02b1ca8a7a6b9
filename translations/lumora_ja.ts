<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>AttachmentChip</name>
    <message>
        <source>Attached file %1</source>
        <translation>添付ファイル %1</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>%1 を削除</translation>
    </message>
</context>
<context>
    <name>AttachmentList</name>
    <message>
        <source>Reading…</source>
        <translation>読み込み中…</translation>
    </message>
    <message>
        <source>Over %1 for one question</source>
        <translation>1 つの質問の上限 %1 を超えています</translation>
    </message>
    <message>
        <source>Shown only: not sent to the model. Change this in Settings.</source>
        <translation>表示のみ：モデルには送信されません。「設定」で変更できます。</translation>
    </message>
    <message>
        <source>Reading the file…</source>
        <translation>ファイルを読み込み中…</translation>
    </message>
    <message>
        <source>The files together are over %1 of text, the most one question carries. Remove a file to send.</source>
        <translation>ファイルのテキストが合計で %1（1 つの質問の上限）を超えています。送信するにはファイルを 1 つ削除してください。</translation>
    </message>
    <message>
        <source>Its text (%1) is sent with the question.</source>
        <translation>このファイルのテキスト（%1）は質問と一緒に送信されます。</translation>
    </message>
    <message>
        <source>%1. Remove it to send.</source>
        <translation>%1。送信するには削除してください。</translation>
    </message>
    <message>
        <source>“%1” cannot be sent: %2. Remove it to send.</source>
        <translation>「%1」は送信できません：%2。送信するには削除してください。</translation>
    </message>
    <message>
        <source>Reading the attached files…</source>
        <translation>添付ファイルを読み込み中…</translation>
    </message>
    <message>
        <source>This image (%1 × %2 pixels, %3) is sent with the question to a model that can see images.</source>
        <translation>この画像（%1 × %2 ピクセル、%3）は、画像を認識できるモデルに質問と一緒に送信されます。</translation>
    </message>
</context>
<context>
    <name>ChatArea</name>
    <message>
        <source>Messages</source>
        <translation>メッセージ</translation>
    </message>
    <message>
        <source>Text copied</source>
        <translation>テキストをコピーしました</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>編集中</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>Edit and send again (F2 on the message)</source>
        <translation>編集して再送信（メッセージ上で F2）</translation>
    </message>
    <message>
        <source>Link %1</source>
        <translation>リンク %1</translation>
    </message>
</context>
<context>
    <name>CodeBlock</name>
    <message>
        <source>Code, %1</source>
        <translation>コード、%1</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>コード</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべて選択</translation>
    </message>
</context>
<context>
    <name>Composer</name>
    <message>
        <source>%1 cannot read images. Choose a model marked as seeing images, or remove the image.</source>
        <translation>%1 は画像を読み取れません。「画像を認識」の印が付いたモデルを選ぶか、画像を削除してください。</translation>
    </message>
</context>
<context>
    <name>ConversationFiles</name>
    <message>
        <source>Exported to %1</source>
        <translation>%1 にエクスポートしました</translation>
    </message>
    <message>
        <source>Could not export: %1</source>
        <translation>エクスポートできませんでした: %1</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n conversations to %1</source>
        <translation>
            <numerusform>%n 件の会話を %1 にエクスポートしました</numerusform>
        </translation>
    </message>
    <message>
        <source>Importing %1…</source>
        <translation>%1 をインポートしています…</translation>
    </message>
    <message>
        <source>Could not import: %1</source>
        <translation>インポートできませんでした: %1</translation>
    </message>
    <message>
        <source>Nothing imported: %1 is not a file of exported conversations</source>
        <translation>何もインポートされませんでした: %1 はエクスポートされた会話のファイルではありません</translation>
    </message>
    <message>
        <source>Saving the imported conversation…</source>
        <translation>インポートした会話を保存しています…</translation>
    </message>
    <message numerus="yes">
        <source>Saving %n imported conversations…</source>
        <translation>
            <numerusform>インポートした %n 件の会話を保存しています…</numerusform>
        </translation>
    </message>
    <message>
        <source>Imported 1 conversation but could not save them; they are saved again at the next change</source>
        <translation>1 件の会話をインポートしましたが保存できませんでした。次の変更時に再度保存されます</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n conversations but could not save them; they are saved again at the next change</source>
        <translation>
            <numerusform>%n 件の会話をインポートしましたが保存できませんでした。次の変更時に再度保存されます</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not export: no file name was given</source>
        <translation>エクスポートできませんでした: ファイル名が指定されていません</translation>
    </message>
</context>
<context>
    <name>ConversationList</name>
    <message>
        <source>Deleted “%1”</source>
        <translation>「%1」を削除しました</translation>
    </message>
    <message>
        <source>Emptied “%1”</source>
        <translation>「%1」を空にしました</translation>
    </message>
</context>
<context>
    <name>CopyActions</name>
    <message>
        <source>Text copied</source>
        <translation>テキストをコピーしました</translation>
    </message>
    <message>
        <source>Markdown copied</source>
        <translation>Markdown をコピーしました</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>コピーしました</translation>
    </message>
    <message>
        <source>Code copied</source>
        <translation>コードをコピーしました</translation>
    </message>
</context>
<context>
    <name>DropOverlay</name>
    <message>
        <source>Drop files to attach</source>
        <translation>ドロップしてファイルを添付</translation>
    </message>
</context>
<context>
    <name>EditNotice</name>
    <message>
        <source>Editing a message: sending replaces it and removes the messages after it.</source>
        <translation>メッセージを編集中: 送信するとこのメッセージが置き換えられ、以降のメッセージは削除されます。</translation>
    </message>
    <message>
        <source>Cancel edit</source>
        <translation>編集をキャンセル</translation>
    </message>
    <message>
        <source>Cancel edit (Esc)</source>
        <translation>編集をキャンセル（Esc）</translation>
    </message>
    <message>
        <source>It is sent with its files again: %1</source>
        <translation>添付ファイルと一緒にもう一度送信されます: %1</translation>
    </message>
</context>
<context>
    <name>FileReading</name>
    <message>
        <source>More than %1 of text</source>
        <translation>テキストが %1 を超えています</translation>
    </message>
    <message>
        <source>This file is no longer there</source>
        <translation>このファイルはもう存在しません</translation>
    </message>
    <message>
        <source>A folder, not a file</source>
        <translation>ファイルではなくフォルダーです</translation>
    </message>
    <message>
        <source>Not a regular file (a device or a pipe)</source>
        <translation>通常のファイルではありません（デバイスまたはパイプ）</translation>
    </message>
    <message>
        <source>Cannot be read: %1</source>
        <translation>読み込めません：%1</translation>
    </message>
    <message>
        <source>A PDF over %1 is not read</source>
        <translation>%1 を超える PDF は読み込みません</translation>
    </message>
    <message>
        <source>This PDF is locked with a password</source>
        <translation>この PDF はパスワードで保護されています</translation>
    </message>
    <message>
        <source>This PDF cannot be read</source>
        <translation>この PDF は読み込めません</translation>
    </message>
    <message>
        <source>No text in this PDF (scanned?)</source>
        <translation>この PDF にはテキストがありません（スキャン文書？）</translation>
    </message>
    <message>
        <source>Not text: only text, PDF and image files are sent</source>
        <translation>テキストではありません：送信できるのはテキスト、PDF、画像ファイルのみです</translation>
    </message>
    <message>
        <source>An image over %1 is not read</source>
        <translation>%1 を超える画像は読み込みません</translation>
    </message>
    <message>
        <source>This image cannot be read</source>
        <translation>この画像は読み込めません</translation>
    </message>
    <message>
        <source>An image over %1 megapixels is not read</source>
        <translation>%1 メガピクセルを超える画像は読み込みません</translation>
    </message>
</context>
<context>
    <name>FilesButton</name>
    <message>
        <source>Files</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Attach files</source>
        <translation>ファイルを添付</translation>
    </message>
</context>
<context>
    <name>Generation</name>
    <message>
        <source>🌐 Searching the web...</source>
        <translation>🌐 ウェブを検索しています…</translation>
    </message>
    <message>
        <source>The question was not sent: “%1”, which it was sent with, is no longer kept on this computer. Attach the file again and ask in a new message.</source>
        <translation>質問は送信されませんでした。一緒に送信した「%1」はこのコンピューターに保存されていません。ファイルをもう一度添付して、新しいメッセージで質問してください。</translation>
    </message>
    <message>
        <source>The question was not sent: “%1”, which it was sent with, was changed on disk since it was sent. Attach the file again and ask in a new message.</source>
        <translation>質問は送信されませんでした。一緒に送信した「%1」は送信後にディスク上で変更されています。ファイルをもう一度添付して、新しいメッセージで質問してください。</translation>
    </message>
    <message>
        <source>The question was not sent: “%1”, which it was sent with, cannot be read (%2). Attach the file again and ask in a new message.</source>
        <translation>質問は送信されませんでした。一緒に送信した「%1」を読み込めません (%2)。ファイルをもう一度添付して、新しいメッセージで質問してください。</translation>
    </message>
</context>
<context>
    <name>HeaderBar</name>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Clear chat</source>
        <translation>チャットを消去</translation>
    </message>
</context>
<context>
    <name>ImageHold</name>
    <message>
        <source>Send anyway</source>
        <translation>このまま送信</translation>
    </message>
    <message>
        <source>The server does not say whether this model can see images. Send this question with the images all the same.</source>
        <translation>サーバーはこのモデルが画像を認識できるか示していません。それでもこの質問を画像と一緒に送信します。</translation>
    </message>
</context>
<context>
    <name>ImportFile</name>
    <message>
        <source>%1 is larger than 512 MiB</source>
        <translation>%1 は 512 MiB を超えています</translation>
    </message>
    <message>
        <source>%1 is not a file but a device, a pipe or a socket</source>
        <translation>%1 はファイルではなく、デバイス、パイプまたはソケットです</translation>
    </message>
    <message>
        <source>%1 is a folder</source>
        <translation>%1 はフォルダーです</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>そのようなファイルやディレクトリはありません</translation>
    </message>
</context>
<context>
    <name>ImportSummary</name>
    <message>
        <source>Imported 1 conversation</source>
        <translation>1 件の会話をインポートしました</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n conversations</source>
        <translation>
            <numerusform>%n 件の会話をインポートしました</numerusform>
        </translation>
    </message>
    <message>
        <source>; skipped 1 already here</source>
        <translation>。既存の 1 件はスキップしました</translation>
    </message>
    <message numerus="yes">
        <source>; skipped %n already here</source>
        <translation>
            <numerusform>。既存の %n 件はスキップしました</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InstructionsEditor</name>
    <message>
        <source>Instructions</source>
        <translation>指示</translation>
    </message>
    <message>
        <source>Sent to the model with every question of this conversation, for example “Answer in German” or “You are a code reviewer”.</source>
        <translation>この会話のすべての質問と一緒にモデルへ送られます。例:「英語で答えて」「あなたはコードレビュアーです」。</translation>
    </message>
    <message>
        <source>No instructions</source>
        <translation>指示なし</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>InstructionsLine</name>
    <message>
        <source>Instructions: %1</source>
        <translation>指示: %1</translation>
    </message>
</context>
<context>
    <name>LinkConfirmation</name>
    <message>
        <source>Open this link?</source>
        <translation>このリンクを開きますか？</translation>
    </message>
    <message>
        <source>Goes to %1 (written as %2)</source>
        <translation>%1 へ移動します（表記: %2）</translation>
    </message>
    <message>
        <source>Goes to %1</source>
        <translation>%1 へ移動します</translation>
    </message>
    <message>
        <source>Only web and e-mail links open in the browser. This one can be copied.</source>
        <translation>ブラウザーで開けるのはウェブとメールのリンクだけです。このリンクはコピーできます。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>リンクをコピー</translation>
    </message>
    <message>
        <source>Link copied</source>
        <translation>リンクをコピーしました</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>ブラウザーで開く</translation>
    </message>
    <message>
        <source>Address: %1</source>
        <translation>アドレス：%1</translation>
    </message>
</context>
<context>
    <name>MessageListModel</name>
    <message>
        <source>👋 Welcome to Lumora AI Chat!

Select your model, toggle internet, and start chatting for a premium experience.</source>
        <translation>👋 Lumora AI Chat へようこそ！

モデルを選び、インターネットのオン・オフを切り替えて、チャットを始めましょう。</translation>
    </message>
</context>
<context>
    <name>ModelCatalogue</name>
    <message>
        <source>Failed to connect to Ollama: %1</source>
        <translation>Ollama に接続できませんでした: %1</translation>
    </message>
    <message>
        <source>Failed to connect to Ollama. Using default model.</source>
        <translation>Ollama に接続できませんでした。既定のモデルを使用します。</translation>
    </message>
    <message>
        <source>Using default model (Ollama connection failed)</source>
        <translation>既定のモデルを使用中（Ollama への接続に失敗）</translation>
    </message>
</context>
<context>
    <name>ModelDetails</name>
    <message>
        <source>Family</source>
        <translation>ファミリー</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>パラメーター数</translation>
    </message>
    <message>
        <source>Quantization</source>
        <translation>量子化</translation>
    </message>
    <message>
        <source>Context length</source>
        <translation>コンテキスト長</translation>
    </message>
    <message>
        <source>%1 tokens</source>
        <translation>%1 トークン</translation>
    </message>
    <message>
        <source>Model details</source>
        <translation>モデルの詳細</translation>
    </message>
    <message>
        <source>Details of %1</source>
        <translation>%1 の詳細</translation>
    </message>
</context>
<context>
    <name>ModelInventory</name>
    <message>
        <source>on the CPU</source>
        <translation>CPU 上</translation>
    </message>
    <message>
        <source>%1% on the GPU</source>
        <translation>%1% が GPU 上</translation>
    </message>
    <message>
        <source>context %1</source>
        <translation>コンテキスト %1</translation>
    </message>
    <message>
        <source>kept loaded</source>
        <translation>読み込んだまま</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>%1 まで</translation>
    </message>
    <message>
        <source>changed today</source>
        <translation>今日変更</translation>
    </message>
    <message>
        <source>changed yesterday</source>
        <translation>昨日変更</translation>
    </message>
    <message numerus="yes">
        <source>changed %n days ago</source>
        <translation>
            <numerusform>%n 日前に変更</numerusform>
        </translation>
    </message>
    <message>
        <source>changed %1</source>
        <translation>%1 に変更</translation>
    </message>
</context>
<context>
    <name>ModelManager</name>
    <message>
        <source>There is no model named %1 to pull. Check the name and its tag.</source>
        <translation>%1 という名前のモデルは取得できません。名前とタグを確認してください。</translation>
    </message>
    <message>
        <source>%1 is not a valid model name. Names look like “llama3.2:3b” or “hf.co/user/repo”.</source>
        <translation>%1 は有効なモデル名ではありません。名前は「llama3.2:3b」や「hf.co/user/repo」のような形式です。</translation>
    </message>
    <message>
        <source>The server refused to pull %1 (status %2).</source>
        <translation>サーバーが %1 の取得を拒否しました（ステータス %2）。</translation>
    </message>
    <message>
        <source>Pulling %1 failed.</source>
        <translation>%1 の取得に失敗しました。</translation>
    </message>
    <message>
        <source>Pulling %1 failed: %2</source>
        <translation>%1 の取得に失敗しました: %2</translation>
    </message>
    <message>
        <source>The server has no model named %1: it may have been deleted already.</source>
        <translation>サーバーに %1 という名前のモデルはありません。すでに削除されている可能性があります。</translation>
    </message>
    <message>
        <source>The server did not delete %1: %2</source>
        <translation>サーバーは %1 を削除しませんでした: %2</translation>
    </message>
    <message>
        <source>The server did not delete %1 (status %2).</source>
        <translation>サーバーは %1 を削除しませんでした（ステータス %2）。</translation>
    </message>
    <message>
        <source>The server&apos;s list of models could not be read.</source>
        <translation>サーバーのモデル一覧を読み取れませんでした。</translation>
    </message>
    <message>
        <source>The list of models could not be had: %1</source>
        <translation>モデル一覧を取得できませんでした: %1</translation>
    </message>
    <message>
        <source>The server&apos;s list of loaded models could not be read.</source>
        <translation>サーバーの読み込み済みモデル一覧を読み取れませんでした。</translation>
    </message>
    <message>
        <source>The loaded models could not be had: %1</source>
        <translation>読み込み済みモデルを取得できませんでした: %1</translation>
    </message>
    <message>
        <source>Connected to server %1</source>
        <translation>サーバー %1 に接続済み</translation>
    </message>
    <message>
        <source>Connected, but the server did not tell its version</source>
        <translation>接続済みですが、サーバーはバージョンを返しませんでした</translation>
    </message>
    <message>
        <source>Not connected: %1</source>
        <translation>未接続: %1</translation>
    </message>
    <message>
        <source>“%1” was not deleted: %2</source>
        <translation>「%1」は削除されませんでした: %2</translation>
    </message>
    <message>
        <source>“%1” was not unloaded: %2</source>
        <translation>「%1」はアンロードされませんでした: %2</translation>
    </message>
    <message>
        <source>Pull of “%1” cancelled.</source>
        <translation>「%1」の取得をキャンセルしました。</translation>
    </message>
    <message>
        <source>Pulling “%1” failed: %2</source>
        <translation>「%1」の取得に失敗しました: %2</translation>
    </message>
    <message>
        <source>“%1” is ready to use.</source>
        <translation>「%1」を使用する準備ができました。</translation>
    </message>
    <message>
        <source>the server named more layers than a model has</source>
        <translation>サーバーがモデルにあり得ない数のレイヤーを示しました</translation>
    </message>
    <message>
        <source>the answer is not valid UTF-8 text</source>
        <translation>応答が有効な UTF-8 テキストではありません</translation>
    </message>
    <message>
        <source>a line of the answer is longer than 16 MB</source>
        <translation>応答の 1 行が 16 MB を超えています</translation>
    </message>
    <message>
        <source>the connection closed before the pull ended</source>
        <translation>取得が終わる前に接続が閉じられました</translation>
    </message>
    <message>
        <source>the server ended the pull without saying it succeeded</source>
        <translation>サーバーは成功を知らせずに取得を終了しました</translation>
    </message>
</context>
<context>
    <name>ModelSelector</name>
    <message>
        <source>Manage models…</source>
        <translation>モデルを管理…</translation>
    </message>
    <message>
        <source>No models available</source>
        <translation>利用できるモデルはありません</translation>
    </message>
    <message>
        <source>Select Model</source>
        <translation>モデルを選択</translation>
    </message>
    <message>
        <source>Model: %1</source>
        <translation>モデル: %1</translation>
    </message>
    <message>
        <source>Pulling %1, %2%</source>
        <translation>%1 を取得中、%2%</translation>
    </message>
    <message>
        <source>Pull progress of %1: %2%</source>
        <translation>%1 の取得の進行状況: %2%</translation>
    </message>
    <message>
        <source>Sees images</source>
        <translation>画像を認識</translation>
    </message>
    <message>
        <source>Thinks</source>
        <translation>思考する</translation>
    </message>
</context>
<context>
    <name>ModelServerAnswer</name>
    <message>
        <source>could not reach the model server: %1</source>
        <translation>モデルサーバーに接続できませんでした: %1</translation>
    </message>
    <message>
        <source>the request could not be sent</source>
        <translation>リクエストを送信できませんでした</translation>
    </message>
    <message>
        <source>the answer is longer than any answer to this request</source>
        <translation>応答がこのリクエストへの応答としては長すぎます</translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n 秒</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ミリ秒</translation>
    </message>
    <message>
        <source>the model server sent no answer within %1</source>
        <translation>モデルサーバーから %1 以内に応答がありませんでした</translation>
    </message>
    <message>
        <source>the model server answered %1: %2</source>
        <translation>モデルサーバーの応答は %1 でした: %2</translation>
    </message>
    <message>
        <source>the model server answered %1</source>
        <translation>モデルサーバーの応答は %1 でした</translation>
    </message>
</context>
<context>
    <name>ModelsSheet</name>
    <message>
        <source>Models</source>
        <translation>モデル</translation>
    </message>
    <message>
        <source>Close models</source>
        <translation>モデルを閉じる</translation>
    </message>
    <message>
        <source>Pull a model</source>
        <translation>モデルを取得</translation>
    </message>
    <message>
        <source>Model name, like “llama3.2:3b” or “hf.co/…”</source>
        <translation>モデル名（例:「llama3.2:3b」「hf.co/…」）</translation>
    </message>
    <message>
        <source>Model to pull</source>
        <translation>取得するモデル</translation>
    </message>
    <message>
        <source>Pull</source>
        <translation>取得</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Cancel pull</source>
        <translation>取得をキャンセル</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Pull progress of %1: %2%</source>
        <translation>%1 の取得の進行状況: %2%</translation>
    </message>
    <message>
        <source>On this server</source>
        <translation>このサーバー上</translation>
    </message>
    <message>
        <source>The server has no models yet. Pull one above.</source>
        <translation>サーバーにはまだモデルがありません。上で取得してください。</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>%1 を削除</translation>
    </message>
    <message>
        <source>Loaded in memory</source>
        <translation>メモリに読み込み済み</translation>
    </message>
    <message>
        <source>No model is loaded now.</source>
        <translation>現在読み込まれているモデルはありません。</translation>
    </message>
    <message>
        <source>Unload</source>
        <translation>アンロード</translation>
    </message>
    <message>
        <source>Unload %1</source>
        <translation>%1 をアンロード</translation>
    </message>
    <message>
        <source>Delete “%1”?</source>
        <translation>「%1」を削除しますか？</translation>
    </message>
    <message>
        <source>Its files are removed from the server&apos;s disk. Using it again means pulling it again.</source>
        <translation>ファイルはサーバーのディスクから削除されます。再び使うには取得し直す必要があります。</translation>
    </message>
    <message>
        <source>Keep %1</source>
        <translation>%1 を残す</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
</context>
<context>
    <name>NotificationService</name>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
</context>
<context>
    <name>PromptField</name>
    <message>
        <source>Message Lumora AI... (Enter for new line, Ctrl+Enter to send)</source>
        <translation>Lumora AI へのメッセージ…（Enter で改行、Ctrl+Enter で送信）</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>メッセージ</translation>
    </message>
</context>
<context>
    <name>PullProgress</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>about %1 left</source>
        <translation>残り約 %1</translation>
    </message>
    <message>
        <source>Calculating time left…</source>
        <translation>残り時間を計算中…</translation>
    </message>
</context>
<context>
    <name>ReplyBubble</name>
    <message>
        <source>Regenerate</source>
        <translation>再生成</translation>
    </message>
    <message>
        <source>Ask again (Ctrl+R on the message)</source>
        <translation>もう一度質問（メッセージ上で Ctrl+R）</translation>
    </message>
    <message>
        <source>Copy as Markdown</source>
        <translation>Markdown としてコピー</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>テキストをコピー</translation>
    </message>
</context>
<context>
    <name>ReplyNotes</name>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 分 %2 秒</translation>
    </message>
    <message>
        <source>1 token</source>
        <translation>1 トークン</translation>
    </message>
    <message numerus="yes">
        <source>%n tokens</source>
        <translation>
            <numerusform>%n トークン</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 tokens/s</source>
        <translation>%1 トークン/秒</translation>
    </message>
    <message>
        <source>The model saw only the end of the prompt (about %1 of %2 tokens): older messages or web results were left out. &quot;Model context&quot; in Settings raises the limit.</source>
        <translation>モデルはプロンプトの末尾しか読んでいません（約 %1 / %2 トークン）。古いメッセージやウェブ検索の結果は省かれました。「設定」の「モデルのコンテキスト」で上限を上げられます。</translation>
    </message>
</context>
<context>
    <name>ReplyNotesLines</name>
    <message>
        <source>Open Settings</source>
        <translation>設定を開く</translation>
    </message>
    <message>
        <source>Model context, in Settings</source>
        <translation>モデルのコンテキスト（設定内）</translation>
    </message>
</context>
<context>
    <name>SavingOnClose</name>
    <message>
        <source>Leave without waiting?</source>
        <translation>待たずに終了しますか？</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>保存中…</translation>
    </message>
    <message>
        <source>Your conversations are still being written to disk. If you leave now, the latest change is lost.</source>
        <translation>会話はまだディスクに書き込み中です。今終了すると、最後の変更は失われます。</translation>
    </message>
    <message>
        <source>Your conversations are being written to disk. The window closes when they are saved.</source>
        <translation>会話をディスクに書き込んでいます。保存が終わるとウィンドウが閉じます。</translation>
    </message>
    <message>
        <source>Leave now</source>
        <translation>今すぐ終了</translation>
    </message>
    <message>
        <source>Keep waiting</source>
        <translation>待ち続ける</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Search chats</source>
        <translation>チャットを検索</translation>
    </message>
    <message>
        <source>Search (Ctrl+K)</source>
        <translation>検索（Ctrl+K）</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>検索をクリア</translation>
    </message>
</context>
<context>
    <name>SendButton</name>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Send message</source>
        <translation>メッセージを送信</translation>
    </message>
    <message>
        <source>Stop (Esc)</source>
        <translation>停止（Esc）</translation>
    </message>
    <message>
        <source>Send (Ctrl+Enter)</source>
        <translation>送信（Ctrl+Enter）</translation>
    </message>
</context>
<context>
    <name>SessionListModel</name>
    <message>
        <source>Start chatting</source>
        <translation>チャットを始めましょう</translation>
    </message>
</context>
<context>
    <name>SessionMenu</name>
    <message>
        <source>Rename (F2)</source>
        <translation>名前を変更（F2）</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>名前を変更</translation>
    </message>
    <message>
        <source>Instructions…</source>
        <translation>指示…</translation>
    </message>
    <message>
        <source>Instructions</source>
        <translation>指示</translation>
    </message>
    <message>
        <source>Export as Markdown…</source>
        <translation>Markdown としてエクスポート…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
</context>
<context>
    <name>SessionRow</name>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Name of the conversation</source>
        <translation>会話の名前</translation>
    </message>
    <message>
        <source>A name cannot be empty</source>
        <translation>名前を空にはできません</translation>
    </message>
    <message>
        <source>Enter keeps it, Escape cancels</source>
        <translation>Enter で確定、Esc でキャンセル</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>%1 を削除</translation>
    </message>
</context>
<context>
    <name>SettingsSheet</name>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Close settings</source>
        <translation>設定を閉じる</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>外観</translation>
    </message>
    <message>
        <source>Dark theme</source>
        <translation>ダークテーマ</translation>
    </message>
    <message>
        <source>Light theme</source>
        <translation>ライトテーマ</translation>
    </message>
    <message>
        <source>Context window</source>
        <translation>コンテキストウィンドウ</translation>
    </message>
    <message numerus="yes">
        <source>%n messages</source>
        <translation>
            <numerusform>%n 件のメッセージ</numerusform>
        </translation>
    </message>
    <message>
        <source>Context window: %1</source>
        <translation>コンテキストウィンドウ: %1</translation>
    </message>
    <message>
        <source>Model context (tokens)</source>
        <translation>モデルのコンテキスト（トークン）</translation>
    </message>
    <message>
        <source>Model context</source>
        <translation>モデルのコンテキスト</translation>
    </message>
    <message>
        <source>Server default</source>
        <translation>サーバーの既定値</translation>
    </message>
    <message>
        <source>How much of the conversation the model can read at once. Changing it makes the server load the model again.</source>
        <translation>モデルが一度に読める会話の量です。変更するとサーバーはモデルを読み込み直します。</translation>
    </message>
    <message>
        <source>Answer figures</source>
        <translation>回答の統計</translation>
    </message>
    <message>
        <source>Show answer figures</source>
        <translation>回答の統計を表示</translation>
    </message>
    <message>
        <source>Tokens, speed and time, in small text under each finished reply.</source>
        <translation>トークン数、速度、時間を、完了した各返信の下に小さく表示します。</translation>
    </message>
    <message>
        <source>Ollama base URL</source>
        <translation>Ollama のベース URL</translation>
    </message>
    <message>
        <source>Manage models…</source>
        <translation>モデルを管理…</translation>
    </message>
    <message>
        <source>API key (optional)</source>
        <translation>API キー（任意）</translation>
    </message>
    <message>
        <source>For a server behind an authenticating proxy</source>
        <translation>認証付きプロキシの背後にあるサーバー用</translation>
    </message>
    <message>
        <source>Hide API key</source>
        <translation>API キーを隠す</translation>
    </message>
    <message>
        <source>Show API key</source>
        <translation>API キーを表示</translation>
    </message>
    <message>
        <source>No keychain service found: the API key is kept for this run only.</source>
        <translation>キーチェーンサービスが見つかりません。API キーはこの実行中のみ保持されます。</translation>
    </message>
    <message>
        <source>Save settings</source>
        <translation>設定を保存</translation>
    </message>
    <message>
        <source>Dark theme, as the system&apos;s</source>
        <translation>ダークテーマ（システムと同じ）</translation>
    </message>
    <message>
        <source>Light theme, as the system&apos;s</source>
        <translation>ライトテーマ（システムと同じ）</translation>
    </message>
    <message>
        <source>Same as the system</source>
        <translation>システムと同じ</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>Tell me when an answer is ready</source>
        <translation>回答の準備ができたら知らせる</translation>
    </message>
    <message>
        <source>A desktop notice when a reply ends while the window is in the background; clicking it opens that conversation.</source>
        <translation>ウィンドウがバックグラウンドにあるときに返答が終わると、デスクトップ通知を表示します。クリックするとその会話を開きます。</translation>
    </message>
    <message>
        <source>Attached files</source>
        <translation>添付ファイル</translation>
    </message>
    <message>
        <source>Shown only</source>
        <translation>表示のみ</translation>
    </message>
    <message>
        <source>Sent with the question</source>
        <translation>質問と一緒に送信</translation>
    </message>
    <message>
        <source>The text of attached text files and PDFs goes into the prompt, before the question.</source>
        <translation>添付したテキストファイルと PDF のテキストは、質問の前にプロンプトに入ります。</translation>
    </message>
    <message>
        <source>Attached files are listed only; nothing is read or sent.</source>
        <translation>添付ファイルは一覧に表示されるだけで、読み込みも送信もされません。</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>コード</translation>
    </message>
    <message>
        <source>Colour code by language</source>
        <translation>言語ごとにコードを色分けする</translation>
    </message>
    <message>
        <source>Keywords, strings, comments and numbers in their own colours, by the language named above the block (or a sure guess when none is).</source>
        <translation>キーワード、文字列、コメント、数値をそれぞれの色で表示します。言語はブロックの上の表示から判断します（表示がない場合は確かな推定のみ）。</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Collapse</source>
        <translation>折りたたむ</translation>
    </message>
    <message>
        <source>Chats</source>
        <translation>チャット</translation>
    </message>
    <message>
        <source>More actions</source>
        <translation>その他の操作</translation>
    </message>
    <message>
        <source>Import and export</source>
        <translation>インポートとエクスポート</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新規</translation>
    </message>
    <message>
        <source>New chat (Ctrl+N)</source>
        <translation>新しいチャット（Ctrl+N）</translation>
    </message>
    <message>
        <source>New chat</source>
        <translation>新しいチャット</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>一致するものはありません</translation>
    </message>
    <message>
        <source>No chats yet</source>
        <translation>まだチャットはありません</translation>
    </message>
    <message>
        <source>Expand</source>
        <translation>展開</translation>
    </message>
</context>
<context>
    <name>SpokenText</name>
    <message>
        <source>Code</source>
        <translation>コード</translation>
    </message>
    <message>
        <source>Code, %1</source>
        <translation>コード、%1</translation>
    </message>
    <message>
        <source>You</source>
        <translation>あなた</translation>
    </message>
    <message>
        <source>Assistant</source>
        <translation>アシスタント</translation>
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
        <translation>保存データの一部を読み取れませんでした。コピーを %1 に保管しました</translation>
    </message>
    <message>
        <source>Some saved data could not be read and was reset: %1. A copy was kept in %2</source>
        <translation>保存データの一部を読み取れなかったため、リセットしました: %1。コピーを %2 に保管しました</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>Could not save: %1. Your conversations stay open and are saved again at the next change.</source>
        <translation>保存できませんでした: %1。会話は開いたままで、次の変更時に再度保存されます。</translation>
    </message>
    <message>
        <source>the Ollama base URL</source>
        <translation>Ollama のベース URL</translation>
    </message>
    <message>
        <source>the context window</source>
        <translation>コンテキストウィンドウ</translation>
    </message>
    <message>
        <source>the theme</source>
        <translation>テーマ</translation>
    </message>
    <message>
        <source>the model context</source>
        <translation>モデルのコンテキスト</translation>
    </message>
    <message>
        <source>the answer figures</source>
        <translation>回答の統計</translation>
    </message>
    <message>
        <source>the thinking choice</source>
        <translation>思考の設定</translation>
    </message>
    <message>
        <source>the conversations</source>
        <translation>会話</translation>
    </message>
    <message>
        <source>the open conversation</source>
        <translation>開いている会話</translation>
    </message>
    <message>
        <source>the code colours</source>
        <translation>コードの色分け</translation>
    </message>
    <message>
        <source>the system theme choice</source>
        <translation>システムのテーマに従う設定</translation>
    </message>
    <message>
        <source>the attached files&apos; choice</source>
        <translation>添付ファイルの設定</translation>
    </message>
    <message>
        <source>the answer notices</source>
        <translation>回答の通知</translation>
    </message>
    <message>
        <source>the text size</source>
        <translation>文字の大きさ</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Retry</source>
        <translation>再試行</translation>
    </message>
</context>
<context>
    <name>StoreNotice</name>
    <message>
        <source>Open folder</source>
        <translation>フォルダーを開く</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>StreamingBubble</name>
    <message>
        <source>Copy text</source>
        <translation>テキストをコピー</translation>
    </message>
</context>
<context>
    <name>StreamingReply</name>
    <message>
        <source>Error: %1</source>
        <translation>エラー: %1</translation>
    </message>
    <message>
        <source>Assistant is writing</source>
        <translation>アシスタントが入力中</translation>
    </message>
    <message>
        <source>Searching the web</source>
        <translation>ウェブを検索中</translation>
    </message>
</context>
<context>
    <name>ThinkingControl</name>
    <message>
        <source>Thinking: default</source>
        <translation>思考: 既定</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>中</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Thinking: %1</source>
        <translation>思考: %1</translation>
    </message>
</context>
<context>
    <name>ThinkingSection</name>
    <message>
        <source>Thinking</source>
        <translation>思考中</translation>
    </message>
    <message numerus="yes">
        <source>Thought for %n s</source>
        <translation>
            <numerusform>%n 秒間思考</numerusform>
        </translation>
    </message>
    <message>
        <source>Thoughts</source>
        <translation>思考内容</translation>
    </message>
    <message>
        <source>%1, expanded</source>
        <translation>%1、展開</translation>
    </message>
    <message>
        <source>%1, collapsed</source>
        <translation>%1、折りたたみ</translation>
    </message>
    <message>
        <source>Shows or hides the model&apos;s reasoning</source>
        <translation>モデルの推論を表示または非表示にします</translation>
    </message>
</context>
<context>
    <name>TransferDialogs</name>
    <message>
        <source>Import…</source>
        <translation>インポート…</translation>
    </message>
    <message>
        <source>Export all…</source>
        <translation>すべてエクスポート…</translation>
    </message>
    <message>
        <source>Export as Markdown</source>
        <translation>Markdown としてエクスポート</translation>
    </message>
    <message>
        <source>Markdown (*.md)</source>
        <translation>Markdown (*.md)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Export all conversations</source>
        <translation>すべての会話をエクスポート</translation>
    </message>
    <message>
        <source>Conversations (*.json)</source>
        <translation>会話 (*.json)</translation>
    </message>
    <message>
        <source>Import conversations</source>
        <translation>会話をインポート</translation>
    </message>
    <message>
        <source>Conversations (*.json *.json.unread-*)</source>
        <translation>会話 (*.json *.json.unread-*)</translation>
    </message>
</context>
<context>
    <name>UndoNotice</name>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Puts the conversation back</source>
        <translation>会話を元に戻します</translation>
    </message>
    <message>
        <source>Put the conversation back</source>
        <translation>会話を元に戻す</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>UserBubble</name>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Text copied</source>
        <translation>テキストをコピーしました</translation>
    </message>
    <message>
        <source>Sent with the file %1, %2</source>
        <translation>ファイル %1 (%2) と一緒に送信</translation>
    </message>
</context>
<context>
    <name>WebSearchToggle</name>
    <message>
        <source>Internet on</source>
        <translation>ネット検索オン</translation>
    </message>
    <message>
        <source>Internet off</source>
        <translation>ネット検索オフ</translation>
    </message>
    <message>
        <source>Web search</source>
        <translation>ウェブ検索</translation>
    </message>
</context>
</TS>

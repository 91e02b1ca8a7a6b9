<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AttachmentChip</name>
    <message>
        <source>Attached file %1</source>
        <translation>已附加文件 %1</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>移除 %1</translation>
    </message>
</context>
<context>
    <name>AttachmentList</name>
    <message>
        <source>Reading…</source>
        <translation>正在读取…</translation>
    </message>
    <message>
        <source>Over %1 for one question</source>
        <translation>超过单个问题的上限 %1</translation>
    </message>
    <message>
        <source>Shown only: not sent to the model. Change this in Settings.</source>
        <translation>仅显示：不会发送给模型。可在“设置”中更改。</translation>
    </message>
    <message>
        <source>Reading the file…</source>
        <translation>正在读取文件…</translation>
    </message>
    <message>
        <source>The files together are over %1 of text, the most one question carries. Remove a file to send.</source>
        <translation>这些文件的文本合计超过 %1，即单个问题的上限。请移除一个文件后再发送。</translation>
    </message>
    <message>
        <source>Its text (%1) is sent with the question.</source>
        <translation>其文本（%1）会随问题一起发送。</translation>
    </message>
    <message>
        <source>%1. Remove it to send.</source>
        <translation>%1。请移除后再发送。</translation>
    </message>
    <message>
        <source>“%1” cannot be sent: %2. Remove it to send.</source>
        <translation>无法发送“%1”：%2。请移除后再发送。</translation>
    </message>
    <message>
        <source>Reading the attached files…</source>
        <translation>正在读取附件…</translation>
    </message>
    <message>
        <source>This image (%1 × %2 pixels, %3) is sent with the question to a model that can see images.</source>
        <translation>此图片（%1 × %2 像素，%3）会随问题发送给可识图的模型。</translation>
    </message>
</context>
<context>
    <name>ChatArea</name>
    <message>
        <source>Messages</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>Text copied</source>
        <translation>文本已复制</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>正在编辑</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Edit and send again (F2 on the message)</source>
        <translation>编辑并重新发送（在消息上按 F2）</translation>
    </message>
    <message>
        <source>Link %1</source>
        <translation>链接 %1</translation>
    </message>
</context>
<context>
    <name>CodeBlock</name>
    <message>
        <source>Code, %1</source>
        <translation>代码，%1</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
</context>
<context>
    <name>Composer</name>
    <message>
        <source>%1 cannot read images. Choose a model marked as seeing images, or remove the image.</source>
        <translation>%1 无法读取图片。请选择标有“可识图”的模型，或移除图片。</translation>
    </message>
</context>
<context>
    <name>ConversationFiles</name>
    <message>
        <source>Exported to %1</source>
        <translation>已导出到 %1</translation>
    </message>
    <message>
        <source>Could not export: %1</source>
        <translation>无法导出：%1</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n conversations to %1</source>
        <translation>
            <numerusform>已将 %n 个对话导出到 %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Importing %1…</source>
        <translation>正在导入 %1…</translation>
    </message>
    <message>
        <source>Could not import: %1</source>
        <translation>无法导入：%1</translation>
    </message>
    <message>
        <source>Nothing imported: %1 is not a file of exported conversations</source>
        <translation>未导入任何内容：%1 不是导出的对话文件</translation>
    </message>
    <message>
        <source>Saving the imported conversation…</source>
        <translation>正在保存导入的对话…</translation>
    </message>
    <message numerus="yes">
        <source>Saving %n imported conversations…</source>
        <translation>
            <numerusform>正在保存 %n 个导入的对话…</numerusform>
        </translation>
    </message>
    <message>
        <source>Imported 1 conversation but could not save them; they are saved again at the next change</source>
        <translation>已导入 1 个对话，但无法保存；将在下次更改时再次保存</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n conversations but could not save them; they are saved again at the next change</source>
        <translation>
            <numerusform>已导入 %n 个对话，但无法保存；将在下次更改时再次保存</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not export: no file name was given</source>
        <translation>无法导出：未指定文件名</translation>
    </message>
</context>
<context>
    <name>ConversationList</name>
    <message>
        <source>Deleted “%1”</source>
        <translation>已删除“%1”</translation>
    </message>
    <message>
        <source>Emptied “%1”</source>
        <translation>已清空“%1”</translation>
    </message>
</context>
<context>
    <name>CopyActions</name>
    <message>
        <source>Text copied</source>
        <translation>文本已复制</translation>
    </message>
    <message>
        <source>Markdown copied</source>
        <translation>Markdown 已复制</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>已复制</translation>
    </message>
    <message>
        <source>Code copied</source>
        <translation>代码已复制</translation>
    </message>
</context>
<context>
    <name>DropOverlay</name>
    <message>
        <source>Drop files to attach</source>
        <translation>拖放文件以添加附件</translation>
    </message>
</context>
<context>
    <name>EditNotice</name>
    <message>
        <source>Editing a message: sending replaces it and removes the messages after it.</source>
        <translation>正在编辑消息：发送后将替换该消息并删除其后的消息。</translation>
    </message>
    <message>
        <source>Cancel edit</source>
        <translation>取消编辑</translation>
    </message>
    <message>
        <source>Cancel edit (Esc)</source>
        <translation>取消编辑（Esc）</translation>
    </message>
    <message>
        <source>It is sent with its files again: %1</source>
        <translation>将再次连同其文件一起发送：%1</translation>
    </message>
</context>
<context>
    <name>FileReading</name>
    <message>
        <source>More than %1 of text</source>
        <translation>文本超过 %1</translation>
    </message>
    <message>
        <source>This file is no longer there</source>
        <translation>此文件已不存在</translation>
    </message>
    <message>
        <source>A folder, not a file</source>
        <translation>这是文件夹，不是文件</translation>
    </message>
    <message>
        <source>Not a regular file (a device or a pipe)</source>
        <translation>不是普通文件（设备或管道）</translation>
    </message>
    <message>
        <source>Cannot be read: %1</source>
        <translation>无法读取：%1</translation>
    </message>
    <message>
        <source>A PDF over %1 is not read</source>
        <translation>不读取超过 %1 的 PDF</translation>
    </message>
    <message>
        <source>This PDF is locked with a password</source>
        <translation>此 PDF 受密码保护</translation>
    </message>
    <message>
        <source>This PDF cannot be read</source>
        <translation>无法读取此 PDF</translation>
    </message>
    <message>
        <source>No text in this PDF (scanned?)</source>
        <translation>此 PDF 中没有文本（扫描件？）</translation>
    </message>
    <message>
        <source>Not text: only text, PDF and image files are sent</source>
        <translation>不是文本：只发送文本、PDF 和图片文件</translation>
    </message>
    <message>
        <source>An image over %1 is not read</source>
        <translation>超过 %1 的图片不会被读取</translation>
    </message>
    <message>
        <source>This image cannot be read</source>
        <translation>无法读取此图片</translation>
    </message>
    <message>
        <source>An image over %1 megapixels is not read</source>
        <translation>超过 %1 百万像素的图片不会被读取</translation>
    </message>
</context>
<context>
    <name>FilesButton</name>
    <message>
        <source>Files</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Attach files</source>
        <translation>附加文件</translation>
    </message>
</context>
<context>
    <name>Generation</name>
    <message>
        <source>🌐 Searching the web...</source>
        <translation>🌐 正在搜索网络…</translation>
    </message>
    <message>
        <source>The question was not sent: “%1”, which it was sent with, is no longer kept on this computer. Attach the file again and ask in a new message.</source>
        <translation>问题未发送：随它发送的“%1”已不再保存在这台电脑上。请重新附加该文件，并在新消息中提问。</translation>
    </message>
    <message>
        <source>The question was not sent: “%1”, which it was sent with, was changed on disk since it was sent. Attach the file again and ask in a new message.</source>
        <translation>问题未发送：随它发送的“%1”在发送后已在磁盘上被更改。请重新附加该文件，并在新消息中提问。</translation>
    </message>
    <message>
        <source>The question was not sent: “%1”, which it was sent with, cannot be read (%2). Attach the file again and ask in a new message.</source>
        <translation>问题未发送：随它发送的“%1”无法读取（%2）。请重新附加该文件，并在新消息中提问。</translation>
    </message>
</context>
<context>
    <name>HeaderBar</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Clear chat</source>
        <translation>清空聊天</translation>
    </message>
</context>
<context>
    <name>ImageHold</name>
    <message>
        <source>Send anyway</source>
        <translation>仍然发送</translation>
    </message>
    <message>
        <source>The server does not say whether this model can see images. Send this question with the images all the same.</source>
        <translation>服务器未说明此模型能否识图。仍将此问题连同图片一起发送。</translation>
    </message>
</context>
<context>
    <name>ImportFile</name>
    <message>
        <source>%1 is larger than 512 MiB</source>
        <translation>%1 大于 512 MiB</translation>
    </message>
    <message>
        <source>%1 is not a file but a device, a pipe or a socket</source>
        <translation>%1 不是文件，而是设备、管道或套接字</translation>
    </message>
    <message>
        <source>%1 is a folder</source>
        <translation>%1 是文件夹</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>没有那个文件或目录</translation>
    </message>
</context>
<context>
    <name>ImportSummary</name>
    <message>
        <source>Imported 1 conversation</source>
        <translation>已导入 1 个对话</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n conversations</source>
        <translation>
            <numerusform>已导入 %n 个对话</numerusform>
        </translation>
    </message>
    <message>
        <source>; skipped 1 already here</source>
        <translation>；跳过 1 个已存在的对话</translation>
    </message>
    <message numerus="yes">
        <source>; skipped %n already here</source>
        <translation>
            <numerusform>；跳过 %n 个已存在的对话</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InstructionsEditor</name>
    <message>
        <source>Instructions</source>
        <translation>指令</translation>
    </message>
    <message>
        <source>Sent to the model with every question of this conversation, for example “Answer in German” or “You are a code reviewer”.</source>
        <translation>随本对话的每个问题一起发送给模型，例如“用英语回答”或“你是一名代码审查员”。</translation>
    </message>
    <message>
        <source>No instructions</source>
        <translation>无指令</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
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
        <translation>指令：%1</translation>
    </message>
</context>
<context>
    <name>LinkConfirmation</name>
    <message>
        <source>Open this link?</source>
        <translation>打开此链接？</translation>
    </message>
    <message>
        <source>Goes to %1 (written as %2)</source>
        <translation>前往 %1（写作 %2）</translation>
    </message>
    <message>
        <source>Goes to %1</source>
        <translation>前往 %1</translation>
    </message>
    <message>
        <source>Only web and e-mail links open in the browser. This one can be copied.</source>
        <translation>只有网页和电子邮件链接会在浏览器中打开。此链接可以复制。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>复制链接</translation>
    </message>
    <message>
        <source>Link copied</source>
        <translation>链接已复制</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>在浏览器中打开</translation>
    </message>
    <message>
        <source>Address: %1</source>
        <translation>地址：%1</translation>
    </message>
</context>
<context>
    <name>MessageListModel</name>
    <message>
        <source>👋 Welcome to Lumora AI Chat!

Select your model, toggle internet, and start chatting for a premium experience.</source>
        <translation>👋 欢迎使用 Lumora AI Chat！

选择模型，开启或关闭联网，即可开始聊天，享受优质体验。</translation>
    </message>
</context>
<context>
    <name>ModelCatalogue</name>
    <message>
        <source>Failed to connect to Ollama: %1</source>
        <translation>无法连接到 Ollama：%1</translation>
    </message>
    <message>
        <source>Failed to connect to Ollama. Using default model.</source>
        <translation>无法连接到 Ollama。正在使用默认模型。</translation>
    </message>
    <message>
        <source>Using default model (Ollama connection failed)</source>
        <translation>正在使用默认模型（连接 Ollama 失败）</translation>
    </message>
</context>
<context>
    <name>ModelDetails</name>
    <message>
        <source>Family</source>
        <translation>系列</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>参数量</translation>
    </message>
    <message>
        <source>Quantization</source>
        <translation>量化</translation>
    </message>
    <message>
        <source>Context length</source>
        <translation>上下文长度</translation>
    </message>
    <message>
        <source>%1 tokens</source>
        <translation>%1 个词元</translation>
    </message>
    <message>
        <source>Model details</source>
        <translation>模型详情</translation>
    </message>
    <message>
        <source>Details of %1</source>
        <translation>%1 的详细信息</translation>
    </message>
</context>
<context>
    <name>ModelInventory</name>
    <message>
        <source>on the CPU</source>
        <translation>在 CPU 上</translation>
    </message>
    <message>
        <source>%1% on the GPU</source>
        <translation>%1% 在 GPU 上</translation>
    </message>
    <message>
        <source>context %1</source>
        <translation>上下文 %1</translation>
    </message>
    <message>
        <source>kept loaded</source>
        <translation>保持加载</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>直到 %1</translation>
    </message>
    <message>
        <source>changed today</source>
        <translation>今天更改</translation>
    </message>
    <message>
        <source>changed yesterday</source>
        <translation>昨天更改</translation>
    </message>
    <message numerus="yes">
        <source>changed %n days ago</source>
        <translation>
            <numerusform>%n 天前更改</numerusform>
        </translation>
    </message>
    <message>
        <source>changed %1</source>
        <translation>更改于 %1</translation>
    </message>
</context>
<context>
    <name>ModelManager</name>
    <message>
        <source>There is no model named %1 to pull. Check the name and its tag.</source>
        <translation>没有名为 %1 的模型可拉取。请检查名称及其标签。</translation>
    </message>
    <message>
        <source>%1 is not a valid model name. Names look like “llama3.2:3b” or “hf.co/user/repo”.</source>
        <translation>%1 不是有效的模型名称。名称形如“llama3.2:3b”或“hf.co/user/repo”。</translation>
    </message>
    <message>
        <source>The server refused to pull %1 (status %2).</source>
        <translation>服务器拒绝拉取 %1（状态 %2）。</translation>
    </message>
    <message>
        <source>Pulling %1 failed.</source>
        <translation>拉取 %1 失败。</translation>
    </message>
    <message>
        <source>Pulling %1 failed: %2</source>
        <translation>拉取 %1 失败：%2</translation>
    </message>
    <message>
        <source>The server has no model named %1: it may have been deleted already.</source>
        <translation>服务器上没有名为 %1 的模型：它可能已被删除。</translation>
    </message>
    <message>
        <source>The server did not delete %1: %2</source>
        <translation>服务器未删除 %1：%2</translation>
    </message>
    <message>
        <source>The server did not delete %1 (status %2).</source>
        <translation>服务器未删除 %1（状态 %2）。</translation>
    </message>
    <message>
        <source>The server&apos;s list of models could not be read.</source>
        <translation>无法读取服务器的模型列表。</translation>
    </message>
    <message>
        <source>The list of models could not be had: %1</source>
        <translation>无法获取模型列表：%1</translation>
    </message>
    <message>
        <source>The server&apos;s list of loaded models could not be read.</source>
        <translation>无法读取服务器的已加载模型列表。</translation>
    </message>
    <message>
        <source>The loaded models could not be had: %1</source>
        <translation>无法获取已加载的模型：%1</translation>
    </message>
    <message>
        <source>Connected to server %1</source>
        <translation>已连接到服务器 %1</translation>
    </message>
    <message>
        <source>Connected, but the server did not tell its version</source>
        <translation>已连接，但服务器未告知其版本</translation>
    </message>
    <message>
        <source>Not connected: %1</source>
        <translation>未连接：%1</translation>
    </message>
    <message>
        <source>“%1” was not deleted: %2</source>
        <translation>“%1”未被删除：%2</translation>
    </message>
    <message>
        <source>“%1” was not unloaded: %2</source>
        <translation>“%1”未被卸载：%2</translation>
    </message>
    <message>
        <source>Pull of “%1” cancelled.</source>
        <translation>已取消拉取“%1”。</translation>
    </message>
    <message>
        <source>Pulling “%1” failed: %2</source>
        <translation>拉取“%1”失败：%2</translation>
    </message>
    <message>
        <source>“%1” is ready to use.</source>
        <translation>“%1”已可使用。</translation>
    </message>
    <message>
        <source>the server named more layers than a model has</source>
        <translation>服务器报告的层数超过了模型可能的层数</translation>
    </message>
    <message>
        <source>the answer is not valid UTF-8 text</source>
        <translation>回答不是有效的 UTF-8 文本</translation>
    </message>
    <message>
        <source>a line of the answer is longer than 16 MB</source>
        <translation>回答中有一行超过 16 MB</translation>
    </message>
    <message>
        <source>the connection closed before the pull ended</source>
        <translation>拉取完成前连接已关闭</translation>
    </message>
    <message>
        <source>the server ended the pull without saying it succeeded</source>
        <translation>服务器结束了拉取，但未表明成功</translation>
    </message>
</context>
<context>
    <name>ModelSelector</name>
    <message>
        <source>Manage models…</source>
        <translation>管理模型…</translation>
    </message>
    <message>
        <source>No models available</source>
        <translation>没有可用的模型</translation>
    </message>
    <message>
        <source>Select Model</source>
        <translation>选择模型</translation>
    </message>
    <message>
        <source>Model: %1</source>
        <translation>模型：%1</translation>
    </message>
    <message>
        <source>Pulling %1, %2%</source>
        <translation>正在拉取 %1，%2%</translation>
    </message>
    <message>
        <source>Pull progress of %1: %2%</source>
        <translation>%1 的拉取进度：%2%</translation>
    </message>
    <message>
        <source>Sees images</source>
        <translation>可识图</translation>
    </message>
    <message>
        <source>Thinks</source>
        <translation>可思考</translation>
    </message>
</context>
<context>
    <name>ModelServerAnswer</name>
    <message>
        <source>could not reach the model server: %1</source>
        <translation>无法连接到模型服务器：%1</translation>
    </message>
    <message>
        <source>the request could not be sent</source>
        <translation>无法发送请求</translation>
    </message>
    <message>
        <source>the answer is longer than any answer to this request</source>
        <translation>回答长度超出了此请求可能的任何回答</translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n 秒</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 毫秒</translation>
    </message>
    <message>
        <source>the model server sent no answer within %1</source>
        <translation>模型服务器在 %1 内没有响应</translation>
    </message>
    <message>
        <source>the model server answered %1: %2</source>
        <translation>模型服务器返回 %1：%2</translation>
    </message>
    <message>
        <source>the model server answered %1</source>
        <translation>模型服务器返回 %1</translation>
    </message>
</context>
<context>
    <name>ModelsSheet</name>
    <message>
        <source>Models</source>
        <translation>模型</translation>
    </message>
    <message>
        <source>Close models</source>
        <translation>关闭模型</translation>
    </message>
    <message>
        <source>Pull a model</source>
        <translation>拉取模型</translation>
    </message>
    <message>
        <source>Model name, like “llama3.2:3b” or “hf.co/…”</source>
        <translation>模型名称，如“llama3.2:3b”或“hf.co/…”</translation>
    </message>
    <message>
        <source>Model to pull</source>
        <translation>要拉取的模型</translation>
    </message>
    <message>
        <source>Pull</source>
        <translation>拉取</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Cancel pull</source>
        <translation>取消拉取</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Pull progress of %1: %2%</source>
        <translation>%1 的拉取进度：%2%</translation>
    </message>
    <message>
        <source>On this server</source>
        <translation>此服务器上</translation>
    </message>
    <message>
        <source>The server has no models yet. Pull one above.</source>
        <translation>服务器上还没有模型。请在上方拉取一个。</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>删除 %1</translation>
    </message>
    <message>
        <source>Loaded in memory</source>
        <translation>已加载到内存</translation>
    </message>
    <message>
        <source>No model is loaded now.</source>
        <translation>当前没有已加载的模型。</translation>
    </message>
    <message>
        <source>Unload</source>
        <translation>卸载</translation>
    </message>
    <message>
        <source>Unload %1</source>
        <translation>卸载 %1</translation>
    </message>
    <message>
        <source>Delete “%1”?</source>
        <translation>删除“%1”？</translation>
    </message>
    <message>
        <source>Its files are removed from the server&apos;s disk. Using it again means pulling it again.</source>
        <translation>其文件将从服务器磁盘中删除。再次使用需要重新拉取。</translation>
    </message>
    <message>
        <source>Keep %1</source>
        <translation>保留 %1</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>NotificationService</name>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
</context>
<context>
    <name>PromptField</name>
    <message>
        <source>Message Lumora AI... (Enter for new line, Ctrl+Enter to send)</source>
        <translation>给 Lumora AI 发消息…（Enter 换行，Ctrl+Enter 发送）</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>消息</translation>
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
        <translation>约剩 %1</translation>
    </message>
    <message>
        <source>Calculating time left…</source>
        <translation>正在计算剩余时间…</translation>
    </message>
</context>
<context>
    <name>ReplyBubble</name>
    <message>
        <source>Regenerate</source>
        <translation>重新生成</translation>
    </message>
    <message>
        <source>Ask again (Ctrl+R on the message)</source>
        <translation>重新提问（在消息上按 Ctrl+R）</translation>
    </message>
    <message>
        <source>Copy as Markdown</source>
        <translation>复制为 Markdown</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>复制文本</translation>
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
        <translation>1 个词元</translation>
    </message>
    <message numerus="yes">
        <source>%n tokens</source>
        <translation>
            <numerusform>%n 个词元</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 tokens/s</source>
        <translation>%1 词元/秒</translation>
    </message>
    <message>
        <source>The model saw only the end of the prompt (about %1 of %2 tokens): older messages or web results were left out. &quot;Model context&quot; in Settings raises the limit.</source>
        <translation>模型只看到了提示的末尾（约 %1 / %2 个词元）：较早的消息或网页结果被省略。在“设置”中调整“模型上下文”可提高上限。</translation>
    </message>
</context>
<context>
    <name>ReplyNotesLines</name>
    <message>
        <source>Open Settings</source>
        <translation>打开设置</translation>
    </message>
    <message>
        <source>Model context, in Settings</source>
        <translation>模型上下文，位于设置中</translation>
    </message>
</context>
<context>
    <name>SavingOnClose</name>
    <message>
        <source>Leave without waiting?</source>
        <translation>不等待直接退出？</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>正在保存…</translation>
    </message>
    <message>
        <source>Your conversations are still being written to disk. If you leave now, the latest change is lost.</source>
        <translation>你的对话仍在写入磁盘。如果现在退出，最近的更改将丢失。</translation>
    </message>
    <message>
        <source>Your conversations are being written to disk. The window closes when they are saved.</source>
        <translation>你的对话正在写入磁盘。保存完成后窗口将关闭。</translation>
    </message>
    <message>
        <source>Leave now</source>
        <translation>立即退出</translation>
    </message>
    <message>
        <source>Keep waiting</source>
        <translation>继续等待</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Search chats</source>
        <translation>搜索聊天</translation>
    </message>
    <message>
        <source>Search (Ctrl+K)</source>
        <translation>搜索（Ctrl+K）</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>清除搜索</translation>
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
        <translation>发送消息</translation>
    </message>
    <message>
        <source>Stop (Esc)</source>
        <translation>停止（Esc）</translation>
    </message>
    <message>
        <source>Send (Ctrl+Enter)</source>
        <translation>发送（Ctrl+Enter）</translation>
    </message>
</context>
<context>
    <name>SessionListModel</name>
    <message>
        <source>Start chatting</source>
        <translation>开始聊天</translation>
    </message>
</context>
<context>
    <name>SessionMenu</name>
    <message>
        <source>Rename (F2)</source>
        <translation>重命名（F2）</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Instructions…</source>
        <translation>指令…</translation>
    </message>
    <message>
        <source>Instructions</source>
        <translation>指令</translation>
    </message>
    <message>
        <source>Export as Markdown…</source>
        <translation>导出为 Markdown…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>SessionRow</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Name of the conversation</source>
        <translation>对话名称</translation>
    </message>
    <message>
        <source>A name cannot be empty</source>
        <translation>名称不能为空</translation>
    </message>
    <message>
        <source>Enter keeps it, Escape cancels</source>
        <translation>Enter 确认，Esc 取消</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>删除 %1</translation>
    </message>
</context>
<context>
    <name>SettingsSheet</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Close settings</source>
        <translation>关闭设置</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>外观</translation>
    </message>
    <message>
        <source>Dark theme</source>
        <translation>深色主题</translation>
    </message>
    <message>
        <source>Light theme</source>
        <translation>浅色主题</translation>
    </message>
    <message>
        <source>Context window</source>
        <translation>上下文窗口</translation>
    </message>
    <message numerus="yes">
        <source>%n messages</source>
        <translation>
            <numerusform>%n 条消息</numerusform>
        </translation>
    </message>
    <message>
        <source>Context window: %1</source>
        <translation>上下文窗口：%1</translation>
    </message>
    <message>
        <source>Model context (tokens)</source>
        <translation>模型上下文（词元）</translation>
    </message>
    <message>
        <source>Model context</source>
        <translation>模型上下文</translation>
    </message>
    <message>
        <source>Server default</source>
        <translation>服务器默认值</translation>
    </message>
    <message>
        <source>How much of the conversation the model can read at once. Changing it makes the server load the model again.</source>
        <translation>模型一次能读取的对话量。更改后服务器会重新加载模型。</translation>
    </message>
    <message>
        <source>Answer figures</source>
        <translation>回答统计</translation>
    </message>
    <message>
        <source>Show answer figures</source>
        <translation>显示回答统计</translation>
    </message>
    <message>
        <source>Tokens, speed and time, in small text under each finished reply.</source>
        <translation>在每条完成的回复下方以小字显示词元数、速度和用时。</translation>
    </message>
    <message>
        <source>Ollama base URL</source>
        <translation>Ollama 基础 URL</translation>
    </message>
    <message>
        <source>Manage models…</source>
        <translation>管理模型…</translation>
    </message>
    <message>
        <source>API key (optional)</source>
        <translation>API 密钥（可选）</translation>
    </message>
    <message>
        <source>For a server behind an authenticating proxy</source>
        <translation>用于需要身份验证的代理后面的服务器</translation>
    </message>
    <message>
        <source>Hide API key</source>
        <translation>隐藏 API 密钥</translation>
    </message>
    <message>
        <source>Show API key</source>
        <translation>显示 API 密钥</translation>
    </message>
    <message>
        <source>No keychain service found: the API key is kept for this run only.</source>
        <translation>未找到钥匙环服务：API 密钥仅在本次运行中保留。</translation>
    </message>
    <message>
        <source>Save settings</source>
        <translation>保存设置</translation>
    </message>
    <message>
        <source>Dark theme, as the system&apos;s</source>
        <translation>深色主题，跟随系统</translation>
    </message>
    <message>
        <source>Light theme, as the system&apos;s</source>
        <translation>浅色主题，跟随系统</translation>
    </message>
    <message>
        <source>Same as the system</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>Tell me when an answer is ready</source>
        <translation>回答完成时通知我</translation>
    </message>
    <message>
        <source>A desktop notice when a reply ends while the window is in the background; clicking it opens that conversation.</source>
        <translation>窗口在后台时，回复结束后显示桌面通知；点击通知即可打开该对话。</translation>
    </message>
    <message>
        <source>Attached files</source>
        <translation>附件</translation>
    </message>
    <message>
        <source>Shown only</source>
        <translation>仅显示</translation>
    </message>
    <message>
        <source>Sent with the question</source>
        <translation>随问题发送</translation>
    </message>
    <message>
        <source>The text of attached text files and PDFs goes into the prompt, before the question.</source>
        <translation>附加的文本文件和 PDF 的文本会放入提示词中，位于问题之前。</translation>
    </message>
    <message>
        <source>Attached files are listed only; nothing is read or sent.</source>
        <translation>附件仅会列出，不会读取或发送任何内容。</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Colour code by language</source>
        <translation>按语言为代码着色</translation>
    </message>
    <message>
        <source>Keywords, strings, comments and numbers in their own colours, by the language named above the block (or a sure guess when none is).</source>
        <translation>关键字、字符串、注释和数字各用其颜色，依据代码块上方标明的语言（未标明时，仅在有把握时推断）。</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Collapse</source>
        <translation>收起</translation>
    </message>
    <message>
        <source>Chats</source>
        <translation>聊天</translation>
    </message>
    <message>
        <source>More actions</source>
        <translation>更多操作</translation>
    </message>
    <message>
        <source>Import and export</source>
        <translation>导入和导出</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>New chat (Ctrl+N)</source>
        <translation>新建聊天（Ctrl+N）</translation>
    </message>
    <message>
        <source>New chat</source>
        <translation>新建聊天</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>无匹配结果</translation>
    </message>
    <message>
        <source>No chats yet</source>
        <translation>还没有聊天</translation>
    </message>
    <message>
        <source>Expand</source>
        <translation>展开</translation>
    </message>
</context>
<context>
    <name>SpokenText</name>
    <message>
        <source>Code</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Code, %1</source>
        <translation>代码，%1</translation>
    </message>
    <message>
        <source>You</source>
        <translation>你</translation>
    </message>
    <message>
        <source>Assistant</source>
        <translation>助手</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
</context>
<context>
    <name>StateStore</name>
    <message>
        <source>Some saved data could not be read; a copy was kept in %1</source>
        <translation>部分已保存的数据无法读取；已在 %1 中保留一份副本</translation>
    </message>
    <message>
        <source>Some saved data could not be read and was reset: %1. A copy was kept in %2</source>
        <translation>部分已保存的数据无法读取，已重置：%1。已在 %2 中保留一份副本</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>Could not save: %1. Your conversations stay open and are saved again at the next change.</source>
        <translation>无法保存：%1。你的对话仍保持打开，将在下次更改时再次保存。</translation>
    </message>
    <message>
        <source>the Ollama base URL</source>
        <translation>Ollama 基础 URL</translation>
    </message>
    <message>
        <source>the context window</source>
        <translation>上下文窗口</translation>
    </message>
    <message>
        <source>the theme</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>the model context</source>
        <translation>模型上下文</translation>
    </message>
    <message>
        <source>the answer figures</source>
        <translation>回答统计</translation>
    </message>
    <message>
        <source>the thinking choice</source>
        <translation>思考选项</translation>
    </message>
    <message>
        <source>the conversations</source>
        <translation>对话</translation>
    </message>
    <message>
        <source>the open conversation</source>
        <translation>当前打开的对话</translation>
    </message>
    <message>
        <source>the code colours</source>
        <translation>代码颜色</translation>
    </message>
    <message>
        <source>the system theme choice</source>
        <translation>跟随系统主题的选项</translation>
    </message>
    <message>
        <source>the attached files&apos; choice</source>
        <translation>附件的选项</translation>
    </message>
    <message>
        <source>the answer notices</source>
        <translation>回答通知</translation>
    </message>
    <message>
        <source>the text size</source>
        <translation>文字大小</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
</context>
<context>
    <name>StoreNotice</name>
    <message>
        <source>Open folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>StreamingBubble</name>
    <message>
        <source>Copy text</source>
        <translation>复制文本</translation>
    </message>
</context>
<context>
    <name>StreamingReply</name>
    <message>
        <source>Error: %1</source>
        <translation>错误：%1</translation>
    </message>
    <message>
        <source>Assistant is writing</source>
        <translation>助手正在输入</translation>
    </message>
    <message>
        <source>Searching the web</source>
        <translation>正在搜索网络</translation>
    </message>
</context>
<context>
    <name>ThinkingControl</name>
    <message>
        <source>Thinking: default</source>
        <translation>思考：默认</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关闭</translation>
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
        <translation>思考：%1</translation>
    </message>
</context>
<context>
    <name>ThinkingSection</name>
    <message>
        <source>Thinking</source>
        <translation>正在思考</translation>
    </message>
    <message numerus="yes">
        <source>Thought for %n s</source>
        <translation>
            <numerusform>已思考 %n 秒</numerusform>
        </translation>
    </message>
    <message>
        <source>Thoughts</source>
        <translation>思考过程</translation>
    </message>
    <message>
        <source>%1, expanded</source>
        <translation>%1，已展开</translation>
    </message>
    <message>
        <source>%1, collapsed</source>
        <translation>%1，已收起</translation>
    </message>
    <message>
        <source>Shows or hides the model&apos;s reasoning</source>
        <translation>显示或隐藏模型的推理过程</translation>
    </message>
</context>
<context>
    <name>TransferDialogs</name>
    <message>
        <source>Import…</source>
        <translation>导入…</translation>
    </message>
    <message>
        <source>Export all…</source>
        <translation>全部导出…</translation>
    </message>
    <message>
        <source>Export as Markdown</source>
        <translation>导出为 Markdown</translation>
    </message>
    <message>
        <source>Markdown (*.md)</source>
        <translation>Markdown（*.md）</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>Export all conversations</source>
        <translation>导出所有对话</translation>
    </message>
    <message>
        <source>Conversations (*.json)</source>
        <translation>对话 (*.json)</translation>
    </message>
    <message>
        <source>Import conversations</source>
        <translation>导入对话</translation>
    </message>
    <message>
        <source>Conversations (*.json *.json.unread-*)</source>
        <translation>对话 (*.json *.json.unread-*)</translation>
    </message>
</context>
<context>
    <name>UndoNotice</name>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Puts the conversation back</source>
        <translation>恢复该对话</translation>
    </message>
    <message>
        <source>Put the conversation back</source>
        <translation>恢复对话</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>UserBubble</name>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Text copied</source>
        <translation>文本已复制</translation>
    </message>
    <message>
        <source>Sent with the file %1, %2</source>
        <translation>随文件 %1（%2）一起发送</translation>
    </message>
</context>
<context>
    <name>WebSearchToggle</name>
    <message>
        <source>Internet on</source>
        <translation>联网：开</translation>
    </message>
    <message>
        <source>Internet off</source>
        <translation>联网：关</translation>
    </message>
    <message>
        <source>Web search</source>
        <translation>网络搜索</translation>
    </message>
</context>
</TS>

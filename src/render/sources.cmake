list(APPEND LUMORA_SOURCES
    render/messagelistmodel.h render/messagelistmodel.cpp
    render/replynotes.h render/replynotes.cpp
    render/scrollcontroller.h render/scrollcontroller.cpp
    render/copyactions.h render/copyactions.cpp
    render/spokentext.h render/spokentext.cpp
    render/readingorder.h render/readingorder.cpp
    render/segments.h render/segments.cpp
    render/markdownchunks.h render/markdownchunks.cpp
    render/replycontentmodel.h render/replycontentmodel.cpp
    render/streamingreply.h render/streamingreply.cpp
    render/safemarkdown.h render/safemarkdown.cpp
    render/safemarkdowndocument.h render/safemarkdowndocument.cpp
    render/replycolumn.h render/replycolumn.cpp
    render/linkactions.h render/linkactions.cpp
    render/codecolouring.h render/codecolouring.cpp
    render/codecolourthread.h render/codecolourthread.cpp
    render/codecolours.h render/codecolours.cpp
)
list(APPEND LUMORA_QML
    render/ChatArea.qml
    render/BubbleFrame.qml
    render/UserBubble.qml
    render/ReplyBubble.qml
    render/StreamingBubble.qml
    render/WaitingDots.qml
    render/ReplyContent.qml
    render/MarkdownBlock.qml
    render/ThinkingSection.qml
    render/ReplyNotesLines.qml
    render/CodeBlock.qml
    render/CopyPill.qml
    render/CopyNotice.qml
    render/LinkConfirmation.qml
)

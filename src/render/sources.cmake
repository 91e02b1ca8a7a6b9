list(APPEND LUMORA_SOURCES
    render/messagelistmodel.h render/messagelistmodel.cpp
    render/scrollcontroller.h render/scrollcontroller.cpp
    render/copyactions.cpp
)
list(APPEND LUMORA_QML
    render/ChatArea.qml
)

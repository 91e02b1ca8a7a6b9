list(APPEND LUMORA_SOURCES
    controls/controlops.cpp
)
list(APPEND LUMORA_QML
    controls/Sidebar.qml
    controls/HeaderBar.qml
    controls/InputBar.qml
)

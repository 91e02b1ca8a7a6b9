list(APPEND LUMORA_SOURCES
    app/answernotice.h app/answernotice.cpp app/desktopnotices.cpp
    app/appsetup.h app/appsetup.cpp
    app/commandline.h app/commandline.cpp
    app/firstframe.h app/firstframe.cpp
    app/chatscreenstate.h app/chatscreenstate.cpp
    app/singleinstance.h app/singleinstance.cpp
    app/windowmemory.h app/windowmemory.cpp
    app/uilanguage.h app/uilanguage.cpp
)
list(APPEND LUMORA_QML
    app/Main.qml
    app/ChatScreen.qml
)

list(APPEND LUMORA_SOURCES
    conversations/timestamp.h conversations/timestamp.cpp
    conversations/chatrecords.h conversations/chatrecords.cpp
    conversations/chatjson.h conversations/chatjson.cpp
    conversations/messagefilesjson.h conversations/messagefilesjson.cpp
    conversations/keptfiles.h conversations/keptfiles.cpp
    conversations/workers.h conversations/workers.cpp
    conversations/oneatatime.h
    conversations/settingsfolder.h conversations/settingsfolder.cpp
    conversations/largebuffer.h conversations/largebuffer.cpp
    conversations/preferencefile.h conversations/preferencefile.cpp
    conversations/preferencereplace.h conversations/preferencereplace.cpp
    conversations/preferencecopies.h conversations/preferencecopies.cpp
    conversations/preferenceopen.h conversations/preferenceopen.cpp
    conversations/preferenceregistry.cpp
    conversations/preferencestore.h conversations/preferencestore.cpp
    conversations/sessionspreload.h conversations/sessionspreload.cpp
    conversations/sessionfragments.h conversations/sessionfragments.cpp
    conversations/settings.h conversations/settings.cpp
    conversations/sessionlistmodel.h conversations/sessionlistmodel.cpp
    conversations/conversationlist.h conversations/conversationlist.cpp
    conversations/deleteundo.cpp
    conversations/sessionsearchrun.cpp
    conversations/statestore.h conversations/statestore.cpp
    conversations/sessionsearch.h conversations/sessionsearch.cpp
    conversations/sessiontransfer.h conversations/sessiontransfer.cpp
    conversations/sessionstream.h conversations/sessionstream.cpp
    conversations/importfile.h conversations/importfile.cpp
    conversations/conversationfiles.h conversations/conversationfiles.cpp
    conversations/exportnames.h conversations/exportnames.cpp
)

list(APPEND LUMORA_SOURCES
    server/limitedwait.h server/limitedwait.cpp
    server/serverseam.h server/serverseam.cpp
    server/replywait.h server/replywait.cpp
    server/httpoutcome.h server/httpoutcome.cpp
    server/httpexchange.h server/httpexchange.cpp
    server/modellist.h server/modellist.cpp
    server/modelcatalogue.cpp
    server/prompt.h server/prompt.cpp
    server/ndjsonstream.h server/ndjsonstream.cpp
    server/generationrequests.h server/generationrequests.cpp
    server/generation.cpp
    server/websearch.cpp
    server/searchsettings.h server/searchsettings.cpp
    server/bodytext.h server/bodytext.cpp
    server/searchscraper.h server/searchscraper.cpp
    server/searchtext.h server/searchtext.cpp
)

list(APPEND LUMORA_SOURCES
    server/serverseam.h server/serverseam.cpp
    server/headwait.h server/headwait.cpp
    server/httpoutcome.h server/httpoutcome.cpp
    server/modelserverrequest.h server/modelserverrequest.cpp
    server/networkproxies.h server/networkproxies.cpp
    server/ownedreply.h
    server/sentoncebody.h server/sentoncebody.cpp
    server/boundedbody.h server/boundedbody.cpp
    server/modelserverexchange.h server/modelserverexchange.cpp
    server/apikeystore.h server/apikeystore.cpp
    server/errorbody.h server/errorbody.cpp
    server/jsonmembers.h
    server/modellist.h server/modellist.cpp
    server/modelfacts.h server/modelfacts.cpp
    server/modelcatalogue.h server/modelcatalogue.cpp
    server/prompt.h server/prompt.cpp
    server/inlinethinking.h server/inlinethinking.cpp
    server/contextcheck.h server/contextcheck.cpp
    server/ndjsonstream.h server/ndjsonstream.cpp
    server/generationrequests.h server/generationrequests.cpp
    server/generation.h server/generation.cpp
    server/websearch.h server/websearch.cpp
    server/searchsettings.h server/searchsettings.cpp
    server/bodytext.h server/bodytext.cpp
    server/searchscraper.h server/searchscraper.cpp
    server/searchtext.h server/searchtext.cpp
    server/serverreason.h server/serverreason.cpp
    server/shortexchange.h server/shortexchange.cpp
    server/figuretext.h server/figuretext.cpp
    server/pullprogress.h server/pullprogress.cpp
    server/modelinventory.h server/modelinventory.cpp
    server/managementtexts.h server/managementtexts.cpp
    server/modelrows.h server/modelrows.cpp
    server/modelmanager.h server/modelmanager.cpp server/modelpull.cpp
)
# The User-Agent names the version the project declares.
set_source_files_properties(server/modelserverrequest.cpp PROPERTIES
    COMPILE_DEFINITIONS LUMORA_VERSION="${PROJECT_VERSION}")

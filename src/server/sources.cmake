list(APPEND LUMORA_SOURCES
    server/modelcatalogue.cpp
    server/generation.cpp
    server/websearch.cpp
)

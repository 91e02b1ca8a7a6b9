list(APPEND LUMORA_SOURCES
    theme/premiumthemepalette.h
    theme/codescheme.h
    theme/premiumtheme.h theme/premiumtheme.cpp
    theme/systemtheme.h theme/systemtheme.cpp
)
list(APPEND LUMORA_QML
    theme/Icon.qml
)

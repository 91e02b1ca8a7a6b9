# `make package`: a Debian package, lumora-chat_<version>_amd64.deb, of what `cmake --install`
# lays out under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora-chat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Lumora)
set(CPACK_PACKAGE_CONTACT "Lumora <lumora@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Chat with language models on your own model server")
set(CPACK_PACKAGE_DESCRIPTION
    "A native desktop client for model servers that speak the Ollama HTTP protocol. Answers
stream in and are rendered as Markdown with code blocks; conversations are kept and restored;
an optional web search adds results to the question.")
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/lumora/lumora-chat)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_FILE_NAME lumora-chat_${PROJECT_VERSION}_amd64)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the executable links, found by dpkg-shlibdeps; the QML modules and plugins it
# loads at run time are not linked, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtqml, qml6-module-qtqml-workerscript, qml6-module-qtqml-models, \
qml6-module-qtquick, qml6-module-qtquick-window, qml6-module-qtquick-layouts, \
qml6-module-qtquick-controls, qml6-module-qtquick-templates, qml6-module-qtquick-dialogs, \
qml6-module-qtquick-shapes, qml6-module-qt-labs-qmlmodels, qml6-module-qt-labs-folderlistmodel, \
qt6-qpa-plugins, qt6-image-formats-plugins, libqt6svg6")
# A native window on Wayland, colour emoji in replies, and the Chinese and Japanese glyphs that
# the bundled faces lack (the screen's texts in those languages, and replies written in them).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-noto-color-emoji, fonts-noto-cjk")

include(CPack)

import QtQuick
import Lumora

// The input bar: prompt field, model selector, web-search toggle, files and send.
Rectangle {
    id: root

    required property ChatScreenState chatState

    function focusKeyListener() {
        keyListener.forceActiveFocus()
    }

    implicitHeight: 88
    color: PremiumTheme.inputGlass

    FocusScope {
        id: keyListener

        anchors.fill: parent
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Lumora

// A code block of a reply: a raised card with a header (the language label when there is one,
// the "Copy" pill at the right end) above the code. The code is never wrapped: long lines
// scroll sideways inside the card, and the card grows with the number of lines.
Rectangle {
    id: root

    required property string code
    required property string language
    required property bool hasLanguage

    // The code as shown, for tests and the selection menu.
    readonly property alias codeView: codeView
    readonly property alias codeText: codeText
    readonly property alias colours: colours

    signal copyRequested

    Accessible.role: Accessible.Section
    Accessible.name: root.hasLanguage ? qsTr("Code, %1").arg(root.language) : qsTr("Code")

    implicitHeight: header.height + codeView.height
    radius: 12
    color: PremiumTheme.cardGlass
    border.width: 1
    border.color: PremiumTheme.border

    // Raised: a faint shadow under the card.
    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        radius: root.radius
        color: Qt.alpha(PremiumTheme.softShadow, PremiumTheme.isDark ? 0.5 : 0.18)
    }

    Item {
        id: header

        width: parent.width
        height: 38

        Rectangle {
            id: languageLabel

            objectName: "languageLabel"
            visible: root.hasLanguage
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: languageText.implicitWidth + 14
            height: languageText.implicitHeight + 6
            radius: 6
            color: Qt.alpha(PremiumTheme.surfaceAccent, PremiumTheme.isDark ? 0.45 : 0.18)

            Text {
                id: languageText

                objectName: "languageText"
                anchors.centerIn: parent
                text: root.language
                textFormat: Text.PlainText
                Accessible.ignored: true // said in the block's name
                font.pixelSize: Math.round(12 * PremiumTheme.textScale)
                font.weight: Font.Bold
                color: PremiumTheme.isDark ? PremiumTheme.textPrimary : PremiumTheme.accent
            }
        }

        CopyPill {
            id: copyPill

            objectName: "copyPill"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            iconName: "content_copy"
            label: qsTr("Copy")
            onTapped: root.copyRequested()
        }

        Rectangle {
            anchors.bottom: parent.bottom
            x: 1
            width: parent.width - 2
            height: 1
            color: PremiumTheme.border
        }
    }

    Flickable {
        id: codeView

        objectName: "codeView"
        readonly property int padding: 12

        anchors.top: header.bottom
        width: parent.width
        height: codeText.implicitHeight + 2 * padding
        contentWidth: codeText.implicitWidth + 2 * padding
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        // Dragging selects the code; the scroll bar, a sideways wheel or a touchpad scroll it.
        interactive: false
        clip: true

        function ensureVisible(r) {
            if (contentX > r.x)
                contentX = Math.max(0, r.x - padding);
            else if (contentX + width < r.x + r.width + 2 * padding)
                contentX = Math.min(contentWidth - width, r.x + r.width + 2 * padding - width);
        }

        TextEdit {
            id: codeText

            objectName: "codeText"
            x: codeView.padding
            y: codeView.padding
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.NoWrap
            readOnly: true
            selectByMouse: true
            persistentSelection: true
            font.family: "Fira Code"
            font.pixelSize: Math.round(14 * PremiumTheme.textScale)
            // Code shows the characters it holds (`->` stays two characters, not an arrow), and
            // Latin text is drawn without the font's shaping rules: several times faster to lay out.
            font.preferShaping: false
            // With colours, the pieces over it draw the code; it keeps the selection.
            color: colours.drawn ? "transparent" : PremiumTheme.textPrimary
            selectionColor: Qt.alpha(PremiumTheme.accent, 0.35)
            selectedTextColor: colours.drawn ? "transparent" : PremiumTheme.textPrimary
            Accessible.role: Accessible.StaticText
            Accessible.name: root.code
            Accessible.selectableText: true
            onCursorRectangleChanged: codeView.ensureVisible(cursorRectangle)
        }

        // The code as it is; with colours on, the colours keep the text (adding only what
        // arrives at its end).
        Binding {
            target: codeText
            property: "text"
            value: root.code
            when: !colours.active
            restoreMode: Binding.RestoreNone
        }

        CodeColours {
            id: colours

            target: codeText
            code: root.code
            tag: root.hasLanguage ? root.language : ""
            active: PremiumTheme.codeColoured
            piece: Component {
                TextEdit {
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.NoWrap
                    readOnly: true
                    enabled: false // the code's own TextEdit under it takes the pointer
                    font: codeText.font
                    color: PremiumTheme.textPrimary
                    Accessible.ignored: true
                }
            }
        }

        WheelHandler {
            orientation: Qt.Horizontal
            target: null
            onWheel: event => {
                const delta = event.pixelDelta.x !== 0 ? event.pixelDelta.x : event.angleDelta.x / 2;
                codeView.contentX = Math.max(0, Math.min(codeView.contentWidth - codeView.width,
                                                         codeView.contentX - delta));
            }
        }

        ScrollBar.horizontal: ScrollBar {
            policy: codeView.contentWidth > codeView.width ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }
    }

    // The platform's usual selection menu: copy the selection, select all. Made on first use, so
    // that a long conversation does not build a menu for every block.
    function openSelectionMenu() {
        if (!root.selectionMenu)
            root.selectionMenu = selectionMenuComponent.createObject(root);
        root.selectionMenu.popup();
    }
    property Menu selectionMenu: null

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: root.openSelectionMenu()
    }
    TapHandler {
        acceptedDevices: PointerDevice.TouchScreen
        onLongPressed: root.openSelectionMenu()
    }

    Component {
        id: selectionMenuComponent

        Menu {
            MenuItem {
                text: qsTr("Copy")
                enabled: codeText.selectedText.length > 0
                onTriggered: codeText.copy()
            }
            MenuItem {
                text: qsTr("Select All")
                onTriggered: codeText.selectAll()
            }
        }
    }
}

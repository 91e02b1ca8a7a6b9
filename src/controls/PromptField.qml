import QtQuick
import QtQuick.Controls
import Lumora

// The prompt: one line when empty, growing to four lines, then scrolling. Enter inserts a line
// break; Ctrl+Enter is left to the bar's key listener.
Rectangle {
    id: root

    required property Composer composer
    readonly property alias textArea: area
    readonly property real maxTextHeight: 4 * metrics.lineSpacing + area.topPadding
                                          + area.bottomPadding

    implicitWidth: 200
    implicitHeight: Math.min(area.implicitHeight, root.maxTextHeight) + 2
    radius: 14
    color: PremiumTheme.cardGlass
    border.width: area.activeFocus ? 2 : 1
    border.color: area.activeFocus ? PremiumTheme.accent : PremiumTheme.border

    FontMetrics {
        id: metrics

        font: area.font
    }

    Flickable {
        id: flick

        anchors.fill: parent
        anchors.margins: 1
        clip: true
        contentWidth: width
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: flick.contentHeight > flick.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        TextArea.flickable: TextArea {
            id: area

            // Where a press started, to tell a tap from a drag that selects.
            property point pressedAt

            text: root.composer.text
            onTextChanged: {
                if (text !== root.composer.text)
                    root.composer.text = text
            }

            placeholderText: qsTr("Message Lumora AI... (Enter for new line, Ctrl+Enter to send)")
            placeholderTextColor: PremiumTheme.textSecondary
            color: PremiumTheme.textPrimary
            selectionColor: Qt.alpha(PremiumTheme.accent, 0.35)
            selectedTextColor: PremiumTheme.textPrimary
            font.pixelSize: Math.round(14 * PremiumTheme.textScale)
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            topPadding: 11
            bottomPadding: 11
            leftPadding: 14
            rightPadding: 14
            background: null

            Accessible.name: qsTr("Message")
            Accessible.description: placeholderText

            // A tap leaves the caret at the end, once the field has placed it where tapped.
            onPressed: event => pressedAt = Qt.point(event.x, event.y)
            onReleased: event => {
                if (Math.abs(event.x - pressedAt.x) + Math.abs(event.y - pressedAt.y) < 6)
                    Qt.callLater(area.moveCaretToEnd)
            }
            function moveCaretToEnd() {
                area.select(area.length, area.length)
            }

            // A picture on the clipboard (and no text) becomes a chip; text pastes as always.
            Keys.onPressed: event => {
                if (event.matches(StandardKey.Paste) && root.composer.pastePicture())
                    event.accepted = true
            }

            // Tab moves on, so the keyboard can leave the field.
            Keys.onTabPressed: event => {
                area.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                event.accepted = true
            }
            Keys.onBacktabPressed: event => {
                area.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                event.accepted = true
            }
        }
    }
}

import QtQuick
import Lumora

// The model's reasoning at the top of a reply. While the model thinks it is open and grows with
// the reasoning; once the answer begins it folds to one line, "Thought for N s", which a click
// (or Enter on the message) opens and closes.
Column {
    id: root

    required property ReplyContentModel content
    required property CopyActions copyActions
    // The answer has not begun: the reasoning is shown as it comes.
    property bool thinking: false
    // How long the model reasoned, in whole seconds; 0 when not known.
    property int seconds: 0
    // Opened by the user once folded.
    property bool open: false
    readonly property bool expanded: root.thinking || root.open
    readonly property string label: root.thinking ? qsTr("Thinking")
                                    : root.seconds > 0 ? qsTr("Thought for %n s", "", root.seconds)
                                                       : qsTr("Thoughts")

    function toggle() {
        if (!root.thinking)
            root.open = !root.open;
    }

    spacing: 6

    Item {
        objectName: "thinkingHeader"
        width: parent.width
        height: headerRow.implicitHeight + 4

        Accessible.role: root.thinking ? Accessible.StaticText : Accessible.Button
        Accessible.name: root.thinking ? root.label
                                       : (root.open ? qsTr("%1, expanded") : qsTr("%1, collapsed")).arg(root.label)
        Accessible.description: root.thinking ? "" : qsTr("Shows or hides the model's reasoning")
        Accessible.onPressAction: root.toggle()

        Row {
            id: headerRow

            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: root.thinking ? "psychology" : root.open ? "expand_more" : "chevron_right"
                size: 16
                color: PremiumTheme.textSecondary
            }
            Text {
                objectName: "thinkingLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                textFormat: Text.PlainText
                color: PremiumTheme.textSecondary
                font.family: "Inter Tight"
                font.pixelSize: Math.round(14 * PremiumTheme.textScale)
                font.weight: Font.DemiBold
            }
        }

        TapHandler {
            enabled: !root.thinking
            onTapped: root.toggle()
        }
        HoverHandler {
            enabled: !root.thinking
            cursorShape: Qt.PointingHandCursor
        }
    }

    Row {
        visible: root.expanded
        width: parent.width
        spacing: 10

        // A rule down the reasoning's left side sets it apart from the answer.
        Rectangle {
            width: 2
            height: reasoning.height
            radius: 1
            color: PremiumTheme.border
        }

        ReplyContent {
            id: reasoning

            objectName: "thinkingContent"
            width: parent.width - 12
            secondary: true
            copyActions: root.copyActions
            content: root.content
        }
    }
}

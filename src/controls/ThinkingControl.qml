pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Lumora

// How much the chosen model thinks, for a model that thinks: its own default, off, or a level
// where the server takes levels. The choice is the settings' and is kept.
ComboBox {
    id: root

    required property ModelCatalogue models
    required property Settings settings
    // Its icon only, where the bar is narrow; the choice then shows as a tip.
    property bool compact: false

    readonly property var choices: [
        { text: qsTr("Thinking: default"), value: "" },
        { text: qsTr("Off"), value: "off" },
        { text: qsTr("Low"), value: "low" },
        { text: qsTr("Medium"), value: "medium" },
        { text: qsTr("High"), value: "high" }
    ]
    readonly property var offered: root.models.thinkLevelsAccepted ? root.choices
                                                                   : root.choices.slice(0, 2)
    // A level the model is not asked for shows as the default.
    readonly property int chosenIndex: Math.max(
        0, root.offered.findIndex(choice => choice.value === root.settings.thinkMode))

    // As in the model selector: the box's own index follows the choice, and is put back where
    // the box moved it.
    function followChoice() {
        if (root.currentIndex !== root.chosenIndex)
            root.currentIndex = root.chosenIndex
    }
    onChosenIndexChanged: root.followChoice()
    onCurrentIndexChanged: Qt.callLater(root.followChoice)
    Component.onCompleted: root.followChoice()

    model: root.offered
    textRole: "text"
    valueRole: "value"
    displayText: root.offered[root.chosenIndex].text
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    leftPadding: 10
    rightPadding: 30

    onActivated: index => root.settings.thinkMode = root.offered[index].value

    Accessible.name: root.chosenIndex === 0 ? root.displayText : qsTr("Thinking: %1").arg(root.displayText)
    ToolTip.visible: root.compact && root.hovered && !root.popup.visible
    ToolTip.text: root.Accessible.name

    contentItem: Row {
        spacing: 6

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "psychology"
            size: 18
            color: PremiumTheme.textSecondary
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.compact
            text: root.displayText
            color: PremiumTheme.textPrimary
            font.pixelSize: Math.round(13 * PremiumTheme.textScale)
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
        }
    }

    indicator: Icon {
        x: root.width - width - 6
        y: (root.height - height) / 2
        name: "expand_more"
        color: PremiumTheme.textSecondary
    }

    background: Rectangle {
        implicitWidth: root.compact ? 64 : 176
        implicitHeight: 44
        radius: 12
        color: PremiumTheme.cardGlass
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? PremiumTheme.accent : PremiumTheme.border
    }

    delegate: ItemDelegate {
        id: entry

        required property var modelData
        required property int index

        width: ListView.view.width
        highlighted: root.highlightedIndex === entry.index
        Accessible.name: entry.modelData.text

        contentItem: Text {
            text: entry.modelData.text
            color: PremiumTheme.textPrimary
            font.pixelSize: Math.round(13 * PremiumTheme.textScale)
            font.weight: root.chosenIndex === entry.index ? Font.Bold : Font.Normal
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
        }

        background: Rectangle {
            color: entry.highlighted ? Qt.alpha(PremiumTheme.accent, 0.12) : "transparent"
            radius: 8
        }
    }

    popup: Popup {
        y: -height - 6
        width: Math.max(root.width, 176)
        height: contentItem.implicitHeight + topPadding + bottomPadding
        padding: 6

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: root.delegateModel
            currentIndex: root.highlightedIndex
            highlightMoveDuration: 0
        }

        background: Rectangle {
            radius: 12
            color: PremiumTheme.cardGlass
            border.color: PremiumTheme.border
        }
    }
}

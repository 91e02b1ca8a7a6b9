pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Lumora

// The model drop-down: the server's names as entries, then "Manage models…"; a chosen name that
// the list lacks stays on the face in the hint colour. While a pull runs, a thin bar along the
// box's foot shows how far it is.
ComboBox {
    id: root

    required property ModelCatalogue models
    required property ModelManager modelManager

    // "Manage models…" was chosen.
    signal manageRequested()

    readonly property var names: root.models.availableModels
    // The entry of the model questions go to. The face is drawn from it alone: the combo box
    // moves its own index when its entries change, and a binding on that index is then lost.
    readonly property int chosenIndex: root.names.indexOf(root.models.selectedModel)
    readonly property bool hasValue: root.chosenIndex >= 0

    // The combo box's own index (the entry marked in the list) follows the chosen one; where the
    // box moved it, it is put back once the box is done.
    function followChoice() {
        if (root.currentIndex !== root.chosenIndex)
            root.currentIndex = root.chosenIndex
    }
    onChosenIndexChanged: root.followChoice()
    onCurrentIndexChanged: Qt.callLater(root.followChoice)
    Component.onCompleted: root.followChoice()

    // With no models a single entry without a value; it is never chosen, since the selector
    // is disabled then.
    model: root.names.length > 0 ? root.names.concat([qsTr("Manage models…")])
                                  : [qsTr("No models available")]
    enabled: root.names.length > 0
    displayText: root.hasValue ? root.names[root.chosenIndex]
                               : root.models.selectedModel.length > 0
                                 ? root.models.selectedModel : qsTr("Select Model")
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    leftPadding: 12
    rightPadding: 32

    onActivated: index => {
        if (index < root.names.length)
            root.models.selectedModel = root.names[index]
        else
            root.manageRequested()
    }

    Accessible.name: qsTr("Model: %1").arg(root.displayText)
    // Not in the name: a name that changes with every percent would be read out each time.
    Accessible.description: root.modelManager.pulling
                            ? qsTr("Pulling %1, %2%").arg(root.modelManager.pullName)
                                  .arg(Math.floor(root.modelManager.pullFraction * 100)) : ""

    contentItem: Text {
        text: root.displayText
        color: root.hasValue ? PremiumTheme.textPrimary : PremiumTheme.textSecondary
        font.pixelSize: Math.round(13 * PremiumTheme.textScale)
        font.weight: Font.DemiBold
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    indicator: Icon {
        x: root.width - width - 8
        y: (root.height - height) / 2
        name: "expand_more"
        color: PremiumTheme.textSecondary
        opacity: root.enabled ? 1 : 0.5
    }

    background: Rectangle {
        implicitWidth: 180
        implicitHeight: 44
        radius: 12
        color: PremiumTheme.cardGlass
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? PremiumTheme.accent : PremiumTheme.border

        ProgressBar {
            id: pullMark

            objectName: "pullMark"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.bottomMargin: 5
            visible: root.modelManager.pulling
            from: 0
            to: 1
            value: root.modelManager.pullFraction
            Accessible.role: Accessible.ProgressBar
            Accessible.name: qsTr("Pull progress of %1: %2%").arg(root.modelManager.pullName)
                                                                .arg(Math.floor(pullMark.value * 100))

            background: Rectangle {
                implicitHeight: 3
                radius: 1.5
                color: Qt.alpha(PremiumTheme.textSecondary, 0.2)
            }
            contentItem: Item {
                implicitHeight: 3

                Rectangle {
                    width: pullMark.visualPosition * parent.width
                    height: parent.height
                    radius: 1.5
                    color: PremiumTheme.accent
                }
            }
        }
    }

    delegate: ItemDelegate {
        id: entry

        required property string modelData
        required property int index
        // The last entry opens the Models sheet; it is set apart from the names.
        readonly property bool manages: root.names.length > 0 && entry.index === root.names.length

        // What the server said the model can do; neither for a model it has not described.
        readonly property bool sees: root.names.length > 0
                                     && root.models.visionModels.includes(entry.modelData)
        readonly property bool thinks: root.names.length > 0
                                       && root.models.thinkingModels.includes(entry.modelData)

        width: ListView.view.width
        enabled: root.names.length > 0
        highlighted: root.highlightedIndex === entry.index
        Accessible.name: entry.modelData
        Accessible.description: [entry.sees ? qsTr("Sees images") : "",
                                 entry.thinks ? qsTr("Thinks") : ""].filter(t => t.length > 0).join(", ")

        contentItem: Row {
            spacing: 4

            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (marks.visible ? marks.width + parent.spacing : 0)
                text: entry.modelData
                color: entry.manages ? PremiumTheme.accent
                                     : root.names.length > 0 ? PremiumTheme.textPrimary
                                                             : ErrorTones.accent
                font.pixelSize: Math.round(13 * PremiumTheme.textScale)
                font.weight: root.chosenIndex === entry.index || entry.manages ? Font.Bold
                                                                               : Font.Normal
                elide: Text.ElideRight
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
            }

            Row {
                id: marks

                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                visible: entry.sees || entry.thinks

                CapabilityMark {
                    iconName: "visibility"
                    label: qsTr("Sees images")
                    visible: entry.sees
                }

                CapabilityMark {
                    iconName: "psychology"
                    label: qsTr("Thinks")
                    visible: entry.thinks
                }
            }
        }

        Rectangle {
            visible: entry.manages
            width: parent.width
            height: 1
            color: PremiumTheme.border
        }

        background: Rectangle {
            color: entry.highlighted ? Qt.alpha(PremiumTheme.accent, 0.12) : "transparent"
            radius: 8
        }
    }

    popup: Popup {
        y: -height - 6
        width: Math.max(root.width, 220)
        height: Math.min(contentItem.implicitHeight + topPadding + bottomPadding,
                         root.Window.height - 24)
        padding: 6

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: root.delegateModel
            currentIndex: root.highlightedIndex
            highlightMoveDuration: 0
            ScrollIndicator.vertical: ScrollIndicator {}
        }

        background: Rectangle {
            radius: 12
            color: PremiumTheme.cardGlass
            border.color: PremiumTheme.border
        }
    }
}

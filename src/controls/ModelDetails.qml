pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumora

// The chosen model's details, one click from the model selector: what the server said of it, a
// row for each thing it said.
IconTextButton {
    id: root

    required property ModelCatalogue models

    readonly property var rows: [
        { label: qsTr("Family"), value: root.models.selectedFamily },
        { label: qsTr("Parameters"), value: root.models.selectedParameterSize },
        { label: qsTr("Quantization"), value: root.models.selectedQuantization },
        { label: qsTr("Context length"), value: root.models.selectedContextLength > 0
              ? qsTr("%1 tokens").arg(
                  Number(root.models.selectedContextLength).toLocaleString(Qt.locale("en_US"), "f", 0))
              : "" }
    ].filter(row => row.value.length > 0)

    text: qsTr("Model details")
    iconName: "info"
    showLabel: false
    boxSize: 44
    radius: 12
    iconSize: 20
    fill: PremiumTheme.cardGlass
    outline: PremiumTheme.border

    // The tip would lie over the details it names.
    ToolTip.visible: root.hovered && !details.visible

    onClicked: details.open()
    Keys.onReturnPressed: details.open()
    Keys.onEnterPressed: details.open()

    Popup {
        id: details

        y: -height - 6
        padding: 14
        focus: true

        contentItem: ColumnLayout {
            spacing: 8

            Accessible.role: Accessible.Dialog
            Accessible.name: qsTr("Details of %1").arg(root.models.selectedModel)

            Text {
                Layout.maximumWidth: 320
                text: root.models.selectedModel
                color: PremiumTheme.textPrimary
                font.pixelSize: Math.round(14 * PremiumTheme.textScale)
                font.weight: Font.Bold
                elide: Text.ElideRight
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            GridLayout {
                columns: 2
                columnSpacing: 16
                rowSpacing: 6

                Repeater {
                    model: root.rows

                    Text {
                        required property var modelData
                        required property int index

                        Layout.row: index
                        Layout.column: 0
                        text: modelData.label
                        color: PremiumTheme.textSecondary
                        font.pixelSize: Math.round(13 * PremiumTheme.textScale)
                        textFormat: Text.PlainText
                        Accessible.ignored: true
                    }
                }

                Repeater {
                    model: root.rows

                    Text {
                        required property var modelData
                        required property int index

                        Layout.row: index
                        Layout.column: 1
                        Layout.maximumWidth: 220
                        text: modelData.value
                        color: PremiumTheme.textPrimary
                        font.pixelSize: Math.round(13 * PremiumTheme.textScale)
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        Accessible.name: modelData.label + ": " + modelData.value
                    }
                }
            }
        }

        background: Rectangle {
            radius: 12
            color: PremiumTheme.cardGlass
            border.color: PremiumTheme.border
        }
    }
}

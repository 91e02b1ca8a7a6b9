pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Lumora

// A choice of a sheet: a drop-down list of labels, framed like the sheet's other fields, named
// for screen readers "<name>: <choice>".
ComboBox {
    id: root

    required property string accessibleName

    focusPolicy: Qt.StrongFocus
    leftPadding: 14
    rightPadding: 36
    implicitHeight: 46
    Accessible.name: root.accessibleName + ": " + root.displayText

    contentItem: Text {
        text: root.displayText
        color: PremiumTheme.textPrimary
        font.pixelSize: Math.round(14 * PremiumTheme.textScale)
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    indicator: Icon {
        x: root.width - width - 10
        y: (root.height - height) / 2
        name: "expand_more"
        color: PremiumTheme.textSecondary
    }

    background: Rectangle {
        radius: 12
        color: Qt.alpha(PremiumTheme.surfaceAccent, 0.10)
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? PremiumTheme.accent : PremiumTheme.border
    }

    delegate: ItemDelegate {
        id: choice

        required property string modelData
        required property int index

        width: ListView.view.width
        highlighted: root.highlightedIndex === choice.index
        Accessible.name: choice.modelData

        contentItem: Text {
            text: choice.modelData
            color: PremiumTheme.textPrimary
            font.pixelSize: Math.round(14 * PremiumTheme.textScale)
            font.weight: root.currentIndex === choice.index ? Font.Bold : Font.Normal
            verticalAlignment: Text.AlignVCenter
        }

        background: Rectangle {
            radius: 8
            color: choice.highlighted ? Qt.alpha(PremiumTheme.accent, 0.12) : "transparent"
        }
    }

    popup: Popup {
        y: root.height + 4
        width: root.width
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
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

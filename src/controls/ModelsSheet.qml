pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumora

// The Models sheet: pull a model by name, the server's models with what they are and a delete
// each, the models in its memory with an unload each. The lists are asked for while it is open;
// a pull goes on after it closes.
Popup {
    id: root

    required property ModelManager modelManager

    // The model a delete waits to be confirmed for.
    property string deleting: ""

    objectName: "modelsSheet"
    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(parent ? parent.width - 32 : 720, 720)
    height: Math.min(implicitHeight, parent ? parent.height - 32 : implicitHeight)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    padding: 24
    topPadding: 20

    onAboutToShow: {
        root.modelManager.watching = true
        scroller.contentY = 0
        pullField.forceActiveFocus()
    }
    onClosed: {
        root.modelManager.watching = false
        confirm.close()
    }

    Overlay.modal: Rectangle {
        color: Qt.alpha("#000000", 0.35)
    }

    background: Rectangle {
        color: PremiumTheme.cardGlass
        radius: 20
        border.color: PremiumTheme.border
    }

    // A heading of the sheet's column.
    component Heading: Text {
        Layout.fillWidth: true
        Layout.topMargin: 10
        color: PremiumTheme.textPrimary
        font.pixelSize: Math.round(15 * PremiumTheme.textScale)
        font.weight: Font.Bold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    // A line of the sheet that says what went wrong.
    component Problem: Text {
        Layout.fillWidth: true
        visible: text.length > 0
        color: ErrorTones.text
        font.pixelSize: Math.round(13 * PremiumTheme.textScale)
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // A quiet line: details, or that a list is empty.
    component Quiet: Text {
        Layout.fillWidth: true
        color: PremiumTheme.textSecondary
        font.pixelSize: Math.round(12 * PremiumTheme.textScale)
        elide: Text.ElideRight
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // One row of a list of models: the name, its lines, and one action.
    component ModelRow: Rectangle {
        id: row

        required property string name
        property alias lines: linesColumn.data
        property alias action: actionSlot.data

        Layout.fillWidth: true
        implicitHeight: rowLayout.implicitHeight + 20
        radius: 12
        color: Qt.alpha(PremiumTheme.surfaceAccent, 0.08)
        border.color: PremiumTheme.border

        RowLayout {
            id: rowLayout

            anchors.fill: parent
            anchors.margins: 10
            anchors.leftMargin: 14
            spacing: 8

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    Layout.fillWidth: true
                    text: row.name
                    color: PremiumTheme.textPrimary
                    font.pixelSize: Math.round(14 * PremiumTheme.textScale)
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                ColumnLayout {
                    id: linesColumn

                    Layout.fillWidth: true
                    spacing: 2
                }
            }

            Item {
                id: actionSlot

                implicitWidth: childrenRect.width
                implicitHeight: childrenRect.height
            }
        }
    }

    contentItem: Flickable {
        id: scroller

        implicitWidth: column.implicitWidth
        implicitHeight: column.implicitHeight
        contentWidth: width
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        ScrollBar.vertical: ScrollBar {
            parent: scroller.parent
            x: scroller.x + scroller.width + (root.rightPadding - width) / 2
            y: scroller.y
            height: scroller.height
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn
                                                             : ScrollBar.AlwaysOff
        }

        ColumnLayout {
            id: column

            width: scroller.width
            spacing: 8

            RowLayout {
                Layout.fillWidth: true

                Text {
                    Layout.fillWidth: true
                    text: qsTr("Models")
                    color: PremiumTheme.textPrimary
                    font.pixelSize: Math.round(22 * PremiumTheme.textScale)
                    font.weight: Font.ExtraBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                IconTextButton {
                    iconName: "close"
                    iconSize: 22
                    accessibleName: qsTr("Close models")
                    onClicked: root.close()
                }
            }

            Heading {
                text: qsTr("Pull a model")
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                TextField {
                    id: pullField

                    objectName: "pullField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Model name, like “llama3.2:3b” or “hf.co/…”")
                    placeholderTextColor: PremiumTheme.textSecondary
                    color: PremiumTheme.textPrimary
                    selectionColor: Qt.alpha(PremiumTheme.accent, 0.35)
                    selectedTextColor: PremiumTheme.textPrimary
                    font.pixelSize: Math.round(14 * PremiumTheme.textScale)
                    leftPadding: 14
                    rightPadding: 14
                    selectByMouse: true
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    Accessible.name: qsTr("Model to pull")
                    Accessible.description: placeholderText
                    onAccepted: pullButton.start()

                    background: Rectangle {
                        implicitHeight: 44
                        radius: 12
                        color: Qt.alpha(PremiumTheme.surfaceAccent, 0.10)
                        border.width: pullField.activeFocus ? 2 : 1
                        border.color: pullField.activeFocus ? PremiumTheme.accent
                                                            : PremiumTheme.border
                    }
                }

                IconTextButton {
                    id: pullButton

                    function start() {
                        if (!pullButton.enabled)
                            return
                        root.modelManager.pull(pullField.text)
                        pullField.text = ""
                    }

                    objectName: "pullButton"
                    text: qsTr("Pull")
                    iconName: "download"
                    enabled: pullField.text.trim().length > 0 && !root.modelManager.pulling
                    tint: enabled ? "white" : PremiumTheme.textSecondary
                    fill: enabled ? PremiumTheme.accent : Qt.alpha(PremiumTheme.textSecondary, 0.15)
                    radius: 12
                    onClicked: pullButton.start()
                }
            }

            // The pull under way, or how the last one ended.
            Rectangle {
                objectName: "pullPanel"
                Layout.fillWidth: true
                visible: root.modelManager.pullState !== ModelManager.Idle
                implicitHeight: pullColumn.implicitHeight + 24
                radius: 12
                color: root.modelManager.pullState === ModelManager.Failed
                       ? ErrorTones.fill : Qt.alpha(PremiumTheme.surfaceAccent, 0.08)
                border.color: root.modelManager.pullState === ModelManager.Failed
                              ? ErrorTones.outline : PremiumTheme.border

                ColumnLayout {
                    id: pullColumn

                    anchors.fill: parent
                    anchors.margins: 12
                    anchors.leftMargin: 14
                    spacing: 6

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8

                        Text {
                            objectName: "pullTitle"
                            Layout.fillWidth: true
                            // The server's status means something only while it is the last
                            // word: a failure's reason says the rest.
                            text: root.modelManager.pullName
                                  + (root.modelManager.pulling && root.modelManager.pullStatus.length > 0
                                     ? " — " + root.modelManager.pullStatus : "")
                            color: PremiumTheme.textPrimary
                            font.pixelSize: Math.round(14 * PremiumTheme.textScale)
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }

                        IconTextButton {
                            objectName: "cancelPull"
                            visible: root.modelManager.pulling
                            text: qsTr("Cancel")
                            accessibleName: qsTr("Cancel pull")
                            iconName: "close"
                            outline: PremiumTheme.border
                            onClicked: root.modelManager.cancelPull()
                        }

                        IconTextButton {
                            objectName: "dismissPull"
                            visible: !root.modelManager.pulling
                            iconName: "close"
                            accessibleName: qsTr("Dismiss")
                            tip: qsTr("Dismiss")
                            onClicked: root.modelManager.dismissPull()
                        }
                    }

                    ProgressBar {
                        id: bar

                        objectName: "pullProgress"
                        Layout.fillWidth: true
                        visible: root.modelManager.pulling
                                 || root.modelManager.pullState === ModelManager.Succeeded
                        from: 0
                        to: 1
                        value: root.modelManager.pullFraction
                        // Qt 6.4 gives a progress bar no value for assistive tools to read:
                        // the value is in its name.
                        Accessible.role: Accessible.ProgressBar
                        Accessible.name: qsTr("Pull progress of %1: %2%").arg(root.modelManager.pullName)
                                                                            .arg(Math.floor(bar.value * 100))

                        background: Rectangle {
                            implicitHeight: 8
                            radius: 4
                            color: Qt.alpha(PremiumTheme.textSecondary, 0.18)
                        }
                        contentItem: Item {
                            implicitHeight: 8

                            Rectangle {
                                width: bar.visualPosition * parent.width
                                height: parent.height
                                radius: 4
                                color: PremiumTheme.accent
                            }
                        }
                    }

                    Quiet {
                        objectName: "pullFigures"
                        visible: text.length > 0
                        text: root.modelManager.pullFigures
                    }

                    Text {
                        objectName: "pullMessage"
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: root.modelManager.pullMessage
                        color: root.modelManager.pullState === ModelManager.Failed
                               ? ErrorTones.text : PremiumTheme.textSecondary
                        font.pixelSize: Math.round(13 * PremiumTheme.textScale)
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            Heading {
                text: qsTr("On this server")
            }

            Problem {
                objectName: "modelsNotice"
                text: root.modelManager.notice
            }

            Problem {
                text: root.modelManager.listProblem
            }

            Quiet {
                visible: installedRepeater.count === 0 && root.modelManager.listProblem.length === 0
                text: qsTr("The server has no models yet. Pull one above.")
            }

            Repeater {
                id: installedRepeater

                model: root.modelManager.installed

                ModelRow {
                    id: installedRow

                    required property string details
                    required property string changed

                    lines: [
                        Quiet {
                            visible: text.length > 0
                            text: installedRow.details
                        },
                        Quiet {
                            visible: text.length > 0
                            text: installedRow.changed
                        }
                    ]
                    action: IconTextButton {
                        objectName: "deleteModel"
                        iconName: "delete"
                        accessibleName: qsTr("Delete %1").arg(installedRow.name)
                        tip: accessibleName
                        onClicked: {
                            root.deleting = installedRow.name
                            confirm.open()
                        }
                    }
                }
            }

            Heading {
                text: qsTr("Loaded in memory")
            }

            Problem {
                text: root.modelManager.loadedProblem
            }

            Quiet {
                visible: loadedRepeater.count === 0 && root.modelManager.loadedProblem.length === 0
                text: qsTr("No model is loaded now.")
            }

            Repeater {
                id: loadedRepeater

                model: root.modelManager.loaded

                ModelRow {
                    id: loadedRow

                    required property string details

                    lines: [
                        Quiet {
                            visible: text.length > 0
                            text: loadedRow.details
                        }
                    ]
                    action: IconTextButton {
                        objectName: "unloadModel"
                        text: qsTr("Unload")
                        iconName: "eject"
                        accessibleName: qsTr("Unload %1").arg(loadedRow.name)
                        outline: PremiumTheme.border
                        onClicked: root.modelManager.unload(loadedRow.name)
                    }
                }
            }
        }
    }

    // The delete asks first, naming the model.
    Popup {
        id: confirm

        objectName: "deleteConfirmation"
        parent: Overlay.overlay
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape
        width: Math.min(parent ? parent.width - 48 : 420, 420)
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        padding: 22

        onOpened: keep.forceActiveFocus()

        Overlay.modal: Rectangle {
            color: Qt.alpha("#000000", 0.25)
        }

        background: Rectangle {
            color: PremiumTheme.cardGlass
            radius: 18
            border.color: PremiumTheme.border
        }

        contentItem: ColumnLayout {
            spacing: 12

            Accessible.role: Accessible.Dialog
            Accessible.name: confirmTitle.text

            Text {
                id: confirmTitle

                objectName: "deleteTitle"
                Layout.fillWidth: true
                text: qsTr("Delete “%1”?").arg(root.deleting)
                color: PremiumTheme.textPrimary
                font.pixelSize: Math.round(18 * PremiumTheme.textScale)
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Text {
                Layout.fillWidth: true
                text: qsTr("Its files are removed from the server's disk. Using it again means pulling it again.")
                color: PremiumTheme.textSecondary
                font.pixelSize: Math.round(13 * PremiumTheme.textScale)
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8

                IconTextButton {
                    id: keep

                    objectName: "keepModel"
                    text: qsTr("Cancel")
                    accessibleName: qsTr("Keep %1").arg(root.deleting)
                    tint: PremiumTheme.textSecondary
                    outline: PremiumTheme.border
                    onClicked: confirm.close()
                }

                IconTextButton {
                    objectName: "confirmDelete"
                    text: qsTr("Delete")
                    iconName: "delete"
                    accessibleName: qsTr("Delete %1").arg(root.deleting)
                    tint: "white"
                    fill: ErrorTones.accent
                    onClicked: {
                        root.modelManager.deleteModel(root.deleting)
                        confirm.close()
                    }
                }
            }
        }
    }
}

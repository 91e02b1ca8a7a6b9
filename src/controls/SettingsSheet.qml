pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumora

// The settings sheet, rising from the bottom. It edits pending copies; only "Save settings"
// hands them to the state, and any other way of closing drops them.
//
// The sheet's place is a binding that nothing writes: flush with the window's bottom edge, at
// most the window's height less a gap (its content scrolls where the window is lower than the
// sheet). The rise and the fall move only what is drawn (`slide`, a translation). A popup moved
// across the window's edge is cut to fit by Qt's popup positioning, which used to leave a sheet
// that had slid out with its height cut to the few pixels still inside: every later opening
// showed no more than that.
Popup {
    id: root

    required property Settings settings
    required property StateStore store
    required property ModelCatalogue models
    required property ModelManager modelManager

    // "Manage models…" was pressed.
    signal manageModelsRequested()

    property bool pendingDark: false
    property bool pendingFollowsSystem: false
    property int pendingWindow: 12
    property int pendingModelContext: 0
    property bool pendingFigures: false
    property bool pendingAttachmentsSent: false
    property bool pendingNotify: true
    property bool pendingColourCode: false
    // The control an opening asks for (see openAt); it takes the keys once the sheet is open.
    property string wantedControl: ""

    // Opens the sheet with `control` ("modelContext") in view and holding the keys.
    function openAt(control) {
        root.wantedControl = control
        root.open()
    }
    // The save this sheet waits for before it closes; none while -1.
    property int awaitedSave: -1
    // How far below its place the sheet is drawn, while it rises or falls.
    property real slide: 0
    // The space left above the sheet when the window is lower than the sheet.
    readonly property int topGap: 16

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(parent ? parent.width : 560, 560)
    height: Math.min(implicitHeight, parent ? parent.height - root.topGap : implicitHeight)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 24
    topPadding: 20

    onAboutToShow: {
        root.pendingDark = root.settings.isDarkTheme
        root.pendingFollowsSystem = root.settings.themeFollowsSystem
        root.pendingWindow = root.settings.contextWindow
        root.pendingModelContext = root.settings.modelContext
        root.pendingFigures = root.settings.showAnswerFigures
        root.pendingAttachmentsSent = root.settings.attachmentsSent
        root.pendingNotify = root.settings.notifyWhenAnswered
        root.pendingColourCode = root.settings.colourCode
        urlField.text = root.settings.endpoint
        keyField.text = ApiKeyStore.key
        showKey.checked = false
        root.awaitedSave = -1
        root.modelManager.checkVersion()
        // Each opening starts at the top, with no control holding the keys yet.
        scroller.contentY = 0
        scroller.focus = true
    }
    // Whatever the transitions did, an open sheet is in its place and a closed one starts there.
    onOpened: {
        root.slide = 0
        if (root.wantedControl === "modelContext")
            modelContextBox.forceActiveFocus()
        root.wantedControl = ""
    }
    onClosed: {
        root.slide = 0
        urlField.text = ""
        keyField.text = ""
    }

    enter: Transition {
        NumberAnimation {
            property: "slide"
            from: root.height
            to: 0
            duration: 260
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "slide"
            from: 0
            to: root.height
            duration: 200
            easing.type: Easing.InCubic
        }
    }

    Overlay.modal: Rectangle {
        color: Qt.alpha("#000000", 0.35)
    }

    // One section of the sheet's column: its heading, then its controls. A new setting is one
    // more Section there, its controls framed by a FieldFrame.
    component Section: ColumnLayout {
        id: section

        required property string title

        Layout.fillWidth: true
        spacing: 10

        Text {
            Layout.topMargin: 8
            text: section.title
            color: PremiumTheme.textPrimary
            font.pixelSize: Math.round(14 * PremiumTheme.textScale)
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    // The frame of a field of a section, lit while the field has the keyboard focus.
    component FieldFrame: Rectangle {
        id: frame

        property bool lit: false

        implicitHeight: 46
        radius: 12
        color: Qt.alpha(PremiumTheme.surfaceAccent, 0.10)
        border.width: frame.lit ? 2 : 1
        border.color: frame.lit ? PremiumTheme.accent : PremiumTheme.border
    }

    Connections {
        target: root.store

        function onSettingsSaved(request) {
            if (request === root.awaitedSave && root.opened)
                root.close()
        }
    }

    // A control that takes the keyboard focus is scrolled into view.
    Connections {
        target: root.opened ? scroller.Window.window : null

        function onActiveFocusItemChanged() {
            const item = scroller.Window.activeFocusItem
            if (!item || !scroller.contentItem || scroller.contentHeight <= scroller.height)
                return
            let inside = false
            for (let up = item; up; up = up.parent) {
                if (up === scroller.contentItem) {
                    inside = true
                    break
                }
            }
            if (!inside)
                return
            const top = item.mapToItem(scroller.contentItem, 0, 0).y
            if (top < scroller.contentY)
                scroller.contentY = Math.max(0, top - 8)
            else if (top + item.height > scroller.contentY + scroller.height)
                scroller.contentY = Math.min(scroller.contentHeight - scroller.height,
                                             top + item.height - scroller.height + 8)
        }
    }

    background: Rectangle {
        color: PremiumTheme.cardGlass
        radius: 24
        border.color: PremiumTheme.border
        transform: Translate {
            y: root.slide
        }

        // Square bottom corners: the sheet sits on the window's edge.
        Rectangle {
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 1
            anchors.bottomMargin: 0
            height: parent.radius
            color: parent.color
        }
    }

    contentItem: Flickable {
        id: scroller

        objectName: "settingsScroller"
        implicitWidth: column.implicitWidth
        implicitHeight: column.implicitHeight
        contentWidth: width
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        transform: Translate {
            y: root.slide
        }
        // Shown whenever there is more below, so that "Save settings" can be found; in the
        // sheet's right padding, clear of the controls.
        ScrollBar.vertical: ScrollBar {
            parent: scroller.parent
            x: scroller.x + scroller.width + (root.rightPadding - width) / 2
            y: scroller.y
            height: scroller.height
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn
                                                             : ScrollBar.AlwaysOff
            transform: Translate {
                y: root.slide
            }
        }

        ColumnLayout {
            id: column

            width: scroller.width
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: 6

                Text {
                    Layout.fillWidth: true
                    text: qsTr("Settings")
                    color: PremiumTheme.textPrimary
                    font.pixelSize: Math.round(22 * PremiumTheme.textScale)
                    font.weight: Font.ExtraBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                IconTextButton {
                    iconName: "close"
                    iconSize: 22
                    accessibleName: qsTr("Close settings")
                    onClicked: root.close()
                }
            }

            // Appearance: the pending theme, shown at once in the label only. Under it, the
            // choice to take the system's theme instead; the switch then shows the system's.
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: appearanceColumn.implicitHeight + 28
                radius: 16
                color: Qt.alpha(PremiumTheme.surfaceAccent, 0.10)
                border.color: PremiumTheme.border

                ColumnLayout {
                    id: appearanceColumn

                    anchors.fill: parent
                    anchors.margins: 14
                    anchors.leftMargin: 16
                    spacing: 8

                    RowLayout {
                        id: appearance

                        Layout.fillWidth: true

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2

                            Text {
                                Layout.fillWidth: true
                                text: qsTr("Appearance")
                                color: PremiumTheme.textPrimary
                                font.pixelSize: Math.round(15 * PremiumTheme.textScale)
                                font.weight: Font.Bold
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }

                            Text {
                                objectName: "themeLabel"
                                Layout.fillWidth: true
                                text: !root.pendingFollowsSystem
                                      ? (root.pendingDark ? qsTr("Dark theme") : qsTr("Light theme"))
                                      : root.settings.systemIsDark ? qsTr("Dark theme, as the system's")
                                                                   : qsTr("Light theme, as the system's")
                                color: PremiumTheme.textSecondary
                                font.pixelSize: Math.round(13 * PremiumTheme.textScale)
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }

                        Switch {
                            id: themeSwitch

                            objectName: "themeSwitch"
                            checked: root.pendingFollowsSystem ? root.settings.systemIsDark
                                                               : root.pendingDark
                            enabled: !root.pendingFollowsSystem
                            opacity: themeSwitch.enabled ? 1 : 0.5
                            focusPolicy: Qt.StrongFocus
                            // The track alone, flush with the card's edge.
                            padding: 0
                            implicitWidth: themeSwitch.indicator.implicitWidth
                            implicitHeight: themeSwitch.indicator.implicitHeight
                            contentItem: Item {}
                            Accessible.name: qsTr("Dark theme")
                            onToggled: root.pendingDark = themeSwitch.checked

                            indicator: Rectangle {
                                implicitWidth: 48
                                implicitHeight: 28
                                x: themeSwitch.width - width
                                y: (themeSwitch.height - height) / 2
                                radius: height / 2
                                color: themeSwitch.checked ? PremiumTheme.accent
                                                           : Qt.alpha(PremiumTheme.textSecondary, 0.25)
                                border.width: themeSwitch.visualFocus ? 2 : 0
                                border.color: PremiumTheme.textPrimary

                                Rectangle {
                                    width: 22
                                    height: 22
                                    radius: 11
                                    y: 3
                                    x: themeSwitch.checked ? parent.width - width - 3 : 3
                                    color: "white"

                                    Behavior on x {
                                        NumberAnimation {
                                            duration: 120
                                        }
                                    }
                                }
                            }
                        }
                    }

                    CheckBox {
                        id: followSystemBox

                        objectName: "followSystemBox"
                        text: qsTr("Same as the system")
                        checked: root.pendingFollowsSystem
                        focusPolicy: Qt.StrongFocus
                        padding: 0
                        Accessible.name: text
                        onToggled: root.pendingFollowsSystem = followSystemBox.checked

                        contentItem: Text {
                            leftPadding: followSystemBox.indicator.width + 8
                            text: followSystemBox.text
                            color: PremiumTheme.textPrimary
                            font.pixelSize: Math.round(14 * PremiumTheme.textScale)
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }

            Section {
                title: qsTr("Context window")

                ComboBox {
                    id: windowBox

                    readonly property var options: root.settings.contextWindowOptions

                    Layout.fillWidth: true
                    model: windowBox.options.map(n => qsTr("%n messages", "", n))
                    // A restored window that is not one of the choices still shows, without an
                    // entry.
                    currentIndex: windowBox.options.indexOf(root.pendingWindow)
                    displayText: qsTr("%n messages", "", root.pendingWindow)
                    focusPolicy: Qt.StrongFocus
                    leftPadding: 14
                    rightPadding: 36
                    Accessible.name: qsTr("Context window: %1").arg(windowBox.displayText)
                    onActivated: index => root.pendingWindow = windowBox.options[index]

                    contentItem: Text {
                        text: windowBox.displayText
                        color: PremiumTheme.textPrimary
                        font.pixelSize: Math.round(14 * PremiumTheme.textScale)
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }

                    indicator: Icon {
                        x: windowBox.width - width - 10
                        y: (windowBox.height - height) / 2
                        name: "expand_more"
                        color: PremiumTheme.textSecondary
                    }

                    background: FieldFrame {
                        lit: windowBox.visualFocus
                    }

                    delegate: ItemDelegate {
                        id: choice

                        required property string modelData
                        required property int index

                        width: ListView.view.width
                        highlighted: windowBox.highlightedIndex === choice.index
                        Accessible.name: choice.modelData

                        contentItem: Text {
                            text: choice.modelData
                            color: PremiumTheme.textPrimary
                            font.pixelSize: Math.round(14 * PremiumTheme.textScale)
                            font.weight: windowBox.currentIndex === choice.index ? Font.Bold
                                                                                 : Font.Normal
                            verticalAlignment: Text.AlignVCenter
                        }

                        background: Rectangle {
                            radius: 8
                            color: choice.highlighted ? Qt.alpha(PremiumTheme.accent, 0.12)
                                                      : "transparent"
                        }
                    }

                    popup: Popup {
                        y: windowBox.height + 4
                        width: windowBox.width
                        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
                        padding: 6

                        contentItem: ListView {
                            clip: true
                            implicitHeight: contentHeight
                            model: windowBox.delegateModel
                            currentIndex: windowBox.highlightedIndex
                            highlightMoveDuration: 0
                        }

                        background: Rectangle {
                            radius: 12
                            color: PremiumTheme.cardGlass
                            border.color: PremiumTheme.border
                        }
                    }
                }
            }

            Section {
                title: qsTr("Model context (tokens)")

                SheetChoice {
                    id: modelContextBox

                    objectName: "modelContextBox"
                    // The sizes offered: the model's own context caps them when it is known.
                    readonly property int limit: root.models.selectedContextLength
                    readonly property var sizes: [0].concat(root.settings.modelContextOptions.filter(
                        n => modelContextBox.limit <= 0 || n <= modelContextBox.limit))

                    Layout.fillWidth: true
                    accessibleName: qsTr("Model context")
                    model: modelContextBox.sizes.map(n => n === 0 ? qsTr("Server default")
                                                                  : (n / 1024) + "k")
                    currentIndex: Math.max(0, modelContextBox.sizes.indexOf(root.pendingModelContext))
                    onActivated: index => root.pendingModelContext = modelContextBox.sizes[index]
                }

                Text {
                    Layout.fillWidth: true
                    text: qsTr("How much of the conversation the model can read at once. Changing it makes the server load the model again.")
                    wrapMode: Text.Wrap
                    color: PremiumTheme.textSecondary
                    font.pixelSize: Math.round(12 * PremiumTheme.textScale)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            Section {
                title: qsTr("Answer figures")

                CheckBox {
                    id: figuresBox

                    objectName: "figuresBox"
                    text: qsTr("Show answer figures")
                    checked: root.pendingFigures
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: text
                    onToggled: root.pendingFigures = figuresBox.checked

                    contentItem: Text {
                        leftPadding: figuresBox.indicator.width + 8
                        text: figuresBox.text
                        color: PremiumTheme.textPrimary
                        font.pixelSize: Math.round(14 * PremiumTheme.textScale)
                        verticalAlignment: Text.AlignVCenter
                    }
                }

                Text {
                    Layout.fillWidth: true
                    text: qsTr("Tokens, speed and time, in small text under each finished reply.")
                    wrapMode: Text.Wrap
                    color: PremiumTheme.textSecondary
                    font.pixelSize: Math.round(12 * PremiumTheme.textScale)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            Section {
                title: qsTr("Code")

                CheckBox {
                    id: colourCodeBox

                    objectName: "colourCodeBox"
                    text: qsTr("Colour code by language")
                    checked: root.pendingColourCode
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: text
                    onToggled: root.pendingColourCode = colourCodeBox.checked

                    contentItem: Text {
                        leftPadding: colourCodeBox.indicator.width + 8
                        text: colourCodeBox.text
                        color: PremiumTheme.textPrimary
                        font.pixelSize: Math.round(14 * PremiumTheme.textScale)
                        verticalAlignment: Text.AlignVCenter
                    }
                }

                Text {
                    Layout.fillWidth: true
                    text: qsTr("Keywords, strings, comments and numbers in their own colours, by the language named above the block (or a sure guess when none is).")
                    wrapMode: Text.Wrap
                    color: PremiumTheme.textSecondary
                    font.pixelSize: Math.round(12 * PremiumTheme.textScale)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            Section {
                title: qsTr("Notices")

                CheckBox {
                    id: notifyBox

                    objectName: "notifyBox"
                    text: qsTr("Tell me when an answer is ready")
                    checked: root.pendingNotify
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: text
                    onToggled: root.pendingNotify = notifyBox.checked

                    contentItem: Text {
                        leftPadding: notifyBox.indicator.width + 8
                        text: notifyBox.text
                        color: PremiumTheme.textPrimary
                        font.pixelSize: Math.round(14 * PremiumTheme.textScale)
                        verticalAlignment: Text.AlignVCenter
                    }
                }

                Text {
                    Layout.fillWidth: true
                    // One literal, for the translation tools.
                    text: qsTr("A desktop notice when a reply ends while the window is in the background; clicking it opens that conversation.")
                    wrapMode: Text.Wrap
                    color: PremiumTheme.textSecondary
                    font.pixelSize: Math.round(12 * PremiumTheme.textScale)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            Section {
                title: qsTr("Ollama base URL")

                TextField {
                    id: urlField

                    objectName: "urlField"
                    Layout.fillWidth: true
                    placeholderText: root.settings.defaultEndpoint
                    placeholderTextColor: PremiumTheme.textSecondary
                    color: PremiumTheme.textPrimary
                    selectionColor: Qt.alpha(PremiumTheme.accent, 0.35)
                    selectedTextColor: PremiumTheme.textPrimary
                    font.pixelSize: Math.round(14 * PremiumTheme.textScale)
                    leftPadding: 14
                    rightPadding: 14
                    selectByMouse: true
                    inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                    Accessible.name: qsTr("Ollama base URL")

                    background: FieldFrame {
                        lit: urlField.activeFocus
                    }
                }

                // Which server the saved base URL reaches, or why none.
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    Text {
                        objectName: "serverVersion"
                        Layout.fillWidth: true
                        text: root.modelManager.serverVersion
                        color: root.modelManager.connected ? PremiumTheme.textSecondary
                                                           : ErrorTones.text
                        font.pixelSize: Math.round(12 * PremiumTheme.textScale)
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }

                    IconTextButton {
                        objectName: "manageModels"
                        text: qsTr("Manage models…")
                        iconName: "tune"
                        tint: PremiumTheme.accent
                        outline: PremiumTheme.border
                        onClicked: root.manageModelsRequested()
                    }
                }
            }

            Section {
                title: qsTr("API key (optional)")

                // Masked unless the eye is on; sent to the model server only.
                TextField {
                    id: keyField

                    objectName: "apiKeyField"
                    Layout.fillWidth: true
                    echoMode: showKey.checked ? TextInput.Normal : TextInput.Password
                    placeholderText: qsTr("For a server behind an authenticating proxy")
                    placeholderTextColor: PremiumTheme.textSecondary
                    color: PremiumTheme.textPrimary
                    selectionColor: Qt.alpha(PremiumTheme.accent, 0.35)
                    selectedTextColor: PremiumTheme.textPrimary
                    font.pixelSize: Math.round(14 * PremiumTheme.textScale)
                    leftPadding: 14
                    rightPadding: showKey.width + 10
                    selectByMouse: true
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                                      | Qt.ImhNoAutoUppercase
                    Accessible.name: qsTr("API key (optional)")
                    Accessible.description: placeholderText

                    background: FieldFrame {
                        lit: keyField.activeFocus
                    }

                    IconTextButton {
                        id: showKey

                        objectName: "showApiKey"
                        anchors.right: parent.right
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        checkable: true
                        iconName: showKey.checked ? "visibility_off" : "visibility"
                        accessibleName: showKey.checked ? qsTr("Hide API key") : qsTr("Show API key")
                        tip: showKey.accessibleName
                    }
                }

                Text {
                    objectName: "apiKeyRunOnly"
                    Layout.fillWidth: true
                    visible: ApiKeyStore.runOnly
                    text: qsTr("No keychain service found: the API key is kept for this run only.")
                    color: PremiumTheme.textSecondary
                    font.pixelSize: Math.round(12 * PremiumTheme.textScale)
                    elide: Text.ElideRight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            Section {
                title: qsTr("Attached files")

                SheetChoice {
                    id: attachmentsBox

                    objectName: "attachmentsBox"
                    Layout.fillWidth: true
                    accessibleName: qsTr("Attached files")
                    model: [qsTr("Shown only"), qsTr("Sent with the question")]
                    currentIndex: root.pendingAttachmentsSent ? 1 : 0
                    onActivated: index => root.pendingAttachmentsSent = index === 1
                }

                Text {
                    Layout.fillWidth: true
                    text: root.pendingAttachmentsSent
                          ? qsTr("The text of attached text files and PDFs goes into the prompt, before the question.")
                          : qsTr("Attached files are listed only; nothing is read or sent.")
                    wrapMode: Text.Wrap
                    color: PremiumTheme.textSecondary
                    font.pixelSize: Math.round(12 * PremiumTheme.textScale)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            AbstractButton {
                id: saveButton

                Layout.fillWidth: true
                Layout.topMargin: 12
                text: qsTr("Save settings")
                focusPolicy: Qt.StrongFocus
                Accessible.name: text
                onClicked: {
                    if (keyField.text.trim() !== ApiKeyStore.key)
                        ApiKeyStore.setKey(keyField.text)
                    root.settings.modelContext = root.pendingModelContext
                    root.settings.showAnswerFigures = root.pendingFigures
                    root.settings.attachmentsSent = root.pendingAttachmentsSent
                    root.settings.themeFollowsSystem = root.pendingFollowsSystem
                    root.settings.notifyWhenAnswered = root.pendingNotify
                    root.settings.colourCode = root.pendingColourCode
                    root.awaitedSave = root.store.saveSettings(urlField.text, root.pendingWindow,
                                                               root.pendingDark)
                }

                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }

                contentItem: Text {
                    text: saveButton.text
                    color: "white"
                    font.pixelSize: Math.round(15 * PremiumTheme.textScale)
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }

                background: Rectangle {
                    implicitHeight: 48
                    radius: 14
                    color: PremiumTheme.accent
                    opacity: saveButton.down ? 0.85 : 1
                    border.width: saveButton.visualFocus ? 2 : 0
                    border.color: PremiumTheme.textPrimary
                }
            }
        }
    }
}

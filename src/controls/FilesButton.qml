import QtQuick
import Lumora

// Opens the file dialog; the picked files become chips above the row.
IconTextButton {
    required property Composer composer

    text: qsTr("Files")
    accessibleName: qsTr("Attach files")
    iconName: "attach_file"
    tint: PremiumTheme.accent
    fill: Qt.alpha(PremiumTheme.accent, 0.10)
    outline: Qt.alpha(PremiumTheme.accent, 0.45)
    radius: 12
    topPadding: 12
    bottomPadding: 12

    onClicked: composer.pickFiles()
}

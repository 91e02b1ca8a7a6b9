import QtQuick

// A glyph of the bundled Material Icons font, named by its ligature ("settings", "close", ...).
Text {
    id: root

    property string name
    property real size: 20

    text: root.name
    font.family: "Material Icons"
    font.pixelSize: root.size
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignHCenter
    Accessible.ignored: true
}

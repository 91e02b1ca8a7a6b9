import QtQuick
import Lumora

// The waiting indicator: three dots in the accent colour rising in turn, looping.
Item {
    id: root

    implicitWidth: 35
    implicitHeight: 35

    Repeater {
        model: 3

        delegate: Rectangle {
            id: dot

            required property int index

            width: 7
            height: 7
            radius: 3.5
            x: 3 + dot.index * 11
            y: 14
            color: PremiumTheme.accent

            SequentialAnimation on y {
                loops: Animation.Infinite
                running: root.visible

                PauseAnimation {
                    duration: dot.index * 140
                }
                NumberAnimation {
                    from: 14
                    to: 6
                    duration: 260
                    easing.type: Easing.OutQuad
                }
                NumberAnimation {
                    from: 6
                    to: 14
                    duration: 260
                    easing.type: Easing.InQuad
                }
                PauseAnimation {
                    duration: (2 - dot.index) * 140 + 200
                }
            }
        }
    }
}

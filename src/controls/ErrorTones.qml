pragma Singleton
import QtQuick
import Lumora

// The red tones of a model-list problem. Not palette colours: chosen by the palette's darkness.
QtObject {
    readonly property color fill: PremiumTheme.isDark ? "#FF3F1F1F" : "#FFFFEBEE"
    readonly property color outline: PremiumTheme.isDark ? "#FFEF4444" : "#FFE57373"
    // The error icon, "Retry", and the selector's "No models available".
    readonly property color accent: PremiumTheme.isDark ? "#FFEF4444" : "#FFE53935"
    readonly property color text: PremiumTheme.isDark ? "#FFFCA5A5" : "#FFD32F2F"
}

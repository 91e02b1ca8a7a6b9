import QtQuick
import Lumora

// The conversation sidebar.
Rectangle {
    id: root

    required property ChatScreenState chatState

    implicitWidth: root.chatState._sidebarCollapsed ? 64 : 280
    color: PremiumTheme.isDark ? PremiumTheme.sidebarTint : PremiumTheme.inputGlass
}

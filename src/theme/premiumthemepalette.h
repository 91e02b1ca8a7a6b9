/*
 * Defines the colour set that the theme and the code colours read, with its light and dark values
 * as compile-time constants.
 */
#pragma once

#include <QRgb>

// One of the two colour sets of the application. Every colour is opaque; drawing code applies
// opacity where it wants transparency.
struct PremiumThemePalette {
    // Each value is 0xAARRGGBB: 0xFF6C63FF is opaque, with red 6C, green 63 and blue FF.
    QRgb backgroundPrimary;
    QRgb sidebarTint;
    QRgb inputGlass;
    QRgb softShadow;
    QRgb border;
    QRgb accent;
    QRgb userBubble;
    QRgb aiBubble;
    QRgb glow;
    QRgb surfaceAccent;
    QRgb cardGlass;
    QRgb textPrimary;
    QRgb textSecondary;
    bool isDark;

    // Only declared here, since the struct is still incomplete; the constexpr definitions follow
    // it.
    static const PremiumThemePalette light;
    static const PremiumThemePalette dark;
};

// The initialisers must keep the order of the fields. A colour left out would become 0, fully
// transparent, without an error.
inline constexpr PremiumThemePalette PremiumThemePalette::light{
    .backgroundPrimary = 0xFFF6F7FB,
    .sidebarTint = 0xFFF0F2F8,
    .inputGlass = 0xFFFFFFFF,
    .softShadow = 0xFF9BA7C7,
    .border = 0xFFE1E6F2,
    .accent = 0xFF6C63FF,
    .userBubble = 0xFF6C63FF,
    .aiBubble = 0xFFF2F5FF,
    .glow = 0xFFB5B8FF,
    .surfaceAccent = 0xFF8E9AE6,
    .cardGlass = 0xFFF9FAFF,
    .textPrimary = 0xFF111827,
    .textSecondary = 0xFF4B5563,
    .isDark = false,
};

inline constexpr PremiumThemePalette PremiumThemePalette::dark{
    .backgroundPrimary = 0xFF0F1118,
    .sidebarTint = 0xFF131726,
    .inputGlass = 0xFF161A2A,
    .softShadow = 0xFF0B0D14,
    .border = 0xFF252A3A,
    .accent = 0xFF7C8CFF,
    .userBubble = 0xFF7C8CFF,
    .aiBubble = 0xFF1C2235,
    .glow = 0xFF5260E8,
    .surfaceAccent = 0xFF3C4B89,
    .cardGlass = 0xFF1A1F2F,
    .textPrimary = 0xFFE5E7EB,
    .textSecondary = 0xFF9CA3AF,
    .isDark = true,
};

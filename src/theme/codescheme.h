#pragma once

#include "premiumthemepalette.h"

#include <QRgb>

#include <array>

// What a stretch of code is, as far as its colour goes. Plain is the code's own text colour.
enum class CodeStyle : quint8 {
    Plain,
    Keyword,
    String,
    Comment,
    Number,
    Type,
    Function,
    Meta,
    Variable,
    Attribute,
    Tag,
    Addition,
    Deletion,
};
inline constexpr int codeStyleCount = int(CodeStyle::Deletion) + 1;

// The colours of code by language, one set per palette. Keywords take the palette's accent,
// comments its secondary text colour; every colour reads at least 4.5:1 on the code card.
struct CodeScheme {
    std::array<QRgb, codeStyleCount> colours;
    // Comments are drawn in italics as well.
    QRgb colour(CodeStyle style) const { return colours[size_t(style)]; }

    static const CodeScheme light;
    static const CodeScheme dark;
    static const CodeScheme &of(const PremiumThemePalette &palette) {
        return palette.isDark ? dark : light;
    }
};

inline constexpr CodeScheme CodeScheme::light{{
    PremiumThemePalette::light.textPrimary,   // plain
    0xFF5A4FE0,                               // keyword: the accent, darker
    0xFF17753A,                               // string
    PremiumThemePalette::light.textSecondary, // comment
    0xFFA34A00,                               // number
    0xFF0B6B86,                               // type
    0xFF2457C5,                               // function
    0xFF8B3A9E,                               // meta
    0xFFAD2756,                               // variable
    0xFF865600,                               // attribute
    0xFF2F5FAF,                               // tag
    0xFF17753A,                               // addition
    0xFFB3261E,                               // deletion
}};

inline constexpr CodeScheme CodeScheme::dark{{
    PremiumThemePalette::dark.textPrimary,   // plain
    0xFFA99FFF,                              // keyword: the accent, lighter
    0xFF8FD694,                              // string
    PremiumThemePalette::dark.textSecondary, // comment
    0xFFF5AA66,                              // number
    0xFF66D2E6,                              // type
    0xFF86B4FF,                              // function
    0xFFE09CEE,                              // meta
    0xFFFF90B3,                              // variable
    0xFFF0C878,                              // attribute
    0xFF80B9FF,                              // tag
    0xFF8FD694,                              // addition
    0xFFFF8A80,                              // deletion
}};

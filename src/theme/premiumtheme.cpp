/*
 * Holds the one theme object and changes it through static setters, each of which signals only on
 * a real change, so QML bindings are not evaluated again for nothing.
 */
#include "premiumtheme.h"

#include <QQmlEngine>

PremiumTheme::PremiumTheme(QObject *parent)
    : QObject(parent) {}

PremiumTheme *PremiumTheme::instance() {
    static PremiumTheme *theme = new PremiumTheme;
    return theme;
}

PremiumTheme *PremiumTheme::create(QQmlEngine *, QJSEngine *) {
    PremiumTheme *theme = instance();
    // The object is shared with C++ and must outlive the QML engine, which would otherwise be free
    // to delete it.
    QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
    return theme;
}

void PremiumTheme::setPalette(const PremiumThemePalette &palette) {
    PremiumTheme *theme = instance();
    // Palettes are compared by address and kept by pointer, so one passed in must outlive its use.
    if (theme->_palette == &palette)
        return;
    theme->_palette = &palette;
    Q_EMIT theme->paletteChanged();
}

void PremiumTheme::setTextScale(qreal scale) {
    PremiumTheme *theme = instance();
    if (qFuzzyCompare(theme->_textScale, scale))
        return;
    theme->_textScale = scale;
    Q_EMIT theme->textScaleChanged();
}

void PremiumTheme::setCodeColoured(bool coloured) {
    PremiumTheme *theme = instance();
    if (theme->_codeColoured == coloured)
        return;
    theme->_codeColoured = coloured;
    Q_EMIT theme->codeColouredChanged();
}

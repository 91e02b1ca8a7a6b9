#pragma once

#include "premiumthemepalette.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The current palette, one for the whole application. QML reads it as the singleton
// PremiumTheme; C++ switches it with setPalette() at the few points that may. It also holds the
// text scale: every size of text on screen is its size at 100 % times textScale, taken where
// the size is given (`Math.round(14 * PremiumTheme.textScale)`), so the whole window's text
// grows and shrinks together.
class PremiumTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor backgroundPrimary READ backgroundPrimary NOTIFY paletteChanged)
    Q_PROPERTY(QColor sidebarTint READ sidebarTint NOTIFY paletteChanged)
    Q_PROPERTY(QColor inputGlass READ inputGlass NOTIFY paletteChanged)
    Q_PROPERTY(QColor softShadow READ softShadow NOTIFY paletteChanged)
    Q_PROPERTY(QColor border READ border NOTIFY paletteChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY paletteChanged)
    Q_PROPERTY(QColor userBubble READ userBubble NOTIFY paletteChanged)
    Q_PROPERTY(QColor aiBubble READ aiBubble NOTIFY paletteChanged)
    Q_PROPERTY(QColor glow READ glow NOTIFY paletteChanged)
    Q_PROPERTY(QColor surfaceAccent READ surfaceAccent NOTIFY paletteChanged)
    Q_PROPERTY(QColor cardGlass READ cardGlass NOTIFY paletteChanged)
    Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY paletteChanged)
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY paletteChanged)
    Q_PROPERTY(bool isDark READ isDark NOTIFY paletteChanged)
    // 1 is the text as designed; 0.8 to 1.5.
    Q_PROPERTY(qreal textScale READ textScale NOTIFY textScaleChanged)
    // Code blocks are coloured by language (see CodeScheme).
    Q_PROPERTY(bool codeColoured READ codeColoured NOTIFY codeColouredChanged)

public:
    static PremiumTheme *instance();
    static PremiumTheme *create(QQmlEngine *, QJSEngine *);

    static const PremiumThemePalette &palette() { return *instance()->_palette; }
    static void setPalette(const PremiumThemePalette &palette);
    static void setTextScale(qreal scale);
    static void setCodeColoured(bool coloured);

    QColor backgroundPrimary() const { return QColor::fromRgba(_palette->backgroundPrimary); }
    QColor sidebarTint() const { return QColor::fromRgba(_palette->sidebarTint); }
    QColor inputGlass() const { return QColor::fromRgba(_palette->inputGlass); }
    QColor softShadow() const { return QColor::fromRgba(_palette->softShadow); }
    QColor border() const { return QColor::fromRgba(_palette->border); }
    QColor accent() const { return QColor::fromRgba(_palette->accent); }
    QColor userBubble() const { return QColor::fromRgba(_palette->userBubble); }
    QColor aiBubble() const { return QColor::fromRgba(_palette->aiBubble); }
    QColor glow() const { return QColor::fromRgba(_palette->glow); }
    QColor surfaceAccent() const { return QColor::fromRgba(_palette->surfaceAccent); }
    QColor cardGlass() const { return QColor::fromRgba(_palette->cardGlass); }
    QColor textPrimary() const { return QColor::fromRgba(_palette->textPrimary); }
    QColor textSecondary() const { return QColor::fromRgba(_palette->textSecondary); }
    bool isDark() const { return _palette->isDark; }
    qreal textScale() const { return _textScale; }
    bool codeColoured() const { return _codeColoured; }

Q_SIGNALS:
    void paletteChanged();
    void textScaleChanged();
    void codeColouredChanged();

private:
    explicit PremiumTheme(QObject *parent = nullptr);

    const PremiumThemePalette *_palette = &PremiumThemePalette::light;
    qreal _textScale = 1;
    bool _codeColoured = false;
};

/*
 * Keeps the user's choices and announces each change by signal, and passes the look of the window
 * on to PremiumTheme. Most setters return early when the value is the same, so a repeated call
 * emits nothing. Those for theme, text scale and code colouring update PremiumTheme even then, so
 * that it matches the stored choice. The palette comes from the stored dark choice or from the
 * attached SystemTheme, and showTheme() decides between them.
 */
#include "settings.h"

#include "premiumtheme.h"
#include "systemtheme.h"

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

QString Settings::defaultEndpoint() {
    return u"http://127.0.0.1:11434"_s;
}

// Blank endpoint text falls back to the default. The setters emit their own signals first, so a
// listener to applied() finds all three values in place; it is emitted even when none changed.
void Settings::apply(const QString &endpointText, int contextWindow, bool dark) {
    const QString endpoint = endpointText.trimmed();
    setContextWindow(contextWindow);
    setEndpoint(endpoint.isEmpty() ? defaultEndpoint() : endpoint);
    setDarkTheme(dark);
    Q_EMIT applied();
}

void Settings::setEndpoint(const QString &endpoint) {
    if (_endpoint == endpoint)
        return;
    _endpoint = endpoint;
    Q_EMIT endpointChanged();
}

void Settings::setContextWindow(int window) {
    if (_contextWindow == window)
        return;
    _contextWindow = window;
    Q_EMIT contextWindowChanged();
}

// While the system is followed, the choice is stored and announced but the palette stays the
// system's.
void Settings::setDarkTheme(bool dark) {
    const bool changed = _isDarkTheme != dark;
    _isDarkTheme = dark;
    showTheme();
    if (changed)
        Q_EMIT isDarkThemeChanged();
}

void Settings::setThemeFollowsSystem(bool follows) {
    const bool changed = _themeFollowsSystem != follows;
    _themeFollowsSystem = follows;
    showTheme();
    if (changed)
        Q_EMIT themeFollowsSystemChanged();
}

bool Settings::systemIsDark() const {
    // With no system theme attached this is false, so following the system then shows the light
    // palette.
    return _systemTheme && _systemTheme->isDark();
}

void Settings::setSystemTheme(SystemTheme *system) {
    if (_systemTheme == system)
        return;
    // Without this the former theme's changes would still reach this object.
    if (_systemTheme)
        disconnect(_systemTheme, nullptr, this, nullptr);
    _systemTheme = system;
    if (system)
        connect(system, &SystemTheme::darkChanged, this, [this] {
            if (_themeFollowsSystem)
                showTheme();
            Q_EMIT systemIsDarkChanged();
        });
    if (_themeFollowsSystem)
        showTheme();
    Q_EMIT systemIsDarkChanged();
}

void Settings::setTextScale(int percent) {
    // The step nearest to it; of two as near, the smaller.
    int step = textScaleSteps.first();
    // The strict comparison keeps the earlier step on a tie, which is the smaller one as long as
    // the steps ascend.
    for (int candidate : textScaleSteps)
        if (std::abs(candidate - percent) < std::abs(step - percent))
            step = candidate;
    PremiumTheme::setTextScale(step / 100.0);
    if (_textScale == step)
        return;
    _textScale = step;
    Q_EMIT textScaleChanged();
}

void Settings::enlargeText() {
    const qsizetype at = textScaleSteps.indexOf(_textScale);
    // At the last step the index is held there, so the call changes nothing.
    setTextScale(textScaleSteps.at(std::min(at + 1, textScaleSteps.size() - 1)));
}

void Settings::shrinkText() {
    const qsizetype at = textScaleSteps.indexOf(_textScale);
    setTextScale(textScaleSteps.at(std::max<qsizetype>(at - 1, 0)));
}

void Settings::resetTextScale() {
    setTextScale(100);
}

void Settings::setNotifyWhenAnswered(bool notify) {
    if (_notifyWhenAnswered == notify)
        return;
    _notifyWhenAnswered = notify;
    Q_EMIT notifyWhenAnsweredChanged();
}

void Settings::setColourCode(bool colour) {
    PremiumTheme::setCodeColoured(colour);
    if (_colourCode == colour)
        return;
    _colourCode = colour;
    Q_EMIT colourCodeChanged();
}

void Settings::showTheme() {
    const bool dark = _themeFollowsSystem ? systemIsDark() : _isDarkTheme;
    PremiumTheme::setPalette(dark ? PremiumThemePalette::dark : PremiumThemePalette::light);
}

void Settings::setSidebarCollapsed(bool collapsed) {
    if (_sidebarCollapsed == collapsed)
        return;
    _sidebarCollapsed = collapsed;
    Q_EMIT sidebarCollapsedChanged();
}

void Settings::setModelContext(int tokens) {
    // An unlisted size becomes 0 before the comparison, so passing one while 0 is stored emits
    // nothing.
    if (!modelContextOptionsList.contains(tokens))
        tokens = 0;
    if (_modelContext == tokens)
        return;
    _modelContext = tokens;
    Q_EMIT modelContextChanged();
}

void Settings::setShowAnswerFigures(bool show) {
    if (_showAnswerFigures == show)
        return;
    _showAnswerFigures = show;
    Q_EMIT showAnswerFiguresChanged();
}

bool Settings::isThinkMode(const QString &mode) {
    return mode.isEmpty() || mode == u"off"_s || mode == u"low"_s || mode == u"medium"_s ||
           mode == u"high"_s;
}

void Settings::setThinkMode(const QString &mode) {
    // An unknown mode is stored as the empty one; the match is case-sensitive, so "High" becomes
    // empty.
    const QString chosen = isThinkMode(mode) ? mode : QString();
    if (_thinkMode == chosen)
        return;
    _thinkMode = chosen;
    Q_EMIT thinkModeChanged();
}

void Settings::setAttachmentsSent(bool sent) {
    if (_attachmentsSent == sent)
        return;
    _attachmentsSent = sent;
    Q_EMIT attachmentsSentChanged();
}

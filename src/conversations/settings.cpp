#include "settings.h"

#include "premiumtheme.h"

using namespace Qt::Literals::StringLiterals;

QString Settings::defaultEndpoint() {
    return u"http://127.0.0.1:11434"_s;
}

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

void Settings::setDarkTheme(bool dark) {
    PremiumTheme::setPalette(dark ? PremiumThemePalette::dark : PremiumThemePalette::light);
    if (_isDarkTheme == dark)
        return;
    _isDarkTheme = dark;
    Q_EMIT isDarkThemeChanged();
}

void Settings::setSidebarCollapsed(bool collapsed) {
    if (_sidebarCollapsed == collapsed)
        return;
    _sidebarCollapsed = collapsed;
    Q_EMIT sidebarCollapsedChanged();
}

void Settings::setModelContext(int tokens) {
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

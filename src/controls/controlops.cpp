// Operations the screen controls start.
#include "attachments.h"
#include "chatscreenstate.h"
#include "premiumtheme.h"

void ChatScreenState::_pickFiles() {
    Q_EMIT filePickRequested();
}

void ChatScreenState::_takePickedFiles(const QList<QUrl> &files) {
    // A completed pick replaces the list; nothing is read from the files.
    _attachedFiles = pickedPaths(files);
    rebuild(AttachmentsChange);
}

void ChatScreenState::removeAttachedFile(int index) {
    // An index outside the list changes nothing and rebuilds nothing.
    if (index < 0 || index >= _attachedFiles.size())
        return;
    _attachedFiles.removeAt(index);
    rebuild(AttachmentsChange);
}

void ChatScreenState::openSession(QString id) {
    _setActiveSession(std::move(id));
    // The write is started but not awaited, so this may return before it ends.
    _persistState();
}

QCoro::Task<> ChatScreenState::_saveSettings(QString endpointText, int contextWindow, bool dark) {
    // The object can be destroyed while the coroutine is suspended; the pointer then turns null
    // and no member is touched.
    QPointer<ChatScreenState> self(this);
    const QString endpoint = endpointText.trimmed();
    _contextWindow = contextWindow;
    // An endpoint of only spaces trims to empty and falls back to the default.
    _endpoint = endpoint.isEmpty() ? defaultEndpoint() : endpoint;
    _modelStatus.clear();
    _isDarkTheme = dark;
    PremiumTheme::setPalette(dark ? PremiumThemePalette::dark : PremiumThemePalette::light);
    // Fields and palette are set first, so this one rebuild sees them all, before the write has
    // ended.
    rebuild(SettingsChange | ModelsChange);
    co_await _persistState();
    if (self)
        _loadAvailableModels();
}

int ChatScreenState::saveSettings(QString endpointText, int contextWindow, bool dark) {
    const int request = ++_settingsSaves;
    // The task runs at once up to its first suspension: if nothing suspends, settingsSaved comes
    // before the caller has the number returned here.
    saveSettingsThenAnnounce(request, std::move(endpointText), contextWindow, dark);
    return request;
}

QCoro::Task<> ChatScreenState::saveSettingsThenAnnounce(int request, QString endpointText,
                                                        int contextWindow, bool dark) {
    QPointer<ChatScreenState> self(this);
    co_await _saveSettings(std::move(endpointText), contextWindow, dark);
    if (self)
        Q_EMIT settingsSaved(request);
}

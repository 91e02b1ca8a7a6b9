#pragma once

#include "chatrecords.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ConversationList;
class PreferenceStore;
class SessionFragments;
class Settings;
struct StoreWrite;

// The state that survives a restart: restored at start, saved after every change (every key in
// one replace of the file), finished at exit. It tells the user what could not be read or saved,
// and holds the window's close until what was asked is on disk.
class StateStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the chat screen")
    // What the user is told about the saved data: something could not be read at start, or a
    // save failed. Empty when there is nothing to tell.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    // The folder of the copy the notice names, for its "Open folder"; empty when it names none.
    Q_PROPERTY(QString noticeFolder READ noticeFolder NOTIFY noticeChanged)
    Q_PROPERTY(bool savingBeforeClose READ savingBeforeClose NOTIFY closeStateChanged)
    Q_PROPERTY(bool leaveAsked READ leaveAsked NOTIFY closeStateChanged)
    // From the start of the restore until a conversation is on screen: a question sent before
    // then would be replaced by the restored conversations, so sending waits.
    Q_PROPERTY(bool restoring READ restoring NOTIFY restoringChanged)

public:
    StateStore(ConversationList *conversations, Settings *settings, QObject *parent = nullptr);
    ~StateStore() override;

    // Where the preference store lives; set before the restore (tests point it at a temporary
    // folder).
    void setPreferencePath(const QString &path) { _prefsPath = path; }
    QString preferencePath() const { return _prefsPath; }

    // Reads the saved state into the settings and the conversations, each key on its own (one
    // that cannot be read falls back to its default), makes sure a conversation is on screen,
    // then restored().
    QCoro::Task<> restore();
    bool restoring() const { return _restoring; }
    // Saves every key as the state holds it now; true once it is on disk.
    QCoro::Task<bool> save();
    // "Save settings": applies the sheet's values and saves them; returns the number
    // settingsSaved() carries once they are stored.
    Q_INVOKABLE int saveSettings(QString endpointText, int contextWindow, bool dark);

    // The kept files of messages that are gone for good which no other message names are
    // removed, on a worker.
    void removeKeptFilesOf(const QList<ChatMessage> &gone);

    QString notice() const { return _notice; }
    QString noticeFolder() const;
    Q_INVOKABLE void dismissNotice();
    Q_INVOKABLE void openNoticeFolder();

    // Waits until the newest saved state is on disk, unless the user chose to leave without
    // it; run at exit.
    bool finishSaves();
    // The window asks to close. True when no import or save is under way. Otherwise false: the
    // screen says it is saving (savingBeforeClose) and readyToClose() follows once everything
    // is on disk. Asked again meanwhile, the screen asks the user (leaveAsked): leaveNow(), or
    // keepWaiting().
    Q_INVOKABLE bool mayClose();
    Q_INVOKABLE void leaveNow();
    Q_INVOKABLE void keepWaiting();
    bool savingBeforeClose() const {
        return _closing == Closing::Waiting || _closing == Closing::Asking;
    }
    bool leaveAsked() const { return _closing == Closing::Asking; }
    // The user left without waiting for a save: exit need not wait for its thread.
    bool leftBeforeSaved() const { return _closing == Closing::Leaving; }

    // Work that closing the window waits for (an import, a save): one Work for as long as it
    // runs.
    class Work {
    public:
        explicit Work(StateStore *store);
        ~Work();
        Work(const Work &) = delete;
        Work &operator=(const Work &) = delete;

    private:
        QPointer<StateStore> _store;
    };

Q_SIGNALS:
    void noticeChanged();
    void closeStateChanged();
    // Everything is on disk, or the user chose to leave: the window closes.
    void readyToClose();
    void restoringChanged();
    // The saved state is restored and a conversation is on screen.
    void restored();
    // The settings save numbered `request` has been stored; the sheet may close.
    void settingsSaved(int request);

private:
    QCoro::Task<std::shared_ptr<PreferenceStore>> preferences();

    QCoro::Task<> readSavedState();
    void setRestoring(bool restoring);
    QCoro::Task<> saveSettingsThenAnnounce(int request, QString endpointText, int contextWindow,
                                           bool dark);
    void takeSaveOutcome(const StoreWrite &outcome);
    void showNotice(const QString &text, bool saveFailure, const QString &copy = {});
    // No import or save is under way any longer: a close waiting for them goes on.
    void workEnded();

    QPointer<ConversationList> _conversations;
    QPointer<Settings> _settings;
    QString _prefsPath;
    std::shared_ptr<PreferenceStore> _prefs;
    // Each conversation's saved text, remade only when the conversation changes.
    std::shared_ptr<SessionFragments> _fragments;
    bool _restoring = false;
    int _settingsSaves = 0;
    // The store could not be opened at start: its content was never taken in.
    bool _unreadAtStart = false;
    QString _notice;
    bool _noticeIsSaveFailure = false;
    // The copy of the store the notice names.
    QString _noticeCopy;
    // What the restore could not read and set to its default, as the notice names it.
    QStringList _resetAtRestore;

    int _work = 0;
    enum class Closing { No, Waiting, Asking, Leaving };
    Closing _closing = Closing::No;
};

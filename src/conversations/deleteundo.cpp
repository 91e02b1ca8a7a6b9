// The notice after a delete, and putting the conversation back.
#include "conversationlist.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// The title as the notice's one line has room for it, on one line.
QString noticeTitle(const QString &title) {
    constexpr qsizetype kRoom = 24;
    QString shown = title.simplified();
    if (shown.size() <= kRoom)
        return shown;
    // A cut that would end on a high surrogate drops it too, so a 30-unit title keeps 24 units, or
    // 23 when the 24th opens a pair.
    qsizetype cut = kRoom;
    if (shown.at(cut - 1).isHighSurrogate())
        --cut;
    return shown.left(cut).trimmed() + u'…';
}

} // namespace

void ConversationList::showNotice(const QString &text, bool lasting) {
    showNoticeKeepingDeleted(text, false, lasting);
}

// Unless `keepDeleted` is set, a new notice ends the pending undo first, so deletedForGood() goes
// out before noticeChanged().
void ConversationList::showNoticeKeepingDeleted(const QString &text, bool keepDeleted,
                                                bool lasting) {
    if (!keepDeleted)
        forgetDeleted();
    if (!_noticeTimer) {
        _noticeTimer = new QTimer(this);
        _noticeTimer->setSingleShot(true);
        _noticeTimer->setInterval(noticeDuration());
        // Timing out shows an empty notice, which also gives up the undo.
        connect(_noticeTimer, &QTimer::timeout, this, [this] { showNotice({}); });
    }
    // Starting a running timer restarts it, so each passing notice gets its full time; a lasting
    // one must stop it or the earlier notice's timeout would clear it.
    if (text.isEmpty() || lasting)
        _noticeTimer->stop();
    else
        _noticeTimer->start();
    _noticeText = text;
    Q_EMIT noticeChanged();
}

void ConversationList::dismissNotice() {
    showNotice({});
}

// Must run before the list changes: it copies the record and its position.
void ConversationList::rememberDeleted(const QString &id) {
    const auto it = std::find_if(_sessions.cbegin(), _sessions.cend(),
                                 [&](const ChatSession &s) { return s.id == id; });
    if (it == _sessions.cend())
        return;
    forgetDeleted(); // one delete can be undone at a time
    _deleted = DeletedSession{*it, it - _sessions.cbegin(), _activeSessionId == id};
    // The last conversation is emptied rather than removed.
    const QString text = _sessions.size() > 1 ? tr("Deleted “%1”") : tr("Emptied “%1”");
    showNoticeKeepingDeleted(text.arg(noticeTitle(it->title)), true, false);
}

void ConversationList::forgetDeleted() {
    if (!_deleted)
        return;
    // Cleared before the signal, so a slot that shows a notice cannot announce the same record
    // twice.
    const ChatSession record = std::exchange(_deleted, std::nullopt)->record;
    Q_EMIT deletedForGood(record);
}

void ConversationList::undoDelete() {
    if (!_deleted)
        return;
    // Taken out first, or showNotice() would report the conversation as gone for good.
    const DeletedSession deleted = *std::exchange(_deleted, std::nullopt);
    showNotice({});
    if (ChatSession *emptied = editableSession(deleted.record.id))
        *emptied = deleted.record; // the emptied last conversation
    else
        _sessions.insert(std::min(deleted.index, _sessions.size()), deleted.record);
    // A conversation deleted while off screen returns without changing what is shown.
    if (deleted.wasActive) {
        show(deleted.record.id, deleted.record.messages);
    }
    Q_EMIT sessionsChanged();
    Q_EMIT saveWanted();
}

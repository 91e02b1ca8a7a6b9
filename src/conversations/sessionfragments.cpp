/*
 * Writes the conversations as one escaped JSON array, piece by piece, reusing the element of each
 * one that is unchanged since an earlier write. sessionsText() pairs a list with a
 * SessionFragments; when that text is written, writeJson() walks the list and replaces the table
 * of kept elements. Texts that share one SessionFragments therefore share its elements.
 */
#include "sessionfragments.h"

#include "chatjson.h"

#include <algorithm>

namespace {

// Comparing addresses works because the kept entry holds its record: the list's storage stays
// allocated, so another list cannot turn up at the same address.
bool sameRecord(const ChatSession &a, const ChatSession &b) {
    // The kept record shares its message list with the one it was made from: any change to the
    // list since made a new list.
    return a.messages.constData() == b.messages.constData() &&
           a.messages.size() == b.messages.size() && a.title == b.title &&
           a.updatedAt == b.updatedAt && a.updatedAt.utc == b.updatedAt.utc &&
           a.renamed == b.renamed && a.instructions == b.instructions;
}

class SessionsText : public DeferredText {
public:
    SessionsText(QList<ChatSession> sessions, std::shared_ptr<SessionFragments> fragments)
        : _sessions(std::move(sessions))
        , _fragments(std::move(fragments)) {}

    // Rarely asked (a second restore from the same open store): made whole from the records.
    QByteArray utf8() const override { return sessionsToJson(_sessions); }
    bool writeJson(const PieceSink &put) const override {
        return _fragments->writeJson(_sessions, put);
    }

private:
    QList<ChatSession> _sessions;
    std::shared_ptr<SessionFragments> _fragments;
};

} // namespace

bool SessionFragments::writeJson(const QList<ChatSession> &sessions,
                                 const DeferredText::PieceSink &put) {
    // Held across the calls to `put` too, so a sink must not call writeJson() on the same object:
    // the mutex is not recursive.
    std::lock_guard lock(_mutex);
    // Built afresh at each write, so conversations no longer listed drop out.
    QHash<QString, Entry> kept;
    kept.reserve(std::min(sessions.size(), _entries.size() + 64));
    qsizetype keptBytes = 0;
    bool ok = put("[");
    for (qsizetype i = 0; ok && i < sessions.size(); ++i) {
        const ChatSession &s = sessions.at(i);
        const auto it = _entries.constFind(s.id);
        QByteArray json = it != _entries.constEnd() && sameRecord(it->record, s)
                              ? it->json
                              : jsonStringContent(sessionToJson(s));
        ok = (i == 0 || put(",")) && put(json);
        // An element that would pass the limit is written but not kept; a smaller one after it may
        // still fit. The text is moved only here, after `put` has used it.
        if (keptBytes + json.size() <= kKeptBytes) {
            keptBytes += json.size();
            kept.insert(s.id, Entry{s, std::move(json)});
        }
    }
    ok = ok && put("]");
    // Also done after a failed `put`: elements the loop did not reach are made again next time.
    _entries = std::move(kept);
    return ok;
}

std::shared_ptr<const DeferredText> sessionsText(QList<ChatSession> sessions,
                                                 std::shared_ptr<SessionFragments> fragments) {
    return std::make_shared<SessionsText>(std::move(sessions), std::move(fragments));
}

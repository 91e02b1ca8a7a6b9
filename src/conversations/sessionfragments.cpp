#include "sessionfragments.h"

#include "chatjson.h"

namespace {

bool sameRecord(const ChatSession &a, const ChatSession &b) {
    // The kept record shares its message list with the one it was made from: any change to the
    // list since made a new list.
    return a.messages.constData() == b.messages.constData() &&
           a.messages.size() == b.messages.size() && a.title == b.title &&
           a.updatedAt == b.updatedAt && a.updatedAt.utc == b.updatedAt.utc &&
           a.renamed == b.renamed;
}

class SessionsText : public DeferredText {
public:
    SessionsText(QList<ChatSession> sessions, std::shared_ptr<SessionFragments> fragments)
        : _sessions(std::move(sessions))
        , _fragments(std::move(fragments)) {}

    // Rarely asked (a second restore from the same open store): made whole from the records.
    QByteArray utf8() const override { return sessionsToJson(_sessions); }
    QList<QByteArray> jsonPieces() const override { return _fragments->jsonPieces(_sessions); }

private:
    QList<ChatSession> _sessions;
    std::shared_ptr<SessionFragments> _fragments;
};

} // namespace

QList<QByteArray> SessionFragments::jsonPieces(const QList<ChatSession> &sessions) {
    std::lock_guard lock(_mutex);
    QHash<QString, Entry> kept;
    kept.reserve(sessions.size());
    QList<QByteArray> pieces;
    pieces.reserve(2 * sessions.size() + 1);
    pieces.append(QByteArrayLiteral("["));
    for (const ChatSession &s : sessions) {
        const auto it = _entries.constFind(s.id);
        QByteArray json = it != _entries.constEnd() && sameRecord(it->record, s)
                              ? it->json
                              : jsonStringContent(sessionToJson(s));
        if (pieces.size() > 1)
            pieces.append(QByteArrayLiteral(","));
        kept.insert(s.id, Entry{s, json});
        pieces.append(std::move(json));
    }
    pieces.append(QByteArrayLiteral("]"));
    _entries = std::move(kept);
    return pieces;
}

std::shared_ptr<const DeferredText> sessionsText(QList<ChatSession> sessions,
                                                 std::shared_ptr<SessionFragments> fragments) {
    return std::make_shared<SessionsText>(std::move(sessions), std::move(fragments));
}

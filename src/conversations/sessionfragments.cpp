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

    QByteArray utf8() const override { return _fragments->arrayText(_sessions); }

private:
    QList<ChatSession> _sessions;
    std::shared_ptr<SessionFragments> _fragments;
};

} // namespace

QByteArray SessionFragments::arrayText(const QList<ChatSession> &sessions) {
    std::lock_guard lock(_mutex);
    QHash<QString, Entry> kept;
    kept.reserve(sessions.size());
    QList<QByteArray> parts;
    parts.reserve(sessions.size());
    qsizetype size = 2;
    for (const ChatSession &s : sessions) {
        const auto it = _entries.constFind(s.id);
        QByteArray json =
            it != _entries.constEnd() && sameRecord(it->record, s) ? it->json : sessionToJson(s);
        size += json.size() + 1;
        kept.insert(s.id, Entry{s, json});
        parts.append(std::move(json));
    }
    _entries = std::move(kept);

    QByteArray text;
    text.reserve(size);
    text.append('[');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text.append(',');
        text.append(parts.at(i));
    }
    text.append(']');
    return text;
}

std::shared_ptr<const DeferredText> sessionsText(QList<ChatSession> sessions,
                                                 std::shared_ptr<SessionFragments> fragments) {
    return std::make_shared<SessionsText>(std::move(sessions), std::move(fragments));
}

#include "sessionsearch.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The folds of single UTF-16 code units that are longer than one unit (full case folding: ß and
// ẞ to "ss", the ligatures ﬁ to "fi", ŉ to "ʼn" and the like), each already folded. A table
// entry of kExpansionBase + n stands for the n-th; no character folds to a surrogate, so the
// range is free. An unpaired surrogate folds to U+FFFD.
constexpr char16_t kExpansionBase = 0xD800;

struct FoldTable {
    std::array<char16_t, 0x10000> single; // 0 drops it (a combining mark)
    QList<QString> expansions;
};

const FoldTable &foldTable() {
    static const std::unique_ptr<FoldTable> table = [] {
        auto t = std::make_unique<FoldTable>();
        auto &single = t->single;
        // The base letter of a precomposed one (é to e), through every level (ǖ to ü to u).
        const auto baseOf = [](QChar ch) {
            while (ch.decompositionTag() == QChar::Canonical) {
                const QString parts = ch.decomposition();
                if (parts.isEmpty() || parts.at(0).isSurrogate())
                    break;
                ch = parts.at(0);
            }
            return ch;
        };
        const auto isMark = [](QChar ch) {
            const QChar::Category category = ch.category();
            return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
                   category == QChar::Mark_Enclosing;
        };
        for (char32_t c = 0; c < 0x10000; ++c) {
            const QChar ch(static_cast<char16_t>(c));
            if (ch.isSurrogate()) {
                single[c] = 0xFFFD;
                continue;
            }
            const QChar base = baseOf(ch);
            single[c] = isMark(base) ? char16_t(0) : base.toCaseFolded().unicode();
        }
        // Full folds: QChar folds one unit to one unit, and only the upper case of a string
        // knows the special casings (ß to SS, ẞ through ß). Taken after the base letter, so
        // that accents still fold away first (ᾳ is α, as before); kept only where the fold is
        // longer than one unit, so every other character folds as QChar folds it.
        QList<std::pair<char16_t, QString>> longer;
        for (char32_t c = 0x80; c < 0x10000; ++c) {
            if (single[c] == 0 || QChar::isSurrogate(char16_t(c)))
                continue;
            const QChar baseChar = baseOf(QChar(static_cast<char16_t>(c)));
            const QChar::Category category = baseChar.category();
            // Only letters with case have a fold (the loop stays cheap).
            if (category != QChar::Letter_Lowercase && category != QChar::Letter_Uppercase &&
                category != QChar::Letter_Titlecase)
                continue;
            const QString base(baseChar);
            const QString full = base.toCaseFolded().toUpper().toCaseFolded();
            if (full.size() < 2)
                continue;
            QString folded;
            for (const QChar part : full) {
                const char16_t f = part.isSurrogate() ? char16_t(0xFFFD) : single[part.unicode()];
                if (f != 0)
                    folded.append(QChar(f));
            }
            if (folded.size() >= 2)
                longer.append({char16_t(c), std::move(folded)});
        }
        for (auto &[c, folded] : longer) {
            single[c] = char16_t(kExpansionBase + t->expansions.size());
            t->expansions.append(std::move(folded));
        }
        Q_ASSERT(t->expansions.size() < 0x800);
        return t;
    }();
    return *table;
}

void appendUtf8(QByteArray &out, char32_t c) {
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

// Appends the folded form of the character at `i`; returns the index of the next one.
qsizetype foldOne(QByteArray &out, QStringView text, qsizetype i, const FoldTable &table) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
        out.append(char(c >= 'A' && c <= 'Z' ? c + 32 : c));
        return i + 1;
    }
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        appendUtf8(out, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
        return i + 2;
    }
    const char16_t folded = table.single[c];
    if (QChar::isSurrogate(folded)) {
        for (const QChar part : table.expansions.at(folded - kExpansionBase))
            appendUtf8(out, part.unicode());
    } else if (folded != 0) {
        appendUtf8(out, folded);
    }
    return i + 1;
}

void appendFolded(QByteArray &out, QStringView text) {
    const auto &table = foldTable();
    for (qsizetype i = 0; i < text.size();)
        i = foldOne(out, text, i, table);
}

qsizetype findBytes(QByteArrayView haystack, QByteArrayView needle, qsizetype from = 0) {
#if defined(__GLIBC__)
    // glibc's memmem skips ahead by pairs of bytes: several times faster than a byte-wise scan.
    const void *found = memmem(haystack.data() + from, size_t(haystack.size() - from),
                               needle.data(), size_t(needle.size()));
    return found ? static_cast<const char *>(found) - haystack.data() : -1;
#else
    return haystack.indexOf(needle, from);
#endif
}

QStringView partText(const ChatSession &session, qsizetype part) {
    return part == 0 ? QStringView(session.title)
                     : QStringView(session.messages.at(part - 1).content);
}

bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

QByteArray foldForSearch(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    appendFolded(out, text);
    return out;
}

QList<SearchHit> SessionSearchIndex::find(const QList<ChatSession> &sessions,
                                          const QString &query) {
    QList<QByteArray> words;
    for (const QString &word : query.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts)) {
        QByteArray folded = foldForSearch(word);
        if (!folded.isEmpty())
            words.append(std::move(folded));
    }
    QList<SearchHit> hits;
    if (words.isEmpty())
        return hits;

    std::lock_guard lock(_mutex);
    QHash<QString, Entry> kept;
    kept.reserve(sessions.size());
    for (const ChatSession &s : sessions) {
        auto it = _entries.find(s.id);
        Entry entry;
        if (it != _entries.end() && it->messages.constData() == s.messages.constData() &&
            it->messages.size() == s.messages.size() && it->title == s.title) {
            entry = std::move(*it);
        } else {
            entry.messages = s.messages;
            entry.title = s.title;
            qsizetype size = s.title.size() + 1;
            for (const ChatMessage &m : s.messages)
                size += m.content.size() + 1;
            entry.folded.reserve(size);
            entry.starts.reserve(s.messages.size() + 1);
            for (qsizetype part = 0; part <= s.messages.size(); ++part) {
                entry.starts.append(entry.folded.size());
                appendFolded(entry.folded, partText(s, part));
                entry.folded.append('\0');
            }
        }
        bool all = true;
        qsizetype first = -1;
        for (const QByteArray &word : words) {
            const qsizetype at = findBytes(entry.folded, word);
            if (at < 0) {
                all = false;
                break;
            }
            if (first < 0)
                first = at;
        }
        if (all) {
            const auto part = std::upper_bound(entry.starts.cbegin(), entry.starts.cend(), first) -
                              entry.starts.cbegin() - 1;
            hits.append(SearchHit{s.id, part, first - entry.starts.at(part)});
        }
        kept.insert(s.id, std::move(entry));
    }
    _entries = std::move(kept);
    return hits;
}

std::optional<QString> matchPreview(const ChatSession &session, const SearchHit &hit) {
    if (hit.part <= 0 || hit.part > session.messages.size())
        return std::nullopt;
    const QStringView text = partText(session, hit.part);
    // Where the match begins in the message itself: fold it again up to that point.
    const auto &table = foldTable();
    QByteArray folded;
    qsizetype at = 0;
    while (at < text.size() && folded.size() < hit.foldedOffset)
        at = foldOne(folded, text, at, table);

    // A little of what comes before, from a word's start, then the rest of the line's room.
    // The row has room for about thirty characters: the match must be among them.
    constexpr qsizetype kBefore = 12;
    constexpr qsizetype kLength = 160;
    qsizetype begin = std::max<qsizetype>(0, at - kBefore);
    if (begin > 0) {
        const qsizetype space = text.sliced(begin, at - begin).indexOf(u' ');
        if (space >= 0)
            begin += space + 1;
    }
    QString preview = text.sliced(begin, std::min(kLength, text.size() - begin)).toString();
    for (QChar &c : preview) {
        if (isLineBreak(c))
            c = u' ';
    }
    return begin > 0 ? u"…"_s + preview : preview;
}

std::optional<QHash<QString, QString>> searchSessions(SessionSearchIndex &index,
                                                      const QList<ChatSession> &sessions,
                                                      const QString &query) {
    if (query.trimmed().isEmpty())
        return std::nullopt;
    const QList<SearchHit> hits = index.find(sessions, query);
    QHash<QString, QString> rows;
    rows.reserve(hits.size());
    qsizetype next = 0;
    for (const SearchHit &hit : hits) {
        // Hits come in the order of `sessions`.
        while (next < sessions.size() && sessions.at(next).id != hit.sessionId)
            ++next;
        if (next == sessions.size())
            break;
        rows.insert(hit.sessionId, matchPreview(sessions.at(next), hit).value_or(QString()));
        ++next;
    }
    return rows;
}

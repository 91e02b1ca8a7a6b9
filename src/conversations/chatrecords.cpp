/*
 * Turns free text into a one-line conversation name and supplies small helpers of the message and
 * session records. oneLineName walks the text once and lets nameChar sort the code unit it stands
 * at; surrogate pairs and CR LF are handled in the walk, since nameChar sees a single unit.
 */
#include "chatrecords.h"

const QString &ChatMessage::thinking() const {
    // Static because a reference is returned, which must outlive the call.
    static const QString none;
    return details ? details->thinking : none;
}

ChatSession ChatSession::copyWith(QList<ChatMessage> newMessages, QString newTitle,
                                  Timestamp newUpdatedAt) const {
    // Values follow the declaration order of ChatSession's fields; id, renamed and instructions
    // carry over unchanged.
    return ChatSession{id,      std::move(newTitle), std::move(newMessages), newUpdatedAt,
                       renamed, instructions};
}

namespace {

enum class NameChar { Keep, Space, Drop };

NameChar nameChar(char16_t c) {
    switch (c) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085: // NEL
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return NameChar::Space;
    default:
        break;
    }
    // Tab, the line breaks and NEL lie in these ranges too, so the switch must have returned Space
    // for them first.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return NameChar::Drop;
    if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return NameChar::Drop;
    return NameChar::Keep;
}

} // namespace

QString oneLineName(QStringView text) {
    QString out;
    out.reserve(std::min(text.size(), kLongestName));
    // The limit counts what is written, not what is read: 10 dropped controls followed by 200
    // letters still give all 200 letters.
    for (qsizetype i = 0; i < text.size() && out.size() < kLongestName; ++i) {
        const char16_t c = text[i].unicode();
        switch (nameChar(c)) {
        case NameChar::Keep:
            // A surrogate without its partner takes the else branch and is kept as one unit. With
            // 199 units written, a pair would make 201, so the name ends at 199.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                // A pair that no longer fits is left out whole.
                if (out.size() + 2 > kLongestName)
                    return out;
                out.append(text[i]);
                out.append(text[++i]);
            } else {
                out.append(text[i]);
            }
            break;
        case NameChar::Space:
            out.append(u' ');
            // CR LF is one line break.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            break;
        case NameChar::Drop:
            break;
        }
    }
    return out;
}

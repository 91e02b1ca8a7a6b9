#include "segments.h"

using namespace Qt::Literals::StringLiterals;

bool isReplySpace(char16_t c) {
    // Every White_Space code point lies in the Basic Multilingual Plane, so one UTF-16 unit is
    // enough to decide.
    switch (c) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

bool isBlankReplyText(QStringView text) {
    for (QChar c : text)
        if (!isReplySpace(c.unicode()))
            return false;
    return true;
}

QStringView trimmedReplyText(QStringView text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isReplySpace(text[from].unicode()))
        ++from;
    while (to > from && isReplySpace(text[to - 1].unicode()))
        --to;
    return text.sliced(from, to - from);
}

namespace {

// Where three backticks next stand from `from` on, or -1. Looked for one backtick at a time: a
// search for one character is several times faster over a long reply than one for three.
qsizetype findFence(QStringView text, qsizetype from) {
    for (qsizetype at = text.indexOf(u'`', from); at >= 0 && at + 2 < text.size();
         at = text.indexOf(u'`', at + 1)) {
        if (text[at + 1] != u'`')
            ++at; // the next backtick is at least two on
        else if (text[at + 2] == u'`')
            return at;
    }
    return -1;
}

} // namespace

void FenceScanner::scan(QStringView text, QList<Block> &closed) {
    const qsizetype n = text.size();
    for (;;) {
        if (_bodyStart >= 0) {
            // The shortest body wins: the first run of three backticks closes the block.
            const qsizetype close = findFence(text, std::max(_bodyStart, _closeFrom));
            if (close < 0) {
                _closeFrom = std::max(_bodyStart, n - 2);
                return;
            }
            closed.append({_opener, _bodyStart - 1, close, close + 3});
            _cursor = _searchFrom = close + 3;
            _opener = _bodyStart = -1;
            continue;
        }
        if (_opener < 0) {
            const qsizetype open = findFence(text, _searchFrom);
            if (open < 0) {
                _searchFrom = std::max(_searchFrom, n - 2);
                return;
            }
            _opener = open;
            _tagScan = open + 3;
        }
        qsizetype q = _tagScan;
        while (q < n && text[q] != u'\n' && text[q] != u'`')
            ++q;
        if (q == n) {
            _tagScan = n; // the tag line has not ended yet
            return;
        }
        if (text[q] == u'`') {
            // No block opens here. A later fence cannot start inside the tag (it holds no
            // backtick), so the next try is the next place three backticks can stand.
            _searchFrom = std::max(_opener + 1, q - 2);
            _opener = -1;
            continue;
        }
        _bodyStart = _closeFrom = q + 1;
    }
}

namespace Reply {

QList<ContentSegment> _parseMarkdownSegments(QStringView reply) {
    FenceScanner scanner;
    QList<FenceScanner::Block> blocks;
    scanner.scan(reply, blocks);

    QList<ContentSegment> segments;
    qsizetype cursor = 0;
    auto addText = [&](qsizetype from, qsizetype to) {
        const QStringView text = reply.sliced(from, to - from);
        if (!isBlankReplyText(text))
            segments.append(ContentSegment::text(text.toString()));
    };
    for (const auto &b : blocks) {
        addText(cursor, b.start);
        const QStringView tag =
            trimmedReplyText(reply.sliced(b.tagStart(), b.tagEnd - b.tagStart()));
        segments.append(ContentSegment::code(
            reply.sliced(b.bodyStart(), b.bodyEnd - b.bodyStart()).toString(),
            tag.isEmpty() ? std::nullopt : std::optional<QString>(tag.toString())));
        cursor = b.end;
    }
    addText(cursor, reply.size());
    return segments;
}

QString _extractNonCodeText(QStringView reply) {
    QString joined;
    bool first = true;
    for (const auto &s : _parseMarkdownSegments(reply)) {
        if (s.isCode)
            continue;
        if (!first)
            joined += u'\n';
        joined += s.body;
        first = false;
    }
    return trimmedReplyText(joined).toString();
}

} // namespace Reply

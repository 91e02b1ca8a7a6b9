#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// One piece of a reply: Markdown text, or the code of a fenced block with its language tag.
struct ContentSegment {
    bool isCode = false;
    // Text: exactly as in the reply, surrounding white space included. Code: between the fences.
    QString body;
    // Code only: the trimmed tag after the opening fence; none when that is empty.
    std::optional<QString> language;

    static ContentSegment text(QString body) { return {false, std::move(body), std::nullopt}; }
    static ContentSegment code(QString body, std::optional<QString> language) {
        return {true, std::move(body), std::move(language)};
    }
    friend bool operator==(const ContentSegment &, const ContentSegment &) = default;
};

// Unicode White_Space plus the byte-order mark: what replies are trimmed of.
bool isReplySpace(char16_t c);
bool isBlankReplyText(QStringView text);
QStringView trimmedReplyText(QStringView text);

// Finds fenced blocks the way the pattern "```([^\n`]*)\n([\s\S]*?)```" does, searching each
// time from where the previous block ended. It can be fed a growing text: every call looks only
// at what arrived since the last one (plus two characters, for a fence split across the join),
// so following a streamed reply costs time linear in its length overall.
class FenceScanner {
public:
    struct Block {
        qsizetype start = 0;   // the opening fence
        qsizetype tagEnd = 0;  // the line feed that ends the tag
        qsizetype bodyEnd = 0; // the closing fence
        qsizetype end = 0;     // just past the closing fence
        qsizetype tagStart() const { return start + 3; }
        qsizetype bodyStart() const { return tagEnd + 1; }
    };

    // `text` must begin with the text of the previous call. Appends the blocks closed since then.
    void scan(QStringView text, QList<Block> &closed);
    // Where the text after the last closed block begins.
    qsizetype cursor() const { return _cursor; }
    // The block still open, once its tag line has ended: where its fence and its code begin;
    // -1 while none is.
    qsizetype openBlockStart() const { return _bodyStart >= 0 ? _opener : -1; }
    qsizetype openBodyStart() const { return _bodyStart; }
    void reset() { *this = FenceScanner(); }

private:
    qsizetype _cursor = 0;
    qsizetype _searchFrom = 0; // next place an opening fence may start
    qsizetype _opener = -1;    // opening fence whose tag line is being read
    qsizetype _tagScan = 0;    // how far that tag has been read
    qsizetype _bodyStart = -1; // set once the tag line has ended: the block waits for its closer
    qsizetype _closeFrom = 0;  // how far the closer has been looked for
};

namespace Reply {
// The reply split into text and code, in order. Text of white space only is dropped.
QList<ContentSegment> _parseMarkdownSegments(QStringView reply);
// The bodies of the text segments joined with one line feed, trimmed.
QString _extractNonCodeText(QStringView reply);
} // namespace Reply

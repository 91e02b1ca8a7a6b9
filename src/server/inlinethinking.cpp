/*
 * Separates a model's reasoning from its answer while the text arrives in pieces of any size.
 * feed() is a state machine that appends to two strings of the caller's, which must be the same
 * ones on every call, because their contents decide trimming and where a tag began. Before the
 * answer, text that may be part of a tag is held back; in the answer, watch() shows it and moves
 * it to the reasoning if a closing tag turns up. finish() releases what is held.
 */
#include "inlinethinking.h"

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr QStringView kOpen = u"<think>";
constexpr QStringView kClose = u"</think>";

bool isLineSpace(QChar c) {
    return c == u' ' || c == u'\t';
}

// How many characters at the end of `text` are the start of `tag` (fewer than all of it).
qsizetype tagStartAtEnd(QStringView text, QStringView tag) {
    // Longest match first: "so</th" gives 4 for the closing tag, so no part of a possible tag is
    // let out.
    for (qsizetype n = std::min(text.size(), tag.size() - 1); n > 0; --n)
        if (text.last(n) == tag.first(n))
            return n;
    return 0;
}
} // namespace

void InlineThinking::stopWatching() {
    // Reasoning already open isn't affected and still ends at its closing tag.
    if (_state == State::Start || _state == State::AnswerWatching)
        _state = State::Answer;
}

void InlineThinking::feed(QStringView piece, QString &thinking, QString &answer) {
    switch (_state) {
    case State::Start: {
        _held += piece;
        // The text after its leading white space.
        qsizetype lead = 0;
        while (lead < _held.size() && _held.at(lead).isSpace())
            ++lead;
        const QStringView rest = QStringView(_held).sliced(lead);
        // An empty rest also matches, so white space alone waits. "  <thi" waits too, while "Hi"
        // goes on as answer.
        if (rest.size() < kOpen.size() && kOpen.startsWith(rest))
            return; // may still open with the tag
        if (rest.startsWith(kOpen)) {
            _state = State::Thinking;
            // Copied because rest is a view into _held, which is cleared next.
            const QString after = rest.sliced(kOpen.size()).toString();
            _held.clear();
            feed(after, thinking, answer);
            return;
        }
        _state = State::AnswerWatching;
        const QString all = std::exchange(_held, {});
        watch(all, thinking, answer);
        return;
    }
    case State::Thinking: {
        _held += piece;
        if (thinking.isEmpty()) {
            // The reasoning's own leading white space is no reasoning.
            qsizetype lead = 0;
            while (lead < _held.size() && _held.at(lead).isSpace())
                ++lead;
            _held.remove(0, lead);
        }
        const qsizetype end = _held.indexOf(kClose);
        if (end >= 0) {
            thinking += QStringView(_held).first(end);
            const QString after = QStringView(_held).sliced(end + kClose.size()).toString();
            _held.clear();
            _state = State::Done;
            _trimAnswerStart = true;
            feed(after, thinking, answer);
            return;
        }
        const qsizetype keep = tagStartAtEnd(_held, kClose);
        thinking += QStringView(_held).first(_held.size() - keep);
        _held.remove(0, _held.size() - keep);
        return;
    }
    case State::AnswerWatching:
        watch(piece, thinking, answer);
        return;
    case State::Done:
    case State::Answer:
        if (_trimAnswerStart && answer.isEmpty()) {
            qsizetype lead = 0;
            while (lead < piece.size() && piece.at(lead).isSpace())
                ++lead;
            piece = piece.sliced(lead);
            if (piece.isEmpty())
                return;
        }
        answer += piece;
        return;
    }
}

void InlineThinking::watch(QStringView piece, QString &thinking, QString &answer) {
    // The answer is shown as it comes; only a closing tag alone at a line's start, before any
    // code, turns what came before it into reasoning.
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const QChar c = piece.at(i);
        // The count carries over between pieces, so a fence split across two is still seen.
        _backticks = c == u'`' ? _backticks + 1 : 0;
        if (_backticks >= 3) {
            // Code has begun: a tag from here on is the code's.
            answer += piece;
            _state = State::Answer;
            return;
        }
        if (_matched > 0 || _atLineStart) {
            if (c == kClose.at(_matched)) {
                if (++_matched == kClose.size()) {
                    // The tag's first characters may already be in answer from earlier pieces.
                    // With "plan", a line break and "</th" there (9 characters) and "ink>ok" as
                    // the piece, i is 3 and the tag starts at 9 + 3 + 1 - 8 = 5.
                    const qsizetype tagStart = answer.size() + i + 1 - kClose.size();
                    answer += piece.first(i + 1);
                    thinking += QStringView(answer).first(tagStart).trimmed();
                    answer.clear();
                    _state = State::Done;
                    _trimAnswerStart = true;
                    feed(piece.sliced(i + 1), thinking, answer);
                    return;
                }
                continue;
            }
            // A failed match leaves something other than white space on the line, so no tag can
            // start there until the next line break.
            if (_matched > 0)
                _atLineStart = false;
            _matched = 0;
        }
        if (c == u'\n' || c == u'\r')
            _atLineStart = true;
        else if (!isLineSpace(c))
            _atLineStart = false;
    }
    answer += piece;
}

// At the end an unfinished tag is plain text: it joins the answer or the reasoning, depending on
// the state. The other states hold nothing back.
void InlineThinking::finish(QString &thinking, QString &answer) {
    if (_state == State::Start) {
        answer += std::exchange(_held, {});
        _state = State::Answer;
    } else if (_state == State::Thinking) {
        thinking += std::exchange(_held, {});
    }
}

ReplyParts splitInlineThinking(QStringView reply) {
    ReplyParts parts;
    // Most replies hold no closing tag at all: they are their answer.
    if (!reply.contains(kClose) && !reply.trimmed().startsWith(kOpen)) {
        parts.answer = reply.trimmed().toString();
        return parts;
    }
    InlineThinking split;
    split.feed(reply, parts.thinking, parts.answer);
    split.finish(parts.thinking, parts.answer);
    parts.answer = parts.answer.trimmed();
    parts.thinking = parts.thinking.trimmed();
    return parts;
}

#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>

// A model whose template does not separate its reasoning writes it into the answer itself:
// "<think>…</think>" at the start, or (when the opening tag is part of the prompt's template) the
// reasoning followed by a "</think>" alone at the start of a line. This splits such a reply into
// its reasoning and its answer as the pieces arrive; a reply that is not of that form is all
// answer, unchanged, and so is any "</think>" after the reasoning has ended or after a code
// fence has begun. Work per piece is in proportion to the piece, except once, at the switch.
class InlineThinking {
public:
    // Adds `piece` of the reply to `thinking` and `answer`, which hold what it gave so far. At
    // the switch of a reply without an opening tag, what stood in `answer` moves to `thinking`.
    void feed(QStringView piece, QString &thinking, QString &answer);
    // The reply has ended: what was held back to tell a tag from text goes where it belongs.
    void finish(QString &thinking, QString &answer);
    // The server sends the reasoning apart: the answer is taken as it comes.
    void stopWatching();
    bool inThinking() const { return _state == State::Thinking; }

private:
    enum class State { Start, Thinking, Answer, AnswerWatching, Done };
    void startAnswer(QStringView rest, QString &thinking, QString &answer);
    void watch(QStringView piece, QString &thinking, QString &answer);

    State _state = State::Start;
    QString _held; // the start of the reply while it may still open with the tag, or the end
                   // of the reasoning while it may be the start of the closing tag
    bool _atLineStart = true;
    int _matched = 0;   // characters of the closing tag matched at a line start
    int _backticks = 0; // backticks in a row
    bool _trimAnswerStart = false;
};

// How long a model reasoned, as the folded reasoning says it: whole seconds, at least one once it
// reasoned at all; 0 when the time is not known.
inline int thoughtSeconds(qint64 millis) {
    return millis > 0 ? int(std::max<qint64>(1, (millis + 500) / 1000)) : 0;
}

struct ReplyParts {
    QString thinking;
    QString answer;
};
// The reasoning and the answer of a whole reply, as InlineThinking splits it while it streams;
// the answer is trimmed as a finished reply is.
ReplyParts splitInlineThinking(QStringView reply);

#pragma once

#include "codescheme.h"

#include <QJSValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>

class QJSEngine;

// A stretch of code in one style: [start, start + length) of the code coloured.
struct CodeSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    CodeStyle style = CodeStyle::Plain;
    friend bool operator==(const CodeSpan &, const CodeSpan &) = default;
};

// Colours code by language: the spans of a text that are keywords, strings, comments and so on.
// Behind it, highlight.js (BSD-3-clause, about 185 languages) run in Qt's own JavaScript engine,
// loaded on first use. Not thread-safe: made, used and destroyed on one thread.
class CodeColouring {
public:
    // Where a piece of code ended, so that the code after it is coloured as its continuation (a
    // comment or a string left open goes on). Valid only with the CodeColouring that made it.
    class State {
    public:
        State() = default;
        bool isStart() const { return _top.isUndefined(); }

    private:
        friend class CodeColouring;
        explicit State(QJSValue top)
            : _top(std::move(top)) {}
        QJSValue _top;
    };
    struct Result {
        QList<CodeSpan> spans; // in order, not overlapping, none Plain
        State end;
    };

    // Unlabelled code shorter than this is never guessed at.
    static constexpr qsizetype guessMinimumLength = 80;
    // How sure the guess must be (highlight.js's relevance).
    static constexpr int guessMinimumRelevance = 5;

    CodeColouring();
    ~CodeColouring();
    CodeColouring(const CodeColouring &) = delete;
    CodeColouring &operator=(const CodeColouring &) = delete;

    // Loads the library now rather than on first use; false when it cannot be.
    bool load();
    // The language a fence's tag names ("C++", "py", "TypeScript", "language-js"), as colour()
    // takes it, or "" when it names none known.
    QString languageOf(QStringView tag);
    // The language of unlabelled code among the common ones, or "" when it is not sure.
    QString guess(QStringView code);
    // `code` coloured as `language`, going on from where `from` ended.
    Result colour(QStringView code, const QString &language, const State &from = {});

private:
    std::unique_ptr<QJSEngine> _engine;
    QJSValue _hljs;
    bool _failed = false;
};

// The spans of highlight.js's HTML (<span class="hljs-…">, &amp; and the like) in characters of
// the text it was made from; sets `textLength` to that text's length.
QList<CodeSpan> codeSpansOfHtml(QStringView html, qsizetype *textLength = nullptr);
// The style of one of highlight.js's class names ("hljs-keyword"); Plain for one that takes the
// style of what it stands in.
CodeStyle codeStyleOfClass(QStringView className);
// A style's name, for tests and logs: "keyword", "string", …
QString codeStyleName(CodeStyle style);

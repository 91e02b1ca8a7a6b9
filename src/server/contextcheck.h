#pragma once

#include "chatrecords.h"

#include <QList>
#include <QString>

#include <optional>

// Whether the model server cut a prompt to fit the model's context. The server does not say so:
// when a prompt is longer than the context it keeps the first few tokens and the last half of
// the context and writes a warning to its own log. What it does say is how many tokens it
// evaluated; compared with the tokens the prompt held, a count clearly smaller tells the cut.
//
// The prompt's tokens are estimated from its characters, at the rate the server's counts showed
// for earlier prompts of the same conversation. A count can also be small because the server
// kept the start of the prompt from the previous one in its cache: it evaluates only the rest.
// So the estimate that is compared is of the part no earlier prompt shared.
class ContextCheck {
public:
    // Tokens per character before the server has counted any prompt of the conversation: a
    // little more than English prose has, so that a dense prompt is not taken for a cut one.
    static constexpr double kFirstRate = 0.3;
    // A count below this share of the estimate is a cut ...
    static constexpr double kCutShare = 0.6;
    // ... when it also falls short by at least this many tokens.
    static constexpr qint64 kLeastShortfall = 256;
    // A cut prompt keeps about half the context, and no context is below 2,048 tokens: a
    // smaller count is the rest of a prompt whose start was in the cache (of a prompt this
    // client did not see, such as the last one before a restart).
    static constexpr qint64 kLeastCutCount = 1000;

    // The prompt `prompt` is about to go out (`contextTokens` is the context asked for, 0 for
    // the server's own). Returns how many characters of it an earlier prompt shared.
    qsizetype sending(const QString &prompt);
    // What the server counted for `prompt`, sent for conversation `sessionId` when `shared` of
    // its characters were shared with an earlier prompt; a cut when the rule finds one. The
    // rate of the conversation learns from counts that are not cut.
    std::optional<ContextCut> answered(const QString &sessionId, qsizetype promptLength,
                                       qsizetype shared, const AnswerFigures &figures,
                                       int contextTokens);
    // The conversation is gone: its rate too.
    void forget(const QString &sessionId);

private:
    struct Rate {
        QString sessionId;
        double tokensPerCharacter = kFirstRate;
    };
    double rateOf(const QString &sessionId) const;

    // The last few prompts sent: the server keeps one cache per parallel slot.
    QList<QString> _recent;
    QList<Rate> _rates;
};

// The rule itself, free of any state: `estimate` tokens the prompt held, `uncached` tokens of it
// no earlier prompt shared, `evaluated` the server's count (absent when it sent none),
// `contextTokens` the context asked for (0 when the server's own).
std::optional<ContextCut> contextCutOf(qint64 estimate, qint64 uncached,
                                       std::optional<qint64> evaluated, int contextTokens);

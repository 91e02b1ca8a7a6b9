#include "contextcheck.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr qsizetype kRecentPrompts = 4;
// The server adds a template around the prompt: a few tokens a count may hold beyond it.
constexpr qint64 kTemplateTokens = 32;

qsizetype sharedStart(const QString &a, const QString &b) {
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a.at(i) == b.at(i))
        ++i;
    return i;
}
} // namespace

std::optional<ContextCut> contextCutOf(qint64 estimate, qint64 uncached,
                                       std::optional<qint64> evaluated, int contextTokens) {
    // No count, or a prompt that fits the context asked for: nothing to tell.
    if (!evaluated || estimate <= 0 || *evaluated < ContextCheck::kLeastCutCount)
        return std::nullopt;
    // What is kept of a cut prompt is about half the context asked for.
    if (contextTokens > 0 && *evaluated < qint64(contextTokens) * 4 / 10)
        return std::nullopt;
    if (contextTokens > 0 && estimate < qint64(contextTokens) * 9 / 10)
        return std::nullopt;
    // A count that is the whole prompt, or the part that was not in the cache, is no cut.
    const qint64 compared = std::min(estimate, uncached + kTemplateTokens);
    if (*evaluated >= qint64(double(compared) * ContextCheck::kCutShare))
        return std::nullopt;
    if (compared - *evaluated < ContextCheck::kLeastShortfall)
        return std::nullopt;
    return ContextCut{*evaluated, estimate};
}

qsizetype ContextCheck::sending(const QString &prompt) {
    qsizetype shared = 0;
    for (const QString &earlier : std::as_const(_recent))
        shared = std::max(shared, sharedStart(earlier, prompt));
    _recent.prepend(prompt);
    if (_recent.size() > kRecentPrompts)
        _recent.removeLast();
    return shared;
}

double ContextCheck::rateOf(const QString &sessionId) const {
    for (const Rate &r : _rates)
        if (r.sessionId == sessionId)
            return r.tokensPerCharacter;
    return kFirstRate;
}

std::optional<ContextCut> ContextCheck::answered(const QString &sessionId, qsizetype promptLength,
                                                 qsizetype shared, const AnswerFigures &figures,
                                                 int contextTokens) {
    if (promptLength <= 0)
        return std::nullopt;
    const double rate = rateOf(sessionId);
    const qint64 estimate = qint64(std::ceil(double(promptLength) * rate));
    const qint64 uncached = qint64(std::ceil(double(promptLength - shared) * rate));
    std::optional<ContextCut> cut =
        contextCutOf(estimate, uncached, figures.promptEvalCount, contextTokens);
    // A count of a whole prompt (little shared, nothing cut) is its true rate; a prompt of a
    // few characters says little about the next one.
    if (!cut && shared * 10 < promptLength && figures.promptEvalCount && promptLength >= 200) {
        const double measured = double(*figures.promptEvalCount) / double(promptLength - shared);
        auto it = std::find_if(_rates.begin(), _rates.end(),
                               [&](const Rate &r) { return r.sessionId == sessionId; });
        if (it == _rates.end())
            _rates.append({sessionId, measured});
        else
            it->tokensPerCharacter = measured;
    }
    return cut;
}

void ContextCheck::forget(const QString &sessionId) {
    _rates.removeIf([&](const Rate &r) { return r.sessionId == sessionId; });
}

#include "searchscraper.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

// A backtracking regular-expression engine (ECMAScript's, or PCRE2's) takes time quadratic in
// the page on hostile markup: an unclosed class value full of "title", or many class attributes
// or many starts before one '>'. The patterns' shape allows a direct scan instead. Every pattern is
// a head, then the tail [^>]*>([^<]+)</a> (or </h[1-6]>), and the tail has at most one way to match
// from a given position: [^>]* can only stop at the next '>', and [^<]+ only at the next '<',
// which must open the closing tag. So a match is decided by the end of its head, and finding
// the next '>' and '<' with cursors that only move forward keeps the whole scan linear.

namespace {

// The first position at or after a given one where a needle occurs (or -1). It remembers its
// last answer: queries that move forward cost one pass over the text in all.
class Finder {
public:
    Finder(QStringView text, QStringView needle)
        : _text(text)
        , _needle(needle) {}

    qsizetype from(qsizetype pos) {
        if (_asked >= 0 && pos >= _asked && (_found < 0 || pos <= _found))
            return _found;
        _asked = pos;
        _found = pos > _text.size() ? -1 : _text.indexOf(_needle, pos);
        return _found;
    }

private:
    QStringView _text;
    QStringView _needle;
    qsizetype _asked = -1;
    qsizetype _found = -1;
};

enum class Closing { Anchor, Heading };

bool isHeadingDigit(QChar c) {
    return c >= u'1' && c <= u'6';
}

// The tail [^>]*>([^<]+) and its closing tag, from `pos`.
class Tail {
public:
    Tail(QStringView text, Closing closing)
        : _text(text)
        , _closing(closing)
        , _gt(text, u">")
        , _lt(text, u"<") {}

    std::optional<TitleMatch> from(qsizetype pos) {
        const qsizetype gt = _gt.from(pos);
        if (gt < 0)
            return std::nullopt;
        return afterGt(gt);
    }

    // When the '>' that ends [^>]* is already known.
    std::optional<TitleMatch> afterGt(qsizetype gt) {
        const qsizetype lt = _lt.from(gt + 1);
        if (lt <= gt + 1)
            return std::nullopt;
        const qsizetype closeLength = closingLength(lt);
        if (closeLength == 0)
            return std::nullopt;
        return TitleMatch{gt + 1, lt, lt + closeLength};
    }

private:
    qsizetype closingLength(qsizetype lt) const {
        const QStringView rest = _text.sliced(lt);
        if (_closing == Closing::Anchor)
            return rest.startsWith(u"</a>") ? 4 : 0;
        return rest.size() >= 5 && rest.startsWith(u"</h") && isHeadingDigit(rest[3]) &&
                       rest[4] == u'>'
                   ? 5
                   : 0;
    }

    QStringView _text;
    Closing _closing;
    Finder _gt;
    Finder _lt;
};

// Patterns 1 and 2: a fixed head.
class FixedHead {
public:
    FixedHead(QStringView text, QStringView head)
        : _head(text, head)
        , _headLength(head.size())
        , _tail(text, Closing::Anchor) {}

    std::optional<TitleMatch> next(qsizetype from) {
        for (qsizetype s = _head.from(from); s >= 0; s = _head.from(s + 1)) {
            if (auto match = _tail.from(s + _headLength))
                return match;
        }
        return std::nullopt;
    }

private:
    Finder _head;
    qsizetype _headLength;
    Tail _tail;
};

// Pattern 5: <h[1-6] as the head.
class HeadingHead {
public:
    explicit HeadingHead(QStringView text)
        : _text(text)
        , _head(text, u"<h")
        , _tail(text, Closing::Heading) {}

    std::optional<TitleMatch> next(qsizetype from) {
        for (qsizetype s = _head.from(from); s >= 0; s = _head.from(s + 1)) {
            if (s + 2 < _text.size() && isHeadingDigit(_text[s + 2])) {
                if (auto match = _tail.from(s + 3))
                    return match;
            }
        }
        return std::nullopt;
    }

private:
    QStringView _text;
    Finder _head;
    Tail _tail;
};

constexpr QStringView kClassAttribute = u"class=\"";

// A class attribute: its value runs to the next quote, which must exist.
struct ClassValue {
    qsizetype closingQuote = -1;
    bool holdsWord = false;
};

// Pattern 3: class="[^\"]*title[^\"]*" as the head. The value's quotes fix where the head ends.
class TitleClassHead {
public:
    explicit TitleClassHead(QStringView text)
        : _text(text)
        , _attribute(text, kClassAttribute)
        , _quote(text, u"\"")
        , _tail(text, Closing::Anchor) {}

    std::optional<TitleMatch> next(qsizetype from) {
        for (qsizetype c = _attribute.from(from); c >= 0; c = _attribute.from(c + 1)) {
            const qsizetype valueBegin = c + kClassAttribute.size();
            const qsizetype quote = _quote.from(valueBegin);
            if (quote < 0)
                return std::nullopt;
            if (_text.sliced(valueBegin, quote - valueBegin).contains(u"title")) {
                if (auto match = _tail.from(quote + 1))
                    return match;
            }
        }
        return std::nullopt;
    }

private:
    QStringView _text;
    Finder _attribute;
    Finder _quote;
    Tail _tail;
};

// Pattern 4: <a[^>]*class="[^\"]*result[^\"]*" as the head. From a start, the class attributes
// that [^>]* can reach are those before the next '>'; a backtracking engine tries the last one
// first, then the earlier ones. Every earlier value closes before that '>' (the next attribute
// holds a quote), so they all continue the tail at the same '>' and only whether one of them
// names "result" matters. The last value may run past the '>' and continues from its own
// quote. All starts before one '>' share these attributes, worked out once.
class ResultAnchorHead {
public:
    explicit ResultAnchorHead(QStringView text)
        : _text(text)
        , _start(text, u"<a")
        , _startGt(text, u">")
        , _attribute(text, kClassAttribute)
        , _quote(text, u"\"")
        , _sharedTail(text, Closing::Anchor)
        , _lastTail(text, Closing::Anchor) {}

    std::optional<TitleMatch> next(qsizetype from) {
        for (qsizetype s = _start.from(from); s >= 0; s = _start.from(s + 1)) {
            const qsizetype gt = _startGt.from(s + 2);
            if (gt < 0)
                return std::nullopt;
            if (gt != _regionGt)
                scanRegion(s + 2, gt);
            if (_last < s + 2)
                continue;
            if (_lastValue.holdsWord) {
                if (auto match = _lastTail.from(_lastValue.closingQuote + 1))
                    return match;
            }
            if (_lastEarlierWithWord >= s + 2) {
                if (auto match = _sharedTail.afterGt(gt))
                    return match;
            }
        }
        return std::nullopt;
    }

private:
    ClassValue valueAt(qsizetype c) {
        const qsizetype valueBegin = c + kClassAttribute.size();
        const qsizetype quote = _quote.from(valueBegin);
        if (quote < 0)
            return {};
        return {quote, _text.sliced(valueBegin, quote - valueBegin).contains(u"result")};
    }

    // The class attributes in [begin, gt): the last one, and the last earlier one that names
    // "result".
    void scanRegion(qsizetype begin, qsizetype gt) {
        _regionGt = gt;
        _last = -1;
        _lastValue = {};
        _lastEarlierWithWord = -1;
        for (qsizetype c = _attribute.from(begin); c >= 0 && c < gt; c = _attribute.from(c + 1)) {
            if (_last >= 0 && _lastValue.holdsWord)
                _lastEarlierWithWord = _last;
            _last = c;
            _lastValue = valueAt(c);
        }
    }

    QStringView _text;
    Finder _start;
    Finder _startGt;
    Finder _attribute;
    Finder _quote;
    Tail _sharedTail;
    Tail _lastTail;
    qsizetype _regionGt = -1;
    qsizetype _last = -1;
    ClassValue _lastValue;
    qsizetype _lastEarlierWithWord = -1;
};

template <typename Head>
QList<TitleMatch> successiveMatches(Head head, int count) {
    QList<TitleMatch> matches;
    qsizetype from = 0;
    while (matches.size() < count) {
        const std::optional<TitleMatch> match = head.next(from);
        if (!match)
            break;
        matches.append(*match);
        from = match->end;
    }
    return matches;
}

constexpr int kMatchesLookedAt = 3;
constexpr qsizetype kShortestTitle = 11;

} // namespace

QList<TitleMatch> titlePatternMatches(QStringView page, int pattern, int count) {
    switch (pattern) {
    case 1:
        return successiveMatches(FixedHead(page, u"class=\"result__title\""), count);
    case 2:
        return successiveMatches(FixedHead(page, u"class=\"result__a\""), count);
    case 3:
        return successiveMatches(TitleClassHead(page), count);
    case 4:
        return successiveMatches(ResultAnchorHead(page), count);
    case 5:
        return successiveMatches(HeadingHead(page), count);
    default:
        return {};
    }
}

QStringList scrapeResultTitles(const QString &page) {
    for (int pattern = 1; pattern <= 5; ++pattern) {
        QStringList titles;
        for (const TitleMatch &match : titlePatternMatches(page, pattern, kMatchesLookedAt)) {
            const QString title =
                page.sliced(match.captureBegin, match.captureEnd - match.captureBegin).trimmed();
            if (title.size() >= kShortestTitle && !title.contains(u"DuckDuckGo"_s))
                titles.append(title);
        }
        if (!titles.isEmpty())
            return titles;
    }
    return {};
}

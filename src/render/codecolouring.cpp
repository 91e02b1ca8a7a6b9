/*
 * Finds the language of a piece of code and turns it into styled spans, by running highlight.js
 * inside a QJSEngine. Work that needs the library goes through load(), which sets the engine up
 * once and remembers a failure. The language from languageOf() or guess() goes to colour(), whose
 * HTML result codeSpansOfHtml() walks with a stack of styles to get offsets into the plain text.
 * The library's parser state travels from one colour() call to the next in State, so pieces of one
 * text must be coloured in order. When something fails the result is empty, and the code simply
 * stays uncoloured.
 */
#include "codecolouring.h"

#include <QFile>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QScopeGuard>

#include <optional>

using namespace Qt::Literals::StringLiterals;

// Warnings and above are logged by default, so a failed load shows, while the debug message for a
// piece that could not be coloured needs the category turned on.
Q_LOGGING_CATEGORY(lcCodeColouring, "lumora.render.colouring", QtWarningMsg)

namespace {

// The languages an unlabelled block may be guessed to be: the common ones, which also keeps
// the guess cheap (every candidate reads the code once).
const QStringList guessedLanguages{
    u"bash"_s,       u"cpp"_s,  u"cs"_s,     u"css"_s,        u"go"_s,     u"java"_s,
    u"javascript"_s, u"json"_s, u"kotlin"_s, u"php"_s,        u"python"_s, u"ruby"_s,
    u"rust"_s,       u"sql"_s,  u"swift"_s,  u"typescript"_s, u"xml"_s,    u"yaml"_s,
};

// The code a guess reads: enough to be sure, and a bounded cost.
constexpr qsizetype guessReadLength = 2000;

// A class's style, or none when it takes the style of what it stands in.
std::optional<CodeStyle> styleOf(QStringView name) {
    if (!name.startsWith(u"hljs-"))
        return std::nullopt; // a language's own name around code of another language in it
    name = name.sliced(5);
    struct Entry {
        QStringView name;
        CodeStyle style;
    };
    // Plain and no entry differ. Inside a string, "hljs-subst" is Plain and stops the string's
    // colour, while a class missing from this table gives no style and lets the string's colour go
    // on.
    static constexpr Entry entries[] = {
        {u"keyword", CodeStyle::Keyword},
        {u"selector-tag", CodeStyle::Keyword},
        {u"doctag", CodeStyle::Keyword},
        {u"section", CodeStyle::Keyword},
        {u"bullet", CodeStyle::Keyword},
        {u"string", CodeStyle::String},
        {u"regexp", CodeStyle::String},
        {u"meta-string", CodeStyle::String},
        {u"link", CodeStyle::String},
        {u"code", CodeStyle::String},
        {u"comment", CodeStyle::Comment},
        {u"quote", CodeStyle::Comment},
        {u"number", CodeStyle::Number},
        {u"literal", CodeStyle::Number},
        {u"symbol", CodeStyle::Number},
        {u"type", CodeStyle::Type},
        {u"built_in", CodeStyle::Type},
        {u"builtin-name", CodeStyle::Type},
        {u"title", CodeStyle::Function},
        {u"meta", CodeStyle::Meta},
        {u"meta-keyword", CodeStyle::Meta},
        {u"variable", CodeStyle::Variable},
        {u"template-variable", CodeStyle::Variable},
        {u"attr", CodeStyle::Attribute},
        {u"attribute", CodeStyle::Attribute},
        {u"selector-id", CodeStyle::Attribute},
        {u"selector-class", CodeStyle::Attribute},
        {u"selector-attr", CodeStyle::Attribute},
        {u"selector-pseudo", CodeStyle::Attribute},
        {u"name", CodeStyle::Tag},
        {u"addition", CodeStyle::Addition},
        {u"deletion", CodeStyle::Deletion},
        // Code inside a string ("${…}", "#{…}") is code again.
        {u"subst", CodeStyle::Plain},
    };
    for (const Entry &e : entries)
        if (e.name == name)
            return e.style;
    return std::nullopt;
}

// The character an entity of highlight.js's escaping stands for, and the entity's length.
std::pair<QChar, qsizetype> entityAt(QStringView html, qsizetype at) {
    static constexpr std::pair<QStringView, char16_t> entities[] = {
        {u"&amp;", u'&'},  {u"&lt;", u'<'},    {u"&gt;", u'>'},
        {u"&quot;", u'"'}, {u"&#x27;", u'\''}, {u"&#39;", u'\''},
    };
    for (const auto &[entity, c] : entities)
        if (html.sliced(at).startsWith(entity))
            return {QChar(c), entity.size()};
    // An ampersand that begins none of these entities stands for itself; the length of 1 keeps the
    // caller's scan moving.
    return {QChar(u'&'), 1};
}

} // namespace

// Here "no style of its own" and an explicit Plain become the same answer. The HTML walk needs the
// difference, so it calls styleOf() directly.
CodeStyle codeStyleOfClass(QStringView className) {
    return styleOf(className).value_or(CodeStyle::Plain);
}

QString codeStyleName(CodeStyle style) {
    // Indexed by the enum's value, so the order here must follow CodeStyle and change with it.
    static const QString names[codeStyleCount] = {
        u"plain"_s, u"keyword"_s,  u"string"_s,   u"comment"_s,  u"number"_s,
        u"type"_s,  u"function"_s, u"meta"_s,     u"variable"_s, u"attribute"_s,
        u"tag"_s,   u"addition"_s, u"deletion"_s,
    };
    return names[int(style)];
}

// Counts characters of text, not of HTML. For `<span class="hljs-string">a&lt;b</span>c` the three
// characters a, < and b merge into one String span with start 0 and length 3; c is Plain and gets
// no span, and the text length is 4.
QList<CodeSpan> codeSpansOfHtml(QStringView html, qsizetype *textLength) {
    QList<CodeSpan> spans;
    QList<CodeStyle> open{CodeStyle::Plain}; // the style in force at each depth
    qsizetype position = 0;
    // Reads `position` as the start of the run, so it must be called before `position` moves on.
    const auto add = [&](qsizetype length) {
        const CodeStyle style = open.last();
        if (style == CodeStyle::Plain || length == 0)
            return;
        // Runs of one style that touch are joined, as text split by an entity or by a nested tag
        // of the same style would otherwise give several spans.
        if (!spans.isEmpty() && spans.last().style == style &&
            spans.last().start + spans.last().length == position) {
            spans.last().length += length;
        } else {
            spans.append({position, length, style});
        }
    };
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html[i];
        if (c == u'<') {
            const qsizetype close = html.indexOf(u'>', i);
            // A tag that never closes ends the walk; what follows is neither styled nor counted in
            // the length.
            if (close < 0)
                break;
            const QStringView tag = html.sliced(i + 1, close - i - 1);
            if (tag.startsWith(u'/')) {
                // The bottom entry stays even when there are too many closing tags, so open.last()
                // always has something to return.
                if (open.size() > 1)
                    open.removeLast();
            } else {
                CodeStyle style = open.last();
                const qsizetype from = tag.indexOf(u"class=\"");
                if (from >= 0) {
                    const qsizetype nameStart = from + 7;
                    const qsizetype nameEnd = tag.indexOf(u'"', nameStart);
                    const QStringView names = tag.sliced(nameStart, nameEnd - nameStart);
                    // The first class that has a style of its own decides.
                    for (QStringView name : names.split(u' ')) {
                        if (const auto own = styleOf(name)) {
                            style = *own;
                            break;
                        }
                    }
                }
                // Pushed even when the tag brought no style of its own, so that its closing tag
                // removes this entry and not its parent's.
                open.append(style);
            }
            i = close + 1;
        } else if (c == u'&') {
            const auto [character, length] = entityAt(html, i);
            Q_UNUSED(character);
            add(1);
            ++position;
            i += length;
        } else {
            qsizetype end = i;
            while (end < html.size() && html[end] != u'<' && html[end] != u'&')
                ++end;
            add(end - i);
            position += end - i;
            i = end;
        }
    }
    if (textLength)
        *textLength = position;
    return spans;
}

CodeColouring::CodeColouring() = default;
// Defined here, where QJSEngine is a complete type, as the header only declares it and the
// unique_ptr has to delete it. `_hljs` is declared after `_engine` and so is destroyed before the
// engine its value belongs to.
CodeColouring::~CodeColouring() = default;

// `_engine` is set only at the very end, so a non-null engine means that `_hljs` is usable too.
// After a failure `_failed` stops later calls from reading and evaluating the script again.
bool CodeColouring::load() {
    if (_engine)
        return true;
    if (_failed)
        return false;
    QFile file(u":/highlight/highlight.min.js"_s);
    if (!file.open(QIODevice::ReadOnly)) {
        _failed = true;
        return false;
    }
    auto engine = std::make_unique<QJSEngine>();
    // The compiler's notes on the minified library's style would fill the log at every start.
    static QLoggingCategory::CategoryFilter outer = nullptr;
    // The filter is a plain function pointer, so the lambda can capture nothing and `outer` has to
    // be static. installFilter() already runs the new filter over the known categories before
    // `outer` is assigned, hence the null test.
    outer = QLoggingCategory::installFilter([](QLoggingCategory *category) {
        if (qstrcmp(category->categoryName(), "qt.qml.compiler") == 0)
            category->setEnabled(QtWarningMsg, false);
        else if (outer)
            outer(category);
    });
    // The filter applies to the whole process, so the guard puts the former one back on each way
    // out, failures included.
    const auto restore = qScopeGuard([] { QLoggingCategory::installFilter(outer); });
    // The library finds its global object through `self`, as in a web worker; it warns
    // through `console`, which has nowhere to go here.
    engine->evaluate(u"var self = this; var console = { log: function() {}, warn: function() {}, "
                     u"error: function() {} };"_s);
    const QJSValue outcome =
        engine->evaluate(QString::fromUtf8(file.readAll()), u"highlight.min.js"_s);
    _hljs = engine->globalObject().property(u"hljs"_s);
    // Both are tested because a script can run without an error and still leave no `hljs` object
    // behind.
    if (outcome.isError() || !_hljs.isObject()) {
        qCWarning(lcCodeColouring) << "highlight.js did not load:" << outcome.toString();
        // Let go before the local engine is destroyed on return, as the value belongs to it.
        _hljs = {};
        _failed = true;
        return false;
    }
    _engine = std::move(engine);
    return true;
}

QString CodeColouring::languageOf(QStringView tag) {
    if (!load())
        return {};
    // "```python title=x", "```{.rust}", "```language-ts": the first word, as a name.
    QString name = tag.trimmed().toString().toLower();
    name = name.section(u' ', 0, 0);
    // Braces go before the dot is looked for: "{.rust}" becomes ".rust" and then "rust".
    name.remove(u'{').remove(u'}');
    if (name.startsWith(u'.'))
        name.remove(0, 1);
    if (name.startsWith(u"language-"))
        name.remove(0, 9);
    if (name.isEmpty())
        return {};
    const QJSValue known = _hljs.property(u"getLanguage"_s).callWithInstance(_hljs, {name});
    // The name is returned as written, not as the library's main name for the language:
    // "language-TS" gives "ts", which highlight.js accepts as an alias.
    return known.isObject() ? name : QString();
}

QString CodeColouring::guess(QStringView code) {
    // The length is tested first, so short code never causes the library to be loaded.
    if (code.size() < guessMinimumLength || !load())
        return {};
    const QJSValue subset = _engine->toScriptValue(guessedLanguages);
    const QJSValue result =
        _hljs.property(u"highlightAuto"_s)
            .callWithInstance(
                _hljs, {code.first(std::min(code.size(), guessReadLength)).toString(), subset});
    if (result.isError())
        return {};
    if (result.property(u"relevance"_s).toInt() < guessMinimumRelevance)
        return {};
    return result.property(u"language"_s).toString();
}

// Span positions count from the start of `code`, not of the whole text, so a caller colouring in
// pieces has to add each piece's offset. On failure the result has no spans and a start state, and
// code coloured from that state begins afresh.
CodeColouring::Result CodeColouring::colour(QStringView code, const QString &language,
                                            const State &from) {
    Result result;
    if (language.isEmpty() || !load())
        return result;
    // The `true` tells highlight.js to carry on past syntax that is illegal in the language, which
    // matters for code that is incomplete or still growing.
    QJSValueList arguments{language, code.toString(), true};
    if (!from.isStart())
        arguments.append(from._top);
    const QJSValue coloured = _hljs.property(u"highlight"_s).callWithInstance(_hljs, arguments);
    if (coloured.isError()) {
        qCDebug(lcCodeColouring) << "not coloured:" << coloured.toString();
        return result;
    }
    // The HTML string is a temporary, which is fine because the spans hold only offsets and no
    // views into it.
    result.spans = codeSpansOfHtml(coloured.property(u"value"_s).toString());
    result.end = State(coloured.property(u"top"_s));
    return result;
}

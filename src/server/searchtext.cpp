#include "searchtext.h"

#include "bodytext.h"
#include "searchscraper.h"

#include <QUrl>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <optional>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kTopicsLookedAt = 3;
// Writing a value as text recurses once per level; an answer nested deeper than this is not one
// the service gives, and is taken as a broken answer rather than risking the stack.
constexpr int kDeepestValue = 64;

// The last member of that name, as JSON readers that build maps keep it.
const rapidjson::Value *member(const rapidjson::Value &object, std::string_view name) {
    const rapidjson::Value *found = nullptr;
    for (const auto &m : object.GetObject()) {
        if (std::string_view(m.name.GetString(), m.name.GetStringLength()) == name)
            found = &m.value;
    }
    return found;
}

bool nestedAtMost(const rapidjson::Value &value, int levels) {
    if (levels < 0)
        return false;
    if (value.IsArray()) {
        for (const auto &element : value.GetArray()) {
            if (!nestedAtMost(element, levels - 1))
                return false;
        }
    } else if (value.IsObject()) {
        for (const auto &m : value.GetObject()) {
            if (!nestedAtMost(m.value, levels - 1))
                return false;
        }
    }
    return true;
}

// A string as it stands; any other value in its compact JSON form.
std::optional<QString> textOf(const rapidjson::Value &value) {
    if (value.IsString())
        return QString::fromUtf8(value.GetString(), value.GetStringLength());
    if (!nestedAtMost(value, kDeepestValue))
        return std::nullopt;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return QString::fromUtf8(buffer.GetString(), static_cast<qsizetype>(buffer.GetSize()));
}

} // namespace

QByteArray encodeSearchQuery(const QString &question) {
    return QUrl::toPercentEncoding(question, "!~*'()");
}

QString searchDateLine(QDate date) {
    return u"**Current Information as of %1/%2/%3:**\n\n"_s.arg(date.day())
        .arg(date.month())
        .arg(date.year());
}

QString searchListLine(const QString &text) {
    return u"• "_s + text + u'\n';
}

bool appendResultsPage(QString &text, QDate date, const QByteArray &page,
                       const QByteArray &contentType) {
    text += searchDateLine(date);
    const std::optional<QString> pageText = decodeBodyText(page, contentType, BodyUse::Text);
    if (!pageText)
        return false;
    for (const QString &title : scrapeResultTitles(*pageText))
        text += searchListLine(title);
    if (text.size() < searchtext::shortText)
        text += searchtext::parsingLimitedNote;
    return true;
}

bool appendInstantAnswer(QString &text, const QByteArray &body, const QByteArray &contentType) {
    const std::optional<QString> json = decodeBodyText(body, contentType, BodyUse::Json);
    if (!json)
        return false;
    const QByteArray utf8 = json->toUtf8();
    rapidjson::Document answer;
    // Iterative: the nesting of an outside answer must not decide how deep the stack goes.
    answer.Parse<rapidjson::kParseIterativeFlag>(utf8.constData(), utf8.size());
    if (answer.HasParseError() || !answer.IsObject())
        return false;

    if (const rapidjson::Value *abstract = member(answer, "Abstract");
        abstract && !abstract->IsNull()) {
        const std::optional<QString> abstractText = textOf(*abstract);
        if (!abstractText)
            return false;
        if (!abstractText->isEmpty())
            text += u"**General Information:**\n"_s + *abstractText + u"\n\n"_s;
    }

    const rapidjson::Value *topics = member(answer, "RelatedTopics");
    if (!topics || topics->IsNull())
        return true;
    if (!topics->IsArray())
        return false;
    int seen = 0;
    for (const auto &entry : topics->GetArray()) {
        if (seen++ == kTopicsLookedAt)
            break;
        if (!entry.IsObject())
            return false;
        // Groups of topics carry no text of their own; they still count among the three.
        const rapidjson::Value *topicText = member(entry, "Text");
        if (!topicText || topicText->IsNull())
            continue;
        const std::optional<QString> line = textOf(*topicText);
        if (!line)
            return false;
        text += searchListLine(*line);
    }
    return true;
}

QString searchResult(const QString &text) {
    if (text.isEmpty())
        return searchtext::nothingFound;
    return searchtext::resultsHeading + text;
}

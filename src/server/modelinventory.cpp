/*
 * Turns the JSON bodies of the server's model answers into plain structs, and those structs into
 * the short texts shown for them. Each reader parses the body into a local document and copies out
 * what it needs; the document dies with the call, so results hold no pointers into it. A broken
 * body or list gives nothing at all, while an odd optional member only becomes empty or zero, and
 * the text functions leave such parts out. No state is kept between calls, and the current time is
 * passed in by the caller.
 */
#include "modelinventory.h"

#include "errorbody.h"
#include "figuretext.h"
#include "jsonmembers.h"

#include <QCoreApplication>
#include <rapidjson/document.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The length comes from the value, so a NUL inside the text does not end it. A missing member and
// one of another type both give an empty string.
QString textOf(const rapidjson::Value &object, const char *name) {
    const rapidjson::Value *value = lastMember(object, name);
    if (!value || !value->IsString())
        return {};
    return shortenedReason(
        QString::fromUtf8(value->GetString(), static_cast<qsizetype>(value->GetStringLength())));
}

// Zero stands for "not told": a missing member, a negative number, a fraction such as 1.5 and a
// number beyond the qint64 range all give 0.
qint64 countOf(const rapidjson::Value &object, const char *name) {
    const rapidjson::Value *value = lastMember(object, name);
    return value && value->IsInt64() && value->GetInt64() > 0 ? value->GetInt64() : 0;
}

QDateTime timeOf(const rapidjson::Value &object, const char *name) {
    // The server writes RFC 3339 with nanoseconds, more digits than Qt reads: they are cut to
    // milliseconds.
    QString text = textOf(object, name);
    const qsizetype dot = text.indexOf(u'.');
    // For "2025-03-01T10:00:00.123456789+02:00" the dot is at 19 and `end` stops at 29, so
    // left(23) keeps ".123" and mid(29) puts "+02:00" back. With fewer than three digits min()
    // picks `end`, so the zone is not doubled.
    if (dot > 0) {
        qsizetype end = dot + 1;
        while (end < text.size() && text.at(end).isDigit())
            ++end;
        text = text.left(std::min(end, dot + 4)) + text.mid(end);
    }
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Go's zero time: the server has no time to tell.
    return at.isValid() && at.date().year() > 1 ? at : QDateTime();
}

// The body is given by pointer and length and needs no closing NUL. Values found in the document
// live in its memory, so a caller must keep the returned document for as long as it reads them.
std::optional<rapidjson::Document> parsed(QByteArrayView body) {
    rapidjson::Document doc;
    // Iterative: the depth of a body from outside must not become the depth of our stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(body.data(), static_cast<size_t>(body.size()));
    if (doc.HasParseError() || !doc.IsObject())
        return std::nullopt;
    return doc;
}

// Each named element of the "models" list, handed to `take`; false when the list is not one.
template <typename Take>
bool eachModel(const rapidjson::Document &doc, Take take) {
    const rapidjson::Value *models = lastMember(doc, "models");
    if (!models || models->IsNull())
        return true;
    if (!models->IsArray())
        return false;
    // One bad element fails the whole list, yet the elements before it have already gone to
    // `take`: the callers throw away what they gathered when this returns false. The name is
    // passed on whole, without the shortenedReason() step of textOf().
    for (auto e = models->Begin(), end = models->End(); e < end; ++e) {
        if (!e->IsObject())
            return false;
        const rapidjson::Value *name = lastMember(*e, "name");
        if (!name || !name->IsString())
            return false;
        if (name->GetStringLength() > 0)
            take(*e, QString::fromUtf8(name->GetString(),
                                       static_cast<qsizetype>(name->GetStringLength())));
    }
    return true;
}

} // namespace

std::optional<QList<InstalledModel>> installedModelsFromTags(QByteArrayView utf8Body) {
    const auto doc = parsed(utf8Body);
    if (!doc)
        return std::nullopt;
    QList<InstalledModel> models;
    const bool listed = eachModel(*doc, [&models](const rapidjson::Value &entry, QString name) {
        InstalledModel model;
        model.name = std::move(name);
        model.size = countOf(entry, "size");
        model.modifiedAt = timeOf(entry, "modified_at");
        if (const rapidjson::Value *details = lastMember(entry, "details");
            details && details->IsObject()) {
            model.family = textOf(*details, "family");
            model.parameterSize = textOf(*details, "parameter_size");
            model.quantization = textOf(*details, "quantization_level");
        }
        // An entry that is not text is skipped by itself; unlike a bad name it does not fail the
        // list.
        if (const rapidjson::Value *can = lastMember(entry, "capabilities");
            can && can->IsArray()) {
            for (auto c = can->Begin(), end = can->End(); c < end; ++c) {
                if (c->IsString())
                    model.capabilities.append(QString::fromUtf8(
                        c->GetString(), static_cast<qsizetype>(c->GetStringLength())));
            }
        }
        models.append(std::move(model));
    });
    if (!listed)
        return std::nullopt;
    return models;
}

std::optional<QList<LoadedModel>> loadedModelsFromPs(QByteArrayView utf8Body) {
    const auto doc = parsed(utf8Body);
    if (!doc)
        return std::nullopt;
    QList<LoadedModel> models;
    const bool listed = eachModel(*doc, [&models](const rapidjson::Value &entry, QString name) {
        // The values follow the order of LoadedModel's fields. Both sizes are qint64, so swapping
        // them would still compile.
        models.append({std::move(name), countOf(entry, "size"), countOf(entry, "size_vram"),
                       timeOf(entry, "expires_at"), countOf(entry, "context_length")});
    });
    if (!listed)
        return std::nullopt;
    return models;
}

std::optional<QString> serverVersionFrom(QByteArrayView utf8Body) {
    const auto doc = parsed(utf8Body);
    if (!doc)
        return std::nullopt;
    // At most 40 characters are kept, and a version of nothing but white space counts as none.
    const QString version = textOf(*doc, "version").left(40);
    if (version.trimmed().isEmpty())
        return std::nullopt;
    return version;
}

// The loop runs over the fixed marks, not over the input, which gives the order and drops
// duplicates and unknown words: "tools", "completion", "vision" become "vision", "tools".
QStringList capabilityMarks(const QStringList &capabilities) {
    QStringList marks;
    for (const QString &mark : {u"vision"_s, u"thinking"_s, u"tools"_s, u"embedding"_s}) {
        if (capabilities.contains(mark))
            marks.append(mark);
    }
    return marks;
}

QString installedModelText(const InstalledModel &model) {
    QStringList parts;
    if (model.size > 0)
        parts.append(byteSizeText(model.size));
    for (const QString &detail : {model.family, model.parameterSize, model.quantization}) {
        if (!detail.isEmpty())
            parts.append(detail);
    }
    const QStringList marks = capabilityMarks(model.capabilities);
    if (!marks.isEmpty())
        parts.append(marks.join(u", "_s));
    return parts.join(u" · "_s);
}

QString loadedModelText(const LoadedModel &model, const QDateTime &now) {
    QStringList parts;
    if (model.size > 0) {
        parts.append(byteSizeText(model.size));
        // The GPU's share is capped at the whole size, so the percentage never passes 100. The
        // division rounds down: 999 of 1000 bytes show as 99%. The check above keeps the divisor
        // from being zero.
        const qint64 onGpu = std::min(model.sizeVram, model.size);
        if (onGpu <= 0)
            parts.append(QCoreApplication::translate("ModelInventory", "on the CPU"));
        else
            parts.append(QCoreApplication::translate("ModelInventory", "%1% on the GPU")
                             .arg(onGpu * 100 / model.size));
    }
    if (model.contextLength > 0)
        parts.append(
            QCoreApplication::translate("ModelInventory", "context %1").arg(model.contextLength));
    if (model.expiresAt.isValid()) {
        // secsTo() counts from the expiry to now, so it is negative for a time still to come;
        // below -31,536,000 the expiry is more than 365 days ahead. That test comes first, or such
        // a model would show a far date. An expiry today shows the hour alone, another day the
        // date too.
        const QDateTime local = model.expiresAt.toLocalTime();
        // Far off: the server keeps it until it is told otherwise.
        if (local.secsTo(now.toLocalTime()) < -365LL * 24 * 3600)
            parts.append(QCoreApplication::translate("ModelInventory", "kept loaded"));
        else if (local.date() == now.toLocalTime().date())
            parts.append(QCoreApplication::translate("ModelInventory", "until %1")
                             .arg(local.toString(u"HH:mm"_s)));
        else
            parts.append(QCoreApplication::translate("ModelInventory", "until %1")
                             .arg(local.toString(u"yyyy-MM-dd HH:mm"_s)));
    }
    return parts.join(u" · "_s);
}

QString changedText(const QDateTime &modified, const QDateTime &now) {
    if (!modified.isValid())
        return {};
    // Calendar days in local time are counted, not spans of 24 hours: a change at 23:50 seen at
    // 00:10 is "yesterday". A time in the future gives a negative count and reads as today.
    const qint64 days = modified.toLocalTime().date().daysTo(now.toLocalTime().date());
    if (days <= 0)
        return QCoreApplication::translate("ModelInventory", "changed today");
    if (days == 1)
        return QCoreApplication::translate("ModelInventory", "changed yesterday");
    // 59 days still read as a count, 60 as a date. The %n form lets a translation choose its
    // plural.
    if (days < 60)
        return QCoreApplication::translate("ModelInventory", "changed %n days ago", nullptr,
                                           int(days));
    return QCoreApplication::translate("ModelInventory", "changed %1")
        .arg(modified.toLocalTime().date().toString(Qt::ISODate));
}

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// A string value made on the writer thread when the file is written: large values are not built
// on the window's thread.
class DeferredText {
public:
    virtual ~DeferredText() = default;
    // The text in UTF-8, for a read. Called on the caller's thread.
    virtual QByteArray utf8() const = 0;
    // The text as it stands between the quotes in the file (jsonStringContent() of utf8()),
    // handed to `put` in pieces, in order, as they are made: a large text need never be held
    // whole. `put` says false to stop; then so does this. Called on the writer thread. A value
    // that keeps its text in that form already gives it without escaping it again.
    using PieceSink = std::function<bool(QByteArrayView piece)>;
    virtual bool writeJson(const PieceSink &put) const;
};

Q_DECLARE_METATYPE(std::shared_ptr<const DeferredText>)

// `utf8` as it stands between the quotes of a JSON string in the file, escaped as the store
// writes it.
QByteArray jsonStringContent(QByteArrayView utf8);

// The preference store's file as PreferenceStore reads and writes it: one JSON object of string
// (held as UTF-8 QByteArray), integer and boolean values. Nothing when the bytes are not such an
// object.
std::optional<QHash<QString, QVariant>> readPreferenceFile(QByteArray bytes);
// The file's text for those values: compact, keys sorted.
QByteArray writePreferenceFile(const QHash<QString, QVariant> &values);
// The same text handed to `put` in pieces one after another; a deferred text goes in as the
// pieces it gives, uncopied and never held whole. False when `put` said so.
bool writePreferenceFile(const QHash<QString, QVariant> &values,
                         const DeferredText::PieceSink &put);

// Whether a value is held as a string: a QString, UTF-8 in a QByteArray, or a deferred text.
bool isPreferenceString(const QVariant &value);
// A string value's text in UTF-8.
QByteArray preferenceUtf8(const QVariant &value);

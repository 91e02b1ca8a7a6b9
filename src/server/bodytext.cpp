/*
 * Decodes a response body strictly when its charset is known and as Latin-1 otherwise.
 * decodeBodyText() looks for a charset among the parsed header parameters; only when none is named
 * do the intended use and the media type decide. A strict decoding that fails yields no text
 * instead of falling back to Latin-1, so the caller can tell a broken body from a readable one.
 */
#include "bodytext.h"

#include <QList>
#include <QStringDecoder>

#include <utility>

namespace {

// The parameters after the media type, as name (lower-case) and value (quotes removed).
QList<std::pair<QByteArray, QByteArray>> contentTypeParameters(const QByteArray &contentType) {
    QList<std::pair<QByteArray, QByteArray>> params;
    qsizetype i = contentType.indexOf(';');
    while (i >= 0 && i < contentType.size()) {
        ++i; // past ';'
        const qsizetype eq = contentType.indexOf('=', i);
        const qsizetype semi = contentType.indexOf(';', i);
        // Without an equals sign before the next semicolon there is no value: in "text/html; x;
        // charset=utf-8" the `x` is passed over and the next round starts at the second semicolon.
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            i = semi;
            continue;
        }
        const QByteArray name = contentType.mid(i, eq - i).trimmed().toLower();
        QByteArray value;
        qsizetype pos = eq + 1;
        while (pos < contentType.size() && (contentType[pos] == ' ' || contentType[pos] == '\t'))
            ++pos;
        if (pos < contentType.size() && contentType[pos] == '"') {
            ++pos;
            // A semicolon within quotes belongs to the value, and a backslash takes the next
            // character as it stands, so an escaped quote does not end the value.
            while (pos < contentType.size() && contentType[pos] != '"') {
                if (contentType[pos] == '\\' && pos + 1 < contentType.size())
                    ++pos;
                value += contentType[pos++];
            }
            i = contentType.indexOf(';', pos);
        } else {
            const qsizetype end = contentType.indexOf(';', pos);
            value = contentType.mid(pos, end < 0 ? -1 : end - pos).trimmed();
            i = end;
        }
        params.append({name, value});
    }
    return params;
}

std::optional<QString> decodeWith(QStringDecoder &decoder, const QByteArray &body) {
    // The conversion runs only when the result becomes a QString, so this must come before
    // hasError() is asked.
    QString text = decoder(body);
    // A UTF-16 or UTF-32 decoder lets a lone surrogate through without flagging it.
    if (decoder.hasError() || !QStringView(text).isValidUtf16())
        return std::nullopt;
    return text;
}

// The media type of a Content-Type value, lower-case, without parameters.
QByteArray contentTypeMedia(const QByteArray &contentType) {
    const qsizetype semi = contentType.indexOf(';');
    return contentType.left(semi < 0 ? contentType.size() : semi).trimmed().toLower();
}

// The charset parameter, unquoted; empty when there is none.
QByteArray contentTypeCharset(const QByteArray &contentType) {
    QByteArray charset;
    // When the charset is repeated, the last one counts.
    for (const auto &[name, value] : contentTypeParameters(contentType)) {
        if (name == "charset")
            charset = value.trimmed();
    }
    return charset;
}

} // namespace

std::optional<QString> decodeBodyText(const QByteArray &body, const QByteArray &contentType,
                                      BodyUse use) {
    const QByteArray charset = contentTypeCharset(contentType);
    if (!charset.isEmpty()) {
        // "Locale" names this machine's own encoding, never a charset a server can mean.
        const bool machineEncoding = charset.compare("locale", Qt::CaseInsensitive) == 0 ||
                                     charset.compare("system", Qt::CaseInsensitive) == 0;
        // Stateless makes a body that ends in the middle of a character an error.
        QStringDecoder decoder(charset.constData(), QStringConverter::Flag::Stateless);
        if (!machineEncoding && decoder.isValid())
            return decodeWith(decoder, body);
    } else if (use == BodyUse::Json || contentTypeMedia(contentType) == "application/json") {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        return decodeWith(decoder, body);
    }
    // Latin-1 has a character for every byte, so this cannot fail; JSON with an unknown charset
    // ends here too.
    return QString::fromLatin1(body);
}

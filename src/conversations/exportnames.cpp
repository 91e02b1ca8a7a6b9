#include "exportnames.h"

#include "chatrecords.h"

#include <QDir>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

bool forbiddenInFileName(QChar c) {
    switch (c.unicode()) {
    case u'<':
    case u'>':
    case u':':
    case u'"':
    case u'/':
    case u'\\':
    case u'|':
    case u'?':
    case u'*':
        return true;
    default:
        return false;
    }
}

// Names Windows keeps for devices, with or without an extension.
bool reservedOnWindows(const QString &name) {
    static const QStringList reserved = {
        u"CON"_s,  u"PRN"_s,  u"AUX"_s,  u"NUL"_s,  u"COM1"_s, u"COM2"_s, u"COM3"_s, u"COM4"_s,
        u"COM5"_s, u"COM6"_s, u"COM7"_s, u"COM8"_s, u"COM9"_s, u"LPT1"_s, u"LPT2"_s, u"LPT3"_s,
        u"LPT4"_s, u"LPT5"_s, u"LPT6"_s, u"LPT7"_s, u"LPT8"_s, u"LPT9"_s,
    };
    const QString stem = name.section(u'.', 0, 0).trimmed();
    return reserved.contains(stem, Qt::CaseInsensitive);
}

bool endTrimmable(QChar c) {
    return c == u'.' || c.isSpace();
}

QString trimDotsAndSpaces(QString text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && endTrimmable(text.at(begin)))
        ++begin;
    while (end > begin && endTrimmable(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin);
}

// The text a dialog's URL was parsed from: the path, then any query and fragment, decoded.
QString urlText(const QUrl &url, const QString &path) {
    QString text = path;
    if (url.hasQuery())
        text += u'?' + url.query(QUrl::FullyDecoded);
    if (url.hasFragment())
        text += u'#' + url.fragment(QUrl::FullyDecoded);
    return text;
}

QString withSuffix(const QString &path, const QString &defaultSuffix) {
    if (path.isEmpty() || path.endsWith(u'/'))
        return {};
    const QString name = path.sliced(path.lastIndexOf(u'/') + 1);
    if (defaultSuffix.isEmpty() || name.contains(u'.'))
        return path;
    return path + u'.' + defaultSuffix;
}

// The typed text as a path: a full path as it is, "~" for the home folder, anything else
// inside `folderPath`.
QString typedPath(const QString &typed, const QString &folderPath) {
    if (typed.isEmpty())
        return {};
    QString path;
    if (typed.startsWith(u'/') || QDir::isAbsolutePath(typed))
        path = typed;
    else if (typed == u"~"_s || typed.startsWith(u"~/"_s))
        path = QDir::homePath() + typed.sliced(1);
    else
        path = folderPath + u'/' + typed;
    // A path the user ended with "/" names a folder, not a file: keep that visible.
    const bool folderOnly = typed.endsWith(u'/');
    path = QDir::cleanPath(path);
    return folderOnly ? path + u'/' : path;
}

} // namespace

QString markdownFileName(const QString &title) {
    const QString line = oneLineName(title);
    QString name;
    name.reserve(line.size());
    bool space = false;
    for (const QChar c : line) {
        if (forbiddenInFileName(c) || c.isSpace()) {
            space = true;
            continue;
        }
        if (space && !name.isEmpty())
            name += u' ';
        space = false;
        name += c;
    }
    name = trimDotsAndSpaces(name);
    if (name.size() > kLongestFileStem) {
        qsizetype cut = kLongestFileStem;
        if (name.at(cut - 1).isHighSurrogate() && name.at(cut).isLowSurrogate())
            --cut;
        name = trimDotsAndSpaces(name.left(cut));
    }
    if (name.isEmpty() || reservedOnWindows(name))
        name = u"conversation"_s;
    return name + u".md"_s;
}

QString savePathFor(const QUrl &chosen, const QUrl &folder, const QString &defaultSuffix) {
    if (chosen.isEmpty())
        return {};
    const QString folderPath = folder.isLocalFile() ? folder.toLocalFile() : folder.path();
    if (chosen.isLocalFile())
        return withSuffix(chosen.toLocalFile(), defaultSuffix);
    if (!chosen.scheme().isEmpty() || !chosen.host().isEmpty())
        return {};

    // What the dialog parsed: the folder's path, "/", the typed text.
    const QString path = chosen.path(QUrl::FullyDecoded);
    QStringList candidates;
    const QString addedSuffix = u'.' + defaultSuffix;
    if ((chosen.hasQuery() || chosen.hasFragment()) && !defaultSuffix.isEmpty() &&
        path.endsWith(addedSuffix)) {
        // The dialog put its suffix at the end of the path, before the "?" or "#".
        candidates << urlText(chosen, path.chopped(addedSuffix.size()));
    }
    candidates << urlText(chosen, path);
    if (!folderPath.isEmpty()) {
        const QUrl prefixUrl(folder.path() + u'/');
        const QString prefix = urlText(prefixUrl, prefixUrl.path(QUrl::FullyDecoded));
        for (const QString &text : std::as_const(candidates)) {
            if (text.startsWith(prefix))
                return withSuffix(typedPath(text.sliced(prefix.size()), folderPath), defaultSuffix);
        }
    }
    // Not in the dialog's form: a path of its own, relative to the folder.
    return withSuffix(
        typedPath(candidates.constLast(), folderPath.isEmpty() ? QDir::currentPath() : folderPath),
        defaultSuffix);
}

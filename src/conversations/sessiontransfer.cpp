#include "sessiontransfer.h"

#include "keptfiles.h"

#include <QCoreApplication>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

// A fence opener or closer: three or more backticks or tildes after at most three spaces.
bool isFenceLine(QStringView line) {
    qsizetype i = 0;
    while (i < line.size() && i < 3 && line[i] == u' ')
        ++i;
    const QStringView rest = line.sliced(i);
    return rest.startsWith(u"```") || rest.startsWith(u"~~~");
}

// The message as written; a code fence the message leaves open is closed, so that it does not
// swallow the messages after it.
QString messageBody(const QString &content) {
    int fences = 0;
    QChar fenceChar;
    for (const QStringView line : QStringView(content).split(u'\n')) {
        if (isFenceLine(line)) {
            ++fences;
            fenceChar = line.trimmed().at(0);
        }
    }
    QString body = content;
    while (body.endsWith(u'\n'))
        body.chop(1);
    if (fences % 2 == 1)
        body += u'\n' + QString(3, fenceChar);
    return body;
}

} // namespace

QString sessionToMarkdown(const ChatSession &session) {
    // A title kept from before names were made one line is shown as one too.
    QString out = u"# "_s + oneLineName(session.title).trimmed() + u"\n"_s;
    for (const ChatMessage &m : session.messages) {
        out += m.isUser ? u"\n**You**\n\n"_s : u"\n**Assistant**\n\n"_s;
        out += messageBody(m.content);
        out += u'\n';
        // The files a question was sent with, a line each: their bytes stay on this computer.
        if (!m.files.isEmpty())
            out += u'\n';
        for (const MessageFile &f : m.files)
            out += u"- Attached file: "_s + oneLineName(f.name).trimmed() + u" ("_s +
                   fileSizeText(f.size, 1) + u")\n"_s;
    }
    return out;
}

ImportResult newSessionsOf(const QList<ChatSession> &existing, const QList<ChatSession> &incoming) {
    QSet<QString> present;
    present.reserve(existing.size() + incoming.size());
    for (const ChatSession &s : existing)
        present.insert(s.id);
    ImportResult result;
    for (const ChatSession &s : incoming) {
        if (present.contains(s.id)) {
            ++result.skipped;
            continue;
        }
        present.insert(s.id);
        result.added.append(s);
    }
    return result;
}

QString importSummary(int added, int skipped) {
    const QString addedText =
        added == 1 ? QCoreApplication::translate("ImportSummary", "Imported 1 conversation")
                   : QCoreApplication::translate("ImportSummary", "Imported %n conversations",
                                                 nullptr, added);
    if (skipped == 0)
        return addedText;
    return addedText +
           (skipped == 1 ? QCoreApplication::translate("ImportSummary", "; skipped 1 already here")
                         : QCoreApplication::translate("ImportSummary", "; skipped %n already here",
                                                       nullptr, skipped));
}

/*
 * Builds the short notes that go with an answer: a line of figures on its length, speed and time,
 * and a notice that the prompt was cut. Both return an empty string when there is nothing to tell.
 */
#include "replynotes.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace {
QString seconds(qint64 nanoseconds) {
    const double s = double(nanoseconds) / 1e9;
    if (s < 60)
        return QCoreApplication::translate("ReplyNotes", "%1 s")
            .arg(QString::number(s, 'f', s < 10 ? 2 : 1));
    // Rounds before splitting, so the seconds never read 60: 119.7 becomes 120 and gives "2 min 0
    // s".
    const qint64 whole = qint64(s + 0.5);
    return QCoreApplication::translate("ReplyNotes", "%1 min %2 s").arg(whole / 60).arg(whole % 60);
}
} // namespace

namespace ReplyNotes {

QString figuresLine(const AnswerFigures &f) {
    QStringList parts;
    // One token has its own string because %n without a loaded translation would give "1 tokens".
    if (f.evalCount)
        parts.append(*f.evalCount == 1 ? QCoreApplication::translate("ReplyNotes", "1 token")
                                       : QCoreApplication::translate("ReplyNotes", "%n tokens",
                                                                     nullptr, int(*f.evalCount)));
    // Durations are in nanoseconds: 120 tokens in 4e9 give "30.0 tokens/s". Requiring both above
    // zero also avoids a division by zero.
    if (f.evalCount && f.evalDuration && *f.evalCount > 0 && *f.evalDuration > 0)
        parts.append(QCoreApplication::translate("ReplyNotes", "%1 tokens/s")
                         .arg(QString::number(double(*f.evalCount) * 1e9 / double(*f.evalDuration),
                                              'f', 1)));
    if (f.totalDuration && *f.totalDuration > 0)
        parts.append(seconds(*f.totalDuration));
    return parts.join(u" · "_s);
}

QString contextCutNotice(const std::optional<ContextCut> &cut) {
    if (!cut)
        return {};
    return QCoreApplication::translate(
               "ReplyNotes",
               "The model saw only the end of the prompt (about %1 of %2 tokens): older messages "
               "or web results were left out. \"Model context\" in Settings raises the limit.")
        .arg(cut->seen)
        .arg(cut->sent);
}

} // namespace ReplyNotes

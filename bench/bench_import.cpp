// Importing a large export (about 400 MB unless a size in MB is given as the first argument):
// the time until "Imported …" is said (the save holding the import is then on disk) and the
// process's peak resident memory above what it held before, against the file's size.
//
// The file is written a conversation at a time, so that making it raises no peak of its own;
// where the system allows, the peak is also reset before the import (/proc/self/clear_refs).
#include "benchtext.h"
#include "chatjson.h"
#include "chatscreenstate.h"
#include "conversationfiles.h"
#include "conversationlist.h"
#include "preferencestore.h"
#include "statestore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kMessages = 100;
constexpr int kMessageChars = 1000;

// A /proc/self/status figure in MB ("VmRSS", "VmHWM"); -1 where there is none.
double statusMegabytes(const char *field) {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field) && line.at(qstrlen(field)) == ':')
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

bool resetPeak() {
    QFile refs(u"/proc/self/clear_refs"_s);
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

double maxResidentMegabytes() {
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
#else
    return -1;
#endif
}

QString messageText(quint32 &seed, bool user) {
    return benchMessageText(seed, user, kMessageChars);
}

// Writes an export of about `megabytes` MB; the number of conversations.
int writeExport(const QString &path, qint64 megabytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    quint32 seed = 7;
    int count = 0;
    file.write("[");
    while (file.size() < megabytes * 1000 * 1000) {
        ChatSession session{QString::number(1'700'000'000'000 + count),
                            u"Imported %1"_s.arg(count),
                            {},
                            Timestamp::now()};
        for (int m = 0; m < kMessages; ++m)
            session.messages.append(
                {QString::number(m), messageText(seed, m % 2 == 0), m % 2 == 0});
        file.write(count ? "," : "");
        file.write(sessionToJson(session));
        ++count;
    }
    file.write("]");
    return count;
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 400;
    QTemporaryDir dir;
    const QString exported = dir.filePath(u"all.json"_s);
    const int count = writeExport(exported, megabytes > 0 ? megabytes : 400);
    const double fileMb = double(QFileInfo(exported).size()) / (1024.0 * 1024.0);

    ChatScreenState state;
    state.store()->setPreferencePath(dir.filePath(u"preferences.json"_s));
    QSignalSpy restored(state.store(), &StateStore::restored);
    state.start();
    if (!restored.wait(10000)) {
        std::fprintf(stderr, "the state did not start\n");
        return 1;
    }

    const bool reset = resetPeak();
    const double before = statusMegabytes("VmRSS");
    QElapsedTimer took;
    took.start();
    double readSeconds = -1;
    QObject::connect(state.conversations(), &ConversationList::noticeChanged, &state, [&] {
        if (readSeconds < 0 && state.conversations()->noticeText().startsWith(u"Saving"_s))
            readSeconds = double(took.elapsed()) / 1000.0;
    });
    state.files()->importSessions(QUrl::fromLocalFile(exported));
    if (!QTest::qWaitFor(
            [&] { return state.conversations()->noticeText().startsWith(u"Imported"_s); },
            600000)) {
        std::fprintf(stderr, "the import did not end: %s\n",
                     qPrintable(state.conversations()->noticeText()));
        return 1;
    }
    const double seconds = double(took.elapsed()) / 1000.0;
    const double peak = reset ? statusMegabytes("VmHWM") : maxResidentMegabytes();
    const double after = statusMegabytes("VmRSS");
    const double ratio = (peak - before) / fileMb;

    std::printf("import of %d conversations, %.0f MB file, until \"%s\"\n", count, fileMb,
                qPrintable(state.conversations()->noticeText()));
    std::printf("%-58s %9.1f s\n", "read, parsed, added and saved in", seconds);
    std::printf("%-58s %9.1f s\n", "  of which read and parsed (off the window's thread)",
                readSeconds);
    std::printf("%-58s %9.0f MB\n", "resident before", before);
    std::printf("%-58s %9.0f MB%s\n", "peak resident while importing (VmHWM)", peak,
                reset ? "" : " (ru_maxrss: the peak could not be reset)");
    std::printf("%-58s %9.0f MB\n", "resident after", after);
    std::printf("%-58s %9.2f x  target: about 2 x\n", "peak above before, per byte of the file",
                ratio);
    // What stays is the conversations as the app holds them (UTF-16 text: about twice their
    // UTF-8 bytes) and up to 64 MiB of their saved text, kept for quick saves; the rest of the
    // peak was passing copies.
    std::printf("%-58s %9.2f x\n", "held after, per byte of the file", (after - before) / fileMb);
    std::printf("%-58s %9.2f x\n", "passing copies at the peak, per byte of the file",
                (peak - after) / fileMb);
    PreferenceStore::closeAll();
    return 0;
}

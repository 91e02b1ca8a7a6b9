// Resident memory of the client while broken or hostile model servers answer. Every case of the
// hostile-answer table (deep nesting, lines and lists over their caps, endless bodies, error
// bodies) and an endless answer cut at 16 MiB are sent by a loopback server in a child process,
// so that only the client's own memory is counted. Target: peak resident memory under 300 MB.
#include "appsetup.h"
#include "chatscreenstate.h"
#include "composer.h"
#include "conversationlist.h"
#include "hostileanswers.h"
#include "loopbackmodelserver.h"
#include "modelcatalogue.h"
#include "preferencestore.h"
#include "serverseam.h"
#include "settingsfolder.h"
#include "showntexts.h"
#include "statestore.h"
#include "testhelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using namespace shown;

namespace {

constexpr double kTargetMb = 300;

// The child: a model server with every hostile answer queued in the order the client asks.
int serve(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    loopback::ModelServer server;
    for (const loopback::HostileCase &c : loopback::hostileGenerations())
        server.enqueue("/api/generate", c.answer());
    server.enqueue("/api/generate", loopback::endlessAnswer());
    for (const loopback::HostileCase &c : loopback::hostileModelLists())
        server.enqueue("/api/tags", c.answer());
    if (!server.listen())
        return 1;
    std::printf("%d\n", server.port());
    std::fflush(stdout);
    return app.exec();
}

double megabytes(long kib) {
    return double(kib) * 1024.0 / 1e6;
}

// Peak resident memory of this process so far.
double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return megabytes(usage.ru_maxrss);
}

double residentMb() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return megabytes(line.mid(6).trimmed().split(' ').first().toLong());
    }
    return -1;
}

QCoro::Task<> flagWhenDone(QCoro::Task<> task, bool *done) {
    co_await task;
    *done = true;
}

bool runToEnd(QCoro::Task<> task) {
    bool done = false;
    auto runner = flagWhenDone(std::move(task), &done);
    QElapsedTimer limit;
    limit.start();
    while (!done && limit.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done;
}

// A text for the table: its first characters and its length.
QString brief(const QStringList &texts) {
    QStringList out;
    for (const QString &t : texts)
        out.append(t.size() > 40 ? t.left(40) + u"… (%1 units)"_s.arg(t.size()) : t);
    return out.join(u" | "_s);
}

void printRow(const char *name, bool expected, const QString &seen) {
    std::printf("  %-54s %-10s %7.1f MB  %s\n", name, expected ? "as shown" : "UNEXPECTED",
                residentMb(), qPrintable(seen));
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc > 1 && qstrcmp(argv[1], "--serve") == 0)
        return serve(argc, argv);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configHome;
    setSettingsFolder(configHome.path());
    QGuiApplication app(argc, argv);
    setUpApplication(app);

    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QCoreApplication::applicationFilePath(), {u"--serve"_s});
    if (!server.waitForReadyRead(30000)) {
        std::fprintf(stderr, "the loopback server did not start\n");
        return 1;
    }
    const QByteArray baseUrl = "http://127.0.0.1:" + server.readLine().trimmed();

    ChatScreenState state;
    state.store()->setPreferencePath(configHome.filePath(u"preferences.json"_s));
    QFile store(state.store()->preferencePath());
    const QByteArray storeText = "{\"ollama_endpoint\":\"" + baseUrl + "\"}";
    if (!store.open(QIODevice::WriteOnly) || store.write(storeText) != storeText.size())
        return 1;
    store.close();
    if (!runToEnd(state.store()->restore()))
        return 1;
    state.conversations()->ensureSession();
    state.models()->setSelectedModel(kModel);
    // As the table's cases expect: a short wait for a head and for a refusal's body.
    ServerSeam::instance().setGenerationHeadLimit(std::chrono::milliseconds(1500));
    ServerSeam::instance().setErrorBodyLimit(std::chrono::milliseconds(500));

    const double startMb = residentMb();
    std::printf("hostile answers from a loopback server in another process; the client's "
                "resident memory after each\n");
    std::printf("  %-54s %-10s %7.1f MB\n", "(before the first)", "", startMb);
    int unexpected = 0;
    // Every answer is asked for in a conversation of its own, all of them kept open, as a user
    // who went on asking would have them.
    const auto ask = [&](const char *name) {
        state.conversations()->createNewChat();
        state.composer()->setText(u"q"_s);
        if (!runToEnd(sendPrompt(state))) {
            std::fprintf(stderr, "%s: the question never ended\n", name);
            std::exit(1);
        }
        QStringList added;
        for (const ChatMessage &m : state.conversations()->messages())
            added.append(m.content);
        return added.mid(1);
    };
    for (const loopback::HostileCase &c : loopback::hostileGenerations()) {
        const QStringList added = ask(c.name);
        unexpected += added != c.shown;
        printRow(c.name, added == c.shown, brief(added));
    }
    {
        const QStringList added = ask("answer over 16 MiB");
        const bool asShown =
            added.size() == 2 && added.first().size() == 15 * 1024 * 1024 + 512 * 1024 &&
            added.last() == kConnectionError + u"the answer is longer than 16 MB"_s;
        unexpected += !asShown;
        printRow("answer over 16 MiB", asShown, brief(added));
    }
    for (const loopback::HostileCase &c : loopback::hostileModelLists()) {
        if (!loadModels(*state.models(), 60000))
            return 1;
        const bool asShown =
            state.models()->availableModels() == c.shown && state.models()->status() == c.status;
        unexpected += !asShown;
        printRow(c.name, asShown,
                 brief({state.models()->availableModels().join(u','), state.models()->status()}));
    }
    PreferenceStore::closeAll();

    const double peak = peakMb();
    std::printf("\npeak resident memory of the client   %7.1f MB  target <= %.0f MB  %s\n", peak,
                kTargetMb, peak <= kTargetMb ? "met" : "NOT MET");
    // The figure is this program's point; the outcomes are checked by the tests, and a case that
    // ended otherwise is only reported here.
    if (unexpected > 0)
        std::printf("%d case(s) ended otherwise than the table says (marked UNEXPECTED)\n",
                    unexpected);
    server.kill();
    server.waitForFinished();
    return 0;
}

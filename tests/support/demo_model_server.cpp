// The demo: the loopback model server alone on the default port, answering any question, and
// optionally the app pointed at it. `make demo` runs it.
#include "demoreply.h"
#include "loopbackmodelserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr quint16 kDefaultPort = 11434;

void say(const QString &text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// A preference store in the app's settings folder `configDir` that names the demo server as its
// base URL.
bool writeAppPreferences(const QString &configDir, const QString &baseUrl) {
    QFile file(QDir(configDir).filePath(u"preferences.json"_s));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("{\"ollama_endpoint\":" + loopback::ModelServer::jsonString(baseUrl) + '}');
    return true;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(u"A model server for trying the app without a model."_s);
    options.addHelpOption();
    const QCommandLineOption appOption(u"app"_s, u"Start this app against the server."_s,
                                       u"path"_s);
    options.addOption(appOption);
    options.process(app);

    loopback::ModelServer server;
    server.setModels({u"demo-writer:latest"_s, u"demo-coder:7b"_s, u"demo-tiny:1b"_s});
    server.setAcceptAnyModel(true);
    // Marks in the model list: one model thinks, one sees images; the list says so, as a newer
    // server's does.
    server.describe(u"demo-writer:latest"_s,
                    {{u"completion"_s, u"thinking"_s}, "qwen3", "8.2B", "Q4_K_M", 40960});
    server.describe(u"demo-coder:7b"_s,
                    {{u"completion"_s, u"tools"_s, u"insert"_s}, "qwen2", "7.6B", "Q4_K_M", 32768});
    server.describe(u"demo-tiny:1b"_s,
                    {{u"completion"_s, u"vision"_s}, "gemma3", "1.0B", "Q4_K_M", 32768});
    server.setCapabilitiesInList(true);
    server.setReplyMaker(demoReplyPieces);
    // A short think before the first piece, then about as fast as one reads.
    server.setStreamTiming(std::chrono::milliseconds(700), std::chrono::milliseconds(40));

    bool defaultPort = true;
    if (!server.listen(kDefaultPort)) {
        defaultPort = false;
        if (!server.listen(0)) {
            say(u"The demo model server could not listen on 127.0.0.1."_s);
            return 1;
        }
        say(u"Port %1 on 127.0.0.1 is taken (is a model server already running?); the demo "
            u"server listens on port %2 instead."_s.arg(kDefaultPort)
                .arg(server.port()));
    }
    say(u"Demo model server on %1, offering %2."_s.arg(server.baseUrl(),
                                                       server.models().join(u", "_s)));

    if (!options.isSet(appOption)) {
        say(u"Press Ctrl+C to stop it."_s);
        return app.exec();
    }

    // The app keeps its conversations apart from the user's own, in a store that names the
    // demo server as its base URL.
    QTemporaryDir configDir;
    if (!configDir.isValid() || !writeAppPreferences(configDir.path(), server.baseUrl())) {
        say(u"Could not prepare the app's preferences for the demo."_s);
        return 1;
    }
    if (!defaultPort)
        say(u"The app asks the default port for its first model list; press \"Retry\" in its "
            u"status line to get the demo server's models."_s);

    QProcess chat;
    chat.setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(&chat, &QProcess::finished, &app,
                     [&](int code) { QCoreApplication::exit(code); });
    QObject::connect(&chat, &QProcess::errorOccurred, &app, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            say(u"Could not start %1."_s.arg(options.value(appOption)));
            QCoreApplication::exit(1);
        }
    });
#ifdef Q_OS_LINUX
    // The app goes when the server goes, however the server is stopped.
    chat.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    chat.start(options.value(appOption), {u"--config-dir"_s, configDir.path()});
    const int code = app.exec();
    say(u"The app has closed; the demo model server stops."_s);
    return code;
}

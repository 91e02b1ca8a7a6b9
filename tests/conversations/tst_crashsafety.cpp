// A process that saves a large history, killed at random moments: after every kill the store
// holds one whole version of the history, and beside it lies at most the one file of a save cut
// short, which the next opening removes.
#include "chatjson.h"
#include "chatscreenstate.h"
#include "composer.h"
#include "conversationlist.h"
#include "loopbackmodelserver.h"
#include "modelcatalogue.h"
#include "preferencefile.h"
#include "preferencestore.h"
#include "statestore.h"
#include "testhelpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kSessionId = u"4000"_s;
constexpr int kBaseMessages = 240;
constexpr int kKills = 100;

QString question(int i) {
    return u"question %1"_s.arg(i);
}
QString answer(int i) {
    return u"answer %1"_s.arg(i);
}

// The history the store starts with: about a megabyte of text that needs escaping twice (the
// conversations are a JSON text inside the JSON store).
QList<ChatMessage> baseMessages() {
    QList<ChatMessage> messages;
    for (int i = 0; i < kBaseMessages; ++i) {
        QString content =
            u"Message %1 \"quoted\" \\ back\tslash, \u00fcml\u00e4ut \U0001F600\n"_s.arg(i);
        content = content.repeated(60);
        messages.append({QString::number(1000000 + i), content, i % 2 == 0});
    }
    return messages;
}

QString storePath(const QString &dir) {
    return QDir(dir).filePath(u"preferences.json"_s);
}

// The child: restores the state from the store, as the app does at start, then asks one question
// after another of a loopback server on `port`; each question and each reply is saved by the
// state's own save path. Says "ready" once restored.
int askForever(const QString &dir, quint16 port) {
    loopback::ModelServer server;
    if (!server.listen(port))
        return 2;
    ChatScreenState state;
    state.store()->setPreferencePath(storePath(dir));
    if (!waitFor(state.store()->restore(), 60000))
        return 3;
    state.conversations()->ensureSession();
    state.models()->setSelectedModel(server.models().first());
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (;;) {
        // The next question follows the last one the restored history holds.
        int next = 0;
        const QList<ChatMessage> &messages = state.conversations()->messages();
        for (qsizetype m = messages.size() - 1; m >= kBaseMessages; --m) {
            if (messages[m].isUser) {
                next = messages[m].content.mid(9).toInt() + 1;
                break;
            }
        }
        server.enqueue("/api/generate",
                       loopback::ModelServer::streamAnswer(server.models().first(),
                                                           {u"answer "_s, QString::number(next)}));
        state.composer()->setText(question(next));
        if (!waitFor(sendPrompt(state), 60000))
            return 4;
    }
}

// The messages the saved history holds after the base; nothing, with `why` set, when the store
// is not one whole version of it. A version is the base, then questions numbered from 0 on, each
// followed by its reply unless the asker was killed before the reply was saved.
std::optional<QList<ChatMessage>> savedQuestions(const QString &dir, const QList<ChatMessage> &base,
                                                 QString &why) {
    QFile file(storePath(dir));
    if (!file.open(QIODevice::ReadOnly)) {
        why = u"no store"_s;
        return std::nullopt;
    }
    const auto values = readPreferenceFile(file.readAll());
    if (!values) {
        why = u"the store is not readable"_s;
        return std::nullopt;
    }
    const auto sessions = sessionsFromJson(values->value(u"chat_sessions"_s).toByteArray());
    if (!sessions || sessions->size() != 1 || sessions->first().id != kSessionId) {
        why = u"the conversations are not readable"_s;
        return std::nullopt;
    }
    const QList<ChatMessage> &messages = sessions->first().messages;
    if (messages.size() < base.size() || messages.first(base.size()) != base) {
        why = u"the history before the questions changed"_s;
        return std::nullopt;
    }
    int nextQuestion = 0;
    for (qsizetype m = base.size(); m < messages.size(); ++m) {
        const ChatMessage &message = messages[m];
        const bool expected = message.isUser ? message.content == question(nextQuestion)
                                             : nextQuestion > 0 && messages[m - 1].isUser &&
                                                   message.content == answer(nextQuestion - 1);
        if (!expected) {
            why = u"message %1 is \"%2\""_s.arg(m).arg(message.content.left(40));
            return std::nullopt;
        }
        nextQuestion += message.isUser ? 1 : 0;
    }
    return messages.sliced(base.size());
}

} // namespace

class CrashSafetyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedWhileSavingQuestionsAndReplies() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // One port for every child: the store names the server it saved.
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        const QList<ChatMessage> base = baseMessages();
        {
            ChatSession session{kSessionId, u"Long"_s, base, Timestamp::now()};
            QHash<QString, QVariant> values;
            values.insert(u"chat_sessions"_s, sessionsToJson({session}));
            values.insert(u"active_session_id"_s, QByteArray(kSessionId.toUtf8()));
            values.insert(u"ollama_endpoint"_s,
                          QByteArray("http://127.0.0.1:" + QByteArray::number(port)));
            values.insert(u"context_window"_s, qint64(12));
            QFile file(storePath(dir.path()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(writePreferenceFile(values));
        }

        QElapsedTimer elapsed;
        elapsed.start();
        QList<ChatMessage> saved;
        int killsWhileAsking = 0;
        for (int kill = 0; kill < kKills; ++kill) {
            QProcess child;
            auto env = QProcessEnvironment::systemEnvironment();
            env.insert(u"LUMORA_CRASH_CHILD"_s, dir.path());
            env.insert(u"LUMORA_CRASH_PORT"_s, QString::number(port));
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForStarted());
            auto *random = QRandomGenerator::global();
            // Mostly while it asks and saves; now and then while it starts and reads the store.
            if (random->bounded(10) != 0) {
                QVERIFY2(child.waitForReadyRead(60000), "the child did not restore its state");
                QVERIFY(child.readAll().startsWith("ready"));
                ++killsWhileAsking;
            }
            QTest::qSleep(random->bounded(250));
            QVERIFY2(child.state() == QProcess::Running,
                     qPrintable(u"the child ended by itself with %1"_s.arg(child.exitCode())));
            ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));

            QString why;
            const auto questions = savedQuestions(dir.path(), base, why);
            QVERIFY2(questions, qPrintable(u"after kill %1: %2"_s.arg(kill).arg(why)));
            // The version saved before this child ran, or one grown from it.
            QVERIFY2(questions->first(std::min(questions->size(), saved.size())) == saved &&
                         questions->size() >= saved.size(),
                     qPrintable(u"after kill %1: an older version is back"_s.arg(kill)));
            saved = *questions;
            QStringList beside =
                QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            beside.removeOne(u"preferences.json.next"_s);
            QVERIFY2(beside == QStringList{u"preferences.json"_s},
                     qPrintable(u"after kill %1: %2"_s.arg(kill).arg(beside.join(u", "_s))));
        }
        // Opened once more: nothing but the store is left.
        {
            ChatScreenState state;
            state.store()->setPreferencePath(storePath(dir.path()));
            QVERIFY(waitFor(state.store()->restore(), 60000));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"preferences.json"_s});
        QVERIFY(killsWhileAsking > 0);
        QVERIFY2(!saved.isEmpty(), "no question was ever saved");
        qInfo("%d kills in %lld ms; %lld messages saved after the base", kKills,
              static_cast<long long>(elapsed.elapsed()), static_cast<long long>(saved.size()));
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    if (const QString dir = qEnvironmentVariable("LUMORA_CRASH_CHILD"); !dir.isEmpty())
        return askForever(dir,
                          static_cast<quint16>(qEnvironmentVariableIntValue("LUMORA_CRASH_PORT")));
    CrashSafetyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashsafety.moc"

#include "chatjson.h"
#include "chatscreenstate.h"
#include "preferencestore.h"
#include "premiumtheme.h"
#include "testhelpers.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray kTwoSessions =
    "[{\"id\":\"100\",\"title\":\"First\",\"messages\":[{\"id\":\"101\",\"content\":\"hi\","
    "\"isUser\":true}],\"updatedAt\":\"2024-05-06T14:53:29.876\"},{\"id\":\"200\",\"title\":"
    "\"Second\",\"messages\":[{\"id\":\"201\",\"content\":\"yo\",\"isUser\":true},{\"id\":\"202\","
    "\"content\":\"hey\",\"isUser\":false}],\"updatedAt\":\"2024-05-07T10:00:00.000\"}]";

// A store file holding `sessions` (as a JSON string) and the given extra members.
QByteArray storeWith(const QByteArray &sessions, const QByteArray &extra = {}) {
    QByteArray json = "{";
    if (!sessions.isNull())
        json +=
            "\"chat_sessions\":" + QJsonDocument(QJsonObject{{u"s"_s, QString::fromUtf8(sessions)}})
                                       .toJson(QJsonDocument::Compact)
                                       .mid(5)
                                       .chopped(1);
    if (!extra.isEmpty())
        json += (sessions.isNull() ? "" : ",") + extra;
    return json + "}";
}

} // namespace

class PersistenceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        PreferenceStore::closeAll();
        PremiumTheme::setPalette(PremiumThemePalette::light);
    }

    void firstStartWithAnEmptyStore() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        QCOMPARE(s.sessions().size(), 1);
        QCOMPARE(s.sessions().first().title, u"Chat 1"_s);
        QCOMPARE(s.activeSessionId(), s.sessions().first().id);
        QVERIFY(s.messages().isEmpty());
        QCOMPARE(s.contextWindow(), 12);
        QCOMPARE(s.endpoint(), u"http://127.0.0.1:11434"_s);
        QVERIFY(!s.isDarkTheme());
        QVERIFY(!PremiumTheme::instance()->isDark());
        QVERIFY(!s.sidebarCollapsed());
        QVERIFY(!s.internetEnabled());
        QVERIFY(!QFile::exists(f.storePath())); // start-up saves nothing
    }

    void restoresEverySavedKey() {
        StateFixture f;
        f.writeStore(storeWith(kTwoSessions,
                               "\"active_session_id\":\"200\",\"context_window\":10,\"ollama_"
                               "endpoint\":\"http://gpu-box:11434/\",\"is_dark_theme\":true"));
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        QCOMPARE(s.sessions().size(), 2);
        QCOMPARE(s.activeSessionId(), u"200"_s);
        QCOMPARE(s.messages().size(), 2);
        QCOMPARE(s.messages().at(1).content, u"hey"_s);
        QCOMPARE(s.contextWindow(), 10); // kept although not one of the options
        QCOMPARE(s.endpoint(), u"http://gpu-box:11434/"_s);
        QVERIFY(s.isDarkTheme());
        QVERIFY(PremiumTheme::instance()->isDark());
    }

    void restoreFallbacks_data() {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<QString>("activeTitle");
        QTest::addColumn<int>("sessionCount");
        QTest::addColumn<int>("contextWindow");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("dark");

        const QString def = u"http://127.0.0.1:11434"_s;
        QTest::newRow("active id names no conversation")
            << storeWith(kTwoSessions, "\"active_session_id\":\"999\"") << u"First"_s << 2 << 12
            << def << false;
        QTest::newRow("no active id")
            << storeWith(kTwoSessions) << u"First"_s << 2 << 12 << def << false;
        QTest::newRow("empty array") << storeWith("[]") << u"Chat 1"_s << 1 << 12 << def << false;
        QTest::newRow("empty endpoint") << storeWith(kTwoSessions, "\"ollama_endpoint\":\"\"")
                                        << u"First"_s << 2 << 12 << QString() << false;
        // A wrong type ends the restore at that step; the steps before it keep their values.
        QTest::newRow("dark flag stored as a string")
            << storeWith(kTwoSessions, "\"context_window\":8,\"ollama_endpoint\":\"http://"
                                       "x:1\",\"is_dark_theme\":\"true\"")
            << u"Chat 1"_s << 1 << 8 << u"http://x:1"_s << false;
        QTest::newRow("window stored as a string")
            << storeWith(kTwoSessions, "\"context_window\":\"8\",\"ollama_endpoint\":\"http://"
                                       "x:1\",\"is_dark_theme\":true")
            << u"Chat 1"_s << 1 << 12 << u"http://x:1"_s << false;
        QTest::newRow("endpoint stored as a number")
            << storeWith(kTwoSessions, "\"ollama_endpoint\":5,\"is_dark_theme\":true")
            << u"Chat 1"_s << 1 << 12 << def << false;
        QTest::newRow("active id stored as a number")
            << storeWith(kTwoSessions, "\"active_session_id\":200,\"is_dark_theme\":true")
            << u"Chat 1"_s << 1 << 12 << def << true;
        QTest::newRow("conversations not JSON")
            << storeWith("[{", "\"is_dark_theme\":true") << u"Chat 1"_s << 1 << 12 << def << true;
        QTest::newRow("conversations stored as a number")
            << QByteArray("{\"chat_sessions\":7,\"context_window\":4}") << u"Chat 1"_s << 1 << 4
            << def << false;
    }

    void restoreFallbacks() {
        QFETCH(QByteArray, store);
        QFETCH(QString, activeTitle);
        QFETCH(int, sessionCount);
        QFETCH(int, contextWindow);
        QFETCH(QString, endpoint);
        QFETCH(bool, dark);

        StateFixture f;
        f.writeStore(store);
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        QCOMPARE(s.sessions().size(), sessionCount);
        const auto active =
            std::find_if(s.sessions().cbegin(), s.sessions().cend(),
                         [&](const ChatSession &c) { return c.id == s.activeSessionId(); });
        QVERIFY(active != s.sessions().cend());
        QCOMPARE(active->title, activeTitle);
        QCOMPARE(s.messages(), active->messages);
        QCOMPARE(s.contextWindow(), contextWindow);
        QCOMPARE(s.endpoint(), endpoint);
        QCOMPARE(s.isDarkTheme(), dark);
        QCOMPARE(PremiumTheme::instance()->isDark(), dark);
        // The restore itself writes nothing back.
        QCOMPARE(f.savedStore(), QJsonDocument::fromJson(store).object());
    }

    void aSaveWritesEveryKeyAndARestartRestoresThem() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        s.setMessages({{u"1"_s, u"What is Qt?"_s, true}, {u"2"_s, u"A toolkit."_s, false}});
        QVERIFY(waitFor(s._commitMessages([] {})));
        s._createNewChat();
        QVERIFY(waitFor(s._persistState()));

        const QJsonObject saved = f.savedStore();
        QCOMPARE(saved.value(u"active_session_id"_s).toString(), s.activeSessionId());
        QCOMPARE(saved.value(u"context_window"_s).toInteger(), 12);
        QCOMPARE(saved.value(u"ollama_endpoint"_s).toString(), u"http://127.0.0.1:11434"_s);
        QCOMPARE(saved.value(u"is_dark_theme"_s).toBool(true), false);
        QCOMPARE(saved.value(u"chat_sessions"_s).toString().toUtf8(), sessionsToJson(s.sessions()));

        PreferenceStore::closeAll();
        StateFixture again;
        again.state->setPreferencePath(f.storePath());
        QVERIFY(again.startAndWait());
        QCOMPARE(again.state->sessions().size(), 2);
        QCOMPARE(again.state->sessions().first().title, u"What is Qt?"_s);
        QCOMPARE(again.state->sessions().first().messages, s.sessions().first().messages);
        QCOMPARE(again.state->sessions().first().updatedAt, s.sessions().first().updatedAt);
        QCOMPARE(again.state->activeSessionId(), s.activeSessionId());
        QVERIFY(again.state->messages().isEmpty());
    }

    void aSaveWithoutAnActiveConversationLeavesTheSavedIdAlone() {
        StateFixture f;
        f.writeStore("{\"active_session_id\":\"42\"}");
        // Not started: no conversation is active.
        QVERIFY(waitFor(f.state->_persistState()));
        QCOMPARE(f.savedStore().value(u"active_session_id"_s).toString(), u"42"_s);
        QCOMPARE(f.savedStore().value(u"chat_sessions"_s).toString(), u"[]"_s);
    }

    void workingMessagesAreACopyOfTheConversation() {
        StateFixture f;
        f.writeStore(storeWith(kTwoSessions, "\"active_session_id\":\"100\""));
        QVERIFY(f.startAndWait());
        f.state->appendMessage({u"9"_s, u"more"_s, true});
        QCOMPARE(f.state->messages().size(), 2);
        QCOMPARE(f.state->sessions().first().messages.size(), 1);
    }

    void unreadableConversationsAreKeptBeforeTheyAreReplaced() {
        StateFixture f;
        const QByteArray broken = kTwoSessions.chopped(1); // torn: the closing bracket is gone
        f.writeStore(storeWith(broken));
        QVERIFY(f.startAndWait());
        QCOMPARE(f.state->sessions().size(), 1);
        QCOMPARE(f.state->sessions().first().title, u"Chat 1"_s);

        QDir dir(QFileInfo(f.storePath()).absolutePath());
        QVERIFY(dir.entryList({u"chat_sessions-unreadable-*"_s}).isEmpty());
        QVERIFY(waitFor(f.state->_persistState()));
        const QStringList kept = dir.entryList({u"chat_sessions-unreadable-*.json"_s});
        QCOMPARE(kept.size(), 1);
        QFile keptFile(dir.filePath(kept.first()));
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        QCOMPARE(keptFile.readAll(), broken);
        QCOMPARE(f.savedStore().value(u"chat_sessions"_s).toString().toUtf8(),
                 sessionsToJson(f.state->sessions()));

        // Kept once only.
        QVERIFY(waitFor(f.state->_persistState()));
        QCOMPARE(dir.entryList({u"chat_sessions-unreadable-*"_s}).size(), 1);
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    PersistenceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_persistence.moc"

/*
 * Checks that conversations and settings survive the trip to the store file and back, and that
 * saved data which cannot be read is kept rather than lost. A test prepares a store file or leaves
 * it out, starts a StateFixture on it, and compares the state in memory, the notice and the file
 * on disk. Saves finish later than the call that starts them, so the tests wait for them or poll
 * the file. A restart is played by closing the open stores and pointing a second fixture at the
 * first one's path before it starts. The open stores and the theme palette belong to the whole
 * process and are put back after each test, while the time zone is fixed once in main.
 */
#include "chatjson.h"
#include "chatscreenstate.h"
#include "composer.h"
#include "conversationlist.h"
#include "preferencestore.h"
#include "premiumtheme.h"
#include "sessionspreload.h"
#include "settings.h"
#include "statestore.h"
#include "testhelpers.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <ctime>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// The conversations differ in title and in message count (one in "100", two in "200"), so a test
// can tell from either which of them was opened. The times carry no zone and are therefore read as
// local time.
const QByteArray kTwoSessions =
    "[{\"id\":\"100\",\"title\":\"First\",\"messages\":[{\"id\":\"101\",\"content\":\"hi\","
    "\"isUser\":true}],\"updatedAt\":\"2024-05-06T14:53:29.876\"},{\"id\":\"200\",\"title\":"
    "\"Second\",\"messages\":[{\"id\":\"201\",\"content\":\"yo\",\"isUser\":true},{\"id\":\"202\","
    "\"content\":\"hey\",\"isUser\":false}],\"updatedAt\":\"2024-05-07T10:00:00.000\"}]";

// A store file holding `sessions` (as a JSON string) and the given extra members.
QByteArray storeWith(const QByteArray &sessions, const QByteArray &extra = {}) {
    // The history is stored as a string inside the store's JSON, so it has to be escaped once
    // more. Qt does that by wrapping it in an object with the one key "s": for [] the result is
    // {"s":"[]"}, mid(5) drops {"s": and chopped(1) drops the last brace, which leaves "[]" with
    // its quotes. A null `sessions` leaves the key out altogether.
    QByteArray json = "{";
    if (!sessions.isNull())
        json +=
            "\"chat_sessions\":" + QJsonDocument(QJsonObject{{u"s"_s, QString::fromUtf8(sessions)}})
                                       .toJson(QJsonDocument::Compact)
                                       .mid(5)
                                       .chopped(1);
    // The comma is needed only after a chat_sessions member; without one, `extra` is the first
    // member and a leading comma would make the store invalid JSON.
    if (!extra.isEmpty())
        json += (sessions.isNull() ? "" : ",") + extra;
    // `extra` is pasted in unchecked and unescaped, which is what lets the callers store values of
    // the wrong type.
    return json + "}";
}

// A history of unusual texts: escapes, characters beyond ASCII, a time read with a zone.
const QByteArray kFixtureHistory =
    "[{\"id\":\"100\",\"title\":\"Quotes \\\"and\\\" slashes \\\\ / tabs\\t\",\"messages\":[{"
    "\"id\":\"101\",\"content\":\"line\\nbreak \\u0001 control, \u00fcml\u00e4ut, "
    "\xf0\x9f\x98\x80\","
    "\"isUser\":true},{\"id\":\"102\",\"content\":\"```cpp\\nint main() {}\\n```\",\"isUser\":"
    "false}],\"updatedAt\":\"2024-05-06T14:53:29.876\"},{\"id\":\"200\",\"title\":\"Chat 2\","
    "\"messages\":[{\"id\":\"201\",\"content\":\"hi\",\"isUser\":true}],\"updatedAt\":"
    "\"2024-01-02T03:04:05.000006Z\"},{\"id\":\"300\",\"title\":\"Empty\",\"messages\":[],"
    "\"updatedAt\":\"2024-12-31T23:59:59.999\"}]";

// The store file as the store writes it: compact, keys sorted, strings escaped by RapidJSON.
QByteArray canonicalStore(const QByteArray &sessions, const QString &active, int window,
                          const QString &endpoint, bool dark) {
    // The text is built with RapidJSON's own writer and not with QJsonDocument, because the tests
    // compare raw bytes and the two libraries need not escape a string alike.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    // The length is passed in bytes of UTF-8, not in characters, so text beyond ASCII is written
    // whole and nothing depends on a closing zero.
    const auto string = [&](const QByteArray &s) {
        w.String(s.constData(), static_cast<rapidjson::SizeType>(s.size()));
    };
    // The writer puts the members out in the order of these calls and does not sort them. A key
    // added here has to go in its alphabetical place, or the byte comparison fails.
    w.StartObject();
    w.Key("active_session_id");
    string(active.toUtf8());
    w.Key("chat_sessions");
    string(sessions);
    w.Key("context_window");
    w.Int64(window);
    w.Key("is_dark_theme");
    w.Bool(dark);
    w.Key("ollama_endpoint");
    string(endpoint.toUtf8());
    w.EndObject();
    // The bytes are copied into the result with their exact size, since the buffer ends with this
    // function.
    return QByteArray(buffer.GetString(), static_cast<qsizetype>(buffer.GetSize()));
}

// Asks for the effective user, as that is the one whose rights count when a file is written. User
// 0 is not held back by permission bits, so a test that relies on a read-only folder has to be
// skipped for it.
bool isSuperuser() {
#ifdef Q_OS_UNIX
    return ::geteuid() == 0;
#else
    return false;
#endif
}

// Gives the file as raw bytes, for comparisons in which key order and escapes count; a parsed
// object would hide such differences. A file that cannot be opened gives an empty array, which
// then fails the comparison with the expected store.
QByteArray storeBytes(const StateFixture &f) {
    QFile file(f.storePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared, and pairs a slot with
// the one of the same name ending in _data, whose rows it runs one by one. openedUrl is a public
// slot so that it is not taken for a test and QDesktopServices can still call it by name.
class PersistenceTest : public QObject {
    Q_OBJECT

public Q_SLOTS:
    // Where the system would have opened a local address.
    void openedUrl(const QUrl &url) { _opened.append(url); }

private:
    // Grows with each address handed to openedUrl and outlives a single data row, so a test clears
    // it before it counts on the contents.
    QList<QUrl> _opened;

private Q_SLOTS:
    // Qt Test calls this after each test and each data row, also after a failed one. Stores left
    // open or a dark palette from one test would otherwise reach the next.
    void cleanup() {
        PreferenceStore::closeAll();
        PremiumTheme::setPalette(PremiumThemePalette::light);
    }

    // Nothing is written to the store's path before the start, so the values checked here are the
    // defaults: one conversation named "Chat 1", already active, a window of 12 and the light
    // theme. Other tests in this class expect the same values when a key is missing or unusable.
    void firstStartWithAnEmptyStore() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        QCOMPARE(s.conversations()->sessions().size(), 1);
        QCOMPARE(s.conversations()->sessions().first().title, u"Chat 1"_s);
        QCOMPARE(s.conversations()->activeSessionId(), s.conversations()->sessions().first().id);
        QVERIFY(s.conversations()->messages().isEmpty());
        QCOMPARE(s.settings()->contextWindow(), 12);
        QCOMPARE(s.settings()->endpoint(), u"http://127.0.0.1:11434"_s);
        QVERIFY(!s.settings()->isDarkTheme());
        QVERIFY(!PremiumTheme::instance()->isDark());
        QVERIFY(!s.settings()->sidebarCollapsed());
        QVERIFY(!s.composer()->internetEnabled());
        QVERIFY(!QFile::exists(f.storePath())); // start-up saves nothing
    }

    // The four settings stored here differ from what a start without them gives: the second
    // conversation and not the first, 10 and not 12, another endpoint, dark and not light. A key
    // that was skipped would therefore show.
    void restoresEverySavedKey() {
        StateFixture f;
        f.writeStore(storeWith(kTwoSessions,
                               "\"active_session_id\":\"200\",\"context_window\":10,\"ollama_"
                               "endpoint\":\"http://gpu-box:11434/\",\"is_dark_theme\":true"));
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        QCOMPARE(s.conversations()->sessions().size(), 2);
        QCOMPARE(s.conversations()->activeSessionId(), u"200"_s);
        QCOMPARE(s.conversations()->messages().size(), 2);
        QCOMPARE(s.conversations()->messages().at(1).content, u"hey"_s);
        QCOMPARE(s.settings()->contextWindow(), 10); // kept although not one of the options
        // The slash at the end stays: the address is restored as it was stored, not tidied.
        QCOMPARE(s.settings()->endpoint(), u"http://gpu-box:11434/"_s);
        QVERIFY(s.settings()->isDarkTheme());
        QVERIFY(PremiumTheme::instance()->isDark());
    }

    // Each row gives a store and the state expected from it. In the rows with a value of the wrong
    // type, other keys often hold values that are not their defaults, so a restore that gave up at
    // the bad value would be noticed.
    void restoreFallbacks_data() {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<QString>("activeTitle");
        QTest::addColumn<int>("sessionCount");
        QTest::addColumn<int>("contextWindow");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("dark");
        // What the notice names as reset; none when there is no notice.
        QTest::addColumn<QString>("reset");

        // The endpoint expected wherever the store has none or has one of the wrong type.
        const QString def = u"http://127.0.0.1:11434"_s;
        // An id of the right type that matches nothing is not counted as damage: the first
        // conversation opens and no notice appears.
        QTest::newRow("active id names no conversation")
            << storeWith(kTwoSessions, "\"active_session_id\":\"999\"") << u"First"_s << 2 << 12
            << def << false << QString();
        QTest::newRow("no active id")
            << storeWith(kTwoSessions) << u"First"_s << 2 << 12 << def << false << QString();
        // An empty history is valid. It gives one fresh conversation, as a first start does, and
        // no notice.
        QTest::newRow("empty array")
            << storeWith("[]") << u"Chat 1"_s << 1 << 12 << def << false << QString();
        // An empty endpoint is still a string, so it is restored as it is, and the default address
        // does not take its place.
        QTest::newRow("empty endpoint") << storeWith(kTwoSessions, "\"ollama_endpoint\":\"\"")
                                        << u"First"_s << 2 << 12 << QString() << false << QString();
        // A value of the wrong type falls back to its key's default; everything else is restored,
        // the conversations included.
        QTest::newRow("dark flag stored as a string")
            << storeWith(kTwoSessions, "\"context_window\":8,\"ollama_endpoint\":\"http://"
                                       "x:1\",\"is_dark_theme\":\"true\"")
            << u"First"_s << 2 << 8 << u"http://x:1"_s << false << u"the theme"_s;
        // The number 1 is not taken for true. That "Second" is open shows that the active id
        // beside it was still read.
        QTest::newRow("dark flag stored as a number")
            << storeWith(kTwoSessions, "\"active_session_id\":\"200\",\"is_dark_theme\":1")
            << u"Second"_s << 2 << 12 << def << false << u"the theme"_s;
        QTest::newRow("window stored as a string")
            << storeWith(kTwoSessions, "\"context_window\":\"8\",\"ollama_endpoint\":\"http://"
                                       "x:1\",\"is_dark_theme\":true")
            << u"First"_s << 2 << 12 << u"http://x:1"_s << true << u"the context window"_s;
        QTest::newRow("window stored as a boolean")
            << storeWith(kTwoSessions, "\"active_session_id\":\"200\",\"context_window\":true")
            << u"Second"_s << 2 << 12 << def << false << u"the context window"_s;
        QTest::newRow("endpoint stored as a number")
            << storeWith(kTwoSessions, "\"ollama_endpoint\":5,\"is_dark_theme\":true") << u"First"_s
            << 2 << 12 << def << true << u"the Ollama base URL"_s;
        QTest::newRow("endpoint stored as a boolean")
            << storeWith(kTwoSessions, "\"active_session_id\":\"200\",\"ollama_endpoint\":false")
            << u"Second"_s << 2 << 12 << def << false << u"the Ollama base URL"_s;
        QTest::newRow("active id stored as a number")
            << storeWith(kTwoSessions, "\"active_session_id\":200,\"is_dark_theme\":true")
            << u"First"_s << 2 << 12 << def << true << u"the open conversation"_s;
        QTest::newRow("active id stored as a boolean")
            << storeWith(kTwoSessions, "\"active_session_id\":true,\"context_window\":16")
            << u"First"_s << 2 << 16 << def << false << u"the open conversation"_s;
        // The notice lists the names in an order of its own, endpoint, window, theme, open
        // conversation, whatever the order of the keys in the store, which here begins with the
        // active id.
        QTest::newRow("every setting of a wrong type")
            << storeWith(kTwoSessions, "\"active_session_id\":2,\"context_window\":\"8\","
                                       "\"ollama_endpoint\":1,\"is_dark_theme\":\"yes\"")
            << u"First"_s << 2 << 12 << def << false
            << u"the Ollama base URL, the context window, the theme, the open conversation"_s;
        // The store itself is valid JSON here, and only the text inside chat_sessions is broken.
        // The theme next to it is therefore still restored.
        QTest::newRow("conversations not JSON")
            << storeWith("[{", "\"is_dark_theme\":true") << u"Chat 1"_s << 1 << 12 << def << true
            << u"the conversations"_s;
        // Written out by hand, because storeWith can only store the history as a string.
        QTest::newRow("conversations stored as a number")
            << QByteArray("{\"chat_sessions\":7,\"context_window\":4,\"is_dark_theme\":true,"
                          "\"ollama_endpoint\":\"http://x:1\"}")
            << u"Chat 1"_s << 1 << 4 << u"http://x:1"_s << true << u"the conversations"_s;
    }

    // The rows are run twice, and both passes must end in the same state with the same notice.
    // That guards the two ways the conversations can be read against drifting apart.
    void restoreFallbacks() {
        QFETCH(QByteArray, store);
        QFETCH(QString, activeTitle);
        QFETCH(int, sessionCount);
        QFETCH(int, contextWindow);
        QFETCH(QString, endpoint);
        QFETCH(bool, dark);
        QFETCH(QString, reset);

        // Alike whether the conversations were read at launch, ahead of the restore, or not.
        for (const bool readAtLaunch : {false, true}) {
            // Each pass gets a fixture of its own, so the second starts from an untouched store
            // and not from the state the first one left.
            StateFixture f;
            f.writeStore(store);
            // The order counts: the early reading needs the file in place, so it comes after
            // writeStore, and it has to begin before the start that makes use of it.
            if (readAtLaunch)
                beginSessionsPreload(f.storePath());
            QVERIFY(f.startAndWait());
            const ChatScreenState &s = *f.state;
            QCOMPARE(s.conversations()->sessions().size(), sessionCount);
            // The active conversation is looked up by its id, not by position, since rows expect
            // the first or the second one. The check against cend() has to come before `active` is
            // used; a failed QVERIFY leaves the test there.
            const auto active = std::find_if(
                s.conversations()->sessions().cbegin(), s.conversations()->sessions().cend(),
                [&](const ChatSession &c) { return c.id == s.conversations()->activeSessionId(); });
            QVERIFY(active != s.conversations()->sessions().cend());
            QCOMPARE(active->title, activeTitle);
            // The messages on show must be those of the conversation named by the active id, not
            // just some messages.
            QCOMPARE(s.conversations()->messages(), active->messages);
            QCOMPARE(s.settings()->contextWindow(), contextWindow);
            QCOMPARE(s.settings()->endpoint(), endpoint);
            QCOMPARE(s.settings()->isDarkTheme(), dark);
            QCOMPARE(PremiumTheme::instance()->isDark(), dark);
            // The notice names what was reset and where the copy is.
            if (reset.isEmpty()) {
                QCOMPARE(s.store()->notice(), QString());
                QCOMPARE(s.store()->noticeFolder(), QString());
            } else {
                // Only the beginning is compared, because what follows is a path that differs from
                // run to run. The folder is checked by itself through noticeFolder.
                const QString prefix =
                    u"Some saved data could not be read and was reset: %1. A copy was kept in "_s
                        .arg(reset);
                QVERIFY2(s.store()->notice().startsWith(prefix), qPrintable(s.store()->notice()));
                QCOMPARE(s.store()->noticeFolder(), QDir::toNativeSeparators(f.dir.path()));
            }
            // The restore itself writes nothing back.
            QCOMPARE(f.savedStore(), QJsonDocument::fromJson(store).object());
            // cleanup runs once per data row, not once per pass, so the stores are closed here
            // before the next pass opens its own.
            PreferenceStore::closeAll();
        }
    }

    // The thinking choice is an extra key of its own: read on its own, a value that is not one
    // of the choices falls back to the default.
    void thinkModeRestore_data() {
        // The rows hold a missing key, stored choices, values of the wrong type and a string that
        // is no choice. "High" belongs to the last kind: the choices are matched with their case,
        // so a capital letter is enough for the value to be reset and named in the notice.
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("reset");
        QTest::newRow("absent") << storeWith(kTwoSessions) << QString() << QString();
        QTest::newRow("a level") << storeWith(kTwoSessions, "\"think_mode\":\"medium\"")
                                 << u"medium"_s << QString();
        QTest::newRow("off") << storeWith(kTwoSessions, "\"think_mode\":\"off\"") << u"off"_s
                             << QString();
        QTest::newRow("the default, kept once chosen")
            << storeWith(kTwoSessions, "\"think_mode\":\"\"") << QString() << QString();
        QTest::newRow("a number") << storeWith(kTwoSessions, "\"think_mode\":2") << QString()
                                  << u"the thinking choice"_s;
        QTest::newRow("a boolean")
            << storeWith(kTwoSessions, "\"think_mode\":false,\"is_dark_theme\":true") << QString()
            << u"the thinking choice"_s;
        QTest::newRow("not one of the choices")
            << storeWith(kTwoSessions, "\"think_mode\":\"High\"") << QString()
            << u"the thinking choice"_s;
    }

    void thinkModeRestore() {
        QFETCH(QByteArray, store);
        QFETCH(QString, mode);
        QFETCH(QString, reset);
        StateFixture f;
        f.writeStore(store);
        QVERIFY(f.startAndWait());
        QCOMPARE(f.state->settings()->thinkMode(), mode);
        QCOMPARE(f.state->conversations()->sessions().size(), 2);
        // The text looked for runs from "was reset: " to the full stop after the name. With both
        // ends fixed, it matches only when this one key is named and no other was reset along with
        // it.
        if (reset.isEmpty())
            QCOMPARE(f.state->store()->notice(), QString());
        else
            QVERIFY2(f.state->store()->notice().contains(u"was reset: "_s + reset + u'.'),
                     qPrintable(f.state->store()->notice()));
        // Even after a value was rejected, the file still holds it; the start alone does not
        // correct the store.
        QCOMPARE(f.savedStore(), QJsonDocument::fromJson(store).object());
    }

    // Chosen, it is saved at once and kept across a restart; never chosen, it is not written.
    void thinkModeIsSavedWhenChosen() {
        // Saves once before any choice, to show that the key is then left out, and afterwards
        // relies on the setter alone.
        StateFixture f;
        QVERIFY(f.startAndWait());
        Settings &settings = *f.state->settings();
        QVERIFY(waitFor(f.state->store()->save()));
        QVERIFY(!f.savedStore().contains(u"think_mode"_s));

        // No save is asked for here. The setter starts one itself, and QTRY_COMPARE reads the file
        // again and again until the value is there or its time runs out.
        settings.setThinkMode(u"high"_s);
        QTRY_COMPARE(f.savedStore().value(u"think_mode"_s).toString(), u"high"_s);
        // A value that is no choice does not leave the earlier "high" in place: the setting goes
        // back to its default, and that is saved too.
        settings.setThinkMode(u"sideways"_s);
        QCOMPARE(settings.thinkMode(), QString());
        // The fallback "absent" tells a missing key from one stored with the default; with a plain
        // toString() both would look the same and the check would pass without the key.
        QTRY_COMPARE(f.savedStore().value(u"think_mode"_s).toString(u"absent"_s), QString());
        settings.setThinkMode(u"off"_s);
        QTRY_COMPARE(f.savedStore().value(u"think_mode"_s).toString(), u"off"_s);

        // The stores are closed first, so that the second fixture reads what is on disk and not
        // what an open store still holds.
        PreferenceStore::closeAll();
        StateFixture again;
        // The path has to be set before the start, which reads from it. The first fixture stays in
        // scope, so its folder is still there.
        again.state->store()->setPreferencePath(f.storePath());
        QVERIFY(again.startAndWait());
        QCOMPARE(again.state->settings()->thinkMode(), u"off"_s);
    }

    // Whether attached files are sent: an extra key, written once chosen and from then on.
    void attachmentsSentRestore_data() {
        // Here the default, false, can also be a stored choice. Both give the same setting without
        // a notice, while the string "yes" is not read as true and is reported.
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("reset");
        QTest::newRow("absent") << storeWith(kTwoSessions) << false << QString();
        QTest::newRow("sent") << storeWith(kTwoSessions, "\"attachments_sent\":true") << true
                              << QString();
        QTest::newRow("shown only, kept once chosen")
            << storeWith(kTwoSessions, "\"attachments_sent\":false") << false << QString();
        QTest::newRow("a string") << storeWith(kTwoSessions, "\"attachments_sent\":\"yes\"")
                                  << false << u"the attached files' choice"_s;
    }
    void attachmentsSentRestore() {
        QFETCH(QByteArray, store);
        QFETCH(bool, sent);
        QFETCH(QString, reset);
        StateFixture f;
        f.writeStore(store);
        QVERIFY(f.startAndWait());
        QCOMPARE(f.state->settings()->attachmentsSent(), sent);
        // An accepted value must leave no notice at all; a rejected one must be named alone, from
        // "was reset: " to the full stop.
        if (reset.isEmpty())
            QCOMPARE(f.state->store()->notice(), QString());
        else
            QVERIFY2(f.state->store()->notice().contains(u"was reset: "_s + reset + u'.'),
                     qPrintable(f.state->store()->notice()));
    }
    // Code coloured by language: an extra key, written once chosen and from then on.
    void colourCodeRestore_data() {
        // Follows the rows for attached files, with a number as the wrong type: 1 does not switch
        // the colours on.
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<bool>("coloured");
        QTest::addColumn<QString>("reset");
        QTest::newRow("absent") << storeWith(kTwoSessions) << false << QString();
        QTest::newRow("on") << storeWith(kTwoSessions, "\"colour_code\":true") << true << QString();
        QTest::newRow("off, kept once chosen")
            << storeWith(kTwoSessions, "\"colour_code\":false") << false << QString();
        QTest::newRow("a number") << storeWith(kTwoSessions, "\"colour_code\":1") << false
                                  << u"the code colours"_s;
    }
    void colourCodeRestore() {
        QFETCH(QByteArray, store);
        QFETCH(bool, coloured);
        QFETCH(QString, reset);
        StateFixture f;
        f.writeStore(store);
        QVERIFY(f.startAndWait());
        QCOMPARE(f.state->settings()->colourCode(), coloured);
        // The setting and the theme each hold this value, so both are checked; a restore that set
        // only the first would leave the theme with another value.
        QCOMPARE(PremiumTheme::instance()->codeColoured(), coloured);
        if (reset.isEmpty())
            QCOMPARE(f.state->store()->notice(), QString());
        else
            QVERIFY2(f.state->store()->notice().contains(u"was reset: "_s + reset + u'.'),
                     qPrintable(f.state->store()->notice()));
    }
    // Goes through the three states of the key: left out before any choice, then true, then false.
    void colourCodeIsSavedWhenChosen() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        QVERIFY(waitFor(s.store()->save()));
        QVERIFY(!f.savedStore().contains(u"colour_code"_s));
        s.settings()->setColourCode(true);
        QVERIFY(waitFor(s.store()->save()));
        QCOMPARE(f.savedStore().value(u"colour_code"_s), QJsonValue(true));
        s.settings()->setColourCode(false);
        QVERIFY(waitFor(s.store()->save()));
        // Compared as a QJsonValue and not through toBool(), because a missing key gives an
        // undefined value, which is not equal to false. The check therefore fails if going back to
        // the default drops the key.
        QCOMPARE(f.savedStore().value(u"colour_code"_s), QJsonValue(false));
    }
    void attachmentsSentIsSavedWhenChosen() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        QVERIFY(waitFor(s.store()->save()));
        QVERIFY(!f.savedStore().contains(u"attachments_sent"_s));

        // The setter is followed by an explicit save here, so the file is read once the save is
        // over and needs no polling.
        s.settings()->setAttachmentsSent(true);
        QVERIFY(waitFor(s.store()->save()));
        QCOMPARE(f.savedStore().value(u"attachments_sent"_s), QJsonValue(true));
        // Back to the default, the key stays and says so.
        s.settings()->setAttachmentsSent(false);
        QVERIFY(waitFor(s.store()->save()));
        QCOMPARE(f.savedStore().value(u"attachments_sent"_s), QJsonValue(false));
        // Set to true once more before the restart: false is also what a start without the key
        // gives, so it would not prove that the value was read.
        s.settings()->setAttachmentsSent(true);
        QVERIFY(waitFor(s.store()->save()));

        PreferenceStore::closeAll();
        StateFixture again;
        again.state->store()->setPreferencePath(f.storePath());
        QVERIFY(again.startAndWait());
        QVERIFY(again.state->settings()->attachmentsSent());
    }

    // Follows one conversation from its messages through the commit, the save and a restart. The
    // new chat made afterwards leaves two conversations, with the empty one active.
    void aSaveWritesEveryKeyAndARestartRestoresThem() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        s.conversations()->setMessages(
            {{u"1"_s, u"What is Qt?"_s, true}, {u"2"_s, u"A toolkit."_s, false}});
        // The messages set above are only a working copy until they are committed; without this
        // step the conversation would be saved without them. The title "What is Qt?" checked after
        // the restart is the text of the first question.
        QVERIFY(commitMessages(s, [] {}));
        s.conversations()->createNewChat();
        QVERIFY(waitFor(s.store()->save()));

        const QJsonObject saved = f.savedStore();
        QCOMPARE(saved.value(u"active_session_id"_s).toString(),
                 s.conversations()->activeSessionId());
        QCOMPARE(saved.value(u"context_window"_s).toInteger(), 12);
        QCOMPARE(saved.value(u"ollama_endpoint"_s).toString(), u"http://127.0.0.1:11434"_s);
        // The fallback is true, the opposite of what is expected, so a missing key fails the check
        // and does not pass as false.
        QCOMPARE(saved.value(u"is_dark_theme"_s).toBool(true), false);
        // chat_sessions holds a string, not an array, so it is compared as text with what
        // sessionsToJson makes of the conversations in memory.
        QCOMPARE(saved.value(u"chat_sessions"_s).toString().toUtf8(),
                 sessionsToJson(s.conversations()->sessions()));

        PreferenceStore::closeAll();
        StateFixture again;
        again.state->store()->setPreferencePath(f.storePath());
        QVERIFY(again.startAndWait());
        QCOMPARE(again.state->conversations()->sessions().size(), 2);
        QCOMPARE(again.state->conversations()->sessions().first().title, u"What is Qt?"_s);
        QCOMPARE(again.state->conversations()->sessions().first().messages,
                 s.conversations()->sessions().first().messages);
        QCOMPARE(again.state->conversations()->sessions().first().updatedAt,
                 s.conversations()->sessions().first().updatedAt);
        QCOMPARE(again.state->conversations()->activeSessionId(),
                 s.conversations()->activeSessionId());
        // The active conversation is the new chat, so no messages are on show although the first
        // conversation has two.
        QVERIFY(again.state->conversations()->messages().isEmpty());
    }

    // A save with nothing loaded must not blank the stored id. The save still takes place, as
    // chat_sessions, which was not in the file before, shows with its empty array.
    void aSaveWithoutAnActiveConversationLeavesTheSavedIdAlone() {
        StateFixture f;
        f.writeStore("{\"active_session_id\":\"42\"}");
        // Not started: no conversation is active.
        QVERIFY(waitFor(f.state->store()->save()));
        QCOMPARE(f.savedStore().value(u"active_session_id"_s).toString(), u"42"_s);
        QCOMPARE(f.savedStore().value(u"chat_sessions"_s).toString(), u"[]"_s);
    }

    // The appended message makes two in the working copy while the conversation keeps its one.
    // Code that changes messages() has to commit them before it reads them from sessions().
    void workingMessagesAreACopyOfTheConversation() {
        StateFixture f;
        f.writeStore(storeWith(kTwoSessions, "\"active_session_id\":\"100\""));
        QVERIFY(f.startAndWait());
        f.state->conversations()->appendMessage({u"9"_s, u"more"_s, true});
        QCOMPARE(f.state->conversations()->messages().size(), 2);
        QCOMPARE(f.state->conversations()->sessions().first().messages.size(), 1);
    }

    // Whatever the restore could not take in is kept, byte for byte, before a save replaces it.
    void whatCouldNotBeReadIsKeptBeforeItIsReplaced_data() {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<bool>("unopenableAtStart");
        // The conversations restored; what the notice names as reset.
        QTest::addColumn<int>("sessionCount");
        // Stays empty when the file could not be opened at all; the notice then has a wording
        // without a list of names.
        QTest::addColumn<QString>("reset");
        const QByteArray history = storeWith(kTwoSessions, "\"active_session_id\":\"200\"");
        // Adds a member after the active id, so that these rows share a readable history and
        // differ only in the damaged setting.
        const auto withKey = [&](const QByteArray &member) {
            return storeWith(kTwoSessions, "\"active_session_id\":\"200\"," + member);
        };
        QTest::newRow("dark flag stored as a string")
            << withKey("\"is_dark_theme\":\"true\"") << false << 2 << u"the theme"_s;
        QTest::newRow("window stored as a string")
            << withKey("\"context_window\":\"16\"") << false << 2 << u"the context window"_s;
        QTest::newRow("endpoint stored as a number")
            << withKey("\"ollama_endpoint\":5") << false << 2 << u"the Ollama base URL"_s;
        QTest::newRow("active id stored as a number")
            << storeWith(kTwoSessions, "\"active_session_id\":200") << false << 2
            << u"the open conversation"_s;
        // Dropping the last character takes the closing bracket of the history. The store around
        // it stays valid, since storeWith escapes the torn text like any other.
        QTest::newRow("conversations torn")
            << storeWith(kTwoSessions.chopped(1)) << false << 1 << u"the conversations"_s;
        QTest::newRow("conversations stored as a number")
            << QByteArray("{\"chat_sessions\":7,\"context_window\":4}") << false << 1
            << u"the conversations"_s;
        // One bad time is enough to reject the whole history: the first conversation is sound, yet
        // the row expects a single fresh one.
        QTest::newRow("a time that no conversation form takes")
            << storeWith(QByteArray(kTwoSessions).replace("2024-05-07T10:00:00.000", "tomorrow"))
            << false << 1 << u"the conversations"_s;
        // Nothing is known of the file at the start, so no name can be given as reset. The history
        // that turns up by the time of the save still has to be kept, though it is perfectly
        // readable then.
        QTest::newRow("store unopenable at start, readable at the save")
            << history << true << 1 << QString();
    }

    void whatCouldNotBeReadIsKeptBeforeItIsReplaced() {
        QFETCH(QByteArray, store);
        QFETCH(bool, unopenableAtStart);
        QFETCH(int, sessionCount);
        QFETCH(QString, reset);

        StateFixture f;
        QDir dir(QFileInfo(f.storePath()).absolutePath());
        // A folder under the file's name cannot be opened as a file, and unlike withdrawn
        // permissions this also holds for the superuser.
        if (unopenableAtStart)
            QVERIFY(dir.mkpath(f.storePath())); // a folder where the file should be
        else
            f.writeStore(store);
        QVERIFY(f.startAndWait());
        QCOMPARE(f.state->conversations()->sessions().size(), sessionCount);
        QCOMPARE(f.state->conversations()->sessions().first().title,
                 sessionCount == 1 ? u"Chat 1"_s : u"First"_s);
        // rmdir removes only an empty folder, so this check also shows that the start put nothing
        // inside it.
        if (unopenableAtStart) {
            QVERIFY(dir.rmdir(f.storePath()));
            f.writeStore(store); // readable again before the first save
        }

        // The first save replaces the store, and keeps the one it replaces first.
        f.state->conversations()->createNewChat();
        // Here the replacement happens, so the copy, the notice and the new store are looked at
        // only after the wait.
        QVERIFY(waitFor(f.state->store()->save()));
        const QStringList kept = dir.entryList({u"preferences.json.unread-*"_s});
        QCOMPARE(kept.size(), 1);
        // The expression is anchored at both ends: after "unread-" come eight digits, a dash and
        // six digits, and nothing else. The part that varies is why the copy is searched for by
        // pattern above.
        QVERIFY(kept.first().contains(
            QRegularExpression(u"^preferences\\.json\\.unread-\\d{8}-\\d{6}$"_s)));
        QFile keptFile(dir.filePath(kept.first()));
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        // Compared as raw bytes, because the copy is meant for data that may not parse.
        QCOMPARE(keptFile.readAll(), store);
        const QString where = QDir::toNativeSeparators(dir.filePath(kept.first()));
        // After the save the notice gives the full path of the copy, with the separators of the
        // platform, so the whole text can be compared.
        QCOMPARE(f.state->store()->notice(),
                 reset.isEmpty()
                     ? u"Some saved data could not be read; a copy was kept in "_s + where
                     : u"Some saved data could not be read and was reset: %1. A copy was kept in "
                       "%2"_s.arg(reset, where));
        QCOMPARE(f.savedStore().value(u"chat_sessions"_s).toString().toUtf8(),
                 sessionsToJson(f.state->conversations()->sessions()));

        // "Open folder" opens the folder that holds the copy.
        QCOMPARE(f.state->store()->noticeFolder(), QDir::toNativeSeparators(dir.path()));
        // Earlier rows have left their address in the list, and the comparison expects exactly
        // one.
        _opened.clear();
        // Sends file addresses to the slot openedUrl, so that no file manager opens during the
        // test. The slot is found by its name at run time; renaming it would not be noticed by the
        // compiler.
        QDesktopServices::setUrlHandler(u"file"_s, this, "openedUrl");
        f.state->store()->openNoticeFolder();
        // Taken out before the comparison, because a failed QCOMPARE leaves the test at once and
        // would leave the handler in place.
        QDesktopServices::unsetUrlHandler(u"file"_s);
        QCOMPARE(_opened, QList<QUrl>{QUrl::fromLocalFile(dir.path())});

        // Kept once only, and still there, whole, after the next save.
        f.state->conversations()->createNewChat();
        QVERIFY(waitFor(f.state->store()->save()));
        // The same list as before means no second copy and no new name: once the unread store is
        // kept, later saves replace a store the program wrote itself.
        QCOMPARE(dir.entryList({u"preferences.json.unread-*"_s}), kept);
        // The first reading left the file at its end; opening it again reads it from the start, as
        // it is on disk now.
        keptFile.close();
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        QCOMPARE(keptFile.readAll(), store);
    }

    // When the copy cannot be made, keeping the old file comes before saving the new state: the
    // save gives up and the notice says so.
    void anUnreadableStoreThatCannotBeKeptIsNeverReplaced() {
        // The file cannot be moved aside nor copied: the names beside it are too long.
        StateFixture f;
        // The name has 240 characters, and an ending like ".unread-" with eight digits, a dash and
        // six digits adds 23. That makes 263, more than the 255 common file systems allow, while
        // the file's own name still fits.
        const QString path = f.dir.filePath(QString(240, u'p'));
        f.state->store()->setPreferencePath(path);
        // Cut off in the middle of a string, so the store as a whole is not valid JSON, unlike the
        // rows above where only a value in it is bad.
        const QByteArray store = "{\"chat_sessions\":\"[...";
        {
            // The block around these lines closes the file, and with that writes out its buffer,
            // before the start reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(store);
        }
        QVERIFY(f.startAndWait());
        QCOMPARE(f.state->conversations()->sessions().size(), 1);
        f.state->conversations()->createNewChat();
        // waitFor reports that the save has come to an end, not that it succeeded; the refusal
        // shows in the notice alone.
        QVERIFY(waitFor(f.state->store()->save()));
        QVERIFY(
            f.state->store()->notice().startsWith(u"Could not save: a copy of the saved data"_s));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), store);
        // One file in the folder means that the attempts left no partial copy or temporary file
        // behind.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files).size(), 1);
    }

    void aFailedSaveIsShownAndTheNextSaveRetries_data() {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("read-only folder") << true;
        QTest::newRow("a folder in the file's place") << false;
    }

    // Puts an obstacle in the way of the save, checks what is shown, removes it and saves again.
    // What was created while saving failed must be in the file afterwards.
    void aFailedSaveIsShownAndTheNextSaveRetries() {
        QFETCH(bool, readOnlyFolder);
        if (readOnlyFolder && isSuperuser())
            QSKIP("the superuser writes into read-only folders");

        StateFixture f;
        f.writeStore(storeWith(kTwoSessions));
        QVERIFY(f.startAndWait());
        const QString folder = QFileInfo(f.storePath()).absolutePath();
        // Remembered so that they can be put back for the second save; the folder also has to be
        // writable again before it can be cleared away.
        const QFile::Permissions permissions = QFile::permissions(folder);
        if (readOnlyFolder) {
            // Without the write right no file can be created, renamed or removed in the folder,
            // while the store in it can still be reached and read.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        } else {
            // The file is replaced by a folder that has a folder inside. As it is not empty, it
            // can be neither overwritten by a rename nor removed like an empty one.
            QVERIFY(QFile::remove(f.storePath()));
            QVERIFY(QDir().mkpath(f.storePath() + u"/inside"_s));
        }
        // Set up after the start, so that only changes of the notice from here on are counted.
        QSignalSpy noticeChanged(f.state->store(), &StateStore::noticeChanged);
        f.state->conversations()->createNewChat();
        QVERIFY(waitFor(f.state->store()->save()));
        const QString notice = f.state->store()->notice();
        QVERIFY2(notice.startsWith(u"Could not save: "_s), qPrintable(notice));
        QVERIFY2(notice.endsWith(u". Your conversations stay open and are saved again at the next "
                                 "change."_s),
                 qPrintable(notice));
        // The fixed beginning has 16 characters and the fixed ending 70, together 86. More than
        // 100 therefore means that at least 15 characters of reason stand between them.
        QVERIFY(notice.size() > 100); // a reason is given
        QVERIFY(noticeChanged.count() >= 1);

        if (readOnlyFolder)
            QVERIFY(QFile::setPermissions(folder, permissions));
        else
            QVERIFY(QDir(f.storePath()).removeRecursively());
        f.state->conversations()->createNewChat();
        QVERIFY(waitFor(f.state->store()->save()));
        // A save that succeeds takes back the notice of the one that failed.
        QCOMPARE(f.state->store()->notice(), QString());
        QCOMPARE(f.savedStore().value(u"chat_sessions"_s).toString().toUtf8(),
                 sessionsToJson(f.state->conversations()->sessions()));
        // Two conversations were restored, one was made before the failed save and one before the
        // good one. The third was not lost with its save.
        QCOMPARE(f.state->conversations()->sessions().size(), 4);
    }

    // A save writes the same bytes whether a conversation's text was kept or made anew.
    void savedBytesDoNotDependOnKeptConversationTexts() {
        // Compares raw bytes after no change, after a change to one conversation and after a
        // removal. A text reused for the wrong conversation, or one left out, would show as a
        // difference.
        StateFixture f;
        // The fixture has to be in the exact form the program writes, in the escapes and in the
        // times as well; otherwise the first save would differ from it without any fault in the
        // store.
        const QByteArray fixture =
            canonicalStore(kFixtureHistory, u"200"_s, 12, u"http://127.0.0.1:11434"_s, false);
        f.writeStore(fixture);
        QVERIFY(f.startAndWait());
        QCOMPARE(f.state->conversations()->sessions().size(), 3);
        // Restored and saved unchanged: the same file, byte for byte.
        QVERIFY(waitFor(f.state->store()->save()));
        QCOMPARE(storeBytes(f), fixture);

        // One conversation changes, then another is removed: each save is the whole form.
        f.state->conversations()->appendMessage(
            {u"301"_s, u"a new question \u00e9 \"q\" \t"_s, true});
        // "200" is active, so the appended message goes into that conversation, while "100" and
        // "300" stay as they were read. One save thus mixes a changed conversation with unchanged
        // ones.
        QVERIFY(commitMessages(*f.state, [] {}));
        QCOMPARE(storeBytes(f), canonicalStore(sessionsToJson(f.state->conversations()->sessions()),
                                               u"200"_s, 12, u"http://127.0.0.1:11434"_s, false));
        // Removes the first in the list, so the remaining two move up; the texts must follow their
        // conversations and not their positions.
        f.state->conversations()->deleteChat(u"100"_s);
        QVERIFY(waitFor(f.state->store()->save()));
        QCOMPARE(storeBytes(f), canonicalStore(sessionsToJson(f.state->conversations()->sessions()),
                                               u"200"_s, 12, u"http://127.0.0.1:11434"_s, false));
        QCOMPARE(f.state->conversations()->sessions().size(), 2);
    }

    // Rests on the Berlin zone set in main. The times have no zone of their own, so the same text
    // means another moment in another zone.
    void savedTimesSurviveARestartAcrossTheZonesChanges() {
        StateFixture f;
        const QByteArray sessions =
            "[{\"id\":\"1\",\"title\":\"Winter\",\"messages\":[],\"updatedAt\":"
            "\"2024-01-15T12:00:00.000\"},{\"id\":\"2\",\"title\":\"Summer\",\"messages\":[],"
            "\"updatedAt\":\"2024-07-01T12:00:00.000123\"},{\"id\":\"3\",\"title\":\"Gap\","
            "\"messages\":[],\"updatedAt\":\"2024-03-31T02:30:00.000\"}]";
        f.writeStore(storeWith(sessions));
        QVERIFY(f.startAndWait());
        QCOMPARE(f.state->conversations()->sessions().size(), 3);
        // In July Berlin is two hours ahead of UTC, so 12:00 there is 10:00 UTC. The 123
        // microseconds in the stored time do not reach the milliseconds compared here.
        QCOMPARE(f.state->conversations()->sessions().at(1).updatedAt.millisSinceEpoch(),
                 QDateTime(QDate(2024, 7, 1), QTime(10, 0), QTimeZone::utc()).toMSecsSinceEpoch());
        QVERIFY(waitFor(f.state->store()->save()));
        // On 31 March 2024 the clocks in Berlin went from 02:00 straight to 03:00, so 02:30 did
        // not exist and is written as 03:30. The winter time and the summer time with its
        // microseconds come back unchanged.
        QCOMPARE(f.savedStore().value(u"chat_sessions"_s).toString().toUtf8(),
                 QByteArray(sessions).replace("02:30:00.000", "03:30:00.000"));
    }

    // The last test: it ends the application's event loop as closing the window does.
    void closingRightAfterSaveSettingsKeepsTheNewSettings() {
        StateFixture f;
        // A large history, so that the write is still under way when the window closes.
        QList<ChatSession> many;
        // 300 conversations of 20 messages with 400 characters each come to 2,400,000 characters
        // of text.
        for (int i = 0; i < 300; ++i) {
            QList<ChatMessage> messages;
            // Each message repeats one letter, from a to t, and the sides alternate, beginning
            // with the user.
            for (int m = 0; m < 20; ++m)
                messages.append({QString::number(m), QString(400, QChar(u'a' + m)), m % 2 == 0});
            many.append({QString::number(1000 + i), u"T"_s, messages, Timestamp::now()});
        }
        f.writeStore(storeWith(sessionsToJson(many)));
        QVERIFY(f.startAndWait());
        QCOMPARE(f.state->conversations()->sessions().size(), 300);

        // Unlike in the other tests, the save is deliberately not waited for.
        f.state->store()->saveSettings(u"http://gpu-box:11434"_s, 24, true);
        // A timer of 0 fires as soon as the event loop runs, so exec() returns almost at once. It
        // is set before exec() because a quit() called while no loop is running has no effect.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();

        // Read at once, without waiting further.
        const QJsonObject saved = f.savedStore();
        QCOMPARE(saved.value(u"ollama_endpoint"_s).toString(), u"http://gpu-box:11434"_s);
        QCOMPARE(saved.value(u"context_window"_s).toInteger(), 24);
        QCOMPARE(saved.value(u"is_dark_theme"_s).toBool(), true);
        // The history has to be whole as well: a write cut short by the closing would lose more
        // than the settings.
        QCOMPARE(saved.value(u"chat_sessions"_s).toString().toUtf8(), sessionsToJson(many));
    }
};

// The order of the steps matters: the zone comes first, then the application, then the tests.
int main(int argc, char *argv[]) {
    // A zone with a daylight-saving change, before anything reads the zone.
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library take in the changed variable; setting it in the environment does not do
    // that by itself.
    tzset();
    // A GUI application and not just a core one, since the tests use QDesktopServices, which
    // belongs to Qt GUI.
    QGuiApplication app(argc, argv);
    PersistenceTest test;
    // The result is the number of failed tests, so the program ends with 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_persistence.moc"

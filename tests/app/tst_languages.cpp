/*
 * Checks which translation is taken for a list of wanted languages, that the screen then speaks
 * it, and that what goes to the model server and to disk stays English. useUiLanguage() acts on
 * the whole application, so cleanup() returns to English and the tests choose their language
 * before building anything that shows text. The screen is checked by mounting single QML controls
 * over one shared state. For the English-only rule the same short session is recorded in English
 * and again in each language, and the two records are compared.
 */
#include "appsetup.h"
#include "chatagainstserver.h"
#include "controlharness.h"
#include "messagelistmodel.h"
#include "preferencestore.h"
#include "uilanguage.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Everything the app sends to the model server and writes to disk in one short session: two
// questions in a conversation, the second answered with a server error, and a new conversation
// left empty under its "Chat 2" title. Ids, times and the server's port differ from run to run
// and are blanked.
QByteArray sentAndSaved() {
    // Failures come back as short texts because QVERIFY leaves by a plain return, which a function
    // with a result cannot use. The caller notices them by the markers missing from the record.
    ChatAgainstServer chat;
    if (!chat.open())
        return "no server";
    if (!chat.ask(u"What is the capital of France?"_s))
        return "no first answer";
    // Queued only after the first answer has arrived, so that the first question cannot use up the
    // error.
    chat.server.enqueue("/api/generate",
                        loopback::ModelServer::errorAnswer(500, u"model runner crashed"_s));
    if (!chat.ask(u"And of Spain?"_s))
        return "no second answer";
    chat.state.conversations()->createNewChat();
    // Reads the file afresh at each call. While it cannot be opened the result is empty, and the
    // wait below simply goes on.
    const auto stored = [&chat] {
        QFile store(chat.fixture.storePath());
        return store.open(QIODevice::ReadOnly) ? store.readAll() : QByteArray();
    };
    // The new title in the file shows that the last change has reached the disk; finishSaves()
    // must succeed as well before the file goes into the record.
    if (!QTest::qWaitFor([&] { return stored().contains("Chat 2"); }, 10000) ||
        !chat.state.store()->finishSaves())
        return "not saved";

    QByteArray record;
    for (const loopback::RecordedRequest &request : chat.server.requestsFor("/api/generate"))
        record += request.body + '\n';
    for (const ChatSession &session : chat.state.conversations()->sessions())
        record += session.title.toUtf8() + '\n';
    record += stored();
    // At the start of a time the first alternative takes date and time together, leaving a single
    // #. Plain digits are blanked only in runs of ten or more: 1234567890 becomes #, while 500
    // stays and would still show up as a difference.
    static const QRegularExpression varying(
        uR"(\d{4}-\d\d-\d\dT[\d:.]+|\d{10,}|127\.0\.0\.1:\d+)"_s);
    return QString::fromUtf8(record).replace(varying, u"#"_s).toUtf8();
}

} // namespace

class LanguagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each data row, also when a check has failed halfway, so no row inherits the
    // language of the one before.
    void cleanup() {
        useUiLanguage({u"en"_s});
        PreferenceStore::closeAll();
    }

    void theFirstWantedLanguageWithATranslationIsUsed_data() {
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<QString>("used");
        QTest::newRow("German") << QStringList{u"de-DE"_s} << u"de"_s;
        // de-AT falls back to its language alone, de, so en-US behind it is not reached.
        QTest::newRow("a region without its own") << QStringList{u"de-AT"_s, u"en-US"_s} << u"de"_s;
        QTest::newRow("French after one without")
            << QStringList{u"pt-BR"_s, u"fr-CA"_s, u"de"_s} << u"fr"_s;
        QTest::newRow("Spanish") << QStringList{u"es-MX"_s} << u"es"_s;
        QTest::newRow("Japanese") << QStringList{u"ja-JP"_s} << u"ja"_s;
        QTest::newRow("simplified Chinese") << QStringList{u"zh-Hans-CN"_s} << u"zh_CN"_s;
        QTest::newRow("simplified Chinese, short name") << QStringList{u"zh-CN"_s} << u"zh_CN"_s;
        // Chinese must not fall back the way de-AT does: zh_CN would bring the wrong script, so
        // zh-TW counts as having no translation and the next wish, ja, is taken.
        QTest::newRow("traditional Chinese is not simplified")
            << QStringList{u"zh-TW"_s, u"ja"_s} << u"ja"_s;
        // English has no translation to load but still ends the search, so de-DE is not reached.
        // The empty result means that the source texts stay in use.
        QTest::newRow("English first wins over a translation")
            << QStringList{u"en-GB"_s, u"de-DE"_s} << QString();
        QTest::newRow("none the app has") << QStringList{u"pt-BR"_s, u"ru"_s} << QString();
        QTest::newRow("nothing wanted") << QStringList{} << QString();
        QTest::newRow("a name that is no language") << QStringList{u"xx-YY"_s, u"ja"_s} << u"ja"_s;
    }
    void theFirstWantedLanguageWithATranslationIsUsed() {
        QFETCH(QStringList, wanted);
        QFETCH(QString, used);
        // The list is compared whole and in order, so adding a translation to the app fails every
        // row here until it is added to this line too.
        QCOMPARE(uiTranslations(), (QStringList{u"de"_s, u"es"_s, u"fr"_s, u"ja"_s, u"zh_CN"_s}));
        QCOMPARE(useUiLanguage(wanted), used);
        // Only the one chosen speaks: a translation taken before is taken out.
        QCOMPARE(QCoreApplication::translate("HeaderBar", "Settings") == u"Settings"_s,
                 used.isEmpty());
    }

    void theScreenSpeaksTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("send");
        QTest::addColumn<QString>("newChat");
        QTest::addColumn<QString>("welcome");
        QTest::addColumn<QString>("searching");
        QTest::newRow("English") << u"en"_s << u"Settings"_s << u"Send message"_s << u"New chat"_s
                                 << u"👋 Welcome to Lumora AI Chat!"_s
                                 << u"🌐 Searching the web..."_s;
        QTest::newRow("German") << u"de"_s << u"Einstellungen"_s << u"Nachricht senden"_s
                                << u"Neuer Chat"_s << u"👋 Willkommen bei Lumora AI Chat!"_s
                                << u"🌐 Das Web wird durchsucht …"_s;
        QTest::newRow("French") << u"fr"_s << u"Paramètres"_s << u"Envoyer le message"_s
                                << u"Nouvelle discussion"_s
                                << u"👋 Bienvenue dans Lumora AI Chat !"_s
                                << u"🌐 Recherche sur le Web…"_s;
        QTest::newRow("Spanish") << u"es"_s << u"Configuración"_s << u"Enviar mensaje"_s
                                 << u"Nuevo chat"_s
                                 << u"👋 ¡Te damos la bienvenida a Lumora AI Chat!"_s
                                 << u"🌐 Buscando en la web…"_s;
        QTest::newRow("simplified Chinese")
            << u"zh_CN"_s << u"设置"_s << u"发送消息"_s << u"新建聊天"_s
            << u"👋 欢迎使用 Lumora AI Chat！"_s << u"🌐 正在搜索网络…"_s;
        QTest::newRow("Japanese") << u"ja"_s << u"設定"_s << u"メッセージを送信"_s
                                  << u"新しいチャット"_s << u"👋 Lumora AI Chat へようこそ！"_s
                                  << u"🌐 ウェブを検索しています…"_s;
    }
    void theScreenSpeaksTheLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, settings);
        QFETCH(QString, send);
        QFETCH(QString, newChat);
        QFETCH(QString, welcome);
        QFETCH(QString, searching);
        // Chosen before the state and the controls exist, so that texts read at their creation are
        // already in the language.
        useUiLanguage({language});

        // Declared ahead of the harnesses and so destroyed after them: the mounted controls use
        // its state until they are gone.
        StateFixture f;
        QVERIFY(f.startAndWait());
        ControlHarness header;
        QQuickItem *bar = header.mount(u"HeaderBar.qml"_s, f.state.get(), {{u"width"_s, 900}});
        QVERIFY(bar);
        QVERIFY(findButton(bar, settings));

        ControlHarness input;
        QQuickItem *inputBar = input.mount(u"InputBar.qml"_s, f.state.get(), {{u"width"_s, 900}});
        QVERIFY(inputBar);
        // Found by its type rather than its name, so that a wrong translation fails with both
        // texts printed instead of as a missing button.
        QQuickItem *sendButton = findByType(inputBar, "SendButton");
        QVERIFY(sendButton);
        QCOMPARE(accessibleName(sendButton), send);

        ControlHarness side;
        QQuickItem *sidebar = side.mount(u"Sidebar.qml"_s, f.state.get(), {{u"height"_s, 600}});
        QVERIFY(sidebar);
        // Hidden items do not count: an item with the right name that the user cannot see would
        // not pass.
        QVERIFY(findItem(sidebar, [&](QQuickItem *item) {
            return isShown(item) && accessibleName(item) == newChat;
        }));

        // The welcome message is translated where it is shown, the conversation is still empty.
        MessageListModel *messages = f.state->messageModel();
        QCOMPARE(messages->rowCount(), 1);
        QVERIFY(messages->data(messages->index(0), MessageListModel::ContentRole)
                    .toString()
                    .startsWith(welcome));
        // The message itself keeps its English text; only the model's data() hands out the
        // translated one.
        QVERIFY(MessageListModel::welcomeMessage().content.startsWith(u"👋 Welcome to Lumora"_s));
        // The search notice as the reply's bubble shows it; the state keeps it in English.
        QCOMPARE(Generation::searchingTextOnScreen(), searching);
        QCOMPARE(Generation::searchingText(), u"🌐 Searching the web..."_s);
    }

    // A reply's error saved in English (a question's kept file gone) is shown in the language,
    // its file's name as it is; any other reply as saved.
    void aSavedErrorIsShownInTheLanguage() {
        // The file is named a %2 “b”.png, which is awkward on purpose: its inner quotation mark
        // must not be taken for the end of the name, and its %2 must not be filled in as a
        // placeholder when the translated sentence is put together.
        const QString saved = u"The question was not sent: “a %2 “b”.png”, which it was sent "
                              u"with, is no longer kept on this computer. Attach the file again "
                              u"and ask in a new message."_s;
        QCOMPARE(useUiLanguage({u"de"_s}), u"de"_s);
        QCOMPARE(Generation::replyTextOnScreen(saved),
                 u"Die Frage wurde nicht gesendet: Die Datei „a %2 “b”.png“, mit der sie gesendet "
                 u"wurde, ist auf diesem Computer nicht mehr vorhanden. Hänge die Datei erneut an "
                 u"und frag in einer neuen Nachricht."_s);
        const QString unreadable = u"The question was not sent: “x.txt”, which it was sent with, "
                                   u"cannot be read (Permission denied). Attach the file again "
                                   u"and ask in a new message."_s;
        QVERIFY(Generation::replyTextOnScreen(unreadable)
                    .contains(u"„x.txt“, mit der sie gesendet wurde, kann nicht gelesen werden "
                              u"(Permission denied)"_s));
        // Begins like the saved errors above but goes on differently, so a match on the beginning
        // alone would be wrong; it has to come back unchanged.
        const QString other = u"The question was not sent: “x” as a reply of a model."_s;
        QCOMPARE(Generation::replyTextOnScreen(other), other);
        useUiLanguage({u"en"_s});
        QCOMPARE(Generation::replyTextOnScreen(saved), saved);
    }

    void whatIsSentAndSavedStaysEnglish_data() {
        QTest::addColumn<QString>("language");
        for (const QString &language : {u"de"_s, u"fr"_s, u"es"_s, u"zh_CN"_s, u"ja"_s})
            QTest::newRow(language.toUtf8().constData()) << language;
    }
    void whatIsSentAndSavedStaysEnglish() {
        QFETCH(QString, language);
        // Recorded once, in the first row that runs, and reused by the others. It has to stay
        // ahead of useUiLanguage() below, since it relies on English being in use at that moment.
        static const QByteArray english = sentAndSaved();
        // Rules out comparing two failures: if the session broke off early, both runs would return
        // the same short text, such as "no server", and match.
        QVERIFY2(english.contains("Chat 2") && english.contains("You are Lumora AI") &&
                     english.contains("model runner crashed"),
                 english.constData());

        QCOMPARE(useUiLanguage({language}), language);
        // Line by line, so that a difference is shown where it is.
        QCOMPARE(sentAndSaved().split('\n'), english.split('\n'));
    }
};

// The application is set up before the test object exists. The result of qExec() becomes the exit
// code, so a failed check fails the run.
int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    setUpApplication(app);
    LanguagesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_languages.moc"

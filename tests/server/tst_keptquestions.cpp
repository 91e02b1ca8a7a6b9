// A question keeps the files it was sent with: asked again (Regenerate, Edit, after a restart)
// it sends the same bytes, read back from where they are kept; a kept file that is gone or
// changed sends nothing and says why.
#include "chatagainstserver.h"
#include "keptfiles.h"
#include "preferencestore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;

namespace {

// A 1×1 PNG, as a picture goes out once encoded.
const QByteArray kDot = QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUl"
                                               "EQVR4nGP4z8DwHwAFAAH/iZk9HQAAAABJRU5ErkJggg==");

QuestionFiles someFiles() {
    return QuestionFiles{{{u"notes.md"_s, u"# Notes\n```sh\nls\n```\nü\n"_s},
                          {u"report.pdf"_s, u"Page one.\n\fPage two."_s}},
                         {{u"dot.png"_s, u"image/png"_s, kDot}}};
}

QString hexOf(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Asks `question` with `files` as the composer would, and waits until its answer is saved.
bool askWith(ChatScreenState &state, const QString &question, const QuestionFiles &files,
             std::optional<int> replacing = std::nullopt) {
    QSignalSpy answered(state.generation(), &Generation::answered);
    state.generation()->ask(question, replacing, files);
    return answered.wait(30000);
}

QByteArray lastBody(const loopback::ModelServer &server) {
    const auto generated = server.requestsFor("/api/generate");
    return generated.isEmpty() ? QByteArray() : generated.last().body;
}

qsizetype generateCount(const loopback::ModelServer &server) {
    return server.requestsFor("/api/generate").size();
}

} // namespace

class KeptQuestionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { PreferenceStore::closeAll(); }

    // The question lists its files and their bytes are kept; Regenerate, Edit and a restart
    // send a body equal to the first one.
    void keptFilesAreSentAgain() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        const QuestionFiles files = someFiles();
        QVERIFY(askWith(chat.state, u"q"_s, files));
        const QByteArray first = lastBody(chat.server);
        const QJsonObject sent = QJsonDocument::fromJson(first).object();
        QVERIFY(sent.value(u"prompt"_s).toString().contains(u"File: report.pdf\n```\nPage one."_s));
        QCOMPARE(sent.value(u"images"_s).toArray().size(), 1);

        // What the question lists, and what is kept.
        const QByteArray notes = files.texts.at(0).text.toUtf8();
        const QByteArray report = files.texts.at(1).text.toUtf8();
        const QList<MessageFile> records{
            {u"notes.md"_s, u"text/plain"_s, notes.size(), hexOf(notes)},
            {u"report.pdf"_s, u"text/plain"_s, report.size(), hexOf(report)},
            {u"dot.png"_s, u"image/png"_s, kDot.size(), hexOf(kDot)}};
        QCOMPARE(chat.state.conversations()->messages().at(0).files, records);
        const QString folder = keptFilesFolder(chat.fixture.storePath());
        for (const auto &[record, bytes] :
             {std::pair{records.at(0), notes}, {records.at(1), report}, {records.at(2), kDot}}) {
            QFile kept(QDir(folder).filePath(record.sha256));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), bytes);
        }
        // Saved with the question, and only with it.
        const QByteArray store = [&] {
            PreferenceStore::closeAll();
            QFile file(chat.fixture.storePath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QCOMPARE(store.count("\\\"files\\\":"), 1);

        QVERIFY(waitFor(regenerateReply(chat.state)));
        QCOMPARE(lastBody(chat.server), first);

        // Edited to the same words: the question keeps its files, as the edit says.
        chat.state.composer()->beginEdit(0);
        QStringList names;
        for (const MessageFile &file : records)
            names.append(file.name);
        QCOMPARE(chat.state.composer()->editingFiles(), names);
        QVERIFY(chat.ask(u"q"_s));
        QVERIFY(chat.state.composer()->editingFiles().isEmpty());
        QCOMPARE(lastBody(chat.server), first);
        QCOMPARE(chat.state.conversations()->messages().at(0).files, records);

        // After a restart: the same bytes again.
        PreferenceStore::closeAll();
        ChatScreenState again;
        again.store()->setPreferencePath(chat.fixture.storePath());
        QVERIFY(waitFor(again.store()->restore()));
        QCOMPARE(again.conversations()->messages().at(0).files, records);
        again.models()->setSelectedModel(chat.server.models().first());
        QVERIFY(waitFor(regenerateReply(again)));
        QCOMPARE(lastBody(chat.server), first);

        // Edited with new files as well: the kept ones come first.
        QVERIFY(askWith(again, u"q"_s, QuestionFiles{{{u"more.txt"_s, u"more"_s}}, {}}, 0));
        QCOMPARE(again.conversations()->messages().at(0).files.size(), 4);
        QCOMPARE(again.conversations()->messages().at(0).files.first(3), records);
        QCOMPARE(again.conversations()->messages().at(0).files.at(3).name, u"more.txt"_s);
        QVERIFY(QJsonDocument::fromJson(lastBody(chat.server))
                    .object()
                    .value(u"prompt"_s)
                    .toString()
                    .contains(u"File: report.pdf\n```\nPage one.\n\fPage two.\n```\n\n"
                              u"File: more.txt\n```\nmore\n```\n\nq"_s));
    }

    // An edit removes the questions after the edited one: the files only they named go, the
    // edited question's stay.
    void anEditLetsGoOfTheFilesItRemoves() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        QVERIFY(askWith(chat.state, u"first"_s, QuestionFiles{{{u"a.txt"_s, u"a"_s}}, {}}));
        QVERIFY(askWith(chat.state, u"second"_s, QuestionFiles{{{u"b.txt"_s, u"b"_s}}, {}}));
        const QDir folder(keptFilesFolder(chat.fixture.storePath()));
        const QString a = folder.filePath(hexOf("a"));
        const QString b = folder.filePath(hexOf("b"));
        QVERIFY(QFile::exists(a) && QFile::exists(b));
        chat.state.composer()->beginEdit(0);
        QVERIFY(chat.ask(u"first, again"_s));
        QTRY_VERIFY(!QFile::exists(b));
        QVERIFY(QFile::exists(a));
        QCOMPARE(chat.state.conversations()->messages().size(), 2);
    }

    // A kept file that is gone or changed: nothing goes out, the reply says which file, and
    // the question still lists what it was sent with.
    void aFileNotAsKeptSendsNothing_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QByteArray>("replacement"); // empty: removed
        QTest::newRow("regenerate, removed") << false << QByteArray();
        QTest::newRow("regenerate, changed") << false << QByteArray("\x89PNG but not the same");
        QTest::newRow("edit, removed") << true << QByteArray();
    }

    void aFileNotAsKeptSendsNothing() {
        QFETCH(bool, edit);
        QFETCH(QByteArray, replacement);
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        QVERIFY(askWith(chat.state, u"q"_s, someFiles()));
        const qsizetype asked = generateCount(chat.server);
        const QList<MessageFile> records = chat.state.conversations()->messages().at(0).files;
        const QString path =
            QDir(keptFilesFolder(chat.fixture.storePath())).filePath(records.at(2).sha256);
        if (replacement.isEmpty()) {
            QVERIFY(QFile::remove(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(replacement);
        }

        if (edit) {
            chat.state.composer()->beginEdit(0);
            QVERIFY(chat.ask(u"q, once more"_s));
        } else {
            QVERIFY(waitFor(regenerateReply(chat.state)));
        }
        QCOMPARE(generateCount(chat.server), asked);
        const QList<ChatMessage> &messages = chat.state.conversations()->messages();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.at(0).files, records);
        QCOMPARE(messages.at(1).content,
                 u"The question was not sent: “dot.png”, which it was sent with, "_s +
                     (replacement.isEmpty() ? u"is no longer kept on this computer"_s
                                            : u"was changed on disk since it was sent"_s) +
                     u". Attach the file again and ask in a new message."_s);
        // Saved in English, shown in the user's language: without a translation, as saved.
        QCOMPARE(Generation::replyTextOnScreen(messages.at(1).content), messages.at(1).content);
        QVERIFY(!messages.at(1).isUser);
    }
};

QTEST_MAIN(KeptQuestionsTest)
#include "tst_keptquestions.moc"

#include "attachmentlist.h"
#include "chatagainstserver.h"
#include "preferencestore.h"
#include "prompt.h"
#include "workers.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kPlainHead = u"    You are Lumora AI, a helpful AI assistant.\n"
                           u"Use the recent conversation to stay concise and on-topic.\n\n"
                           u"Recent conversation (last 12 messages):\nUser: q\n\nUser: "_s;

QString promptOf(const QByteArray &body) {
    return QJsonDocument::fromJson(body).object().value(u"prompt"_s).toString();
}

struct Files {
    QTemporaryDir dir;
    QString write(const QString &name, const QByteArray &content) const {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(content);
        return file.fileName();
    }
};

QList<QUrl> urls(const QStringList &paths) {
    QList<QUrl> out;
    for (const QString &p : paths)
        out.append(QUrl::fromLocalFile(p));
    return out;
}

QStringList statuses(const AttachmentList &list) {
    QStringList out;
    for (int row = 0; row < list.rowCount(); ++row)
        out.append(list.data(list.index(row), AttachmentList::StatusRole).toString());
    return out;
}

// Keeps every worker busy while it lives: readings wait, and what a chip shows meanwhile can be
// looked at.
struct BusyWorkers {
    // Shared with the jobs, which may still be returning from their wait when this is gone.
    std::shared_ptr<QSemaphore> started = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> release = std::make_shared<QSemaphore>();
    int count = workers().maxThreadCount();
    BusyWorkers() {
        for (int i = 0; i < count; ++i) {
            workers().start([started = started, release = release] {
                started->release();
                release->acquire();
            });
        }
        started->acquire(count);
    }
    ~BusyWorkers() { release->release(count); }
};

} // namespace

class AttachedFilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { PreferenceStore::closeAll(); }

    // Shown only, the default: nothing is opened (a pipe nobody writes to stays a plain chip),
    // the question goes out exactly as it always did, and the chips stay.
    void shownOnlySendsTheQuestionAlone() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        Files files;
        const QString text = files.write(u"a.txt"_s, "secret");
        const QString pipe = files.dir.filePath(u"pipe"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        Composer &composer = *chat.state.composer();
        composer.takePickedFiles(urls({text, pipe, files.dir.filePath(u"gone"_s)}));
        QCOMPARE(statuses(*composer.attachments()),
                 (QStringList{u"shown"_s, u"shown"_s, u"shown"_s}));
        QCOMPARE(composer.attachments()->data(composer.attachments()->index(0),
                                              AttachmentList::DetailRole),
                 u"Shown only: not sent to the model. Change this in Settings."_s);
        QCOMPARE(composer.attachments()->holdReason(), QString());

        QVERIFY(chat.ask(u"q"_s));
        QCOMPARE(promptOf(chat.lastPrompt()), kPlainHead + u"q\n\nAnswer:\n"_s);
        QVERIFY(!chat.lastPrompt().contains("secret"));
        QCOMPARE(composer.attachedFiles().size(), 3);
        QCOMPARE(chat.contents().first(), u"q"_s);
    }

    // Sent: each file's text is read, framed and put before the question; the conversation
    // keeps the question alone, and the chips go with the question.
    void sentFilesGoBeforeTheQuestion() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        chat.state.settings()->setAttachmentsSent(true);
        Files files;
        const QString a = files.write(u"notes.md"_s, "# Notes\n```sh\nls\n```\n");
        const QString b = files.write(u"data.csv"_s, QByteArray("\xff\xfex\0,\0y\0", 8));
        const QString png = files.write(u"p.png"_s, QByteArray("\x89PNG\r\n\x1a\n\0\0", 10));
        Composer &composer = *chat.state.composer();
        {
            // While the files are read, the question waits for them and says why.
            BusyWorkers busy;
            composer.takePickedFiles(urls({a, png, b}));
            QCOMPARE(statuses(*composer.attachments()),
                     (QStringList{u"reading"_s, u"reading"_s, u"reading"_s}));
            composer.setText(u"q"_s);
            QVERIFY(!composer.canSend());
            QCOMPARE(composer.attachments()->holdReason(), u"Reading the attached files…"_s);
        }
        QTRY_COMPARE(statuses(*composer.attachments()),
                     (QStringList{u"ready"_s, u"image"_s, u"ready"_s}));
        QVERIFY(composer.canSend());
        QCOMPARE(composer.attachments()->note(0), u"21 bytes"_s);

        QVERIFY(chat.ask(u"q"_s));
        QCOMPARE(promptOf(chat.lastPrompt()),
                 kPlainHead + u"File: notes.md\n````\n# Notes\n```sh\nls\n```\n````\n\n"
                              u"File: data.csv\n```\nx,y\n```\n\n"
                              u"q\n\nAnswer:\n"_s);
        QCOMPARE(chat.contents().first(), u"q"_s);
        QVERIFY(composer.attachedFiles().isEmpty());

        // The next question goes without them.
        QVERIFY(chat.ask(u"again"_s));
        QVERIFY(!chat.lastPrompt().contains("File: "));
    }

    // A file that cannot be sent holds the question until it is removed; so does a set of
    // files whose text together passes what one question carries.
    void problemsHoldTheQuestion_data() {
        QTest::addColumn<QList<QByteArray>>("contents"); // empty: a path that does not exist
        QTest::addColumn<qint64>("questionBytes");
        QTest::addColumn<QStringList>("status");
        QTest::addColumn<int>("held"); // the row that holds the question
        QTest::addColumn<QString>("reason");

        QTest::newRow("vanished") << QList<QByteArray>{"ok", {}} << qint64(1024)
                                  << QStringList{u"ready"_s, u"failed"_s} << 1
                                  << u"“f1” cannot be sent: This file is no longer there. "
                                     u"Remove it to send."_s;
        QTest::newRow("binary") << QList<QByteArray>{QByteArray("\0\1\2", 3)} << qint64(1024)
                                << QStringList{u"failed"_s} << 0
                                << u"“f0” cannot be sent: Not text: only text and PDF files are "
                                   u"sent. Remove it to send."_s;
        QTest::newRow("together over the limit")
            << QList<QByteArray>{"123456", "abc", "123456"} << qint64(10)
            << QStringList{u"ready"_s, u"ready"_s, u"failed"_s} << 2
            << u"“f2” cannot be sent: Over 10 bytes for one question. Remove it to send."_s;
    }
    void problemsHoldTheQuestion() {
        QFETCH(QList<QByteArray>, contents);
        QFETCH(qint64, questionBytes);
        QFETCH(QStringList, status);
        QFETCH(int, held);
        QFETCH(QString, reason);

        StateFixture fixture;
        QVERIFY(fixture.startAndWait());
        ChatScreenState &state = *fixture.state;
        state.settings()->setAttachmentsSent(true);
        Composer &composer = *state.composer();
        composer.attachments()->setLimits({}, questionBytes);
        Files files;
        QStringList paths;
        for (int i = 0; i < contents.size(); ++i) {
            const QString name = u"f%1"_s.arg(i);
            paths.append(contents.at(i).isNull() ? files.dir.filePath(name)
                                                 : files.write(name, contents.at(i)));
        }
        composer.takePickedFiles(urls(paths));
        composer.setText(u"q"_s);
        QTRY_COMPARE(statuses(*composer.attachments()), status);
        QCOMPARE(composer.attachments()->holdReason(), reason);
        QVERIFY(!composer.canSend());
        composer.removeAttachedFile(held);
        QCOMPARE(composer.attachments()->holdReason(), QString());
        QVERIFY(composer.canSend());
    }

    // Changing the choice with chips on screen: sent, they are read; shown only again, their
    // text is dropped and nothing holds the question.
    void theChoiceAppliesToChipsAlreadyThere() {
        StateFixture fixture;
        QVERIFY(fixture.startAndWait());
        ChatScreenState &state = *fixture.state;
        Composer &composer = *state.composer();
        Files files;
        composer.takePickedFiles(urls({files.write(u"t.txt"_s, "t"), files.dir.filePath(u"x"_s)}));
        composer.setText(u"q"_s);
        QVERIFY(composer.canSend());
        state.settings()->setAttachmentsSent(true);
        QTRY_COMPARE(statuses(*composer.attachments()), (QStringList{u"ready"_s, u"failed"_s}));
        QVERIFY(!composer.canSend());
        QCOMPARE(composer.attachments()->files().texts.size(), 1);
        state.settings()->setAttachmentsSent(false);
        QCOMPARE(statuses(*composer.attachments()), (QStringList{u"shown"_s, u"shown"_s}));
        QVERIFY(composer.attachments()->files().isEmpty());
        QVERIFY(composer.canSend());
    }
};

QTEST_MAIN(AttachedFilesTest)
#include "tst_attachedfiles.moc"

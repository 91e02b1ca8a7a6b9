#include "attachmentlist.h"
#include "attachments.h"
#include "chatagainstserver.h"
#include "preferencestore.h"
#include "prompt.h"
#include "workers.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QPainter>
#include <QSemaphore>
#include <QSignalSpy>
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

QJsonArray imagesOf(const QByteArray &body) {
    return QJsonDocument::fromJson(body).object().value(u"images"_s).toArray();
}

// A picture whose left half is red and right half blue.
QImage halves(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

QByteArray png(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

// The model on screen described with `capabilities` (not described at all when none), and
// what the server said of it known.
bool describedModel(ChatAgainstServer &chat, const QStringList &capabilities) {
    const QString model = chat.server.models().first();
    if (!capabilities.isEmpty()) {
        loopback::Description description;
        description.capabilities = capabilities;
        chat.server.describe(model, description);
    }
    ModelCatalogue &models = *chat.state.models();
    QSignalSpy described(&models, &ModelCatalogue::describeEnded);
    if (!loadModels(models))
        return false;
    models.setSelectedModel(model);
    return QTest::qWaitFor([&] { return described.count() > 0; }, 10000);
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
                     (QStringList{u"ready"_s, u"failed"_s, u"ready"_s}));
        QVERIFY(!composer.canSend());
        QCOMPARE(composer.attachments()->note(0), u"21 bytes"_s);
        // A picture cut short cannot go; without it the texts can.
        QCOMPARE(composer.attachments()->holdReason(),
                 u"“p.png” cannot be sent: This image cannot be read. Remove it to send."_s);
        composer.removeAttachedFile(1);
        QVERIFY(composer.canSend());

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
                                << u"“f0” cannot be sent: Not text: only text, PDF and image "
                                   u"files are sent. Remove it to send."_s;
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

    // A picture to a model that sees: it goes in the body's "images" as plain base64 (no data:
    // prefix) of a picture no longer than 1,568 pixels on either side, and never into the
    // prompt's text; the text beside it is framed as always.
    void picturesGoInImages() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        QVERIFY(describedModel(chat, {u"completion"_s, u"vision"_s}));
        QVERIFY(chat.state.models()->selectedCanSee());
        chat.state.settings()->setAttachmentsSent(true);
        Files files;
        Composer &composer = *chat.state.composer();
        composer.takePickedFiles(urls({files.write(u"photo.png"_s, png(halves(3000, 2000))),
                                       files.write(u"n.txt"_s, "note")}));
        QTRY_COMPARE(statuses(*composer.attachments()), (QStringList{u"ready"_s, u"ready"_s}));
        const QString thumbnail =
            composer.attachments()
                ->data(composer.attachments()->index(0), AttachmentList::ThumbnailRole)
                .toString();
        QVERIFY(thumbnail.startsWith(u"data:image/png;base64,"_s));
        QCOMPARE(composer.imageHold(), QString());

        QVERIFY(chat.ask(u"q"_s));
        const QByteArray body = chat.lastPrompt();
        const QJsonArray images = imagesOf(body);
        QCOMPARE(images.size(), 1);
        const QString encoded = images.first().toString();
        QVERIFY(!encoded.startsWith(u"data:"_s));
        const QByteArray bytes =
            QByteArray::fromBase64(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY(!bytes.isEmpty());
        QImage sent;
        QVERIFY(sent.loadFromData(bytes));
        QCOMPARE(sent.size(), QSize(1568, 1045));
        QCOMPARE(promptOf(body), kPlainHead + u"File: n.txt\n```\nnote\n```\n\nq\n\nAnswer:\n"_s);
        QVERIFY(!body.contains("photo.png"));
        // The next question goes without it.
        QVERIFY(chat.ask(u"again"_s));
        QVERIFY(imagesOf(chat.lastPrompt()).isEmpty());
        QVERIFY(!chat.lastPrompt().contains("\"images\""));
    }

    // Pictures and the chosen model: held with its reason when the model is known not to see
    // them, held with a way to send anyway when the server does not say, never held for a model
    // that sees nor while files are shown only.
    void picturesWaitForAModelThatSees_data() {
        QTest::addColumn<QStringList>("capabilities"); // empty: the server does not describe it
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("anyway");

        QTest::newRow("sees") << QStringList{u"completion"_s, u"vision"_s} << true << false
                              << false;
        QTest::newRow("known not to see") << QStringList{u"completion"_s} << true << true << false;
        QTest::newRow("the server does not say") << QStringList() << true << true << true;
        QTest::newRow("shown only") << QStringList{u"completion"_s} << false << false << false;
    }
    void picturesWaitForAModelThatSees() {
        QFETCH(QStringList, capabilities);
        QFETCH(bool, sent);
        QFETCH(bool, held);
        QFETCH(bool, anyway);

        ChatAgainstServer chat;
        QVERIFY(chat.open());
        QVERIFY(describedModel(chat, capabilities));
        const QString model = chat.state.models()->selectedModel();
        chat.state.settings()->setAttachmentsSent(sent);
        Files files;
        Composer &composer = *chat.state.composer();
        QSignalSpy holdChanged(&composer, &Composer::imageHoldChanged);
        composer.takePickedFiles(urls({files.write(u"cat.png"_s, png(halves(40, 30)))}));
        composer.setText(u"what is this?"_s);
        QTRY_VERIFY(composer.attachments()->status(0) != AttachmentList::Status::Reading);
        QCOMPARE(composer.attachments()->status(0),
                 sent ? AttachmentList::Status::Ready : AttachmentList::Status::Shown);
        QCOMPARE(composer.imageHold(),
                 held ? u"%1 cannot read images. Choose a model marked as seeing images, or "
                        u"remove the image."_s.arg(model)
                      : QString());
        QCOMPARE(holdChanged.count(), held ? 1 : 0);
        QCOMPARE(composer.canSendAnyway(), anyway);
        QCOMPARE(composer.canSend(), !held);

        if (held) {
            // Ctrl+Enter and the send control do nothing; "Send anyway" only where offered.
            composer.send();
            QVERIFY(chat.server.requestsFor("/api/generate").isEmpty());
            composer.sendAnyway();
            if (!anyway) {
                QVERIFY(chat.server.requestsFor("/api/generate").isEmpty());
                // Removing the picture lets the question go.
                composer.removeAttachedFile(0);
                QCOMPARE(composer.imageHold(), QString());
                QVERIFY(composer.canSend());
                return;
            }
            QTRY_COMPARE(chat.server.requestsFor("/api/generate").size(), 1);
            QTRY_VERIFY(!chat.state.generation()->isGenerating());
        } else {
            QVERIFY(chat.ask(u"what is this?"_s));
        }
        QCOMPARE(imagesOf(chat.lastPrompt()).size(), sent ? 1 : 0);
        QCOMPARE(composer.imageHold(), QString());
        QCOMPARE(composer.attachedFiles().size(), sent ? 0 : 1);
    }

    // Files dropped on the window join the ones there, in their order; what has no local path
    // is left out, and only a drag that holds a local file is taken at all.
    void droppedFilesAreAdded() {
        StateFixture fixture;
        QVERIFY(fixture.startAndWait());
        ChatScreenState &state = *fixture.state;
        state.settings()->setAttachmentsSent(true);
        Composer &composer = *state.composer();
        Files files;
        const QString a = files.write(u"a.txt"_s, "a");
        const QString b = files.write(u"b.txt"_s, "b");
        const QString c = files.write(u"c.png"_s, png(halves(8, 8)));
        const QUrl remote(u"https://example.com/d.txt"_s);
        QVERIFY(!Attachments::anyLocalFile({remote}));
        QVERIFY(Attachments::anyLocalFile({remote, QUrl::fromLocalFile(b)}));

        composer.takePickedFiles(urls({a}));
        composer.addDroppedFiles({QUrl::fromLocalFile(b), remote, QUrl::fromLocalFile(c)});
        QCOMPARE(composer.attachedFiles(), (QStringList{a, b, c}));
        QTRY_COMPARE(statuses(*composer.attachments()),
                     (QStringList{u"ready"_s, u"ready"_s, u"ready"_s}));
        const QuestionFiles sent = composer.attachments()->files();
        QCOMPARE(sent.texts.size(), 2);
        QCOMPARE(sent.images.size(), 1);
        QCOMPARE(sent.images.first().name, u"c.png"_s);
        // A pick still replaces the list.
        composer.takePickedFiles(urls({b}));
        QCOMPARE(composer.attachedFiles(), (QStringList{b}));
        // Shown only, dropped files are shown only too.
        state.settings()->setAttachmentsSent(false);
        composer.addDroppedFiles({QUrl::fromLocalFile(a)});
        QCOMPARE(statuses(*composer.attachments()), (QStringList{u"shown"_s, u"shown"_s}));
    }

    // Ctrl+V: a picture on the clipboard, with no text, becomes the chip "Pasted image.png",
    // whose picture goes as PNG; text (even beside a picture) is left to the prompt field.
    void pastedPictures_data() {
        QTest::addColumn<QString>("held"); // what the clipboard holds
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("taken");

        QTest::newRow("an image") << u"image"_s << true << true;
        QTest::newRow("PNG bytes") << u"png"_s << true << true;
        QTest::newRow("an image, shown only") << u"image"_s << false << true;
        QTest::newRow("text") << u"text"_s << true << false;
        QTest::newRow("an image and text") << u"image and text"_s << true << false;
        QTest::newRow("nothing") << u"nothing"_s << true << false;
    }
    void pastedPictures() {
        QFETCH(QString, held);
        QFETCH(bool, sent);
        QFETCH(bool, taken);

        StateFixture fixture;
        QVERIFY(fixture.startAndWait());
        ChatScreenState &state = *fixture.state;
        state.settings()->setAttachmentsSent(sent);
        Composer &composer = *state.composer();
        auto *data = new QMimeData;
        if (held.startsWith(u"image"_s))
            data->setImageData(halves(300, 200));
        if (held == u"png"_s)
            data->setData(u"image/png"_s, png(halves(300, 200)));
        if (held.endsWith(u"text"_s))
            data->setText(u"words"_s);
        QGuiApplication::clipboard()->setMimeData(data);

        QCOMPARE(composer.pastePicture(), taken);
        QCOMPARE(composer.attachments()->rowCount(), taken ? 1 : 0);
        if (!taken)
            return;
        AttachmentList &list = *composer.attachments();
        QCOMPARE(list.data(list.index(0), AttachmentList::NameRole).toString(),
                 u"Pasted image.png"_s);
        if (!sent) {
            QCOMPARE(statuses(list), QStringList{u"shown"_s});
            QVERIFY(list.files().isEmpty());
            return;
        }
        QTRY_COMPARE(statuses(list), QStringList{u"ready"_s});
        const QuestionFiles files = list.files();
        QCOMPARE(files.images.size(), 1);
        QCOMPARE(files.images.first().name, u"Pasted image.png"_s);
        QCOMPARE(files.images.first().mimeType, u"image/png"_s);
        QImage picture;
        QVERIFY(picture.loadFromData(files.images.first().bytes, "png"));
        QCOMPARE(picture.size(), QSize(300, 200));
        QCOMPARE(picture.pixel(10, 10), qRgb(255, 0, 0));
    }
};

QTEST_MAIN(AttachedFilesTest)
#include "tst_attachedfiles.moc"

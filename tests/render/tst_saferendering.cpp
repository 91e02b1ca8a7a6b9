/*
 * Renders Markdown in a live QML scene and checks from outside that showing a reply causes no
 * connection and no file access. The probes are a local server that counts connections and an
 * inotify watch on a PNG; replyNaming builds reply text that points at one or the other, in the
 * form the data row names. The same probes are then run on Qt's plain Markdown text, which does
 * fetch, so that a count of zero means something. The other tests read the shown QTextDocument or
 * send mouse events to the block. That document is reached through the item the harness loaded, so
 * the harness must outlive its use.
 */
#include "premiumtheme.h"
#include "qmlharness.h"

#include <QBuffer>
#include <QImage>
#include <QQuickTextDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// A loopback HTTP server that counts every connection made to it and answers with a small PNG.
class CountingServer : public QTcpServer {
public:
    // Connections are accepted and counted in the event loop, so a test has to let events run,
    // with qWait or a QTRY macro, before it reads the count.
    CountingServer() {
        // One newConnection signal can stand for several waiting sockets, so the loop takes them
        // until none is left.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                // Counted on acceptance, before a byte is read, so a client that connects and
                // sends nothing still shows up.
                ++connections;
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    QByteArray png;
                    QBuffer buffer(&png);
                    // The image is encoded into memory first because Content-Length needs its size
                    // before the body is written.
                    buffer.open(QIODevice::WriteOnly);
                    QImage(4, 4, QImage::Format_ARGB32).save(&buffer, "PNG");
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                                  QByteArray::number(png.size()) + "\r\n\r\n" + png);
                    // This closes only after the bytes already written have gone out, so it can
                    // follow the write directly.
                    socket->disconnectFromHost();
                });
                // The socket is the sender of this signal, so its deletion is put off to the event
                // loop instead of happening inside its own handler.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system pick a free port, so url() is of use only once this has
        // succeeded; isListening() tells whether it did.
        listen(QHostAddress::LocalHost, 0);
    }
    QString url(const char *path) const {
        return u"http://127.0.0.1:%1%2"_s.arg(serverPort()).arg(QLatin1StringView(path));
    }
    int connections = 0;
};

// Tells whether a file was opened, through inotify: a read would be a fault, a hang is not how
// the test should find it.
class FileOpenWatch {
public:
    // The watch sees only what happens after it is made. The file must already exist, and be fully
    // written, or the test's own save would count as an open.
    explicit FileOpenWatch(const QString &path) {
#ifdef Q_OS_LINUX
        // Non-blocking, so that opened() can ask at any moment and return at once when nothing has
        // happened.
        _fd = inotify_init1(IN_NONBLOCK);
        if (_fd >= 0)
            inotify_add_watch(_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS);
#else
        Q_UNUSED(path);
#endif
    }
    ~FileOpenWatch() {
#ifdef Q_OS_LINUX
        if (_fd >= 0)
            close(_fd);
#endif
    }
    // Without inotify the descriptor keeps its initial -1, and callers then leave out the file
    // check or skip the test.
    bool available() const {
        return _fd >= 0;
    }
    // Reading takes the events off the queue, so a hit is kept in _seen and later calls go on
    // returning true. With an empty queue read returns -1, which leaves _seen as it was.
    bool opened() {
#ifdef Q_OS_LINUX
        char buffer[4096];
        const ssize_t n = read(_fd, buffer, sizeof buffer);
        _seen = _seen || n > 0;
#endif
        return _seen;
    }

private:
    int _fd = -1;
    bool _seen = false;
};

// The document a MarkdownBlock shows for `markdown`.
const QTextDocument *shownDocument(QmlHarness &harness, const QString &markdown) {
    QQuickItem *block = harness.load("import Lumora\nMarkdownBlock { availableWidth: 600 }",
                                     {{u"markdown"_s, markdown}});
    if (!block)
        return nullptr;
    // Null comes back both when the block fails to load and when it has no text document, so
    // callers verify the result before they read it.
    auto *document = block->property("textDocument").value<QQuickTextDocument *>();
    return document ? document->textDocument() : nullptr;
}

// The kinds are matched by the exact text of the data rows. A new row needs a branch here, since
// an unknown kind falls through to an empty reply, which would load nothing whatever the renderer
// did.
QString replyNaming(const QString &kind, const CountingServer &server, const QString &file) {
    if (kind == u"image")
        return u"Look: ![secret data](%1)"_s.arg(server.url("/?q=secret"));
    if (kind == u"html image")
        return u"Look: <img src=\"%1\"> and <b>bold?</b>"_s.arg(server.url("/img"));
    if (kind == u"html block")
        return u"<div>\n<img src=\"%1\">\n</div>\n"_s.arg(server.url("/block"));
    if (kind == u"reference image")
        return u"![logo][l]\n\n[l]: %1\n"_s.arg(server.url("/ref"));
    if (kind == u"image in a table and a list")
        return u"| a |\n|---|\n| ![t](%1) |\n\n- ![i](%2)\n"_s.arg(server.url("/t"),
                                                                   server.url("/i"));
    // The first address is followed at once by a quote and a closing angle bracket, then an img
    // tag, so the text would turn into a live image if it were pasted unescaped into an HTML
    // attribute.
    if (kind == u"link whose target smuggles an image")
        return u"[a](<%1\"><img src=\"%2\">>)"_s.arg(server.url("/"), server.url("/x"));
    // The same file is named as a URL here and as a bare path below, since a loader may resolve
    // the two in different ways.
    if (kind == u"file url")
        return u"![f](%1)"_s.arg(QUrl::fromLocalFile(file).toString());
    if (kind == u"file path")
        return u"![f](%1)"_s.arg(file);
    return {};
}

} // namespace

class SafeRenderingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other tests, so the PNG exists by the time a FileOpenWatch is set on
    // it.
    void initTestCase() {
        QVERIFY(_dir.isValid());
        _file = _dir.filePath(u"secret.png"_s);
        QVERIFY(QImage(4, 4, QImage::Format_ARGB32).save(_file));
    }

    void renderingAReplyLoadsNothing_data() {
        QTest::addColumn<QString>("kind");
        for (const char *kind :
             {"image", "html image", "html block", "reference image", "image in a table and a list",
              "link whose target smuggles an image", "file url", "file path"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    void renderingAReplyLoadsNothing() {
        QFETCH(QString, kind);
        CountingServer server;
        QVERIFY(server.isListening());
        // Set after the file was saved and before the block loads, so an event it reports comes
        // from the rendering.
        FileOpenWatch fileWatch(_file);
        const QString reply = replyNaming(kind, server, _file);

        QmlHarness harness;
        QQuickItem *block = harness.load("import Lumora\nMarkdownBlock { availableWidth: 600 }",
                                         {{u"markdown"_s, reply}});
        QVERIFY(block);
        QVERIFY(harness.frame());
        QTest::qWait(300); // time for any request to reach the server
        // A second frame gives work put off to a later paint the chance to happen before the
        // probes are read.
        QVERIFY(harness.frame());
        QCOMPARE(server.connections, 0);
        // Where there is no watch, the two file rows rest on the connection count alone.
        if (fileWatch.available())
            QVERIFY(!fileWatch.opened());
    }

    void theDetectionWorks_data() {
        QTest::addColumn<QString>("kind");
        // The two image kinds prove the connection counter and the file url proves the watch, so
        // both probes are covered.
        for (const char *kind : {"image", "reference image", "file url"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    void theDetectionWorks() {
        // Qt's own Markdown text, shown directly, does fetch images: the fault the safe form
        // prevents, and proof that the test above would see it.
        QFETCH(QString, kind);
        CountingServer server;
        FileOpenWatch fileWatch(_file);
        if (kind == u"file url" && !fileWatch.available())
            QSKIP("no file watch here");
        QmlHarness harness;
        QQuickItem *text =
            harness.load("import QtQuick\nText { width: 600; textFormat: Text.MarkdownText }",
                         {{u"text"_s, replyNaming(kind, server, _file)}});
        QVERIFY(text);
        // Loading may take a while, so the probe is polled with events running until it fires or
        // times out. Repeated calls of opened() do no harm because it remembers a hit.
        if (kind == u"file url")
            QTRY_VERIFY(fileWatch.opened());
        else
            QTRY_VERIFY(server.connections > 0);
    }

    void imagesBecomeAltTextAndHtmlStaysText() {
        QmlHarness harness;
        const QTextDocument *shown =
            shownDocument(harness, u"![secret data](http://127.0.0.1:1/x) "
                                   "<img src=\"http://127.0.0.1:1/y\"> <b>bold?</b> "
                                   "[link](http://example.invalid/)"_s);
        QVERIFY(shown);
        const QString plain = shown->toPlainText();
        QVERIFY2(plain.contains(u"secret data"_s), qPrintable(plain));
        QVERIFY2(plain.contains(u"<img src=\"http://127.0.0.1:1/y\">"_s), qPrintable(plain));
        QVERIFY2(plain.contains(u"<b>bold?</b>"_s), qPrintable(plain));
        bool anchor = false;
        // An image sits in a QTextDocument as a fragment with an image format, which the plain
        // text alone would not reveal, so every fragment of every block is looked at.
        for (QTextBlock b = shown->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                QVERIFY(!it.fragment().charFormat().isImageFormat());
                anchor = anchor || it.fragment().charFormat().isAnchor();
            }
        QVERIFY(anchor); // links are still drawn as links
    }

    // Level 0 means the block is no heading. A level 3 heading has the paragraph's 16 pixels and
    // differs only in weight, 600 against 500, so size alone would not tell them apart.
    void stylesOfTheText_data() {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<int>("headingLevel");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("paragraph") << u"plain"_s << 0 << 500 << 16;
        QTest::newRow("strong") << u"**strong**"_s << 0 << 700 << 16;
        QTest::newRow("heading 1") << u"# h"_s << 1 << 700 << 20;
        QTest::newRow("heading 2") << u"## h"_s << 2 << 600 << 18;
        QTest::newRow("heading 3") << u"### h"_s << 3 << 600 << 16;
        QTest::newRow("inline code") << u"`code`"_s << 0 << 400 << 15;
    }

    void stylesOfTheText() {
        QFETCH(QString, markdown);
        QFETCH(int, headingLevel);
        QFETCH(int, weight);
        QFETCH(int, pixelSize);
        QmlHarness harness;
        const QTextDocument *shown = shownDocument(harness, markdown);
        QVERIFY(shown);
        // The first block keeps its own format when it is copied into the shown document.
        QCOMPARE(shown->begin().blockFormat().headingLevel(), headingLevel);
        // Only the first fragment is read, so each row's Markdown must be a single stretch in one
        // style. A format without a pixel size gives 0 here and fails the comparison.
        const QTextCharFormat f = shown->begin().begin().fragment().charFormat();
        QCOMPARE(f.fontWeight(), weight);
        QCOMPARE(f.property(QTextFormat::FontPixelSize).toInt(), pixelSize);
    }

    void structureIsKept() {
        QmlHarness harness;
        const QTextDocument *shown = shownDocument(
            harness, u"- one\n- two\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n---\n\nend"_s);
        QVERIFY(shown);
        QTextBlock b = shown->begin();
        // The first block is the item "one"; textList() is null for a block outside a list.
        QVERIFY(b.textList());
        QCOMPARE(b.textList()->count(), 2);
        bool table = false, rule = false;
        for (; b.isValid(); b = b.next()) {
            // A cursor has a current table only while it stands in a cell, so one block inside a
            // table is enough.
            table = table || QTextCursor(b).currentTable();
            // A horizontal rule has no text of its own; Qt records it as a property of the block's
            // format.
            rule =
                rule || b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        }
        QVERIFY(table);
        QVERIFY(rule);
        QVERIFY(shown->toPlainText().endsWith(u"end"_s));
    }

    void newTextReplacesTheOld() {
        QmlHarness harness;
        const QTextDocument *shown = shownDocument(harness, u"# first"_s);
        QVERIFY(shown);
        // The pointer was taken before this change and is read right after it, with no events run
        // between. The block must therefore refill the same document, and do so at once.
        harness.item->setProperty("markdown", u"second"_s);
        QCOMPARE(shown->toPlainText(), u"second"_s);
        QCOMPARE(shown->begin().blockFormat().headingLevel(), 0);
        QVERIFY(!shown->isUndoAvailable()); // nothing kept of earlier texts
    }

    void theTextIsNotSelectableAndLinksDoNothing_data() {
        QTest::addColumn<QString>("gesture");
        for (const char *gesture : {"drag across", "double click", "click the link"})
            QTest::newRow(gesture) << QString::fromLatin1(gesture);
    }

    void theTextIsNotSelectableAndLinksDoNothing() {
        QFETCH(QString, gesture);
        CountingServer server;
        QmlHarness harness;
        QQuickItem *block = harness.load(
            "import Lumora\nMarkdownBlock { availableWidth: 600 }",
            {{u"markdown"_s, u"[link](%1) and some words after it"_s.arg(server.url("/"))}});
        QVERIFY(block);
        QVERIFY(harness.frame());
        // Both points assume that the text fits on one line: 12 pixels in lies on the link, 150
        // pixels in lies on the words after it.
        const QPoint link = block->mapToScene({12, block->height() / 2}).toPoint();
        const QPoint words = block->mapToScene({150, block->height() / 2}).toPoint();
        if (gesture == u"drag across") {
            QTest::mousePress(&harness.window, Qt::LeftButton, {}, link);
            // The pointer moves in two steps with the button held, as a selection grows from
            // movement and not from the press and release alone.
            QTest::mouseMove(&harness.window, (link + words) / 2);
            QTest::mouseMove(&harness.window, words);
            QTest::mouseRelease(&harness.window, Qt::LeftButton, {}, words);
        } else if (gesture == u"double click") {
            QTest::mouseDClick(&harness.window, Qt::LeftButton, {}, words);
        } else {
            QTest::mouseClick(&harness.window, Qt::LeftButton, {}, link);
        }
        // The checks below are for things that must not happen, so a delayed effect is given time
        // to appear first.
        QTest::qWait(200);
        QCOMPARE(block->property("selectedText").toString(), QString());
        QVERIFY(!block->hasActiveFocus()); // the prompt keeps the keyboard
        QCOMPARE(server.connections, 0);
    }

    void aChangeOfThemeRecoloursLinks() {
        QmlHarness harness;
        const QTextDocument *shown = shownDocument(harness, u"see [this](http://x.invalid/)"_s);
        QVERIFY(shown);
        // Looks the link up afresh on each call, because a change of theme may replace the
        // formats. Without a link it returns an invalid colour, which matches neither accent.
        auto linkColour = [&] {
            for (auto it = shown->begin().begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor())
                    return it.fragment().charFormat().foreground().color();
            return QColor();
        };
        // Starting from a set palette makes the result independent of earlier tests. The colour is
        // compared straight after each call, so the recolouring must not wait for the event loop.
        PremiumTheme::setPalette(PremiumThemePalette::light);
        QCOMPARE(linkColour(), QColor::fromRgba(PremiumThemePalette::light.accent));
        PremiumTheme::setPalette(PremiumThemePalette::dark);
        QCOMPARE(linkColour(), QColor::fromRgba(PremiumThemePalette::dark.accent));
        // The palette is shared by the whole program, so light is put back for the tests that
        // follow.
        PremiumTheme::setPalette(PremiumThemePalette::light);
    }

    void softLineBreaksAreSpaces() {
        QmlHarness harness;
        // The line feed and the three spaces that indent the next line become one space together.
        const QTextDocument *shown = shownDocument(harness, u"one\n   two"_s);
        QVERIFY(shown);
        QCOMPARE(shown->toPlainText(), u"one two"_s);
    }

private:
    QTemporaryDir _dir;
    QString _file;
};

QTEST_MAIN(SafeRenderingTest)
#include "tst_saferendering.moc"

#include "appsetup.h"
#include "filereading.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A one-page PDF; with `text`, that text written on it, otherwise a grey box alone (a page
// scanned to a picture has no text either).
QByteArray pdfWith(const QString &text) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"made.pdf"_s);
    {
        QPdfWriter writer(path);
        QPainter painter(&writer);
        if (text.isEmpty()) {
            painter.fillRect(QRect(200, 200, 4000, 3000), Qt::gray);
        } else {
            QFont font(u"Inter Tight"_s);
            font.setPointSize(14);
            painter.setFont(font);
            painter.drawText(QPoint(400, 800), text);
        }
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray kPng = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01", 20);

} // namespace

class FileReadingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What counts as text is decided from the bytes, never from the name.
    void textDetection_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("isText");
        QTest::addColumn<QString>("text");

        QTest::newRow("ASCII") << QByteArray("int main() {}\n") << true << u"int main() {}\n"_s;
        QTest::newRow("empty") << QByteArray() << true << QString();
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xf0\x9f\x98\x80") << true << u"café 😀"_s;
        QTest::newRow("UTF-8 with its mark")
            << QByteArray("\xef\xbb\xbfx,y\r\n") << true << u"x,y\r\n"_s;
        QTest::newRow("log with tabs and colours") << QByteArray("\x1b[31mERR\x1b[0m\tdisk\f\n")
                                                   << true << u"\x1b[31mERR\x1b[0m\tdisk\f\n"_s;
        QTest::newRow("UTF-16 LE with its mark")
            << QByteArray("\xff\xfeh\0i\0\n\0", 8) << true << u"hi\n"_s;
        QTest::newRow("UTF-16 BE with its mark")
            << QByteArray("\xfe\xff\0h\0i", 6) << true << u"hi"_s;
        QTest::newRow("UTF-16 LE cut in a character")
            << QByteArray("\xff\xfeh\0i", 5) << false << QString();
        QTest::newRow("UTF-16 holding a NUL")
            << QByteArray("\xff\xfeh\0\0\0", 6) << false << QString();
        QTest::newRow("UTF-16 without a mark") << QByteArray("h\0i\0", 4) << false << QString();
        QTest::newRow("UTF-8 with a NUL") << QByteArray("abc\0def", 7) << false << QString();
        QTest::newRow("Latin-1") << QByteArray("caf\xe9") << false << QString();
        QTest::newRow("overlong UTF-8") << QByteArray("\xc0\xaf") << false << QString();
        QTest::newRow("control bytes") << QByteArray("\x01\x02\x03") << false << QString();
    }
    void textDetection() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, isText);
        QFETCH(QString, text);
        const std::optional<QString> decoded = decodedText(bytes);
        QCOMPARE(decoded.has_value(), isText);
        if (isText)
            QCOMPARE(*decoded, text);
    }

    // Every kind of file a user may pick: what reading finds, and never a hang or a crash.
    void reading_data() {
        QTest::addColumn<QString>("made"); // how the path is made, when not from `content`
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("pdfLimit");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text"); // for text: all of it; for a PDF: a part of it
        QTest::addColumn<QString>("problem");

        const int text = int(FileReading::Kind::Text);
        const int pdf = int(FileReading::Kind::Pdf);
        const int image = int(FileReading::Kind::Image);
        const int unusable = int(FileReading::Kind::Unusable);
        const qint64 pdfLimit = FileReadingLimits().pdfBytes;
        const QString tooLarge = u"More than 512 KiB of text"_s;

        QTest::newRow("source code") << QString() << QByteArray("#include <x>\n") << pdfLimit
                                     << text << u"#include <x>\n"_s << QString();
        QTest::newRow("UTF-16 with its mark") << QString() << QByteArray("\xff\xfeo\0k\0", 6)
                                              << pdfLimit << text << u"ok"_s << QString();
        QTest::newRow("exactly the limit") << QString() << QByteArray(512 * 1024, 'a') << pdfLimit
                                           << text << QString(512 * 1024, u'a') << QString();
        QTest::newRow("one byte over the limit") << QString() << QByteArray(512 * 1024 + 1, 'a')
                                                 << pdfLimit << unusable << QString() << tooLarge;
        QTest::newRow("2 GB, never read")
            << u"sparse"_s << QByteArray() << pdfLimit << unusable << QString() << tooLarge;
        QTest::newRow("UTF-8 with a NUL")
            << QString() << QByteArray("a\0b", 3) << pdfLimit << unusable << QString()
            << u"Not text: only text and PDF files are sent"_s;
        QTest::newRow("binary") << QString()
                                << QByteArray("\x7f"
                                              "ELF\x02\x01\x01\0\0\0",
                                              10)
                                << pdfLimit << unusable << QString()
                                << u"Not text: only text and PDF files are sent"_s;
        QTest::newRow("PNG") << QString() << kPng << pdfLimit << image << QString() << QString();
        QTest::newRow("JPEG") << QString() << QByteArray("\xff\xd8\xff\xe0\0\x10JFIF", 10)
                              << pdfLimit << image << QString() << QString();
        QTest::newRow("GIF") << QString() << QByteArray("GIF89a\x01\0\x01\0", 10) << pdfLimit
                             << image << QString() << QString();
        QTest::newRow("WebP") << QString() << QByteArray("RIFF\x24\0\0\0WEBPVP8 ", 16) << pdfLimit
                              << image << QString() << QString();
        QTest::newRow("BMP") << QString() << QByteArray("BM\x46\0\0\0\0\0\0\0\x36\0\0\0", 14)
                             << pdfLimit << image << QString() << QString();
        QTest::newRow("text that starts like a bitmap")
            << QString() << QByteArray("BMW and Audi, compared\n") << pdfLimit << text
            << u"BMW and Audi, compared\n"_s << QString();
        QTest::newRow("PDF with text")
            << u"pdf"_s << QByteArray() << pdfLimit << pdf << u"Quarterly figures"_s << QString();
        QTest::newRow("PDF without text") << u"scanned"_s << QByteArray() << pdfLimit << unusable
                                          << QString() << u"No text in this PDF (scanned?)"_s;
        QTest::newRow("broken PDF")
            << QString() << QByteArray("%PDF-1.7\n1 0 obj\n<< /Type /Cat") << pdfLimit << unusable
            << QString() << u"This PDF cannot be read"_s;
        QTest::newRow("PDF over its limit") << u"pdf"_s << QByteArray() << qint64(100) << unusable
                                            << QString() << u"A PDF over 100 bytes is not read"_s;
        QTest::newRow("vanished") << u"vanished"_s << QByteArray() << pdfLimit << unusable
                                  << QString() << u"This file is no longer there"_s;
        QTest::newRow("a folder") << u"folder"_s << QByteArray() << pdfLimit << unusable
                                  << QString() << u"A folder, not a file"_s;
        QTest::newRow("FIFO") << u"fifo"_s << QByteArray() << pdfLimit << unusable << QString()
                              << u"Not a regular file (a device or a pipe)"_s;
        QTest::newRow("device") << u"/dev/zero"_s << QByteArray() << pdfLimit << unusable
                                << QString() << u"Not a regular file (a device or a pipe)"_s;
    }
    void reading() {
        QFETCH(QString, made);
        QFETCH(QByteArray, content);
        QFETCH(qint64, pdfLimit);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, problem);

        QTemporaryDir dir;
        QString path = dir.filePath(u"picked"_s);
        if (made.startsWith(u'/')) {
            path = made;
        } else if (made == u"fifo"_s) {
            // Nobody ever writes to it: opening it to read would wait for ever.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (made == u"folder"_s) {
            QVERIFY(QDir(dir.path()).mkdir(u"picked"_s));
        } else if (made != u"vanished"_s) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (made == u"sparse"_s)
                QVERIFY(file.resize(qint64(2) * 1024 * 1024 * 1024));
            else if (made == u"pdf"_s)
                file.write(pdfWith(u"Quarterly figures"_s));
            else if (made == u"scanned"_s)
                file.write(pdfWith(QString()));
            else
                file.write(content);
        }

        FileReadingLimits limits;
        limits.pdfBytes = pdfLimit;
        const FileReading read = readAttachedFile(path, limits);
        QCOMPARE(int(read.kind), kind);
        QCOMPARE(read.problem, problem);
        QCOMPARE(read.sendable(), problem.isEmpty() && kind != int(FileReading::Kind::Image));
        if (kind == int(FileReading::Kind::Text)) {
            QCOMPARE(read.text, text);
            QCOMPARE(read.textBytes, text.toUtf8().size());
        } else if (kind == int(FileReading::Kind::Pdf)) {
            QVERIFY2(read.text.contains(text), qPrintable(read.text));
            QCOMPARE(read.textBytes, read.text.toUtf8().size());
        } else {
            QVERIFY(read.text.isEmpty());
        }
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    setUpApplication(app);
    FileReadingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filereading.moc"

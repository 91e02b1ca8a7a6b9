/*
 * Checks how a picked file becomes something that can be sent: text, the text of a PDF, a picture,
 * or else a reason why not. Most inputs are built in memory, some of them damaged on purpose, and
 * written to a temporary folder for readAttachedFile; a few pictures go straight to readImage. The
 * rows hold the expected kind and contents or the expected problem. For pictures the bytes to be
 * sent are decoded again, and a red and a blue half show which way round they came out.
 */
#include "appsetup.h"
#include "filereading.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImageWriter>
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
        // The PDF is complete only when painter and writer are gone, the painter first because it
        // was declared last. The file is therefore read after this scope has closed.
        QPdfWriter writer(path);
        QPainter painter(&writer);
        if (text.isEmpty()) {
            painter.fillRect(QRect(200, 200, 4000, 3000), Qt::gray);
        } else {
            QFont font(u"Inter Tight"_s);
            font.setPointSize(14);
            painter.setFont(font);
            // The units are the writer's own, 1200 to the inch by default, so the text starts less
            // than an inch from the corner.
            painter.drawText(QPoint(400, 800), text);
        }
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The length is given because the bytes hold NULs: without it the array would end after the eight
// bytes of the PNG mark.
const QByteArray kPng = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01", 20);

// A picture whose left half is red and right half blue: where the red lands tells how it was
// turned.
QImage halves(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(Qt::blue);
    // The unnamed painter ends with this statement, so nothing is still painting on the image when
    // it is returned.
    QPainter(&image).fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

// An empty result means the format could not be written, for instance because its plugin is not
// installed. images() checks for that before it goes on.
QByteArray encoded(const QImage &image, const char *format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // High quality keeps the JPEG losses small, so the colours stay within what near() accepts.
    writer.setQuality(95);
    return writer.write(image) ? bytes : QByteArray();
}

// A JPEG with an EXIF block whose orientation is `orientation` (6: turn a quarter clockwise to
// show it), put right after its start mark.
QByteArray withOrientation(const QByteArray &jpeg, char orientation) {
    // The value is two bytes wide with the high byte first, as the MM mark says. The first part
    // ends with that high byte, 0, and the orientation follows as the low one.
    const QByteArray tiff = QByteArray("MM\0*\0\0\0\x08"
                                       "\0\x01"
                                       "\x01\x12\0\x03\0\0\0\x01\0",
                                       19) +
                            orientation + QByteArray("\0\0\0\0\0\0", 6);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG segment's length counts its own two bytes but not the marker before them: 6 + 26
    // bytes of payload give 34, stored as 0x00 0x22.
    const int length = int(payload.size()) + 2;
    const QByteArray segment =
        QByteArray("\xff\xe1") + char(length >> 8) + char(length & 0xff) + payload;
    // The start mark is the first two bytes, so the input must be a real JPEG and not the empty
    // array of a failed encoding.
    return jpeg.first(2) + segment + jpeg.sliced(2);
}

// An animated GIF of one pixel: a red frame, then a blue one.
QByteArray twoFrameGif() {
    // aGifScreenLargerThanItsFrame overwrites bytes 6 to 9, the screen's width and height with the
    // low byte first, so the header has to keep its layout.
    return QByteArray("GIF89a\x01\0\x01\0\x80\0\0"
                      "\xff\0\0\0\0\xff"
                      "\x21\xf9\x04\0\x0a\0\0\0"
                      "\x2c\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0"
                      "\x21\xf9\x04\0\x0a\0\0\0"
                      "\x2c\0\0\0\0\x01\0\x01\0\0\x02\x02\x4c\x01\0"
                      "\x3b",
                      51);
}

// The headers of a 24-bit bitmap of `side` × `side` pixels, without its pixels.
QByteArray bitmapHeader(quint32 side) {
    QByteArray out("BM\0\0\0\0\0\0\0\0\x36\0\0\0", 14);
    QByteArray info(40, '\0');
    // Writes four bytes, the lowest first, as bitmaps store their numbers: 12000 is 0x2EE0 and
    // becomes e0 2e 00 00.
    const auto put = [&info](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            info[at + i] = char((value >> (8 * i)) & 0xff);
    };
    // The first field is the size of this header itself, 40 bytes. With the 14 before it that
    // makes 54, or 0x36, the place where the pixels would begin.
    put(0, 40);
    put(4, side);
    put(8, side);
    info[12] = 1;
    info[14] = 24;
    return out + info;
}

// JPEG does not give colours back exactly, so each channel may be off by up to 39. Pure red and
// pure blue differ by 255 in two channels and cannot pass for each other. Alpha is not compared.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
           std::abs(qBlue(a) - qBlue(b)) < 40;
}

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
        // An empty file is text: the result holds an empty string, which is not the same as
        // holding nothing.
        QTest::newRow("empty") << QByteArray() << true << QString();
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xf0\x9f\x98\x80") << true << u"café 😀"_s;
        // The mark is taken off and the line ending stays as it was.
        QTest::newRow("UTF-8 with its mark")
            << QByteArray("\xef\xbb\xbfx,y\r\n") << true << u"x,y\r\n"_s;
        // Escape, tab and form feed are control characters too, yet they turn up in ordinary logs,
        // so they do not make a file binary.
        QTest::newRow("log with tabs and colours") << QByteArray("\x1b[31mERR\x1b[0m\tdisk\f\n")
                                                   << true << u"\x1b[31mERR\x1b[0m\tdisk\f\n"_s;
        QTest::newRow("UTF-16 LE with its mark")
            << QByteArray("\xff\xfeh\0i\0\n\0", 8) << true << u"hi\n"_s;
        QTest::newRow("UTF-16 BE with its mark")
            << QByteArray("\xfe\xff\0h\0i", 6) << true << u"hi"_s;
        // Three bytes are left after the mark, one and a half UTF-16 units, so the last character
        // is incomplete.
        QTest::newRow("UTF-16 LE cut in a character")
            << QByteArray("\xff\xfeh\0i", 5) << false << QString();
        QTest::newRow("UTF-16 holding a NUL")
            << QByteArray("\xff\xfeh\0\0\0", 6) << false << QString();
        // Without the mark these bytes are judged as UTF-8, where the NULs rule them out.
        QTest::newRow("UTF-16 without a mark") << QByteArray("h\0i\0", 4) << false << QString();
        QTest::newRow("UTF-8 with a NUL") << QByteArray("abc\0def", 7) << false << QString();
        // In UTF-8 the byte e9 opens a sequence of three, and here nothing follows it.
        QTest::newRow("Latin-1") << QByteArray("caf\xe9") << false << QString();
        // Two bytes spelling a character that fits in one. UTF-8 forbids this, so the bytes are
        // not text.
        QTest::newRow("overlong UTF-8") << QByteArray("\xc0\xaf") << false << QString();
        QTest::newRow("control bytes") << QByteArray("\x01\x02\x03") << false << QString();
    }
    void textDetection() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, isText);
        QFETCH(QString, text);
        const std::optional<QString> decoded = decodedText(bytes);
        QCOMPARE(decoded.has_value(), isText);
        // Reading *decoded is only allowed when it holds a value, which the comparison above has
        // established for these rows.
        if (isText)
            QCOMPARE(*decoded, text);
    }

    // Every kind of file a user may pick: what reading finds, and never a hang or a crash.
    void reading_data() {
        // Empty means that `content` is written to the file. A value starting with a slash is used
        // as the path itself, and the other words choose a way of making the file in reading().
        QTest::addColumn<QString>("made"); // how the path is made, when not from `content`
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("pdfLimit");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text"); // for text: all of it; for a PDF: a part of it
        QTest::addColumn<QString>("problem");

        const int text = int(FileReading::Kind::Text);
        const int pdf = int(FileReading::Kind::Pdf);
        const int unusable = int(FileReading::Kind::Unusable);
        // Taken from the struct's own default, so rows that are not about the PDF limit follow it
        // if it changes.
        const qint64 pdfLimit = FileReadingLimits().pdfBytes;
        const QString tooLarge = u"More than 512 KiB of text"_s;

        QTest::newRow("source code") << QString() << QByteArray("#include <x>\n") << pdfLimit
                                     << text << u"#include <x>\n"_s << QString();
        QTest::newRow("UTF-16 with its mark") << QString() << QByteArray("\xff\xfeo\0k\0", 6)
                                              << pdfLimit << text << u"ok"_s << QString();
        // The limit is inclusive: 524,288 bytes are still read, and the next row has one more and
        // is refused.
        QTest::newRow("exactly the limit") << QString() << QByteArray(512 * 1024, 'a') << pdfLimit
                                           << text << QString(512 * 1024, u'a') << QString();
        QTest::newRow("one byte over the limit") << QString() << QByteArray(512 * 1024 + 1, 'a')
                                                 << pdfLimit << unusable << QString() << tooLarge;
        // The file is made of NULs, which would otherwise be answered with "Not text". Expecting
        // the size message shows that size settles the matter.
        QTest::newRow("2 GB, never read")
            << u"sparse"_s << QByteArray() << pdfLimit << unusable << QString() << tooLarge;
        QTest::newRow("UTF-8 with a NUL")
            << QString() << QByteArray("a\0b", 3) << pdfLimit << unusable << QString()
            << u"Not text: only text, PDF and image files are sent"_s;
        QTest::newRow("binary") << QString()
                                << QByteArray("\x7f"
                                              "ELF\x02\x01\x01\0\0\0",
                                              10)
                                << pdfLimit << unusable << QString()
                                << u"Not text: only text, PDF and image files are sent"_s;
        // Pictures cut short after their first bytes: known as pictures, and unreadable.
        const QString unreadable = u"This image cannot be read"_s;
        QTest::newRow("PNG cut short")
            << QString() << kPng << pdfLimit << unusable << QString() << unreadable;
        QTest::newRow("JPEG cut short") << QString() << QByteArray("\xff\xd8\xff\xe0\0\x10JFIF", 10)
                                        << pdfLimit << unusable << QString() << unreadable;
        QTest::newRow("GIF cut short") << QString() << QByteArray("GIF89a\x01\0\x01\0", 10)
                                       << pdfLimit << unusable << QString() << unreadable;
        QTest::newRow("WebP cut short") << QString() << QByteArray("RIFF\x24\0\0\0WEBPVP8 ", 16)
                                        << pdfLimit << unusable << QString() << unreadable;
        QTest::newRow("BMP cut short")
            << QString() << QByteArray("BM\x46\0\0\0\0\0\0\0\x36\0\0\0", 14) << pdfLimit << unusable
            << QString() << unreadable;
        // The file starts with the PNG mark, so the limit for pictures applies and not the 512 KiB
        // for text.
        QTest::newRow("picture past its limit, never read")
            << u"sparse picture"_s << QByteArray() << pdfLimit << unusable << QString()
            << u"An image over 64 MiB is not read"_s;
        // The letters BM also open a bitmap, so those two bytes alone must not make a file a
        // picture.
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
        // A limit of 100 bytes is below the size of the PDF that is made, and the message names
        // the limit in force rather than a fixed one.
        QTest::newRow("PDF over its limit") << u"pdf"_s << QByteArray() << qint64(100) << unusable
                                            << QString() << u"A PDF over 100 bytes is not read"_s;
        QTest::newRow("vanished") << u"vanished"_s << QByteArray() << pdfLimit << unusable
                                  << QString() << u"This file is no longer there"_s;
        QTest::newRow("a folder") << u"folder"_s << QByteArray() << pdfLimit << unusable
                                  << QString() << u"A folder, not a file"_s;
        QTest::newRow("FIFO") << u"fifo"_s << QByteArray() << pdfLimit << unusable << QString()
                              << u"Not a regular file (a device or a pipe)"_s;
        // This device never reaches an end, so reading it until it is finished would not return.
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
        // The name has no extension, so whatever kind is found must come from the contents.
        QString path = dir.filePath(u"picked"_s);
        if (made.startsWith(u'/')) {
            path = made;
        } else if (made == u"fifo"_s) {
            // Nobody ever writes to it: opening it to read would wait for ever.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (made == u"folder"_s) {
            QVERIFY(QDir(dir.path()).mkdir(u"picked"_s));
        } else if (made != u"vanished"_s) {
            // Left alone for "vanished", where the path names nothing. For the rest the file is
            // closed at the end of this branch, before it is read.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (made == u"sparse"_s) {
                // Growing the file sets its size without writing data, so on a file system with
                // sparse files the 2 GiB take almost no room.
                QVERIFY(file.resize(qint64(2) * 1024 * 1024 * 1024));
            } else if (made == u"sparse picture"_s) {
                file.write(kPng);
                // One byte over 64 MiB, the smallest size that is refused.
                QVERIFY(file.resize(qint64(64) * 1024 * 1024 + 1));
            } else if (made == u"pdf"_s)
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
        // A file can be sent exactly when no problem is reported.
        QCOMPARE(read.sendable(), problem.isEmpty());
        if (kind == int(FileReading::Kind::Text)) {
            QCOMPARE(read.text, text);
            // The count is of the text as UTF-8, not of the file: "ok" in UTF-16 with its mark is
            // 6 bytes on disk and counts as 2.
            QCOMPARE(read.textBytes, text.toUtf8().size());
        } else if (kind == int(FileReading::Kind::Pdf)) {
            // Text taken out of a PDF may come with extra spacing or line ends, so only the words
            // are looked for, and the length is checked against what was actually read.
            QVERIFY2(read.text.contains(text), qPrintable(read.text));
            QCOMPARE(read.textBytes, read.text.toUtf8().size());
        } else {
            QVERIFY(read.text.isEmpty());
        }
    }

    // Pictures of each kind a user may pick: what is sent (its type, its size in pixels, the
    // colour where the red half should be) or why nothing is.
    void images_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("problem");

        const QString png = u"image/png"_s;
        const QString jpeg = u"image/jpeg"_s;
        QImage clear = halves(40, 30, QImage::Format_ARGB32);
        // The clear pixel is in the corner, away from the two points images() looks at, which for
        // 40 × 30 are (10, 7) and (39, 29).
        clear.setPixel(0, 0, qRgba(0, 0, 0, 0));
        QTest::newRow("PNG with a transparent pixel")
            << encoded(clear, "png") << png << QSize(40, 30) << QString();
        // The image has an alpha channel but no clear pixel, and it is still sent as PNG.
        QTest::newRow("opaque PNG stays PNG")
            << encoded(halves(64, 48, QImage::Format_ARGB32), "png") << png << QSize(64, 48)
            << QString();
        QTest::newRow("JPEG") << encoded(halves(200, 100), "jpeg") << jpeg << QSize(200, 100)
                              << QString();
        // Turning 200 × 100 a quarter clockwise gives 100 × 200 with the red half on top. The
        // point at (25, 50) is then red and the one at (99, 199) blue; turned the other way they
        // would change places.
        QTest::newRow("JPEG turned by its EXIF orientation")
            << withOrientation(encoded(halves(200, 100), "jpeg"), 6) << jpeg << QSize(100, 200)
            << QString();
        // The type sent need not be the type picked: WebP goes out as JPEG, while the BMP and the
        // GIF below go out as PNG.
        QTest::newRow("WebP") << encoded(halves(120, 80), "webp") << jpeg << QSize(120, 80)
                              << QString();
        QTest::newRow("BMP") << encoded(halves(50, 50), "bmp") << png << QSize(50, 50) << QString();
        QTest::newRow("GIF, its first frame") << twoFrameGif() << png << QSize(1, 1) << QString();
        // The longer side is brought to 1568 and the other follows: 2000 × 1568 / 3000 is 1045.3,
        // so 1045. In the tall JPEG below, 1000 × 1568 / 4000 gives 392.
        QTest::newRow("3000 x 2000 PNG, scaled down")
            << encoded(halves(3000, 2000), "png") << png << QSize(1568, 1045) << QString();
        QTest::newRow("tall JPEG, scaled down")
            << encoded(halves(1000, 4000), "jpeg") << jpeg << QSize(392, 1568) << QString();
        QByteArray broken = encoded(halves(200, 100), "jpeg");
        // The first 20 bytes are left alone, so the file is still recognised as a JPEG, and every
        // seventh byte after them is overwritten.
        for (qsizetype i = 20; i < broken.size(); i += 7)
            broken[i] = char(0xa5);
        QTest::newRow("broken JPEG")
            << broken << QString() << QSize() << u"This image cannot be read"_s;
        // Only 54 bytes of headers exist, so the size of 12,000 × 12,000 must be judged from them
        // before any pixel is asked for.
        QTest::newRow("a bitmap claiming 144 megapixels, never decoded")
            << bitmapHeader(12000) << QString() << QSize()
            << u"An image over 100 megapixels is not read"_s;
    }
    void images() {
        QFETCH(QByteArray, content);
        QFETCH(QString, type);
        QFETCH(QSize, size);
        QFETCH(QString, problem);
        // A picture that could not be encoded on this machine fails here, and not later as a
        // puzzling "cannot be read".
        QVERIFY(!content.isEmpty());

        QTemporaryDir dir;
        const QString path = dir.filePath(u"picked"_s);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const FileReading read = readAttachedFile(path);
        QCOMPARE(read.problem, problem);
        if (!problem.isEmpty()) {
            QCOMPARE(read.kind, FileReading::Kind::Unusable);
            QVERIFY(read.image.isEmpty());
            return;
        }
        QCOMPARE(read.kind, FileReading::Kind::Image);
        QCOMPARE(read.imageType, type);
        QCOMPARE(read.imageSize, size);
        // What is sent decodes, in the type it says, to the size it says.
        QImage sent;
        // The format is named, so bytes of another type than the one announced should not load.
        QVERIFY(sent.loadFromData(read.image, type == u"image/png"_s ? "png" : "jpeg"));
        QCOMPARE(sent.size(), size);
        // A quarter of the way in from the top left is red both in an upright picture, where red
        // is the left half, and in the turned one, where it is the top half.
        QVERIFY(near(sent.pixel(sent.width() / 4, sent.height() / 4), qRgb(255, 0, 0)));
        // Where red and blue do not meet the other colour is whole.
        if (size.width() > 1)
            QVERIFY(near(sent.pixel(sent.width() - 1, sent.height() - 1), qRgb(0, 0, 255)));
        QImage thumbnail;
        QVERIFY(thumbnail.loadFromData(read.thumbnail, "png"));
        QVERIFY(thumbnail.width() <= 64 && thumbnail.height() <= 64);
        // The longer side of the thumbnail is 64, or the picture's own when that is smaller: 1568
        // × 1045 comes down to 64, while 50 × 50 is not enlarged.
        QCOMPARE(std::max(thumbnail.width(), thumbnail.height()),
                 std::min(64, std::max(size.width(), size.height())));
    }

    // A GIF whose screen is far larger than the one-pixel frame its header gives: the picture
    // decoded is the screen, and still comes out no longer than the limit; a screen of too many
    // pixels is not decoded at all.
    void aGifScreenLargerThanItsFrame() {
        QByteArray gif = twoFrameGif();
        // The low byte comes first, so 01 08 reads as 0x0801, which is 2,049. The height stays 1.
        gif[6] = char(0x01); // the screen: 2,049 × 1
        gif[7] = char(0x08);
        // The buffer works on `gif` itself and not on a copy, so the bytes are changed again only
        // after this read is done, and a new buffer is opened for them.
        QBuffer buffer(&gif);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const FileReading read = readImage(buffer);
        QCOMPARE(read.kind, FileReading::Kind::Image);
        // Scaled by 1568 / 2049, a height of 1 would be about 0.77; it has to end up as 1, since a
        // picture with no height cannot be sent.
        QCOMPARE(read.imageSize, QSize(1568, 1));

        // The bytes e0 2e read as 0x2EE0, which is 12,000, in both directions. That makes 144
        // megapixels, although the frame is still a single pixel.
        gif[6] = char(0xe0); // 12,000 × 12,000
        gif[7] = char(0x2e);
        gif[8] = char(0xe0);
        gif[9] = char(0x2e);
        QBuffer huge(&gif);
        QVERIFY(huge.open(QIODevice::ReadOnly));
        QCOMPARE(readImage(huge).problem, u"An image over 100 megapixels is not read"_s);
    }

    // A picture already decoded, as a paste brings it: scaled down like a file, sent as PNG.
    void decodedPicture() {
        // This overload takes an image rather than a device. 2000 × 1000 comes down by the same
        // rule as a file: 1000 × 1568 / 2000 is 784.
        const FileReading read = readImage(halves(2000, 1000));
        QCOMPARE(read.kind, FileReading::Kind::Image);
        QCOMPARE(read.imageType, u"image/png"_s);
        QCOMPARE(read.imageSize, QSize(1568, 784));
        // A null image, as from an empty paste, gives the same message as an unreadable file.
        QCOMPARE(readImage(QImage()).problem, u"This image cannot be read"_s);
        // Bytes of another kind of picture Qt could read are not taken.
        QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>");
        QBuffer buffer(&svg);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QCOMPARE(readImage(buffer).problem, u"This image cannot be read"_s);
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    // The tests draw text and decode pictures, so the application object must exist first. The
    // main function is written out so that this call can run between creating it and the first
    // test.
    setUpApplication(app);
    FileReadingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filereading.moc"

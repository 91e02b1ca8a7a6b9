// Reading an attached file on a worker thread: what it is, and its text.
#include "filereading.h"

#include "keptfiles.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QStringDecoder>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

FileReading unusable(QString problem) {
    FileReading out;
    out.problem = std::move(problem);
    return out;
}

FileReading tooMuchText(const FileReadingLimits &limits) {
    return unusable(QCoreApplication::translate("FileReading", "More than %1 of text")
                        .arg(fileSizeText(limits.textBytes, 0)));
}

// Characters no text file holds: the C0 controls but tab, line feed, vertical tab, form feed,
// carriage return, backspace and escape (terminal colours in logs).
bool holdsControls(const QString &text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\v' && u != u'\f' && u != u'\r' &&
            u != u'\b' && u != 0x1b)
            return true;
    }
    return false;
}

std::optional<QString> decodeWith(QStringDecoder::Encoding encoding, QByteArrayView bytes) {
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || holdsControls(text))
        return std::nullopt;
    return text;
}

// A regular file opened for reading: never a pipe or a device, which could block or never end.
struct OpenedFile {
    QFile file;
    qint64 size = 0;
    QString problem;
};

void openRegular(const QString &path, OpenedFile &opened) {
    const QFileInfo info(path);
    if (!info.exists()) {
        opened.problem = QCoreApplication::translate("FileReading", "This file is no longer there");
        return;
    }
    if (info.isDir()) {
        opened.problem = QCoreApplication::translate("FileReading", "A folder, not a file");
        return;
    }
    if (!info.isFile()) {
        opened.problem =
            QCoreApplication::translate("FileReading", "Not a regular file (a device or a pipe)");
        return;
    }
#ifdef Q_OS_UNIX
    // Opened without waiting, then checked again: what was checked above may have been replaced
    // by a pipe since.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        opened.problem =
            errno == ENOENT
                ? QCoreApplication::translate("FileReading", "This file is no longer there")
                : QCoreApplication::translate("FileReading", "Cannot be read: %1")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        opened.problem =
            QCoreApplication::translate("FileReading", "Not a regular file (a device or a pipe)");
        return;
    }
    if (!opened.file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        opened.problem = QCoreApplication::translate("FileReading", "Cannot be read: %1")
                             .arg(opened.file.errorString());
        return;
    }
    opened.size = st.st_size;
#else
    opened.file.setFileName(path);
    if (!opened.file.open(QIODevice::ReadOnly)) {
        opened.problem = QCoreApplication::translate("FileReading", "Cannot be read: %1")
                             .arg(opened.file.errorString());
        return;
    }
    opened.size = opened.file.size();
#endif
}

FileReading readPdf(QFile &file, qint64 size, const FileReadingLimits &limits) {
    if (size > limits.pdfBytes)
        return unusable(QCoreApplication::translate("FileReading", "A PDF over %1 is not read")
                            .arg(fileSizeText(limits.pdfBytes, 0)));
    // The PDF library keeps global state: one document at a time.
    static QMutex pdfLibrary;
    const QMutexLocker locked(&pdfLibrary);
    QPdfDocument document;
    document.load(&file);
    if (document.status() != QPdfDocument::Status::Ready) {
        if (document.error() == QPdfDocument::Error::IncorrectPassword)
            return unusable(
                QCoreApplication::translate("FileReading", "This PDF is locked with a password"));
        return unusable(QCoreApplication::translate("FileReading", "This PDF cannot be read"));
    }
    FileReading out;
    out.kind = FileReading::Kind::Pdf;
    qint64 bytes = 0;
    for (int page = 0; page < document.pageCount(); ++page) {
        const QString text = document.getAllText(page).text();
        if (page > 0) {
            out.text += u"\n\n"_s;
            bytes += 2;
        }
        out.text += text;
        bytes += text.toUtf8().size();
        if (bytes > limits.textBytes)
            return tooMuchText(limits);
    }
    if (out.text.trimmed().isEmpty())
        return unusable(
            QCoreApplication::translate("FileReading", "No text in this PDF (scanned?)"));
    out.textBytes = bytes;
    return out;
}

// What decoding a picture may take, in MiB: a picture of the most pixels allowed, four bytes
// each, with room to spare. It also bounds what the header did not say (a GIF's screen is not its
// frame's size).
constexpr int kImageAllocationMiB = 512;
// A lossless picture whose PNG is larger than this goes as JPEG: a photo saved as PNG.
constexpr qsizetype kLosslessPngBytes = 2 * 1024 * 1024;
constexpr int kJpegQuality = 90;

// `size` scaled down to at most `side` on its longer side, never to nothing on the other.
QSize fitted(QSize size, int side) {
    if (std::max(size.width(), size.height()) <= side)
        return size;
    return size.scaled(side, side, Qt::KeepAspectRatio).expandedTo({1, 1});
}

// A picture longer than the limit, scaled down smoothly to it.
QImage withinSide(QImage image, int side) {
    const QSize size = fitted(image.size(), side);
    if (size == image.size())
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

FileReading unreadableImage() {
    return unusable(QCoreApplication::translate("FileReading", "This image cannot be read"));
}

bool holdsTransparency(const QImage &image) {
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return true;
        }
    }
    return false;
}

QByteArray encoded(const QImage &image, const char *format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

// `image` is at most the side of the limits already; in sRGB, encoded, with its thumbnail.
FileReading encodedImage(QImage image, bool lossless, const FileReadingLimits &limits) {
    if (image.isNull())
        return unreadableImage();
    // Models take colours as sRGB; a picture with another profile is converted to it.
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace::SRgb)
        image.convertToColorSpace(QColorSpace::SRgb);
    FileReading out;
    out.kind = FileReading::Kind::Image;
    out.imageSize = image.size();
    const bool transparent = holdsTransparency(image);
    if (transparent || lossless) {
        out.image = encoded(image, "png");
        out.imageType = u"image/png"_s;
    }
    if (!transparent && (out.image.isEmpty() || out.image.size() > kLosslessPngBytes)) {
        // Opaque: an alpha channel that is there but unused goes.
        out.image =
            encoded(image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGB32) : image,
                    "jpeg", kJpegQuality);
        out.imageType = u"image/jpeg"_s;
    }
    if (out.image.isEmpty())
        return unreadableImage();
    out.thumbnail = encoded(withinSide(image, limits.thumbnailSide), "png");
    return out;
}

} // namespace

FileReading readImage(QIODevice &device, const FileReadingLimits &limits) {
    // A GIF's header gives its first frame's size, and the decoder makes a picture of its
    // screen's: the screen's size counts too.
    const QByteArray head = device.peek(10);
    QSize screen;
    if (head.size() == 10 && (head.startsWith("GIF87a") || head.startsWith("GIF89a")))
        screen =
            QSize(quint8(head[6]) | quint8(head[7]) << 8, quint8(head[8]) | quint8(head[9]) << 8);
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kImageAllocationMiB);
    // The format comes from the content; a name says nothing here.
    reader.setDecideFormatFromContent(true);
    // Only the kinds of picture models are sent; the other readers Qt has (SVG, TIFF, TGA…) are
    // never asked.
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg" && format != "webp" && format != "gif" &&
        format != "bmp")
        return unreadableImage();
    // The size from the header, before anything is decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return unreadableImage();
    if (qint64(size.width()) * size.height() > limits.imagePixels ||
        qint64(screen.width()) * screen.height() > limits.imagePixels)
        return unusable(
            QCoreApplication::translate("FileReading", "An image over %1 megapixels is not read")
                .arg(limits.imagePixels / 1'000'000));
    // The longer side keeps its length when the orientation turns the picture, so the scaled
    // size is asked in the file's own orientation.
    if (fitted(size, limits.imageSide) != size)
        reader.setScaledSize(fitted(size, limits.imageSide));
    QImage image = reader.read();
    if (image.isNull())
        return unreadableImage();
    // A reader may decode another size than its header gave (a GIF's frame and its screen): the
    // limit holds all the same.
    image = withinSide(std::move(image), limits.imageSide);
    const bool lossless = format == "png" || format == "gif" || format == "bmp";
    return encodedImage(std::move(image), lossless, limits);
}

FileReading readImage(QImage image, const FileReadingLimits &limits) {
    if (image.isNull())
        return unreadableImage();
    if (qint64(image.width()) * image.height() > limits.imagePixels)
        return unusable(
            QCoreApplication::translate("FileReading", "An image over %1 megapixels is not read")
                .arg(limits.imagePixels / 1'000'000));
    return encodedImage(withinSide(std::move(image), limits.imageSide), true, limits);
}

std::optional<QString> decodedText(const QByteArray &bytes) {
    const QByteArrayView view(bytes);
    // UTF-16 comes in whole code units.
    if ((view.startsWith("\xff\xfe") || view.startsWith("\xfe\xff")) && view.size() % 2 != 0)
        return std::nullopt;
    if (view.startsWith("\xff\xfe"))
        return decodeWith(QStringDecoder::Utf16LE, view.sliced(2));
    if (view.startsWith("\xfe\xff"))
        return decodeWith(QStringDecoder::Utf16BE, view.sliced(2));
    if (bytes.contains('\0'))
        return std::nullopt;
    // The decoder drops a leading byte-order mark.
    return decodeWith(QStringDecoder::Utf8, view);
}

bool startsImage(const QByteArray &head) {
    const QByteArrayView h(head);
    if (h.startsWith("\x89PNG\r\n\x1a\n") || h.startsWith("\xff\xd8\xff") ||
        h.startsWith("GIF87a") || h.startsWith("GIF89a"))
        return true;
    if (h.size() >= 12 && h.startsWith("RIFF") && h.sliced(8, 4) == "WEBP")
        return true;
    // "BM", the file's size, then four reserved bytes that are zero.
    return h.size() >= 14 && h.startsWith("BM") && h.sliced(6, 4) == QByteArrayView("\0\0\0\0", 4);
}

bool startsPdf(const QByteArray &head) {
    return head.first(std::min<qsizetype>(head.size(), 1024)).contains("%PDF-");
}

FileReading readAttachedFile(const QString &path, const FileReadingLimits &limits) {
    OpenedFile opened;
    openRegular(path, opened);
    if (!opened.problem.isEmpty())
        return unusable(opened.problem);
    QFile &file = opened.file;
    const QByteArray head = file.peek(1024);
    if (startsImage(head)) {
        if (opened.size > limits.imageBytes)
            return unusable(
                QCoreApplication::translate("FileReading", "An image over %1 is not read")
                    .arg(fileSizeText(limits.imageBytes, 0)));
        return readImage(file, limits);
    }
    // A PDF begins with its mark; a few tools put something before it.
    const bool pdf = head.startsWith("%PDF-") || (startsPdf(head) && !decodedText(head));
    if (pdf)
        return readPdf(file, opened.size, limits);
    if (opened.size > limits.textBytes)
        return tooMuchText(limits);
    // The file may have grown since: one byte past the limit tells.
    const QByteArray bytes = file.read(limits.textBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return unusable(QCoreApplication::translate("FileReading", "Cannot be read: %1")
                            .arg(file.errorString()));
    if (bytes.size() > limits.textBytes)
        return tooMuchText(limits);
    std::optional<QString> text = decodedText(bytes);
    if (!text)
        return unusable(QCoreApplication::translate(
            "FileReading", "Not text: only text, PDF and image files are sent"));
    FileReading out;
    out.kind = FileReading::Kind::Text;
    out.text = std::move(*text);
    out.textBytes = out.text.toUtf8().size();
    if (out.textBytes > limits.textBytes)
        return tooMuchText(limits);
    return out;
}

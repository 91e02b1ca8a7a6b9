#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class QIODevice;

// What reading an attached file found, on a worker thread. Reading never blocks on something
// that is not a regular file and never takes more into memory than its limits allow.
struct FileReading {
    enum class Kind {
        // Text, decoded: `text` holds it.
        Text,
        // The text layer of a PDF: `text` holds it.
        Pdf,
        // A picture (PNG, JPEG, WebP, GIF's first frame, BMP), decoded, scaled down and encoded
        // again: `image` holds what is sent, `thumbnail` what its chip shows.
        Image,
        // Nothing that can be sent: `problem` says why.
        Unusable,
    };
    Kind kind = Kind::Unusable;
    QString text;
    // The size of `text` in UTF-8, as it is sent.
    qint64 textBytes = 0;
    // Why the file cannot be sent, in a few words for its chip.
    QString problem;
    // A picture: the encoded bytes that are sent, their type ("image/png" or "image/jpeg"), the
    // size in pixels they hold, and a small PNG of it for its chip.
    QByteArray image;
    QString imageType;
    QSize imageSize;
    QByteArray thumbnail;

    bool sendable() const { return kind != Kind::Unusable; }
};

struct FileReadingLimits {
    // The most a file may bring, in bytes of text (as stored for a text file, as UTF-8 for the
    // text layer of a PDF).
    qint64 textBytes = 512 * 1024;
    // A larger PDF is not opened.
    qint64 pdfBytes = 64 * 1024 * 1024;
    // A larger picture file is not opened, nor one of more pixels (checked from its header,
    // before it is decoded).
    qint64 imageBytes = 64 * 1024 * 1024;
    qint64 imagePixels = 100'000'000;
    // A picture longer than this on its longer side is scaled down to it.
    int imageSide = 1568;
    // The longer side of a chip's thumbnail.
    int thumbnailSide = 64;
};

// The text of `bytes` when they are text: UTF-16 with its byte-order mark, or UTF-8 (with or
// without one) that is valid and holds no NUL. Otherwise none.
std::optional<QString> decodedText(const QByteArray &bytes);

// Whether `head` (a file's first bytes, at least 12 of them when there are) starts a picture.
bool startsImage(const QByteArray &head);

// Whether `head` starts a PDF: "%PDF-" within its first 1,024 bytes.
bool startsPdf(const QByteArray &head);

// What a picture is sent as: decoded from `device` (a file or bytes; PNG, JPEG, WebP, GIF or BMP,
// known by its content) with its EXIF orientation
// applied, scaled down (smoothly) to `limits.imageSide` on its longer side when it is longer,
// then encoded again. A large JPEG is decoded already reduced, so a 24-megapixel photo never
// lies whole in memory. The encoding:
//   - PNG when a pixel is not fully opaque, or when the picture came in a lossless form (PNG,
//     GIF, BMP, or pasted) and its PNG stays within 2 MiB: screenshots and diagrams keep their
//     sharp edges;
//   - otherwise JPEG at quality 90.
// Blocking: called off the window's thread.
FileReading readImage(QIODevice &device, const FileReadingLimits &limits = {});
// The same for a picture already decoded (a pasted one); taken as lossless.
FileReading readImage(QImage image, const FileReadingLimits &limits = {});

// Reads the file at `path`: text, the text layer of a PDF, a picture (see readImage), or why
// none of these. Blocking: called off the window's thread.
FileReading readAttachedFile(const QString &path, const FileReadingLimits &limits = {});

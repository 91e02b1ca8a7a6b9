#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What reading an attached file found, on a worker thread. Reading never blocks on something
// that is not a regular file and never takes more into memory than its limits allow.
struct FileReading {
    enum class Kind {
        // Text, decoded: `text` holds it.
        Text,
        // The text layer of a PDF: `text` holds it.
        Pdf,
        // A picture (PNG, JPEG, WebP, GIF, BMP), known by its first bytes; nothing is read yet.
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

    bool sendable() const { return kind == Kind::Text || kind == Kind::Pdf; }
};

struct FileReadingLimits {
    // The most a file may bring, in bytes of text (as stored for a text file, as UTF-8 for the
    // text layer of a PDF).
    qint64 textBytes = 512 * 1024;
    // A larger PDF is not opened.
    qint64 pdfBytes = 64 * 1024 * 1024;
};

// The text of `bytes` when they are text: UTF-16 with its byte-order mark, or UTF-8 (with or
// without one) that is valid and holds no NUL. Otherwise none.
std::optional<QString> decodedText(const QByteArray &bytes);

// Whether `head` (a file's first bytes, at least 12 of them when there are) starts a picture.
bool startsImage(const QByteArray &head);

// Whether `head` starts a PDF: "%PDF-" within its first 1,024 bytes.
bool startsPdf(const QByteArray &head);

// A size in the binary units the limits are set in: "512 KiB" with no decimals, "5.0 KiB" with
// one.
QString fileSizeText(qint64 bytes, int decimals);

// Reads the file at `path`: text, the text layer of a PDF, a picture noted as such, or why
// none of these. Blocking: called off the window's thread.
FileReading readAttachedFile(const QString &path, const FileReadingLimits &limits = {});

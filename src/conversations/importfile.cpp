#include "importfile.h"

#include "largebuffer.h"
#include "sessionstream.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <rapidjson/document.h>

#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

QString tooLarge(const QString &name) {
    return QCoreApplication::translate("ImportFile", "%1 is larger than 512 MiB").arg(name);
}

// Opens `path` for reading when it is a regular file of an allowed size; else why not.
QString openRegularFile(const QString &path, QFile &file) {
    const QString name = QFileInfo(path).fileName();
    const QString notAFile = QCoreApplication::translate(
                                 "ImportFile", "%1 is not a file but a device, a pipe or a socket")
                                 .arg(name);
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    // Looked at before it is opened: opening a pipe waits for a writer, and opening a device
    // can do something.
    struct stat seen {};
    if (::stat(native.constData(), &seen) != 0)
        return qt_error_string(errno);
    if (S_ISDIR(seen.st_mode))
        return QCoreApplication::translate("ImportFile", "%1 is a folder").arg(name);
    if (!S_ISREG(seen.st_mode))
        return notAFile;
    if (seen.st_size > kLargestImport)
        return tooLarge(name);
    // Without waiting, should the name have come to stand for a pipe since; what was opened is
    // looked at again.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return qt_error_string(errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return notAFile;
    }
    if (opened.st_size > kLargestImport) {
        ::close(fd);
        return tooLarge(name);
    }
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    return {};
#else
    const QFileInfo info(path);
    if (!info.exists())
        return QCoreApplication::translate("ImportFile", "No such file or directory");
    if (info.isDir())
        return QCoreApplication::translate("ImportFile", "%1 is a folder").arg(name);
    if (!info.isFile())
        return notAFile;
    if (info.size() > kLargestImport)
        return tooLarge(name);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return file.errorString();
    return {};
#endif
}

} // namespace

std::optional<QByteArray> sessionsTextOfPreferenceFile(QByteArray bytes) {
    if (!bytes.isValidUtf8())
        return std::nullopt;
    rapidjson::Document doc;
    doc.ParseInsitu<rapidjson::kParseIterativeFlag>(bytes.data());
    if (doc.HasParseError() || !doc.IsObject())
        return std::nullopt;
    // A key given twice counts by its last value, as the store reads it.
    const rapidjson::Value *text = nullptr;
    for (auto m = doc.MemberBegin(), end = doc.MemberEnd(); m < end; ++m) {
        if (QByteArrayView(m->name.GetString(), m->name.GetStringLength()) == "chat_sessions")
            text = &m->value;
    }
    if (!text || !text->IsString())
        return std::nullopt;
    // Unescaped in place: moved to the front of the file's own buffer.
    const qsizetype length = text->GetStringLength();
    std::memmove(bytes.data(), text->GetString(), size_t(length));
    bytes.truncate(length);
    return bytes;
}

ImportedFile readImportFile(const QString &path) {
    QFile file;
    if (const QString refused = openRegularFile(path, file); !refused.isEmpty())
        return {refused, std::nullopt};
    StreamedSessions read = sessionsFromDevice(file, kLargestImport);
    if (read.tooLarge)
        return {tooLarge(QFileInfo(path).fileName()), std::nullopt};
    if (!read.readError.isEmpty())
        return {read.readError, std::nullopt};
    if (!read.isObject)
        return {{}, std::move(read.sessions)};

    // A whole preference file: its conversations are a string inside it, read whole.
    const qint64 size = file.size();
    if (size > kLargestImport)
        return {tooLarge(QFileInfo(path).fileName()), std::nullopt};
    if (!file.seek(0))
        return {file.errorString(), std::nullopt};
    QByteArray bytes = largeBuffer(size);
    qsizetype got = 0;
    while (got < size) {
        const qint64 n = file.read(bytes.data() + got, size - got);
        if (n < 0)
            return {file.errorString(), std::nullopt};
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    file.close();
    std::optional<QByteArray> text = sessionsTextOfPreferenceFile(std::move(bytes));
    if (!text)
        return {};
    QBuffer inside(&*text);
    inside.open(QIODevice::ReadOnly);
    StreamedSessions sessions = sessionsFromDevice(inside);
    return {{}, std::move(sessions.sessions)};
}

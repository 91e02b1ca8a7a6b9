// The attached files and the reading of their text.
#include "attachmentlist.h"

#include "attachments.h"
#include "keptfiles.h"
#include "workers.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCoroFuture>
#include <QLocale>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

namespace {
QString statusName(AttachmentList::Status status) {
    switch (status) {
    case AttachmentList::Status::Shown:
        return u"shown"_s;
    case AttachmentList::Status::Reading:
        return u"reading"_s;
    case AttachmentList::Status::Ready:
        return u"ready"_s;
    case AttachmentList::Status::Failed:
        return u"failed"_s;
    }
    return {};
}

// A pasted picture, read as a picture file is.
FileReading readPasted(const QByteArray &bytes, const QImage &image,
                       const FileReadingLimits &limits) {
    // The encoded bytes are preferred; the decoded image is read only when there are none.
    if (bytes.isEmpty())
        return readImage(image, limits);
    FileReading out;
    // Checked before decoding, so an oversized picture costs no decoding work; a size equal to the
    // limit passes.
    if (bytes.size() > limits.imageBytes) {
        out.problem = QCoreApplication::translate("FileReading", "An image over %1 is not read")
                          .arg(fileSizeText(limits.imageBytes, 0));
        return out;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readImage(buffer, limits);
}

} // namespace

AttachmentList::AttachmentList(QObject *parent)
    : QAbstractListModel(parent) {}

int AttachmentList::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(_entries.size());
}

QHash<int, QByteArray> AttachmentList::roleNames() const {
    return {{PathRole, "path"}, {NameRole, "name"},     {StatusRole, "status"},
            {NoteRole, "note"}, {DetailRole, "detail"}, {ThumbnailRole, "thumbnail"}};
}

QString AttachmentList::note(int row) const {
    const Entry &e = _entries.at(row);
    switch (e.status) {
    case Status::Shown:
        return {};
    case Status::Reading:
        return tr("Reading…");
    case Status::Ready:
        // Over the total, the limit is shown instead of the file's own size, which may be small.
        return e.overTotal ? tr("Over %1 for one question").arg(fileSizeText(_questionBytes, 1))
                           : fileSizeText(e.bytes, 1);
    case Status::Failed:
        return e.problem;
    }
    return {};
}

QVariant AttachmentList::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &e = _entries.at(index.row());
    switch (role) {
    case PathRole:
        return e.path;
    case NameRole:
        return e.name;
    case StatusRole:
        // An over-total file looks failed but stays Ready inside, so that checkTotal can clear the
        // mark once another file is removed, with no new reading.
        return statusName(e.status == Status::Ready && e.overTotal ? Status::Failed : e.status);
    case NoteRole:
        return note(index.row());
    case DetailRole:
        switch (e.status) {
        case Status::Shown:
            return tr("Shown only: not sent to the model. Change this in Settings.");
        case Status::Reading:
            return tr("Reading the file…");
        case Status::Ready:
            if (e.overTotal)
                return tr("The files together are over %1 of text, the most one question "
                          "carries. Remove a file to send.")
                    .arg(fileSizeText(_questionBytes, 1));
            if (e.isImage)
                return tr("This image (%1 × %2 pixels, %3) is sent with the question to a model "
                          "that can see images.")
                    .arg(e.imageSize.width())
                    .arg(e.imageSize.height())
                    .arg(fileSizeText(e.bytes, 1));
            return tr("Its text (%1) is sent with the question.").arg(fileSizeText(e.bytes, 1));
        case Status::Failed:
            return tr("%1. Remove it to send.").arg(e.problem);
        }
        return {};
    case ThumbnailRole:
        if (e.status != Status::Ready || e.thumbnail.isEmpty())
            return QString();
        return QString(u"data:image/png;base64,"_s + QString::fromLatin1(e.thumbnail.toBase64()));
    default:
        return {};
    }
}

QStringList AttachmentList::paths() const {
    QStringList out;
    out.reserve(_entries.size());
    for (const Entry &e : _entries)
        out.append(e.path);
    return out;
}

void AttachmentList::replace(const QStringList &paths) {
    beginResetModel();
    _entries.clear();
    endResetModel();
    add(paths);
    // append returns without a signal for an empty list, so clearing has to announce itself here.
    if (paths.isEmpty()) {
        Q_EMIT pathsChanged();
        Q_EMIT holdReasonChanged();
    }
}

void AttachmentList::add(const QStringList &paths) {
    QList<Entry> entries;
    for (const QString &path : paths) {
        Entry entry;
        entry.path = path;
        entry.name = attachmentName(path);
        entries.append(std::move(entry));
    }
    append(std::move(entries));
}

void AttachmentList::addPicture(const QString &name, const QByteArray &bytes, const QImage &image) {
    Entry entry;
    entry.name = name;
    entry.pastedBytes = bytes;
    // Only one form is kept, the bytes where there are any, matching the order in which readPasted
    // looks.
    entry.pastedImage = bytes.isEmpty() ? image : QImage();
    append({std::move(entry)});
}

void AttachmentList::append(QList<Entry> entries) {
    if (entries.isEmpty())
        return;
    const int first = int(_entries.size());
    // The last row is inclusive: three entries added to two fill rows 2 to 4.
    beginInsertRows({}, first, first + int(entries.size()) - 1);
    for (Entry &entry : entries) {
        // Readings find their entry by this id, as rows shift when files are removed.
        entry.id = _nextId++;
        if (_sending)
            entry.status = Status::Reading;
        _entries.append(std::move(entry));
    }
    endInsertRows();
    Q_EMIT pathsChanged();
    Q_EMIT holdReasonChanged();
    // Started once the list is whole and announced: a reading that ends at once finds its
    // entry and changes it as any other.
    if (_sending) {
        for (qsizetype row = first; row < _entries.size(); ++row) {
            const Entry &entry = _entries.at(row);
            read(entry.id, entry.path, entry.pastedBytes, entry.pastedImage);
        }
    }
}

// Goes back to an unread entry: only the source and the name are carried over, so text, image,
// problem and total mark are dropped. The new id cuts it off from a reading still under way.
AttachmentList::Entry AttachmentList::shownOnly(const Entry &entry) {
    Entry shown;
    shown.id = _nextId++;
    shown.path = entry.path;
    shown.pastedBytes = entry.pastedBytes;
    shown.pastedImage = entry.pastedImage;
    shown.name = entry.name;
    return shown;
}

void AttachmentList::remove(int row) {
    if (row < 0 || row >= _entries.size())
        return;
    beginRemoveRows({}, row, row);
    _entries.removeAt(row);
    endRemoveRows();
    // The freed bytes may bring later texts back under the limit, so all the remaining rows are
    // judged and announced again.
    checkTotal();
    changedAll();
    Q_EMIT pathsChanged();
    Q_EMIT holdReasonChanged();
}

void AttachmentList::setSending(bool sending) {
    if (_sending == sending)
        return;
    _sending = sending;
    for (Entry &entry : _entries) {
        if (sending) {
            // Turning sending on reads each file afresh, because shownOnly kept nothing of an
            // earlier reading.
            startReading(entry);
        } else {
            // A reading under way is dropped when it ends: its id is gone.
            entry = shownOnly(entry);
        }
    }
    checkTotal();
    changedAll();
    Q_EMIT holdReasonChanged();
}

// A reading copies its limits when it starts, so new ones apply to readings begun after this call;
// the total for a question is applied by the next checkTotal.
void AttachmentList::setLimits(const FileReadingLimits &limits, qint64 questionBytes) {
    _limits = limits;
    _questionBytes = questionBytes;
}

void AttachmentList::startReading(Entry &entry) {
    entry.status = Status::Reading;
    read(entry.id, entry.path, entry.pastedBytes, entry.pastedImage);
}

// Reads on a worker thread and hands the result to take. The parameters are values because the
// coroutine can outlive what its caller refers to, and the worker gets its own copies, limits
// included, so it never touches the list.
QCoro::Task<> AttachmentList::read(quint64 id, QString path, QByteArray pastedBytes,
                                   QImage pastedImage) {
    QPointer<AttachmentList> self(this);
    // In locals: g++ 12 may destroy a temporary awaited here twice.
    QFuture<FileReading> reading =
        QtConcurrent::run(&workers(), [path, pastedBytes, pastedImage, limits = _limits] {
            return path.isEmpty() ? readPasted(pastedBytes, pastedImage, limits)
                                  : readAttachedFile(path, limits);
        });
    // Waiting through a QFuture<void> leaves the result in the typed future, from where it is
    // moved out below.
    QCoro::Task<> finished = qCoro(QFuture<void>(reading)).waitForFinished();
    co_await finished;
    // The list may have been destroyed during the wait; the worker's result is then dropped.
    if (self)
        take(id, reading.takeResult());
}

void AttachmentList::take(quint64 id, FileReading reading) {
    const auto found =
        std::find_if(_entries.begin(), _entries.end(), [id](const Entry &e) { return e.id == id; });
    // The entry may have been removed, or given a new id by shownOnly, while its file was read;
    // such a result is dropped.
    if (found == _entries.end() || found->status != Status::Reading)
        return;
    Entry &e = *found;
    switch (reading.kind) {
    case FileReading::Kind::Text:
    case FileReading::Kind::Pdf:
        e.status = Status::Ready;
        e.text = std::move(reading.text);
        e.bytes = reading.textBytes;
        break;
    case FileReading::Kind::Image:
        e.status = Status::Ready;
        e.isImage = true;
        e.image = std::move(reading.image);
        e.imageType = std::move(reading.imageType);
        e.imageSize = reading.imageSize;
        e.thumbnail = std::move(reading.thumbnail);
        // Shown to the user but not counted by checkTotal, which skips images.
        e.bytes = e.image.size();
        break;
    case FileReading::Kind::Unusable:
        e.status = Status::Failed;
        e.problem = std::move(reading.problem);
        break;
    }
    // A text that has just become ready can push the ones after it over the limit, so the whole
    // list is judged again.
    checkTotal();
    changedAll();
    Q_EMIT holdReasonChanged();
}

// Adds up the ready texts in list order and marks each one at which the running total exceeds the
// limit. With a limit of 100 and texts of 60, 50 and 10, the totals are 60, 110 and 120: the
// second and third are marked, although 60 and 10 would fit together. The order in the list
// decides, not the order in which readings end.
void AttachmentList::checkTotal() {
    qint64 total = 0;
    for (Entry &e : _entries) {
        if (e.status != Status::Ready || e.isImage)
            continue;
        total += e.bytes;
        e.overTotal = total > _questionBytes;
    }
}

void AttachmentList::changedAll() {
    // An empty list has no first or last index to name; with no roles given, views refresh them
    // all.
    if (!_entries.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(_entries.size()) - 1));
}

QString AttachmentList::holdReason() const {
    if (!_sending)
        return {};
    // Failures are looked for in the whole list before readings, since waiting does not resolve
    // them: a failed file in the last row is reported ahead of one still being read in the first.
    for (qsizetype row = 0; row < _entries.size(); ++row) {
        const Entry &e = _entries.at(row);
        if (e.status == Status::Failed || (e.status == Status::Ready && e.overTotal))
            return tr("“%1” cannot be sent: %2. Remove it to send.").arg(e.name, note(int(row)));
    }
    for (const Entry &e : _entries) {
        if (e.status == Status::Reading)
            return tr("Reading the attached files…");
    }
    return {};
}

QuestionFiles AttachmentList::files() const {
    QuestionFiles out;
    if (!_sending)
        return out;
    for (const Entry &e : _entries) {
        // Files that are not ready, and below texts over the total, are left out without a word;
        // holdReason is what reports them.
        if (e.status != Status::Ready)
            continue;
        if (e.isImage)
            out.images.append({e.name, e.imageType, e.image});
        else if (!e.overTotal)
            out.texts.append({e.name, e.text});
    }
    return out;
}

// False while sending is off, and for an image still being read, as its kind is known only once
// take has the result.
bool AttachmentList::holdsImages() const {
    return _sending && std::any_of(_entries.begin(), _entries.end(), [](const Entry &e) {
               return e.status == Status::Ready && e.isImage;
           });
}

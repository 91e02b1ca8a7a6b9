// The attached files and the reading of their text.
#include "attachmentlist.h"

#include "attachments.h"
#include "workers.h"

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
    case AttachmentList::Status::Image:
        return u"image"_s;
    }
    return {};
}

} // namespace

AttachmentList::AttachmentList(QObject *parent)
    : QAbstractListModel(parent) {}

int AttachmentList::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(_entries.size());
}

QHash<int, QByteArray> AttachmentList::roleNames() const {
    return {{PathRole, "path"},
            {NameRole, "name"},
            {StatusRole, "status"},
            {NoteRole, "note"},
            {DetailRole, "detail"}};
}

QString AttachmentList::note(int row) const {
    const Entry &e = _entries.at(row);
    switch (e.status) {
    case Status::Shown:
        return {};
    case Status::Reading:
        return tr("Reading…");
    case Status::Ready:
        return e.overTotal ? tr("Over %1 for one question").arg(fileSizeText(_questionBytes, 1))
                           : fileSizeText(e.bytes, 1);
    case Status::Failed:
        return e.problem;
    case Status::Image:
        return tr("Image: shown only");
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
        return attachmentName(e.path);
    case StatusRole:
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
            return tr("Its text (%1) is sent with the question.").arg(fileSizeText(e.bytes, 1));
        case Status::Failed:
            return tr("%1. Remove it to send.").arg(e.problem);
        case Status::Image:
            return tr("Shown only: images are not sent yet; they will go only to a model that "
                      "can see them.");
        }
        return {};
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
    for (const QString &path : paths) {
        Entry entry;
        entry.id = _nextId++;
        entry.path = path;
        _entries.append(entry);
    }
    if (_sending) {
        for (Entry &entry : _entries)
            entry.status = Status::Reading;
    }
    endResetModel();
    Q_EMIT pathsChanged();
    Q_EMIT holdReasonChanged();
    // Started once the list is whole and announced: a reading that ends at once finds its
    // entry and changes it as any other.
    if (_sending) {
        for (const Entry &entry : std::as_const(_entries))
            read(entry.id, entry.path);
    }
}

void AttachmentList::remove(int row) {
    if (row < 0 || row >= _entries.size())
        return;
    beginRemoveRows({}, row, row);
    _entries.removeAt(row);
    endRemoveRows();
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
            startReading(entry);
        } else {
            // A reading under way is dropped when it ends: its id is gone.
            Entry shown;
            shown.id = _nextId++;
            shown.path = entry.path;
            entry = std::move(shown);
        }
    }
    checkTotal();
    changedAll();
    Q_EMIT holdReasonChanged();
}

void AttachmentList::setLimits(const FileReadingLimits &limits, qint64 questionBytes) {
    _limits = limits;
    _questionBytes = questionBytes;
}

void AttachmentList::startReading(Entry &entry) {
    entry.status = Status::Reading;
    read(entry.id, entry.path);
}

QCoro::Task<> AttachmentList::read(quint64 id, QString path) {
    QPointer<AttachmentList> self(this);
    // In locals: g++ 12 may destroy a temporary awaited here twice.
    QFuture<FileReading> reading = QtConcurrent::run(
        &workers(), [path, limits = _limits] { return readAttachedFile(path, limits); });
    QCoro::Task<> finished = qCoro(QFuture<void>(reading)).waitForFinished();
    co_await finished;
    if (self)
        take(id, reading.takeResult());
}

void AttachmentList::take(quint64 id, FileReading reading) {
    const auto found =
        std::find_if(_entries.begin(), _entries.end(), [id](const Entry &e) { return e.id == id; });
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
        e.status = Status::Image;
        break;
    case FileReading::Kind::Unusable:
        e.status = Status::Failed;
        e.problem = std::move(reading.problem);
        break;
    }
    checkTotal();
    changedAll();
    Q_EMIT holdReasonChanged();
}

void AttachmentList::checkTotal() {
    qint64 total = 0;
    for (Entry &e : _entries) {
        if (e.status != Status::Ready)
            continue;
        total += e.bytes;
        e.overTotal = total > _questionBytes;
    }
}

void AttachmentList::changedAll() {
    if (!_entries.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(_entries.size()) - 1));
}

QString AttachmentList::holdReason() const {
    if (!_sending)
        return {};
    for (qsizetype row = 0; row < _entries.size(); ++row) {
        const Entry &e = _entries.at(row);
        if (e.status == Status::Failed || (e.status == Status::Ready && e.overTotal))
            return tr("“%1” cannot be sent: %2. Remove it to send.")
                .arg(attachmentName(e.path), note(int(row)));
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
        if (e.status == Status::Ready && !e.overTotal)
            out.texts.append({attachmentName(e.path), e.text});
    }
    return out;
}

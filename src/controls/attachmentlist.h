#pragma once

#include "filereading.h"
#include "prompt.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The attached files, one chip each, in the order they were picked, dropped or pasted. While
// they are sent with the question each file is read on a worker thread (a picture decoded,
// scaled down and encoded again), and its chip shows how far it got: reading, ready with its
// size (and a picture's thumbnail), or why it cannot be sent. While they are shown only, nothing
// is read.
class AttachmentList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the composer's")
    // Why the question cannot go out yet because of its files; empty when nothing holds it.
    Q_PROPERTY(QString holdReason READ holdReason NOTIFY holdReasonChanged)

public:
    enum Role {
        PathRole = Qt::UserRole + 1,
        NameRole,
        StatusRole,
        NoteRole,
        DetailRole,
        // A ready picture's thumbnail as a data: URL (a small PNG); empty for anything else.
        ThumbnailRole,
    };
    // A chip's state, as the role "status" names it.
    enum class Status { Shown, Reading, Ready, Failed };

    explicit AttachmentList(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The files' paths; a pasted picture has none (an empty string).
    QStringList paths() const;
    Status status(int row) const { return _entries.at(row).status; }
    QString note(int row) const;
    // A completed pick: the list becomes `paths`.
    void replace(const QStringList &paths);
    // Dropped files: added after the ones there.
    void add(const QStringList &paths);
    // A picture that is no file, named `name`: pasted bytes in a format pictures are read from,
    // or an image already decoded when `bytes` is empty. Added after the files there.
    void addPicture(const QString &name, const QByteArray &bytes, const QImage &image = {});
    void remove(int row);
    // Whether files are read and sent. Off, every chip is shown only and no text is kept.
    void setSending(bool sending);
    bool sending() const { return _sending; }
    void setLimits(const FileReadingLimits &limits, qint64 questionBytes);

    QString holdReason() const;
    // What goes with the question: each ready file's name and text, and each ready picture, in
    // list order.
    QuestionFiles files() const;
    // Whether a ready picture goes with the question.
    bool holdsImages() const;

Q_SIGNALS:
    void holdReasonChanged();
    // The list of paths changed (a pick or a removal).
    void pathsChanged();

private:
    struct Entry {
        quint64 id = 0;
        QString path;
        // What a pasted picture brought, kept to be read whenever its file would be.
        QByteArray pastedBytes;
        QImage pastedImage;
        QString name;
        Status status = Status::Shown;
        QString text;
        qint64 bytes = 0;
        // A ready picture: what is sent, and the chip's thumbnail.
        bool isImage = false;
        QByteArray image;
        QString imageType;
        QSize imageSize;
        QByteArray thumbnail;
        QString problem;
        // Ready, but past the limit of one question with the files before it.
        bool overTotal = false;
    };
    void startReading(Entry &entry);
    QCoro::Task<> read(quint64 id, QString path, QByteArray pastedBytes, QImage pastedImage);
    void append(QList<Entry> entries);
    // The same file or picture, shown only, as a new entry.
    Entry shownOnly(const Entry &entry);
    void take(quint64 id, FileReading reading);
    // Past the limit of one question, the files from the one that passes it on cannot go.
    void checkTotal();
    void changedAll();

    QList<Entry> _entries;
    quint64 _nextId = 1;
    bool _sending = false;
    FileReadingLimits _limits;
    qint64 _questionBytes = 2 * 1024 * 1024;
};

#pragma once

#include "oneatatime.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class ConversationList;
class StateStore;

// Conversations to and from files: one as Markdown, all in the saved form, and an import of the
// saved form that adds only conversations not present. Files are read and written off the
// window's thread; the outcome is told on the conversations' notice line.
class ConversationFiles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the chat screen")

public:
    ConversationFiles(ConversationList *conversations, StateStore *store,
                      QObject *parent = nullptr);

    // A save dialog's answer: its selectedFile and its currentFolder, which a name typed in its
    // name field is relative to (savePathFor in exportnames.h).
    Q_INVOKABLE void exportMarkdown(QString id, const QUrl &file, const QUrl &folder = {});
    Q_INVOKABLE void exportAll(const QUrl &file, const QUrl &folder = {});
    Q_INVOKABLE void importSessions(const QUrl &file);
    // The file a save dialog suggests, in `folder` (the dialog's currentFolder; the working
    // folder when empty): the conversation's title made a file name, or for an empty `id` the
    // file of every conversation.
    Q_INVOKABLE QUrl suggestedExportFile(const QString &id, const QUrl &folder) const;

    // The same, to and from a path; true when the file was written, or what was imported is on
    // disk.
    QCoro::Task<bool> writeMarkdown(QString id, QString path);
    QCoro::Task<bool> writeAll(QString path);
    QCoro::Task<bool> readSessions(QString path);

private:
    QPointer<ConversationList> _conversations;
    QPointer<StateStore> _store;
    // Exports are written in the order asked; imports are read one at a time, as each holds the
    // records of a whole file while it reads. Neither waits for the other.
    OneAtATime _exports;
    OneAtATime _imports;
};

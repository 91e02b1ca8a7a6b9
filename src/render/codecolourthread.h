#pragma once

#include "codecolouring.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>

#include <functional>

class QThread;

// Colours the code of code blocks on a thread of its own, where the one CodeColouring lives. A
// block asks with its whole code each time it changes; the thread colours it in pieces of
// `linesPerPiece` lines (or `charactersPerPiece`, for very long lines), top to bottom, and hands
// each piece's spans back as it is done. What it did for a block is kept, so that code that grew at
// its end (a reply still arriving) is coloured from the start of its last piece on, not from the
// top. A block that asks again while its earlier request waits replaces it; one whose new request
// comes while it is being coloured stops after the piece under way.
class CodeColourThread : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype linesPerPiece = 32;
    static constexpr qsizetype charactersPerPiece = 8 * 1024;
    // Where the piece of `code` that begins at `from` ends.
    static qsizetype pieceEnd(QStringView code, qsizetype from);

    struct Piece {
        quint64 version = 0;
        qsizetype from = 0; // the piece is [from, to) of the code of that version
        qsizetype to = 0;
        QList<CodeSpan> spans; // in characters of the code
    };
    struct Request {
        QString code;
        QString tag;         // the fence's tag; none: guess
        quint64 version = 0; // handed back with the pieces
        QPointer<QObject> receiver;
        std::function<void(const QString &language)> languageFound;
        std::function<void(const Piece &)> coloured; // called on the receiver's thread
    };

    // The one thread, started on first use and ended when the application ends.
    static CodeColourThread *instance();

    void request(quintptr block, Request request);
    // The block is gone: what was kept for it is dropped.
    void forget(quintptr block);

private:
    class Worker;
    struct Queue {
        QMutex mutex;
        QHash<quintptr, Request> waiting;
        QList<quintptr> order;
        QList<quintptr> forgotten;
        bool scheduled = false;
    };

    CodeColourThread();
    ~CodeColourThread() override;
    void schedule();

    QThread *_thread;
    Worker *_worker;
    std::shared_ptr<Queue> _queue;
};

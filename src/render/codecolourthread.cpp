#include "codecolourthread.h"

#include <QCoreApplication>
#include <QThread>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// What the thread keeps of a block between its requests: the code last coloured, the language
// it was coloured as, where each piece begins with the colouring's state there, and each
// piece's spans.
struct KeptBlock {
    QString code;
    QString tag;
    QString language;
    bool guessed = false;     // an unlabelled block's guess is made once it is sure
    qsizetype guessedAt = -1; // how much code the last guess read
    QList<qsizetype> starts;  // of the pieces coloured, in order; starts[0] == 0
    QList<CodeColouring::State> states;
    QList<QList<CodeSpan>> spans; // of each piece; one more than `starts` once all is coloured

    bool whole() const { return !starts.isEmpty() && spans.size() == starts.size(); }
};

// Blocks gone from the screen are kept a while, so that one made again (scrolled back to, or
// the finished reply's block replacing the one that streamed) has its colours at once.
constexpr qsizetype keptGone = 16;

} // namespace

class CodeColourThread::Worker : public QObject {
public:
    explicit Worker(std::shared_ptr<Queue> queue)
        : _queue(std::move(queue)) {}

    void drain() {
        for (;;) {
            quintptr block = 0;
            Request request;
            {
                QMutexLocker lock(&_queue->mutex);
                for (quintptr gone : std::as_const(_queue->forgotten)) {
                    auto it = _kept.find(gone);
                    if (it == _kept.end())
                        continue;
                    if (it->whole() && it->guessed) {
                        _gone.prepend(std::move(*it));
                        if (_gone.size() > keptGone)
                            _gone.removeLast();
                    }
                    _kept.erase(it);
                }
                _queue->forgotten.clear();
                if (_queue->order.isEmpty()) {
                    _queue->scheduled = false;
                    return;
                }
                block = _queue->order.takeFirst();
                request = _queue->waiting.take(block);
            }
            colour(block, request);
        }
    }

private:
    bool newerWaits(quintptr block) {
        QMutexLocker lock(&_queue->mutex);
        return _queue->waiting.contains(block);
    }

    QString languageFor(KeptBlock &kept, const Request &request) {
        if (kept.tag != request.tag || kept.guessedAt < 0) {
            kept.tag = request.tag;
            kept.language.clear();
            kept.guessed = false;
            kept.guessedAt = -1;
            kept.starts.clear();
            kept.states.clear();
            if (!request.tag.isEmpty()) {
                kept.language = _colouring.languageOf(request.tag);
                kept.guessed = true;
                kept.guessedAt = 0;
            }
        }
        // Unlabelled code growing: guessed again each time it has doubled, until sure.
        if (!kept.guessed && request.code.size() >= CodeColouring::guessMinimumLength &&
            request.code.size() >= 2 * kept.guessedAt) {
            kept.guessedAt = request.code.size();
            kept.language = _colouring.guess(request.code);
            kept.guessed = !kept.language.isEmpty();
        }
        return kept.language;
    }

    // A block made anew with code coloured before: its pieces as they were.
    bool colouredBefore(quintptr block, const Request &request) {
        const auto same = [&](const KeptBlock &k) {
            return k.whole() && k.guessed && k.tag == request.tag && k.code == request.code;
        };
        const KeptBlock *found = nullptr;
        for (const KeptBlock &k : std::as_const(_gone))
            if (same(k))
                found = &k;
        for (auto it = _kept.cbegin(); !found && it != _kept.cend(); ++it)
            if (same(*it))
                found = &*it;
        if (!found)
            return false;
        KeptBlock copy = *found; // before the insertion below moves what `found` points at
        KeptBlock &kept = _kept[block] = std::move(copy);
        if (!kept.language.isEmpty() && request.languageFound)
            QMetaObject::invokeMethod(
                request.receiver,
                [found = request.languageFound, language = kept.language] { found(language); });
        for (qsizetype i = 0; i < kept.spans.size(); ++i) {
            const qsizetype to = i + 1 < kept.starts.size() ? kept.starts[i + 1] : kept.code.size();
            Piece done{request.version, kept.starts[i], to, kept.spans[i]};
            QMetaObject::invokeMethod(
                request.receiver,
                [coloured = request.coloured, done = std::move(done)] { coloured(done); });
        }
        return true;
    }

    void colour(quintptr block, const Request &request) {
        if (!_kept.contains(block) && colouredBefore(block, request))
            return;
        KeptBlock &kept = _kept[block];
        const bool knewLanguage = !kept.language.isEmpty();
        const QString language = languageFor(kept, request);
        if (language.isEmpty())
            return;
        if (!knewLanguage && request.languageFound)
            QMetaObject::invokeMethod(
                request.receiver, [found = request.languageFound, language] { found(language); });

        // The pieces before the first change stand; colouring resumes at the last of them
        // that begins at or before it.
        const QStringView code = request.code;
        qsizetype same = 0;
        if (code.startsWith(kept.code)) {
            same = kept.code.size();
        } else {
            const qsizetype common = std::min(code.size(), kept.code.size());
            while (same < common && code[same] == kept.code[same])
                ++same;
        }
        qsizetype piece = kept.starts.size() - 1;
        while (piece > 0 && kept.starts[piece] > same)
            --piece;
        if (piece < 0) {
            kept.starts = {0};
            kept.states = {CodeColouring::State()};
            piece = 0;
        }
        kept.starts.resize(piece + 1);
        kept.states.resize(piece + 1);
        kept.spans.resize(piece);
        kept.code = request.code;

        for (qsizetype from = kept.starts[piece]; from < code.size();) {
            const qsizetype to = pieceEnd(code, from);
            CodeColouring::Result result =
                _colouring.colour(code.sliced(from, to - from), language, kept.states.last());
            for (CodeSpan &span : result.spans)
                span.start += from;
            kept.spans.append(result.spans);
            Piece done{request.version, from, to, std::move(result.spans)};
            QMetaObject::invokeMethod(
                request.receiver,
                [coloured = request.coloured, done = std::move(done)] { coloured(done); });
            // The last piece may still grow: the next request colours it again.
            if (to >= code.size())
                break;
            kept.starts.append(to);
            kept.states.append(result.end);
            from = to;
            if (newerWaits(block)) {
                // What is done stands; the newer code goes on from it.
                kept.code.truncate(to);
                return;
            }
        }
    }

    std::shared_ptr<Queue> _queue;
    CodeColouring _colouring;
    QHash<quintptr, KeptBlock> _kept;
    QList<KeptBlock> _gone; // the newest first
};

qsizetype CodeColourThread::pieceEnd(QStringView code, qsizetype from) {
    qsizetype to = from;
    for (qsizetype line = 0; line < linesPerPiece && to < code.size(); ++line) {
        const qsizetype feed = code.indexOf(u'\n', to);
        to = feed < 0 ? code.size() : feed + 1;
    }
    if (to - from > charactersPerPiece) {
        // Endless lines (minified code): cut after a space where there is one.
        to = from + charactersPerPiece;
        const qsizetype space = code.sliced(to - 512, 512).lastIndexOf(u' ');
        if (space >= 0)
            to = to - 512 + space + 1;
        else if (code[to - 1].isHighSurrogate())
            --to;
    }
    return to;
}

CodeColourThread *CodeColourThread::instance() {
    static CodeColourThread *thread = [] {
        auto *made = new CodeColourThread;
        made->setParent(QCoreApplication::instance());
        return made;
    }();
    return thread;
}

CodeColourThread::CodeColourThread()
    : _thread(new QThread)
    , _queue(std::make_shared<Queue>()) {
    _thread->setObjectName(QStringLiteral("code colours"));
    _worker = new Worker(_queue);
    _worker->moveToThread(_thread);
    // The engine is made, used and destroyed on the thread.
    connect(_thread, &QThread::finished, _worker, &QObject::deleteLater);
    // Colours are worth less than a smooth window: the thread gives way to the window's when
    // both want the processor (Qt's priorities do nothing for ordinary threads on Linux).
#ifdef Q_OS_LINUX
    const auto giveWay = [] { setpriority(PRIO_PROCESS, gettid(), 10); };
    connect(_thread, &QThread::started, _worker, giveWay, Qt::DirectConnection);
#endif
    _thread->start(QThread::LowPriority);
}

CodeColourThread::~CodeColourThread() {
    {
        QMutexLocker lock(&_queue->mutex);
        _queue->order.clear();
        _queue->waiting.clear();
    }
    _thread->quit();
    _thread->wait();
    delete _thread;
}

void CodeColourThread::request(quintptr block, Request request) {
    {
        QMutexLocker lock(&_queue->mutex);
        if (!_queue->waiting.contains(block))
            _queue->order.append(block);
        _queue->waiting.insert(block, std::move(request));
    }
    schedule();
}

void CodeColourThread::forget(quintptr block) {
    {
        QMutexLocker lock(&_queue->mutex);
        _queue->waiting.remove(block);
        _queue->order.removeAll(block);
        _queue->forgotten.append(block);
    }
    schedule();
}

void CodeColourThread::schedule() {
    {
        QMutexLocker lock(&_queue->mutex);
        if (_queue->scheduled)
            return;
        _queue->scheduled = true;
    }
    QMetaObject::invokeMethod(
        _worker, [worker = _worker] { worker->drain(); }, Qt::QueuedConnection);
}

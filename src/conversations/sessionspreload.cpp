#include "sessionspreload.h"

#include "chatjson.h"
#include "preferencestore.h"
#include "workers.h"

#include <QCoroTask>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Preload {
    QString path;
    // The text being parsed, shared with the store's own value: the same text is found by
    // identity.
    QByteArray text;
    QFuture<std::optional<QList<ChatSession>>> parse;
};

// Set on the store's reading thread, taken on the window's thread.
QMutex preloadLock;
Preload preload;

// The parse begins on the reading thread as soon as the file is read.
void beginParse(const QString &path, const QHash<QString, QVariant> &values) {
    const QVariant saved = values.value(u"chat_sessions"_s);
    QByteArray text;
    if (saved.typeId() == QMetaType::QByteArray)
        text = saved.toByteArray();
    else if (saved.typeId() == QMetaType::QString)
        text = saved.toString().toUtf8();
    else
        return; // absent or not a string: the restore decides
    QMutexLocker lock(&preloadLock);
    if (preload.path != path)
        return;
    preload.text = text;
    preload.parse = QtConcurrent::run(&workers(), [text] { return sessionsFromJson(text); });
}

QCoro::Task<> openAndParse(QString path) {
    // A local: g++ 12 destroys a temporary in a co_await expression twice.
    PreferenceStore::ReadHook onRead = [path](const QHash<QString, QVariant> &values) {
        beginParse(path, values);
    };
    try {
        co_await PreferenceStore::obtain(path, std::move(onRead));
    } catch (const std::exception &) {
        // The restore meets the same failure and handles it.
    }
}

} // namespace

void beginSessionsPreload(const QString &storePath) {
    {
        QMutexLocker lock(&preloadLock);
        preload = {storePath, {}, {}};
    }
    openAndParse(storePath);
}

QFuture<std::optional<QList<ChatSession>>> takePreloadedSessions(const QString &storePath,
                                                                 const QByteArray &text) {
    Preload taken;
    {
        QMutexLocker lock(&preloadLock);
        taken = std::exchange(preload, {});
    }
    if (taken.path != storePath || !taken.parse.isValid() || taken.text.size() != text.size())
        return {};
    // The store hands out its own bytes: the same text is the same buffer, short of a change.
    if (taken.text.constData() != text.constData() && taken.text != text)
        return {};
    return taken.parse;
}

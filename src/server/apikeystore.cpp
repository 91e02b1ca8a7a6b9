/*
 * Keeps the key in memory and mirrors it to the system keychain through coroutines, without
 * blocking the thread. store() changes the key in memory first and then writes or deletes the
 * entry; load() brings a kept key back. While either waits, the object may go or a newer key may
 * arrive, so each checks a QPointer and `_given` before it touches members again.
 */
#include "apikeystore.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QCoroSignal>
#include <QJSEngine>
#include <QPointer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kEntry = u"model-server-api-key"_s;

// The awaiting coroutine can resume inside the job's own finished signal, where deleting the job
// directly would destroy it while it is still emitting.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};
template <typename Job>
using JobPtr = std::unique_ptr<Job, DeleteLater>;

template <typename Job>
JobPtr<Job> makeJob() {
    JobPtr<Job> job(new Job(ApiKeyStore::serviceName()));
    // The error and the text are read after the job has finished, so its holder decides when it
    // goes.
    job->setAutoDelete(false);
    // Never a file of our own in the clear when the keychain is missing.
    job->setInsecureFallback(false);
    job->setKey(kEntry);
    return job;
}

// Runs a keychain job to its end.
QCoro::Task<QKeychain::Error> run(QKeychain::Job *job) {
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job->error();
}

// The keychain answered, whether or not it had the entry.
bool keychainAnswered(QKeychain::Error error) {
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

} // namespace

ApiKeyStore::ApiKeyStore(QObject *parent)
    : QObject(parent) {}

ApiKeyStore *ApiKeyStore::instance() {
    static QPointer<ApiKeyStore> shared;
    // The application owns the instance; once that is destroyed the pointer is null and the next
    // call makes a new one.
    if (!shared)
        shared = new ApiKeyStore(QCoreApplication::instance());
    return shared;
}

ApiKeyStore *ApiKeyStore::create(QQmlEngine *, QJSEngine *) {
    ApiKeyStore *shared = instance();
    QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
    return shared;
}

QString &ApiKeyStore::serviceName() {
    static QString name = u"Lumora AI Chat"_s;
    return name;
}

QCoro::Task<> ApiKeyStore::load() {
    const int givenBefore = _given;
    QPointer<ApiKeyStore> self(this);
    const auto job = makeJob<QKeychain::ReadPasswordJob>();
    const QKeychain::Error error = co_await run(job.get());
    if (!self || _given != givenBefore)
        co_return;
    setRunOnly(!keychainAnswered(error));
    if (error == QKeychain::NoError && !job->textData().isEmpty()) {
        _key = job->textData();
        Q_EMIT changed();
        Q_EMIT keyLoaded();
    }
}

QCoro::Task<> ApiKeyStore::store(QString key) {
    const int given = ++_given;
    QPointer<ApiKeyStore> self(this);
    _key = key.trimmed();
    Q_EMIT changed();
    QKeychain::Error error = QKeychain::NoError;
    if (_key.isEmpty()) {
        const auto job = makeJob<QKeychain::DeletePasswordJob>();
        error = co_await run(job.get());
    } else {
        const auto job = makeJob<QKeychain::WritePasswordJob>();
        job->setTextData(_key);
        error = co_await run(job.get());
    }
    // When two calls overlap as 1 and 2, the first finds `_given` at 2 and leaves `runOnly` to the
    // second.
    if (self && given == _given)
        setRunOnly(!keychainAnswered(error));
}

void ApiKeyStore::setRunOnly(bool runOnly) {
    if (runOnly == _runOnly)
        return;
    _runOnly = runOnly;
    Q_EMIT changed();
}

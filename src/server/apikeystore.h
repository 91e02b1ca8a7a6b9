#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The API key for the model server, kept in the system's keychain and never in the preference
// store or a log. Where no keychain service answers, the key is kept in memory for this run
// only, and `runOnly` says so.
class ApiKeyStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString key READ key NOTIFY changed)
    Q_PROPERTY(bool runOnly READ runOnly NOTIFY changed)

public:
    // Not default-constructible, so that QML takes the application's instance from create().
    explicit ApiKeyStore(QObject *parent);

    // The application's key, which every request to the model server carries.
    static ApiKeyStore *instance();
    static ApiKeyStore *create(QQmlEngine *, QJSEngine *);

    // The key as the user last gave it; empty when there is none.
    QString key() const { return _key; }
    // The keychain could not be reached at the last try: a key given lives only until the app
    // quits.
    bool runOnly() const { return _runOnly; }

    // Reads the key kept in the keychain; `keyLoaded` tells when it found one. A key given
    // meanwhile wins over the one read.
    QCoro::Task<> load();
    // Takes `key` at once for every request from now on, then keeps it in the keychain (an
    // empty key removes the kept one). The task ends when the keychain has answered.
    QCoro::Task<> store(QString key);
    // Starts store() from the settings sheet.
    Q_INVOKABLE void setKey(const QString &key) { store(key); }

    // The keychain entry: tests point it at a name of their own.
    static QString &serviceName();

Q_SIGNALS:
    void changed();
    void keyLoaded();

private:
    QString _key;
    bool _runOnly = false;
    void setRunOnly(bool runOnly);

    // Counts keys given, so that a read that ends late does not replace a newer key.
    int _given = 0;
};

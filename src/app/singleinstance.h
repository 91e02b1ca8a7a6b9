#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running copy per user and settings folder: the first launch listens on a local socket
// named after the folder; a later launch finds it, asks it to come to the front, and exits.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QString settingsFolder, QObject *parent = nullptr);

    // The local socket's name: the same for one user and one settings folder, different for
    // another user or folder, so that tests and demos never meet the user's own copy.
    static QString serverName(const QString &settingsFolder);

    // True when this is the first running copy (it now listens); false when another copy runs,
    // which has been asked to come to the front.
    bool claim();

Q_SIGNALS:
    // A later launch asked this copy to come to the front.
    void activationRequested();

private:
    bool askRunningCopy();

    QString _name;
    QLocalServer *_server = nullptr;
};

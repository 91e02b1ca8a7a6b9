#pragma once

#include "pullprogress.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class InstalledModelRows;
class LoadedModelRows;
class QNetworkReply;
class Settings;

Q_MOC_INCLUDE("modelrows.h")

// The server's models as the Models sheet manages them: the ones on its disk with what they are,
// the ones in its memory, a pull with its progress, deletes and unloads; and the server's
// version for the Settings sheet. A pull goes on while the sheet is closed and ends with this
// object (the application); everything else is asked when the sheets want it.
class ModelManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the chat screen")
    Q_PROPERTY(InstalledModelRows *installed READ installed CONSTANT)
    Q_PROPERTY(LoadedModelRows *loaded READ loaded CONSTANT)
    Q_PROPERTY(bool watching READ watching WRITE setWatching NOTIFY watchingChanged)
    Q_PROPERTY(QString listProblem READ listProblem NOTIFY listProblemChanged)
    Q_PROPERTY(QString loadedProblem READ loadedProblem NOTIFY loadedProblemChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(QString serverVersion READ serverVersion NOTIFY serverVersionChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY serverVersionChanged)
    Q_PROPERTY(PullState pullState READ pullState NOTIFY pullChanged)
    Q_PROPERTY(bool pulling READ pulling NOTIFY pullChanged)
    Q_PROPERTY(QString pullName READ pullName NOTIFY pullChanged)
    Q_PROPERTY(QString pullStatus READ pullStatus NOTIFY pullChanged)
    Q_PROPERTY(double pullFraction READ pullFraction NOTIFY pullChanged)
    Q_PROPERTY(QString pullFigures READ pullFigures NOTIFY pullChanged)
    Q_PROPERTY(QString pullMessage READ pullMessage NOTIFY pullChanged)

public:
    enum PullState { Idle, Pulling, Succeeded, Failed, Cancelled };
    Q_ENUM(PullState)

    // While watched, the models in memory are asked for again this often.
    static constexpr std::chrono::milliseconds kLoadedRefresh{std::chrono::seconds(5)};

    explicit ModelManager(Settings *settings, QObject *parent = nullptr);
    ~ModelManager() override;

    InstalledModelRows *installed() const { return _installed; }
    LoadedModelRows *loaded() const { return _loaded; }
    // The Models sheet is open: the lists are asked for now, and the models in memory again
    // every few seconds.
    bool watching() const { return _watching; }
    void setWatching(bool watching);
    // Why the list of models on disk, or in memory, could not be had; empty when it could.
    QString listProblem() const { return _listProblem; }
    QString loadedProblem() const { return _loadedProblem; }
    // The outcome of the last delete or unload that did not go as asked; empty otherwise.
    QString notice() const { return _notice; }
    // "Connected to server 0.12.6", or why not; empty until asked.
    QString serverVersion() const { return _serverVersion; }
    bool connected() const { return _connected; }

    PullState pullState() const { return _pullState; }
    bool pulling() const { return _pullState == Pulling; }
    QString pullName() const { return _pullName; }
    QString pullStatus() const { return _figures.status; }
    double pullFraction() const { return _figures.fraction; }
    QString pullFigures() const { return pullFiguresText(_figures); }
    // What became of the pull: why it failed, or that it is done.
    QString pullMessage() const { return _pullMessage; }

    // Asks for both lists.
    Q_INVOKABLE void refresh();
    // Pulls model `name` (white space around it dropped); nothing while a pull is under way.
    Q_INVOKABLE void pull(const QString &name);
    // Closes the pull's connection; the server stops the download it no longer has a reader
    // for and keeps what it has, for the next pull to go on from.
    Q_INVOKABLE void cancelPull();
    // Forgets the outcome of the last pull, so that the sheet shows none.
    Q_INVOKABLE void dismissPull();
    Q_INVOKABLE void deleteModel(const QString &name);
    // Asks the server to take the model out of its memory now.
    Q_INVOKABLE void unload(const QString &name);
    Q_INVOKABLE void checkVersion();

Q_SIGNALS:
    void watchingChanged();
    void listProblemChanged();
    void loadedProblemChanged();
    void noticeChanged();
    void serverVersionChanged();
    void pullChanged();
    // Models came or went on the server: the model list is to be asked for again.
    void modelsChanged();
    // A pull, delete, unload or version request has ended, whatever it brought.
    void settled();

private:
    QCoro::Task<> loadInstalled();
    QCoro::Task<> loadLoaded();
    QCoro::Task<> askVersion();
    QCoro::Task<> deleteThenReload(QString name);
    QCoro::Task<> unloadThenReload(QString name);
    QCoro::Task<> runPull(QString name);
    void setListProblem(const QString &problem);
    void setLoadedProblem(const QString &problem);
    void setNotice(const QString &notice);
    void endPull(PullState state, const QString &message);

    QPointer<Settings> _settings;
    InstalledModelRows *_installed;
    LoadedModelRows *_loaded;
    QTimer _loadedTimer;
    bool _watching = false;
    // Each load is numbered; only the latest one's answer is shown.
    quint64 _installedRun = 0;
    quint64 _loadedRun = 0;
    quint64 _versionRun = 0;
    QString _listProblem;
    QString _loadedProblem;
    QString _notice;
    QString _serverVersion;
    bool _connected = false;

    // Each pull is numbered: a cancelled one's coroutine sees it is no longer the current one.
    quint64 _pullRun = 0;
    QPointer<QNetworkReply> _pullReply;
    PullState _pullState = Idle;
    QString _pullName;
    PullFigures _figures;
    QString _pullMessage;
};

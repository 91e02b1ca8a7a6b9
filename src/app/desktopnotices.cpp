// The desktop's own notices, as NoticeSender::ofDesktop() gives them.
#include "answernotice.h"

#include <QCoreApplication>
#include <QHash>

#if defined(LUMORA_DESKTOP_DBUS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#elif defined(LUMORA_TRAY_NOTICES)
#include <QGuiApplication>
#include <QSystemTrayIcon>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// Q_MOC_RUN: moc, which is not given the file's own definitions, sees the class too.
#if defined(LUMORA_DESKTOP_DBUS) || defined(Q_MOC_RUN)
const QString kService = u"org.freedesktop.Notifications"_s;
const QString kPath = u"/org/freedesktop/Notifications"_s;
const QString kInterface = u"org.freedesktop.Notifications"_s;

// The desktop's notification service: Notify with a "default" action, which the service invokes
// when the notice itself is clicked.
class NotificationService : public NoticeSender {
    Q_OBJECT

public:
    explicit NotificationService(QObject *parent)
        : NoticeSender(parent) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.connect(kService, kPath, kInterface, u"ActionInvoked"_s, this,
                    SLOT(actionInvoked(uint, QString)));
        bus.connect(kService, kPath, kInterface, u"NotificationClosed"_s, this,
                    SLOT(notificationClosed(uint, uint)));
    }

    void send(const QString &title, const QString &text, const QString &sessionId) override {
        QDBusMessage notify =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, u"Notify"_s);
        // The body may be read as markup by the service.
        notify << QCoreApplication::applicationName() << uint(0) << QStringLiteral(LUMORA_APP_ID)
               << title << text.toHtmlEscaped() << QStringList{u"default"_s, tr("Open")}
               << QVariantMap{{u"desktop-entry"_s, QStringLiteral(LUMORA_APP_ID)},
                              {u"category"_s, u"im.received"_s}}
               << int(-1);
        auto *watcher =
            new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(notify), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, sessionId](QDBusPendingCallWatcher *call) {
                    const QDBusPendingReply<uint> reply = *call;
                    if (!reply.isError())
                        _shown.insert(reply.value(), sessionId);
                    call->deleteLater();
                });
    }

private Q_SLOTS:
    void actionInvoked(uint id, const QString &action) {
        const auto shown = _shown.constFind(id);
        if (shown != _shown.cend() && action == u"default"_s)
            Q_EMIT clicked(*shown);
    }
    void notificationClosed(uint id, uint) { _shown.remove(id); }

private:
    // The notices on screen, by the service's id: the conversation each tells of.
    QHash<uint, QString> _shown;
};
#endif

#if defined(LUMORA_TRAY_NOTICES)
// The tray's balloon, where the desktop has no notification service to ask.
class TrayNotices : public NoticeSender {
public:
    explicit TrayNotices(QObject *parent)
        : NoticeSender(parent)
        , _icon(QGuiApplication::windowIcon(), this) {
        connect(&_icon, &QSystemTrayIcon::messageClicked, this,
                [this] { Q_EMIT clicked(_lastSessionId); });
    }

    void send(const QString &title, const QString &text, const QString &sessionId) override {
        _lastSessionId = sessionId;
        _icon.setToolTip(QGuiApplication::applicationDisplayName());
        _icon.show();
        _icon.showMessage(title, text, QSystemTrayIcon::Information);
    }

private:
    QSystemTrayIcon _icon;
    // A balloon replaces the one before: a click is on the last.
    QString _lastSessionId;
};
#endif

// Nowhere to show a notice.
class NoNotices : public NoticeSender {
public:
    using NoticeSender::NoticeSender;
    void send(const QString &, const QString &, const QString &) override {}
};

} // namespace

NoticeSender *NoticeSender::ofDesktop(QObject *parent) {
#if defined(LUMORA_DESKTOP_DBUS)
    return new NotificationService(parent);
#elif defined(LUMORA_TRAY_NOTICES)
    if (QSystemTrayIcon::isSystemTrayAvailable())
        return new TrayNotices(parent);
    return new NoNotices(parent);
#else
    return new NoNotices(parent);
#endif
}

#if defined(LUMORA_DESKTOP_DBUS)
#include "desktopnotices.moc"
#endif

/*
 * Decides whether the desktop is dark and signals when that changes. The base class joins two
 * sources: an explicit preference, and the lightness of the application's palette when there is
 * none. The subclasses only supply the preference, from the desktop portal over D-Bus or from the
 * Windows registry, and hand it to setPreference, which leads to update, the one place that
 * changes `_dark` after construction. ofDesktop picks the class at build time.
 */
#include "systemtheme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

#if defined(LUMORA_DESKTOP_DBUS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#elif defined(Q_OS_WIN)
#include <QSettings>
#endif

using namespace Qt::Literals::StringLiterals;

SystemTheme::SystemTheme(QObject *parent)
    : QObject(parent)
    , _dark(paletteIsDark()) {
    // A filter on the application object sees the events of its other objects too, hence the test
    // of `watched` in eventFilter.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

void SystemTheme::setPreference(Preference preference) {
    _preference = preference;
    update();
}

// The portal's color-scheme values; 0 and unknown numbers count as no preference.
SystemTheme::Preference SystemTheme::fromColorScheme(uint value) {
    switch (value) {
    case 1:
        return Preference::Dark;
    case 2:
        return Preference::Light;
    default:
        return Preference::None;
    }
}

bool SystemTheme::paletteIsDark() {
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 1: a window colour of #202020 gives about 0.13 and counts as dark.
    return window.lightnessF() < 0.5;
}

bool SystemTheme::eventFilter(QObject *watched, QEvent *event) {
    if (watched == QCoreApplication::instance() &&
        (event->type() == QEvent::ApplicationPaletteChange ||
         event->type() == QEvent::ApplicationStateChange)) {
        // The stored preference is read first, so that update decides on the current one. update
        // is still needed after it: with no preference, the palette alone may have changed.
        readAgain();
        update();
    }
    return QObject::eventFilter(watched, event);
}

void SystemTheme::update() {
    const bool dark =
        _preference == Preference::None ? paletteIsDark() : _preference == Preference::Dark;
    if (_dark == dark)
        return;
    _dark = dark;
    Q_EMIT darkChanged();
}

namespace {

// Q_MOC_RUN: moc, which is not given the file's own definitions, sees the class too.
#if defined(LUMORA_DESKTOP_DBUS) || defined(Q_MOC_RUN)
const QString kPortalService = u"org.freedesktop.portal.Desktop"_s;
const QString kPortalPath = u"/org/freedesktop/portal/desktop"_s;
const QString kPortalSettings = u"org.freedesktop.portal.Settings"_s;
const QString kAppearance = u"org.freedesktop.appearance"_s;
const QString kColorScheme = u"color-scheme"_s;
// A portal that does not answer by then is taken as none: the palette decides.
constexpr int kPortalWait = 500;

// The desktop portal's settings: read once at start, then its SettingChanged signal.
class PortalTheme : public SystemTheme {
    Q_OBJECT

public:
    explicit PortalTheme(QObject *parent)
        : SystemTheme(parent) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        // Subscribed before the question is sent, so a change made while the answer is on its way
        // is not missed.
        bus.connect(kPortalService, kPortalPath, kPortalSettings, u"SettingChanged"_s, this,
                    SLOT(settingChanged(QString, QString, QDBusVariant)));
        ask(bus, u"ReadOne"_s);
    }

private:
    // ReadOne answers the value itself; the older Read, which portals before it have, the value
    // wrapped in one more variant. Asked without waiting: the palette decides until the answer.
    void ask(QDBusConnection &bus, const QString &method) {
        QDBusMessage question =
            QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalSettings, method);
        question << kAppearance << kColorScheme;
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(question, kPortalWait), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, method](QDBusPendingCallWatcher *answered) {
                    // Deleted later, as this runs inside the watcher's own signal.
                    answered->deleteLater();
                    const QDBusMessage answer = answered->reply();
                    if (answer.type() == QDBusMessage::ReplyMessage &&
                        !answer.arguments().isEmpty()) {
                        take(answer.arguments().constFirst());
                    } else if (method == u"ReadOne"_s) {
                        // Any failure of ReadOne, a timeout included, leads here. A failed Read is
                        // not followed by another question, so at most two are sent.
                        QDBusConnection bus = QDBusConnection::sessionBus();
                        ask(bus, u"Read"_s);
                    }
                });
    }

private Q_SLOTS:
    // Connected through the SLOT text in the constructor, so the parameter types must stay in step
    // with it.
    void settingChanged(const QString &ns, const QString &key, const QDBusVariant &value) {
        // The signal covers the portal's other settings as well.
        if (ns == kAppearance && key == kColorScheme)
            take(value.variant());
    }

private:
    void take(QVariant value) {
        // Unwraps however many layers there are, so both methods and the signal can share this: a
        // 1 inside two variants ends as 1, which is Dark.
        while (value.metaType() == QMetaType::fromType<QDBusVariant>())
            value = value.value<QDBusVariant>().variant();
        bool isNumber = false;
        const uint scheme = value.toUInt(&isNumber);
        // A value that is no number clears the preference, and the palette decides again.
        setPreference(isNumber ? fromColorScheme(scheme) : Preference::None);
    }
};
#elif defined(Q_OS_WIN)
// The registry's choice for applications, read again when the palette changes and when the
// application comes back to the front.
class RegistryTheme : public SystemTheme {
public:
    explicit RegistryTheme(QObject *parent)
        : SystemTheme(parent) {
        // Gives the preference its first value; later reads come through readAgain.
        read();
    }

protected:
    void readAgain() override { read(); }

private:
    void read() {
        const QSettings personalize(
            u"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"_s,
            QSettings::NativeFormat);
        // A missing value is invalid and leaves the choice to the palette; 0 means dark, another
        // number light.
        const QVariant light = personalize.value(u"AppsUseLightTheme"_s);
        setPreference(!light.isValid()     ? Preference::None
                      : light.toInt() == 0 ? Preference::Dark
                                           : Preference::Light);
    }
};
#endif

} // namespace

// Without D-Bus support and outside Windows, the plain base class follows the palette alone.
SystemTheme *SystemTheme::ofDesktop(QObject *parent) {
#if defined(LUMORA_DESKTOP_DBUS)
    return new PortalTheme(parent);
#elif defined(Q_OS_WIN)
    return new RegistryTheme(parent);
#else
    return new SystemTheme(parent);
#endif
}

#if defined(LUMORA_DESKTOP_DBUS)
#include "systemtheme.moc"
#endif

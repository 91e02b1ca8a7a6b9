#pragma once

#include <QObject>

// Whether the desktop prefers dark windows. Where the desktop states a preference, that: the
// settings portal's "color-scheme" on Linux (read at start, then followed as it changes), the
// registry's AppsUseLightTheme on Windows. Otherwise, and where the desktop states none, the
// lightness of the platform palette's window colour, followed as the palette changes.
class SystemTheme : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)

public:
    enum class Preference { None, Dark, Light };

    // Knows only the preference it is given (none at first) and the palette.
    explicit SystemTheme(QObject *parent = nullptr);
    // Asks the desktop, and follows it.
    static SystemTheme *ofDesktop(QObject *parent = nullptr);

    bool isDark() const { return _dark; }
    Preference preference() const { return _preference; }
    void setPreference(Preference preference);

    // The portal's "color-scheme": 1 prefers dark, 2 prefers light, 0 (or anything else) states
    // no preference.
    static Preference fromColorScheme(uint value);
    // The platform palette's window colour is a dark one.
    static bool paletteIsDark();

Q_SIGNALS:
    void darkChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The palette changed, or the application came back to the front: a source that is not told
    // of changes reads its setting again.
    virtual void readAgain() {}

private:
    void update();

    Preference _preference = Preference::None;
    bool _dark = false;
};

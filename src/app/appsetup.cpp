#include "appsetup.h"

#include "premiumtheme.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QQuickStyle>

using namespace Qt::Literals::StringLiterals;

void setApplicationIdentity() {
    QGuiApplication::setApplicationName(u"Lumora AI Chat"_s);
    QGuiApplication::setApplicationDisplayName(u"Lumora AI Chat"_s);
    QGuiApplication::setApplicationVersion(QStringLiteral(LUMORA_VERSION));
    QGuiApplication::setOrganizationName(u"Lumora"_s);
    QGuiApplication::setDesktopFileName(QStringLiteral(LUMORA_APP_ID));
}

void setUpApplication(QGuiApplication &app) {
    setApplicationIdentity();
    app.setWindowIcon(QIcon(u":/icons/lumora-chat.svg"_s));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    for (const auto *file :
         {"InterTight_400Regular", "InterTight_500Medium", "InterTight_600SemiBold",
          "InterTight_700Bold", "InterTight_800ExtraBold", "FiraCode-Regular",
          "MaterialIcons-Regular"})
        QFontDatabase::addApplicationFont(u":/fonts/"_s + QLatin1StringView(file) + u".ttf"_s);
    // Emoji are drawn from a colour emoji font: it is the first fallback of the text faces, ahead
    // of the fonts the system would try (a code face among them holds a monochrome globe).
    for (const auto &face : {u"Inter Tight"_s, u"Fira Code"_s})
        QFont::insertSubstitutions(
            face, {u"Noto Color Emoji"_s, u"Segoe UI Emoji"_s, u"Apple Color Emoji"_s});
    QFont font(u"Inter Tight"_s);
    font.setWeight(QFont::Normal);
    app.setFont(font);

    // A style whose controls take the palette's colours without platform decoration.
    QQuickStyle::setStyle(u"Basic"_s);
    PremiumTheme::setPalette(PremiumThemePalette::light);
}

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
    QFont font(u"Inter Tight"_s);
    font.setWeight(QFont::Normal);
    app.setFont(font);

    // A style whose controls take the palette's colours without platform decoration.
    QQuickStyle::setStyle(u"Basic"_s);
    PremiumTheme::setPalette(PremiumThemePalette::light);
}

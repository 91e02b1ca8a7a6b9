#include "appsetup.h"
#include "commandline.h"
#include "firstframe.h"
#include "premiumtheme.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[]) {
    setApplicationIdentity();
    answerInformationOptions(argc, argv);
    QGuiApplication app(argc, argv);
    applyCommandLine(app);
    PremiumTheme::setPalette(PremiumThemePalette::light);
    setUpApplication(app);

    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(EXIT_FAILURE); }, Qt::QueuedConnection);
    engine.load(QUrl(u"qrc:/Lumora/app/Main.qml"_s));
    if (engine.rootObjects().isEmpty())
        return EXIT_FAILURE;
    reportFirstFrame(engine);
    return app.exec();
}

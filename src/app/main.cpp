#include "appsetup.h"
#include "commandline.h"
#include "firstframe.h"
#include "largebuffer.h"
#include "preferencestore.h"
#include "premiumtheme.h"
#include "sessionspreload.h"
#include "settingsfolder.h"
#include "singleinstance.h"
#include "statestore.h"
#include "uilanguage.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#if defined(LUMORA_TRAY_NOTICES)
#include <QApplication>
#endif
#include <QWindow>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[]) {
    growHeapsInLargeSteps();
    setApplicationIdentity();
    answerInformationOptions(argc, argv);
#if defined(LUMORA_TRAY_NOTICES)
    QApplication app(argc, argv); // the tray's notices are widgets
#else
    QGuiApplication app(argc, argv);
#endif
    applyCommandLine(app);
    // The screen speaks the system's language where the app has it.
    useUiLanguage();
    PremiumTheme::setPalette(PremiumThemePalette::light);
    // One running copy per settings folder: a second launch brings the first to the front.
    SingleInstance instance(settingsFolder());
    if (!instance.claim())
        return EXIT_SUCCESS;
    // The saved conversations are read and parsed while the fonts are loaded and the window is
    // made.
    beginSessionsPreload(PreferenceStore::defaultPath());
    setUpApplication(app);

    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(EXIT_FAILURE); }, Qt::QueuedConnection);
    engine.load(QUrl(u"qrc:/Lumora/app/Main.qml"_s));
    if (engine.rootObjects().isEmpty())
        return EXIT_FAILURE;
    QObject::connect(&instance, &SingleInstance::activationRequested, &engine, [&engine] {
        if (auto *window = qobject_cast<QWindow *>(engine.rootObjects().constFirst())) {
            window->show();
            window->raise();
            window->requestActivate();
        }
    });
    reportFirstFrame(engine);
    const int code = app.exec();
    // The user chose to leave rather than wait for a save: its thread is not waited for. The
    // file on disk is the one before that save, whole.
    const auto *store = engine.rootObjects().constFirst()->findChild<StateStore *>();
    if (store && store->leftBeforeSaved())
        std::_Exit(code);
    return code;
}

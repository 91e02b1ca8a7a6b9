#include "commandline.h"

#include "settingsfolder.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QCommandLineOption &configDirOption() {
    static const QCommandLineOption option(
        u"config-dir"_s,
        u"Keep the settings and conversations in <dir> instead of the per-user folder."_s,
        u"dir"_s);
    return option;
}

std::unique_ptr<QCommandLineParser> makeParser() {
    auto parser = std::make_unique<QCommandLineParser>();
    parser->setApplicationDescription(
        u"A desktop chat client for model servers that speak the Ollama protocol."_s);
    parser->addHelpOption();
    parser->addVersionOption();
    parser->addOption(configDirOption());
    return parser;
}

} // namespace

void answerInformationOptions(int argc, char *argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // The window system's own options (-platform and the like) are not known here; they are
    // read by the application object later. Only the two questions are answered now.
    const auto parser = makeParser();
    parser->parse(arguments);
    const bool help = parser->isSet(u"help"_s);
    if (!help && !parser->isSet(u"version"_s))
        return;
    // A plain application object gives the usage line the program's name; it needs no display.
    const QCoreApplication probe(argc, argv);
    if (help)
        parser->showHelp();
    parser->showVersion();
}

void applyCommandLine(const QCoreApplication &app) {
    const auto parser = makeParser();
    parser->process(app);
    setSettingsFolder(parser->value(configDirOption()));
}

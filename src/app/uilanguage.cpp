#include "uilanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Where the build puts the compiled translations, lumora_<name>.qm.
const QString kFolder = u":/i18n"_s;
const QString kPrefix = u"lumora_"_s;

std::unique_ptr<QTranslator> &installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

QStringList uiTranslations() {
    QStringList names;
    for (const QString &file : QDir(kFolder).entryList({kPrefix + u"*.qm"_s}, QDir::Files))
        names.append(file.mid(kPrefix.size()).chopped(3));
    return names;
}

QString useUiLanguage(const QStringList &languages) {
    if (auto &old = installed()) {
        QCoreApplication::removeTranslator(old.get());
        old.reset();
    }
    for (const QString &language : languages) {
        const QLocale locale(language);
        // Qt's "C" locale is what an unknown name gives: it names no language to look for.
        if (locale.language() == QLocale::C)
            continue;
        if (locale.language() == QLocale::English)
            return {};
        // Tries the name and its shorter forms, "de-AT" then "de"; "zh-TW" does not reach the
        // simplified "zh_CN".
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(locale, u"lumora"_s, u"_"_s, kFolder))
            continue;
        const QString file = QFileInfo(translator->filePath()).completeBaseName();
        QCoreApplication::installTranslator(translator.get());
        installed() = std::move(translator);
        return file.mid(kPrefix.size());
    }
    return {};
}

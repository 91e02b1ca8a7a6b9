#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The language of the screen's texts. What is sent to a server or saved stays in English
// whatever is chosen here.

// Installs the translation of the first of `languages` (BCP 47 names, most wanted first) that the
// app has one for, after taking out one installed before; English, the language the texts are
// written in, ends the search. Returns the name of the translation installed ("de", "zh_CN"), or
// an empty string for English.
QString useUiLanguage(const QStringList &languages = QLocale::system().uiLanguages());

// The translations the app carries, by name ("de", "zh_CN").
QStringList uiTranslations();

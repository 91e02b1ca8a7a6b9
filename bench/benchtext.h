#pragma once

#include <QString>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

// A message of at least `characters` characters of words that look like prose and code (Markdown,
// accents, an emoji, quotes, line breaks), chosen by the fixed sequence `seed` carries on.
inline QString benchMessageText(quint32 &seed, bool user, int characters) {
    static const QStringList words{
        u"the"_s,     u"parser"_s, u"keeps"_s,      u"a"_s,          u"small"_s,    u"stack"_s,
        u"of"_s,      u"open"_s,   u"blocks;"_s,    u"when"_s,       u"line"_s,     u"closes"_s,
        u"one"_s,     u"it"_s,     u"pops"_s,       u"`finish()`"_s, u"**bold**"_s, u"über"_s,
        u"naïve"_s,   u"😀"_s,      u"\"quoted\""_s, u"path\\to"_s,   u"\n"_s,       u"model"_s,
        u"context"_s, u"window"_s, u"reply"_s,      u"stream"_s,     u"token"_s,    u"cache"_s};
    QString text = user ? u"Question: "_s : u"Answer: "_s;
    while (text.size() < characters) {
        seed = seed * 1664525u + 1013904223u;
        text += words.at(int((seed >> 8) % quint32(words.size())));
        text += u' ';
    }
    return text;
}

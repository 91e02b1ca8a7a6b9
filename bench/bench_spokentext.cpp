// What the name a screen reader announces for a message costs, against the message's length.
// The list makes a name for every message item it builds, and the streaming reply one per frame
// while its start grows. Target: the same cost for a reply of a line and one of a megabyte,
// under 0.5 ms a name (a thirtieth of a frame).
#include "spokentext.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

QString reply(qsizetype length) {
    const QString piece =
        u"Some **bold** text with a [link](https://example.invalid/) and `code`.\n\n"
        "```python\nprint('hello')\n```\n\n"_s;
    QString text;
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    return text;
}

double microsecondsPerName(const QString &content, bool isUser) {
    constexpr int rounds = 200;
    QList<double> times;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        const QString name = SpokenText::ofMessage(content, isUser);
        times.append(double(timer.nsecsElapsed()) / 1000.0);
        if (name.isEmpty())
            return -1;
    }
    std::sort(times.begin(), times.end());
    return times.at(rounds / 2);
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    std::printf("Name of a message, median of 200 (target: flat, <= 500 us)\n");
    for (const qsizetype length : {80, 1'000, 10'000, 1'000'000}) {
        const QString content = reply(length);
        std::printf("  %8lld characters   reply %8.1f us   user %8.1f us\n",
                    static_cast<long long>(length), microsecondsPerName(content, false),
                    microsecondsPerName(content, true));
    }
    return 0;
}

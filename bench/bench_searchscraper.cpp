// Scraping titles off a results page: time against page size, for large real-looking pages and
// for hostile markup that makes a backtracking engine quadratic. Prints figures; asserts nothing.
#include "referencetitlepatterns.h"
#include "searchscraper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

QTextStream out(stdout);

double millis(const std::function<void()> &work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The five patterns run by PCRE2 (JIT), the same matches a backtracking ECMAScript engine finds.
QStringList backtrackingTitles(const QString &page) {
    for (const QRegularExpression &pattern : referenceTitlePatterns()) {
        QStringList titles;
        auto it = pattern.globalMatch(page);
        for (int seen = 0; seen < 3 && it.hasNext(); ++seen) {
            const QString title = it.next().captured(1).trimmed();
            if (title.size() > 10 && !title.contains(u"DuckDuckGo"_s))
                titles.append(title);
        }
        if (!titles.isEmpty())
            return titles;
    }
    return {};
}

void row(const QString &name, const QString &page, bool withReference) {
    const double scan = millis([&] { (void)scrapeResultTitles(page); });
    out << qSetFieldWidth(44) << Qt::left << name << qSetFieldWidth(0) << Qt::right
        << qSetFieldWidth(10) << page.size() / 1024 << qSetFieldWidth(0) << " Ki units  scan "
        << qSetFieldWidth(9) << QString::number(scan, 'f', 2) << qSetFieldWidth(0) << " ms";
    if (withReference) {
        const double reference = millis([&] { (void)backtrackingTitles(page); });
        out << "  backtracking " << qSetFieldWidth(10) << QString::number(reference, 'f', 2)
            << qSetFieldWidth(0) << " ms";
    }
    out << Qt::endl;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QFile file(QStringLiteral(LUMORA_SEARCH_FIXTURES) + u"/results-page.html"_s);
    if (!file.open(QIODevice::ReadOnly)) {
        out << "results page fixture missing" << Qt::endl;
        return 1;
    }
    const QString real = QString::fromUtf8(file.readAll());
    // The same markup with no closing tag a title pattern needs: every pattern scans it all.
    QString untitled = real;
    untitled.replace(u"</a>"_s, u"</x>"_s).replace(u"</h"_s, u"</x"_s);

    out << "Real results page (34 KB), repeated:" << Qt::endl;
    for (int copies : {1, 30, 300}) {
        row(u"titles found at once x%1"_s.arg(copies), real.repeated(copies), true);
        row(u"no title anywhere x%1"_s.arg(copies), untitled.repeated(copies), true);
    }

    out << Qt::endl << "Hostile markup (a run of starts before one '>'):" << Qt::endl;
    for (int copies : {2000, 8000, 32000}) {
        const bool reference = copies <= 8000; // the backtracking engine takes seconds beyond
        row(u"<a class=\"result\" x%1"_s.arg(copies),
            u"<a class=\"result\" "_s.repeated(copies) + u">x</b>"_s, reference);
        row(u"class=\" then xtitle x%1"_s.arg(copies),
            u"class=\""_s + u"xtitle"_s.repeated(copies) + u">x</b>"_s, reference);
        row(u"class=\"title\" x%1"_s.arg(copies),
            u"class=\"title\" "_s.repeated(copies) + u">x</b>"_s, reference);
    }
    return 0;
}

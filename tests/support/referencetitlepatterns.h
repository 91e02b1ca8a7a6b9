#pragma once

#include <QRegularExpression>

#include <array>

// The five result-title patterns as an ECMAScript engine reads them, run by PCRE2 (which agrees
// with ECMAScript on these): the reference the direct scan of a results page must reproduce, and
// the backtracking engine it is measured against.
inline const std::array<QRegularExpression, 5> &referenceTitlePatterns() {
    using namespace Qt::Literals::StringLiterals;
    static const std::array<QRegularExpression, 5> patterns{
        QRegularExpression(u"class=\"result__title\"[^>]*>([^<]+)</a>"_s),
        QRegularExpression(u"class=\"result__a\"[^>]*>([^<]+)</a>"_s),
        QRegularExpression(u"class=\"[^\\\"]*title[^\\\"]*\"[^>]*>([^<]+)</a>"_s),
        QRegularExpression(u"<a[^>]*class=\"[^\\\"]*result[^\\\"]*\"[^>]*>([^<]+)</a>"_s),
        QRegularExpression(u"<h[1-6][^>]*>([^<]+)</h[1-6]>"_s),
    };
    return patterns;
}

/*
 * Checks that code highlighting stays readable and distinguishable in the light and dark themes.
 * The helpers composite translucent layers into the opaque colour seen on screen and compute the
 * WCAG contrast of a text colour against it. One test applies them to every style of both
 * palettes, the other compares the styles of each scheme with one another.
 */
#include "codescheme.h"

#include <QColor>
#include <QTest>

#include <cmath>

namespace {

// Turns an sRGB channel, scaled to 0..1, into linear light: 10/255 (0.0392) still takes the
// straight part, 11/255 (0.0431) the power curve.
double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// WCAG's relative luminance and contrast ratio.
double luminance(QRgb c) {
    return 0.2126 * channel(qRed(c) / 255.0) + 0.7152 * channel(qGreen(c) / 255.0) +
           0.0722 * channel(qBlue(c) / 255.0);
}

// The order of the arguments does not matter. The ratio runs from 1 for equal luminance to 21 for
// black on white: 1.05 / 0.05.
double contrast(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` drawn over `bottom`, as the window composites them.
QRgb over(QRgb top, QRgb bottom) {
    // White with alpha 128 over black gives 255 * 128/255 = 128 per channel. The result is opaque,
    // `bottom` being taken as opaque too.
    const double a = qAlpha(top) / 255.0;
    const auto mix = [a](int t, int b) { return int(std::lround(t * a + b * (1 - a))); };
    return qRgb(mix(qRed(top), qRed(bottom)), mix(qGreen(top), qGreen(bottom)),
                mix(qBlue(top), qBlue(bottom)));
}

} // namespace

class CodeSchemeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyColourReadsOnTheCodeCard_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("style");
        for (bool dark : {false, true})
            for (int style = 0; style < codeStyleCount; ++style)
                QTest::addRow("%s, style %d", dark ? "dark" : "light", style) << dark << style;
    }

    void everyColourReadsOnTheCodeCard() {
        QFETCH(bool, dark);
        QFETCH(int, style);
        const PremiumThemePalette &palette =
            dark ? PremiumThemePalette::dark : PremiumThemePalette::light;
        const QRgb colour = CodeScheme::of(palette).colour(CodeStyle(style));
        // luminance() ignores alpha, so the ratio below only holds for an opaque text colour.
        QCOMPARE(qAlpha(colour), 255);
        // The card is drawn in a reply bubble, over the window's background.
        for (QRgb under :
             {palette.backgroundPrimary, over(palette.aiBubble, palette.backgroundPrimary)}) {
            const QRgb card = over(palette.cardGlass, under);
            const double ratio = contrast(colour, card);
            // 4.5 is WCAG's AA minimum for normal-sized text. The unrounded ratio is compared, so
            // 4.498 fails although the message prints 4.50.
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                  .arg(QColor(colour).name(), QColor(card).name())
                                                  .arg(ratio, 0, 'f', 2)));
        }
    }

    void theStylesLookApart() {
        // Apart from the pairs meant to look alike, no two styles of a scheme share a colour.
        for (const CodeScheme *scheme : {&CodeScheme::light, &CodeScheme::dark}) {
            // Fresh for each scheme: light and dark may share a colour.
            QSet<QRgb> seen;
            for (int style = 0; style < codeStyleCount; ++style) {
                if (CodeStyle(style) == CodeStyle::Addition)
                    continue; // drawn as strings are
                QVERIFY2(!seen.contains(scheme->colours[size_t(style)]),
                         qPrintable(QString::number(style)));
                seen.insert(scheme->colours[size_t(style)]);
            }
        }
    }
};

QTEST_GUILESS_MAIN(CodeSchemeTest)
#include "tst_codescheme.moc"

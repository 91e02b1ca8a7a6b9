/*
 * Builds styled rich text from Markdown in passes over one local document, and their order
 * matters. Images are swapped for text before styling, so that alt text is styled like the words
 * around it. Character and block formats are rebuilt from the parsed ones, and tables get their
 * grid last. The caller receives a copy of the content, which outlives the local document.
 */
#include "safemarkdown.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

using namespace SafeMarkdown;

namespace {

// A document that never loads what it is asked for: not from the network, not from disk.
class InertDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

// Space between two runs of a reply, the gap between paragraphs; see reply pieces in QML.
constexpr qreal runGap = 6;

struct TextStyle {
    int weight;
    int pixelSize;
};

// Sizes are pixels before scaling; applyStyles multiplies them by the text scale. It asks only for
// levels above zero, so the default serves level 6.
TextStyle headingStyle(int level) {
    switch (level) {
    case 1:
        return {700, 20};
    case 2:
        return {600, 18};
    case 3:
        return {600, 16};
    case 4:
        return {600, 16};
    case 5:
        return {600, 15};
    default:
        return {600, 14};
    }
}

// Tables are themselves child frames and can sit inside other frames, so the walk goes down into
// each child, table or not.
void styleTables(QTextFrame *frame, const Colors &colors) {
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child)) {
            QTextTableFormat f = table->format();
            f.setBorder(1);
            f.setBorderBrush(colors.rule);
            f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setBorderCollapse(true);
            f.setCellSpacing(0);
            f.setCellPadding(6);
            table->setFormat(f);
        }
        styleTables(child, colors);
    }
}

void parseInto(QTextDocument &document, const QString &markdown) {
    // No layout exists yet, so nothing is measured (and no image looked up) while parsing.
    document.setMarkdown(markdown,
                         QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                         QTextDocument::MarkdownNoHTML));
}

// Works in two passes, since editing during the walk would upset the iterators. No image may
// remain, because the document the text is copied to need not refuse to load as this one does.
void replaceImagesWithAltText(QTextDocument &document) {
    struct Image {
        int position;
        QString alt;
        QTextCharFormat format;
    };
    QList<Image> images;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat())
                continue;
            const QString alt = format.stringProperty(QTextFormat::ImageAltText);
            // The format loses what makes it an image and keeps the rest, so an image inside a
            // link becomes alt text that is still a link.
            format.setObjectType(QTextFormat::NoObject);
            for (int p :
                 {QTextFormat::ImageName, QTextFormat::ImageAltText, QTextFormat::ImageTitle,
                  QTextFormat::ImageWidth, QTextFormat::ImageHeight, QTextFormat::ImageQuality})
                format.clearProperty(p);
            // One object character per image; a fragment may hold several alike.
            for (int i = 0; i < fragment.length(); ++i)
                images.append({fragment.position() + i, alt, format});
        }
    }
    QTextCursor cursor(&document);
    // Back to front, so that a change of length moves no position still to be visited. With images
    // at 3 and 8, putting a three-letter text at 3 first would push the second image to 10.
    for (auto it = images.crbegin(); it != images.crend(); ++it) {
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + 1, QTextCursor::KeepAnchor);
        if (it->alt.isEmpty())
            cursor.removeSelectedText();
        else
            cursor.insertText(it->alt, it->format);
    }
}

void applyStyles(QTextDocument &document, const Colors &colors, qreal textScale) {
    // Rounds to whole pixels: at a scale of 1.25, 15 gives 18.75 and so 19.
    const auto scaled = [textScale](int pixels) { return int(std::lround(pixels * textScale)); };
    // Collected first and applied after: changing formats while walking them would merge and
    // split the fragments under the walk.
    struct BlockChange {
        int position;
        QTextBlockFormat format;
    };
    struct CharChange {
        int position;
        int length;
        QTextCharFormat format;
    };
    QList<BlockChange> blockChanges;
    QList<CharChange> charChanges;
    const QTextBlock first = document.begin();
    const QTextBlock last = document.lastBlock();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        QTextBlockFormat blockFormat = b.blockFormat();
        const int level = blockFormat.headingLevel();
        if (level > 0) {
            blockFormat.setTopMargin(level <= 2 ? 12 : 10);
            blockFormat.setBottomMargin(4);
        }
        // The runs of a reply stand `runGap` apart; margins at the edges only add what is more.
        if (b == first)
            blockFormat.setTopMargin(std::max<qreal>(0, blockFormat.topMargin() - runGap));
        // A level 2 heading that opens the text keeps 12 - 6 = 6 above it; one that closes it gets
        // max(0, 4 - 6) = 0 below. A lone block is both first and last, so both cuts apply.
        if (b == last)
            blockFormat.setBottomMargin(std::max<qreal>(0, blockFormat.bottomMargin() - runGap));
        if (blockFormat != b.blockFormat())
            blockChanges.append({b.position(), blockFormat});

        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            format.clearProperty(QTextFormat::FontPointSize);
            format.clearProperty(QTextFormat::FontSizeAdjustment);
            // Tested before the heading level, so code wins: in a level 1 heading at scale 1 the
            // words are 20 pixels at weight 700, while code among them is 15 at normal weight.
            if (format.fontFixedPitch() || format.hasProperty(QTextFormat::FontFamilies)) {
                // Inline code and code inside the Markdown: the application's monospace face.
                format.setFontFamilies(QStringList{u"Fira Code"_s, u"monospace"_s});
                format.setProperty(QTextFormat::FontPixelSize, scaled(15));
                format.setFontWeight(QFont::Normal);
                format.setFontStyleStrategy(QFont::PreferNoShaping); // as in code blocks
            } else if (level > 0) {
                const TextStyle style = headingStyle(level);
                format.setProperty(QTextFormat::FontPixelSize, scaled(style.pixelSize));
                format.setFontWeight(style.weight);
            } else {
                format.setProperty(QTextFormat::FontPixelSize, scaled(16));
                // Body text keeps two weights: 700 and above become Bold, anything lighter, such
                // as the default 400, becomes Medium.
                format.setFontWeight(format.fontWeight() >= QFont::Bold ? QFont::Bold
                                                                        : QFont::Medium);
            }
            if (format.isAnchor()) {
                format.setForeground(colors.link);
                format.setFontUnderline(true);
            }
            charChanges.append({fragment.position(), fragment.length(), format});
        }
    }
    QTextCursor cursor(&document);
    // Format changes add and remove no characters, so the collected positions stay valid in
    // forward order.
    for (const auto &c : blockChanges) {
        cursor.setPosition(c.position);
        cursor.setBlockFormat(c.format);
    }
    for (const auto &c : charChanges) {
        cursor.setPosition(c.position);
        cursor.setPosition(c.position + c.length, QTextCursor::KeepAnchor);
        // This replaces the whole format of the range. Italics and link targets survive because
        // the stored format began as a copy of the old one.
        cursor.setCharFormat(c.format);
    }
    styleTables(document.rootFrame(), colors);
}

} // namespace

QTextDocumentFragment SafeMarkdown::toFragment(const QString &markdown, const Colors &colors,
                                               qreal textScale) {
    InertDocument document;
    parseInto(document, markdown);
    replaceImagesWithAltText(document);
    applyStyles(document, colors, textScale);
    return QTextDocumentFragment(&document);
}

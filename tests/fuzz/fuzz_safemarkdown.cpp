// A reply's Markdown made safe and shown as the reply's text view shows it: parsed into a
// fragment, then inserted into the shown document in one edit. Properties: the shown document
// holds no image and no format naming an image or background to load, and laying it out asks
// for no resource.
#include "fuzzcheck.h"
#include "safemarkdown.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFormat>

namespace {

// The shown document, counting what it is asked to load.
class WatchedDocument : public QTextDocument {
public:
    int resourcesAsked = 0;

protected:
    QVariant loadResource(int, const QUrl &) override {
        ++resourcesAsked;
        return {};
    }
};

bool namesResource(const QTextFormat &format) {
    return format.isImageFormat() || format.hasProperty(QTextFormat::ImageName) ||
           format.hasProperty(QTextFormat::BackgroundImageUrl);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString markdown = QString::fromUtf8(fuzzBytes(data, size));
    const QTextDocumentFragment safe =
        SafeMarkdown::toFragment(markdown, {QColor(0x33, 0x66, 0xcc), QColor(0x88, 0x88, 0x88)});

    WatchedDocument shown;
    shown.setUndoRedoEnabled(false);
    QTextCursor cursor(&shown);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat({});
    cursor.setCharFormat({});
    cursor.insertFragment(safe);
    cursor.endEditBlock();

    for (const QTextFormat &format : shown.allFormats())
        FUZZ_CHECK(!namesResource(format));
    shown.setTextWidth(600);
    (void)shown.documentLayout()->documentSize();
    FUZZ_CHECK(shown.resourcesAsked == 0);
    FUZZ_CHECK(!shown.toHtml().contains(QLatin1String("<img")));
    return 0;
}

// A picked file's bytes as they reach the prompt. Properties: text detection never lets a NUL
// through; and however the text reads, its frame opens with "File: " and the name on one line,
// holds the text unchanged, and no line of the text can close the fence before the frame's own
// closing line (each CR and each LF counted as a line end, as Markdown may).
#include "filereading.h"
#include "fuzzcheck.h"
#include "prompt.h"

namespace {

// Whether `line` would close a fence of `length` backticks: up to three spaces, at least that
// many backticks, then nothing but spaces and tabs.
bool closes(QStringView line, qsizetype length) {
    qsizetype i = 0;
    while (i < line.size() && i < 3 && line[i] == u' ')
        ++i;
    qsizetype run = 0;
    while (i < line.size() && line[i] == u'`') {
        ++run;
        ++i;
    }
    if (run < length)
        return false;
    for (; i < line.size(); ++i) {
        if (line[i] != u' ' && line[i] != u'\t')
            return false;
    }
    return true;
}

void checkFrame(const QString &name, const QString &text) {
    const QString question = QStringLiteral("q");
    const QString framed = questionWithFiles({{name, text}}, question);
    FUZZ_CHECK(framed.startsWith(QStringLiteral("File: ")));
    FUZZ_CHECK(framed.endsWith(question));
    const qsizetype nameEnd = framed.indexOf(u'\n');
    FUZZ_CHECK(nameEnd > 0);
    FUZZ_CHECK(!framed.first(nameEnd).contains(u'\r'));
    const QString fence = fenceAround(text);
    FUZZ_CHECK(fence.size() >= 3);
    const qsizetype bodyStart = nameEnd + 1 + fence.size() + 1;
    FUZZ_CHECK(framed.mid(nameEnd + 1, fence.size() + 1) == fence + u'\n');
    FUZZ_CHECK(framed.mid(bodyStart, text.size()) == text);
    // The frame's closing line, then a blank line, then the question.
    const QString tail = fence + QStringLiteral("\n\n") + question;
    FUZZ_CHECK(framed.endsWith(tail));
    const qsizetype closing = framed.size() - tail.size();
    // Every line between the opening fence and the closing one.
    const QStringView inside = QStringView(framed).sliced(bodyStart, closing - bodyStart);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= inside.size(); ++i) {
        if (i == inside.size() || inside[i] == u'\n' || inside[i] == u'\r') {
            FUZZ_CHECK(!closes(inside.sliced(start, i - start), fence.size()));
            start = i + 1;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    const std::optional<QString> text = decodedText(bytes);
    if (text) {
        FUZZ_CHECK(!text->contains(QChar(0)));
        checkFrame(QStringLiteral("a.txt"), *text);
    }
    // Any text at all, and the bytes' first line as a name.
    const QString any = QString::fromLatin1(bytes);
    checkFrame(any.left(any.indexOf(u'\n') < 0 ? 16 : any.indexOf(u'\n') + 1), any);
    return 0;
}

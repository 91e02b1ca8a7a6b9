// A reply cut into code blocks and Markdown runs, as it is followed while it streams in and as it
// is set once finished. Properties: the fence scanner fed growing prefixes closes the same blocks
// as fed the whole text; the Markdown chunker fed growing prefixes finds the same run starts as
// fed the whole text in one go, and those of the complete text unless that holds a reference
// definition; and the reply's column followed through growing prefixes ends with the
// same pieces as followed from the whole text at once.
#include "fuzzcheck.h"
#include "markdownchunks.h"
#include "replycontentmodel.h"
#include "segments.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <vector>

namespace {

struct Row {
    bool isCode;
    QString body;
    QString language;
    bool hasLanguage;
    bool operator==(const Row &) const = default;
};

QList<Row> rows(const ReplyContentModel &model) {
    QList<Row> out;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex i = model.index(r);
        out.append({model.data(i, ReplyContentModel::IsCodeRole).toBool(),
                    model.data(i, ReplyContentModel::BodyRole).toString(),
                    model.data(i, ReplyContentModel::LanguageRole).toString(),
                    model.data(i, ReplyContentModel::HasLanguageRole).toBool()});
    }
    return out;
}

bool sameBlocks(const QList<FenceScanner::Block> &a, const QList<FenceScanner::Block> &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto &x, const auto &y) {
        return x.start == y.start && x.tagEnd == y.tagEnd && x.bodyEnd == y.bodyEnd &&
               x.end == y.end;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<qsizetype> cuts(in.ConsumeIntegralInRange<size_t>(0, 16));
    for (qsizetype &cut : cuts)
        cut = in.ConsumeIntegral<uint16_t>();
    const QString text = QString::fromStdString(in.ConsumeRemainingBytesAsString());
    for (qsizetype &cut : cuts)
        cut %= text.size() + 1;
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(text.size());

    FenceScanner wholeScanner;
    QList<FenceScanner::Block> wholeBlocks;
    wholeScanner.scan(text, wholeBlocks);

    FenceScanner scanner;
    QList<FenceScanner::Block> blocks;
    MarkdownChunker chunker;
    QList<qsizetype> runStarts;
    ReplyContentModel followed;
    for (qsizetype cut : cuts) {
        const QStringView prefix = QStringView(text).first(cut);
        scanner.scan(prefix, blocks);
        chunker.advance(prefix, runStarts);
        followed.follow(prefix);
    }
    FUZZ_CHECK(sameBlocks(blocks, wholeBlocks));
    FUZZ_CHECK(scanner.cursor() == wholeScanner.cursor());
    chunker.finish(text, runStarts);
    QList<qsizetype> inOneGo;
    MarkdownChunker().finish(text, inOneGo);
    FUZZ_CHECK(runStarts == inOneGo);
    // Knowing the complete text, a reference definition anywhere in it keeps it whole but for the
    // cuts of overlong lines; while it arrives, only a definition already read can (the finished
    // reply is set anew).
    const QList<qsizetype> complete = markdownRunStarts(text);
    FUZZ_CHECK(std::includes(inOneGo.cbegin(), inOneGo.cend(), complete.cbegin(), complete.cend()));

    ReplyContentModel atOnce;
    atOnce.follow(text);
    FUZZ_CHECK(rows(followed) == rows(atOnce));

    // The finished reply's pieces hold its code blocks as the one-pass segmentation finds them.
    ReplyContentModel finished;
    finished.setText(text);
    QList<Row> codeRows;
    for (const Row &row : rows(finished))
        if (row.isCode)
            codeRows.append(row);
    QList<Row> codeSegments;
    for (const ContentSegment &s : Reply::_parseMarkdownSegments(text))
        if (s.isCode)
            codeSegments.append(
                {true, s.body, s.language.value_or(QString()), s.language.has_value()});
    FUZZ_CHECK(codeRows == codeSegments);
    return 0;
}

// The streamed answer of a model server: its bytes go through the line reader and each line
// through the piece extraction, as the generation request does. Property: the same bytes cut
// anywhere, and at any number of places, give the same pieces, the same error and the same end.
#include "fuzzcheck.h"
#include "ndjsonstream.h"

#include <QList>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

struct Outcome {
    QList<QString> pieces;
    std::optional<QString> error;
    NdjsonLineReader::Result end = NdjsonLineReader::Result::Ok;
    bool operator==(const Outcome &) const = default;
};

// Reads `body` delivered in the parts between `cuts` (sorted positions), the way the generation
// request takes each arrival: empty lines skipped, the piece of a line taken also when it
// carries the server's error, and reading stopped at that error or at a body that cannot be read
// further, whichever comes first (what the reader says after the server's error is not heard).
Outcome readBody(QByteArrayView body, const std::vector<qsizetype> &cuts, qsizetype longestLine) {
    Outcome out;
    NdjsonLineReader reader(longestLine);
    const NdjsonLineReader::LineSink take = [&out](QStringView line) {
        if (line.isEmpty() || out.error)
            return;
        const StreamLine content = readStreamLine(line);
        if (content.error)
            out.error = *content.error;
        if (!content.response.isEmpty())
            out.pieces.append(content.response);
    };
    const auto heard = [&out](NdjsonLineReader::Result result) {
        if (!out.error)
            out.end = result;
        return out.end == NdjsonLineReader::Result::Ok && !out.error;
    };
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        cut = std::clamp(cut, from, body.size());
        const bool goOn = heard(reader.feed(body.sliced(from, cut - from), take));
        from = cut;
        if (!goOn)
            return out;
    }
    if (heard(reader.feed(body.sliced(from), take)))
        heard(reader.finish(take));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider in(data, size);
    // A small line cap as well as the app's: the cap must not depend on where the bytes were cut.
    const qsizetype longestLine = in.ConsumeBool() ? NdjsonLineReader::kLongestLine
                                                   : in.ConsumeIntegralInRange<qsizetype>(1, 64);
    std::vector<qsizetype> cuts(in.ConsumeIntegralInRange<size_t>(0, 12));
    for (qsizetype &cut : cuts)
        cut = in.ConsumeIntegral<uint16_t>();
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    const QByteArrayView body(bytes.data(), static_cast<qsizetype>(bytes.size()));
    for (qsizetype &cut : cuts)
        cut %= body.size() + 1;
    std::sort(cuts.begin(), cuts.end());

    const Outcome whole = readBody(body, {}, longestLine);
    FUZZ_CHECK(readBody(body, cuts, longestLine) == whole);
    // Every single cut, and every byte on its own, on bodies short enough to do it quickly.
    if (body.size() <= 256) {
        for (qsizetype at = 0; at <= body.size(); ++at)
            FUZZ_CHECK(readBody(body, {at}, longestLine) == whole);
        std::vector<qsizetype> everyByte(static_cast<size_t>(body.size()));
        for (qsizetype i = 0; i < body.size(); ++i)
            everyByte[static_cast<size_t>(i)] = i;
        FUZZ_CHECK(readBody(body, everyByte, longestLine) == whole);
    }
    return 0;
}

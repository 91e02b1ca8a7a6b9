// Timestamps of saved conversations. Property: a timestamp read from any text writes a text that
// reads back as the same point in time with the same zone marking, and writes the same text.
#include "fuzzcheck.h"
#include "timestamp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(fuzzBytes(data, size));
    const std::optional<Timestamp> read = Timestamp::fromIsoString(text);
    if (!read)
        return 0;
    const QString written = read->toIsoString();
    const std::optional<Timestamp> again = Timestamp::fromIsoString(written);
    if (!again) {
        std::fprintf(stderr, "written as \"%s\", not read back\n", qPrintable(written));
        FUZZ_CHECK(again.has_value());
    }
    FUZZ_CHECK(again->microsSinceEpoch == read->microsSinceEpoch);
    FUZZ_CHECK(again->utc == read->utc);
    FUZZ_CHECK(again->toIsoString() == written);
    return 0;
}

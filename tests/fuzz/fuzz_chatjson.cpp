// The saved conversations. Property: what reads back writes the same bytes again: the form
// written from any readable input reads back, and writes exactly those bytes.
#include "chatjson.h"
#include "fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::optional<QList<ChatSession>> sessions = sessionsFromJson(fuzzBytes(data, size));
    if (!sessions)
        return 0;
    const QByteArray written = sessionsToJson(*sessions);
    const std::optional<QList<ChatSession>> again = sessionsFromJson(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->size() == sessions->size());
    FUZZ_CHECK(sessionsToJson(*again) == written);
    return 0;
}

// The instant-answer service's body, taken in as the web search's second stage does. Properties:
// the stage only appends (what the first stage wrote stays in front), and what it appends does
// not depend on what was there before it.
#include "bodytext.h"
#include "fuzzcheck.h"
#include "searchtext.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace Qt::Literals::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider in(data, size);
    static const char *const contentTypes[] = {"application/x-javascript", "application/json",
                                               "application/json; charset=utf-8",
                                               "text/javascript; charset=iso-8859-1", ""};
    const QByteArray contentType(in.PickValueInArray(contentTypes));
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    const QByteArray body(bytes.data(), static_cast<qsizetype>(bytes.size()));

    QString alone;
    const bool readAlone = appendInstantAnswer(alone, body, contentType);
    const QString before = searchDateLine(QDate(2026, 1, 2)) + searchListLine(u"A title"_s);
    QString after = before;
    const bool readAfter = appendInstantAnswer(after, body, contentType);
    FUZZ_CHECK(readAlone == readAfter);
    FUZZ_CHECK(after.startsWith(before));
    FUZZ_CHECK(after.sliced(before.size()) == alone);
    if (!decodeBodyText(body, contentType, BodyUse::Json))
        FUZZ_CHECK(!readAlone && alone.isEmpty());
    return 0;
}

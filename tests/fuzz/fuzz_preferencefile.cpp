// The preference store's file, read as the store reads it when it opens. Properties: the values
// read write a file that reads back as the same values, and that file is written again byte for
// byte.
#include "fuzzcheck.h"
#include "preferencefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::optional<QHash<QString, QVariant>> values =
        readPreferenceFile(fuzzBytes(data, size));
    if (!values)
        return 0;
    const QByteArray written = writePreferenceFile(*values);
    const std::optional<QHash<QString, QVariant>> again = readPreferenceFile(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again == values);
    FUZZ_CHECK(writePreferenceFile(*again) == written);
    return 0;
}

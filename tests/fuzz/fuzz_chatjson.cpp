// The saved conversations. Properties: what reads back writes the same bytes again: the form
// written from any readable input reads back, and writes exactly those bytes; and an import's
// reading of the same bytes as they stream in, cut into pieces anywhere, takes and makes the same;
// a question's files never name a kept file by anything but a hash.
#include "chatjson.h"
#include "fuzzcheck.h"
#include "messagefilesjson.h"
#include "sessionstream.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QByteArray input = fuzzBytes(data, size);
    const std::optional<QList<ChatSession>> sessions = sessionsFromJson(input);

    QBuffer device(&input);
    device.open(QIODevice::ReadOnly);
    const qsizetype piece = size > 0 ? 1 + data[size - 1] % 7 : 1;
    const StreamedSessions streamed = sessionsFromDevice(device, -1, piece);
    FUZZ_CHECK(streamed.sessions.has_value() == sessions.has_value());

    if (!sessions)
        return 0;
    for (const ChatSession &s : *sessions) {
        for (const ChatMessage &m : s.messages) {
            for (const MessageFile &f : m.files)
                FUZZ_CHECK(isSha256Hex(f.sha256) && f.size >= 0);
        }
    }
    const QByteArray written = sessionsToJson(*sessions);
    FUZZ_CHECK(sessionsToJson(*streamed.sessions) == written);
    const std::optional<QList<ChatSession>> again = sessionsFromJson(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->size() == sessions->size());
    FUZZ_CHECK(sessionsToJson(*again) == written);
    return 0;
}

/*
 * Tables of bad or extreme answers, each paired with what the client must show for it. A case
 * holds a function that builds its Answer when called, from ModelServer's own builders or from the
 * helpers here, which then bend one property such as the delay, the size or the framing. The
 * generation cases expect text received before a failure to stay, with the error as a further
 * message.
 */
#include "hostileanswers.h"

#include "showntexts.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace shown;

namespace loopback {

namespace {

QByteArray line(const QString &piece) {
    return ModelServer::pieceLine(kModel, piece) + '\n';
}

Answer stream(QList<QByteArray> pieces) {
    Answer answer;
    answer.contentType = "application/x-ndjson";
    answer.pieces = std::move(pieces);
    return answer;
}

// A body of `total` bytes of `fill`, in pieces of 1 MiB.
QList<QByteArray> filler(qsizetype total, char fill, const QByteArray &head = {}) {
    // `head` goes first and does not count towards `total`. For 16 MiB + 1 this gives the head, 16
    // pieces of 1 MiB and one of a single byte. No line end is added, so after a complete head
    // line the filler is one unfinished line.
    QList<QByteArray> pieces{head};
    constexpr qsizetype piece = 1024 * 1024;
    for (qsizetype sent = 0; sent < total; sent += piece)
        pieces.append(QByteArray(std::min(piece, total - sent), fill));
    return pieces;
}

// A list answer of `total` bytes of blanks after `head`, in chunks.
Answer paddedList(qsizetype total, const QByteArray &head, const QByteArray &tail) {
    // Supplies the status and content type; its pieces are replaced below.
    Answer answer = ModelServer::tagsAnswer({u"a"_s});
    answer.pieces = filler(total, ' ', head);
    if (!tail.isEmpty())
        answer.pieces.append(tail);
    // Without chunks sendNext() would announce the full size in a Content-Length, and the client
    // could refuse the list before reading it.
    answer.chunked = true;
    return answer;
}

} // namespace

QList<HostileCase> hostileGenerations() {
    return {
        {"slow head",
         [] {
             Answer a = ModelServer::streamAnswer(kModel, {u"late"_s});
             // Twice the 1,500 ms the client waits for a head.
             a.headDelay = std::chrono::milliseconds(3000);
             return a;
         },
         {kConnectionError + u"the model server sent no answer within 1500 ms"_s},
         {}},
        {"cut mid-body",
         [] {
             Answer a = ModelServer::streamAnswer(kModel, {u"Part"_s, u"ial"_s, u" never"_s});
             // "Part" and "ial" go out, then the connection closes before the third piece and the
             // done line.
             a.breakAfter = 2;
             return a;
         },
         {u"Partial"_s, kConnectionError + u"Connection closed"_s},
         {}},
        {"deep nesting in a line is skipped like any bad line",
         [] {
             // The line end after the brackets matters: it lets the client drop this line alone
             // and read "b" from the next.
             return stream({line(u"a"_s), QByteArray(400000, '[') + '\n', line(u"b"_s)});
         },
         {u"ab"_s},
         {}},
        {"deep objects in a line",
         [] {
             // Five bytes repeated 200,000 times: a line of 1,000,000 bytes, nested as many levels
             // deep as there are repeats.
             return stream(
                 {line(u"a"_s), QByteArray("{\"x\":").repeated(200000) + '\n', line(u"b"_s)});
         },
         {u"ab"_s},
         {}},
        {"line over 16 MiB ends the reply, text kept",
         [] { return stream(filler(16 * 1024 * 1024 + 1, 'x', line(u"kept"_s))); },
         {u"kept"_s, kConnectionError + u"a line of the answer is longer than 16 MB"_s},
         {}},
        {"line of 16 MiB without end is still read",
         [] { return stream(filler(16 * 1024 * 1024, ' ', line(u"kept"_s))); },
         {u"kept"_s},
         {}},
        {"error line mid-stream ends the reply, text kept",
         [] {
             // The line after the error is there to show that reading stops: " never" must not
             // appear.
             return stream({line(u"Yes"_s), line(u", I can"_s),
                            "{\"error\":\"an error was encountered while running the model\"}\n",
                            line(u" never"_s)});
         },
         {u"Yes, I can"_s,
          kConnectionError + u"an error was encountered while running the model"_s},
         {}},
        {"error line that is no text",
         [] {
             return stream({line(u"a"_s), "{\"error\":{\"code\":5}}\n"});
         },
         {u"a"_s, kConnectionError + u"the model server reported an error"_s},
         {}},
        {"error line as the last line without end",
         [] {
             // Without a line end the client meets this error when the body ends, not when a line
             // is complete.
             return stream({line(u"a"_s), "{\"error\":\"out of memory\"}"});
         },
         {u"a"_s, kConnectionError + u"out of memory"_s},
         {}},
        {"null error is no error",
         [] {
             // The text beside the null must still be shown, so the presence of the key alone may
             // not count as an error.
             return stream({line(u"a"_s), "{\"error\":null,\"response\":\"b\"}\n"});
         },
         {u"ab"_s},
         {}},
        {"404 with an error body",
         [] { return ModelServer::errorAnswer(404, u"model 'x' not found"_s); },
         {kFailed + u": model 'x' not found"_s},
         {}},
        {"long error text is cut",
         [] { return ModelServer::errorAnswer(500, QString(1000, u'e')); },
         {kFailed + u": "_s + QString(300, u'e')},
         {}},
        {"error body that is no JSON",
         [] {
             Answer a = ModelServer::jsonAnswer(502, "<html>Bad Gateway</html>");
             a.contentType = "text/html";
             return a;
         },
         {kFailed},
         {}},
        {"error body too big to read",
         [] {
             // The JSON is valid, 100,012 bytes long; its size alone is why no detail is expected
             // after the failure text.
             return ModelServer::jsonAnswer(500, "{\"error\":\"" + QByteArray(100000, 'e') + "\"}");
         },
         {kFailed},
         {}},
        {"error body that never ends",
         [] {
             Answer a = ModelServer::errorAnswer(500, u"slow"_s);
             // The answer is not chunked, so its Content-Length promises both halves, 16 bytes,
             // while the second comes 5 seconds after the first. The client's 500 ms for a
             // refusal's body run out in between.
             a.pieces = {"{\"error\":", "\"slow\"}"};
             a.pace = std::chrono::milliseconds(5000);
             return a;
         },
         {kFailed},
         {}},
        {"deep error body",
         [] { return ModelServer::jsonAnswer(500, QByteArray(60000, '[')); },
         {kFailed},
         {}},
    };
}

QList<HostileCase> hostileModelLists() {
    return {
        {"deep nesting in the list",
         [] {
             // 100,000 arrays are opened and one is closed, so the depth is reached well before
             // the text turns out to be incomplete.
             return ModelServer::jsonAnswer(200, "{\"models\":" + QByteArray(100000, '[') + "]}");
         },
         {kFallback},
         kListFailed},
        {"list over 8 MiB",
         [] { return paddedList(9 * 1024 * 1024, "{\"models\":[{\"name\":\"a\"}]", "}"); },
         {kFallback},
         kListFailed},
        {"list under 8 MiB",
         [] { return paddedList(7 * 1024 * 1024, "{\"models\":[{\"name\":\"a\"}]", "}"); },
         {u"a"_s},
         {}},
        {"endless list",
         [] { return paddedList(24 * 1024 * 1024, "{\"models\":[", {}); },
         {kFallback},
         kListFailed},
        {"404 with an error body",
         [] { return ModelServer::errorAnswer(404, u"no models here \u00fc"_s); },
         {kFallback},
         kFailed + u": no models here \u00fc"_s},
        {"error body too big to read",
         [] {
             // As with generations, a refusal too long to read leaves the status without the
             // server's own words.
             return ModelServer::jsonAnswer(500, "{\"error\":\"" + QByteArray(100000, 'e') + "\"}");
         },
         {kFallback},
         kFailed + u". Using default model."_s},
    };
}

Answer endlessAnswer() {
    const QString mib(1024 * 1024, u'x');
    // 524,288 characters but 1 MiB in UTF-8, since jsonString() does not escape them. With the 15
    // lines before, the text reaches 16 MiB in bytes and 15.5 Mi in characters, so a limit counted
    // in the wrong unit shows.
    const QString accent(512 * 1024, u'é'); // two bytes each
    Answer endless = stream({});
    for (int i = 0; i < 15; ++i)
        endless.pieces.append(line(mib));
    endless.pieces.append(line(accent));
    // Short lines that keep arriving once the 16 MiB are there; no done line follows them.
    for (int i = 0; i < 40; ++i)
        endless.pieces.append(line(u"y"_s));
    endless.pace = std::chrono::milliseconds(5);
    return endless;
}

} // namespace loopback

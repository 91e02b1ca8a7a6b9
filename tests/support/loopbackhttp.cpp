/*
 * The status texts and the header lookup that the loopback servers share.
 */
#include "loopbackhttp.h"

namespace loopback {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 202:
        return "Accepted";
    case 303:
        return "See Other";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        // Codes without a case, such as 401 or 502, still get a word for the status line.
        return "Status";
    }
}

QByteArray headerValue(const HeaderList &headers, QByteArrayView name) {
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    // By its content, a missing header reads the same as one with an empty value.
    return {};
}

} // namespace loopback

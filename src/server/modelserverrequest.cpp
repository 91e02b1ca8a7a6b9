#include "modelserverrequest.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kMostRedirects = 5;
}

QUrl modelServerUrl(const QString &baseUrl, QStringView apiPath) {
    QStringView base(baseUrl);
    while (base.endsWith(u'/'))
        base.chop(1);
    while (apiPath.startsWith(u'/'))
        apiPath = apiPath.mid(1);
    return QUrl(base.toString() + u'/' + apiPath.toString());
}

QNetworkRequest modelServerRequest(const QString &baseUrl, QStringView apiPath,
                                   const QString &apiKey) {
    QNetworkRequest request(modelServerUrl(baseUrl, apiPath));
    request.setHeader(QNetworkRequest::UserAgentHeader, appUserAgent());
    // Credentials stay with their origin: each redirect of a request that carries them is
    // judged before it is followed (see exchangeWithModelServer).
    const bool credentials = !apiKey.isEmpty() || !request.url().userInfo().isEmpty();
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         credentials ? QNetworkRequest::UserVerifiedRedirectPolicy
                                     : QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMostRedirects);
    // Every body is read through the reply's own bounded buffer. The network layer's shared
    // buffer for small answers does not survive a redirect it follows: the body after it would
    // be read from memory already freed.
    request.setAttribute(QNetworkRequest::MaximumDownloadBufferSizeAttribute, 0);
    // HTTP/2 where a TLS server offers it; in the clear there is no offer to take, only an
    // upgrade that servers of this kind never answer.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute,
                         request.url().scheme() == u"https"_s);
    if (!apiKey.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + apiKey.toUtf8());
    return request;
}

QString withoutSecrets(QString text, const QString &baseUrl, const QString &apiKey) {
    const QUrl url(baseUrl);
    for (const QString &secret :
         {url.password(QUrl::FullyDecoded), url.password(QUrl::FullyEncoded), apiKey}) {
        if (!secret.isEmpty())
            text.replace(secret, u"***"_s);
    }
    return text;
}

QByteArray appUserAgent() {
    return QByteArrayLiteral("LumoraChat/" LUMORA_VERSION);
}

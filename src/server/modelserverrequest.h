#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>

// The address of an API path on the model server: the base URL as the user typed it, with
// exactly one "/" before the path however many the base URL ends with. User name and password
// in the base URL stay in it and are offered as HTTP Basic when the server asks.
QUrl modelServerUrl(const QString &baseUrl, QStringView apiPath);

// A request to the model server with what every one carries: the app's User-Agent, redirects
// followed while they do not lower security (at most 5), HTTP/2 where the server offers it,
// and the API key, when there is one, as a bearer token. A request with credentials (the key,
// or a user in the base URL) is sent with exchangeWithModelServer, which keeps them with the
// base URL's origin.
QNetworkRequest modelServerRequest(const QString &baseUrl, QStringView apiPath,
                                   const QString &apiKey);

// A failure's text from the network layer as it may be shown and saved: the base URL's password
// and the API key never appear in it.
QString withoutSecrets(QString text, const QString &baseUrl, const QString &apiKey);

// "LumoraChat/<version>".
QByteArray appUserAgent();

#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTemporaryDir>

#include <optional>

// Certificates made at run time with the openssl tool, valid for two days: a test CA with a
// server certificate it signed for 127.0.0.1 and localhost, and a self-signed one for the same
// names.
struct TestCertificates {
    QSslCertificate ca;
    QSslConfiguration signedByCa; // a server's certificate and key
    QSslConfiguration selfSigned;

    // Empty when the tool is missing or failed.
    static std::optional<TestCertificates> make();

    // This process trusts the test CA from now on (besides the system's CAs).
    void trustCa() const;
};

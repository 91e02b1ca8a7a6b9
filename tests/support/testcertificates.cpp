/*
 * Makes TLS test material by running the openssl command line in a temporary folder and loading
 * the resulting PEM files into Qt's SSL types. make() creates the CA first, because signing the
 * server's request reads ca.pem and ca.key, then the self-signed pair, and gives up at the first
 * openssl run that fails. The folder is removed when make() returns, so its result relies only on
 * what was read into memory.
 */
#include "testcertificates.h"

#include <QFile>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace {

// True only when the tool started, ended by itself within 30 seconds and returned 0. Bare file
// names in the arguments resolve against `dir`.
bool openssl(const QString &dir, const QStringList &arguments) {
    QProcess tool;
    tool.setWorkingDirectory(dir);
    tool.start(u"openssl"_s, arguments);
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

// An unreadable file gives empty bytes, from which Qt builds a null certificate or key that
// isNull() detects.
QByteArray read(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An EC key, quick to make.
const QStringList kNewKey{u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s, u"ec_paramgen_curve:prime256v1"_s,
                          u"-nodes"_s};
const QString kNames = u"subjectAltName=IP:127.0.0.1,DNS:localhost"_s;

// QSsl::Ec has to match the key type that kNewKey asks for. With VerifyNone the server does not
// ask its clients for a certificate.
QSslConfiguration serverConfiguration(const QString &dir, const QString &name) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(read(dir + u'/' + name + u".pem"_s)));
    configuration.setPrivateKey(QSslKey(read(dir + u'/' + name + u".key"_s), QSsl::Ec, QSsl::Pem));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

} // namespace

std::optional<TestCertificates> TestCertificates::make() {
    QTemporaryDir dir;
    const QString d = dir.path();
    const QStringList days{u"-days"_s, u"2"_s};
    if (!openssl(d, QStringList{u"req"_s, u"-x509"_s} + kNewKey + days +
                        QStringList{u"-keyout"_s, u"ca.key"_s, u"-out"_s, u"ca.pem"_s, u"-subj"_s,
                                    u"/CN=Lumora test CA"_s, u"-addext"_s,
                                    u"basicConstraints=critical,CA:TRUE"_s, u"-addext"_s,
                                    u"keyUsage=critical,keyCertSign,cRLSign"_s}))
        return std::nullopt;
    // "x509 -req" does not copy extensions from the request by default, so the names go in through
    // a file; the self-signed certificate takes them with -addext.
    QFile extensions(d + u"/server.ext"_s);
    if (!extensions.open(QIODevice::WriteOnly))
        return std::nullopt;
    extensions.write(kNames.toLatin1() + "\nbasicConstraints=CA:FALSE\n"
                                         "extendedKeyUsage=serverAuth\n");
    // Closing flushes the buffered text, which the openssl process must find on disk.
    extensions.close();
    if (!openssl(d, QStringList{u"req"_s} + kNewKey +
                        QStringList{u"-keyout"_s, u"server.key"_s, u"-out"_s, u"server.csr"_s,
                                    u"-subj"_s, u"/CN=127.0.0.1"_s}) ||
        !openssl(d, QStringList{u"x509"_s, u"-req"_s, u"-in"_s, u"server.csr"_s, u"-CA"_s,
                                u"ca.pem"_s, u"-CAkey"_s, u"ca.key"_s, u"-CAcreateserial"_s,
                                u"-out"_s, u"server.pem"_s, u"-extfile"_s, u"server.ext"_s} +
                        days) ||
        !openssl(d, QStringList{u"req"_s, u"-x509"_s} + kNewKey + days +
                        QStringList{u"-keyout"_s, u"self.key"_s, u"-out"_s, u"self.pem"_s,
                                    u"-subj"_s, u"/CN=127.0.0.1"_s, u"-addext"_s, kNames}))
        return std::nullopt;
    TestCertificates made;
    made.ca = QSslCertificate(read(d + u"/ca.pem"_s));
    made.signedByCa = serverConfiguration(d, u"server"_s);
    made.selfSigned = serverConfiguration(d, u"self"_s);
    if (made.ca.isNull() || made.signedByCa.localCertificate().isNull() ||
        made.selfSigned.privateKey().isNull())
        return std::nullopt;
    return made;
}

// Sockets that already exist keep their configuration, so this has to come before the client's
// socket is made.
void TestCertificates::trustCa() const {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(ca);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

/*
 * Builds the server's TLS configuration from a PEM certificate and key on disk, first generating a
 * self-signed pair when neither file exists. Generation signs an in-memory certificate with a
 * fresh key and encodes both before writing either, so a failure to generate, sign or encode
 * leaves no files. Loading then reads the same two paths in either case and throws
 * std::runtime_error when a file cannot be opened or parsed.
 */
#include "server/net/TlsSetup.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>
#include <stdexcept>

namespace ledra::server {
namespace {

template <typename T, void (*Free)(T*)> struct OsslDeleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, OsslDeleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, OsslDeleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, OsslDeleter<BIO, BIO_free_all>>;

// The memory belongs to the BIO, so the bytes are copied into the QByteArray before the BIO is
// freed.
QByteArray bioBytes(BIO* bio)
{
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(n));
}

void writeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions perms)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + path).toStdString());
    f.setPermissions(perms); // before the secret goes in
    f.write(bytes);
}

} // namespace

void createSelfSignedCertificate(const QString& certificateFile, const QString& keyFile, const QString& commonName)
{
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key)
        throw std::runtime_error("cannot generate a TLS key");
    CertPtr cert(X509_new());
    // The field counts from zero: 2 stands for X.509 version 3.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), long(QDateTime::currentSecsSinceEpoch() & 0x7fffffff));
    // Backdated by an hour, so that a client whose clock runs slightly behind does not see a
    // certificate that is not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 10L * 365 * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    const QByteArray cn = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.constData()), -1, -1, 0);
    // Issuer and subject are the same name, which together with the signature by its own key makes
    // the certificate self-signed. It must be set before signing, as the signature covers it.
    X509_set_issuer_name(cert.get(), name);
    if (!X509_sign(cert.get(), key.get(), EVP_sha256()))
        throw std::runtime_error("cannot sign the TLS certificate");

    BioPtr keyBio(BIO_new(BIO_s_mem()));
    BioPtr certBio(BIO_new(BIO_s_mem()));
    if (!PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr)
        || !PEM_write_bio_X509(certBio.get(), cert.get()))
        throw std::runtime_error("cannot encode the TLS certificate");
    writeFile(keyFile, bioBytes(keyBio.get()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    writeFile(certificateFile, bioBytes(certBio.get()),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

QSslConfiguration serverTlsConfiguration(const QString& certificateFile, const QString& keyFile)
{
    // Only when both are absent: a lone certificate or key is not overwritten, and opening the
    // other one below then fails.
    if (!QFile::exists(certificateFile) && !QFile::exists(keyFile))
        createSelfSignedCertificate(certificateFile, keyFile, QStringLiteral("Vorn_server"));
    QFile certIn(certificateFile);
    QFile keyIn(keyFile);
    if (!certIn.open(QIODevice::ReadOnly) || !keyIn.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read the TLS certificate " + certificateFile + " or its key").toStdString());
    const QSslCertificate cert(&certIn, QSsl::Pem);
    const QSslKey key(&keyIn, QSsl::Ec, QSsl::Pem);
    // The EC attempt has consumed the device, so it is rewound and read again as RSA; a key of
    // either type is accepted.
    QSslKey usable = key.isNull() ? QSslKey(keyIn.seek(0) ? keyIn.readAll() : QByteArray(), QSsl::Rsa, QSsl::Pem) : key;
    if (cert.isNull() || usable.isNull())
        throw std::runtime_error(("the TLS certificate " + certificateFile + " or its key is not usable").toStdString());
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(cert);
    config.setPrivateKey(usable);
    config.setPeerVerifyMode(QSslSocket::VerifyNone); // clients are checked by their log-in, not by certificate
    config.setProtocol(QSsl::TlsV1_2OrLater);
    return config;
}

} // namespace ledra::server

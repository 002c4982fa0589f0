/*
 * Turns a password into a text of scheme, iteration count, salt and PBKDF2-HMAC-SHA256 hash, and
 * checks passwords against such texts. Because the text carries its own count and salt, hashes
 * made with different counts can be verified side by side. All hashing goes through derive(),
 * which throws when OpenSSL fails.
 */
#include "common/crypto/PasswordHash.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace ledra {
namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// hashPassword() does not apply this limit, but verifyPassword() refuses any text with a higher
// count.
constexpr int kMaxIterations = 10000000;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()), reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), int(out.size()), reinterpret_cast<unsigned char*>(out.data()))
        != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

} // namespace

QString hashPassword(const QString& password, int iterations)
{
    // A fresh salt each time gives equal passwords different texts.
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), int(salt.size())) != 1)
        throw std::runtime_error("no random bytes for a password salt");
    const QByteArray hash = derive(password, salt, iterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool verifyPassword(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // The length must be settled first, as the comparison below reads kHashBytes from both
    // buffers.
    if (salt.isEmpty() || expected.size() != kHashBytes)
        return false;
    const QByteArray actual = derive(password, salt, iterations);
    return CRYPTO_memcmp(actual.constData(), expected.constData(), size_t(kHashBytes)) == 0;
}

// Does the work of checking a hash made with kPasswordIterations and discards the result; the
// salt's value does not matter.
void burnPasswordTime(const QString& password)
{
    (void)derive(password, QByteArray(kSaltBytes, '\x5a'), kPasswordIterations);
}

} // namespace ledra

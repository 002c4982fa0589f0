#pragma once

#include <QtCore/QString>

namespace ledra {

// Passwords (the operators', the report files') are kept only as salted
// slow hashes:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>" (PBKDF2 with
// HMAC-SHA256, 16 random bytes of salt, 32 bytes of hash).
inline constexpr int kPasswordIterations = 600000;

QString hashPassword(const QString& password, int iterations = kPasswordIterations);
// Compares in constant time. A stored text that is not a hash of this
// form never matches.
bool verifyPassword(const QString& password, const QString& stored);
// Costs as much as a verification; used when there is nothing to verify
// against, so that an unknown operator answers as slowly as a known one.
void burnPasswordTime(const QString& password);

} // namespace ledra

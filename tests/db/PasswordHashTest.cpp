// Operator password hashes: what is stored never reveals the password, and
// only the right password matches a well-formed hash.
#include "db/procedures/operators/PasswordHash.h"

#include <gtest/gtest.h>

using namespace ledra::db;

TEST(PasswordHash, OnlyTheRightPasswordMatchesAWellFormedHash)
{
    // The text mixes Chinese characters, a space and ASCII, so the hash has to cope with more than
    // plain ASCII letters.
    const QString password = QStringLiteral("管理员-Pass 1");
    const QString a = hashPassword(password, 1000);
    const QString b = hashPassword(password, 1000);
    EXPECT_TRUE(a.startsWith(u"pbkdf2-sha256$1000$"));
    EXPECT_NE(a, b); // salted
    EXPECT_FALSE(a.contains(password));
    EXPECT_TRUE(verifyPassword(password, a));
    EXPECT_TRUE(verifyPassword(password, b));
    EXPECT_TRUE(verifyPassword(QString(), hashPassword(QString(), 1000))); // a cleared password is an empty one

    // A stored hash splits at "$" into scheme, iteration count, salt and hash, so parts[2] and
    // parts[3] let a row change one field and keep the rest genuine.
    const QStringList parts = a.split(u'$');
    const struct {
        QString stored;
        const char* why;
    } refused[] = {
        {hashPassword(QStringLiteral("other"), 1000), "another password"},
        {password, "a password stored in clear"},
        {QString(), "nothing stored"},
        {QStringLiteral("md5$1000$%1$%2").arg(parts[2], parts[3]), "another scheme"},
        {QStringLiteral("pbkdf2-sha256$999$%1$%2").arg(parts[2], parts[3]), "another iteration count"},
        {QStringLiteral("pbkdf2-sha256$0$%1$%2").arg(parts[2], parts[3]), "no iterations"},
        {QStringLiteral("pbkdf2-sha256$1000$%1$%2").arg(parts[2], parts[3].left(20)), "a cut hash"},
        {QStringLiteral("pbkdf2-sha256$1000$$%1").arg(parts[3]), "no salt"},
    };
    // Each of these must come back as false, malformed ones included; the row's reason is printed
    // when one matches.
    for (const auto& r : refused)
        EXPECT_FALSE(verifyPassword(password, r.stored)) << r.why;
    // A prefix of the right password must fail too, which shows that the whole text is compared.
    EXPECT_FALSE(verifyPassword(password.left(3), a));
}

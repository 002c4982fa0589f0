/*
 * Lets the manager log in for the first time with a configured password, which then becomes his
 * own stored hash. The way in is open only while he has no PassHash and no operator has a
 * LastActive; awaitsInitialPassword asks for this, acceptInitialPassword asks again as it writes,
 * and the first recordLogin closes it.
 */
#include "db/procedures/operators/InitialPasswords.h"

#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/PasswordHash.h"

#include <QtCore/QCryptographicHash>

namespace ledra::db {

bool awaitsInitialPassword(Connection& c, const QString& operatorId)
{
    // A null LastActive counts like an empty one, as its comparison is not true.
    SqlQuery q(c,
               QStringLiteral("SELECT 1 FROM B_ZYqx m JOIN etion e ON e.dataid = m.zcid "
                              "WHERE m.zcid = :z AND m.ISMANAGER = 1 AND m.PassHash IS NULL AND e.deled <> 1 "
                              "AND NOT EXISTS (SELECT 1 FROM B_ZYqx o WHERE o.LastActive <> '')"));
    q.bind(QStringLiteral("z"), operatorId).exec();
    return q.next();
}

bool mustSetOwnPassword(Connection& c, const QString& operatorId)
{
    SqlQuery q(c, QStringLiteral("SELECT PassReset FROM B_ZYqx WHERE zcid = :z"));
    q.bind(QStringLiteral("z"), operatorId).exec();
    // An unknown operator gives false.
    return q.next() && q.value(0).toInt() == 1;
}

void recordLogin(Connection& c, const QString& operatorId)
{
    SqlQuery q(c, QStringLiteral("UPDATE B_ZYqx SET LastActive = :t WHERE zcid = :z"));
    q.bind(QStringLiteral("t"), nowText()).bind(QStringLiteral("z"), operatorId).exec();
}

bool acceptInitialPassword(Connection& c, const QString& operatorId, const QString& password, const QString& initialPassword)
{
    // Compared through their digests so the time says nothing about the setting.
    const bool same = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256)
        == QCryptographicHash::hash(initialPassword.toUtf8(), QCryptographicHash::Sha256);
    if (!same) {
        burnPasswordTime(password);
        return false;
    }
    // Hashed before the transaction begins, so none is held open meanwhile.
    const QString hash = hashPassword(password);
    return inTransaction(c, [&] {
        // The conditions stand in the update itself: of two logins at once, the second finds
        // PassHash set, changes no row and gets false.
        SqlQuery q(c,
                   QStringLiteral("UPDATE B_ZYqx SET PassHash = :h WHERE zcid = :z AND ISMANAGER = 1 AND PassHash IS NULL "
                                  "AND NOT EXISTS (SELECT 1 FROM B_ZYqx o WHERE o.LastActive <> '')"));
        q.bind(QStringLiteral("h"), hash).bind(QStringLiteral("z"), operatorId).exec();
        return q.rowsAffected() > 0;
    });
}

} // namespace ledra::db

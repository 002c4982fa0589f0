#include "db/procedures/operators/InitialPasswords.h"

#include "db/engine/SqlQuery.h"
#include "db/procedures/operators/PasswordHash.h"

#include <QtCore/QStringList>

namespace ledra::db {

int applyInitialPasswords(Connection& c, const QString& password)
{
    QStringList pending;
    {
        SqlQuery q(c, QStringLiteral("SELECT zcid FROM B_ZYqx WHERE PassHash IS NULL"));
        q.exec();
        while (q.next())
            pending.append(q.value(0).toString());
    }
    int applied = 0;
    for (const QString& id : pending) {
        SqlQuery q(c, QStringLiteral("UPDATE B_ZYqx SET PassHash = :h WHERE zcid = :z AND PassHash IS NULL"));
        q.bind(QStringLiteral("h"), hashPassword(password)).bind(QStringLiteral("z"), id).exec();
        applied += q.rowsAffected() > 0 ? 1 : 0;
    }
    return applied;
}

} // namespace ledra::db

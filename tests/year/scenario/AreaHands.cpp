/*
 * Reads a voucher's lines from the account set and adds them up per account, so that an account on
 * several lines comes back as one debit and credit pair.
 */
#include "AreaHands.h"

#include "db/engine/SqlQuery.h"

namespace ledra::year {

VoucherSides voucherSides(test::AccountSetDb& db, qint64 dcode)
{
    VoucherSides sides;
    db::SqlQuery q(db.c(), QStringLiteral("SELECT acid, JF_TTotal, DF_TTotal FROM Pz_sd WHERE dcode = :p1"));
    q.bind(QStringLiteral("p1"), dcode);
    q.exec();
    while (q.next()) {
        auto& s = sides[q.value(0).toString()];
        s.first += q.value(1).toLongLong();
        s.second += q.value(2).toLongLong();
    }
    return sides;
}

} // namespace ledra::year

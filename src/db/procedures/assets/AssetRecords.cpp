/*
 * Small lookups and parameter readings the asset procedures make before they write. The queries
 * only read, and no state is kept between calls, so they can be used in any order.
 */
#include "db/procedures/assets/AssetRecords.h"

#include "common/numeric/Decimal.h"

#include "db/catalogue/ProcedureCatalogue.h"
#include "db/procedures/posting/BoundQuery.h"

namespace ledra::db::assets {

int baseMode(QChar kind)
{
    switch (kind.toUpper().unicode()) {
    case u'C':
        return 1;
    case u'A':
        return 2;
    case u'U':
        return 3;
    default:
        return 0;
    }
}

bool baseRecordExists(Connection& c, qint64 id, int mode)
{
    BoundQuery q(c, QStringLiteral("SELECT 1 FROM D_Base WHERE trans_BH = :id AND mode = :m"));
    q.bind(QStringLiteral("id"), id).bind(QStringLiteral("m"), mode).exec();
    return q.next();
}

bool usableAccount(Connection& c, const QString& acid)
{
    BoundQuery q(c, QStringLiteral("SELECT child, deled FROM ation_pz WHERE dataid = :a"));
    q.bind(QStringLiteral("a"), acid).exec();
    return q.next() && q.integer(0) == 0 && q.integer(1) == 0;
}

qint64 moneyUnits(const ProcedureCall& call, QStringView name)
{
    // An absent input counts as 0; 12.5 comes back as 125000.
    return call.decimal(name).value_or(Decimal()).unitsAt(Decimal::kMoneyScale);
}

QChar kindLetter(const ProcedureCall& call, QStringView name)
{
    const QString t = call.text(name).trimmed();
    // Text after the first letter is ignored, so " ab" gives 'A'; blank input gives the null
    // QChar, which baseMode turns into 0.
    return t.isEmpty() ? QChar() : t.at(0).toUpper();
}

} // namespace ledra::db::assets

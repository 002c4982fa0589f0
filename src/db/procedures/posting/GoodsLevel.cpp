/*
 * Loads the undeleted children of one parent in a single query, then finds the row for a goods id
 * in memory by id prefix.
 */
#include "db/procedures/posting/GoodsLevel.h"

#include "common/numeric/Decimal.h"
#include "db/procedures/posting/BoundQuery.h"

namespace ledra::db {

QString treeParent(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QStringLiteral("00000") : t;
}

GoodsLevel::GoodsLevel(Connection& c, const QString& parent)
{
    const QString p = treeParent(parent);
    // The query still needs "00000", but as a prefix the top must be empty to match every id.
    m_under = p == u"00000" ? QString() : p;
    BoundQuery q(c,
                 QStringLiteral("SELECT ACode, wh_mc, GG, Type, Area, unit_mc1, unit_mc2, unit_pec1, dataid, child, cbsf, hz_pz, xlh_pz "
                                "FROM gtion WHERE Pid = :p AND deled = 0 ORDER BY dataid"));
    q.bind(QStringLiteral("p"), p).exec();
    while (q.next()) {
        Row r;
        for (int i = 0; i < 7; ++i)
            r.base.append(q.value(i).toString());
        r.base.append(QVariant::fromValue(Decimal(q.value(7).toLongLong(), Decimal::kQuantityScale)));
        r.id = q.value(8).toString();
        r.child = q.value(9).toInt();
        r.cbsf = q.value(10).toInt();
        r.hzPz = q.value(11).toInt();
        r.xlhPz = q.value(12).toInt();
        // The map holds positions, so callers of rows() may edit rows but not reorder or remove
        // them.
        m_byId.insert(r.id, int(m_rows.size()));
        m_rows.append(r);
    }
}

int GoodsLevel::rowOf(const QString& scid) const
{
    // With keys 00001 and 00002, 0000200007 steps back to 00002 and matches; 00003 also lands
    // there but fails the prefix test.
    auto it = m_byId.upperBound(scid);
    if (it == m_byId.begin())
        return -1;
    --it; // the row whose id is the longest key not after scid
    return scid.startsWith(it.key()) ? *it : -1;
}

} // namespace ledra::db

/*
 * Adds up figures per record id in memory, then joins them to the records of a base tree read from
 * the database. Callers first feed every booked row through add, then ask for one level or for the
 * leaves; both go through rows, which differs only in its condition and in how it matches ids. Ids
 * carry their ancestors' ids as prefixes, so a subtree is summed without walking parent links.
 */
#include "db/procedures/posting/TreeTotals.h"

#include "db/procedures/posting/BoundQuery.h"

namespace ledra::db {

namespace {
const QString kRoot = QStringLiteral("00000");
}

const TreeColumns& goodsTreeColumns()
{
    static const TreeColumns goods{QStringLiteral("gtion"),
                                   {QStringLiteral("ACode"), QStringLiteral("wh_mc"), QStringLiteral("GG"), QStringLiteral("Type"),
                                    QStringLiteral("Area"), QStringLiteral("unit_mc1"), QStringLiteral("Unit_pec1")}};
    return goods;
}

QString treeCondition(const QString& id)
{
    const QString t = id.trimmed();
    return t == kRoot ? QString() : t;
}

void TreeTotals::add(const QString& id, const QList<Decimal>& values)
{
    auto it = m_byId.find(id);
    if (it == m_byId.end()) {
        // The first list is stored as it comes, so it too must hold at least m_width values: later
        // additions and rows index that far.
        m_byId.insert(id, values);
        return;
    }
    for (int i = 0; i < m_width; ++i)
        (*it)[i] += values[i];
}

QList<TreeTotals::Row> TreeTotals::level(Connection& c, const TreeColumns& kind, const QString& parent, bool withEmpty) const
{
    // Pid is compared for equality, so an empty parent must become the root id; in leaves the
    // empty prefix already matches every record.
    QString p = parent.trimmed();
    if (p.isEmpty())
        p = kRoot;
    return rows(c, kind, QStringLiteral("Pid = :key"), p, withEmpty, true);
}

QList<TreeTotals::Row> TreeTotals::leaves(Connection& c, const TreeColumns& kind, const QString& under, bool withEmpty) const
{
    return rows(c, kind, QStringLiteral("child = 0 AND dataid <> '00000' AND substr(dataid, 1, length(:key)) = :key2"),
                treeCondition(under), withEmpty, false);
}

QList<TreeTotals::Row> TreeTotals::rows(Connection& c, const TreeColumns& kind, const QString& where, const QString& key, bool withEmpty,
                                        bool prefixes) const
{
    BoundQuery q(c,
                 QStringLiteral("SELECT %1, dataid, child FROM %2 WHERE deled = 0 AND %3 ORDER BY dataid")
                     .arg(kind.columns.join(QStringLiteral(", ")), kind.table, where));
    q.bind(QStringLiteral("key"), key);
    if (!prefixes)
        q.bind(QStringLiteral("key2"), key);
    q.exec();
    const int n = int(kind.columns.size());
    QList<Row> out;
    while (q.next()) {
        Row r;
        for (int i = 0; i < n; ++i)
            r.record.append(q.value(i));
        r.id = q.value(n).toString();
        r.child = q.value(n + 1).toInt();
        for (int i = 0; i < m_width; ++i)
            r.values.append(Decimal(0, 0));
        // A level's record sums every id under it; a leaf only its own.
        for (auto it = prefixes ? m_byId.lowerBound(r.id) : m_byId.find(r.id); it != m_byId.end() && it.key().startsWith(r.id); ++it) {
            // Sorted keys keep a subtree contiguous: for "00001", the walk takes "00001" and
            // "0000100002" and ends at "00002". A leaf stops at the first longer id.
            if (!prefixes && it.key() != r.id)
                break;
            for (int i = 0; i < m_width; ++i)
                r.values[i] += it.value()[i];
            r.any = true;
        }
        // A record whose booked figures cancel to zero still counts as booked and stays.
        if (r.any || withEmpty)
            out.append(r);
    }
    return out;
}

} // namespace ledra::db

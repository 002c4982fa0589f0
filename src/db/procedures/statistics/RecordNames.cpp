/*
 * Looks up display names and goods details by record id and keeps each answer in a hash, so a
 * report meeting the same id on many rows queries it once. Names and bill types share one hash
 * through look(), told apart by a key prefix; goods records have their own, which unit() also
 * reads.
 */
#include "db/procedures/statistics/RecordNames.h"

#include "db/procedures/posting/BoundQuery.h"

namespace ledra::db {

QString RecordNames::look(const QString& key, const QString& sql, const QVariant& id)
{
    const auto it = m_names.constFind(key);
    if (it != m_names.constEnd())
        return *it;
    BoundQuery q(m_c, sql);
    q.bind(QStringLiteral("id"), id).exec();
    // A missing record is stored as an empty name too, so its id is not queried again.
    const QString found = q.next() ? q.value(0).toString() : QString();
    m_names.insert(key, found);
    return found;
}

QString RecordNames::name(const char* table, const QString& id)
{
    if (id.isEmpty())
        return {};
    const QString t = QString::fromLatin1(table);
    // The table name cannot be a bound value, so it is put into the text; in the key it keeps
    // equal ids of two tables apart.
    return look(t + u'/' + id, QStringLiteral("SELECT wh_mc FROM %1 WHERE dataid = :id").arg(t), id);
}

QString RecordNames::unit(const QString& goods)
{
    // The parameter hides the method of the same name, hence this->.
    return this->goods(goods).unit;
}

const RecordNames::Goods& RecordNames::goods(const QString& id)
{
    auto it = m_goods.find(id);
    if (it != m_goods.end())
        return *it;
    BoundQuery q(m_c, QStringLiteral("SELECT ACode, wh_mc, GG, Type, Area, unit_mc1, Branddataid FROM gtion WHERE dataid = :id"));
    q.bind(QStringLiteral("id"), id).exec();
    Goods g;
    if (q.next())
        g = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
             q.value(4).toString(), q.value(5).toString(), q.value(6).toString()};
    // The reference points into m_goods and a later insert may move the entries, so use or copy it
    // before asking for another goods.
    return *m_goods.insert(id, g);
}

QString RecordNames::billType(int billstyle)
{
    return look(QStringLiteral("type/%1").arg(billstyle), QStringLiteral("SELECT Name FROM Xb_billstyle WHERE billstyle = :id"), billstyle);
}

} // namespace ledra::db

#pragma once

#include <QtCore/QString>

namespace ledra::db {

// dly keeps no index by goods (it would cost every posting a leaf per goods
// row). A goods' posted rows are the rows of its moves, found by kc_mx_asof,
// which leads with the goods and ends with the row, and the goods rows that
// make no move: the warehouse bills' rows and rows of quantity 0, which the
// partial index dly_unmoved holds (its condition stated here, so that both
// engines use it). The moves of no row (dj_jlid 0) name no row.

// The condition of dly_unmoved on the rows of alias a.
inline QString unmovedGoodsRow(const QString& a)
{
    return QStringLiteral("%1.scid <> '' AND (%1.qty = 0 OR %1.billstyle BETWEEN 46 AND 49)").arg(a);
}

// The condition of the partial index of the goods' price-setting moves on
// the moves of alias a: the purchases' (kc_mx_purchase_price) or the
// sales' (kc_mx_sale_price), stated as the index states it.
inline QString priceSettingMove(const QString& a, bool purchase)
{
    return (purchase ? QStringLiteral("%1.Red_Z = 'F' AND (%1.billstyle = 34 OR %1.billstyle = 161)")
                     : QStringLiteral("%1.Red_Z = 'F' AND %1.billstyle BETWEEN 11 AND 12"))
        .arg(a);
}

// A subquery of the ids of the posted rows of the goods given by two
// expressions of the same value (a bound name may occur once in a statement:
// ":s" and ":s2", or an outer column twice), for "d.dj_jlid IN (…)". A
// reader that joins the bills states their state as "+h.Draft = 2": by the
// state's index SQLite would read every posted bill instead of the rows.
inline QString postedRowIdsOfGoods(const QString& goods, const QString& goodsAgain)
{
    return QStringLiteral(
               "SELECT gm.dj_jlid FROM kc_mx gm WHERE gm.scid = %1 UNION SELECT gu.dj_jlid FROM dly gu WHERE gu.scid = %2 AND %3")
        .arg(goods, goodsAgain, unmovedGoodsRow(QStringLiteral("gu")));
}

// Whether the goods of the two expressions has a posted row: exact (a goods
// found unused could be deleted), stopping at the first row found.
inline QString goodsHasPostedRows(const QString& goods, const QString& goodsAgain)
{
    return QStringLiteral("(EXISTS (SELECT 1 FROM kc_mx gm JOIN dly gd ON gd.dj_jlid = gm.dj_jlid WHERE gm.scid = %1) "
                          "OR EXISTS (SELECT 1 FROM dly gu WHERE gu.scid = %2 AND %3))")
        .arg(goods, goodsAgain, unmovedGoodsRow(QStringLiteral("gu")));
}

} // namespace ledra::db

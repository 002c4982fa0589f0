/*
 * Builds the SQL and bound values with which order readers select rows of posted purchase and
 * sales orders. A call's parameters become an OrderRowConditions through of(); sql() gives the
 * matching WHERE text and bind() fills its placeholders, so a change to one needs the other.
 * orderRowsWithNames() wraps that condition in a full statement, which still has to be bound
 * before it runs. openOrdersByGoods() runs its own query and sums in memory.
 */
#include "db/procedures/posting/OrderRows.h"

#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/OrderFigures.h"
#include "db/procedures/posting/TreeTotals.h"

namespace ledra::db {

namespace {
// The warehouse of an order row: its own, else the order's.
const char* const kRowStore = "CASE WHEN d.ccid <> '' THEN d.ccid ELSE h.ccid END";
} // namespace

int orderStyle(const ProcedureCall& call)
{
    const QString side = call.text(u"@cMode").trimmed().toUpper();
    // Trimmed and upper-cased first, so " i" passes and gives 150; an empty value throws like an
    // unknown one.
    if (side != u"I" && side != u"S")
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 '%2'。").arg(call.definition().name, side));
    return side == u"I" ? 150 : 151;
}

bool readsPurchaseOrders(const ProcedureCall& call)
{
    return call.text(u"@cMode").trimmed().toUpper() == u"I";
}

QString dateCondition(const ProcedureCall& call, QStringView name)
{
    // A blank value never reaches requiredDate(). The ISO form makes text comparison in SQL follow
    // date order.
    return call.text(name).trimmed().isEmpty() ? QString() : requiredDate(call, name).toString(QStringLiteral("yyyy-MM-dd"));
}

OrderRowConditions OrderRowConditions::of(const ProcedureCall& call, QStringView departmentParam, QStringView warehouseParam)
{
    OrderRowConditions k;
    k.style = orderStyle(call);
    k.begin = dateCondition(call, u"@szBeginDate");
    k.end = dateCondition(call, u"@szEndDate");
    k.partner = treeCondition(call.text(u"@szdcid"));
    k.goods = treeCondition(call.text(u"@szscid"));
    k.employee = treeCondition(call.text(u"@szzcid"));
    // A null name leaves the condition empty, which matches every row.
    if (!departmentParam.isNull())
        k.department = treeCondition(call.text(departmentParam));
    if (!warehouseParam.isNull())
        k.warehouse = treeCondition(call.text(warehouseParam));
    return k;
}

QString OrderRowConditions::sql()
{
    // The id conditions compare prefixes: '00001' matches '0000100002', while an empty value
    // compares '' with '' and so lets all rows through. Each placeholder name occurs once, hence
    // the pairs such as :p and :p2.
    return QStringLiteral(
               "h.billstyle = :style AND h.Draft = 2 AND d.scid <> '' "
               "AND (:begin = '' OR h.Date >= :begin2) AND (:end = '' OR h.Date <= :end2) "
               "AND substr(h.dcid, 1, length(:p)) = :p2 AND substr(d.scid, 1, length(:g)) = :g2 AND substr(h.proctid, 1, length(:dp)) = :dp2 "
               "AND substr(h.zcid, 1, length(:z)) = :z2 AND substr(%1, 1, length(:w)) = :w2")
        .arg(QLatin1StringView(kRowStore));
}

QString orderRowStore()
{
    return QLatin1StringView(kRowStore).toString();
}

QString orderRowsWithNames(const QString& orderBy)
{
    // The select list must keep the order of OrderRowColumn, since readers go by position. The
    // left joins keep a row whose name record is missing, with '' for the name. orderBy goes in as
    // SQL text, not as a bound value.
    return QStringLiteral(
               "SELECT h.Date, h.Number, COALESCE(c.wh_mc, ''), COALESCE(g.wh_mc, ''), COALESCE(e.wh_mc, ''), COALESCE(s.wh_mc, ''), h.ZY, "
               "d.BZ, COALESCE(g.GG, ''), COALESCE(g.Type, ''), COALESCE(g.Area, ''), COALESCE(g.unit_mc1, ''), h.dcode, d.qty, d.toqty, d.total, "
               "d.scid, h.dcid, h.zcid, d.CJ_total "
               "FROM sd_leadorder h JOIN cddraftorder d ON d.dcode = h.dcode LEFT JOIN ction c ON c.dataid = h.dcid "
               "LEFT JOIN gtion g ON g.dataid = d.scid LEFT JOIN etion e ON e.dataid = h.zcid LEFT JOIN stion s ON s.dataid = %1 "
               "WHERE %2 ORDER BY %3")
        .arg(QLatin1StringView(kRowStore), OrderRowConditions::sql(), orderBy);
}

void OrderRowConditions::bind(BoundQuery& q) const
{
    q.bind(QStringLiteral("style"), style);
    for (const auto& [name, value] : {std::pair("begin", &begin), std::pair("end", &end), std::pair("p", &partner), std::pair("g", &goods),
                                      std::pair("dp", &department), std::pair("z", &employee), std::pair("w", &warehouse)}) {
        q.bind(QString::fromLatin1(name), *value).bind(QString::fromLatin1(name) + QLatin1Char('2'), *value);
    }
}

QMap<QString, OpenOrders> openOrdersByGoods(Connection& c, const QString& begin, const QString& end, const QString& store)
{
    // store is compared as given, without treeCondition(), so only an empty string means all
    // warehouses here.
    BoundQuery q(c,
                 QStringLiteral(
                     "SELECT h.billstyle, d.scid, d.qty, d.toqty FROM sd_leadorder h JOIN cddraftorder d ON d.dcode = h.dcode "
                     "WHERE h.billstyle IN (150, 151) AND h.Draft = 2 AND h.ORDEROVER = 0 AND h.USEROVER = 0 AND d.scid <> '' "
                     "AND (:begin = '' OR h.Date >= :begin2) AND (:end = '' OR h.Date <= :end2) AND substr(%1, 1, length(:w)) = :w2")
                     .arg(orderRowStore()));
    q.bind(QStringLiteral("begin"), begin)
        .bind(QStringLiteral("begin2"), begin)
        .bind(QStringLiteral("end"), end)
        .bind(QStringLiteral("end2"), end)
        .bind(QStringLiteral("w"), store)
        .bind(QStringLiteral("w2"), store)
        .exec();
    QMap<QString, OpenOrders> out;
    while (q.next()) {
        const Decimal open = OrderRowFigures::of(q.value(2), q.value(3), 0, 0).open;
        // The first row of a goods creates its entry with both sums zero; goods without matching
        // rows get none. Open quantities 3 and 2 on type 150 and 4 on type 151 give purchase 5,
        // sales 4.
        OpenOrders& o = out[q.value(1).toString()];
        (q.value(0).toInt() == 150 ? o.purchase : o.sales) += open;
    }
    return out;
}

} // namespace ledra::db

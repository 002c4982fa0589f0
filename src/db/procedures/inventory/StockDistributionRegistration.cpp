// Where stock lies: the stock distribution table over the warehouses of a
// group ("Suc_BB_kcfb", its header names "Suc_BB_ckzumc") and one goods'
// stock per warehouse or per partner holding it ("Suc_HQ_SpFB"). Every
// figure is the posting engine's maintained stock (sckgoods, its openings
// in qsckgoods), never a sum of the posted history.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/inventory/WarehouseGroups.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeTotals.h"

#include <QtCore/QHash>

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::text;

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;
constexpr int kMostWarehouses = kMostGroupWarehouses;

using Warehouse = GroupWarehouse;

constexpr int kNoSuchGroup = -2250;

// "Suc_BB_ckzumc": "@zu_ID" a warehouse group; the names of its
// warehouses (dataid, wh_mc) in the order "Suc_BB_kcfb" gives their pairs.
void groupNames(ProcedureCall& call)
{
    QList<Warehouse> warehouses;
    if (!groupWarehouses(call.connection(), call.text(u"@zu_ID"), warehouses))
        return call.setReturnValue(kNoSuchGroup);
    DataPacket out({str("dataid", 25), str("wh_mc", 66)});
    for (const Warehouse& w : warehouses)
        out.appendRow({w.id, w.name});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// "Suc_BB_kcfb": "@szDBName" the stock read ("sckgoods", the only one),
// "@szParID" a goods class, "@cMode" L its children (each the sum of the
// goods under it) or N every goods under it, flat; "@zdy1" the warehouse
// group (-2250: no such group). The fields are bound by position: child, dataid, ACode, wh_mc,
// then quantity and cost amount per warehouse of the group in order, then
// the pair of the whole group. Answers the number of rows (the part list
// shows a positive answer only).
void stockDistribution(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    if (call.text(u"@szDBName").trimmed().compare(u"sckgoods", Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("库存分布只能查询当前库存。"));
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode != u"L" && mode != u"N")
        throw DbError(QStringLiteral("过程 Suc_BB_kcfb 不认识参数 @cMode 的值 '%1'。").arg(mode));
    QList<Warehouse> warehouses;
    if (!groupWarehouses(c, call.text(u"@zdy1"), warehouses))
        return call.setReturnValue(kNoSuchGroup);
    const QString parent = call.text(u"@szParID").trimmed().isEmpty() ? QStringLiteral("00000") : call.text(u"@szParID").trimmed();
    const int n = int(warehouses.size());
    TreeTotals totals(2 * (n + 1));
    const QString goods = treeCondition(parent);
    // One read of the maintained stock of the group's warehouses.
    QHash<QString, int> pairOf;
    for (int w = 0; w < n; ++w)
        pairOf.insert(warehouses[w].id, w);
    BoundQuery stock(c,
                     QStringLiteral("SELECT k.scid, k.ccid, SUM(k.qty), SUM(k.total) FROM sckgoods k JOIN Xb_ckzumx m ON m.dataid = k.ccid "
                                    "WHERE m.zu_ID = :z AND substr(k.scid, 1, length(:g)) = :g2 GROUP BY k.scid, k.ccid"));
    stock.bind(QStringLiteral("z"), call.text(u"@zdy1").trimmed().toLongLong())
        .bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("g2"), goods)
        .exec();
    while (stock.next()) {
        const auto w = pairOf.constFind(stock.value(1).toString());
        if (w == pairOf.constEnd())
            continue; // beyond the 20 warehouses a group shows
        QList<Decimal> values(2 * (n + 1), Decimal(0, M));
        const Decimal qty(stock.value(2).toLongLong(), Q), amount(stock.value(3).toLongLong(), M);
        values[2 * *w] = qty;
        values[2 * *w + 1] = amount;
        values[2 * n] = qty;
        values[2 * n + 1] = amount;
        totals.add(stock.value(0).toString(), values);
    }
    QList<FieldInfo> columns{num("child"), str("dataid", 50), str("ACode", 50), str("wh_mc", 66)};
    for (int w = 1; w <= n + 1; ++w) {
        const QString suffix = w <= n ? QString::number(w) : QString();
        columns.append(dec(QStringLiteral("Qty") + suffix, Q));
        columns.append(dec(QStringLiteral("Total") + suffix, M));
    }
    DataPacket out(columns);
    const QList<TreeTotals::Row> rows = mode == u"L" ? totals.level(c, goodsTreeColumns(), parent, true)
                                                     : totals.leaves(c, goodsTreeColumns(), parent, true);
    for (const TreeTotals::Row& r : rows) {
        QVariantList row{r.child, r.id, r.record.value(0), r.record.value(1)};
        for (int i = 0; i < 2 * (n + 1); ++i)
            row.append(QVariant::fromValue(r.values.isEmpty() ? Decimal(0, i % 2 ? M : Q) : r.values[i].rescaled(i % 2 ? M : Q)));
        out.appendRow(row);
    }
    call.setResult(std::move(out));
    call.setReturnValue(qint64(rows.size()));
}

// The holders of a goods by the kind of holding: the virtual store of a
// partner's position.
QString holdingStore(const QString& kind)
{
    if (kind == u"1")
        return QStringLiteral("9999900002"); // consigned out
    if (kind == u"4")
        return QStringLiteral("9999900001"); // shipped
    if (kind == u"5")
        return QStringLiteral("9999900003"); // consigned in
    return {};
}

// "Suc_HQ_SpFB": "@szscid" a goods; "@cMode" K its stock per real
// warehouse (ACode, wh_mc of the warehouse), "@szPeriod" "0" the opening
// stock, otherwise the current; 1 consigned out, 4 shipped, 5 consigned
// in: per partner holding it (ACode, wh_mc of the partner). Qty and the
// cost amount Total.
void goodsHolders(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString goods = requiredText(call, u"@szscid").trimmed();
    const QString kind = call.text(u"@cMode").trimmed().toUpper();
    DataPacket out({str("ACode", 50), str("wh_mc", 66), dec("Qty", Q), dec("Total", M)});
    QString sql;
    if (kind == u"K") {
        const QString table = call.text(u"@szPeriod").trimmed() == u"0" ? QStringLiteral("qsckgoods") : QStringLiteral("sckgoods");
        sql = QStringLiteral("SELECT s.ACode, s.wh_mc, SUM(k.qty), SUM(k.total) FROM %1 k JOIN stion s ON s.dataid = k.ccid "
                             "WHERE k.scid = :g AND k.ccid NOT IN ('9999900001', '9999900002', '9999900003') "
                             "GROUP BY s.dataid, s.ACode, s.wh_mc HAVING SUM(k.qty) <> 0 OR SUM(k.total) <> 0 ORDER BY s.dataid")
                  .arg(table);
    } else if (!holdingStore(kind).isEmpty()) {
        sql = QStringLiteral("SELECT p.ACode, p.wh_mc, SUM(k.qty), SUM(k.total) FROM sckgoods k JOIN ction p ON p.dataid = k.dcid "
                             "WHERE k.scid = :g AND k.ccid = :w GROUP BY p.dataid, p.ACode, p.wh_mc "
                             "HAVING SUM(k.qty) <> 0 OR SUM(k.total) <> 0 ORDER BY p.dataid");
    } else {
        throw DbError(QStringLiteral("过程 Suc_HQ_SpFB 不认识参数 @cMode 的值 '%1'。").arg(kind));
    }
    BoundQuery q(c, sql);
    q.bind(QStringLiteral("g"), goods);
    if (kind != u"K")
        q.bind(QStringLiteral("w"), holdingStore(kind));
    q.exec();
    while (q.next())
        out.appendRow({q.value(0), q.value(1), QVariant::fromValue(Decimal(q.value(2).toLongLong(), Q)),
                       QVariant::fromValue(Decimal(q.value(3).toLongLong(), M))});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

QStringList distributionCostColumns()
{
    QStringList out{QStringLiteral("Total")};
    for (int w = 1; w <= kMostWarehouses; ++w)
        out.append(QStringLiteral("Total%1").arg(w));
    return out;
}

} // namespace

bool groupWarehouses(Connection& c, const QString& groupText, QList<GroupWarehouse>& out)
{
    bool ok = false;
    const qint64 group = groupText.trimmed().toLongLong(&ok);
    BoundQuery known(c, QStringLiteral("SELECT 1 FROM Xb_ckzu WHERE zu_ID = :g"));
    known.bind(QStringLiteral("g"), ok ? group : qint64(-1)).exec();
    if (!ok || !known.next())
        return false;
    BoundQuery q(c,
                 QStringLiteral("SELECT m.dataid, COALESCE(s.wh_mc, m.dataid) FROM Xb_ckzumx m LEFT JOIN stion s ON s.dataid = m.dataid "
                                "WHERE m.zu_ID = :g ORDER BY m.dataid"));
    q.bind(QStringLiteral("g"), group).exec();
    while (q.next() && out.size() < kMostGroupWarehouses)
        out.append({q.value(0).toString(), q.value(1).toString()});
    return true;
}

void registerStockDistribution(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BB_ckzumc"),
                      .params = {text("@zu_ID", 20), text("@cMode", 1), text("@Oper_ID", 25)},
                      .body = groupNames,
                      .description = QStringLiteral("the names of a warehouse group's warehouses in their order"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_BB_kcfb"),
                      .params = {text("@szDBName", 20), text("@szParID", 50), text("@Oper_ID", 25), text("@cMode", 1), text("@zdy1", 20)},
                      .body = stockDistribution,
                      .description = QStringLiteral("the stock of a goods level (L) or of every goods of a class (N) per warehouse of a "
                                                    "group, quantity and cost amount, with the group's total"),
                      .readOnly = true,
                      .cost = {.columns = distributionCostColumns()}});
    c.procedures.add({.name = QStringLiteral("Suc_HQ_SpFB"),
                      .params = {text("@szscid", 50), text("@cMode", 1), text("@szPeriod", 25)},
                      .body = goodsHolders,
                      .description = QStringLiteral("a goods' stock per warehouse (K) or per partner holding it (1 consigned out, 4 "
                                                    "shipped, 5 consigned in)"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("Total")}}});
}

} // namespace ledra::db

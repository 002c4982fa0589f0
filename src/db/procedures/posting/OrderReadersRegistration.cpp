// The readers of the order summaries: one level of the goods, partner or
// employee tree with what was ordered, executed and is still open
// ("Suc_BB_ddtj_sp", "Suc_BB_ddtj_dw", "Suc_BB_ddtj_zy"), the flat list of
// a summary ("Suc_BB_Orderlb"), the order rows behind a summary row
// ("Suc_BB_jhddmxtj1") and the order stock status ("Suc_HQ_DDck"). They
// read the stored orders (Draft 2) and the executed quantity (toqty) that
// posting keeps on every order row.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/OrderFigures.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/PostingStore.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeTotals.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;
using fields::dec;
using fields::num;
using fields::str;
using stored::M;
using stored::Q;

// The dimensions of a summary: 0 goods (the row's), 1 partner, 2 employee
// (the order's).
enum Dimension { Goods = 0, Partner = 1, Employee = 2 };

const TreeColumns& treeOf(Dimension d)
{
    static const TreeColumns goods{QStringLiteral("gtion"), {QStringLiteral("ACode"), QStringLiteral("wh_mc"), QStringLiteral("GG"),
                                                             QStringLiteral("Type"), QStringLiteral("Area"), QStringLiteral("unit_mc1")}};
    static const TreeColumns partner{QStringLiteral("ction"), {QStringLiteral("ACode"), QStringLiteral("wh_mc")}};
    static const TreeColumns employee{QStringLiteral("etion"), {QStringLiteral("aCode"), QStringLiteral("wh_mc")}};
    return d == Goods ? goods : d == Partner ? partner : employee;
}

Dimension dimensionOf(const ProcedureCall& call)
{
    const qint64 mode = call.integer(u"@lMode");
    if (mode < 0 || mode > 2)
        throw DbError(QStringLiteral("过程 %1 不认识参数 @lMode 的值 %2。").arg(call.definition().name).arg(mode));
    return Dimension(mode);
}

// The id of a dimension's condition parameter.
QString conditionOf(const ProcedureCall& call, Dimension d)
{
    return call.text(d == Goods ? u"@szscid" : d == Partner ? u"@szdcid" : u"@szzcid");
}

constexpr int kFigures = 9; // QTY1-3, TOTAL1-6

// The figures of the matching order rows per record of the dimension:
// ordered, executed and open quantity; TOTAL1 / TOTAL3 the ordered amount
// without / with tax, TOTAL2 / TOTAL4 the executed, TOTAL5 / TOTAL6 the open.
TreeTotals orderTotals(ProcedureCall& call, Dimension d)
{
    const OrderRowConditions conditions = OrderRowConditions::of(call, u"@szDdataid", u"@szccid");
    BoundQuery q(call.connection(), QStringLiteral(
        "SELECT d.scid, h.dcid, h.zcid, d.qty, d.toqty, d.total, d.CJ_total FROM sd_leadorder h JOIN cddraftorder d ON d.dcode = h.dcode "
        "WHERE %1").arg(OrderRowConditions::sql()));
    conditions.bind(q);
    q.exec();
    TreeTotals totals(kFigures);
    while (q.next()) {
        const OrderRowFigures f = OrderRowFigures::of(q.value(3), q.value(4), q.value(5), q.value(6));
        totals.add(q.value(int(d)).toString(), {f.ordered, f.executed, f.open, f.amount, f.executedAmount, f.taxed, f.executedTaxed,
                                               f.openAmount, f.openTaxed});
    }
    return totals;
}

DataPacket summaryPacket(Dimension d, const QList<TreeTotals::Row>& rows)
{
    QList<FieldInfo> fields{str("ACODE", 50), str("wh_mc", 66)};
    if (d == Goods)
        fields += {str("GG", 20), str("type", 20), str("area", 30), str("unit_mc1", 8)};
    for (int i = 1; i <= 3; ++i)
        fields.append(dec(QStringLiteral("QTY%1").arg(i), Q));
    for (int i = 1; i <= 6; ++i)
        fields.append(dec(QStringLiteral("TOTAL%1").arg(i), M));
    fields += {str("Dataid", 50), num("child")};
    DataPacket out(fields);
    for (const TreeTotals::Row& r : rows) {
        QVariantList cells = r.record;
        for (int i = 0; i < kFigures; ++i)
            cells.append(QVariant::fromValue(r.values[i].rescaled(i < 3 ? Q : M)));
        cells << r.id << r.child;
        out.appendRow(cells);
    }
    return out;
}

// One level of the summary: the records directly under the dimension's id
// ("00000": the top level) that have order rows, each summing those under
// it; the other ids narrow the rows.
void orderSummary(ProcedureCall& call, Dimension d)
{
    const TreeTotals totals = orderTotals(call, d);
    call.setResult(summaryPacket(d, totals.level(call.connection(), treeOf(d), conditionOf(call, d), false)));
    call.setReturnValue(0);
}

// "Suc_BB_Orderlb": the records without children under the id of the
// dimension "@lMode" that have order rows, each with its own figures.
void orderSummaryList(ProcedureCall& call)
{
    const Dimension d = dimensionOf(call);
    const TreeTotals totals = orderTotals(call, d);
    call.setResult(summaryPacket(d, totals.leaves(call.connection(), treeOf(d), conditionOf(call, d), false)));
    call.setReturnValue(0);
}

// "Suc_BB_jhddmxtj1": the order rows behind a summary row, in date order:
// ordered (QTY1, TOTAL1), executed (QTY2, TOTAL2) and open (QTY3, TOTAL3).
void orderLedger(ProcedureCall& call)
{
    const OrderRowConditions conditions = OrderRowConditions::of(call, u"@szDdataid", u"@szccid");
    BoundQuery q(call.connection(), orderRowsWithNames(QStringLiteral("h.Date, h.dcode, d.dj_jlid")));
    conditions.bind(q);
    q.exec();
    DataPacket rows({str("DATE", 10), str("NUMBER", 60), str("BNAME", 66), str("PNAME", 66), str("ENAME", 66), str("SNAME", 66), str("ZY", 250),
                     num("dCODE"), dec("QTY1", Q), dec("QTY2", Q), dec("QTY3", Q), dec("TOTAL1", M), dec("TOTAL2", M), dec("TOTAL3", M),
                     str("unit_mc1", 8)});
    while (q.next()) {
        const OrderRowFigures f = OrderRowFigures::of(q.value(ocQty), q.value(ocToQty), q.value(ocTotal), q.value(ocTaxedTotal));
        QVariantList cells;
        for (int i = ocDate; i <= ocSummary; ++i)
            cells.append(q.value(i));
        cells.append(q.value(ocDcode));
        for (const Decimal& v : {f.ordered, f.executed, f.open, f.amount, f.executedAmount, f.openAmount})
            cells.append(QVariant::fromValue(v));
        cells.append(q.value(ocUnit));
        rows.appendRow(cells);
    }
    call.setResult(std::move(rows));
    call.setReturnValue(0);
}

// The book stock per goods at the end of a day in the warehouse (or class
// of them; empty: the real warehouses): the last period snapshot before the
// day's period (the openings at least) plus the moves since, up to the day.
// Without a day: the maintained warehouse rows.
QMap<QString, Decimal> bookStockByGoods(Connection& c, const QString& store, const QString& day)
{
    const QString storeFilter = store.isEmpty() ? QStringLiteral("x.ccid NOT IN ('9999900001', '9999900002', '9999900003')")
                                                : QStringLiteral("substr(x.ccid, 1, length(:w)) = :w2");
    auto add = [&](QMap<QString, Decimal>& into, const QString& sql, const std::function<void(BoundQuery&)>& more) {
        BoundQuery q(c, sql.arg(storeFilter));
        if (!store.isEmpty())
            q.bind(QStringLiteral("w"), store).bind(QStringLiteral("w2"), store);
        if (more)
            more(q);
        q.exec();
        while (q.next())
            into[q.value(0).toString()] += stored::qty(q.value(1));
    };
    QMap<QString, Decimal> stock;
    if (day.isEmpty()) {
        add(stock, QStringLiteral("SELECT x.scid, SUM(x.qty) FROM sckgoods x WHERE %1 GROUP BY x.scid"), {});
        return stock;
    }
    PostingStore posting(c);
    const int period = posting.periodOf(day, posting.settings());
    BoundQuery last(c, QStringLiteral("SELECT MAX(Period) FROM kc_cb_qm WHERE Period < :p"));
    last.bind(QStringLiteral("p"), period > 0 ? period : 0).exec();
    const QVariant snapshot = last.next() ? last.value(0) : QVariant();
    const qint64 since = snapshot.isNull() ? -1 : snapshot.toLongLong();
    if (since >= 0)
        add(stock, QStringLiteral("SELECT x.scid, SUM(x.Qty) FROM kc_qm x WHERE x.Period = :s AND %1 GROUP BY x.scid"),
            [&](BoundQuery& q) { q.bind(QStringLiteral("s"), since); });
    add(stock, QStringLiteral("SELECT x.scid, SUM(x.Qty) FROM kc_mx x WHERE x.Period > :s AND x.Date <= :d AND %1 GROUP BY x.scid"),
        [&](BoundQuery& q) { q.bind(QStringLiteral("s"), since).bind(QStringLiteral("d"), day); });
    return stock;
}

// "Suc_HQ_DDck": per goods the book stock in the warehouse "@szccid" at
// "@szEndDate" (Qty) and the open quantities of the purchase (jexistqty)
// and sales orders (XExistQty) dated "@szBeginDate" to "@szEndDate" that
// are neither completed nor stopped, for the goods with any of the three.
void orderStockStatus(ProcedureCall& call)
{
    const QString kind = call.text(u"@cMode").trimmed();
    if (!kind.isEmpty() && kind.compare(u"Stion", Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 '%2'。").arg(call.definition().name, kind));
    Connection& c = call.connection();
    const QString store = treeCondition(call.text(u"@szccid"));
    const QString begin = dateCondition(call, u"@szBeginDate");
    const QString end = dateCondition(call, u"@szEndDate");
    TreeTotals totals(3);
    const QMap<QString, Decimal> stock = bookStockByGoods(c, store, end);
    for (auto it = stock.constBegin(); it != stock.constEnd(); ++it)
        totals.add(it.key(), {it.value(), stored::qty(0), stored::qty(0)});
    BoundQuery q(c, QStringLiteral(
        "SELECT h.billstyle, d.scid, d.qty, d.toqty FROM sd_leadorder h JOIN cddraftorder d ON d.dcode = h.dcode "
        "WHERE h.billstyle IN (150, 151) AND h.Draft = 2 AND h.ORDEROVER = 0 AND h.USEROVER = 0 AND d.scid <> '' "
        "AND (:begin = '' OR h.Date >= :begin2) AND (:end = '' OR h.Date <= :end2) AND substr(d.ccid, 1, length(:w)) = :w2"));
    q.bind(QStringLiteral("begin"), begin).bind(QStringLiteral("begin2"), begin).bind(QStringLiteral("end"), end)
        .bind(QStringLiteral("end2"), end).bind(QStringLiteral("w"), store).bind(QStringLiteral("w2"), store).exec();
    while (q.next()) {
        const OrderRowFigures f = OrderRowFigures::of(q.value(2), q.value(3), 0, 0);
        const bool purchase = q.value(0).toInt() == 150;
        totals.add(q.value(1).toString(), {stored::qty(0), purchase ? f.open : stored::qty(0), purchase ? stored::qty(0) : f.open});
    }
    DataPacket out({str("Acode", 50), str("wh_mc", 66), dec("Qty", Q), dec("jexistqty", Q), dec("XExistQty", Q)});
    static const TreeColumns goods{QStringLiteral("gtion"), {QStringLiteral("ACode"), QStringLiteral("wh_mc")}};
    for (const TreeTotals::Row& r : totals.leaves(c, goods, QString(), false)) {
        if (r.values[0].isZero() && r.values[1].isZero() && r.values[2].isZero())
            continue;
        out.appendRow({r.record[0], r.record[1], QVariant::fromValue(r.values[0].rescaled(Q)), QVariant::fromValue(r.values[1].rescaled(Q)),
                       QVariant::fromValue(r.values[2].rescaled(Q))});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// The parameters every summary window may send (each non-empty slot).
QList<ProcParam> summaryParams()
{
    return {text("@cMode", 1),       integer("@lMode"),           text("@szscid", 50),       text("@szdcid", 25),
            text("@szzcid", 25),     text("@szccid", 25),         text("@szDdataid", 25),    text("@szBeginDate", 10),
            text("@szEndDate", 10),  text("@Oper_ID", 25)};
}

} // namespace

void registerOrderReaders(Catalogues& c)
{
    // The amounts of purchase orders are what the goods cost.
    const CostDeclaration summaryCost{.columns = {QStringLiteral("TOTAL1"), QStringLiteral("TOTAL2"), QStringLiteral("TOTAL3"),
                                                  QStringLiteral("TOTAL4"), QStringLiteral("TOTAL5"), QStringLiteral("TOTAL6")},
                                      .applies = readsPurchaseOrders};
    for (const auto& [name, dimension, what] :
         {std::tuple{"Suc_BB_ddtj_sp", Goods, "goods"}, std::tuple{"Suc_BB_ddtj_dw", Partner, "partner"},
          std::tuple{"Suc_BB_ddtj_zy", Employee, "employee"}}) {
        const Dimension d = dimension;
        c.procedures.add({.name = QString::fromLatin1(name),
                          .params = summaryParams(),
                          .body = [d](ProcedureCall& call) { orderSummary(call, d); },
                          .description = QStringLiteral("one level of the %1 tree with the ordered, executed and open quantities and amounts of the stored orders")
                                             .arg(QString::fromLatin1(what)),
                          .readOnly = true,
                          .cost = summaryCost});
    }
    c.procedures.add({.name = QStringLiteral("Suc_BB_Orderlb"),
                      .params = summaryParams(),
                      .body = orderSummaryList,
                      .description = QStringLiteral("the goods, partners or employees under a class with the ordered, executed and open figures of the stored orders"),
                      .readOnly = true,
                      .cost = summaryCost});
    c.procedures.add({.name = QStringLiteral("Suc_BB_jhddmxtj1"),
                      .params = summaryParams(),
                      .body = orderLedger,
                      .description = QStringLiteral("the stored order rows behind an order summary row with what was ordered, executed and is open"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("TOTAL1"), QStringLiteral("TOTAL2"), QStringLiteral("TOTAL3")}, .applies = readsPurchaseOrders}});
    c.procedures.add({.name = QStringLiteral("Suc_HQ_DDck"),
                      .params = {text("@szccid", 25), text("@szBeginDate", 10), text("@szEndDate", 10), text("@cMode", 10), text("@Oper_ID", 25)},
                      .body = orderStockStatus,
                      .description = QStringLiteral("per goods the book stock and the open quantities of purchase and sales orders"),
                      .readOnly = true});
}

} // namespace ledra::db

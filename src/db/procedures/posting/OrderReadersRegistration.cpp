// The readers of the order summaries: one level of the goods, partner or
// employee tree with what was ordered, executed and is still open
// ("Suc_BB_ddtj_sp", "Suc_BB_ddtj_dw", "Suc_BB_ddtj_zy"), the flat list of
// a summary ("Suc_BB_Orderlb"), the order rows behind a summary row
// ("Suc_BB_jhddmxtj1"), the order stock status ("Suc_HQ_DDck") and the
// template order statistics ("Suc_BB_MbDDtj"). They read the stored orders
// (Draft 2) and the executed quantity (toqty) that posting keeps on every
// order row.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/PostedGoodsRows.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/OrderFigures.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/PostingStore.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeTotals.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;
using stored::M;
using stored::Q;

// The dimensions of a summary: 0 goods (the row's), 1 partner, 2 employee
// (the order's).
enum Dimension { Goods = 0, Partner = 1, Employee = 2 };

const TreeColumns& treeOf(Dimension d)
{
    static const TreeColumns goods{QStringLiteral("gtion"),
                                   {QStringLiteral("ACode"), QStringLiteral("wh_mc"), QStringLiteral("GG"), QStringLiteral("Type"),
                                    QStringLiteral("Area"), QStringLiteral("unit_mc1")}};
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
    BoundQuery q(
        call.connection(),
        QStringLiteral(
            "SELECT d.scid, h.dcid, h.zcid, d.qty, d.toqty, d.total, d.CJ_total FROM sd_leadorder h JOIN cddraftorder d ON d.dcode = h.dcode "
            "WHERE %1")
            .arg(OrderRowConditions::sql()));
    conditions.bind(q);
    q.exec();
    TreeTotals totals(kFigures);
    while (q.next()) {
        const OrderRowFigures f = OrderRowFigures::of(q.value(3), q.value(4), q.value(5), q.value(6));
        totals.add(q.value(int(d)).toString(),
                   {f.ordered, f.executed, f.open, f.amount, f.executedAmount, f.taxed, f.executedTaxed, f.openAmount, f.openTaxed});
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
    DataPacket rows({str("DATE", 10), str("NUMBER", 60), str("BNAME", 66), str("PNAME", 66), str("ENAME", 66), str("SNAME", 66),
                     str("ZY", 250), num("dCODE"), dec("QTY1", Q), dec("QTY2", Q), dec("QTY3", Q), dec("TOTAL1", M), dec("TOTAL2", M),
                     dec("TOTAL3", M), str("unit_mc1", 8)});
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
    const qint64 since = PostingStore(c).snapshotPeriodBefore(day);
    if (since >= 0)
        add(stock, QStringLiteral("SELECT x.scid, SUM(x.Qty) FROM kc_qm x WHERE x.Period = :s AND %1 GROUP BY x.scid"),
            [&](BoundQuery& q) { q.bind(QStringLiteral("s"), since); });
    add(stock, QStringLiteral("SELECT x.scid, SUM(x.Qty) FROM kc_mx x WHERE x.Period > :s AND x.Date <= :d AND %1 GROUP BY x.scid"),
        [&](BoundQuery& q) { q.bind(QStringLiteral("s"), since).bind(QStringLiteral("d"), day); });
    return stock;
}

// "Suc_HQ_DDck": per goods the book stock in the warehouse "@szccid" at
// "@szEndDate" (Qty) and the open quantities of the purchase (jexistqty)
// and sales orders (XExistQty) dated "@szBeginDate" to "@szEndDate", for
// the goods with any of the three.
void orderStockStatus(ProcedureCall& call)
{
    const QString kind = call.text(u"@cMode").trimmed();
    if (!kind.isEmpty() && kind.compare(u"Stion", Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 '%2'。").arg(call.definition().name, kind));
    Connection& c = call.connection();
    const QString store = treeCondition(call.text(u"@szccid"));
    const QString end = dateCondition(call, u"@szEndDate");
    TreeTotals totals(3);
    const QMap<QString, Decimal> stock = bookStockByGoods(c, store, end);
    for (auto it = stock.constBegin(); it != stock.constEnd(); ++it)
        totals.add(it.key(), {it.value(), stored::qty(0), stored::qty(0)});
    const QMap<QString, OpenOrders> open = openOrdersByGoods(c, dateCondition(call, u"@szBeginDate"), end, store);
    for (auto it = open.constBegin(); it != open.constEnd(); ++it)
        totals.add(it.key(), {stored::qty(0), it->purchase, it->sales});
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

// "Suc_BB_MbDDtj": the template order statistics over the assembly
// templates (kind 1). "@cMode" 'B': one row per template whose produced
// product is under "@szscid", with the product's book stock (QTY) and the
// open quantity of its sales orders dated "@szBeginDate" to "@szEndDate"
// (XExistQty). 'P': the component rows of the template "@szscID" with the
// supplier of the goods' latest live purchase (BName, dcid), the last
// purchase price (zjPrice), the quantity per produced unit (PQTY), the book
// stock (QTY) and the open purchase (JExistQty) and sales order quantities
// (XExistQty); QTYT is the window's own column. "@szccid" names the
// warehouse of the drafts the window makes later and narrows nothing.
void templateOrderStatistics(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode != u"B" && mode != u"P")
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 '%2'。").arg(call.definition().name, mode));
    const QString end = dateCondition(call, u"@szEndDate");
    const QMap<QString, Decimal> stock = bookStockByGoods(c, QString(), end);
    const QMap<QString, OpenOrders> open = openOrdersByGoods(c, dateCondition(call, u"@szBeginDate"), end, QString());
    auto qty = [](const Decimal& d) { return QVariant::fromValue(d.rescaled(Q)); };
    if (mode == u"B") {
        const QString goods = treeCondition(call.text(u"@szscid"));
        BoundQuery q(
            c,
            QStringLiteral(
                "SELECT t.ID, COALESCE(g.ACode, ''), COALESCE(g.wh_mc, ''), t.scid, t.wh_mc FROM mb_ndx t LEFT JOIN gtion g ON g.dataid = t.scid "
                "WHERE t.TypeKind = 1 AND substr(t.scid, 1, length(:g)) = :g2 ORDER BY t.ID"));
        q.bind(QStringLiteral("g"), goods).bind(QStringLiteral("g2"), goods).exec();
        DataPacket out({num("SCODE"), str("Acode", 50), str("pname", 66), dec("QTY", Q), dec("XExistQty", Q), str("dataid", 50),
                        str("mname", 100), str("ID", 20)});
        while (q.next()) {
            const QString product = q.value(3).toString();
            out.appendRow({q.value(0), q.value(1), q.value(2), qty(stock.value(product)), qty(open.value(product).sales), product,
                           q.value(4), q.value(0).toString()});
        }
        call.setResult(std::move(out));
        call.setReturnValue(0);
        return;
    }
    bool numeric = false;
    const qint64 id = call.text(u"@szscID").trimmed().toLongLong(&numeric);
    if (!numeric)
        throw DbError(QStringLiteral("过程 %1 的参数 @szscID 不是模板编号。").arg(call.definition().name));
    BoundQuery q(c,
                 QStringLiteral(
                     "SELECT r.scid, COALESCE(g.ACode, ''), COALESCE(g.wh_mc, ''), COALESCE(g.zjPrice, 0), r.Qty, "
                     "COALESCE((SELECT d.dcid FROM dly d JOIN sd_lead h ON h.dcode = d.dcode WHERE d.dj_jlid IN (%1) AND d.billstyle = 34 "
                     "AND d.red_Z = 'F' AND d.RED_ndx = 'F' ORDER BY h.Date DESC, h.PostSeq DESC LIMIT 1), '') "
                     "FROM mb_dly r LEFT JOIN gtion g ON g.dataid = r.scid WHERE r.NdxId = :t AND r.cMode = 1 ORDER BY r.ID")
                     .arg(postedRowIdsOfGoods(QStringLiteral("r.scid"), QStringLiteral("r.scid"))));
    q.bind(QStringLiteral("t"), id).exec();
    struct Component {
        QVariantList cells;
        QString supplier;
    };
    QList<Component> components;
    while (q.next()) {
        const QString goods = q.value(0).toString();
        components.append(
            {{goods, q.value(1), q.value(2), QVariant::fromValue(stored::qty(q.value(3))), QVariant::fromValue(stored::qty(q.value(4))),
              qty(stock.value(goods)), qty(open.value(goods).purchase), qty(open.value(goods).sales), QString()},
             q.value(5).toString()});
    }
    DataPacket out({str("BName", 66), str("dcid", 25), str("scid", 50), str("Acode", 50), str("wh_mc", 66), dec("zjPrice", Q),
                    dec("PQTY", Q), dec("QTY", Q), dec("JExistQty", Q), dec("XExistQty", Q), str("QTYT", 20)});
    for (const Component& k : components) {
        BoundQuery name(c, QStringLiteral("SELECT wh_mc FROM ction WHERE dataid = :d"));
        const QString supplier = k.supplier.isEmpty() ? QString() : name.bind(QStringLiteral("d"), k.supplier).exec().scalar().toString();
        out.appendRow(QVariantList{supplier, k.supplier} + k.cells);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// The parameters every summary window may send (each non-empty slot).
QList<ProcParam> summaryParams()
{
    return {text("@cMode", 1),   integer("@lMode"),      text("@szscid", 50),      text("@szdcid", 25),    text("@szzcid", 25),
            text("@szccid", 25), text("@szDdataid", 25), text("@szBeginDate", 10), text("@szEndDate", 10), text("@Oper_ID", 25)};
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
        c.procedures.add(
            {.name = QString::fromLatin1(name),
             .params = summaryParams(),
             .body = [d](ProcedureCall& call) { orderSummary(call, d); },
             .description = QStringLiteral(
                                "one level of the %1 tree with the ordered, executed and open quantities and amounts of the stored orders")
                                .arg(QString::fromLatin1(what)),
             .readOnly = true,
             .cost = summaryCost});
    }
    c.procedures.add(
        {.name = QStringLiteral("Suc_BB_Orderlb"),
         .params = summaryParams(),
         .body = orderSummaryList,
         .description = QStringLiteral(
             "the goods, partners or employees under a class with the ordered, executed and open figures of the stored orders"),
         .readOnly = true,
         .cost = summaryCost});
    c.procedures.add(
        {.name = QStringLiteral("Suc_BB_jhddmxtj1"),
         .params = summaryParams(),
         .body = orderLedger,
         .description = QStringLiteral("the stored order rows behind an order summary row with what was ordered, executed and is open"),
         .readOnly = true,
         .cost = {.columns = {QStringLiteral("TOTAL1"), QStringLiteral("TOTAL2"), QStringLiteral("TOTAL3")},
                  .applies = readsPurchaseOrders}});
    c.procedures.add(
        {.name = QStringLiteral("Suc_HQ_DDck"),
         .params = {text("@szccid", 25), text("@szBeginDate", 10), text("@szEndDate", 10), text("@cMode", 10), text("@Oper_ID", 25)},
         .body = orderStockStatus,
         .description = QStringLiteral("per goods the book stock and the open quantities of purchase and sales orders"),
         .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_BB_MbDDtj"),
                      .params = {text("@cMode", 1), text("@szscid", 50), text("@szccid", 25), text("@szBeginDate", 10),
                                 text("@szEndDate", 10), text("@Oper_ID", 25)},
                      .body = templateOrderStatistics,
                      .description = QStringLiteral(
                          "the assembly templates with the stock and sales orders of their product, or a template's components "
                          "with their supplier, last purchase price, stock and open orders"),
                      .readOnly = true,
                      // The last purchase price is what stock costs.
                      .cost = {.columns = {QStringLiteral("zjPrice")}}});
}

} // namespace ledra::db

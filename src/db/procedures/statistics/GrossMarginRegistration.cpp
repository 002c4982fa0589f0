// The gross margins of posted sales, always from the rows' stored cost:
// per bill ("Suc_BB_salemlb") with the lines of one bill
// ("Suc_BB_salecbmx"), per node of the customer, goods or employee tree
// ("Suc_BB_salemlhzb") and the lines behind such a node ordered by goods
// for the client's subtotals ("Suc_BB_salemlmx"). Cost columns are masked
// without right 1519, sales prices without right 2002.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/TreeTotals.h"
#include "db/procedures/statistics/PostedSales.h"
#include "db/procedures/statistics/RecordNames.h"
#include "db/procedures/statistics/SalePriceMask.h"

#include <algorithm>

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;
using stored::M;
using stored::Q;

// Brings a figure to its column's scale before wrapping it, so that the value agrees with the
// dec(..., M) or dec(..., Q) declared for the field. Callers pass M for money and Q for quantities
// and unit prices.
QVariant cell(const Decimal& d, int scale)
{
    return QVariant::fromValue(d.rescaled(scale));
}

// "@billstyle" 0 all selling types, else one of 11, 45, 26 (or another selling type).
void marginPerBill(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    // The goods condition travels inside the range, so the filter below does not test it;
    // employee, customer and department are tested there for each bill.
    SalesRange range{dateCondition(call, u"@szBeginDate"), dateCondition(call, u"@szEndDate"), treeCondition(call.text(u"@szscid")), true};
    const QString employee = treeCondition(call.text(u"@szzcid"));
    const QString customer = treeCondition(call.text(u"@szdcid"));
    const QString department = treeCondition(call.text(u"@szDdataid"));
    const QString number = call.text(u"@szNumber").trimmed();
    const qint64 type = call.integer(u"@billstyle");
    Connection& c = call.connection();
    RecordNames names(c);
    DataPacket out({FieldInfo{QStringLiteral("单内编"), FieldType::LargeInt}, FieldInfo{QStringLiteral("单据编号"), FieldType::String, 60},
                    FieldInfo{QStringLiteral("日期"), FieldType::String, 10}, FieldInfo{QStringLiteral("单据摘要"), FieldType::String, 250},
                    dec(QStringLiteral("销售金额"), M), dec(QStringLiteral("销售成本"), M),
                    FieldInfo{QStringLiteral("往来单位"), FieldType::String, 66},
                    FieldInfo{QStringLiteral("红色显示"), FieldType::String, 1},
                    FieldInfo{QStringLiteral("单据类型"), FieldType::LargeInt}});
    forEachPostedSale(c, range, [&](const SalesRow& b) {
        // The return leaves out this one bill only, and the walk goes on with the next. A type of
        // 0 and an empty number switch their tests off. A number may stand anywhere in the bill
        // number and in either case, so "a12" keeps "XA123".
        if ((type != 0 && b.billstyle != type) || !isUnder(b.employee, employee) || !isUnder(b.partner, customer)
            || !isUnder(b.department, department) || (!number.isEmpty() && !b.number.contains(number, Qt::CaseInsensitive)))
            return;
        // Cells go in by position, in the order of the fields above; a column added there needs
        // its value at the same place here.
        out.appendRow({b.dcode, b.number, b.date, b.summary, cell(b.amount, M), cell(b.cost, M), names.name("ction", b.partner),
                       b.red ? QStringLiteral("T") : QStringLiteral("F"), b.billstyle});
    });
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// The goods lines of one posted sales bill, of the goods (or class) asked.
void marginLinesOfBill(ProcedureCall& call)
{
    const qint64 dcode = call.integer(u"@dcode");
    const QString goods = treeCondition(call.text(u"@szscid"));
    Connection& c = call.connection();
    RecordNames names(c);
    // Only a posted bill (Draft = 2) has rows here; for another dcode the client gets an empty
    // packet and still the return value 0. Lines with an empty scid are left out, and dj_jlid
    // gives the rest a fixed order.
    BoundQuery q(c,
                 QStringLiteral("SELECT h.Date, h.dcid, d.scid, d.ccid, d.qty, d.agiprice, d.cbprice FROM sd_lead h JOIN dly d ON "
                                "d.dcode = h.dcode WHERE h.dcode = :d AND h.Draft = 2 AND d.scid <> '' ORDER BY d.dj_jlid"));
    q.bind(QStringLiteral("d"), dcode).exec();
    DataPacket out({FieldInfo{QStringLiteral("日期"), FieldType::String, 10}, FieldInfo{QStringLiteral("商品名称"), FieldType::String, 66},
                    dec(QStringLiteral("销售单价"), Q), dec(QStringLiteral("成本单价"), Q), dec(QStringLiteral("销售数量"), Q),
                    FieldInfo{QStringLiteral("往来单位"), FieldType::String, 66},
                    FieldInfo{QStringLiteral("仓库"), FieldType::String, 66}});
    while (q.next()) {
        const QString scid = q.value(2).toString();
        // The goods class is tested on the fetched line and not in the statement, before names are
        // looked up for it.
        if (!isUnder(scid, goods))
            continue;
        // The stored quantity has its sign turned: -3 in dly is shown as 3, and a stored 3 as -3.
        // The numbers given to q.value follow the SELECT list, so a column put into its middle
        // shifts them.
        out.appendRow({q.value(0), names.name("gtion", scid), cell(stored::qty(q.value(5)), Q), cell(stored::qty(q.value(6)), Q),
                       cell(-stored::qty(q.value(4)), Q), names.name("ction", q.value(1).toString()),
                       names.name("stion", q.value(3).toString())});
    }
    // Has to run before the packet is moved into the call, and the name must be spelled exactly as
    // in the field list above.
    maskSalePrices(call, out, {QStringLiteral("销售单价")});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// Ties a letter of @cMode to the table that holds the tree and to the columns read for each of its
// nodes.
struct MarginTree {
    char letter;
    TreeColumns columns;
};

// The mode is trimmed and upper-cased first, so " b" means B, while an empty, longer or unknown
// value ends in the DbError. The returned reference stays valid after the call because the table
// is static.
const MarginTree& marginTree(const ProcedureCall& call)
{
    // The order of the columns counts, since marginSummary reads them back as record.value(0),
    // value(1) and so on. Only P has five, and only for P are the numbers 2 to 4 read.
    static const MarginTree trees[] = {
        {'B', {QStringLiteral("ction"), {QStringLiteral("ACode"), QStringLiteral("wh_mc")}}},
        {'P',
         {QStringLiteral("gtion"),
          {QStringLiteral("ACode"), QStringLiteral("wh_mc"), QStringLiteral("GG"), QStringLiteral("Type"), QStringLiteral("Area")}}},
        {'E', {QStringLiteral("etion"), {QStringLiteral("ACode"), QStringLiteral("wh_mc")}}},
    };
    const QString letter = call.text(u"@cMode").trimmed().toUpper();
    // The size is tested before at(0), which must not be asked of an empty text.
    for (const MarginTree& t : trees)
        if (letter.size() == 1 && letter.at(0) == QLatin1Char(t.letter))
            return t;
    throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 '%2'。").arg(call.definition().name, letter));
}

// One level of the mode's tree under its parent, the other two ids narrowing.
void marginSummary(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    // Settled before the sales are read, so an unknown mode throws before anything is summed.
    const MarginTree& tree = marginTree(call);
    const QString customer = treeCondition(call.text(u"@szdcID")), goods = treeCondition(call.text(u"@szscID")),
                  employee = treeCondition(call.text(u"@szzcID"));
    Connection& c = call.connection();
    // Two sums per id, in the order add receives them: the amount at index 0 and the cost at index
    // 1. The output loop reads them by the same indexes.
    TreeTotals totals(2);
    forEachPostedSaleRow(c, {dateCondition(call, u"@szBeginDate"), dateCondition(call, u"@szEndDate"), goods}, [&](const SalesRow& r) {
        // Both tests apply in every mode. In mode B the customer is also the parent of the level
        // shown, so sales outside that branch do not reach the totals. The goods condition is
        // already in the range.
        if (!isUnder(r.partner, customer) || !isUnder(r.employee, employee))
            return;
        // The mode decides only under which id a row is booked: a sale of goods Y to partner X by
        // employee Z counts for X in mode B, for Y in mode P and for Z in mode E.
        const QString& id = tree.letter == 'B' ? r.partner : tree.letter == 'P' ? r.goods : r.employee;
        totals.add(id, {r.amount, r.cost});
    });
    // The id of the mode's own tree has two uses: it narrowed the sales above, and here it names
    // the node whose level is listed.
    const QString parent = tree.letter == 'B' ? customer : tree.letter == 'P' ? goods : employee;
    QList<FieldInfo> f{str("dataid", 50), num("child"), str("Acode", 50), str("wh_mc", 66), dec("agitotal", M), dec("cbtotal", M)};
    // These fields and the three cells added in the loop below hang on the same test; changing
    // only one of them would leave the rows and the field list with different lengths.
    if (tree.letter == 'P')
        f += {str("GG", 20), str("Type", 20), str("Area", 30)};
    DataPacket out(f);
    for (const TreeTotals::Row& r : totals.level(c, tree.columns, parent, true)) {
        QVariantList cells{r.id, r.child, r.record.value(0), r.record.value(1), cell(r.values[0], M), cell(r.values[1], M)};
        if (tree.letter == 'P')
            cells << r.record.value(2) << r.record.value(3) << r.record.value(4);
        out.appendRow(cells);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// The lines under the three ids, ordered by goods (then date and bill) so
// that each goods' lines run together.
void marginDetail(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const QString customer = treeCondition(call.text(u"@szdcID")), employee = treeCondition(call.text(u"@szzcID"));
    Connection& c = call.connection();
    RecordNames names(c);
    // The rows are gathered first because sorting by goods needs all of them before the first is
    // written. Each is copied, as the walk hands out only a reference.
    QList<SalesRow> rows;
    forEachPostedSaleRow(c,
                         {dateCondition(call, u"@szBeginDate"), dateCondition(call, u"@szEndDate"), treeCondition(call.text(u"@szscID")),
                          true},
                         [&](const SalesRow& r) {
                             if (isUnder(r.partner, customer) && isUnder(r.employee, employee))
                                 rows.append(r);
                         });
    // Orders by goods, then date, bill and row id. Lines of G2 on day 1, G1 on day 3 and G1 on day
    // 2 come out as G1 day 2, G1 day 3, G2 day 1, so a subtotal can close when the goods change.
    std::stable_sort(rows.begin(), rows.end(), [](const SalesRow& a, const SalesRow& b) {
        return std::tie(a.goods, a.date, a.dcode, a.rowId) < std::tie(b.goods, b.date, b.dcode, b.rowId);
    });
    DataPacket out({str("DATE", 10), num("dCODE"), num("billstyle"), str("NUMBER", 60), str("VCHNAME", 40), str("DNAME", 66),
                    str("BNAME", 66), str("UNIT", 8), dec("Qty", Q), dec("agiprice", Q), dec("cbprice", Q), dec("agitotal", M),
                    dec("cbtotal", M), dec("DifferenceTotal", M), str("Red_Z", 1), str("scid", 50), str("pName", 66)});
    // The margin is taken from the amount and the cost before they are brought to scale M: 100
    // sold at a cost of 70 gives 30, and a sale below cost gives a negative margin.
    for (const SalesRow& r : rows)
        out.appendRow({r.date, r.dcode, r.billstyle, r.number, names.billType(r.billstyle), names.name("department", r.department),
                       names.name("ction", r.partner), names.unit(r.goods), cell(r.qty, Q), cell(r.price, Q), cell(r.costPrice, Q),
                       cell(r.amount, M), cell(r.cost, M), cell(r.amount - r.cost, M), r.red ? QStringLiteral("T") : QStringLiteral("F"),
                       r.goods, names.name("gtion", r.goods)});
    maskSalePrices(call, out, {QStringLiteral("agiprice")});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerGrossMargin(Catalogues& c)
{
    // In all four entries the parameter names must be spelled as the body asks for them, which
    // differs between procedures ("@szscid" here, "@szscID" in the tree reports). The names under
    // .cost are field names of the packet the body builds, so renaming a field there means
    // renaming it here too.
    c.procedures.add(
        {.name = QStringLiteral("Suc_BB_salemlb"),
         .params = {text("@szBeginDate", 10), text("@szEndDate", 10), text("@szzcid", 50), text("@szdcid", 50), text("@szDdataid", 50),
                    text("@szscid", 50), text("@szNumber", 60), integer("@billstyle"), integer("@Draft"), text("@Oper_ID", 25)},
         .body = marginPerBill,
         .description = QStringLiteral("the posted sales bills of a date range, one row per bill with its amount and "
                                       "stored cost of sales, by employee, customer, department, goods, number and type"),
         .readOnly = true,
         .cost = {.columns = {QStringLiteral("销售成本")}}});
    c.procedures.add({.name = QStringLiteral("Suc_BB_salecbmx"),
                      .params = {integer("@billstyle"), integer("@dcode"), text("@szscid", 50)},
                      .body = marginLinesOfBill,
                      .description = QStringLiteral("the goods lines of one posted sales bill with sales and stored cost price"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("成本单价")}}});
    c.procedures.add({.name = QStringLiteral("Suc_BB_salemlhzb"),
                      .params = {text("@cMode", 1), text("@szdcID", 50), text("@szscID", 50), text("@szzcID", 50), text("@szBeginDate", 10),
                                 text("@szEndDate", 10), text("@Oper_ID", 25)},
                      .body = marginSummary,
                      .description = QStringLiteral("one level of the customer, goods or employee tree with the sales income and stored "
                                                    "cost of posted sales in a date range"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("cbtotal")}}});
    // DifferenceTotal counts as a cost column because the amount less the margin is the cost: with
    // 100 and 30 in view, the 70 would be plain.
    c.procedures.add({.name = QStringLiteral("Suc_BB_salemlmx"),
                      .params = {text("@szdcID", 50), text("@szscID", 50), text("@szzcID", 50), text("@szBeginDate", 10),
                                 text("@szEndDate", 10), text("@Oper_ID", 25)},
                      .body = marginDetail,
                      .description = QStringLiteral("the posted sales lines of a customer, goods and employee in a date range with "
                                                    "income, stored cost and margin, ordered by goods"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("cbprice"), QStringLiteral("cbtotal"), QStringLiteral("DifferenceTotal")}}});
}

} // namespace ledra::db

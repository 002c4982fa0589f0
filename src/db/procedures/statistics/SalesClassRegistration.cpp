// The sales classification table: per node of the goods tree (@cMode P,
// optionally of one customer "@szdcid") or of the partner tree (B,
// optionally of one goods "@szscid") under "@szParID" ("Suc_BB_saleQSfx"),
// or per record without children under it ("Suc_BB_saleQSfx_List"): the
// quantity and amount sold (sales less returns), shipped (the shipping
// bills 23 less their returns 29, as the goods enter the shipped store) and
// consigned out (25 less 30, into the consigned-out store), within the
// employee, store and department chosen.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/GoodsFamilies.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/TreeTotals.h"
#include "db/procedures/statistics/PostedSales.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::text;
using stored::M;
using stored::Q;

enum Figure { kSoldQty, kSold, kShippedQty, kShipped, kConsignedQty, kConsigned, kFigures };

TreeTotals classTotals(ProcedureCall& call, bool& goodsTree)
{
    callerOperator(call, u"@Oper_ID");
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode != u"P" && mode != u"B")
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 '%2'。").arg(call.definition().name, mode));
    goodsTree = mode == u"P";
    // The other side's condition: a customer in the goods tree, a goods in the partner tree.
    const QString customer = goodsTree ? treeCondition(call.text(u"@szdcid")) : QString();
    const QString goods = goodsTree ? QString() : treeCondition(call.text(u"@szscid"));
    const QString employee = treeCondition(call.text(u"@szzcid")), store = treeCondition(call.text(u"@szccid")),
                  department = treeCondition(call.text(u"@szDdataid"));
    const QString begin = dateCondition(call, u"@szBeginDate"), end = dateCondition(call, u"@szEndDate");
    TreeTotals totals(kFigures);
    auto book = [&](const SalesRow& r, Figure qty, Figure amount, const Decimal& q, const Decimal& a) {
        if (!isUnder(r.partner, customer) || !isUnder(r.employee, employee) || !isUnder(r.department, department))
            return;
        QList<Decimal> v(kFigures, stored::zero());
        v[qty] = q;
        v[amount] = a;
        totals.add(goodsTree ? r.goods : r.partner, v);
    };
    Connection& c = call.connection();
    forEachPostedSaleRow(c, {begin, end, goods}, [&](const SalesRow& r) {
        if (isUnder(r.store, store))
            book(r, kSoldQty, kSold, r.qty, r.amount);
    });
    SalesRange positions{begin, end, goods};
    positions.types = {23, 29, 25, 30};
    // The rows into (or, on a return, out of) the partner's position, stored with that sign.
    forEachPostedSaleRow(c, positions, [&](const SalesRow& r) {
        const bool shipping = r.billstyle == 23 || r.billstyle == 29;
        if (r.store != (shipping ? kShippedStore : kConsignedOutStore))
            return;
        book(r, shipping ? kShippedQty : kConsignedQty, shipping ? kShipped : kConsigned, r.qty, r.amount);
    });
    return totals;
}

QList<FieldInfo> classFields(bool withTree)
{
    QList<FieldInfo> f{str("ACode", 50), str("wh_mc", 66), dec("XSSL", Q), dec("XSJE", M),
                       dec("FHSL", Q),   dec("FHJE", M),   dec("WTSL", Q), dec("WTJE", M)};
    if (withTree)
        f += {num("child"), str("dataid", 50)};
    return f;
}

void appendClassRows(DataPacket& out, const QList<TreeTotals::Row>& rows, bool withTree)
{
    for (const TreeTotals::Row& r : rows) {
        QVariantList cells{r.record.value(0), r.record.value(1)};
        for (int k = 0; k < kFigures; ++k)
            cells.append(QVariant::fromValue(r.values[k].rescaled(k % 2 == 0 ? Q : M)));
        if (withTree)
            cells << r.child << r.id;
        out.appendRow(cells);
    }
}

const TreeColumns& treeOf(bool goodsTree)
{
    static const TreeColumns goods{QStringLiteral("gtion"), {QStringLiteral("ACode"), QStringLiteral("wh_mc")}};
    static const TreeColumns partners{QStringLiteral("ction"), {QStringLiteral("ACode"), QStringLiteral("wh_mc")}};
    return goodsTree ? goods : partners;
}

void classLevel(ProcedureCall& call)
{
    bool goodsTree = true;
    const TreeTotals totals = classTotals(call, goodsTree);
    DataPacket out(classFields(true));
    appendClassRows(out, totals.level(call.connection(), treeOf(goodsTree), call.text(u"@szParID"), true), true);
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

void classList(ProcedureCall& call)
{
    bool goodsTree = true;
    const TreeTotals totals = classTotals(call, goodsTree);
    DataPacket out(classFields(false));
    appendClassRows(out, totals.leaves(call.connection(), treeOf(goodsTree), call.text(u"@szParID"), true), false);
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerSalesClass(Catalogues& c)
{
    const QList<ProcParam> params{text("@szscid", 50),    text("@szdcid", 50),      text("@szzcid", 50),    text("@szccid", 50),
                                  text("@szDdataid", 50), text("@szBeginDate", 10), text("@szEndDate", 10), text("@szZDataid", 50),
                                  text("@cMode", 1),      text("@Oper_ID", 25),     text("@szParID", 50)};
    c.procedures.add({.name = QStringLiteral("Suc_BB_saleQSfx"),
                      .params = params,
                      .body = classLevel,
                      .description = QStringLiteral("one level of the goods or partner tree with what was sold, shipped and consigned "
                                                    "out in a date range"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_BB_saleQSfx_List"),
                      .params = params,
                      .body = classList,
                      .description = QStringLiteral("the goods or partners under a class with what was sold, shipped and consigned out "
                                                    "in a date range"),
                      .readOnly = true});
}

} // namespace ledra::db

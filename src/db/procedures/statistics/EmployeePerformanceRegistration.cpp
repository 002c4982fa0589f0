// The employee performance ("Suc_BB_Zyyjtj"): per employee or employee
// class, the sales and the returns of the range with tax (as they raise and
// lower the receivable) and the money collected, optionally of one customer
// and one department. "@cMode" T lists one level under "@szPId" ("" or
// "00000" the top), L the employees without children under it (all for "").
// At the top and in the list of all employees the row "x" holds what was
// booked on no employee.
#include "db/catalogue/Catalogues.h"
#include "db/procedures/common/ProcedureHelpers.h"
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

enum Figure { kSales, kReturns, kCollected, kFigures };

void employeePerformance(ProcedureCall& call)
{
    const QString begin = dateCondition(call, u"@szBeginDate");
    const QString end = dateCondition(call, u"@szEndDate");
    const QString employees = treeCondition(call.text(u"@szzcId"));
    const QString department = treeCondition(call.text(u"@szDdataid"));
    const QString customer = treeCondition(call.text(u"@szdcId"));
    const QString parent = call.text(u"@szPId").trimmed();
    const bool list = call.text(u"@cMode").trimmed().toUpper() == u"L";
    Connection& c = call.connection();
    TreeTotals totals(kFigures);
    QList<Decimal> unassigned(kFigures, stored::zero());
    auto book = [&](const QString& employee, const QString& partner, const QString& dept, Figure f, const Decimal& v) {
        if (!isUnder(partner, customer) || !isUnder(dept, department) || !isUnder(employee, employees))
            return;
        if (employee.isEmpty()) {
            unassigned[f] += v;
            return;
        }
        QList<Decimal> values(kFigures, stored::zero());
        values[f] = v;
        totals.add(employee, values);
    };
    forEachPostedSale(c, {begin, end}, [&](const SalesRow& b) {
        if (isSalesReturn(b.billstyle))
            book(b.employee, b.partner, b.department, kReturns, -b.taxIncluded);
        else
            book(b.employee, b.partner, b.department, kSales, b.taxIncluded);
    });
    forEachCollection(c, begin, end, [&](const Collection& k) { book(k.employee, k.partner, k.department, kCollected, k.amount); });
    DataPacket out({dec(QStringLiteral("销售金额"), M), dec(QStringLiteral("退货金额"), M), dec(QStringLiteral("已收金额"), M),
                    str("wh_mc", 66), str("ACode", 50), str("dataid", 50), num("child")});
    auto append = [&out](const QList<Decimal>& v, const QVariant& name, const QVariant& code, const QString& id, int child) {
        out.appendRow({QVariant::fromValue(v[kSales].rescaled(M)), QVariant::fromValue(v[kReturns].rescaled(M)),
                       QVariant::fromValue(v[kCollected].rescaled(M)), name, code, id, child});
    };
    const TreeColumns tree{QStringLiteral("etion"), {QStringLiteral("wh_mc"), QStringLiteral("ACode")}};
    const bool top = list ? parent.isEmpty() : treeCondition(parent).isEmpty();
    const QList<TreeTotals::Row> rows = list ? totals.leaves(c, tree, parent, true) : totals.level(c, tree, parent, true);
    for (const TreeTotals::Row& r : rows)
        append(r.values, r.record.value(0), r.record.value(1), r.id, r.child);
    if (top)
        append(unassigned, QStringLiteral("(无职员)"), QString(), QStringLiteral("x"), 0);
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerEmployeePerformance(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BB_Zyyjtj"),
                      .params = {text("@szBeginDate", 10), text("@szEndDate", 10), text("@szzcId", 50), text("@szDdataid", 50),
                                 text("@szdcId", 50), text("@szPId", 50), text("@cMode", 1)},
                      .body = employeePerformance,
                      .description = QStringLiteral("per employee or employee class the sales, returns and money collected of a date "
                                                    "range, one level of the tree or the employees of a class"),
                      .readOnly = true});
}

} // namespace ledra::db

// The sales rows of a range for the export to another site
// ("Suc_HQ_facsale", @cMode S): one row per posted sales goods row of a
// goods or class (@szscid, "00000" all) with the goods' names, the date,
// the quantity and amount as sold (a return negative), the stored cost
// (masked without right 1519), the goods id and the bill type.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/TreeTotals.h"
#include "db/procedures/statistics/PostedSales.h"
#include "db/procedures/statistics/RecordNames.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::text;
using stored::M;
using stored::Q;

void salesForExport(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (!mode.isEmpty() && mode != u"S")
        throw DbError(QStringLiteral("过程 Suc_HQ_facsale 不认识参数 @cMode 的值 '%1'。").arg(mode));
    Connection& c = call.connection();
    RecordNames names(c);
    DataPacket out({str("wh_mc", 66), str("aCode", 50), str("GG", 20), str("Type", 20), str("Unit_mc1", 8), str("Area", 30),
                    str("date", 10), dec("Qty", Q), dec("CBTotal", M), dec("Total", M), str("SID", 50), num("billstyle")});
    const SalesRange range{dateCondition(call, u"@szBeginDate"), dateCondition(call, u"@szEndDate"), treeCondition(call.text(u"@szscid"))};
    forEachPostedSaleRow(c, range, [&](const SalesRow& r) {
        const RecordNames::Goods& g = names.goods(r.goods);
        out.appendRow({g.name, g.code, g.spec, g.model, g.unit, g.origin, r.date, QVariant::fromValue(r.qty.rescaled(Q)),
                       QVariant::fromValue(r.cost.rescaled(M)), QVariant::fromValue(r.amount.rescaled(M)), r.goods, r.billstyle});
    });
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerSalesExport(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_HQ_facsale"),
         .params = {text("@szscid", 50), text("@szBeginDate", 10), text("@szEndDate", 10), text("@cMode", 1), text("@Oper_ID", 25)},
         .body = salesForExport,
         .description = QStringLiteral("the posted sales rows of a range and goods for the export to another site"),
         .readOnly = true,
         .cost = {.columns = {QStringLiteral("CBTotal")}}});
}

} // namespace ledra::db

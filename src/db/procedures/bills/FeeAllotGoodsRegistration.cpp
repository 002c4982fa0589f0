// The goods rows a fee allocation bill spreads its fees over (选单 of 160,
// 164 and 165, "p_jxc_GetFeeAllotGoodsDetail"): the goods rows of one
// posted purchase (mode 1, type 34) or outsourced-processing receipt (mode
// 2, type 163), each naming its row so that the fee share raises the stock
// that row brought in. Cost columns are masked without the cost right.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using stored::M;
using stored::Q;

// The bill type a mode takes its goods from; any other mode is refused before the body.
int sourceTypeOf(const ProcedureCall& call)
{
    switch (call.integer(u"@nMode")) {
    case 1:
        return 34;
    case 2:
        return 163;
    default:
        throw DbError(QStringLiteral("p_jxc_GetFeeAllotGoodsDetail 的 @nMode 只能是 1（进货单）或 2（委外加工入库单）。"));
    }
}

void feeAllotGoods(ProcedureCall& call)
{
    const int type = sourceTypeOf(call);
    // The layout's own fields of the goods grid first, then the names the
    // client's rows read besides them.
    BoundQuery q(call.connection(),
                 QStringLiteral("SELECT d.scid, COALESCE(g.ACode, ''), COALESCE(g.wh_mc, ''), "
                                "CASE WHEN d.unit = 2 THEN COALESCE(g.unit_mc2, '') ELSE COALESCE(g.unit_mc1, '') END, "
                                "COALESCE(g.Unit_pec1, 100000000), ABS(d.qty), d.agitotal, d.agitotal, d.agitotal, "
                                "d.dcode, d.dj_jlid, ABS(d.qty), d.unit, COALESCE(g.Unit_pec1, 100000000), d.agiprice, d.agitotal, "
                                "COALESCE(g.zjPrice, 0), COALESCE(g.ysPrice4, 0), d.HS_price "
                                "FROM dly d JOIN sd_lead h ON h.dcode = d.dcode LEFT JOIN gtion g ON g.dataid = d.scid "
                                "WHERE d.dcode = :d AND h.billstyle = :b AND h.Draft = 2 AND h.Red_Z = 'F' AND h.RED_ndx = 'F' "
                                "AND d.scid <> '' ORDER BY d.dj_jlid"));
    q.bind(QStringLiteral("d"), call.integer(u"@vchcode")).bind(QStringLiteral("b"), type).exec();
    const int P = Q; // prices are kept at the quantity scale
    DataPacket rows = q.fetchPacket({str("scid", 50), str("ACode", 50), str("Pwh_mc", 66), str("unit_mc1", 8), dec("Unit_pec1", Q),
                                     dec("qty", Q), dec("total", M), dec("GoodsTotal", M), dec("cbtotal", M), num("Vchcode"),
                                     num("DlyOrder"), dec("Qty", Q), num("Unit"), dec("UnitRate1", Q), dec("DiscountPrice", P),
                                     dec("DiscountTotal", M), dec("RecPrice", P), dec("RetailPrice", P), dec("TaxPrice", P)});
    call.setResult(std::move(rows));
    call.setReturnValue(0);
}

// Reading a source bill's rows needs the right of its bill type.
CallRight feeAllotGoodsRight(const ProcedureCall& call)
{
    return CallRight{.changes = false, .billType = sourceTypeOf(call)};
}

} // namespace

void registerFeeAllotGoods(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("p_jxc_GetFeeAllotGoodsDetail"),
                      .params = {integer("@nMode"), integer("@vchcode")},
                      .body = feeAllotGoods,
                      .description = QStringLiteral("the goods rows of a posted purchase (mode 1) or outsourced-processing receipt "
                                                    "(mode 2) with their row ids, for a fee allocation bill to spread its fees over"),
                      .readOnly = true,
                      .rightOfCall = feeAllotGoodsRight,
                      .cost = {.columns = {QStringLiteral("cbtotal"), QStringLiteral("DiscountTotal"), QStringLiteral("DiscountPrice"),
                                           QStringLiteral("RecPrice")}}});
}

} // namespace ledra::db

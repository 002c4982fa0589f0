// The goods rows a fee allocation bill spreads its fees over (选单 of 160,
// 164 and 165, "p_jxc_GetFeeAllotGoodsDetail"): the goods rows of one
// posted purchase (mode 1, type 34) or outsourced-processing receipt (mode
// 2, type 163), each naming its row so that the fee share raises the stock
// that row brought in; and a stored fee bill read back as it was entered
// ("p_jxc_GetFeeAllotBill"). Cost columns are masked without the cost right.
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

// A purchase row `d` (with its goods `g`) as the goods grid of a fee bill
// takes it: the layout's own fields of the goods grid first, then the names
// the client's rows read besides them.
const QString kGoodsRowColumns = QStringLiteral(
    "d.scid, COALESCE(g.ACode, ''), COALESCE(g.wh_mc, ''), "
    "CASE WHEN d.unit = 2 THEN COALESCE(g.unit_mc2, '') ELSE COALESCE(g.unit_mc1, '') END, "
    "COALESCE(g.Unit_pec1, 100000000), ABS(d.qty), d.agitotal, d.agitotal, d.agitotal, "
    "d.dcode, d.dj_jlid, ABS(d.qty), d.unit, COALESCE(g.Unit_pec1, 100000000), d.agiprice, d.agitotal, "
    "COALESCE(g.zjPrice, 0), COALESCE(g.ysPrice4, 0), d.HS_price");

QList<FieldInfo> goodsRowFields()
{
    const int P = Q; // prices are kept at the quantity scale
    return {str("scid", 50),         str("ACode", 50),   str("Pwh_mc", 66),     str("unit_mc1", 8),  dec("Unit_pec1", Q),
            dec("qty", Q),           dec("total", M),    dec("GoodsTotal", M),  dec("cbtotal", M),   num("Vchcode"),
            num("DlyOrder"),         dec("Qty", Q),      num("Unit"),           dec("UnitRate1", Q), dec("DiscountPrice", P),
            dec("DiscountTotal", M), dec("RecPrice", P), dec("RetailPrice", P), dec("TaxPrice", P)};
}

void feeAllotGoods(ProcedureCall& call)
{
    const int type = sourceTypeOf(call);
    BoundQuery q(call.connection(),
                 QStringLiteral("SELECT ") + kGoodsRowColumns
                     + QStringLiteral(" FROM dly d JOIN sd_lead h ON h.dcode = d.dcode LEFT JOIN gtion g ON g.dataid = d.scid "
                                      "WHERE d.dcode = :d AND h.billstyle = :b AND h.Draft = 2 AND h.Red_Z = 'F' "
                                      "AND h.RED_ndx = 'F' AND d.scid <> '' ORDER BY d.dj_jlid"));
    q.bind(QStringLiteral("d"), call.integer(u"@vchcode")).bind(QStringLiteral("b"), type).exec();
    call.setResult(q.fetchPacket(goodsRowFields()));
    call.setReturnValue(0);
}

// ---- a stored fee bill read back -------------------------------------------------------------

// The type of the stored fee bill asked (160 or 165); any other bill is refused before the body.
int storedFeeBillType(const ProcedureCall& call)
{
    BoundQuery q(call.connection(), QStringLiteral("SELECT billstyle FROM sd_lead WHERE dcode = :d"));
    q.bind(QStringLiteral("d"), call.integer(u"@vchcode")).exec();
    const int type = q.next() ? q.value(0).toInt() : 0;
    if (type != 160 && type != 165)
        throw DbError(QStringLiteral("p_jxc_GetFeeAllotBill 只读出费用分配单（160、165）。"));
    return type;
}

// Part 1: the fee items as entered (the amount with its tax where the tax
// was deducted from the fee to allocate); part 2: the goods rows the fees
// went to, as the goods grid took them from their purchase rows, with each
// row's share of the fee and of its tax. Rows of a posted bill are in dly,
// those of a draft in cddraft; the fee items of both in J_FYtoMx.
void storedFeeBill(ProcedureCall& call)
{
    const qint64 bill = call.integer(u"@vchcode");
    if (call.integer(u"@nPart") == 1) {
        BoundQuery q(call.connection(),
                     QStringLiteral("SELECT f.feeitem_id, COALESCE(i.acode, ''), COALESCE(i.wh_mc, ''), f.total, f.HS_total, f.BZ, "
                                    "COALESCE(i.isTax, 0) FROM J_FYtoMx f LEFT JOIN J_Fyzu_lx i ON i.dataid = f.feeitem_id "
                                    "WHERE f.dcode = :d ORDER BY f.ID"));
        q.bind(QStringLiteral("d"), bill).exec();
        DataPacket out({str("acid", 50), str("AccCode", 50), str("AccName", 66), dec("total", M), dec("HS_total", M), str("TaxDeducted", 1),
                        dec("qty", Q)});
        while (q.next()) {
            // Items stored before the bills kept the mark take it from the fee item.
            const QString kept = q.value(5).toString().trimmed();
            const bool deducted = kept == u"1" || (kept != u"0" && q.value(6).toInt() == 1);
            const qint64 fee = q.value(3).toLongLong(), tax = q.value(4).toLongLong();
            out.appendRow({q.value(0).toString(), q.value(1), q.value(2), QVariant::fromValue(Decimal(fee + (deducted ? tax : 0), M)),
                           QVariant::fromValue(Decimal(tax, M)), deducted ? QStringLiteral("1") : QStringLiteral("0"),
                           QVariant::fromValue(Decimal::fromInt(1))});
        }
        call.setResult(std::move(out));
        call.setReturnValue(0);
        return;
    }
    QList<FieldInfo> fields = goodsRowFields();
    fields += {dec("FeeTotal", M), dec("FeeTax", M)};
    BoundQuery q(call.connection(),
                 QStringLiteral("SELECT ") + kGoodsRowColumns
                     + QStringLiteral(", s.total, s.HS_total FROM (SELECT dj_jlid, Sourcedj_jlid, total, HS_total FROM dly "
                                      "WHERE dcode = :d1 AND usedtype = 7 UNION ALL SELECT dj_jlid, Sourcedj_jlid, total, HS_total "
                                      "FROM cddraft WHERE dcode = :d2 AND usedtype = 7) s JOIN dly d ON d.dj_jlid = s.Sourcedj_jlid "
                                      "LEFT JOIN gtion g ON g.dataid = d.scid ORDER BY s.dj_jlid"));
    q.bind(QStringLiteral("d1"), bill).bind(QStringLiteral("d2"), bill).exec();
    call.setResult(q.fetchPacket(fields));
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
    c.procedures.add(
        {.name = QStringLiteral("p_jxc_GetFeeAllotBill"),
         .params = {integer("@vchcode"), integer("@nPart")},
         .body = storedFeeBill,
         .description = QStringLiteral("a stored fee allocation bill as entered: its fee items (part 1) or the goods rows "
                                       "its fees went to with their shares (part 2)"),
         .readOnly = true,
         .rightOfCall = [](const ProcedureCall& call) { return CallRight{.changes = false, .billType = storedFeeBillType(call)}; },
         .cost = {.columns = {QStringLiteral("cbtotal"), QStringLiteral("DiscountTotal"), QStringLiteral("DiscountPrice"),
                              QStringLiteral("RecPrice")}}});
}

} // namespace ledra::db

// The sales gift statistics ("Suc_BB_salehztj"): per goods without
// children the goods given away with the posted sales (11) of a range,
// their rows of usedtype 5 (no amount; the goods leave the store): the
// quantity, the rows' stored cost and its price, for the customers under
// @szdcid, the stores under @szccid (the row's) and the employees under
// @szzcid (the bill's); a reversed sale and its reversal are left out;
// cost masked without right 1519.
#include "db/catalogue/Catalogues.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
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

constexpr int kSale = 11, kGiftRow = 5;

void giftStatistics(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const QString customers = treeCondition(call.text(u"@szdcid")), stores = treeCondition(call.text(u"@szccid")),
                  employees = treeCondition(call.text(u"@szzcid"));
    Connection& c = call.connection();
    BoundQuery q(c,
                 QStringLiteral("SELECT d.scid, h.dcid, d.ccid, h.zcid, d.qty, d.cbtotal FROM sd_lead h JOIN dly d ON d.dcode = h.dcode "
                                "WHERE h.billstyle = %1 AND h.Date >= :b AND h.Date <= :e AND +h.Draft = 2 AND h.Red_Z = 'F' "
                                "AND h.RED_ndx = 'F' AND d.usedtype = %2 AND d.scid <> ''")
                     .arg(kSale)
                     .arg(kGiftRow));
    q.bind(QStringLiteral("b"), lowestDate(dateCondition(call, u"@szBeginDate")))
        .bind(QStringLiteral("e"), highestDate(dateCondition(call, u"@szEndDate")))
        .exec();
    TreeTotals totals(2);
    while (q.next())
        if (isUnder(q.value(1).toString(), customers) && isUnder(q.value(2).toString(), stores)
            && isUnder(q.value(3).toString(), employees))
            // Stored with the stock's sign: a gift leaves the store.
            totals.add(q.value(0).toString(), {-stored::qty(q.value(4)), -stored::money(q.value(5))});
    const TreeColumns goods{QStringLiteral("gtion"),
                            {QStringLiteral("ACode"), QStringLiteral("wh_mc"), QStringLiteral("GG"), QStringLiteral("Type"),
                             QStringLiteral("unit_mc1")}};
    DataPacket out({str("ACODE", 50), str("wh_mc", 66), str("GG", 20), str("TYPE", 20), str("UNIT_mc1", 8), dec("QTY", Q),
                    dec("CBPRICE", Q), dec("CBTOTAL", M), str("dataid", 50), num("child")});
    for (const TreeTotals::Row& r : totals.leaves(c, goods, QString(), false)) {
        const Decimal& qty = r.values[0];
        const Decimal& cost = r.values[1];
        QVariantList cells = r.record;
        cells << QVariant::fromValue(qty.rescaled(Q)) << QVariant::fromValue(qty.isZero() ? Decimal(0, Q) : cost.divide(qty, Q))
              << QVariant::fromValue(cost.rescaled(M)) << r.id << r.child;
        out.appendRow(cells);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerGiftStatistics(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_BB_salehztj"),
         .params = {text("@szdcid", 50), text("@szccid", 50), text("@szzcid", 50), text("@szBeginDate", 10), text("@szEndDate", 10),
                    text("@Oper_ID", 25)},
         .body = giftStatistics,
         .description = QStringLiteral("per goods the quantity and stored cost of the goods given away with the sales of a range"),
         .readOnly = true,
         .cost = {.columns = {QStringLiteral("CBPRICE"), QStringLiteral("CBTOTAL")}}});
}

} // namespace ledra::db

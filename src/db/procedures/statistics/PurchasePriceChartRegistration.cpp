// The purchase price history of one goods for the price chart
// ("Suc_BB_jjhpricetx"): one row per live purchase row (34) dated in the
// range, in date and posting order, with its supplier, quantity and the
// prices and amounts before discount, after discount and with tax. All
// of it is what stock costs: masked without right 1519.
#include "db/catalogue/Catalogues.h"
#include "db/procedures/common/PostedGoodsRows.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/statistics/PostedSales.h"
#include "db/procedures/posting/OrderRows.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::str;
using param::text;
using stored::M;
using stored::Q;

// Purchase rows are reported one by one and not summed, so two rows of the same goods on one bill
// give two points on the chart.
void purchasePriceHistory(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const QString goods = requiredText(call, u"@szscid");
    // The left join with COALESCE keeps a purchase whose supplier record is not found, with empty
    // code and name. Reversals are excluded by the flags of the row itself, not by those of the
    // header. Within a date, PostSeq gives the posting order and the row id the order inside a
    // bill.
    BoundQuery q(call.connection(),
                 QStringLiteral("SELECT COALESCE(p.ACode, ''), COALESCE(p.wh_mc, ''), h.Date, d.qty, d.price, d.total, d.agiprice, "
                                "d.agitotal, d.HS_price, d.CJ_total FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
                                "LEFT JOIN ction p ON p.dataid = d.dcid WHERE +h.Draft = 2 AND d.red_Z = 'F' AND d.RED_ndx = 'F' "
                                "AND d.dj_jlid IN (%1) AND d.billstyle = 34 AND h.Date >= :b AND h.Date <= :e "
                                "ORDER BY h.Date, h.PostSeq, d.dj_jlid")
                     .arg(postedRowIdsOfGoods(QStringLiteral(":g"), QStringLiteral(":g2"))));
    // Both names stand for the same goods. They occur only inside the text that
    // postedRowIdsOfGoods returns, so the names passed to it and the ones bound here must change
    // together.
    q.bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("g2"), goods)
        .bind(QStringLiteral("b"), lowestDate(dateCondition(call, u"@szBeginDate")))
        .bind(QStringLiteral("e"), highestDate(dateCondition(call, u"@szEndDate")))
        .exec();
    // Column for column the order of the SELECT, because the loop copies by position. Quantity and
    // prices use scale Q, amounts scale M.
    DataPacket out({str("ACODE", 50), str("wh_mc", 66), str("DATE", 10), dec("QTY", Q), dec("PRICE", Q), dec("TOTAL", M),
                    dec("agiprice", Q), dec("agitotal", M), dec("hs_price", Q), dec("cj_total", M)});
    while (q.next())
        out.appendRow({q.value(0), q.value(1), q.value(2), QVariant::fromValue(stored::qty(q.value(3))),
                       QVariant::fromValue(stored::qty(q.value(4))), QVariant::fromValue(stored::money(q.value(5))),
                       QVariant::fromValue(stored::qty(q.value(6))), QVariant::fromValue(stored::money(q.value(7))),
                       QVariant::fromValue(stored::qty(q.value(8))), QVariant::fromValue(stored::money(q.value(9)))});
    // With no purchase in the range the packet still carries its columns, just without rows, and
    // the call succeeds with 0.
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerPurchasePriceChart(Catalogues& c)
{
    // The masked names follow the packet's spelling, such as hs_price, and not that of the SQL
    // column. Supplier, date and quantity are not in the list. A new price or amount column in the
    // packet has to be added here too, or it would be shown unmasked.
    c.procedures.add({.name = QStringLiteral("Suc_BB_jjhpricetx"),
                      .params = {text("@szscid", 50), text("@szBeginDate", 10), text("@szEndDate", 10), text("@Oper_ID", 25)},
                      .body = purchasePriceHistory,
                      .description = QStringLiteral("the live purchases of goods in a date range in date order, with supplier, "
                                                    "quantity, prices and amounts before and after discount and with tax"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("PRICE"), QStringLiteral("TOTAL"), QStringLiteral("agiprice"),
                                           QStringLiteral("agitotal"), QStringLiteral("hs_price"), QStringLiteral("cj_total")}}});
}

} // namespace ledra::db

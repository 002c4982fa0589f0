// "Suc_jhjy", the purchase advice: per goods sold in a range, its supplier,
// last purchase price, book stock, open purchase and sales order
// quantities, the quantity sold, the days of the range and the goods'
// safety days; the window derives the daily sales, the safety stock and
// the quantity to order.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/common/ReportBillTypes.h"
#include "db/procedures/inventory/BookStock.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/TreeLevel.h"

#include <QtCore/QDate>
#include <QtCore/QMap>

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;

// Sales, book stock and open orders are each gathered once into a map by goods id; the loop then
// goes over the sales and looks the others up. A goods that was not sold in the range therefore
// gets no row, even if it has stock or open orders.
void purchaseAdvice(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QString goods = treePrefix(call.text(u"@szscid"));
    const QString supplier = treePrefix(call.text(u"@szdcid"));
    const QString store = treePrefix(call.text(u"@szccid"));
    const QString begin = requiredText(call, u"@szBeginDate"), end = requiredText(call, u"@szEndDate");
    const qint64 days = daysOfRange(begin, end);
    // The days go out twice, here for the whole call and as Dayqty in each row.
    call.setValue(u"@lMode", days);

    const QMap<QString, qint64> sales = goodsSold(c, reportset::kPurchaseAdvice, goods, store, begin, end); // issued positive

    // Quantity and total by goods id, in stored units; only the quantity is used below.
    QMap<QString, std::pair<qint64, qint64>> stock;
    forEachBookStock(c, goods, store, [&](const QString& g, qint64 qty, qint64 total) { stock.insert(g, {qty, total}); });
    // Narrowed by the warehouse only. Orders of goods outside the selection do no harm, as only
    // the ids in sales are looked up.
    const QMap<QString, OpenOrders> open = openOrdersByGoods(c, QString(), QString(), store);

    DataPacket out({str("scid", 50), str("dcid", 25), str("ProviderName", 66), str("ACode", 50), str("Pwh_mc", 66), str("GG", 20),
                    str("Type", 20), str("Area", 30), dec("zjPrice", stored::Q), dec("Qty", stored::Q), dec("Inorderqty", stored::Q),
                    dec("Outorderqty", stored::Q), dec("OutQty", stored::Q), num("Dayqty"), num("AQ_DAY")});
    // QMap runs in key order, so the rows come out sorted by goods id.
    for (auto it = sales.constBegin(); it != sales.constEnd(); ++it) {
        // The supplier is narrowed here, by the start of the goods' dcid. With "00002" the first 5
        // characters are compared, so "0000200001" passes and "00003" does not; an empty supplier
        // compares '' with '' and lets the goods through.
        BoundQuery g(c,
                     QStringLiteral("SELECT x.dataid, x.dcid, COALESCE(p.wh_mc, ''), x.ACode, x.wh_mc, x.GG, x.Type, x.Area, x.zjPrice, "
                                    "x.AQ_DAY FROM gtion x LEFT JOIN ction p ON p.dataid = x.dcid WHERE x.dataid = :id "
                                    "AND substr(x.dcid, 1, length(:s)) = :s2"));
        g.bind(QStringLiteral("id"), it.key()).bind(QStringLiteral("s"), supplier).bind(QStringLiteral("s2"), supplier).exec();
        // No row means the goods has another supplier or no record any more; it is left out of the
        // advice.
        if (!g.next())
            continue;
        const OpenOrders orders = open.value(it.key());
        // The values follow the field order of the packet above. A goods missing from the stock
        // map reads as a quantity of 0, since value() then gives a zeroed pair. zjPrice is
        // converted with the quantity scale, like the quantities.
        out.appendRow({g.value(0), g.value(1), g.value(2), g.value(3), g.value(4), g.value(5), g.value(6), g.value(7),
                       QVariant::fromValue(stored::qty(g.value(8))), QVariant::fromValue(stored::qty(stock.value(it.key()).first)),
                       QVariant::fromValue(orders.purchase), QVariant::fromValue(orders.sales),
                       QVariant::fromValue(stored::qty(it.value())), days, g.value(9).toInt()});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerPurchaseAdvice(Catalogues& c)
{
    // "@lMode" is InOut because the body writes the days of the range into it. The cost column is
    // named as in the packet, so zjPrice must be renamed in both places.
    c.procedures.add({.name = QStringLiteral("Suc_jhjy"),
                      .params = {text("@szscid", 50), text("@szdcid", 25), text("@szccid", 25), text("@szBeginDate", 10),
                                 text("@szEndDate", 10), text("@Oper_ID", 25), integer("@lMode", param::InOut)},
                      .body = purchaseAdvice,
                      .description = QStringLiteral("per goods sold in a range its supplier, last price, stock, open orders, sales, "
                                                    "the days of the range and its safety days"),
                      .readOnly = true,
                      // The last purchase price is what stock costs.
                      .cost = {.columns = {QStringLiteral("zjPrice")}}});
}

} // namespace ledra::db

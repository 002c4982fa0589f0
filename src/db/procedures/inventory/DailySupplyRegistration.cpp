// "Suc_BB_Daypjgy", the daily supply report: per goods under "@szscid"
// with stock, sales or open orders, its book stock (quantity and cost
// amount), the quantity sold in the range, the days of the range and the
// open purchase and sales order quantities; the window derives the daily
// issue and the days the available stock lasts.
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
#include <QtCore/QSet>

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;

// Collects stock, sales and open orders into maps keyed by goods id, then walks the goods table
// once and looks each id up in them. The goods query decides which rows can appear and in what
// order; the maps only supply figures.
void dailySupply(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QString goods = treePrefix(call.text(u"@szscid"));
    const QString begin = requiredText(call, u"@szBeginDate"), end = requiredText(call, u"@szEndDate");
    // Runs ahead of the stock, sales and order queries, so a bad range is refused by the exception
    // before any of them is read.
    const qint64 days = daysOfRange(begin, end);
    // The day count goes back to the caller through the in-out parameter as well as in each row's
    // Dayqty.
    call.setValue(u"@lMode", days);

    // The first of the pair is the quantity at scale 8, the second the cost amount at scale 4; the
    // rows below convert them with different helpers, so the order matters.
    QMap<QString, std::pair<qint64, qint64>> stock;
    forEachBookStock(c, goods, QString(), [&](const QString& g, qint64 qty, qint64 total) { stock.insert(g, {qty, total}); });
    const QMap<QString, qint64> sold = goodsSold(c, reportset::kDailySupply, goods, QString(), begin, end);
    // Not narrowed by the goods prefix: entries of goods outside it are simply never looked up.
    const QMap<QString, OpenOrders> open = openOrdersByGoods(c, QString(), QString(), QString());
    // Only goods without children and not marked deleted are listed; figures held in the maps
    // under any other id do not show.
    BoundQuery g(c,
                 QStringLiteral("SELECT dataid, ACode, wh_mc, GG, Type FROM gtion WHERE child = 0 AND deled = 0 "
                                "AND substr(dataid, 1, length(:g)) = :g2 ORDER BY ACode, dataid"));
    g.bind(QStringLiteral("g"), goods).bind(QStringLiteral("g2"), goods).exec();
    DataPacket out({str("Acode", 50), str("wh_mc", 66), str("GG", 20), str("Type", 20), dec("GTotal", stored::M), dec("GQty", stored::Q),
                    dec("OutQty", stored::Q), num("Dayqty"), dec("InOrderQty", stored::Q), dec("OutOrderQty", stored::Q), str("scid", 50)});
    while (g.next()) {
        const QString id = g.value(0).toString();
        // A goods missing from the map yields a pair of zeros.
        const auto s = stock.value(id);
        const OpenOrders o = open.value(id);
        // The stock test looks at the quantity alone, so a negative stock keeps its row while an
        // amount left at quantity zero does not.
        if (s.first == 0 && !sold.contains(id) && o.purchase.isZero() && o.sales.isZero())
            continue;
        // OutQty is null, not zero, when nothing was sold net, because the sold map holds positive
        // quantities only.
        out.appendRow({g.value(1), g.value(2), g.value(3), g.value(4), QVariant::fromValue(stored::money(s.second)),
                       QVariant::fromValue(stored::qty(s.first)),
                       sold.contains(id) ? QVariant::fromValue(stored::qty(sold.value(id))) : QVariant(), days,
                       QVariant::fromValue(o.purchase), QVariant::fromValue(o.sales), id});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerDailySupply(Catalogues& c)
{
    // "@lMode" has to be in-out because the body writes the day count into it.
    c.procedures.add({.name = QStringLiteral("Suc_BB_Daypjgy"),
                      .params = {text("@szscid", 50), text("@szBeginDate", 10), text("@szEndDate", 10), text("@Oper_ID", 25),
                                 integer("@lMode", param::InOut)},
                      .body = dailySupply,
                      .description = QStringLiteral("per goods its stock, the quantity sold in a range, the days of the range and its "
                                                    "open orders"),
                      .readOnly = true,
                      // The stock amount is what the stock cost.
                      .cost = {.columns = {QStringLiteral("GTotal")}}});
}

} // namespace ledra::db

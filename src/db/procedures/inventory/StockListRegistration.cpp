// The stock status list ("Suc_BB_spkcpdd"): every goods without children
// under a class, flat, with its book stock in a store (or all real stores)
// valued at the price of one of the eight price modes. The stock is the
// posting engine's maintained stock.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/inventory/BookStock.h"
#include "db/procedures/operators/CostMask.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeLevel.h"
#include "db/procedures/posting/TreeTotals.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;

// The goods columns the list answers, then the six preset prices and the
// last purchase price (modes 2 to 8).
const TreeColumns& listColumns()
{
    static const TreeColumns goods{QStringLiteral("gtion"),
                                   {QStringLiteral("ACode"), QStringLiteral("wh_mc"), QStringLiteral("GG"), QStringLiteral("Type"),
                                    QStringLiteral("Area"), QStringLiteral("unit_mc1"), QStringLiteral("Unit_pec1"),
                                    QStringLiteral("unit_mc2"), QStringLiteral("cbsf"), QStringLiteral("hz_pz"), QStringLiteral("xlh_pz"),
                                    QStringLiteral("ysPrice1"), QStringLiteral("ysPrice2"), QStringLiteral("ysPrice3"),
                                    QStringLiteral("ysPrice4"), QStringLiteral("ysPrice5"), QStringLiteral("ysPrice6"),
                                    QStringLiteral("zjPrice")}};
    return goods;
}
constexpr int kFirstPrice = 11;

int priceModeOf(const ProcedureCall& call)
{
    const qint64 mode = call.integer(u"@lMode", 1);
    return mode >= 1 && mode <= 8 ? int(mode) : 1;
}

// "@szParID" the class ("00000": every goods), "@szccid" a store or class
// of stores ("00000": all real stores), "@lMode" the price mode: 1 the
// stock's unit cost, 2-7 the preset prices, 8 the last purchase price;
// total is the stock at that price.
void stockList(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QString under = call.text(u"@szParID").trimmed();
    const QString goods = treePrefix(under);
    const QString store = treePrefix(call.text(u"@szccid"));
    const int mode = priceModeOf(call);
    // Valued at cost (1) or at the last purchase price (8), the amount is cost too.
    const bool amountIsCost = mode == 1 || mode == 8;
    const bool hidesCost = amountIsCost && !seesCost(c, call.caller());
    TreeTotals totals(2); // quantity, cost amount
    forEachBookStock(c, goods, store, [&](const QString& id, qint64 qty, qint64 total) {
        totals.add(id, {Decimal(qty, Q), Decimal(total, M)});
    });

    QList<FieldInfo> fields{str("ACode", 50),   str("wh_mc", 66),   str("GG", 20),   str("Type", 20),     str("area", 30),
                            str("Unit_mc1", 8), dec("Qty", Q),      str("Qty2", 1),  dec("Unit_pec1", Q), str("Unit_pec2", 8),
                            dec("CBPrice", Q),  dec("CBPrice2", Q), dec("total", M), str("dataid", 50),   num("child"),
                            num("cbsf"),        str("hz_pz", 1),    str("xlh_pz", 1)};
    for (int p = 1; p <= 6; ++p)
        fields.append(dec(QStringLiteral("ysPrice%1").arg(p), Q));
    fields.append(dec("zjPrice", Q));
    DataPacket out(fields);
    for (const TreeTotals::Row& r : totals.leaves(c, listColumns(), under.isEmpty() ? QStringLiteral("00000") : under, true)) {
        const Decimal qty = r.values[0].rescaled(Q);
        const Decimal cost = r.values[1].rescaled(M);
        const Decimal unitCost = qty.isZero() ? Decimal(0, Q) : Decimal::mulDiv(cost, Decimal(1, 0), qty, Q);
        QList<Decimal> prices;
        for (int p = 0; p < 7; ++p)
            prices.append(Decimal(r.record.value(kFirstPrice + p).toLongLong(), Q));
        const Decimal price = mode == 1 ? unitCost : prices[mode - 2];
        const Decimal total = hidesCost ? Decimal(0, M) : mode == 1 ? cost : qty.multiply(price, M);
        QVariantList v{r.record.value(0),
                       r.record.value(1),
                       r.record.value(2),
                       r.record.value(3),
                       r.record.value(4),
                       r.record.value(5),
                       QVariant::fromValue(qty),
                       QString(),
                       QVariant::fromValue(Decimal(r.record.value(6).toLongLong(), Q)),
                       r.record.value(7),
                       QVariant::fromValue(unitCost),
                       QVariant::fromValue(Decimal(0, Q)),
                       QVariant::fromValue(total),
                       r.id,
                       r.child,
                       r.record.value(8),
                       r.record.value(9).toString(),
                       r.record.value(10).toString()};
        for (const Decimal& p : prices)
            v.append(QVariant::fromValue(p));
        out.appendRow(v);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerStockList(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BB_spkcpdd"),
                      .params = {text("@szParID", 50), text("@szccid", 25), integer("@lMode"), text("@szPeriod", 10), integer("@zdy1"),
                                 text("@Oper_ID", 25)},
                      .body = stockList,
                      .description = QStringLiteral("every goods under a class, flat, with its book stock in a store and its value at "
                                                    "the price of a price mode"),
                      .readOnly = true,
                      // The stock's unit cost and the last purchase price; the body masks the
                      // amount of the modes that value the stock at them.
                      .cost = {.columns = {QStringLiteral("CBPrice"), QStringLiteral("CBPrice2"), QStringLiteral("zjPrice")}}});
}

} // namespace ledra::db

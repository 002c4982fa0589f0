// Price management: the goods without children with their six preset
// prices, lowest sale price, latest purchase price and their stock over the
// real warehouses with its average cost ("Suc_WJGl" @cMode R, narrowed by
// a goods or class and by parts of the code, size, model, name, origin,
// unit and memo), one goods' prices written (W), and a price computed from
// a base by a formula ("Suc_zdprice;1"). Both writes need the right of the
// price window (3047); the purchase price, the cost and the stock amount
// are masked without right 1519.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/TreeTotals.h"

#include <array>

namespace ledra::db {
namespace {

using fields::dec;
using fields::str;
using param::integer;
using param::text;
using stored::M;
using stored::Q;

constexpr int kPriceRight = 3047; // 设置商品价格
// Returned by both writes when the id is empty, unknown, deleted or has children. Being below 0,
// it fails the returnAtLeast(0) commit rule the procedures are registered with.
constexpr int kNotAGoods = -8024;

// The columns of the six prices by their number (4 the retail price).
constexpr std::array<const char*, 6> kPriceColumns = {"ysPrice1", "ysPrice2", "ysPrice3", "ysPrice4", "ysPrice5", "ysPrice6"};

// Serves both procedures. Only Suc_WJGl in a mode other than W counts as listing, so the formula
// procedure is always a change. The mode is trimmed and upper-cased just as in priceManagement; if
// the two tests drifted apart, a write could be classed as a list.
CallRight priceRight(const ProcedureCall& call)
{
    const bool lists = call.definition().name == u"Suc_WJGl" && call.text(u"@cMode").trimmed().toUpper() != u"W";
    return CallRight{.changes = !lists, .functionRight = kPriceRight};
}

// The average cost of a goods' stock over the real warehouses (its pool),
// the last average when none is left.
Decimal averageCost(const QVariant& qty, const QVariant& total, const QVariant& lastAverage)
{
    // A zero quantity cannot be divided by, so the last average stands in. A total of 100 over a
    // quantity of 8 gives 12.5. A negative quantity is still divided.
    const Decimal q = stored::qty(qty);
    return q.isZero() ? stored::qty(lastAverage) : stored::money(total).divide(q, Q);
}

// True only for a record that exists, is not marked deleted and has no children. An empty id gives
// false whatever the query finds.
bool isLeafGoods(Connection& c, const QString& goods)
{
    SqlQuery q(c, QStringLiteral("SELECT child FROM gtion WHERE dataid = :g AND deled <> 1"));
    q.bind(QStringLiteral("g"), goods).exec();
    return !goods.isEmpty() && q.next() && q.value(0).toInt() <= 0;
}

void listPrices(ProcedureCall& call)
{
    const QString under = treeCondition(call.text(u"@szscid"));
    // The text conditions: a part of the field ("" any).
    const std::pair<QStringView, int> parts[] = {{u"@szUserCode", 0}, {u"@szStandard", 2}, {u"@szType", 3},   {u"@szFullName", 1},
                                                 {u"@szZDataid", 4},  {u"@szUnit1", 5},    {u"@szComment", 7}};
    // The left join keeps goods that have no stock record. The tree condition is applied here, the
    // text conditions row by row in the loop below. If the prefix is empty, substr yields an empty
    // text equal to it and every goods passes.
    SqlQuery q(
        call.connection(),
        QStringLiteral(
            "SELECT g.ACode, g.wh_mc, g.GG, g.Type, g.Area, g.unit_mc1, g.BarCode, g.Notes, g.ysPrice1, g.ysPrice2, "
            "g.ysPrice3, g.ysPrice4, g.ysPrice5, g.ysPrice6, g.ZX_XS_JG, g.zjPrice, p.qty, p.total, p.last_avg, "
            "g.dataid FROM gtion g LEFT JOIN sckgoods_cb p ON p.scid = g.dataid "
            "WHERE g.child <= 0 AND g.deled <> 1 AND g.dataid <> '00000' AND substr(g.dataid, 1, length(:u)) = :u2 ORDER BY g.ACode, g.dataid"));
    q.bind(QStringLiteral("u"), under).bind(QStringLiteral("u2"), under).exec();
    // The order here must match the order in which the loop fills a row: eight texts, eight
    // prices, then quantity, stock amount, average cost, margin and id. It differs from the
    // SELECT, which has the last average where the computed cost goes.
    DataPacket out({str("ACode", 50),   str("wh_mc", 66),   str("GG", 20),      str("Type", 20),    str("Area", 30),
                    str("Unit_mc1", 8), str("barcode", 50), str("bz", 256),     dec("ysPRICE1", Q), dec("ysPRICE2", Q),
                    dec("ysPRICE3", Q), dec("ysPRICE4", Q), dec("ysPRICE5", Q), dec("ysPRICE6", Q), dec("ZX_XS_JG", Q),
                    dec("zjPRICE", Q),  dec("qty", Q),      dec("total", M),    dec("Price", Q),    str("SProfitPercent", 20),
                    str("dataid", 50)});
    while (q.next()) {
        bool chosen = true;
        // All conditions must hold together, and a blank one accepts everything. The number beside
        // each name is a position in the SELECT and not always what the name suggests: @szZDataid
        // searches column 4, which is Area. The match ignores case and may lie anywhere in the
        // field.
        for (const auto& [name, column] : parts) {
            const QString part = call.text(name).trimmed();
            chosen = chosen && (part.isEmpty() || q.value(column).toString().contains(part, Qt::CaseInsensitive));
        }
        if (!chosen)
            continue;
        QVariantList row;
        for (int i = 0; i < 8; ++i)
            row.append(q.value(i).toString());
        for (int i = 8; i < 16; ++i)
            row.append(QVariant::fromValue(stored::qty(q.value(i))));
        const Decimal cost = averageCost(q.value(16), q.value(17), q.value(18));
        row << QVariant::fromValue(stored::qty(q.value(16))) << QVariant::fromValue(stored::money(q.value(17)))
            << QVariant::fromValue(cost);
        // The retail price's margin over the average cost, in per cent.
        const Decimal retail = stored::qty(q.value(11));
        // With a retail price of 15 and a cost of 12 this is 3 * 100 / 12 = 25. A retail price
        // below cost gives a negative figure, and a zero cost leaves the cell empty because there
        // is nothing to divide by.
        row << (cost.isZero() ? QString() : Decimal::mulDiv(retail - cost, Decimal(100, 0), cost, 2).toString());
        row << q.value(19).toString();
        out.appendRow(row);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// Replaces all seven prices in one statement, after making sure that the id is a goods without
// children.
void writePrices(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString goods = call.text(u"@szscid").trimmed();
    if (!isLeafGoods(c, goods)) {
        call.setReturnValue(kNotAGoods);
        return;
    }
    // A price the caller leaves out becomes 0 and is written as 0; the old value is not kept. The
    // result is the whole number of units at scale Q, as bindInteger takes it.
    auto price = [&call](QStringView name) { return call.decimal(name).value_or(Decimal(0, Q)).unitsAt(Q); };
    SqlQuery q(c,
               QStringLiteral("UPDATE gtion SET ysPrice1 = :p1, ysPrice2 = :p2, ysPrice3 = :p3, ysPrice4 = :p4, ysPrice5 = :p5, "
                              "ysPrice6 = :p6, ZX_XS_JG = :low WHERE dataid = :g"));
    // One number ties the parameter, the placeholder and the column together: @dPrePrice4 goes to
    // :p4 and so to ysPrice4.
    for (int n = 1; n <= 6; ++n)
        q.bindInteger(QStringLiteral("p%1").arg(n), price(QStringLiteral("@dPrePrice%1").arg(n)));
    // In this procedure @zdy1 carries the lowest sale price; in the formula procedure the same
    // name carries the operator.
    q.bindInteger(QStringLiteral("low"), price(u"@zdy1")).bind(QStringLiteral("g"), goods).exec();
    call.setReturnValue(0);
}

void priceManagement(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    // Only W writes. An empty or unknown mode falls through to the list.
    if (mode == u"W")
        writePrices(call);
    else
        listPrices(call);
}

// One price of a goods from a base (1 the latest purchase price, 2 the
// average cost, 3 the retail price; 0 no formula: nothing changes) by an
// operator (0 +, 1 -, 2 *, 3 /) and an operand.
void formulaPrice(ProcedureCall& call)
{
    Connection& c = call.connection();
    // @lMode is here the number of the price to be written, from 1 to 6, and has nothing to do
    // with the R and W modes of the other procedure.
    const qint64 target = call.integer(u"@lMode");
    const qint64 base = call.integer(u"@lPriceMode");
    const qint64 op = call.integer(u"@zdy1");
    // This check has to come first: target later indexes kPriceColumns, and the choices of base
    // and operator below let their last branch take whatever is left. Values out of range raise an
    // error, while an unsuitable goods only sets a return value.
    if (target < 1 || target > 6 || base < 0 || base > 3 || op < 0 || op > 3)
        throw DbError(QStringLiteral("过程 Suc_zdprice 的价格、基准或运算符不正确。"));
    const QString goods = call.text(u"@szscID").trimmed();
    if (!isLeafGoods(c, goods)) {
        call.setReturnValue(kNotAGoods);
        return;
    }
    // Tested after the goods check, so a wrong id is still reported even when no formula is asked
    // for.
    if (base == 0) {
        call.setReturnValue(0);
        return;
    }
    // The left join lets goods without a stock record still be priced from the purchase or retail
    // price.
    SqlQuery g(c,
               QStringLiteral("SELECT g.zjPrice, g.ysPrice4, p.qty, p.total, p.last_avg FROM gtion g "
                              "LEFT JOIN sckgoods_cb p ON p.scid = g.dataid WHERE g.dataid = :g"));
    g.bind(QStringLiteral("g"), goods).exec();
    g.next();
    // Base 0 has already returned, so the last branch can only be base 2, the average cost.
    const Decimal from = base == 1 ? stored::qty(g.value(0))
        : base == 3                ? stored::qty(g.value(1))
                                   : averageCost(g.value(2), g.value(3), g.value(4));
    // Brought to scale Q before the zero test, so the test sees the very value that would divide.
    // A missing operand counts as 0, which makes a division without one an error.
    const Decimal operand = call.decimal(u"@dPrice").value_or(Decimal(0, Q)).rescaled(Q);
    if (op == 3 && operand.isZero())
        throw DbError(QStringLiteral("价格公式不能除以 0。"));
    // From a base of 10, an operand of 4 gives 14, 6, 40 or 2.5 for the operators 0 to 3. Product
    // and quotient are kept at scale Q like the stored prices.
    const Decimal price = op == 0 ? from + operand
        : op == 1                 ? from - operand
        : op == 2                 ? from.multiply(operand, Q)
                                  : from.divide(operand, Q);
    // A column name cannot be bound, so it is put into the text from the fixed array and never
    // from the caller's input. Target 4 takes index 3, ysPrice4.
    SqlQuery u(c, QStringLiteral("UPDATE gtion SET %1 = :p WHERE dataid = :g").arg(QLatin1StringView(kPriceColumns[target - 1])));
    u.bindInteger(QStringLiteral("p"), price.unitsAt(Q)).bind(QStringLiteral("g"), goods).exec();
    call.setReturnValue(0);
}

} // namespace

void registerPriceManagement(Catalogues& c)
{
    QList<ProcParam> list = {text("@cMode", 1),       text("@szscid", 50), text("@szUserCode", 50),
                             text("@szStandard", 20), text("@szType", 20), text("@szFullName", 66),
                             text("@szZDataid", 30),  text("@szUnit1", 8), text("@szComment", 256)};
    // These names must stay the same as the ones writePrices builds, as it looks the prices up by
    // them.
    for (int n = 1; n <= 6; ++n)
        list.append(param::decimal(QStringLiteral("@dPrePrice%1").arg(n).toLatin1().constData(), 8, param::In));
    list += {param::decimal("@zdy1", 8, param::In), text("@Oper_ID", 25)};
    // The margin is among the masked columns because it would give the cost away: a retail price
    // of 15 with a margin of 25 per cent leads straight back to 12. The column names are those of
    // the result packet.
    c.procedures.add({.name = QStringLiteral("Suc_WJGl"),
                      .params = list,
                      .body = priceManagement,
                      .description = QStringLiteral("the goods with their prices, latest purchase price, stock and average cost (R); "
                                                    "one goods' six prices and lowest sale price written (W)"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = priceRight,
                      .cost = {.columns = {QStringLiteral("zjPRICE"), QStringLiteral("SProfitPercent"), QStringLiteral("total"),
                                           QStringLiteral("Price")}}});
    // No cost columns are declared, since formulaPrice sets only a return value and no result
    // rows.
    c.procedures.add({.name = QStringLiteral("Suc_zdprice;1"),
                      .params = {integer("@lMode"), text("@szscID", 50), integer("@lPriceMode"), integer("@zdy1"),
                                 param::decimal("@dPrice", 8, param::In)},
                      .body = formulaPrice,
                      .description = QStringLiteral("one price of a goods computed from its latest purchase price, average cost or "
                                                    "retail price by an operator and an operand"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = priceRight});
}

} // namespace ledra::db

// Hot and slow sellers ("Suc_BB_cxzxcx;1"): per goods without children the
// quantity sold in a range (sales less returns, OutstionQty) in a
// warehouse or class of them ("00000" every real warehouse), with what the
// rule measures it against (BaseSaleQty): B the range's purchases less
// returns (InstionQty), N the current stock (NowstionQty), E the stock
// before the range (NowstionQty) plus the purchases, O the range's other
// stock-ins (OtherstionQty) plus the purchases. C keeps the goods that sold
// at least @dQty, Z those that sold at most @dQty; for the percentage rules
// every goods is answered and the client keeps those the percentage passes.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/GoodsFamilies.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/TreeTotals.h"
#include "db/procedures/statistics/PostedSales.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::str;
using param::text;
using stored::Q;

enum Figure { kSold, kBought, kStockNow, kMovedSince, kOtherIn, kFigures };

// The stock moves of the real warehouses under a store condition ("" all),
// dated from `from` (and up to `to` when given), per goods.
template <class Use> void forEachStockMove(Connection& c, const QString& store, const QString& from, const QString& to, Use use)
{
    BoundQuery q(c,
                 QStringLiteral("SELECT scid, billstyle, Qty FROM kc_mx WHERE Date >= :b AND Date <= :e AND %1 AND "
                                "substr(ccid, 1, length(:s)) = :s2")
                     .arg(realStoreCondition(u"ccid")));
    q.bind(QStringLiteral("b"), lowestDate(from)).bind(QStringLiteral("e"), highestDate(to));
    q.bind(QStringLiteral("s"), store).bind(QStringLiteral("s2"), store).exec();
    while (q.next())
        use(q.value(0).toString(), q.value(1).toInt(), stored::qty(q.value(2)));
}

bool isPurchaseOrSale(int billstyle)
{
    switch (billstyle) {
    case 6:
    case 28:
    case 34:
    case 161: // purchases and their returns
    case 11:
    case 12:
    case 13:
    case 24:
    case 26:
    case 45: // sales and their returns
        return true;
    default:
        return false;
    }
}

void hotSlowSellers(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const QString rule = call.text(u"@cMode").trimmed().toUpper();
    if (rule.size() != 1 || !QStringLiteral("BNEOCZ").contains(rule))
        throw DbError(QStringLiteral("过程 Suc_BB_cxzxcx 不认识参数 @cMode 的值 '%1'。").arg(rule));
    const QChar base = rule.at(0);
    const QString begin = dateCondition(call, u"@szBeginDate"), end = dateCondition(call, u"@szEndDate");
    const QString store = treeCondition(call.text(u"@szccid"));
    const Decimal threshold = call.decimal(u"@dQty").value_or(Decimal(0, Q));
    Connection& c = call.connection();
    TreeTotals totals(kFigures);
    auto book = [&totals](const QString& goods, Figure f, const Decimal& v) {
        QList<Decimal> values(kFigures, Decimal(0, Q));
        values[f] = v;
        totals.add(goods, values);
    };
    for (bool purchases : {false, true})
        forEachPostedSaleRow(c, {begin, end, QString(), false, purchases}, [&](const SalesRow& r) {
            if (isUnder(r.store, store) && !isVirtualStore(r.store))
                book(r.goods, purchases ? kBought : kSold, r.qty);
        });
    if (base == u'N' || base == u'E') {
        BoundQuery q(c,
                     QStringLiteral("SELECT scid, SUM(qty) FROM sckgoods WHERE %1 AND substr(ccid, 1, length(:s)) = :s2 GROUP BY scid")
                         .arg(realStoreCondition(u"ccid")));
        q.bind(QStringLiteral("s"), store).bind(QStringLiteral("s2"), store).exec();
        while (q.next())
            book(q.value(0).toString(), kStockNow, stored::qty(q.value(1)));
    }
    if (base == u'E') // the stock before the range: the current stock less what moved since
        forEachStockMove(c, store, begin, QString(), [&](const QString& goods, int, const Decimal& qty) { book(goods, kMovedSince, qty); });
    if (base == u'O')
        forEachStockMove(c, store, begin, end, [&](const QString& goods, int billstyle, const Decimal& qty) {
            if (!qty.isNegative() && !qty.isZero() && !isPurchaseOrSale(billstyle))
                book(goods, kOtherIn, qty);
        });
    DataPacket out({str("ACode", 50), str("wh_mc", 66), dec("OutstionQty", Q), dec("BaseSaleQty", Q), dec("InstionQty", Q),
                    dec("NowstionQty", Q), dec("OtherstionQty", Q), str("dataid", 50)});
    const TreeColumns goods{QStringLiteral("gtion"), {QStringLiteral("ACode"), QStringLiteral("wh_mc")}};
    for (const TreeTotals::Row& r : totals.leaves(c, goods, QString(), true)) {
        const Decimal& sold = r.values[kSold];
        const Decimal& bought = r.values[kBought];
        const Decimal stock = base == u'E' ? r.values[kStockNow] - r.values[kMovedSince] : r.values[kStockNow];
        const Decimal& other = r.values[kOtherIn];
        if ((base == u'C' && sold < threshold) || (base == u'Z' && sold > threshold))
            continue;
        const Decimal measure = base == u'B' ? bought
            : base == u'N'                   ? stock
            : base == u'E'                   ? stock + bought
            : base == u'O'                   ? other + bought
                                             : Decimal(0, Q);
        auto q8 = [](const Decimal& d) { return QVariant::fromValue(d.rescaled(Q)); };
        out.appendRow({r.record.value(0), r.record.value(1), q8(sold), q8(measure), q8(bought), q8(stock), q8(other), r.id});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerHotSlowSellers(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BB_cxzxcx;1"),
                      .params = {text("@szccid", 50), text("@szBeginDate", 10), text("@szEndDate", 10), text("@cMode", 1),
                                 param::decimal("@dPercent", 4, param::In), param::decimal("@dQty", 8, param::In), text("@Oper_ID", 25)},
                      .body = hotSlowSellers,
                      .description = QStringLiteral("per goods the quantity sold in a range with the purchases, stock or other "
                                                    "stock-ins a hot or slow seller rule measures it against"),
                      .readOnly = true});
}

} // namespace ledra::db

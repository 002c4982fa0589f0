// The goods data center's server side: the goods' figures
// ("suc_datazx_goods", the range, @Rows, @cMode: 0 the book stock of every
// goods, 1 / 2 what is open on sales / purchase orders, 3 / 4 the @Rows
// goods with the most / least sales, 5 / 6 with the most / least gross
// margin, 7 / 8 with the most / least purchases, 9 the goods received and
// issued by any bill, 10 the goods received at an estimated price, 11 the
// other stock-in and stock-out) and the business of one goods
// ("suc_datazx_mx", @szdataid: 1 / 2 its open sales / purchase orders, 3 /
// 4 its sales / purchases bill by bill, 5 its stock moves by warehouse, 6
// the same by bill type, 7 its stock-in at an estimated price). Each list
// reads what the other windows read: the book stock, the order rows, the
// posted sales and purchases and the stock moves (kc_mx) of the real
// stores; a reversed bill and its reversal are left out of the sums.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/inventory/BookStock.h"
#include "db/procedures/operators/CostMask.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/OrderFigures.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/statistics/PostedSales.h"
#include "db/procedures/statistics/RecordNames.h"

#include <algorithm>
#include <array>
#include <map>

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::text;
using stored::M;
using stored::Q;

constexpr int kSalesOrder = 151, kPurchaseOrder = 150, kEstimatedStockIn = 161, kOtherStockIn = 140, kOtherStockOut = 141;

// The stores that hold no book stock (the consignment's virtual stores).
const QString kRealStores = QStringLiteral("m.ccid NOT IN ('9999900001', '9999900002', '9999900003')");

QVariant money(const Decimal& d)
{
    return QVariant::fromValue(d.rescaled(M));
}
QVariant quantity(const Decimal& d)
{
    return QVariant::fromValue(d.rescaled(Q));
}

// A bill's red marks: whether it is a red reversal and whether it was reversed.
std::pair<QString, QString> redFlags(Connection& c, qint64 dcode)
{
    BoundQuery h(c, QStringLiteral("SELECT Red_Z, RED_ndx FROM sd_lead WHERE dcode = :d"));
    h.bind(QStringLiteral("d"), dcode).exec();
    if (h.next())
        return {h.value(0).toString(), h.value(1).toString()};
    return {QStringLiteral("F"), QStringLiteral("F")};
}

// One stock move of a posted bill that neither was reversed nor reverses.
struct StockMove {
    qint64 dcode = 0;
    int billstyle = 0;
    QString date, number, goods, store, red, reversed;
    Decimal qty;  // signed: into the store positive
    Decimal cost; // the move's cost amount, signed
};
// The moves of the range in the real stores, of one goods ("" all) and
// of the given types (empty: all); `withReversals` keeps the reversed
// bills and their reversals (a list of one goods' moves shows them).
void forEachStockMove(Connection& c, const QString& begin, const QString& end, const QString& goods, const QList<int>& types,
                      bool withReversals, const std::function<void(const StockMove&)>& use)
{
    QString sql = QStringLiteral("SELECT m.dcode, m.billstyle, m.Date, h.Number, m.scid, m.ccid, h.Red_Z, h.RED_ndx, m.Qty, m.cbTotal "
                                 "FROM kc_mx m JOIN sd_lead h ON h.dcode = m.dcode WHERE m.Date >= :b AND m.Date <= :e AND %1")
                      .arg(kRealStores);
    if (!goods.isEmpty())
        sql += QStringLiteral(" AND m.scid = :g");
    if (!types.isEmpty()) {
        QStringList list;
        for (int t : types)
            list << QString::number(t);
        sql += QStringLiteral(" AND m.billstyle IN (%1)").arg(list.join(u','));
    }
    if (!withReversals)
        sql += QStringLiteral(" AND h.Red_Z = 'F' AND h.RED_ndx = 'F'");
    sql += QStringLiteral(" ORDER BY m.Date, m.dcode, m.mx_id");
    BoundQuery q(c, sql);
    q.bind(QStringLiteral("b"), lowestDate(begin)).bind(QStringLiteral("e"), highestDate(end));
    if (!goods.isEmpty())
        q.bind(QStringLiteral("g"), goods);
    q.exec();
    while (q.next())
        use({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
             q.value(5).toString(), q.value(6).toString(), q.value(7).toString(), stored::qty(q.value(8)), stored::money(q.value(9))});
}

// Per goods up to three figures, listed by the goods' name or ranked.
struct GoodsFigures {
    std::map<QString, std::array<Decimal, 3>> byGoods;
    std::array<int, 3> scales{Q, M, M};
    void add(const QString& goods, int i, const Decimal& v)
    {
        auto [it, fresh] = byGoods.try_emplace(goods,
                                               std::array<Decimal, 3>{Decimal(0, scales[0]), Decimal(0, scales[1]), Decimal(0, scales[2])});
        it->second[std::size_t(i)] += v;
    }
};

void goodsFigures(ProcedureCall& call)
{
    const QString mode = call.text(u"@cMode").trimmed();
    const QString begin = dateCondition(call, u"@szBeginDate"), end = dateCondition(call, u"@szEndDate");
    const qint64 rows = std::max<qint64>(1, call.integer(u"@Rows", 20));
    Connection& c = call.connection();
    GoodsFigures g;
    // The figures' fields in the order of the rows' first cells; the name
    // and the id follow. `rankBy` the figure a ranked list is ordered by.
    QList<FieldInfo> f;
    int rankBy = -1;
    bool most = true;
    const int m = mode.toInt();
    if (mode == u"0") {
        g.scales = {Q, M, M};
        forEachBookStock(c, QString(), QString(), [&](const QString& goods, qint64 qty, qint64 total) {
            g.add(goods, 0, Decimal(qty, Q));
            g.add(goods, 1, Decimal(total, M));
        });
        f = {dec("Qty", Q), dec("Total", M)};
    } else if (mode == u"1" || mode == u"2") {
        const QMap<QString, OpenOrders> open = openOrdersByGoods(c, begin, end, QString());
        for (auto it = open.begin(); it != open.end(); ++it)
            g.add(it.key(), 0, mode == u"1" ? it->sales : it->purchase);
        f = {dec("Qty", Q)};
    } else if (m >= 3 && m <= 8 && mode.size() == 1) {
        const bool margin = m == 5 || m == 6, purchases = m == 7 || m == 8;
        SalesRange range{begin, end};
        range.purchases = purchases;
        forEachPostedSaleRow(c, range, [&](const SalesRow& r) {
            if (margin) {
                g.add(r.goods, 1, r.amount - r.cost);
                g.add(r.goods, 2, r.amount);
            } else {
                g.add(r.goods, 0, r.qty);
                g.add(r.goods, 1, r.amount);
                g.add(r.goods, 2, r.taxIncluded);
            }
        });
        if (margin)
            f = {dec("Qty", Q), dec(QStringLiteral("销售毛利"), M), dec("total", M)};
        else
            f = {dec("Qty", Q), dec("Total", M), dec("CJ_Total", M)};
        rankBy = 1;
        most = m % 2 == 1;
    } else if (mode == u"9" || mode == u"11") {
        const QList<int> types = mode == u"11" ? QList<int>{kOtherStockIn, kOtherStockOut} : QList<int>{};
        forEachStockMove(c, begin, end, QString(), types, false, [&](const StockMove& mv) {
            if (mv.qty.isNegative())
                g.add(mv.goods, 1, -mv.qty);
            else
                g.add(mv.goods, 0, mv.qty);
        });
        g.scales = {Q, Q, Q};
        f = {dec("IQty", Q), dec("OQty", Q)};
    } else if (mode == u"10") {
        SalesRange estimated{begin, end};
        estimated.types = {kEstimatedStockIn};
        forEachPostedSaleRow(c, estimated, [&](const SalesRow& r) { g.add(r.goods, 0, r.qty); });
        f = {dec("Qty", Q)};
    } else {
        throw DbError(QStringLiteral("过程 suc_datazx_goods 不认识参数 @cMode 的值 '%1'。").arg(mode));
    }
    struct Row {
        QString name, id;
        std::array<Decimal, 3> v;
    };
    QList<Row> list;
    RecordNames names(c);
    for (const auto& [id, v] : g.byGoods) {
        if (id.isEmpty() || std::all_of(v.begin(), v.end(), [](const Decimal& d) { return d.isZero(); }))
            continue;
        list.append({names.goods(id).name, id, v});
    }
    if (rankBy >= 0) {
        const std::size_t k = std::size_t(rankBy);
        std::stable_sort(list.begin(), list.end(), [&](const Row& a, const Row& b) { return most ? a.v[k] > b.v[k] : a.v[k] < b.v[k]; });
        if (list.size() > rows)
            list.resize(rows);
    } else {
        std::stable_sort(list.begin(), list.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
    }
    // The margin is what the goods cost: masked without the cost right,
    // as the stock's value of mode 0 is by the declaration.
    const bool hideMargin = (m == 5 || m == 6) && !seesCost(c, call.caller());
    DataPacket out(f + QList<FieldInfo>{str("wh_mc", 66), str("dataid", 50)});
    for (const Row& r : list) {
        QVariantList cells;
        for (int i = 0; i < f.size(); ++i) {
            const Decimal& v = r.v[std::size_t(i)];
            const bool hidden = hideMargin && i == 1;
            cells.append(f.at(i).scale == Q ? quantity(v) : (hidden ? money(Decimal(0, M)) : money(v)));
        }
        cells << r.name << r.id;
        out.appendRow(cells);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

void goodsBusiness(ProcedureCall& call)
{
    const QString goods = call.text(u"@szdataid").trimmed();
    const QString mode = call.text(u"@cMode").trimmed();
    const QString begin = dateCondition(call, u"@szBeginDate"), end = dateCondition(call, u"@szEndDate");
    Connection& c = call.connection();
    RecordNames names(c);
    const QList<FieldInfo> tail = {num("dCode"), num("billstyle"), str("Red_z", 1), str("red_ndx", 1)};
    DataPacket out;
    if (mode == u"1" || mode == u"2") {
        const int style = mode == u"1" ? kSalesOrder : kPurchaseOrder;
        out = DataPacket(QList<FieldInfo>{str("wh_mc", 66), str("Date", 10), str("Number", 60), dec("Qty", Q)} + tail);
        if (!goods.isEmpty()) {
            OrderRowConditions conditions;
            conditions.style = style;
            conditions.begin = begin;
            conditions.end = end;
            conditions.goods = goods;
            BoundQuery q(c, orderRowsWithNames(QStringLiteral("h.Date, h.dcode, d.dj_jlid")));
            conditions.bind(q);
            q.exec();
            while (q.next()) {
                const OrderRowFigures fig = OrderRowFigures::of(q.value(ocQty), q.value(ocToQty), q.value(ocTotal), q.value(ocTaxedTotal));
                if (q.value(ocGoods).toString() != goods || fig.open.isZero() || fig.open.isNegative())
                    continue;
                out.appendRow({q.value(ocPartnerName), q.value(ocDate), q.value(ocNumber), quantity(fig.open), q.value(ocDcode), style,
                               QStringLiteral("F"), QStringLiteral("F")});
            }
        }
    } else if (mode == u"3" || mode == u"4") {
        out = DataPacket(QList<FieldInfo>{str("bwh_mc", 66), str("Date", 10), str("Number", 60), dec("Qty", Q)} + tail);
        SalesRange range{begin, end, goods, true};
        range.purchases = mode == u"4";
        if (!goods.isEmpty())
            forEachPostedSaleRow(c, range, [&](const SalesRow& r) {
                if (r.goods != goods)
                    return;
                const auto [red, reversed] = redFlags(c, r.dcode);
                out.appendRow({names.name("ction", r.partner), r.date, r.number, quantity(r.qty), r.dcode, r.billstyle, red, reversed});
            });
    } else if (mode == u"5" || mode == u"6") {
        out = DataPacket(QList<FieldInfo>{str("wh_mc", 66), str("Number", 60), dec("Qty", Q), str("date", 10)} + tail);
        if (!goods.isEmpty())
            forEachStockMove(c, begin, end, goods, {}, true, [&](const StockMove& mv) {
                const QString shown = mode == u"5" ? names.name("stion", mv.store) : names.billType(mv.billstyle);
                out.appendRow({shown, mv.number, quantity(mv.qty), mv.date, mv.dcode, mv.billstyle, mv.red, mv.reversed});
            });
    } else if (mode == u"7") {
        out = DataPacket(QList<FieldInfo>{str("Number", 60), dec("Qty", Q), str("date", 10), dec("Total", M)} + tail);
        SalesRange estimated{begin, end, goods, true};
        estimated.types = {kEstimatedStockIn};
        if (!goods.isEmpty())
            forEachPostedSaleRow(c, estimated, [&](const SalesRow& r) {
                if (r.goods != goods)
                    return;
                const auto [red, reversed] = redFlags(c, r.dcode);
                out.appendRow({r.number, quantity(r.qty), r.date, money(r.amount), r.dcode, r.billstyle, red, reversed});
            });
    } else {
        throw DbError(QStringLiteral("过程 suc_datazx_mx 不认识参数 @cMode 的值 '%1'。").arg(mode));
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerGoodsCenters(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("suc_datazx_goods"),
                      .params = {text("@szBeginDate", 10), text("@szEndDate", 10), param::integer("@Rows"), text("@cMode", 2)},
                      .body = goodsFigures,
                      .description = QStringLiteral("the goods' book stock, open orders, rankings by sales, margin and purchases, "
                                                    "stock moves and estimated-price receipts in a date range"),
                      .readOnly = true,
                      // The stock's value is its cost; the margin of modes 5 and 6 is masked by the body.
                      .cost = {.columns = {QStringLiteral("Total")},
                               .applies = [](const ProcedureCall& call) { return call.text(u"@cMode").trimmed() == u"0"; }}});
    c.procedures.add({.name = QStringLiteral("suc_datazx_mx"),
                      .params = {text("@cMode", 1), text("@szBeginDate", 10), text("@szEndDate", 10), text("@szdataid", 50)},
                      .body = goodsBusiness,
                      .description = QStringLiteral("one goods' open orders, sales and purchases, stock moves and estimated-price "
                                                    "receipts in a date range"),
                      .readOnly = true});
}

} // namespace ledra::db

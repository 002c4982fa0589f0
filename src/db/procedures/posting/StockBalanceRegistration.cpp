// The stock balance table ("Suc_BB_KC_splb"): one level of the goods tree
// with the book stock of each row in the real warehouses and its value at
// the cost price, the six preset prices and the last purchase price.
#include "db/catalogue/Catalogues.h"
#include "common/numeric/Decimal.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/engine/DbError.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PostingStore.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeLevel.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QMap>

#include <functional>

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;
constexpr int kPrices = 7; // ysPrice1..6, zjPrice
constexpr int kBeforeTheBooks = -2253;

using fields::dec;
using fields::num;
using fields::str;

struct Row {
    QVariantList base; // ACode, wh_mc, GG, Type, Area, Unit_mc1, Unit_pec1, Unit_mc2
    QString id;
    int child = 0;
    int cbsf = 0, hzPz = 0, xlhPz = 0;
    Decimal qty{0, Q}, total{0, M};
    Decimal price[kPrices];
    Decimal amount[kPrices];
};

// The book stock of the goods under `under` in the warehouses under
// `store` (empty: all real ones) as of the end of `date`: the last period
// snapshot before the date's period (kc_qm; the openings at least) plus the
// moves since up to the date, read through the bills of the later periods
// (their period index, then their moves by bill), so the read grows with
// those periods, not with the history. A date before the books were opened
// (or outside the year) answers false: there was no stock then.
bool bookStockAsOf(Connection& c, const QString& under, const QString& store, const QString& date,
                   const std::function<void(const QString&, qint64, qint64, const qint64*)>& each)
{
    if (!QDate::fromString(date, Qt::ISODate).isValid())
        throw DbError(QStringLiteral("日期 '%1' 不是有效的日期。").arg(date));
    PostingStore ps(c);
    const PostingSettings settings = ps.settings();
    if (!settings.booksOpened || (!settings.iniDate.isEmpty() && date < settings.iniDate) || ps.periodOf(date, settings) == 0)
        return false;
    const qint64 since = ps.snapshotPeriodBefore(date);
    QHash<QString, std::pair<qint64, qint64>> byGoods;
    const QString kept = QStringLiteral("substr(%1.scid, 1, length(:p)) = :p2 AND substr(%1.ccid, 1, length(:c)) = :c2 "
                                        "AND %1.ccid NOT IN ('9999900001', '9999900002', '9999900003') GROUP BY %1.scid");
    auto add = [&](BoundQuery& q) {
        q.bind(QStringLiteral("p"), under)
            .bind(QStringLiteral("p2"), under)
            .bind(QStringLiteral("c"), store)
            .bind(QStringLiteral("c2"), store);
        q.exec();
        while (q.next()) {
            auto& v = byGoods[q.value(0).toString()];
            v.first += q.value(1).toLongLong();
            v.second += q.value(2).toLongLong();
        }
    };
    if (since >= 0) {
        BoundQuery at(c,
                      QStringLiteral("SELECT q.scid, SUM(q.Qty), SUM(q.cbTotal) FROM kc_qm q WHERE q.Period = :s AND ")
                          + kept.arg(QStringLiteral("q")));
        at.bind(QStringLiteral("s"), since);
        add(at);
    }
    BoundQuery moved(c,
                     QStringLiteral("SELECT m.scid, SUM(m.Qty), SUM(m.cbTotal) FROM sd_lead h CROSS JOIN kc_mx m WHERE h.Period > :s2 "
                                    "AND m.dcode = h.dcode AND m.Period > :s AND m.Date <= :d AND ")
                         + kept.arg(QStringLiteral("m")));
    moved.bind(QStringLiteral("s"), since).bind(QStringLiteral("s2"), since).bind(QStringLiteral("d"), date);
    add(moved);
    BoundQuery prices(c,
                      QStringLiteral("SELECT dataid, ysPrice1, ysPrice2, ysPrice3, ysPrice4, ysPrice5, ysPrice6, zjPrice FROM gtion "
                                     "WHERE child = 0 AND substr(dataid, 1, length(:p)) = :p2"));
    prices.bind(QStringLiteral("p"), under).bind(QStringLiteral("p2"), under).exec();
    while (prices.next()) {
        const auto it = byGoods.constFind(prices.value(0).toString());
        if (it == byGoods.constEnd())
            continue;
        qint64 p[kPrices];
        for (int i = 0; i < kPrices; ++i)
            p[i] = prices.value(1 + i).toLongLong();
        each(it.key(), it->first, it->second, p);
    }
    return true;
}

// "@szscid" the class whose children are listed ("00000" or empty: the top
// level), "@szccid" a warehouse or class of them ("00000" or empty: all),
// "@szPeriod" empty for the current stock, or a date: the stock as of its
// end (bookStockAsOf), "@Oper_ID", "@PriceMode" 1-8
// (the client picks the columns). Stock of the virtual stores is not book
// stock of a warehouse and stays out.
void stockBalance(ProcedureCall& call)
{
    Connection& c = call.connection();
    QString parent = call.text(u"@szscid").trimmed();
    if (parent.isEmpty())
        parent = QStringLiteral("00000");
    QString store = call.text(u"@szccid").trimmed();
    if (store == u"00000")
        store.clear();
    callerOperator(call, u"@Oper_ID");

    QList<Row> rows;
    BoundQuery children(c,
                        QStringLiteral("SELECT ACode, wh_mc, GG, Type, Area, unit_mc1, unit_pec1, unit_mc2, dataid, child, cbsf, hz_pz, "
                                       "xlh_pz, ysPrice1, ysPrice2, ysPrice3, ysPrice4, ysPrice5, ysPrice6, zjPrice FROM gtion "
                                       "WHERE Pid = :p AND deled = 0 ORDER BY dataid"));
    children.bind(QStringLiteral("p"), parent).exec();
    while (children.next()) {
        Row r;
        for (int i = 0; i < 8; ++i)
            r.base.append(i == 6 ? QVariant::fromValue(Decimal(children.value(i).toLongLong(), Q)) : children.value(i));
        r.id = children.value(8).toString();
        r.child = children.value(9).toInt();
        r.cbsf = children.value(10).toInt();
        r.hzPz = children.value(11).toInt();
        r.xlhPz = children.value(12).toInt();
        for (int p = 0; p < kPrices; ++p) {
            r.price[p] = Decimal(r.child > 0 ? 0 : children.value(13 + p).toLongLong(), Q);
            r.amount[p] = Decimal(0, M);
        }
        rows.append(r);
    }
    // The stock of every goods under the class, added to the child it lies under.
    QMap<QString, int> byId;
    for (int i = 0; i < rows.size(); ++i)
        byId.insert(rows[i].id, i);
    const QString under = parent == u"00000" ? QString() : parent;
    auto book = [&](const QString& goods, qint64 qtyUnits, qint64 totalUnits, const qint64* prices) {
        const int row = rowUnder(byId, goods);
        if (row < 0)
            return;
        Row& r = rows[row];
        const Decimal q(qtyUnits, Q);
        r.qty = (r.qty + q).rescaled(Q);
        r.total = (r.total + Decimal(totalUnits, M)).rescaled(M);
        for (int p = 0; p < kPrices; ++p)
            r.amount[p] = (r.amount[p] + q.multiply(Decimal(prices[p], Q), M)).rescaled(M);
    };
    const QString asOf = call.text(u"@szPeriod").trimmed();
    if (!asOf.isEmpty()) {
        if (!bookStockAsOf(c, under, store, asOf, book))
            return call.setReturnValue(kBeforeTheBooks);
    } else {
        BoundQuery stock(
            c,
            QStringLiteral(
                "SELECT k.scid, SUM(k.qty), SUM(k.total), g.ysPrice1, g.ysPrice2, g.ysPrice3, g.ysPrice4, g.ysPrice5, g.ysPrice6, g.zjPrice "
                "FROM sckgoods k JOIN gtion g ON g.dataid = k.scid WHERE substr(k.scid, 1, length(:p)) = :p2 "
                "AND substr(k.ccid, 1, length(:c)) = :c2 AND k.ccid NOT IN ('9999900001', '9999900002', '9999900003') "
                "GROUP BY k.scid, g.ysPrice1, g.ysPrice2, g.ysPrice3, g.ysPrice4, g.ysPrice5, g.ysPrice6, g.zjPrice"));
        stock.bind(QStringLiteral("p"), under)
            .bind(QStringLiteral("p2"), under)
            .bind(QStringLiteral("c"), store)
            .bind(QStringLiteral("c2"), store)
            .exec();
        while (stock.next()) {
            qint64 prices[kPrices];
            for (int p = 0; p < kPrices; ++p)
                prices[p] = stock.value(3 + p).toLongLong();
            book(stock.value(0).toString(), stock.value(1).toLongLong(), stock.value(2).toLongLong(), prices);
        }
    }

    QList<FieldInfo> fields{str("ACode", 50),
                            str("wh_mc", 66),
                            str("GG", 20),
                            str("Type", 20),
                            str("area", 30),
                            str("Unit_mc1", 8),
                            dec(QStringLiteral("Unit_pec1"), Q),
                            str("Unit_mc2", 8),
                            dec(QStringLiteral("Qty"), Q),
                            str("Qty2", 1),
                            dec(QStringLiteral("CBPrice"), Q),
                            dec(QStringLiteral("CBPrice2"), Q),
                            dec(QStringLiteral("TOTAL"), M)};
    for (int p = 0; p < 6; ++p)
        fields.append(dec(QStringLiteral("ysPrice%1").arg(p + 1), Q));
    fields.append(dec(QStringLiteral("zjPrice"), Q));
    for (int p = 0; p < kPrices; ++p)
        fields.append(dec(QStringLiteral("TOTAL%1").arg(p + 2), M));
    fields += {str("dataid", 50), num("child"), num("cbsf"), str("hz_pz", 1), str("xlh_pz", 1)};
    DataPacket out(fields);
    for (const Row& r : rows) {
        QVariantList v = r.base.mid(0, 6);
        v << r.base[6] << r.base[7] << QVariant::fromValue(r.qty) << QString();
        const Decimal unit = r.qty > Decimal(0, Q) ? r.total.divide(r.qty, Q) : Decimal(0, Q);
        v << QVariant::fromValue(unit) << QVariant::fromValue(Decimal(0, Q)) << QVariant::fromValue(r.total);
        for (int p = 0; p < kPrices; ++p)
            v << QVariant::fromValue(r.price[p]);
        for (int p = 0; p < kPrices; ++p)
            v << QVariant::fromValue(r.amount[p]);
        v << r.id << r.child << r.cbsf << QString::number(r.hzPz) << QString::number(r.xlhPz);
        out.appendRow(v);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerStockBalance(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_BB_KC_splb"),
         .params = {text("@szscid", 50), text("@szccid", 25), text("@szPeriod", 10), text("@Oper_ID", 25), integer("@PriceMode")},
         .body = stockBalance,
         .description = QStringLiteral("one level of the goods tree with the book stock of each row and its value by price"),
         .readOnly = true,
         .cost = {.columns = {QStringLiteral("CBPrice"), QStringLiteral("CBPrice2"), QStringLiteral("TOTAL"), QStringLiteral("zjPrice"),
                              QStringLiteral("TOTAL8")}}});
}

} // namespace ledra::db

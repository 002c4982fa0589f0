// The stock balance table ("Suc_BB_KC_splb"): one level of the goods tree
// with the book stock of each row in the real warehouses and its value at
// the cost price, the six preset prices and the last purchase price.
#include "db/catalogue/Catalogues.h"
#include "common/numeric/Decimal.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeLevel.h"

#include <QtCore/QMap>

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;
constexpr int kPrices = 7; // ysPrice1..6, zjPrice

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

// "@szscid" the class whose children are listed ("00000" or empty: the top
// level), "@szccid" a warehouse or class of them ("00000" or empty: all),
// "@szPeriod" (not used: the current stock), "@Oper_ID", "@PriceMode" 1-8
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
    BoundQuery stock(
        c,
        QStringLiteral(
            "SELECT k.scid, SUM(k.qty), SUM(k.total), g.ysPrice1, g.ysPrice2, g.ysPrice3, g.ysPrice4, g.ysPrice5, g.ysPrice6, g.zjPrice "
            "FROM sckgoods k JOIN gtion g ON g.dataid = k.scid WHERE substr(k.scid, 1, length(:p)) = :p2 "
            "AND substr(k.ccid, 1, length(:c)) = :c2 AND k.ccid NOT IN ('9999900001', '9999900002', '9999900003') "
            "GROUP BY k.scid, g.ysPrice1, g.ysPrice2, g.ysPrice3, g.ysPrice4, g.ysPrice5, g.ysPrice6, g.zjPrice"));
    const QString under = parent == u"00000" ? QString() : parent;
    stock.bind(QStringLiteral("p"), under)
        .bind(QStringLiteral("p2"), under)
        .bind(QStringLiteral("c"), store)
        .bind(QStringLiteral("c2"), store)
        .exec();
    while (stock.next()) {
        const int row = rowUnder(byId, stock.value(0).toString());
        if (row < 0)
            continue;
        Row& r = rows[row];
        const Decimal q(stock.value(1).toLongLong(), Q);
        r.qty = (r.qty + q).rescaled(Q);
        r.total = (r.total + Decimal(stock.value(2).toLongLong(), M)).rescaled(M);
        for (int p = 0; p < kPrices; ++p)
            r.amount[p] = (r.amount[p] + q.multiply(Decimal(stock.value(3 + p).toLongLong(), Q), M)).rescaled(M);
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

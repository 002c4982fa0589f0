// The bill statistics: the live goods rows of the posted bills of one
// bill type ("@lMode") in a date range, under the warehouse, partner,
// employee and department asked, added per goods and answered for one
// level of the goods tree ("Suc_BB_alldj;1", each class the sum of the goods
// under it) or for every goods under a class ("Suc_BB_alldj_lb;1"), mode
// "A" of the purchase statistics' procedures. Reversal
// bills and the bills they reversed are left out, as in the trade
// summaries.
#include "db/procedures/common/LiveBills.h"
#include "db/procedures/inventory/BillStatistics.h"

#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/CostMask.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/TreeTotals.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::text;
using stored::M;
using stored::Q;

// The bill types the statistics take.
bool isStatisticsType(int billstyle)
{
    switch (billstyle) {
    case 34:
    case 6:
    case 11:
    case 45:
    case 9:
    case 14:
    case 21:
    case 16:
    case 140:
    case 141:
    case 57:
        return true;
    default:
        return false;
    }
}

// Bills with a partner count their business amount (after discount); the
// stock bills the stock cost they moved.
bool isTradeType(int billstyle)
{
    return billstyle == 34 || billstyle == 6 || billstyle == 11 || billstyle == 45;
}

// The one-sided stock bills show their quantity and amount in the "in"
// columns whichever way the stock moved (a loss under 数量1 / 金额1).
bool isOneSidedStockType(int billstyle)
{
    return billstyle == 9 || billstyle == 14 || billstyle == 140 || billstyle == 141;
}

enum Figure { QtyIn, QtyOut, TotalIn, TotalOut, Tax, Discounted, TaxIncluded, Cost, Before, After, kFigureCount };

const TreeColumns& statisticsTree()
{
    static const TreeColumns tree{QStringLiteral("gtion"),
                                  {QStringLiteral("ACode"), QStringLiteral("wh_mc"), QStringLiteral("GG"), QStringLiteral("Type"),
                                   QStringLiteral("Area"), QStringLiteral("unit_mc1"), QStringLiteral("unit_mc2"),
                                   QStringLiteral("Unit_pec1")}};
    return tree;
}

// The rows' figures per goods. A posted row carries the stock's sign: an
// issue (a sale, a loss, a transfer's issue, an assembly's part) is
// negative and is counted here as the positive quantity that went out.
TreeTotals statisticsTotals(ProcedureCall& call, int billstyle)
{
    QString where = QStringLiteral("h.billstyle = :type AND ") + liveBill(u"h")
        + QStringLiteral(" AND d.scid <> '' AND (:begin = '' OR h.Date >= :begin2) AND (:end = '' OR h.Date <= :end2)");
    QList<std::pair<QString, QString>> filters;
    auto narrow = [&](const char* column, QStringView parameter) {
        const QString id = treeCondition(call.text(parameter));
        if (id.isEmpty())
            return;
        const QString name = QStringLiteral("f%1").arg(filters.size());
        where += QStringLiteral(" AND substr(%1, 1, length(:%2)) = :%2b").arg(QString::fromLatin1(column), name);
        filters.append({name, id});
    };
    narrow("h.dcid", u"@szdcid");
    narrow("h.zcid", u"@szzcid");
    narrow("h.proctid", u"@szDdataid");
    if (billstyle == 21) { // the issuing and the receiving warehouse of the row
        narrow("d.ccid", u"@szccid");
        narrow("d.ccid2", u"@szccid2");
    } else if (billstyle == 16) { // the parts leave the issuing warehouse, the products enter the receiving one
        narrow("CASE WHEN d.usedtype = 1 THEN d.ccid ELSE h.ccid END", u"@szccid");
        narrow("CASE WHEN d.usedtype = 1 THEN h.ccid2 ELSE d.ccid END", u"@szccid2");
    } else {
        narrow("d.ccid", u"@szccid");
    }
    BoundQuery q(call.connection(),
                 QStringLiteral("SELECT d.scid, d.qty, d.agitotal, d.cbtotal, d.HS_total, d.CJ_total, d.ccid, h.PostSeq FROM dly d "
                                "JOIN sd_lead h ON h.dcode = d.dcode WHERE %1")
                     .arg(where));
    const QString begin = dateCondition(call, u"@szBeginDate");
    const QString end = dateCondition(call, u"@szEndDate");
    q.bind(QStringLiteral("type"), billstyle)
        .bind(QStringLiteral("begin"), begin)
        .bind(QStringLiteral("begin2"), begin)
        .bind(QStringLiteral("end"), end)
        .bind(QStringLiteral("end2"), end);
    for (const auto& [name, id] : filters)
        q.bind(name, id).bind(name + QLatin1Char('b'), id);
    q.exec();
    // A price adjustment's row carries the change of value: the value before
    // it is the stock value of the goods in the store posted before the bill.
    BoundQuery valueBefore(call.connection(),
                           QStringLiteral("SELECT COALESCE(SUM(cbTotal), 0) FROM kc_mx "
                                          "WHERE scid = :g AND ccid = :w AND PostSeq < :seq"));
    struct Adjustment {
        QString goods, store;
        qint64 postSeq;
        Decimal change;
    };
    QList<Adjustment> adjustments;
    TreeTotals totals(kFigureCount);
    const bool trade = isTradeType(billstyle);
    while (q.next()) {
        Decimal qty = stored::qty(q.value(1));
        Decimal amount = trade ? stored::money(q.value(2)) : stored::money(q.value(3));
        Decimal cost = stored::money(q.value(3)), tax = stored::money(q.value(4)), taxed = stored::money(q.value(5)),
                discounted = stored::money(q.value(2));
        const bool out = qty.isNegative() || (qty.isZero() && amount.isNegative());
        if (out)
            for (Decimal* v : {&qty, &amount, &cost, &tax, &taxed, &discounted})
                *v = -*v;
        QList<Decimal> v(kFigureCount, Decimal(0, M));
        v[Tax] = tax;
        v[Discounted] = discounted;
        v[TaxIncluded] = taxed;
        v[Cost] = cost;
        if (billstyle == 57) {
            adjustments.append({q.value(0).toString(), q.value(6).toString(), q.value(7).toLongLong(), stored::money(q.value(3))});
            continue;
        }
        if (billstyle == 21 || (!out || isOneSidedStockType(billstyle))) {
            v[QtyIn] = qty;
            v[TotalIn] = amount;
        }
        if (billstyle == 21 || (out && !isOneSidedStockType(billstyle))) {
            v[QtyOut] = qty;
            v[TotalOut] = amount;
        }
        totals.add(q.value(0).toString(), v);
    }
    for (const Adjustment& a : adjustments) {
        valueBefore.bind(QStringLiteral("g"), a.goods).bind(QStringLiteral("w"), a.store).bind(QStringLiteral("seq"), a.postSeq);
        valueBefore.exec();
        const Decimal before = valueBefore.next() ? stored::money(valueBefore.value(0)) : Decimal(0, M);
        QList<Decimal> v(kFigureCount, Decimal(0, M));
        v[Before] = before;
        v[After] = before + a.change;
        totals.add(a.goods, v);
    }
    return totals;
}

QList<FieldInfo> statisticsFields()
{
    return {str("Acode", 50),    str("wh_mc", 66),   str("GG", 20),      str("standard", 20), str("type", 20),    str("area", 30),
            str("unit_mc1", 8),  str("unit_mc2", 8), str("unit_mc3", 8), dec("Unit_pec1", Q), dec("qtyin", Q),    dec("QtyOut", Q),
            dec("QtyOut2", Q),   dec("totalin", M),  dec("totalout", M), dec("hs_total", M),  dec("agitotal", M), dec("cj_total", M),
            dec("costtotal", M), dec("cbtotal", M),  dec("total", M),    dec("totalback", M), str("dataid", 50),  num("child")};
}

DataPacket statisticsPacket(int billstyle, const QList<TreeTotals::Row>& rows, bool showCost)
{
    DataPacket out(statisticsFields());
    for (const TreeTotals::Row& r : rows) {
        const QVariantList& g = r.record; // ACode, wh_mc, GG, Type, Area, unit_mc1, unit_mc2, Unit_pec1
        auto qty = [&](Figure f) { return QVariant::fromValue(r.values[f].rescaled(Q)); };
        auto money = [&](Figure f) { return QVariant::fromValue(r.values[f].rescaled(M)); };
        // The second issued quantity of the one-sided stock bills is their quantity again.
        const QVariant second = isOneSidedStockType(billstyle) ? qty(QtyIn) : qty(QtyOut);
        const QVariant cost = showCost ? money(Cost) : QVariant::fromValue(Decimal(0, M));
        out.appendRow({g[0],
                       g[1],
                       g[2],
                       g[2],
                       g[3],
                       g[4],
                       g[5],
                       g[6],
                       g[6],
                       QVariant::fromValue(stored::qty(g[7])),
                       qty(QtyIn),
                       qty(QtyOut),
                       second,
                       money(TotalIn),
                       money(TotalOut),
                       money(Tax),
                       money(Discounted),
                       money(TaxIncluded),
                       cost,
                       cost,
                       money(Before),
                       money(After),
                       r.id,
                       r.child});
    }
    return out;
}

// A sale's or sales return's cost shown to the caller: the runner masks
// every amount of the other types.
bool showsCost(ProcedureCall& call, int billstyle)
{
    return !(billstyle == 11 || billstyle == 45) || seesCost(call.connection(), call.caller());
}

int requested(const ProcedureCall& call)
{
    return call.text(u"@lMode").trimmed().toInt();
}

int requestedType(ProcedureCall& call)
{
    const int billstyle = requested(call);
    if (!isStatisticsType(billstyle))
        throw DbError(QStringLiteral("过程 %1 不统计单据类型 %2。").arg(call.definition().name).arg(billstyle));
    return billstyle;
}

// One level of the goods tree under "@szscid", or every goods under it.
void answerStatistics(ProcedureCall& call, bool list)
{
    callerOperator(call, u"@Oper_ID");
    const int billstyle = requestedType(call);
    const TreeTotals totals = statisticsTotals(call, billstyle);
    Connection& c = call.connection();
    const QString under = call.text(u"@szscid");
    call.setResult(statisticsPacket(billstyle,
                                    list ? totals.leaves(c, statisticsTree(), under, true) : totals.level(c, statisticsTree(), under, true),
                                    showsCost(call, billstyle)));
    call.setReturnValue(0);
}

} // namespace

bool isBillStatisticsCall(const ProcedureCall& call)
{
    return call.text(u"@cMode").trimmed().toUpper() == u"A";
}

void billStatisticsLevel(ProcedureCall& call)
{
    answerStatistics(call, false);
}

void billStatisticsList(ProcedureCall& call)
{
    answerStatistics(call, true);
}

QList<ProcParam> billStatisticsParams()
{
    return {text("@szacid", 50),    text("@szdcid", 25),   text("@szzcid", 25), text("@szccid", 25),
            text("@szDdataid", 25), text("@szPeriod", 10), text("@szccid2", 25)};
}

QStringList billStatisticsCostColumns()
{
    return {QStringLiteral("totalin"),  QStringLiteral("totalout"), QStringLiteral("hs_total"),
            QStringLiteral("agitotal"), QStringLiteral("cj_total"), QStringLiteral("costtotal"),
            QStringLiteral("cbtotal"),  QStringLiteral("total"),    QStringLiteral("totalback")};
}

bool billStatisticsMasksAmounts(const ProcedureCall& call)
{
    const int billstyle = requested(call);
    return billstyle != 11 && billstyle != 45;
}

} // namespace ledra::db

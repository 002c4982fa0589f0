// The stock detail ledger of goods in stores: the book stock moves of a
// date range, one row per bill row with its period ("Suc_memoNew"), and
// what came in and went out from the start of the year up to the range
// ("Suc_QC_kcdata"). The window runs its balance upward from the closing
// stock "Suc_HQ_Curtotal" gives (the maintained stock, its period
// snapshots and the moves since), so neither reads the goods' history.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PeriodClose.h"
#include "db/procedures/receivables/GoodsMoves.h"
#include "db/procedures/receivables/PartnerMoves.h"
#include "db/procedures/receivables/YearSpan.h"

#include <QtCore/QDate>

#include <array>
#include <optional>

namespace ledra::db {
namespace {

using param::decimal;
using param::text;

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;

using fields::dec;
using fields::num;
using fields::str;

QString dayText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// "Suc_memoNew" (@cMode "0", "1", "3" with amounts, "4", "5" quantities):
// every book stock move of the goods (or the goods under a class) in the
// store (the stores under a class; none: the real stores) dated inside
// the range, in posting order, so in period order: QTY the move (in
// positive), TOTAL its cost move. The count of rows.
void stockLedgerRows(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const QString mode = call.text(u"@cMode").trimmed();
    if (mode.size() != 1 || !QStringLiteral("01345").contains(mode))
        throw DbError(QStringLiteral("库存明细账的方式“%1”不存在。").arg(mode));
    DataPacket out({num("period"), str("Red_Z", 1), str("Red_ndx", 1), str("date", 10), str("number", 60), str("Notes", 250),
                    num("billstyle"), dec("QTY", Q), dec("TOTAL", M), num("dcode")});
    const QList<PostedStockMove> moves = stockMoves(call.connection(), false, call.text(u"@szscId"), call.text(u"@szccId"),
                                                    optionalDate(call, u"@szbeginDate"), optionalDate(call, u"@szendDate"));
    for (const PostedStockMove& m : moves)
        out.appendRow({m.period, m.redZ, m.redNdx, m.date, m.number, m.summary, m.billstyle, QVariant::fromValue(Decimal(m.qty, Q)),
                       QVariant::fromValue(Decimal(m.cost, M)), m.dcode});
    call.setResult(std::move(out));
    call.setReturnValue(int(moves.size()));
}

// The side of the stock ledger a stock move stands on, in SQL over rows
// named `alias` with a billstyle and a direction: the incoming types (the
// rule of isStockIncome, common/misc/StockLedgerSides.h) and an assembly or
// transfer that adds stock. `adds` is the condition that the row adds stock.
QString incomeCondition(const QString& alias, const QString& adds)
{
    return QStringLiteral("(%1.billstyle IN (57, 6, 14, 27, 31, 34, 140, 161) OR (%1.billstyle IN (16, 21) AND %2))").arg(alias, adds);
}

// The four sums (in quantity and cost, out quantity and cost, outgo
// positive) of rows named `alias` with Qty and cbTotal on their sides.
QString inOutSums(const QString& alias, const QString& income)
{
    return QStringLiteral("CAST(COALESCE(SUM(CASE WHEN %2 THEN %1.Qty ELSE 0 END), 0) AS BIGINT), "
                          "CAST(COALESCE(SUM(CASE WHEN %2 THEN %1.cbTotal ELSE 0 END), 0) AS BIGINT), "
                          "CAST(COALESCE(SUM(CASE WHEN %2 THEN 0 ELSE -%1.Qty END), 0) AS BIGINT), "
                          "CAST(COALESCE(SUM(CASE WHEN %2 THEN 0 ELSE -%1.cbTotal END), 0) AS BIGINT)")
        .arg(alias, income);
}

// "Suc_QC_kcdata": from the first day of the date's year to the day before
// it, what came in (@inQty, @inTotal) and went out (@outQty, @outTotal, as
// positive figures) of the goods in the store (no store: the real stores),
// each move on the side the ledger shows it; @IniDate the year's first day,
// @Qty and @Total the net of the two. The closed periods lying wholly in
// that span answer from the stock moves their close kept per goods, store,
// bill type and direction (kc_qm_bd), the rest (a period begun before the
// year, the periods since the last close, a period an older program closed)
// from their moves (YearSpan), so the goods' history is never summed. An
// assembly or transfer counts by its direction here, its reversal too: the
// kept moves carry no reversal flag.
void stockYearToDate(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QDate begin = requiredDate(call, u"@szbeginDate");
    const QString goods = call.text(u"@szscId"), store = call.text(u"@szccId");
    std::array<qint64, 4> sums{};
    if (const std::optional<YearSpan> span = yearSpanBefore(c, begin)) {
        const auto where = [&](const QString& alias) {
            const QString storeWhere = treeIdCondition(c, "stion", store, alias, QStringLiteral("ccid"), QStringLiteral("w"));
            return treeIdCondition(c, "gtion", goods, alias, QStringLiteral("scid"), QStringLiteral("g"))
                + (storeWhere.isEmpty() ? QStringLiteral(" AND %1.ccid NOT LIKE '99999%'").arg(alias) : storeWhere);
        };
        const auto add = [&](const QString& sql, int fromPeriod, int toPeriod, bool byDate) {
            BoundQuery q(c, sql);
            if (sql.contains(u":g"))
                q.bind(QStringLiteral("g"), goods.trimmed());
            if (sql.contains(u":w"))
                q.bind(QStringLiteral("w"), store.trimmed());
            q.bind(QStringLiteral("p1"), fromPeriod).bind(QStringLiteral("p2"), toPeriod);
            if (byDate)
                q.bind(QStringLiteral("f"), span->first).bind(QStringLiteral("t"), span->last);
            q.exec();
            if (q.next())
                for (int i = 0; i < 4; ++i)
                    sums[std::size_t(i)] += q.integer(i);
        };
        QList<std::pair<int, int>> moveRanges = span->moveRanges;
        const QString kept = QStringLiteral("SELECT %1 FROM kc_qm_bd k WHERE k.Period >= :p1 AND k.Period <= :p2")
                                 .arg(inOutSums(QStringLiteral("k"), incomeCondition(QStringLiteral("k"), QStringLiteral("k.Side = 1"))))
            + where(QStringLiteral("k"));
        for (int p = span->keptFrom; p <= span->keptTo; ++p) {
            if (stockPeriodMovesKept(c, p))
                add(kept, p, p, false);
            else
                moveRanges.append({p, p});
        }
        const QString moves = QStringLiteral(
                                  "SELECT %1 FROM kc_mx m WHERE m.Period >= :p1 AND m.Period <= :p2 AND m.Date >= :f AND m.Date <= :t")
                                  .arg(inOutSums(QStringLiteral("m"), incomeCondition(QStringLiteral("m"), QStringLiteral("m.Qty > 0"))))
            + where(QStringLiteral("m"));
        for (const auto& [fromPeriod, toPeriod] : moveRanges)
            add(moves, fromPeriod, toPeriod, true);
    }
    const auto [inQty, inTotal, outQty, outTotal] = sums;
    call.setValue(u"@inQty", QVariant::fromValue(Decimal(inQty, Q)));
    call.setValue(u"@inTotal", QVariant::fromValue(Decimal(inTotal, M)));
    call.setValue(u"@outQty", QVariant::fromValue(Decimal(outQty, Q)));
    call.setValue(u"@outTotal", QVariant::fromValue(Decimal(outTotal, M)));
    call.setValue(u"@IniDate", dayText(QDate(begin.year(), 1, 1)));
    call.setValue(u"@Qty", QVariant::fromValue(Decimal(inQty - outQty, Q)));
    call.setValue(u"@Total", QVariant::fromValue(Decimal(inTotal - outTotal, M)));
    call.setReturnValue(0);
}

} // namespace

void registerStockLedger(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_memoNew"),
                      .params = {text("@cMode", 1), text("@szscId", 50), text("@szccId", 25), text("@szbeginDate", 10),
                                 text("@szendDate", 10), text("@Oper_ID", 25), text("@PeriodBegin", 10), text("@PeriodEnd", 10)},
                      .body = stockLedgerRows,
                      .description = QStringLiteral("the stock detail ledger's rows: the book stock moves of goods in stores over a "
                                                    "date range, one row per bill row with its period, in posting order"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("TOTAL")}}});
    c.procedures.add({.name = QStringLiteral("Suc_QC_kcdata"),
                      .params = {text("@szscId", 50), text("@szccId", 25), text("@szbeginDate", 10), decimal("@inQty", Q),
                                 decimal("@inTotal", M), decimal("@outQty", Q), decimal("@outTotal", M), text("@IniDate", 10, param::InOut),
                                 decimal("@Qty", Q), decimal("@Total", M)},
                      .body = stockYearToDate,
                      .description = QStringLiteral("what came into and went out of the stock of goods in stores from the start of "
                                                    "the year to the day before a date"),
                      .readOnly = true,
                      .cost = {.outputs = {QStringLiteral("@inTotal"), QStringLiteral("@outTotal"), QStringLiteral("@Total")}}});
}

} // namespace ledra::db

// The daily business report ("Suc_BB_saledaybb"): @cMode R the lines of a
// date range, the system's first (every sale, every purchase, the money
// collected and paid; id "00000"), then the goods lines the operators keep
// in Xb_saledaybb, each with its goods' quantity and amount (kind 0 its
// purchases, 1 its sales); A adds the goods @szscid as a line of kind
// @lMode, D deletes that line. The amounts are masked without right 1519.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/statistics/PostedSales.h"

#include <map>

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;
using stored::M;
using stored::Q;

// Reads and edits one kept list of goods lines through a single procedure, with @cMode choosing
// between the two. reportRight screens the mode and tells whether the call changes data, and
// dailyBusinessReport then either builds the report or hands over to addLine or deleteLine. The
// report gathers all figures of the range in memory first and then writes the rows, so a kept line
// only looks up its goods in a map. Edits answer with a return value alone, the report with rows
// and 0.
constexpr int kReportRight = 3195; // 商品经营日报表
// Return values of an edit. Only 0 meets the commit rule returnAtLeast(0) of the registration, so
// a new refusal code must be negative too.
constexpr int kAdded = 0, kAlreadyListed = -8023, kNotAGoods = -8024, kNotListed = -8025;
// These values are stored in issale and also index the two-element arrays in report, so they must
// stay 0 and 1.
constexpr int kPurchases = 0, kSales = 1;

struct Figures {
    Decimal qty{0, Q}, amount{0, M};
    void add(const SalesRow& r)
    {
        qty += r.qty;
        amount += r.amount;
    }
};

// Both reportRight and the body read the mode through here, so " r" counts as R in both places.
QString lineMode(const ProcedureCall& call)
{
    return call.text(u"@cMode").trimmed().toUpper();
}

// The range is checked on the 64-bit value before it is narrowed: 4294967296 would otherwise
// become 0 and pass as a purchase line.
int lineKind(const ProcedureCall& call)
{
    const qint64 kind = call.integer(u"@lMode");
    if (kind != kPurchases && kind != kSales)
        throw DbError(QStringLiteral("过程 Suc_BB_saledaybb 的行类别只能是 0 或 1。"));
    return int(kind);
}

// A line is identified by goods and kind together, so one goods may be listed once for purchases
// and once for sales.
bool listed(Connection& c, const QString& goods, int kind)
{
    SqlQuery q(c, QStringLiteral("SELECT 1 FROM Xb_saledaybb WHERE scid = :g AND issale = :k"));
    q.bind(QStringLiteral("g"), goods).bind(QStringLiteral("k"), kind).exec();
    return q.next();
}

// Refuses an empty id, an id without a gtion row that is not deleted, and a row whose child is
// above 0, all with the same code.
int addLine(Connection& c, const QString& goods, int kind)
{
    SqlQuery g(c, QStringLiteral("SELECT child FROM gtion WHERE dataid = :g AND deled <> 1"));
    g.bind(QStringLiteral("g"), goods).exec();
    if (goods.isEmpty() || !g.next() || g.value(0).toInt() > 0)
        return kNotAGoods;
    if (listed(c, goods, kind))
        return kAlreadyListed;
    SqlQuery q(c, QStringLiteral("INSERT INTO Xb_saledaybb (scid, issale) VALUES (:g, :k)"));
    q.bind(QStringLiteral("g"), goods).bind(QStringLiteral("k"), kind).exec();
    return kAdded;
}

// Does not look the goods up in gtion, so a line can still be removed after its goods was marked
// deleted.
int deleteLine(Connection& c, const QString& goods, int kind)
{
    if (!listed(c, goods, kind))
        return kNotListed;
    SqlQuery q(c, QStringLiteral("DELETE FROM Xb_saledaybb WHERE scid = :g AND issale = :k"));
    q.bind(QStringLiteral("g"), goods).bind(QStringLiteral("k"), kind).exec();
    return 0;
}

void report(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString begin = dateCondition(call, u"@szBeginDate"), end = dateCondition(call, u"@szEndDate");
    // Each goods' figures of both kinds, read once from the posted rows.
    std::map<QString, Figures> byGoods[2];
    Figures all[2];
    for (int kind : {kPurchases, kSales})
        forEachPostedSaleRow(c, {begin, end, QString(), false, kind == kPurchases}, [&](const SalesRow& r) {
            byGoods[kind][r.goods].add(r);
            all[kind].add(r);
        });
    Decimal collected(0, M), paid(0, M);
    // No choice of bill types is applied here, unlike in the collection statistics, so the two
    // totals can differ for the same range.
    forEachCollection(c, begin, end, [&](const Collection& k) { collected += k.amount; });
    forEachMoneyBill(c, {66}, begin, end, [&](const MoneyBill& b) { paid += b.amount; });

    DataPacket out(
        {str("PJNAME", 30), str("ACODE", 50), str("wh_mc", 66), dec("QTY", Q), dec("TOTAL", M), str("dataid", 50), num("ISSALE")});
    const QString system = QStringLiteral("00000");
    auto append = [&out](const QString& line, const QString& code, const QString& name, const Decimal& qty, const Decimal& amount,
                         const QString& id, int kind) {
        out.appendRow({line, code, name, QVariant::fromValue(qty.rescaled(Q)), QVariant::fromValue(amount.rescaled(M)), id, kind});
    };
    append(QStringLiteral("销售合计"), QString(), QString(), all[kSales].qty, all[kSales].amount, system, kSales);
    append(QStringLiteral("进货合计"), QString(), QString(), all[kPurchases].qty, all[kPurchases].amount, system, kPurchases);
    append(QStringLiteral("收款合计"), QString(), QString(), Decimal(0, Q), collected, system, kSales);
    append(QStringLiteral("付款合计"), QString(), QString(), Decimal(0, Q), paid, system, kPurchases);
    // The inner join drops a line whose goods has no gtion row. Sales lines come before purchase
    // lines, and scid settles the order of equal codes.
    SqlQuery lines(c,
                   QStringLiteral("SELECT l.scid, l.issale, g.ACode, g.wh_mc FROM Xb_saledaybb l JOIN gtion g ON g.dataid = l.scid "
                                  "ORDER BY l.issale DESC, g.ACode, l.scid"));
    lines.exec();
    while (lines.next()) {
        const QString goods = lines.value(0).toString();
        // Any stored kind other than 1 is read as a purchase, which keeps the array index below
        // within 0 and 1.
        const int kind = lines.value(1).toInt() == kSales ? kSales : kPurchases;
        const auto it = byGoods[kind].find(goods);
        // A kept goods without posted rows in the range still gets its line, with zeros.
        const Figures f = it == byGoods[kind].end() ? Figures{} : it->second;
        append(kind == kSales ? QStringLiteral("销售") : QStringLiteral("进货"), lines.value(2).toString(), lines.value(3).toString(),
               f.qty, f.amount, goods, kind);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

void dailyBusinessReport(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const QString mode = lineMode(call);
    if (mode == u"R") {
        report(call);
        return;
    }
    const QString goods = call.text(u"@szscid").trimmed();
    const int kind = lineKind(call);
    // Every mode but R and A deletes here, so a new mode needs its own branch as well as a place
    // in reportRight.
    call.setReturnValue(mode == u"A" ? addLine(call.connection(), goods, kind) : deleteLine(call.connection(), goods, kind));
}

CallRight reportRight(const ProcedureCall& call)
{
    const QString mode = lineMode(call);
    if (mode != u"R" && mode != u"A" && mode != u"D")
        throw DbError(QStringLiteral("过程 Suc_BB_saledaybb 不认识参数 @cMode 的值 '%1'。").arg(mode));
    return CallRight{.changes = mode != u"R", .functionRight = kReportRight};
}

} // namespace

void registerDailyBusinessReport(Catalogues& c)
{
    // Not marked readOnly as a whole, because A and D write; reportRight decides that for each
    // call.
    c.procedures.add({.name = QStringLiteral("Suc_BB_saledaybb"),
                      .params = {text("@cMode", 1), integer("@lMode"), text("@szscid", 50), text("@szBeginDate", 10),
                                 text("@szEndDate", 10), text("@Oper_ID", 25)},
                      .body = dailyBusinessReport,
                      .description = QStringLiteral("the daily business report: the system's lines and the kept goods lines with "
                                                    "quantity and amount of a date range (R), adding (A) and deleting (D) a goods line"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = reportRight,
                      .cost = {.columns = {QStringLiteral("TOTAL")}}});
}

} // namespace ledra::db

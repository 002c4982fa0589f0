// The cashier's reports: the daily funds report of the cash and bank
// accounts from the vouchers, the fund status of the cashier's books over
// a date range, and the cashier's journal set day by day against the
// vouchers of the same account.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/ledger/Balances.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/LedgerSettings.h"
#include "db/procedures/cashier/CashierBooks.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"

#include <map>

namespace ledra::db {
namespace {

using namespace cashier;
using param::integer;
using param::text;

constexpr int M = Decimal::kMoneyScale;

// Debit and credit of the saved vouchers' lines of D(acid) in a date
// range, with the number of vouchers that have a debit and a credit line.
struct DayMovement {
    qint64 dr = 0, cr = 0, drVouchers = 0, crVouchers = 0;
};
DayMovement voucherMovement(Connection& c, const QString& acid, const QString& from, const QString& to, const QString& states)
{
    BoundQuery q(c,
                 QStringLiteral(
                     "SELECT COALESCE(SUM(JF_TTotal), 0), COALESCE(SUM(DF_TTotal), 0), "
                     "COUNT(DISTINCT CASE WHEN JF_TTotal <> 0 THEN dcode END), COUNT(DISTINCT CASE WHEN DF_TTotal <> 0 THEN dcode END) "
                     "FROM Pz_sd WHERE substr(acid, 1, :n) = :a AND Date >= :d1 AND Date <= :d2 AND State IN (%1)")
                     .arg(states));
    q.bind(QStringLiteral("n"), int(acid.size()))
        .bind(QStringLiteral("a"), acid)
        .bind(QStringLiteral("d1"), from)
        .bind(QStringLiteral("d2"), to)
        .exec();
    q.next();
    return {q.integer(0), q.integer(1), q.integer(2), q.integer(3)};
}
const QString kSavedStates = QStringLiteral("'U', 'P'");

// "N_BB_XJYHDay": "@cMode" 'A' only checks that the report can run (0);
// 'D' lists the cash and bank accounts (and the accounts above them) whose
// code is in "@lSaCode".."@lEaCode" (the end's sub-accounts too) and whose level (lel) is in
// "@lSClass".."@lEClass" (0: no end) with, crossed as the report reads
// them, BeforeDF_T/BeforeJF_T the opening debit/credit and the saved
// vouchers' debit/credit before "@CurDate", NowDF_T/NowJF_T that day and
// DF_TVch/JF_TVch the day's vouchers with a debit/credit line.
void dailyFunds(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode == u"A") {
        call.setReturnValue(0);
        return;
    }
    if (mode != u"D")
        throw DbError(QStringLiteral("资金日报表的方式 '%1' 不存在。").arg(mode));
    const QString day = dateOrEmpty(call.text(u"@CurDate"));
    if (day.isEmpty())
        throw DbError(QStringLiteral("请给出资金日报表的日期。"));
    const QString fromCode = call.text(u"@lSaCode").trimmed(), toCode = call.text(u"@lEaCode").trimmed();
    const qint64 fromLevel = call.integer(u"@lSClass"), toLevel = call.integer(u"@lEClass");
    const ledger::CashClasses classes(c);
    BoundQuery holders(c, QStringLiteral("SELECT acid FROM Pz_szationlb WHERE SX_ID IN (1, 2)"));
    holders.exec();
    QStringList holderIds;
    while (holders.next())
        holderIds.append(holders.text(0));
    const int year = ledger::Calendar::load(c).year();
    const QString yearStart = QStringLiteral("%1-01-01").arg(year, 4, 10, QLatin1Char('0'));
    const QString dayBefore = QDate::fromString(day, QStringLiteral("yyyy-MM-dd")).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    BoundQuery q(c, QStringLiteral("SELECT dataid, aCode, wh_mc, child, lel FROM ation_pz WHERE deled = 0 ORDER BY aCode"));
    q.exec();
    struct Row {
        QString acid, code, name;
        qint64 child;
    };
    QList<Row> accounts;
    while (q.next()) {
        const QString acid = q.text(0), code = q.text(1);
        const qint64 lel = q.integer(4);
        if ((!fromCode.isEmpty() && code < fromCode) || (!toCode.isEmpty() && code > toCode && !code.startsWith(toCode)) || lel < fromLevel
            || (toLevel > 0 && lel > toLevel))
            continue;
        bool cash = classes.inClass(acid, 0);
        for (const QString& h : holderIds)
            cash = cash || h.startsWith(acid);
        if (cash && lel >= 2)
            accounts.append({acid, code, q.text(2), q.integer(3)});
    }
    ledger::Balances balances(c, year);
    DataPacket rows({textField("aCODE", 25), textField("wh_mc", 60), intField("child"), moneyField("BeforeDF_T"), moneyField("BeforeJF_T"),
                     moneyField("NowDF_T"), moneyField("NowJF_T"), intField("DF_TVch"), intField("JF_TVch")});
    for (const Row& a : accounts) {
        const ledger::Opening o = balances.open(a.acid);
        const DayMovement before = voucherMovement(c, a.acid, yearStart, dayBefore, kSavedStates);
        const DayMovement now = voucherMovement(c, a.acid, day, day, kSavedStates);
        rows.appendRow({a.code, a.name, a.child, money(o.jfPr00 + before.dr), money(o.dfPr00 + before.cr), money(now.dr), money(now.cr),
                        now.drVouchers, now.crVouchers});
    }
    call.setResult(std::move(rows));
    call.setReturnValue(0);
}

// "N_HQ_ZJZKB": each cash and bank account with its cashier journal's
// balance at "@QCDate", the journal's debit and credit from "@StartDate"
// to "@EndDate" and the balance at the end; the number of rows as the
// return value.
void fundStatus(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString opening = dateOrEmpty(call.text(u"@QCDate")), from = dateOrEmpty(call.text(u"@StartDate")),
                  to = dateOrEmpty(call.text(u"@EndDate"));
    if (from.isEmpty() || to.isEmpty())
        throw DbError(QStringLiteral("请给出资金状况表的日期范围。"));
    const ledger::CashClasses classes(c);
    BoundQuery q(c, QStringLiteral("SELECT dataid, aCode, wh_mc FROM ation_pz WHERE child = 0 AND deled = 0 ORDER BY aCode"));
    q.exec();
    QList<std::array<QString, 3>> accounts;
    while (q.next())
        if (classes.inClass(q.text(0), 0))
            accounts.append({q.text(0), q.text(1), q.text(2)});
    DataPacket rows({textField("acode", 25), textField("wh_mc", 60), moneyField("qctotal"), moneyField("JFTotal"), moneyField("DFTotal"),
                     moneyField("YTotal")});
    for (const auto& [acid, code, name] : accounts) {
        const Book b = classes.has(acid, 1) ? Book::Cash : Book::Bank;
        const qint64 start = opening.isEmpty() ? openingBalance(c, b, acid) : balanceAt(c, b, acid, opening);
        BoundQuery m(c,
                     QStringLiteral("SELECT COALESCE(SUM(JF_TTotal), 0), COALESCE(SUM(DF_TTotal), 0) FROM %1 "
                                    "WHERE acid = :a AND Period > 0 AND KH_RQ >= :d1 AND KH_RQ <= :d2")
                         .arg(tableOf(b)));
        m.bind(QStringLiteral("a"), acid).bind(QStringLiteral("d1"), from).bind(QStringLiteral("d2"), to).exec();
        m.next();
        const qint64 dr = m.integer(0), cr = m.integer(1);
        rows.appendRow({code, name, money(start), money(dr), money(cr), money(start + dr - cr)});
    }
    const int count = int(rows.rowCount());
    call.setResult(std::move(rows));
    call.setReturnValue(count);
}

// "N_HQ_SF_JC1": the days from "@StartDate" to "@EndDate" on which the
// cashier's journal of the account or its vouchers ("@vMode" 0 posted,
// 1 saved and not posted, 2 both) move: the journal's and the vouchers'
// debit and credit, their differences, and each day's net movement of
// both and its difference (RPTotal, Total, Balance).
void journalAgainstLedger(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString acid = requiredText(call, u"@AcID").trimmed();
    const QString from = dateOrEmpty(call.text(u"@StartDate")), to = dateOrEmpty(call.text(u"@EndDate"));
    if (from.isEmpty() || to.isEmpty())
        throw DbError(QStringLiteral("请给出会计对账的日期范围。"));
    const qint64 vMode = call.integer(u"@vMode");
    const QString states = vMode == 0 ? QStringLiteral("'P'") : vMode == 1 ? QStringLiteral("'U'") : kSavedStates;
    const Book b = ledger::CashClasses(c).has(acid, 1) ? Book::Cash : Book::Bank;
    std::map<QString, std::array<qint64, 4>> days; // journal dr, cr; ledger dr, cr
    BoundQuery j(c,
                 QStringLiteral("SELECT KH_RQ, SUM(JF_TTotal), SUM(DF_TTotal) FROM %1 WHERE acid = :a AND Period > 0 AND KH_RQ >= :d1 "
                                "AND KH_RQ <= :d2 GROUP BY KH_RQ")
                     .arg(tableOf(b)));
    j.bind(QStringLiteral("a"), acid).bind(QStringLiteral("d1"), from).bind(QStringLiteral("d2"), to).exec();
    while (j.next()) {
        auto& d = days[j.text(0)];
        d[0] += j.integer(1);
        d[1] += j.integer(2);
    }
    BoundQuery v(c,
                 QStringLiteral("SELECT Date, SUM(JF_TTotal), SUM(DF_TTotal) FROM Pz_sd WHERE substr(acid, 1, :n) = :a AND Date >= :d1 "
                                "AND Date <= :d2 AND State IN (%1) GROUP BY Date")
                     .arg(states));
    v.bind(QStringLiteral("n"), int(acid.size()))
        .bind(QStringLiteral("a"), acid)
        .bind(QStringLiteral("d1"), from)
        .bind(QStringLiteral("d2"), to)
        .exec();
    while (v.next()) {
        auto& d = days[v.text(0)];
        d[2] += v.integer(1);
        d[3] += v.integer(2);
    }
    DataPacket rows({intField("Month"), intField("Day"), moneyField("RPJF_TTotal"), moneyField("JF_TTotal"), moneyField("DF_TBalance"),
                     moneyField("RPDF_TTotal"), moneyField("DF_TTotal"), moneyField("JF_TBalance"), moneyField("RPTotal"),
                     moneyField("Total"), moneyField("Balance")});
    for (const auto& [day, s] : days) {
        const QDate d = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
        const qint64 rp = s[0] - s[1], ledgerNet = s[2] - s[3];
        rows.appendRow({d.month(), d.day(), money(s[0]), money(s[2]), money(s[0] - s[2]), money(s[1]), money(s[3]), money(s[1] - s[3]),
                        money(rp), money(ledgerNet), money(rp - ledgerNet)});
    }
    call.setResult(std::move(rows));
    call.setReturnValue(0);
}

} // namespace

void registerCashierReports(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("N_BB_XJYHDay"),
                      .params = {text("@cMode", 1), text("@lSaCode", 25), text("@lEaCode", 25), text("@lSClass", 10), integer("@lEClass"),
                                 text("@CurDate", 10)},
                      .body = dailyFunds,
                      .description = QStringLiteral("the daily funds report of the cash and bank accounts from the saved vouchers"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall&) { return CallRight{.functionRight = fn::kDailyFunds}; }});
    c.procedures.add({.name = QStringLiteral("N_HQ_ZJZKB"),
                      .params = {text("@QCDate", 10), text("@StartDate", 10), text("@EndDate", 10)},
                      .body = fundStatus,
                      .description = QStringLiteral("the fund status of the cashier's books over a date range"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall& call) {
                          return anyOfRights(call, {fn::kCashJournal, fn::kBankJournal, fn::kStatement});
                      }});
    c.procedures.add({.name = QStringLiteral("N_HQ_SF_JC1"),
                      .params = {text("@AcID", 50), text("@StartDate", 10), text("@EndDate", 10), integer("@vMode")},
                      .body = journalAgainstLedger,
                      .description = QStringLiteral("the cashier's journal of an account against its vouchers, day by day"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall&) { return CallRight{.functionRight = fn::kLedgerCheck}; }});
}

} // namespace ledra::db

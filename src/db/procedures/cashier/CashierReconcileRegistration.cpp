// Bank reconciliation: the open lines of the bank journal and of the
// bank's statement, the reconciliation marks (pending in the window, then
// saved on a date, or cancelled over a date range) and the balance
// adjustment statement at a date.
#include "common/cashier/BankSides.h"
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/cashier/CashierBooks.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"

#include <map>

namespace ledra::db {
namespace {

using namespace cashier;
using ledra::cashier::Sides;
using ledra::cashier::sidesOf;
using param::decimal;
using param::integer;
using param::text;

constexpr int M = Decimal::kMoneyScale;
constexpr int kOpen = 0, kReconciledState = 1, kPending = 3;

Book bankBook(qint64 type)
{
    if (type != 1 && type != 2)
        throw DbError(QStringLiteral("对账的类别 %1 不存在。").arg(type));
    return Book(type);
}

// "N_HQ_JC_Mx": the lines of a bank book ("@Type" 1 journal, 2 statement)
// of the account, opening items included, in date order; without
// "@Haveif_Jc" only those not reconciled. The mark: "自" matched
// automatically, "√" selected by hand and pending, "手" reconciled by hand.
void reconcileLines(ProcedureCall& call)
{
    const Book b = bankBook(call.integer(u"@Type"));
    QString sql = QStringLiteral("SELECT CASE WHEN l.if_Jc = 1 THEN (CASE WHEN l.if_zdjc = 1 THEN '自' ELSE '手' END) "
                                 "WHEN l.if_Jc = 3 THEN (CASE WHEN l.if_zdjc = 1 THEN '自' ELSE '√' END) ELSE '' END, "
                                 "l.pzjs_Date, COALESCE(j.wh_mc, ''), l.pzjs_No, l.ZY, l.JF_TTotal, l.DF_TTotal, l.JC_RQ, l.%1, "
                                 "CASE WHEN l.if_Jc = 1 THEN 1 ELSE 0 END FROM %2 l "
                                 "LEFT JOIN jtion j ON j.dataid = l.pzjs_Type AND l.pzjs_Type <> '' WHERE l.acid = :a")
                      .arg(idColumnOf(b), tableOf(b));
    if (call.integer(u"@Haveif_Jc") == 0)
        sql += QStringLiteral(" AND l.if_Jc <> 1");
    sql += QStringLiteral(" ORDER BY l.Period, l.KH_RQ, l.xlh_no, l.%1").arg(idColumnOf(b));
    BoundQuery q(call.connection(), sql);
    q.bind(QStringLiteral("a"), call.text(u"@acID").trimmed()).exec();
    auto t = [](const char* n, int size) { return FieldInfo{QString::fromLatin1(n), FieldType::String, size, 0, 0}; };
    auto m = [](const char* n) { return FieldInfo{QString::fromLatin1(n), FieldType::Decimal, 0, 18, M}; };
    call.setResult(q.fetchPacket({t("if_zdjc", 2),
                                  t("pzjs_Date", 10),
                                  t("pzjs_Type", 66),
                                  t("pzjs_No", 30),
                                  t("ZY", 100),
                                  m("JF_TTotal"),
                                  m("DF_TTotal"),
                                  t("JC_RQ", 10),
                                  {QStringLiteral("DailyAcntID"), FieldType::Integer, 0, 18, 0},
                                  {QStringLiteral("if_Jc"), FieldType::Integer, 0, 10, 0}}));
    call.setReturnValue(0);
}

// Whether the pending marks of every account balance: the journal's debit
// side meets the statement's credit side and the other way round.
bool pendingBalances(Connection& c)
{
    std::map<QString, std::array<qint64, 4>> sums; // journal debit, journal credit, statement debit, statement credit
    for (Book b : {Book::Bank, Book::Statement}) {
        BoundQuery q(c, QStringLiteral("SELECT acid, JF_TTotal, DF_TTotal FROM %1 WHERE if_Jc = 3").arg(tableOf(b)));
        q.exec();
        while (q.next()) {
            const Sides s = sidesOf(q.integer(1), q.integer(2));
            auto& row = sums[q.text(0)];
            const int at = b == Book::Bank ? 0 : 2;
            row[at] += s.debit;
            row[at + 1] += s.credit;
        }
    }
    for (const auto& [acid, s] : sums)
        if (s[0] != s[3] || s[1] != s[2])
            return false;
    return true;
}

// "N_JC_YH": the reconciliation marks. "@Type" 1 (journal) or 2
// (statement) marks the line "@DailyAcntID" pending ("@if_Jc" 3, matched
// automatically when "@if_zdjc" is 1) or returns a pending line to open
// ("@if_Jc" 0); -1 when the line is not in that state or does not exist.
// "@Type" 3 settles all pending marks: reconciled on "@JC_RQ" ("@if_Jc" 1;
// -2 when the marks of an account do not balance, nothing changed) or
// back to open ("@if_Jc" 0). "@Type" 4 opens again the lines reconciled
// from "@JC_RQ" to "@EndDate"; -1 when the range holds none.
void reconcile(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 type = call.integer(u"@Type");
    const qint64 state = call.integer(u"@if_Jc");
    const QString date = dateOrEmpty(call.text(u"@JC_RQ"));
    if (type == 1 || type == 2) {
        const Book b = Book(type);
        if (state != kPending && state != kOpen)
            throw DbError(QStringLiteral("对账标记 %1 不存在。").arg(state));
        BoundQuery q(c,
                     QStringLiteral("UPDATE %1 SET if_Jc = :s, if_zdjc = :z, JC_RQ = :d WHERE %2 = :id AND if_Jc = :from")
                         .arg(tableOf(b), idColumnOf(b)));
        q.bind(QStringLiteral("s"), state)
            .bind(QStringLiteral("z"), state == kPending && call.integer(u"@if_zdjc") == 1 ? 1 : 0)
            .bind(QStringLiteral("d"), state == kPending ? date : QString())
            .bind(QStringLiteral("id"), call.integer(u"@DailyAcntID"))
            .bind(QStringLiteral("from"), state == kPending ? kOpen : kPending)
            .exec();
        call.setReturnValue(q.rowsAffected() == 1 ? 0 : -1);
        return;
    }
    if (type == 3) {
        if (state == kReconciledState) {
            if (date.isEmpty())
                throw DbError(QStringLiteral("请给出对账日期。"));
            if (!pendingBalances(c)) {
                call.setReturnValue(-2);
                return;
            }
        }
        for (Book b : {Book::Bank, Book::Statement}) {
            BoundQuery q(c,
                         state == kReconciledState
                             ? QStringLiteral("UPDATE %1 SET if_Jc = 1, JC_RQ = :d WHERE if_Jc = 3").arg(tableOf(b))
                             : QStringLiteral("UPDATE %1 SET if_Jc = 0, if_zdjc = 0, JC_RQ = '' WHERE if_Jc = 3").arg(tableOf(b)));
            if (state == kReconciledState)
                q.bind(QStringLiteral("d"), date);
            q.exec();
        }
        call.setReturnValue(0);
        return;
    }
    if (type == 4) {
        const QString end = dateOrEmpty(call.text(u"@EndDate"));
        qint64 opened = 0;
        for (Book b : {Book::Bank, Book::Statement}) {
            BoundQuery q(c,
                         QStringLiteral(
                             "UPDATE %1 SET if_Jc = 0, if_zdjc = 0, JC_RQ = '' WHERE if_Jc = 1 AND JC_RQ >= :d1 AND JC_RQ <= :d2")
                             .arg(tableOf(b)));
            q.bind(QStringLiteral("d1"), date).bind(QStringLiteral("d2"), end).exec();
            opened += q.rowsAffected();
        }
        call.setReturnValue(opened > 0 ? 0 : -1);
        return;
    }
    throw DbError(QStringLiteral("对账的操作 %1 不存在。").arg(type));
}

// The lines of a bank book dated up to the date that are not reconciled
// by it (opening items included): their debit and credit sums.
Sides outstanding(Connection& c, Book b, const QString& acid, const QString& date)
{
    BoundQuery q(c,
                 QStringLiteral("SELECT COALESCE(SUM(JF_TTotal), 0), COALESCE(SUM(DF_TTotal), 0) FROM %1 "
                                "WHERE acid = :a AND KH_RQ <= :d AND (if_Jc <> 1 OR JC_RQ > :d2)")
                     .arg(tableOf(b)));
    q.bind(QStringLiteral("a"), acid).bind(QStringLiteral("d"), date).bind(QStringLiteral("d2"), date).exec();
    q.next();
    return {q.integer(0), q.integer(1)};
}

// "N_HQ_YHwl": the balance adjustment statement of a bank account at the
// end of "@szEndDate": the journal's balance with the bank's outstanding
// lines on the company's side, the statement's balance with the company's
// outstanding lines on the bank's side; the last row the two adjusted
// balances. No rows without an account.
void adjustmentStatement(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString acid = call.text(u"@szacID").trimmed();
    const QString date = dateOrEmpty(call.text(u"@szEndDate"));
    auto t = [](const char* n) { return FieldInfo{QString::fromLatin1(n), FieldType::String, 40, 0, 0}; };
    auto m = [](const char* n) { return FieldInfo{QString::fromLatin1(n), FieldType::Decimal, 0, 18, M}; };
    DataPacket rows({t("CoItem"), m("CoTotal"), t("BankItem"), m("BankTotal")});
    if (!acid.isEmpty() && !date.isEmpty()) {
        auto money = [](qint64 u) { return QVariant::fromValue(Decimal(u, M)); };
        const qint64 journal = balanceAt(c, Book::Bank, acid, date), statement = balanceAt(c, Book::Statement, acid, date);
        const Sides bankOnly = outstanding(c, Book::Statement, acid, date), companyOnly = outstanding(c, Book::Bank, acid, date);
        rows.appendRow({QStringLiteral("银行存款日记账余额"), money(journal), QStringLiteral("银行对账单余额"), money(statement)});
        rows.appendRow({QStringLiteral("加：银行已收，企业未收"), money(bankOnly.credit), QStringLiteral("加：企业已收，银行未收"),
                        money(companyOnly.debit)});
        rows.appendRow({QStringLiteral("减：银行已付，企业未付"), money(bankOnly.debit), QStringLiteral("减：企业已付，银行未付"),
                        money(companyOnly.credit)});
        rows.appendRow({QStringLiteral("调整后余额"), money(journal + bankOnly.credit - bankOnly.debit), QStringLiteral("调整后余额"),
                        money(statement + companyOnly.debit - companyOnly.credit)});
    }
    call.setResult(std::move(rows));
    call.setReturnValue(0);
}

} // namespace

void registerCashierReconcile(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("N_HQ_JC_Mx"),
                      .params = {integer("@Type"), text("@acID", 50), integer("@Haveif_Jc")},
                      .body = reconcileLines,
                      .description = QStringLiteral("the lines of a bank journal or statement for the reconciliation"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall&) { return CallRight{.functionRight = fn::kReconcile}; }});
    c.procedures.add({.name = QStringLiteral("N_JC_YH"),
                      .params = {integer("@Type"), integer("@if_Jc"), integer("@if_zdjc"), integer("@DailyAcntID"), text("@JC_RQ", 10),
                                 text("@EndDate", 10)},
                      .body = reconcile,
                      .description = QStringLiteral("marks, saves, discards and cancels the reconciliation of bank lines"),
                      .functionRight = fn::kReconcile,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("N_HQ_YHwl"),
                      .params = {text("@szacID", 50), text("@szEndDate", 10)},
                      .body = adjustmentStatement,
                      .description = QStringLiteral("the balance adjustment statement of a bank account at a date"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall&) { return CallRight{.functionRight = fn::kAdjustment}; }});
}

} // namespace ledra::db

// The expense statistics: what the vouchers in the books (saved and
// posted) of the ledger's year booked to the expense accounts (the key
// accounts 17, 18, 19 and those under them, debit less credit) inside a
// date range, answered per account, department or employee of one level of
// its tree, with the twelve periods of the year ("Suc_BB_fytotal"); per
// employee of one level or every employee under a class for one expense
// account or all ("Suc_BB_zyfycx1"); per expense account over the whole
// year by period ("Suc_BB_yearfytj"). Each reads the lines of its range
// only (the lines' date index), never the books' history.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeTotals.h"
#include "db/procedures/receivables/PartnerMoves.h"

#include <QtCore/QDate>

#include <algorithm>

namespace ledra::db {
namespace {

using param::text;

constexpr int M = Decimal::kMoneyScale;
constexpr int kWidth = 13; // the total, then periods 1 .. 12

using fields::dec;
using fields::num;
using fields::str;

const QStringList& monthFields()
{
    static const QStringList names = {QStringLiteral("一月"), QStringLiteral("二月"), QStringLiteral("三月"),   QStringLiteral("四月"),
                                      QStringLiteral("五月"), QStringLiteral("六月"), QStringLiteral("七月"),   QStringLiteral("八月"),
                                      QStringLiteral("九月"), QStringLiteral("十月"), QStringLiteral("十一月"), QStringLiteral("十二月")};
    return names;
}

// The expense accounts of the chart: the key accounts of the sales,
// administrative and financial expenses, in id order.
QStringList expenseAccounts(Connection& c)
{
    SqlQuery q(c, QStringLiteral("SELECT DISTINCT acid FROM Pz_KMDB WHERE dbxm_no IN (17, 18, 19) AND acid <> '' ORDER BY acid"));
    q.exec();
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString().trimmed());
    return out;
}

// The accounts whose lines count: the account asked (which must be an
// expense account or one under it) or, without one, every expense account.
QStringList accountScope(Connection& c, const QString& asked)
{
    const QStringList expenses = expenseAccounts(c);
    const QString account = asked.trimmed();
    if (account.isEmpty() || account == u"00000")
        return expenses;
    for (const QString& e : expenses)
        if (account.startsWith(e))
            return {account};
    throw DbError(QStringLiteral("科目“%1”不是费用科目。").arg(account));
}

struct ExpenseFilter {
    QStringList accounts;
    QString department, employee;
    QString from, to;
};

// The lines' debit less credit per id of `column` (the account, the
// department or the employee of the line) and period of the ledger's year.
TreeTotals expenseTotals(Connection& c, const ExpenseFilter& f, const char* column)
{
    TreeTotals totals(kWidth);
    if (f.accounts.isEmpty())
        return totals;
    QStringList scope;
    for (int i = 0; i < f.accounts.size(); ++i)
        scope.append(QStringLiteral("substr(l.acid, 1, length(:a%1)) = :a%1").arg(i));
    const QString sql = QStringLiteral("SELECT l.%1, l.Period, CAST(SUM(l.JF_TTotal - l.DF_TTotal) AS BIGINT) FROM Pz_sd l "
                                       "WHERE l.Year = :y AND l.Date >= :f AND l.Date <= :t AND l.State IN ('P', 'U') AND (%2)")
                            .arg(QLatin1StringView(column), scope.join(QStringLiteral(" OR ")))
        + treeIdCondition(c, "department", f.department, QStringLiteral("l"), QStringLiteral("proctid"), QStringLiteral("d"))
        + treeIdCondition(c, "etion", f.employee, QStringLiteral("l"), QStringLiteral("zcid"), QStringLiteral("e"))
        + QStringLiteral(" GROUP BY l.%1, l.Period").arg(QLatin1StringView(column));
    BoundQuery q(c, sql);
    q.bind(QStringLiteral("y"), ledger::Calendar::load(c).year())
        .bind(QStringLiteral("f"), f.from.isEmpty() ? QStringLiteral("0000-00-00") : f.from)
        .bind(QStringLiteral("t"), f.to.isEmpty() ? QStringLiteral("9999-12-31") : f.to);
    for (int i = 0; i < f.accounts.size(); ++i)
        q.bind(QStringLiteral("a%1").arg(i), f.accounts.at(i));
    if (sql.contains(u":d"))
        q.bind(QStringLiteral("d"), f.department.trimmed());
    if (sql.contains(u":e"))
        q.bind(QStringLiteral("e"), f.employee.trimmed());
    q.exec();
    while (q.next()) {
        const QString id = q.value(0).toString().trimmed();
        const int period = int(q.integer(1));
        if (id.isEmpty())
            continue; // a line without the item is no one's
        QList<Decimal> values(kWidth, Decimal(0, M));
        const Decimal amount(q.integer(2), M);
        values[0] = amount;
        if (period >= 1 && period <= 12)
            values[period] = amount;
        totals.add(id, values);
    }
    return totals;
}

const TreeColumns& accountColumns()
{
    static const TreeColumns t{QStringLiteral("ation_pz"), {QStringLiteral("wh_mc"), QStringLiteral("aCode")}};
    return t;
}

// "Suc_BB_fytotal": @cMode "0" the expense accounts (at the top the
// expense accounts themselves, in a class its children), "1" the
// departments, "2" the employees of one level (@zdy3 the class opened,
// empty the top), each with the range's total (合计) and its periods (一月
// .. 十二月). The filters: @zdy1 the department (views 0, 2) or employee
// (view 1), @zdy2 the employee (view 0) or expense account (views 1, 2).
void feeTotals(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    Connection& c = call.connection();
    const QString view = call.text(u"@cMode").trimmed();
    if (view != u"0" && view != u"1" && view != u"2")
        throw DbError(QStringLiteral("费用统计的方式“%1”不存在。").arg(view));
    ExpenseFilter f;
    f.from = optionalDate(call, u"@szBeginDate");
    f.to = optionalDate(call, u"@szEndDate");
    const QString first = call.text(u"@zdy1").trimmed(), second = call.text(u"@zdy2").trimmed();
    if (view == u"0") {
        f.accounts = expenseAccounts(c);
        f.department = first;
        f.employee = second;
    } else {
        f.accounts = accountScope(c, second);
        (view == u"1" ? f.employee : f.department) = first;
    }
    const QString opened = call.text(u"@zdy3").trimmed();
    QList<TreeTotals::Row> rows;
    if (view == u"0") {
        const TreeTotals totals = expenseTotals(c, f, "acid");
        if (opened.isEmpty() || opened == u"00000") {
            // The top: the expense accounts themselves, each among its parent's children.
            for (const QString& account : f.accounts)
                for (const TreeTotals::Row& r : totals.level(c, accountColumns(), account.left(account.size() - 5), true))
                    if (r.id == account)
                        rows.append(r);
        } else {
            accountScope(c, opened);
            rows = totals.level(c, accountColumns(), opened, true);
        }
    } else {
        const bool departments = view == u"1";
        const TreeTotals totals = expenseTotals(c, f, departments ? "proctid" : "zcid");
        const TreeColumns kind{departments ? QStringLiteral("department") : QStringLiteral("etion"),
                               {QStringLiteral("wh_mc"), departments ? QStringLiteral("ACode") : QStringLiteral("aCode")}};
        rows = totals.level(c, kind, opened, true);
    }
    QList<FieldInfo> fieldsOut = {str("dataid", 50), str(QStringLiteral("名称"), 66), str(QStringLiteral("编码"), 50), num("child"),
                                  dec(QStringLiteral("合计"), M)};
    for (const QString& month : monthFields())
        fieldsOut.append(dec(month, M));
    DataPacket out(fieldsOut);
    for (const TreeTotals::Row& r : rows) {
        QVariantList row = {r.id, r.record.value(0), r.record.value(1), r.child};
        for (const Decimal& v : r.values)
            row.append(QVariant::fromValue(v.rescaled(M)));
        out.appendRow(row);
    }
    call.setResult(std::move(out));
    call.setReturnValue(int(rows.size()));
}

// "Suc_BB_zyfycx1": @cMode 'T' the employees and classes directly under
// @szParID, 'F' every employee under it, each with what the range booked
// to the expense account @szacid (none: every expense account) for it.
void employeeFees(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    Connection& c = call.connection();
    const QString kind = call.text(u"@cMode").trimmed().toUpper();
    if (kind != u"T" && kind != u"F")
        throw DbError(QStringLiteral("职员费用统计的方式“%1”不存在。").arg(kind));
    ExpenseFilter f;
    f.accounts = accountScope(c, call.text(u"@szacid"));
    f.from = optionalDate(call, u"@szBeginDate");
    f.to = optionalDate(call, u"@szEndDate");
    const TreeTotals totals = expenseTotals(c, f, "zcid");
    static const TreeColumns employees{QStringLiteral("etion"),
                                       {QStringLiteral("aCode"), QStringLiteral("wh_mc"),
                                        QStringLiteral(
                                            "COALESCE((SELECT d.wh_mc FROM department d WHERE d.dataid = etion.Department), '')")}};
    const QString parent = call.text(u"@szParID").trimmed();
    const QList<TreeTotals::Row> rows = kind == u"T" ? totals.level(c, employees, parent, true) : totals.leaves(c, employees, parent, true);
    DataPacket out({str("ACODE", 25), str("wh_mc", 60), str("DEPARTMENT", 66), dec("FYTOTAL", M), str("dataid", 25), num("child")});
    for (const TreeTotals::Row& r : rows)
        out.appendRow(
            {r.record.value(0), r.record.value(1), r.record.value(2), QVariant::fromValue(r.values.value(0).rescaled(M)), r.id, r.child});
    call.setResult(std::move(out));
    call.setReturnValue(int(rows.size()));
}

// "Suc_BB_yearfytj": every expense account and account under one, in id
// order (a tree), with what each period of the ledger's year booked to it
// (Total01 .. Total12) and the year's total.
void yearFees(ProcedureCall& call)
{
    Connection& c = call.connection();
    ExpenseFilter f;
    f.accounts = expenseAccounts(c);
    const TreeTotals totals = expenseTotals(c, f, "acid");
    QList<FieldInfo> fieldsOut = {str("Acode", 25), str("wh_mc", 60)};
    for (int m = 1; m <= 12; ++m)
        fieldsOut.append(dec(QStringLiteral("Total%1").arg(m, 2, 10, QChar(u'0')), M));
    fieldsOut << dec("Total", M) << num("child") << str("dataid", 50);
    DataPacket out(fieldsOut);
    // Each expense account and every account under it, walked down the tree.
    QList<TreeTotals::Row> rows;
    for (const QString& account : f.accounts)
        for (const TreeTotals::Row& r : totals.level(c, accountColumns(), account.left(account.size() - 5), true))
            if (r.id == account)
                rows.append(r);
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.at(i).child > 0)
            rows.append(totals.level(c, accountColumns(), rows.at(i).id, true));
    std::sort(rows.begin(), rows.end(), [](const TreeTotals::Row& a, const TreeTotals::Row& b) { return a.id < b.id; });
    for (const TreeTotals::Row& r : rows) {
        QVariantList row = {r.record.value(1), r.record.value(0)};
        for (int m = 1; m <= 12; ++m)
            row.append(QVariant::fromValue(r.values.value(m).rescaled(M)));
        row << QVariant::fromValue(r.values.value(0).rescaled(M)) << r.child << r.id;
        out.appendRow(row);
    }
    const int count = int(rows.size());
    call.setResult(std::move(out));
    call.setReturnValue(count);
}

} // namespace

void registerExpenseStatistics(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BB_fytotal"),
                      .params = {text("@cMode", 1), text("@szacid", 50), text("@szzcid", 25), text("@szDdataid", 25),
                                 text("@szBeginDate", 10), text("@szEndDate", 10), text("@Oper_ID", 25), text("@zdy1", 50),
                                 text("@zdy2", 50), text("@zdy3", 50), text("@zdy4", 50), text("@Level", 10)},
                      .body = feeTotals,
                      .description = QStringLiteral("the expenses of a date range per expense account, department or employee of "
                                                    "one level of its tree, with the year's periods"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_BB_zyfycx1"),
                      .params = {text("@cMode", 1), text("@szParID", 25), text("@szacid", 50), text("@szBeginDate", 10),
                                 text("@szEndDate", 10), text("@Oper_ID", 25)},
                      .body = employeeFees,
                      .description = QStringLiteral("the expenses of a date range on an expense account per employee of one "
                                                    "level of the employee tree or under a class"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_BB_yearfytj"),
                      .params = {},
                      .body = yearFees,
                      .description = QStringLiteral("the expense accounts with what each period of the year booked to them"),
                      .readOnly = true});
}

} // namespace ledra::db

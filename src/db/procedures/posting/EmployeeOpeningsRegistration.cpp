// The employees' opening receivables and payables (Ysyf_ZY): the list of
// employees with their totals ("Suc_ysyf_zyalltotal"), one employee's
// allocation over partners ("Suc_ysyf_HQ_onezy"), the partners' openings
// against the allocated sums ("Suc_ysyf_HQ_zyexec") and the change of an
// allocation ("Suc_ysyf_XG_zy"), refused once the books are opened.
// "@cMode" 'P' the payables, any other letter the receivables.
#include "db/catalogue/Catalogues.h"
#include "common/numeric/Decimal.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/system/SysValues.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::decimal;
using param::integer;
using param::text;

constexpr int M = Decimal::kMoneyScale;
constexpr int kEmployeeReceivables = 3053; // 职员期初应收
constexpr int kEmployeePayables = 3054;    // 职员期初应付

namespace code {
// Each refusal is negative, so it stays below the commit rule of the changing procedure, which
// asks for at least 0. A new code has to be negative too.
constexpr int kOpened = -2162, kNoPartner = -6013, kNoEmployee = -2291, kAllocatedTwice = -2292, kNoAllocation = -2293;
}

// Spaces and case do not matter: " p" counts as the payables, while an empty text falls to the
// receivables.
bool payables(const ProcedureCall& call)
{
    return call.text(u"@cMode").trimmed().toUpper() == u"P";
}

// The mode's column of Ysyf_ZY and the partner's own opening in ction.
QString allocationColumn(bool payable)
{
    // The result goes into the SQL as an identifier, which cannot be bound as a value. It is one
    // of two literals and never text from the caller.
    return payable ? QStringLiteral("EfkTotal00") : QStringLiteral("EskTotal00");
}
QString partnerColumn(bool payable)
{
    return payable ? QStringLiteral("FkTotal00") : QStringLiteral("SKTotal00");
}

// The function asked for depends on a parameter, so the right is worked out for each call and not
// fixed at registration. Using the same test as the bodies keeps the letter's meaning in step.
CallRight modeRight(const ProcedureCall& call, bool changes)
{
    return CallRight{.changes = changes, .functionRight = payables(call) ? kEmployeePayables : kEmployeeReceivables};
}

// Both totals are returned whichever letter the call carries. An employee appears only when
// Ysyf_ZY has a row for it; one without a department is kept, with an empty department name.
void employeeTotals(ProcedureCall& call)
{
    // The two flags come from counts of non-zero rows, not from the sums. Allocations of 100 and
    // -100 give a total of 0 but still a flag of 1, which shows that there are rows behind the
    // zero.
    BoundQuery q(call.connection(),
                 QStringLiteral(
                     "SELECT COALESCE(d.wh_mc, ''), e.aCode, e.wh_mc, t.r, t.p, e.dataid, CASE WHEN t.nr > 0 THEN 1 ELSE 0 END, "
                     "CASE WHEN t.np > 0 THEN 1 ELSE 0 END FROM (SELECT zcid, SUM(EskTotal00) AS r, SUM(EfkTotal00) AS p, "
                     "SUM(CASE WHEN EskTotal00 <> 0 THEN 1 ELSE 0 END) AS nr, SUM(CASE WHEN EfkTotal00 <> 0 THEN 1 ELSE 0 END) AS np "
                     "FROM Ysyf_ZY GROUP BY zcid) t JOIN etion e ON e.dataid = t.zcid LEFT JOIN department d "
                     "ON d.dataid = e.Department ORDER BY e.aCode, e.dataid"));
    q.exec();
    call.setResult(q.fetchPacket({str("Dwh_mc", 66), str("EACode", 25), str("Ewh_mc", 60), dec("ESKTotal00", M), dec("EFKTotal00", M),
                                  str("TypeID", 25), num("iSr"), num("iSp")}));
    call.setReturnValue(0);
}

void oneEmployee(ProcedureCall& call)
{
    // The mode only filters the rows: a partner is listed when its amount in that mode is not
    // zero, and the line then carries both of its allocations and both of its own openings.
    BoundQuery q(call.connection(),
                 QStringLiteral("SELECT c.ACode, c.wh_mc, z.EskTotal00, z.EfkTotal00, c.SKTotal00, c.FkTotal00, c.dataid "
                                "FROM Ysyf_ZY z JOIN ction c ON c.dataid = z.dcid WHERE z.zcid = :e AND z.%1 <> 0 "
                                "ORDER BY c.ACode, c.dataid")
                     .arg(allocationColumn(payables(call))));
    q.bind(QStringLiteral("e"), requiredText(call, u"@szzcid").trimmed()).exec();
    call.setResult(q.fetchPacket({str("ACode", 50), str("wh_mc", 66), dec("ESKTotal00", M), dec("EFKTotal00", M), dec("BSKTotal00", M),
                                  dec("BFKTotal00", M), str("dataid", 25)}));
    call.setReturnValue(0);
}

// Every partner with an opening or an allocation of the mode: its opening,
// the sum allocated to employees and the part not allocated.
void comparison(ProcedureCall& call)
{
    // An "@lMode" of 0 selects the payables whatever the letter says; with any other value, the
    // fallback 1 included, the letter decides.
    const bool payable = call.integer(u"@lMode", 1) == 0 || payables(call);
    const QString own = partnerColumn(payable), held = allocationColumn(payable);
    // Allocations are summed per partner before the join, so several employees do not multiply a
    // partner's line. An opening of 1000 with 300 and 200 allocated gives 1000, 500 and 500. A
    // partner with no opening but 50 allocated is listed too, with -50 left. Only partners without
    // children are compared.
    BoundQuery q(call.connection(),
                 QStringLiteral("SELECT c.ACode, c.wh_mc, c.%1, COALESCE(z.t, 0), c.%1 - COALESCE(z.t, 0), c.dataid FROM ction c "
                                "LEFT JOIN (SELECT dcid, SUM(%2) AS t FROM Ysyf_ZY GROUP BY dcid) z ON z.dcid = c.dataid "
                                "WHERE c.child = 0 AND (c.%1 <> 0 OR COALESCE(z.t, 0) <> 0) ORDER BY c.ACode, c.dataid")
                     .arg(own, held));
    q.exec();
    call.setResult(
        q.fetchPacket({str("ACode", 50), str("wh_mc", 66), dec("Total00", M), dec("Total", M), dec("ceTotal", M), str("dataid", 25)}));
    call.setReturnValue(0);
}

// The statement must name its one parameter ":i"; only the presence of a row counts.
bool exists(Connection& c, const QString& sql, const QString& id)
{
    BoundQuery q(c, sql);
    q.bind(QStringLiteral("i"), id).exec();
    return q.next();
}

// "@lMode" 1 adds the partner to the employee with the amount, 2 sets the
// amount, 3 takes the partner's amount back, 4 takes back every amount of
// the employee (an empty "@szdcid"); a row left with neither amount goes.
int changeAllocation(ProcedureCall& call)
{
    Connection& c = call.connection();
    // Tested before anything is written, so once the books are opened none of the four modes can
    // alter an allocation.
    if (readSysValue(c, QStringLiteral("iniover"), SysValueSide::Trade).trimmed() == u"1")
        return code::kOpened;
    const bool payable = payables(call);
    const QString column = allocationColumn(payable);
    const QString employee = requiredText(call, u"@szzcid").trimmed();
    const QString partner = call.text(u"@szdcid").trimmed();
    const int mode = int(requiredInteger(call, u"@lMode"));
    // A missing amount counts as 0. The value is brought to the money scale first, then bound as
    // whole units like the stored column. Modes 3 and 4 do not use it.
    const qint64 amount = call.decimal(u"@dTotal").value_or(Decimal(0, M)).rescaled(M).unitsAt(M);
    if (!exists(c, QStringLiteral("SELECT 1 FROM etion WHERE dataid = :i AND child = 0 AND deled = 0"), employee))
        return code::kNoEmployee;
    switch (mode) {
    case 1:
    case 2: {
        if (!exists(c, QStringLiteral("SELECT 1 FROM ction WHERE dataid = :i AND child = 0 AND deled = 0"), partner))
            return code::kNoPartner;
        // A row holds both sides of one employee and partner, so it may exist for the other side
        // alone. Mode 1 therefore refuses only a non-zero amount in this column and otherwise
        // fills the existing row; inserting is left to a pair with no row. Mode 2 needs the row,
        // but its amount in this column may be zero.
        BoundQuery row(c, QStringLiteral("SELECT %1 FROM Ysyf_ZY WHERE zcid = :e AND dcid = :d").arg(column));
        row.bind(QStringLiteral("e"), employee).bind(QStringLiteral("d"), partner).exec();
        const bool found = row.next();
        if (mode == 1 && found && row.value(0).toLongLong() != 0)
            return code::kAllocatedTwice;
        if (mode == 2 && !found)
            return code::kNoAllocation;
        if (found)
            BoundQuery(c, QStringLiteral("UPDATE Ysyf_ZY SET %1 = :a WHERE zcid = :e AND dcid = :d").arg(column))
                .bind(QStringLiteral("a"), amount)
                .bind(QStringLiteral("e"), employee)
                .bind(QStringLiteral("d"), partner)
                .exec();
        else
            BoundQuery(c, QStringLiteral("INSERT INTO Ysyf_ZY (zcid, dcid, %1) VALUES (:e, :d, :a)").arg(column))
                .bind(QStringLiteral("e"), employee)
                .bind(QStringLiteral("d"), partner)
                .bind(QStringLiteral("a"), amount)
                .exec();
        break;
    }
    case 3:
    case 4:
        // Only the mode's column is cleared, so the other side's amount survives. With mode 4
        // ":all" is 1 and the partner no longer matters. When no row matches, the call still
        // answers 0.
        BoundQuery(c, QStringLiteral("UPDATE Ysyf_ZY SET %1 = 0 WHERE zcid = :e AND (dcid = :d OR :all = 1)").arg(column))
            .bind(QStringLiteral("e"), employee)
            .bind(QStringLiteral("d"), partner)
            .bind(QStringLiteral("all"), mode == 4 ? 1 : 0)
            .exec();
        break;
    default:
        throw DbError(QStringLiteral("过程 Suc_ysyf_XG_zy 不认识参数 @lMode 的值 %1。").arg(mode));
    }
    // Runs after every mode, so setting an existing amount to 0 with mode 2 removes the row just
    // as mode 3 does, provided the other side is 0 as well. A row with receivable 0 and payable 80
    // stays.
    BoundQuery(c, QStringLiteral("DELETE FROM Ysyf_ZY WHERE zcid = :e AND EskTotal00 = 0 AND EfkTotal00 = 0"))
        .bind(QStringLiteral("e"), employee)
        .exec();
    return 0;
}

} // namespace

void registerEmployeeOpenings(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_ysyf_zyalltotal"),
                      .params = {text("@cMode", 1), text("@zdy1", 10)},
                      .body = employeeTotals,
                      .description = QStringLiteral("the employees with their opening receivables and payables held for partners"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall& call) { return modeRight(call, false); }});
    c.procedures.add({.name = QStringLiteral("Suc_ysyf_HQ_onezy"),
                      .params = {text("@cMode", 1), text("@szzcid", 25)},
                      .body = oneEmployee,
                      .description = QStringLiteral("one employee's opening receivables or payables by partner"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall& call) { return modeRight(call, false); }});
    c.procedures.add({.name = QStringLiteral("Suc_ysyf_HQ_zyexec"),
                      .params = {text("@cMode", 1), integer("@lMode")},
                      .body = comparison,
                      .description = QStringLiteral("the partners' opening receivables or payables against what employees hold of them"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall& call) { return modeRight(call, false); }});
    // The body returns its code from many places, and the lambda hands that code to the call once.
    // This is the one registration here that changes data, so it asks for the right with changes
    // set.
    c.procedures.add(
        {.name = QStringLiteral("Suc_ysyf_XG_zy"),
         .params = {text("@cMode", 1), integer("@lMode"), text("@szzcid", 25), text("@szdcid", 25), decimal("@dTotal", M, param::In)},
         .body = [](ProcedureCall& call) { call.setReturnValue(changeAllocation(call)); },
         .description = QStringLiteral("adds, changes or takes back an employee's opening receivable or payable of a partner"),
         .readOnly = false,
         .commitRule = CommitRule::returnAtLeast(0),
         .rightOfCall = [](const ProcedureCall& call) { return modeRight(call, true); }});
}

} // namespace ledra::db

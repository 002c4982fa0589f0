// Bill and voucher numbers: the counters behind "Suc_HQ_djnumber;1".
//
// The numbering rules are system values: SNLex1 0 one sequence per bill
// type, 1 one sequence for all bills (always yearly); SNLex3 0 yearly, 1
// monthly, 2 daily. The counter of a sequence is the last number used:
// SNMax (all bills), Xb_billstyle.DJBH_Max (a type, yearly),
// XT_djmonthNum.MaxNo (a type and month), XT_djdayNum.MaxNo (a type and
// day). Advancing a counter first updates the single row of XT_NumberLock,
// so concurrent sessions advance one after another, each reading and
// writing inside its own transaction.
#include "db/procedures/numbering/BillCounters.h"

#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/system/SysValues.h"

namespace ledra::db {
namespace {

enum class Sequence { AllBills, TypeYear, TypeMonth, TypeDay };

Sequence sequenceOf(Connection& c)
{
    if (leadingInteger(readSysValue(c, QStringLiteral("SNLex1"), SysValueSide::Trade)) == 1)
        return Sequence::AllBills;
    switch (leadingInteger(readSysValue(c, QStringLiteral("SNLex3"), SysValueSide::Trade))) {
    case 1:
        return Sequence::TypeMonth;
    case 2:
        return Sequence::TypeDay;
    default:
        return Sequence::TypeYear;
    }
}

void requireBillType(Connection& c, qint64 billstyle)
{
    SqlQuery q(c, QStringLiteral("SELECT 1 FROM Xb_billstyle WHERE billstyle = :b"));
    q.bind(QStringLiteral("b"), billstyle).exec();
    if (!q.next())
        throw DbError(QStringLiteral("单据类型 %1 不存在。").arg(billstyle));
}

// The last number used in the bill type's sequence for the date.
qint64 currentCounter(Connection& c, Sequence s, qint64 billstyle, const QDate& date)
{
    switch (s) {
    case Sequence::AllBills:
        return leadingInteger(readSysValue(c, QStringLiteral("SNMax"), SysValueSide::Trade));
    case Sequence::TypeYear: {
        SqlQuery q(c, QStringLiteral("SELECT DJBH_Max FROM Xb_billstyle WHERE billstyle = :b"));
        q.bind(QStringLiteral("b"), billstyle).exec();
        return q.next() ? q.value(0).toLongLong() : 0;
    }
    case Sequence::TypeMonth: {
        SqlQuery q(c, QStringLiteral("SELECT MaxNo FROM XT_djmonthNum WHERE billstyle = :b AND djmonth = :m"));
        q.bind(QStringLiteral("b"), billstyle).bind(QStringLiteral("m"), date.toString(QStringLiteral("yyyy-MM"))).exec();
        return q.next() ? q.value(0).toLongLong() : 0;
    }
    case Sequence::TypeDay: {
        SqlQuery q(c, QStringLiteral("SELECT MaxNo FROM XT_djdayNum WHERE billstyle = :b AND djdate = :d"));
        q.bind(QStringLiteral("b"), billstyle).bind(QStringLiteral("d"), date.toString(QStringLiteral("yyyy-MM-dd"))).exec();
        return q.next() ? q.value(0).toLongLong() : 0;
    }
    }
    return 0;
}

// Moves the sequence on by one and returns the number now used.
qint64 advanceCounter(Connection& c, qint64 billstyle, const QDate& date)
{
    SqlQuery(c, QStringLiteral("UPDATE XT_NumberLock SET n = n + 1 WHERE id = 1")).exec();
    const Sequence s = sequenceOf(c);
    if (s != Sequence::AllBills)
        requireBillType(c, billstyle);
    const qint64 next = currentCounter(c, s, billstyle, date) + 1;
    switch (s) {
    case Sequence::AllBills:
        writeSysValue(c, QStringLiteral("SNMax"), QString::number(next), SysValueSide::Trade);
        break;
    case Sequence::TypeYear: {
        SqlQuery q(c, QStringLiteral("UPDATE Xb_billstyle SET DJBH_Max = :n WHERE billstyle = :b"));
        q.bind(QStringLiteral("n"), next).bind(QStringLiteral("b"), billstyle).exec();
        break;
    }
    case Sequence::TypeMonth: {
        SqlQuery q(c,
                   QStringLiteral("INSERT INTO XT_djmonthNum (billstyle, djmonth, MaxNo) VALUES (:b, :m, :n) "
                                  "ON CONFLICT (billstyle, djmonth) DO UPDATE SET MaxNo = excluded.MaxNo"));
        q.bind(QStringLiteral("b"), billstyle)
            .bind(QStringLiteral("m"), date.toString(QStringLiteral("yyyy-MM")))
            .bind(QStringLiteral("n"), next)
            .exec();
        break;
    }
    case Sequence::TypeDay: {
        SqlQuery q(c,
                   QStringLiteral("INSERT INTO XT_djdayNum (billstyle, djdate, MaxNo) VALUES (:b, :d, :n) "
                                  "ON CONFLICT (billstyle, djdate) DO UPDATE SET MaxNo = excluded.MaxNo"));
        q.bind(QStringLiteral("b"), billstyle)
            .bind(QStringLiteral("d"), date.toString(QStringLiteral("yyyy-MM-dd")))
            .bind(QStringLiteral("n"), next)
            .exec();
        break;
    }
    }
    return next;
}

// Whether another bill of the type (not the one whose dcode is given)
// already carries the number. The bill header tables come with the bill
// functions; without them no number can be taken yet.
bool numberTaken(Connection& c, qint64 billstyle, const QString& number, qint64 ownDcode)
{
    for (const QString& table : {QStringLiteral("sd_lead"), QStringLiteral("sd_leadorder")}) {
        if (!tableExists(c, table))
            continue;
        SqlQuery q(c, QStringLiteral("SELECT 1 FROM %1 WHERE billstyle = :b AND number = :n AND dcode <> :d").arg(table));
        q.bind(QStringLiteral("b"), billstyle).bind(QStringLiteral("n"), number).bind(QStringLiteral("d"), ownDcode).exec();
        if (q.next())
            return true;
    }
    return false;
}

// "@nWork" 1: "@szNumber" is "YES" when the number "@szNumberIn" is taken
// by another bill of the type ("@szDate" carries the bill's own dcode),
// else "NO" (an empty number, which a type with an empty number format
// gives every bill, is never taken); 2: "@szNumber" is the last number used in the sequence of the
// type for the date "@szDate"; 3: moves that sequence on by one and
// answers the number now used. Return value 0; -1 for an unknown mode.
void billNumber(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 billstyle = requiredInteger(call, u"@nbillstyle");
    const qint64 work = requiredInteger(call, u"@nWork");
    switch (work) {
    case 1: {
        const QString number = call.text(u"@szNumberIn").trimmed();
        bool ok = false;
        const qint64 dcode = call.text(u"@szDate").trimmed().toLongLong(&ok);
        if (!ok && !call.text(u"@szDate").trimmed().isEmpty())
            throw DbError(QStringLiteral("参数 @szDate 的值 '%1' 不是单据号。").arg(call.text(u"@szDate")));
        const bool taken = !number.isEmpty() && numberTaken(c, billstyle, number, ok ? dcode : 0);
        call.setValue(u"@szNumber", taken ? QStringLiteral("YES") : QStringLiteral("NO"));
        break;
    }
    case 2: {
        const QDate date = requiredDate(call, u"@szDate");
        const Sequence s = sequenceOf(c);
        if (s != Sequence::AllBills)
            requireBillType(c, billstyle);
        call.setValue(u"@szNumber", QString::number(currentCounter(c, s, billstyle, date)));
        break;
    }
    case 3:
        call.setValue(u"@szNumber", QString::number(advanceCounter(c, billstyle, requiredDate(call, u"@szDate"))));
        break;
    default:
        call.setValue(u"@szNumber", QString());
        call.setReturnValue(-1);
        return;
    }
    call.setReturnValue(0);
}

} // namespace

qint64 advanceBillCounter(Connection& c, qint64 billstyle, const QDate& date)
{
    return advanceCounter(c, billstyle, date);
}

void registerNumbering(Catalogues& c)
{
    constexpr auto In = ParamDirection::Input;
    c.procedures.add({
        .name = QStringLiteral("Suc_HQ_djnumber;1"),
        .params = {{QStringLiteral("@nWork"), FieldType::Integer, In, 0, 10},
                   {QStringLiteral("@nbillstyle"), FieldType::Integer, In, 0, 10},
                   {QStringLiteral("@szDate"), FieldType::String, In, 20},
                   {QStringLiteral("@szNumberIn"), FieldType::String, In, 50},
                   {QStringLiteral("@szNumber"), FieldType::String, ParamDirection::InputOutput, 50}},
        .body = billNumber,
        .description = QStringLiteral("bill numbers: number taken (1), current counter (2), advance the counter (3)"),
        // Modes 1 and 2 only read; 3 moves the bill type's counter on, which
        // is the business of whoever may enter bills of that type.
        .rightOfCall =
            [](const ProcedureCall& call) {
                if (call.integer(u"@nWork") != 3)
                    return CallRight{};
                return CallRight{.changes = true, .billType = int(requiredInteger(call, u"@nbillstyle"))};
            },
    });
}

} // namespace ledra::db

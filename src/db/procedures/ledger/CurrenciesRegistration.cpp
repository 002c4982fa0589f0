// The foreign currencies of the account set and their monthly rates.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/system/SysValues.h"

namespace ledra::db {
namespace {

using param::decimal;
using param::InOut;
using param::integer;
using param::text;

// Keeps the foreign currencies and their monthly rates behind two stored procedures, which
// registerCurrencies enters in the catalogue. Both bodies read a mode letter from the call, run
// their SQL on the call's connection and end through succeed or refuse; an unknown mode throws
// instead. Currencies live in Pz_Wb and their rates in Pz_Wbrate, joined by Wbid. A year's rate
// rows must first be created by the rates procedure's mode I, because its mode U only updates
// existing rows. Deleting a currency takes its rates with it.
constexpr int kCurrenciesRight = 1029; // 外    币
// Rates are stored as whole units of this scale: 7.25 is kept as 725000000. Changing it would
// misread the rows already stored.
constexpr int kRateScale = 8;

// Puts the code in both the app code and the return value, so a caller may test either one. It
// does not leave the procedure body by itself, hence the "return refuse(...)" form at the call
// sites.
void refuse(ProcedureCall& call, int code, const QString& message)
{
    call.setValue(u"@prm_AppCode", code);
    call.setValue(u"@prm_ErrorMsg", message);
    call.setReturnValue(code);
}

// Resets the message as well as the codes, since "@prm_ErrorMsg" is an in/out parameter and could
// otherwise hand back the text the caller sent in.
void succeed(ProcedureCall& call)
{
    call.setValue(u"@prm_AppCode", 0);
    call.setValue(u"@prm_ErrorMsg", QString());
    call.setReturnValue(0);
}

// True when the query yields at least one row. The SQL must name its single placeholder :v, as
// that is the name bound here.
bool exists(Connection& c, const QString& sql, const QVariant& v)
{
    SqlQuery q(c, sql);
    q.bind(QStringLiteral("v"), v).exec();
    return q.next();
}

// A rate as the window shows it: its digits without trailing zeros.
QString rateText(qint64 units)
{
    QString t = Decimal(units, kRateScale).toString();
    // Zeros are cut only behind a decimal point; without this test "100" would shrink to "1". With
    // it 7.25000000 becomes "7.25", and 7.00000000 loses its zeros and then the bare point, giving
    // "7".
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t;
}

// "@prm_Mode" R lists, I adds, U changes, D deletes a currency. A name
// and a symbol are required and the name is the currency's alone; a
// currency that an account is kept in cannot be deleted.
void currencies(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@prm_Mode").trimmed().toUpper();
    if (mode == u"R") {
        // MaxError is stored in units of 1/10000, so a stored 500 is listed as 0.05. Rows marked
        // deled stay out of the list.
        SqlQuery q(c,
                   QStringLiteral("SELECT Name, Symbol, CAST(MaxError AS DOUBLE PRECISION) / 10000.0, Wbid FROM Pz_Wb WHERE deled = 0 "
                                  "ORDER BY Wbid"));
        q.exec();
        // Fields pair with the select list by position, not by name: Symbol goes out as "Flat".
        // Keep both in the same order.
        call.setResult(q.fetchPacket({{QStringLiteral("Name"), FieldType::String, 30, 0, 0},
                                      {QStringLiteral("Flat"), FieldType::String, 10, 0, 0},
                                      {QStringLiteral("MaxError"), FieldType::Float, 0, 0, 0},
                                      {QStringLiteral("WBId"), FieldType::Integer, 0, 10, 0}}));
        succeed(call);
        return;
    }
    const qint64 id = qint64(leadingInteger(call.text(u"@prm_WBId")));
    if (mode == u"D") {
        if (!exists(c, QStringLiteral("SELECT 1 FROM Pz_Wb WHERE Wbid = :v AND deled = 0"), id))
            return refuse(call, -107, QStringLiteral("要删除的外币不存在！"));
        // Must run before the deletes: an account with JC_WB = 1 refers to the currency by its id
        // and would be left pointing at nothing.
        if (exists(c, QStringLiteral("SELECT 1 FROM ation_pz WHERE JC_WB = 1 AND JC_WBid = :v AND deled = 0"), id))
            return refuse(call, -1, QStringLiteral("该外币已经被会计科目使用，不能删除！"));
        // The rates have to go too, because ids can be reused: a new currency gets MAX(Wbid) + 1,
        // so after deleting the highest id 3 the next one added is 3 again and would inherit
        // leftover rates.
        SqlQuery(c, QStringLiteral("DELETE FROM Pz_Wbrate WHERE Wbid = :v")).bind(QStringLiteral("v"), id).exec();
        SqlQuery(c, QStringLiteral("DELETE FROM Pz_Wb WHERE Wbid = :v")).bind(QStringLiteral("v"), id).exec();
        succeed(call);
        return;
    }
    if (mode != u"I" && mode != u"U")
        throw DbError(QStringLiteral("过程 %1 不认识参数 @prm_Mode 的值 %2。").arg(call.definition().name, mode));
    const QString name = call.text(u"@prm_Name").trimmed();
    const QString symbol = call.text(u"@prm_Flat").trimmed();
    // May be absent, which is stored as 0 further down. Zero itself is allowed, only a negative
    // value is refused.
    const std::optional<Decimal> maxError = call.decimal(u"@prm_MaxError");
    if (name.isEmpty())
        return refuse(call, -1, QStringLiteral("外币名称不能为空!"));
    if (symbol.isEmpty())
        return refuse(call, -1, QStringLiteral("外币符号不能为空!"));
    // The limits equal the sizes declared for the parameters and for the listed fields.
    // QString::size counts UTF-16 units, so a common Chinese character counts as one.
    if (name.size() > 30 || symbol.size() > 10)
        return refuse(call, -1, QStringLiteral("外币名称或符号太长!"));
    if (maxError && maxError->isNegative())
        return refuse(call, -1, QStringLiteral("最多误差不能小于零!"));
    // A currency being changed is left out of the search by its own id, so it can keep its name. A
    // new one has no id yet and passes -1, which matches no id given out by the insert below, as
    // those start at 1.
    SqlQuery same(c, QStringLiteral("SELECT 1 FROM Pz_Wb WHERE Name = :n AND Wbid <> :i AND deled = 0"));
    same.bind(QStringLiteral("n"), name).bind(QStringLiteral("i"), mode == u"I" ? qint64(-1) : id).exec();
    if (same.next())
        return refuse(call, -2, QStringLiteral("外币名称【%1】已经存在!").arg(name));
    const qint64 error = maxError ? maxError->unitsAt(Decimal::kMoneyScale) : 0;
    if (mode == u"I") {
        // The maximum is taken over deled rows as well, so their ids are not given out a second
        // time. In an empty table COALESCE makes the first id 1.
        SqlQuery next(c, QStringLiteral("SELECT COALESCE(MAX(Wbid), 0) + 1 FROM Pz_Wb"));
        next.exec();
        // An aggregate without GROUP BY returns exactly one row, so the result needs no test.
        next.next();
        SqlQuery(c, QStringLiteral("INSERT INTO Pz_Wb (Wbid, Name, Symbol, MaxError) VALUES (:i, :n, :s, :e)"))
            .bind(QStringLiteral("i"), next.value(0).toLongLong())
            .bind(QStringLiteral("n"), name)
            .bind(QStringLiteral("s"), symbol)
            .bind(QStringLiteral("e"), error)
            .exec();
    } else {
        SqlQuery q(c, QStringLiteral("UPDATE Pz_Wb SET Name = :n, Symbol = :s, MaxError = :e WHERE Wbid = :i AND deled = 0"));
        q.bind(QStringLiteral("n"), name).bind(QStringLiteral("s"), symbol).bind(QStringLiteral("e"), error).bind(QStringLiteral("i"), id);
        q.exec();
        // No row touched means that the id is unknown or marked deled; nothing has been written at
        // this point.
        if (q.rowsAffected() == 0)
            return refuse(call, -107, QStringLiteral("要修改的外币不存在！"));
    }
    succeed(call);
}

// "@prm_Mode" R the twelve periods' rates of a currency and year, I their
// template (the missing periods, at 0), U one row's two rates. A rate of
// zero or below is refused.
void rates(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@prm_Mode").trimmed().toUpper();
    const qint64 currency = call.integer(u"@prm_WBId");
    const int year = int(leadingInteger(call.text(u"@prm_year")));
    if (mode == u"R") {
        SqlQuery q(c, QStringLiteral("SELECT Period, Rate, tzRate, dataid FROM Pz_Wbrate WHERE Wbid = :w AND Year = :y ORDER BY Period"));
        q.bind(QStringLiteral("w"), currency).bind(QStringLiteral("y"), year).exec();
        DataPacket rows({{QStringLiteral("Period"), FieldType::Integer, 0, 10, 0},
                         {QStringLiteral("RateStr"), FieldType::String, 30, 0, 0},
                         {QStringLiteral("tzRateStr"), FieldType::String, 30, 0, 0},
                         {QStringLiteral("dataid"), FieldType::Integer, 0, 10, 0}});
        // The rows are built by hand rather than with fetchPacket because both rates must be
        // turned from stored units into text.
        while (q.next())
            rows.appendRow(
                {q.value(0).toInt(), rateText(q.value(1).toLongLong()), rateText(q.value(2).toLongLong()), q.value(3).toLongLong()});
        call.setResult(std::move(rows));
        succeed(call);
        return;
    }
    if (mode == u"I") {
        if (!exists(c, QStringLiteral("SELECT 1 FROM Pz_Wb WHERE Wbid = :v AND deled = 0"), currency))
            return refuse(call, -107, QStringLiteral("外币不存在！"));
        if (year < 1900 || year > 2100)
            return refuse(call, -1, QStringLiteral("您输入的汇率年份不正确，不能小于1900年大于2100年！"));
        // Existing periods are kept with their rates, so the mode can be repeated: with periods 1
        // to 3 present it adds 4 to 12 at 0.
        for (int p = 1; p <= 12; ++p) {
            SqlQuery have(c, QStringLiteral("SELECT 1 FROM Pz_Wbrate WHERE Wbid = :w AND Year = :y AND Period = :p"));
            have.bind(QStringLiteral("w"), currency).bind(QStringLiteral("y"), year).bind(QStringLiteral("p"), p).exec();
            if (!have.next())
                SqlQuery(c, QStringLiteral("INSERT INTO Pz_Wbrate (Wbid, Year, Period, Rate, tzRate) VALUES (:w, :y, :p, 0, 0)"))
                    .bind(QStringLiteral("w"), currency)
                    .bind(QStringLiteral("y"), year)
                    .bind(QStringLiteral("p"), p)
                    .exec();
        }
        succeed(call);
        return;
    }
    if (mode != u"U")
        throw DbError(QStringLiteral("过程 %1 不认识参数 @prm_Mode 的值 %2。").arg(call.definition().name, mode));
    // Text that is no number yields no value and gets the same refusal as a rate of zero.
    const std::optional<Decimal> rate = Decimal::parse(call.text(u"@prm_Rate").trimmed());
    const std::optional<Decimal> adjusted = Decimal::parse(call.text(u"@prm_tzRate").trimmed());
    // The test is made on the scaled units, that is on the value that would be stored, and not on
    // the text as typed.
    if (!rate || rate->unitsAt(kRateScale) <= 0)
        return refuse(call, -1, QStringLiteral("记账汇率必须大于零！"));
    if (!adjusted || adjusted->unitsAt(kRateScale) <= 0)
        return refuse(call, -1, QStringLiteral("调整汇率必须大于零！"));
    // The row is found by dataid alone, the key that mode R delivers with each period.
    SqlQuery q(c, QStringLiteral("UPDATE Pz_Wbrate SET Rate = :r, tzRate = :t WHERE dataid = :d"));
    q.bind(QStringLiteral("r"), qint64(rate->unitsAt(kRateScale)))
        .bind(QStringLiteral("t"), qint64(adjusted->unitsAt(kRateScale)))
        .bind(QStringLiteral("d"), call.integer(u"@prm_dataID"))
        .exec();
    if (q.rowsAffected() == 0)
        return refuse(call, -107, QStringLiteral("要修改的汇率不存在！"));
    succeed(call);
}

} // namespace

// Ties each procedure name to its body, parameters and right. The parameter names must match those
// the bodies read and set.
void registerCurrencies(Catalogues& c)
{
    // The commit rule goes by the app code, so every normal return from the body has to pass
    // through refuse (negative) or succeed (0).
    c.procedures.add({.name = QStringLiteral("PZ_OperatWaiBi"),
                      .params = {text("@prm_Mode", 1), text("@prm_WBId", 20), text("@prm_Name", 30), text("@prm_Flat", 10),
                                 decimal("@prm_MaxError", Decimal::kMoneyScale, param::In), integer("@prm_AppCode", InOut),
                                 text("@prm_ErrorMsg", 256, InOut)},
                      .body = currencies,
                      .description = QStringLiteral("the foreign currencies: list (R), add (I), change (U), delete (D)"),
                      .functionRight = kCurrenciesRight,
                      .commitRule = CommitRule::appCodeAtLeast(0)});
    c.procedures.add(
        {.name = QStringLiteral("Pz_Set_WB_rate"),
         .params = {text("@prm_Mode", 1), integer("@prm_dataID"), integer("@prm_WBId"), text("@prm_year", 10), integer("@prm_Period"),
                    text("@prm_Rate", 30), text("@prm_tzRate", 30), integer("@prm_AppCode", InOut), text("@prm_ErrorMsg", 256, InOut)},
         .body = rates,
         .description = QStringLiteral("a currency's monthly rates: list (R), the year's template (I), one month's rates (U)"),
         .functionRight = kCurrenciesRight,
         .commitRule = CommitRule::appCodeAtLeast(0)});
}

} // namespace ledra::db

/*
 * Builds the daily funds report from one stored procedure. Each server row becomes a Sums of whole
 * money units, which rowOf turns into display text, and the rows without sub-accounts are also
 * added up for a last total row. Adding is done on integers and formatting comes last, so the
 * total carries no rounding from the texts shown.
 */
#include "modules/cashier/FundsReport.h"

#include "common/data/DataPacket.h"
#include "common/error/UserError.h"
#include "common/format/NumberFormat.h"
#include "common/numeric/Decimal.h"
#include "modules/cashier/MoneyValue.h"
#include "session/services/DataModuleCalls.h"

namespace ledra::cashier {

namespace {

QString amountText(qint64 units)
{
    return RoundTo4Str(Decimal(units, Decimal::kMoneyScale).toDouble());
}

struct Sums {
    qint64 beforeDebit = 0, beforeCredit = 0, dayDebit = 0, dayCredit = 0, debitVouchers = 0, creditVouchers = 0;
};
// The current balance is netted from opening plus day on each side, not from the opening
// difference shown. With an opening of 100 debit and 30 credit and a day of 0 and 90, the opening
// shows 借 70 and the current balance, 100 against 120, shows 贷 20.
FundsRow rowOf(const QString& code, const QString& name, const Sums& s)
{
    return {code,
            name,
            balanceDirection(s.beforeDebit, s.beforeCredit),
            amountText(s.dayDebit),
            amountText(s.dayCredit),
            balanceDirection(s.beforeDebit + s.dayDebit, s.beforeCredit + s.dayCredit),
            s.debitVouchers,
            s.creditVouchers};
}

} // namespace

Direction balanceDirection(qint64 debit, qint64 credit)
{
    if (debit > credit)
        return {QStringLiteral("借"), amountText(debit - credit)};
    if (debit < credit)
        return {QStringLiteral("贷"), amountText(credit - debit)};
    // Equal sides, two zeros among them, give no amount text instead of a "0".
    return {QStringLiteral("平"), QString()};
}

QList<FundsRow> loadFundsReport(forms::DataModuleCalls& dm, const FundsConditions& c)
{
    DataPacket rows;
    const int code = dm.OpenProcData(QStringLiteral("N_BB_XJYHDay"),
                                     {QStringLiteral("@cMode"), QStringLiteral("@lSaCode"), QStringLiteral("@lEaCode"),
                                      QStringLiteral("@lSClass"), QStringLiteral("@lEClass"), QStringLiteral("@CurDate")},
                                     {QStringLiteral("D"), c.startCode, c.endCode, QString::number(c.startLevel + 1), c.endLevel + 1,
                                      c.date},
                                     rows);
    // Thrown before a row is built, so a caller gets either the whole report or the error.
    if (code < 0)
        throw UserError(QStringLiteral("资金日报表读取失败（%1）。").arg(code));
    // In this report the columns ending "DF_T" carry the debit side.
    const int fCode = rows.fieldIndex(u"aCODE"), fName = rows.fieldIndex(u"wh_mc"), fChild = rows.fieldIndex(u"child"),
              fBd = rows.fieldIndex(u"BeforeDF_T"), fBc = rows.fieldIndex(u"BeforeJF_T"), fNd = rows.fieldIndex(u"NowDF_T"),
              fNc = rows.fieldIndex(u"NowJF_T"), fVd = rows.fieldIndex(u"DF_TVch"), fVc = rows.fieldIndex(u"JF_TVch");
    QList<FundsRow> out;
    Sums total;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        // The order follows the fields of Sums, debit before credit in each pair; swapping two
        // values would still compile and turn the directions round.
        const Sums s{moneyUnits(rows.value(r, fBd)), moneyUnits(rows.value(r, fBc)),  moneyUnits(rows.value(r, fNd)),
                     moneyUnits(rows.value(r, fNc)), rows.value(r, fVd).toLongLong(), rows.value(r, fVc).toLongLong()};
        out.append(rowOf(rows.value(r, fCode).toString(), rows.value(r, fName).toString(), s));
        // An account with sub-accounts already contains them. A parent of 100 over children of 60
        // and 40 gives three rows but a total of 100, where adding each row would give 200.
        if (rows.value(r, fChild).toInt() == 0) { // accounts with sub-accounts are shown, not totalled
            total.beforeDebit += s.beforeDebit;
            total.beforeCredit += s.beforeCredit;
            total.dayDebit += s.dayDebit;
            total.dayCredit += s.dayCredit;
            total.debitVouchers += s.debitVouchers;
            total.creditVouchers += s.creditVouchers;
        }
    }
    // The total's directions are netted from the summed sides, so a 借 70 and a 贷 20 account come
    // out as 借 50. The row is added even when the server returned no accounts, with zero sums and
    // 平 as both directions.
    out.append(rowOf(QStringLiteral("合计"), QString(), total));
    return out;
}

} // namespace ledra::cashier

/*
 * Closes and reopens the accounting period and decides when either is refused. Both operations
 * load the book state, run their checks in a fixed order and begin to write only after the last
 * one has passed; the first check that fails gives the return code. They work on the same three
 * things, the Period value, the CheckOut12 flag and the if_cw marks, and the reopen takes back
 * what the close set there. The cash-flow snapshot stays after a reopen and is overwritten by the
 * next close of that period.
 */
#include "db/procedures/periods/AccountingClose.h"

#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/Voucher.h"
#include "db/ledger/YearClose.h"
#include "db/procedures/posting/YearEnd.h"
#include "db/procedures/system/SysValues.h"

namespace ledra::db {
namespace {

// Trimmed, so the comparisons with "0" and "1" below are not upset by stored spaces.
QString financeValue(Connection& c, const char* name)
{
    return readSysValue(c, QString::fromLatin1(name), SysValueSide::Finance).trimmed();
}

void setFinanceValue(Connection& c, const char* name, const QString& value)
{
    writeSysValue(c, QString::fromLatin1(name), value, SysValueSide::Finance);
}

// Only asks whether a first row exists, so a full listing such as missingTradeVouchersSql can
// serve as a check.
bool any(Connection& c, const QString& sql, const QList<std::pair<QString, QVariant>>& binds)
{
    SqlQuery q(c, sql);
    for (const auto& [name, value] : binds)
        q.bind(name, value);
    return q.exec().next();
}

void markClosed(Connection& c, int period, bool closed)
{
    SqlQuery q(c, QStringLiteral("UPDATE B_Month_jc SET if_cw = :f WHERE period = :p"));
    q.bind(QStringLiteral("f"), closed ? 1 : 0).bind(QStringLiteral("p"), period).exec();
}

// The cash-flow items' snapshot of the period: the inflow and outflow
// allocated to each item in it.
void snapshotCashFlow(Connection& c, int year, int period)
{
    // The column names carry two digits: period 3 writes JF_PRT03 and DF_PRT03. COALESCE writes 0
    // for an item without allocations, which also clears figures left by an earlier close.
    const QString pp = QStringLiteral("%1").arg(period, 2, 10, QLatin1Char('0'));
    SqlQuery q(c,
               QStringLiteral("UPDATE pz_ql_lx SET "
                              "JF_PRT%1 = COALESCE((SELECT SUM(s.Input) FROM pz_sd_ql s WHERE s.dataid = pz_ql_lx.Id AND s.Year = :y "
                              "AND s.Period = :p), 0), "
                              "DF_PRT%1 = COALESCE((SELECT SUM(s.Output) FROM pz_sd_ql s WHERE s.dataid = pz_ql_lx.Id AND s.Year = :y "
                              "AND s.Period = :p), 0)")
                   .arg(pp));
    q.bind(QStringLiteral("y"), year).bind(QStringLiteral("p"), period).exec();
}

} // namespace

// An entry whose lines all round to nothing in fen can never become a
// voucher (the take answers -8098): it does not hold the close.
QString missingTradeVouchersSql()
{
    // An entry drops out as soon as its Origindcode is found with MS_zt = 1 in either Pz_Sd_lead
    // or Pz_PzHb. One with three non-zero lines gives three rows.
    return QStringLiteral(
               "SELECT h.qdcode, h.billstyle, COALESCE(b.Name, '') AS billstyleName, h.ZY, l.acid, l.JF_Ttotal, l.DF_Ttotal, l.dcid, l.zcid, "
               "l.proctid, h.ZDR, h.Date FROM pz_qsd_lead h JOIN pz_qsd l ON l.qdcode = h.qdcode "
               "LEFT JOIN Xb_billstyle b ON b.billstyle = h.billstyle "
               "WHERE h.Period = :period AND h.MS_zt = 1 AND h.deled = 0 AND (l.JF_Ttotal <> 0 OR l.DF_Ttotal <> 0) AND ")
        + ledger::preparedEntryRoundsToAFenSql()
        // An entry always names its origin (never 0): so said, the voucher index by origin serves.
        + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Pz_sd_lead v WHERE v.Origindcode = h.Origindcode AND v.Origindcode <> 0 "
                         "AND v.MS_zt = 1) "
                         "AND NOT EXISTS (SELECT 1 FROM Pz_PzHb m WHERE m.Origindcode = h.Origindcode AND m.MS_zt = 1) "
                         "ORDER BY h.Date, h.qdcode, l.LineNo");
}

bool tradeIsPast(Connection& c, int period)
{
    // Trade period 6 is past accounting period 5, but 5 is not past 5. The year-end check runs
    // only for period 12, when the plain comparison has failed.
    const int trade = leadingInteger(readSysValue(c, QStringLiteral("JxcPeriod"), SysValueSide::Trade));
    return period < trade || (period == 12 && tradeYearEndCheck(c) == 0);
}

int closeAccountingPeriod(Connection& c)
{
    const ledger::BookState books = ledger::BookState::load(c);
    if (!books.opened)
        return -127;
    if (books.checkOut12)
        return -179;
    const int p = books.period;
    // A voucher holds the close only if accte and Qxren_no are both empty; either one filled in
    // lets it pass.
    if (any(c, QStringLiteral("SELECT 1 FROM Pz_sd_lead WHERE Draft = 2 AND Year = :y AND Period = :p AND accte = '' AND Qxren_no = ''"),
            {{QStringLiteral("y"), books.year}, {QStringLiteral("p"), p}}))
        return -123;
    // Only an exact "0" asks for the trade side. The next check works the other way: only an exact
    // "1" skips it, so an unset JXCAndCW still looks for missing vouchers.
    if (financeValue(c, "usesamecostmode") == u"0" && !tradeIsPast(c, p))
        return -145;
    if (financeValue(c, "JXCAndCW") != u"1" && any(c, missingTradeVouchersSql(), {{QStringLiteral("period"), p}}))
        return -146;
    if (!ledger::optionOn(c, 73) && !ledger::uncarriedProfitAndLoss(c, books.year, p).isEmpty())
        return -125;
    // Writing starts here, with p still the period being closed. Closing 5 marks 5 and sets Period
    // to 6; closing 12 leaves Period at 12, and the flag makes a further close answer -179.
    snapshotCashFlow(c, books.year, p);
    markClosed(c, p, true);
    if (p >= 12)
        setFinanceValue(c, "CheckOut12", QStringLiteral("1"));
    else
        setFinanceValue(c, "Period", QString::number(p + 1));
    return 0;
}

int reopenAccountingPeriod(Connection& c)
{
    const ledger::BookState books = ledger::BookState::load(c);
    if (!books.opened)
        return -127;
    // Must come before the period checks, because Period is still 12 after the year's last close.
    // This reopen only lifts the flag; a second one goes back to 11.
    if (books.checkOut12) {
        setFinanceValue(c, "CheckOut12", QStringLiteral("0"));
        markClosed(c, 12, false);
        return 0;
    }
    const int p = books.period;
    if (p <= 1)
        return -128;
    // With books opened in period 4, Period can come back to 4 but not to 3.
    if (p <= books.openPeriod)
        return -167;
    // Looks at the period being left, not at the one being reopened.
    if (any(c, QStringLiteral("SELECT 1 FROM Pz_sd_lead WHERE Draft = 2 AND Year = :y AND Period = :p AND accte <> ''"),
            {{QStringLiteral("y"), books.year}, {QStringLiteral("p"), p}}))
        return -500;
    setFinanceValue(c, "Period", QString::number(p - 1));
    markClosed(c, p - 1, false);
    return 0;
}

void checkPeriodValue(Connection& c, const QString& name)
{
    // Case and outer spaces are ignored, so " JXCPERIOD " is caught as well. Until iniover is "1"
    // both values may still be written.
    const QString key = name.trimmed().toLower();
    if ((key == u"period" || key == u"jxcperiod") && financeValue(c, "iniover") == u"1")
        throw DbError(QStringLiteral("账套已经启用，%1 只能由期末结账和反结账改变。").arg(name.trimmed()));
}

} // namespace ledra::db

/*
 * Tests whether a ledger year can be closed and rolls the books into the next one. The two are
 * separate: carryIntoNextYear does not run yearCloseCheck, so the caller has to ask first. The
 * carry collects the posted closing balances in a map keyed by account id, writes them back as
 * openings, then clears the year's detail and moves the calendar, rates and system values. That
 * order matters, because the closing figures come from the old openings and the balance rows,
 * which later steps replace or remove.
 */
#include "db/ledger/YearClose.h"

#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Balances.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/Voucher.h"
#include "db/ledger/Openings.h"
#include "db/procedures/system/SysValues.h"

#include <map>

namespace ledra::db::ledger {

namespace {

// A balance as the openings keep it: amount, foreign amount, quantity,
// each debit less credit.
struct Net {
    qint64 amt = 0, fx = 0, qty = 0;
    Net& operator+=(const Net& o)
    {
        amt += o.amt;
        fx += o.fx;
        qty += o.qty;
        return *this;
    }
    // All three must be zero: a combination with no amount left but a remaining quantity is still
    // carried.
    bool isZero() const { return amt == 0 && fx == 0 && qty == 0; }
};

// The opening columns written for one account or auxiliary row: each
// net on the side of its sign.
struct Columns {
    qint64 jf = 0, df = 0, wjf = 0, wdf = 0, qty = 0;
    // A net of amt -250, fx 30, qty -4 becomes jf 0, df 250, wjf 30, wdf 0, qty -4. Quantity has a
    // single column, so it keeps its sign.
    static Columns of(const Net& n)
    {
        return {std::max<qint64>(n.amt, 0), std::max<qint64>(-n.amt, 0), std::max<qint64>(n.fx, 0), std::max<qint64>(-n.fx, 0), n.qty};
    }
    // Adds side by side without netting again: rows of 100 debit and 40 credit give jf 100 and df
    // 40, not jf 60.
    Columns& operator+=(const Columns& o)
    {
        jf += o.jf;
        df += o.df;
        wjf += o.wjf;
        wdf += o.wdf;
        qty += o.qty;
        return *this;
    }
};

// For a leaf whose flags keep items, writeOpenings takes the figures from aux and ignores closing;
// for other leaves it uses closing.
struct Account {
    bool leaf = false;
    AuxFlags flags;
    bool customer = false; // the partner item is a customer (clientid), else a supplier (dcid)
    Net closing;
    std::map<AuxKey, Net> aux;
};

// The statement must contain :y for the year and give its number in the first column of the first
// row.
qint64 count(Connection& c, const QString& sql, int year)
{
    SqlQuery q(c, sql);
    q.bind(QStringLiteral("y"), year);
    return q.exec().scalar().toLongLong();
}

// Opening plus posted movement of the year, worked out twice: per account from ation_pz and
// Pz_AcBal, and per item combination from Pz_qc and Pz_AuxBal. Parents stay in the map with just
// their old opening, because writeOpenings needs their ids but sums their figures from the leaves.
std::map<QString, Account> closingBalances(Connection& c, int year)
{
    std::map<QString, Account> accounts;
    SqlQuery a(c,
               QStringLiteral("SELECT dataid, child, JF_PR00 - DF_PR00, wJF_PR00 - wDF_PR00, Qty00, JC_BM, JC_KH, JC_DW, JC_ZY, JC_Mtion "
                              "FROM ation_pz"));
    a.exec();
    while (a.next()) {
        Account& acc = accounts[a.value(0).toString()];
        acc.leaf = a.value(1).toInt() == 0;
        acc.closing = {a.value(2).toLongLong(), a.value(3).toLongLong(), a.value(4).toLongLong()};
        // JC_KH and JC_DW share the second flag, as the key has one partner slot. The customer
        // field remembers which column the partner belongs in; with both set, customer wins.
        acc.flags = {a.value(5).toInt() == 1, a.value(6).toInt() == 1 || a.value(7).toInt() == 1, a.value(8).toInt() == 1,
                     a.value(9).toInt() == 1};
        acc.customer = a.value(6).toInt() == 1;
    }
    SqlQuery m(c,
               QStringLiteral("SELECT acid, SUM(DrAmt - CrAmt), SUM(DrFx - CrFx), SUM(DrQty - CrQty) FROM Pz_AcBal "
                              "WHERE Year = :y AND Layer = 'P' GROUP BY acid"));
    m.bind(QStringLiteral("y"), year).exec();
    // Movement of an id that is not in the chart, or is not a leaf, is passed over.
    while (m.next())
        if (auto it = accounts.find(m.value(0).toString()); it != accounts.end() && it->second.leaf)
            it->second.closing += {m.value(1).toLongLong(), m.value(2).toLongLong(), m.value(3).toLongLong()};
    // The auxiliary rows: the openings per item combination plus the posted
    // movement of the same combination.
    SqlQuery o(c,
               QStringLiteral("SELECT acid, ddataid, dcid, clientid, zcid, mcid, JF_PR00 - DF_PR00, wJF_PR00 - wDF_PR00, qty FROM Pz_qc"));
    o.exec();
    while (o.next()) {
        auto it = accounts.find(o.value(0).toString());
        if (it == accounts.end() || !it->second.leaf || !it->second.flags.any())
            continue;
        // An opening row holds its partner in clientid or dcid; clientid is taken when it is
        // filled.
        const QString partner = o.value(3).toString().isEmpty() ? o.value(2).toString() : o.value(3).toString();
        const AuxKey key = it->second.flags.keyOf(o.value(1).toString(), partner, o.value(4).toString(), o.value(5).toString());
        // Opening rows that come to the same key are added together.
        it->second.aux[key] += {o.value(6).toLongLong(), o.value(7).toLongLong(), o.value(8).toLongLong()};
    }
    SqlQuery x(c,
               QStringLiteral(
                   "SELECT acid, proctid, dcid, zcid, McID, SUM(DrAmt - CrAmt), SUM(DrFx - CrFx), SUM(DrQty - CrQty) FROM Pz_AuxBal "
                   "WHERE Year = :y AND Layer = 'P' GROUP BY acid, proctid, dcid, zcid, McID"));
    x.bind(QStringLiteral("y"), year).exec();
    while (x.next()) {
        auto it = accounts.find(x.value(0).toString());
        if (it == accounts.end() || !it->second.leaf || !it->second.flags.any())
            continue;
        // This key is built straight from the columns, without keyOf. It meets the opening's key
        // only if the balance rows store their items in the shape keyOf gives; otherwise one
        // combination would split into two opening rows.
        const AuxKey key{x.value(1).toString(), x.value(2).toString(), x.value(3).toString(), x.value(4).toString()};
        it->second.aux[key] += {x.value(5).toLongLong(), x.value(6).toLongLong(), x.value(7).toLongLong()};
    }
    return accounts;
}

void writeOpenings(Connection& c, const std::map<QString, Account>& accounts)
{
    // The accounts must be read in full before this point, since closingBalances takes the old
    // openings from this table.
    c.execute(QStringLiteral("DELETE FROM Pz_qc"));
    SqlQuery row(c,
                 QStringLiteral("INSERT INTO Pz_qc (acid, ddataid, dcid, clientid, zcid, mcid, qty, JF_PR00, DF_PR00, wJF_PR00, wDF_PR00) "
                                "VALUES (:a, :dept, :sup, :cust, :emp, :proj, :q, :jf, :df, :wjf, :wdf)"));
    std::map<QString, Columns> columns; // every account, parents summed
    for (const auto& [acid, acc] : accounts) {
        if (!acc.leaf)
            continue;
        Columns own;
        if (acc.flags.any()) {
            // The account's row is the sum of its rows, as the opening entry keeps it.
            for (const auto& [key, net] : acc.aux) {
                if (net.isZero())
                    continue;
                const Columns r = Columns::of(net);
                own += r;
                // The partner returns to the column it belongs in and the other gets an empty
                // string, which is what closingBalances tests when it reads the rows at the next
                // close.
                const QString partner = key.dcid;
                row.bind(QStringLiteral("a"), acid)
                    .bind(QStringLiteral("dept"), key.proctid)
                    .bind(QStringLiteral("sup"), acc.customer ? QStringLiteral("") : partner)
                    .bind(QStringLiteral("cust"), acc.customer ? partner : QStringLiteral(""))
                    .bind(QStringLiteral("emp"), key.zcid)
                    .bind(QStringLiteral("proj"), key.mcid)
                    .bind(QStringLiteral("q"), r.qty)
                    .bind(QStringLiteral("jf"), r.jf)
                    .bind(QStringLiteral("df"), r.df)
                    .bind(QStringLiteral("wjf"), r.wjf)
                    .bind(QStringLiteral("wdf"), r.wdf)
                    .exec();
            }
        } else {
            own = Columns::of(acc.closing);
        }
        // Ids grow by five characters a level, so cutting five at a time walks up the tree. A leaf
        // with a 15-character id adds its columns to itself, to its 10-character parent and to the
        // 5-character account at the top.
        for (qsizetype len = acid.size(); len >= 5; len -= 5)
            columns[acid.left(len)] += own;
    }
    SqlQuery update(c,
                    QStringLiteral(
                        "UPDATE ation_pz SET JF_PR00 = :jf, DF_PR00 = :df, wJF_PR00 = :wjf, wDF_PR00 = :wdf, Qty00 = :q, JF_T00 = 0, "
                        "DF_T00 = 0, JFDF_T = 0, wJF_T00 = 0, wDF_T00 = 0, wJFDF_T = 0 WHERE dataid = :a"));
    for (const auto& [acid, acc] : accounts) {
        // An account with no figures, such as a parent without leaves, is written as zeros, so its
        // old opening does not survive.
        const Columns col = columns.count(acid) ? columns.at(acid) : Columns{};
        update.bind(QStringLiteral("jf"), col.jf)
            .bind(QStringLiteral("df"), col.df)
            .bind(QStringLiteral("wjf"), col.wjf)
            .bind(QStringLiteral("wdf"), col.wdf)
            .bind(QStringLiteral("q"), col.qty)
            .bind(QStringLiteral("a"), acid)
            .exec();
    }
}

// The period calendar one year on: each period keeps its days of the
// month, a period ending on a month's last day ends on it again (February),
// and each period starts the day after the one before ends.
void moveCalendar(Connection& c)
{
    struct Row {
        int period;
        QDate start, end;
    };
    // The periods are read completely before the first update, so the new dates are derived from
    // the old ones. The order by period is needed for chaining each start to the end before it.
    QList<Row> rows;
    SqlQuery q(c, QStringLiteral("SELECT period, StartDate, EndDate FROM B_Month_jc ORDER BY period"));
    q.exec();
    while (q.next())
        rows.append({q.value(0).toInt(), parseDate(q.value(1).toString()), parseDate(q.value(2).toString())});
    SqlQuery update(c, QStringLiteral("UPDATE B_Month_jc SET StartDate = :s, EndDate = :e, if_jxc = 0, if_cw = 0 WHERE period = :p"));
    QDate previousEnd;
    for (const Row& r : rows) {
        // Only the first period has no previous end and shifts its own start by a year.
        const QDate start = previousEnd.isValid() ? previousEnd.addDays(1) : r.start.addYears(1);
        QDate end = r.end.addYears(1);
        // An end on 28 February moves to the 29th when the next year is a leap year, and the
        // following period then starts on 1 March. An end on the 25th is left on the 25th.
        if (r.end.day() == r.end.daysInMonth())
            end = QDate(end.year(), end.month(), end.daysInMonth());
        update.bind(QStringLiteral("s"), dateText(start))
            .bind(QStringLiteral("e"), dateText(end))
            .bind(QStringLiteral("p"), r.period)
            .exec();
        previousEnd = end;
    }
}

// The new year's rates of each currency: the rate of period 12 for every
// period the new year has no rate for yet.
void carryRates(Connection& c, int year)
{
    // The year is the one being closed; a currency without a rate in its period 12 gets nothing
    // carried.
    SqlQuery q(c, QStringLiteral("SELECT Wbid, Rate, tzRate FROM Pz_Wbrate WHERE Year = :y AND Period = 12"));
    q.bind(QStringLiteral("y"), year).exec();
    QList<std::tuple<int, qint64, qint64>> rates;
    while (q.next())
        rates.append({q.value(0).toInt(), q.value(1).toLongLong(), q.value(2).toLongLong()});
    SqlQuery has(c, QStringLiteral("SELECT COUNT(*) FROM Pz_Wbrate WHERE Wbid = :w AND Year = :y AND Period = :p"));
    SqlQuery add(c, QStringLiteral("INSERT INTO Pz_Wbrate (Wbid, Year, Period, Rate, tzRate) VALUES (:w, :y, :p, :r, :t)"));
    for (const auto& [wbid, rate, tzRate] : rates)
        for (int p = 1; p <= 12; ++p) {
            // Rates already entered for the new year are kept. If just period 1 has one, periods 2
            // to 12 are filled.
            has.bind(QStringLiteral("w"), wbid).bind(QStringLiteral("y"), year + 1).bind(QStringLiteral("p"), p);
            if (has.exec().scalar().toLongLong() > 0)
                continue;
            add.bind(QStringLiteral("w"), wbid)
                .bind(QStringLiteral("y"), year + 1)
                .bind(QStringLiteral("p"), p)
                .bind(QStringLiteral("r"), rate)
                .bind(QStringLiteral("t"), tzRate)
                .exec();
        }
}

} // namespace

UncarriedAccount uncarriedProfitAndLoss(Connection& c, int year, int period)
{
    // Income (5) and expense (6) classes hold for every account below the
    // account they are given to.
    QList<std::pair<QString, QString>> profitAndLoss;
    // A class given to an account reaches its descendants by id prefix: one on 00005 covers the
    // leaf 0000500012. EXISTS lists a leaf once even when it and its parent both hold a class, and
    // the code order decides which account is reported first.
    SqlQuery pl(c,
                QStringLiteral(
                    "SELECT a.dataid, a.aCode, a.wh_mc FROM ation_pz a WHERE a.child = 0 AND EXISTS (SELECT 1 FROM Pz_szationlb s "
                    "WHERE s.SX_ID IN (5, 6) AND substr(a.dataid, 1, length(s.acid)) = s.acid) ORDER BY a.aCode"));
    pl.exec();
    while (pl.next())
        profitAndLoss.append({pl.value(0).toString(), pl.value(1).toString().trimmed() + u' ' + pl.value(2).toString().trimmed()});
    // The carry-forward books in fen: what it leaves of a balance with four
    // places (of vouchers entered so) is carried.
    Balances balances(c, year);
    for (const auto& [acid, label] : profitAndLoss)
        if (beyondHalfFen(balances.balEnd(acid, period, Layers::Posted)))
            return {acid, label};
    return {};
}

int yearCloseCheck(Connection& c)
{
    const int year = Calendar::load(c).year();
    // An open voucher is a saved one with both accte and Qxren_no empty. Prepared entries of year
    // 0 count against whichever year is being closed. This test comes first, so 162 is returned
    // even when a profit-and-loss balance also remains.
    if (count(c, QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE Draft = 2 AND Year = :y AND accte = '' AND Qxren_no = ''"), year) > 0
        || count(c,
                 QStringLiteral("SELECT COUNT(*) FROM pz_qsd_lead h WHERE h.Taken = 0 AND h.deled = 0 AND (h.Year = :y OR h.Year = 0) AND ")
                     + preparedEntryRoundsToAFenSql(),
                 year)
            > 0)
        return 162;
    return uncarriedProfitAndLoss(c, year, 12).isEmpty() ? 0 : 163;
}

void carryIntoNextYear(Connection& c)
{
    // Read once at the start, because the steps below need the closing year and "CurrentYear" is
    // overwritten near the end.
    const int year = Calendar::load(c).year();
    // Must come before the rebuild step, which clears the balance rows that the closing figures
    // are summed from.
    writeOpenings(c, closingBalances(c, year));
    auto set = [&](const char* name, const QString& v) { writeSysValue(c, QString::fromLatin1(name), v, SysValueSide::Finance); };
    set("OpenPeriod", QStringLiteral("1"));
    // The year's detail goes; "Period" follows "OpenPeriod".
    ledgerSystemRebuildStep(c, false);
    clearCashFlowMonths(c);
    moveCalendar(c);
    // Takes the closing year and adds the one itself, so it must not be given the new year.
    carryRates(c, year);
    set("CurrentYear", QString::number(year + 1));
    set("Period", QStringLiteral("1"));
    set("CheckOut12", QStringLiteral("0"));
}

} // namespace ledra::db::ledger

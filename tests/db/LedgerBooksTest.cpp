// Finance openings, the ledger's step of opening the books, the period
// calendar and the rebuild check of the maintained balances, on a real
// account set of each engine.
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Balances.h"
#include "db/ledger/Openings.h"
#include "db/ledger/Rebuild.h"
#include "db/ledger/Staging.h"
#include "db/ledger/VoucherWriter.h"
#include "support/BalanceCheck.h"
#include "support/LedgerBooks.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;
using namespace ledra::test::acct;

namespace {

// Runs the ledger against a freshly made account set on each engine, driving it through its
// stored-procedure names, its direct functions and plain SQL. A test builds the books, writes
// openings or vouchers, and compares the stored rows with hand-computed integers. Tests that build
// with false start before the books are open and set iniover to '1' themselves when they need the
// opened state. TearDown then checks the maintained balances against the vouchers once more, so a
// test that corrupts a balance row must repair it before it ends.
class LedgerBooks : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        // This has to come before anything is created: on a skipped engine set and c stay null,
        // which is what TearDown tests for.
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        set = std::make_unique<AccountSetFixture>(GetParam(), dir.file(QStringLiteral("db")));
        c = set->engine().connect(set->name());
    }
    void TearDown() override
    {
        // Runs after each test that got a connection, whatever the test itself asserted; an empty
        // report means no difference was found.
        if (c)
            EXPECT_EQ(balanceCheckReport(*c), "") << "the kept values differ from what the vouchers make";
    }
    void exec(const QString& sql, const QVariantList& values = {})
    {
        db::SqlQuery q(*c, sql);
        // Values bind by position to names counted from 1, so values[0] fills :p1 and values[1]
        // fills :p2.
        for (int i = 0; i < values.size(); ++i)
            q.bind(QStringLiteral("p%1").arg(i + 1), values[i]);
        q.exec();
    }
    qint64 scalar(const QString& sql, const QVariantList& values = {})
    {
        db::SqlQuery q(*c, sql);
        for (int i = 0; i < values.size(); ++i)
            q.bind(QStringLiteral("p%1").arg(i + 1), values[i]);
        // The first column of the result is read as an integer, which suits counts, ids, amounts
        // and numeric settings held as text.
        return q.exec().scalar().toLongLong();
    }
    // The leaf's openings through the opening procedure's "W".
    int writeOpening(const QString& acid, qint64 opening)
    {
        // Only the opening amount varies; the debit and credit totals go in as zero. The result is
        // the procedure's return value: 0 when stored, negative when refused.
        return runProcedure(*c, QStringLiteral("Pz_HQ_QCdata;1"),
                            {{QStringLiteral("@cMode"), QStringLiteral("W")},
                             {QStringLiteral("@Acid"), acid},
                             {QStringLiteral("@TTL00"), moneyText(opening)},
                             {QStringLiteral("@JF_TTotal"), QStringLiteral("0")},
                             {QStringLiteral("@DF_TTotal"), QStringLiteral("0")},
                             {QStringLiteral("@JFDF_T"), QStringLiteral("0")}})
            ->returnValue();
    }

    // The order of these members matters: they are destroyed from last to first, so the connection
    // closes before the account set goes, and the directory holding its files goes last.
    TempDir dir;
    std::unique_ptr<AccountSetFixture> set;
    std::unique_ptr<db::Connection> c;
};

} // namespace

// Walks the opening step through its refusals one at a time. Each block first removes the cause of
// the previous refusal, so that the returned code can be tied to a single condition.
TEST_P(LedgerBooks, OpeningStepNeedsBalancedOpeningsWithoutProfitAndLoss)
{
    buildLedgerBooks(*c, false);
    // The debit opening on 1001 and the credit opening on 2211 are equal, which is what lets the
    // step return 0 just below.
    EXPECT_EQ(writeOpening(k1001, 10000000), 0);
    EXPECT_EQ(writeOpening(k2211, 10000000), 0);
    EXPECT_EQ(db::ledger::ledgerOpeningStep(*c, 1), 0);
    EXPECT_EQ(db::ledger::ledgerOpeningStep(*c, 0), 0);
    // The parents hold the sums of their children.
    EXPECT_EQ(scalar(QStringLiteral("SELECT JF_PR00 FROM ation_pz WHERE dataid = '00001'")), 10000000);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DF_PR00 FROM ation_pz WHERE dataid = '00002'")), 10000000);

    // The debits stay at 10000000 while the credits drop to 9000000, so the step answers 4 for
    // unbalanced openings.
    EXPECT_EQ(writeOpening(k2211, 9000000), 0);
    EXPECT_EQ(db::ledger::ledgerOpeningStep(*c, 1), 4);
    // 6001 is kept by department: its opening is the department's row.
    auto incomeOpening = [&](const char* mode, qint64 id, qint64 opening) {
        // The outcome comes back in the @prm_AppCode output parameter, not in the return value. An
        // insert passes id 0; a delete passes the hsdataid of the row.
        return runProcedure(*c, QStringLiteral("Pz_Qc_ationcz;1"),
                            {{QStringLiteral("@prm_Mode"), QString::fromLatin1(mode)},
                             {QStringLiteral("@prm_hsdataid"), id},
                             {QStringLiteral("@prm_acid"), k6001},
                             {QStringLiteral("@prm_ddataid"), kD1},
                             {QStringLiteral("@prm_DF_PR00"), moneyText(opening)},
                             {QStringLiteral("@prm_AppCode"), 0}})
            ->value(u"@prm_AppCode")
            .toInt();
    };
    EXPECT_EQ(writeOpening(k6001, 1000000), -1); // not through the account's own row
    // This credit of 1000000 joins the 9000000 on 2211 and balances the 10000000 of debits again.
    // The 5 that follows therefore comes from the opening on an income account and not from a
    // difference in the totals.
    EXPECT_EQ(incomeOpening("I", 0, 1000000), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DF_PR00 FROM ation_pz WHERE dataid = :p1"), {k6001}), 1000000);
    EXPECT_EQ(db::ledger::ledgerOpeningStep(*c, 1), 5);
    // The row is found by account alone, which works because 6001 has just this one opening row.
    // With it gone and 2211 back at 10000000, the openings are balanced and free of profit and
    // loss, leaving the missing rate as the sole obstacle.
    EXPECT_EQ(incomeOpening("D", scalar(QStringLiteral("SELECT hsdataid FROM Pz_qc WHERE acid = :p1"), {k6001}), 0), 0);
    EXPECT_EQ(writeOpening(k2211, 10000000), 0);
    exec(QStringLiteral("DELETE FROM Pz_Wbrate"));
    EXPECT_EQ(db::ledger::ledgerOpeningStep(*c, 1), 6); // the dollar has no rate for the opening period

    // Once the books are open the openings are fixed.
    exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'iniover'"));
    // The refusal code -105 is the one the auxiliary rows and the calendar also give once iniover
    // is '1'.
    EXPECT_EQ(writeOpening(k1001, 5), -105);
    // With a voucher in the opened books, the step called with 0 no longer returns 0 as it did at
    // the start, but 3.
    EXPECT_EQ(saveVoucherDirect(*c, QStringLiteral("2026-01-05"), {{k1001, 10000, 0}, {k6601, 0, 10000}}) > 0, true);
    EXPECT_EQ(db::ledger::ledgerOpeningStep(*c, 0), 3);
}

// Auxiliary rows are the source of the account's opening here: each insert, update or delete must
// carry its effect up to the account and on to the parent.
TEST_P(LedgerBooks, AuxiliaryOpeningRowsAddUpToTheAccount)
{
    buildLedgerBooks(*c, false);
    // Sends one change of a client row of 1122 and returns the code from @prm_AppCode. Only the
    // debit opening is passed.
    auto row = [&](const char* mode, qint64 id, const QString& client, qint64 opening) {
        auto call = runProcedure(*c, QStringLiteral("Pz_Qc_ationcz;1"),
                                 {{QStringLiteral("@prm_Mode"), QString::fromLatin1(mode)},
                                  {QStringLiteral("@prm_hsdataid"), id},
                                  {QStringLiteral("@prm_acid"), k1122},
                                  {QStringLiteral("@prm_clientid"), client},
                                  {QStringLiteral("@prm_JF_PR00"), moneyText(opening)},
                                  {QStringLiteral("@prm_AppCode"), 0}});
        return call->value(u"@prm_AppCode").toInt();
    };
    EXPECT_EQ(row("I", 0, kC1, 10000000), 0);
    EXPECT_EQ(row("I", 0, kC2, 5000000), 0);
    // 10000000 for the first client and 5000000 for the second make 15000000, and the parent 00001
    // shows the same sum because no other account under it has an opening.
    EXPECT_EQ(scalar(QStringLiteral("SELECT JF_PR00 FROM ation_pz WHERE dataid = :p1"), {k1122}), 15000000);
    EXPECT_EQ(scalar(QStringLiteral("SELECT JF_PR00 FROM ation_pz WHERE dataid = '00001'")), 15000000);
    const qint64 second = scalar(QStringLiteral("SELECT hsdataid FROM Pz_qc WHERE clientid = :p1"), {kC2});
    // An update replaces the row's amount and must not add to it: 10000000 + 2000000 = 12000000,
    // where adding would give 17000000.
    EXPECT_EQ(row("U", second, kC2, 2000000), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT JF_PR00 FROM ation_pz WHERE dataid = :p1"), {k1122}), 12000000);
    db::ledger::Balances b(*c, 2026);
    // The four strings are the auxiliary dimensions, with the client in second place. The answer
    // is the first client's own 10000000, not the account's 12000000.
    EXPECT_EQ(b.open(k1122, {QString(), kC1, QString(), QString()}).jfPr00, 10000000);
    // The delete goes by the row id, so the client can be left null; the account falls back to the
    // first client's 10000000.
    EXPECT_EQ(row("D", second, QString(), 0), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT JF_PR00 FROM ation_pz WHERE dataid = :p1"), {k1122}), 10000000);
    // No row has this id, and an update of an unknown row is refused with -107 instead of
    // inserting one.
    EXPECT_EQ(row("U", 999999, kC2, 1), -107);
    exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'iniover'"));
    EXPECT_EQ(row("I", 0, kC2, 1), -105);
}

// A calendar is entered as a sequence: "D" starts it, "I" passes one period at a time, and "S"
// tells whether one is stored. Nothing reaches B_Month_jc until the twelfth period has been
// accepted.
TEST_P(LedgerBooks, CalendarIsStoredWholeOrNotAtAll)
{
    buildLedgerBooks(*c, false);
    auto period = [&](const char* mode, int n, const QString& start, const QString& end) {
        return runProcedure(*c, QStringLiteral("Pz_Zdymonth;1"),
                            {{QStringLiteral("@Period"), n},
                             {QStringLiteral("@StartDate"), start},
                             {QStringLiteral("@EndDate"), end},
                             {QStringLiteral("@sMode"), QString::fromLatin1(mode)},
                             {QStringLiteral("@lYear"), QStringLiteral("2026")}})
            ->returnValue();
    };
    EXPECT_EQ(period("S", 0, {}, {}), -1); // none stored yet
    // Periods closing on the 25th.
    EXPECT_EQ(period("D", 0, {}, {}), 0);
    QDate start(2026, 1, 1);
    for (int n = 1; n <= 12; ++n) {
        // Period 1 runs from 01-01 to 01-25, period 2 from 01-26 to 02-25, and so on; period 12
        // runs from 11-26 to the year's last day so that the whole year is covered.
        const QDate end = n == 12 ? QDate(2026, 12, 31) : QDate(2026, n, 25);
        EXPECT_EQ(period("I", n, start.toString(Qt::ISODate), end.toString(Qt::ISODate)), 0) << n;
        if (n < 12) {
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM B_Month_jc")), 0) << "stored before the twelfth";
        }
        // Each period must begin on the day after the previous one ends, or the insert is refused,
        // as the gap case further down shows.
        start = end.addDays(1);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM B_Month_jc")), 12);
    EXPECT_EQ(period("S", 0, {}, {}), 0);
    // The period of a date follows the calendar: 2026-01-28 is in period 2.
    auto pidorday = runProcedure(*c, QStringLiteral("X_HQ_Pidorday;1"),
                                 {{QStringLiteral("@lMode"), 2}, {QStringLiteral("@szBeginDate"), QStringLiteral("2026-01-28")}});
    EXPECT_EQ(pidorday->value(u"@lPeriod").toInt(), 2);
    // A gap refuses the calendar and keeps the stored one.
    EXPECT_EQ(period("D", 0, {}, {}), 0);
    EXPECT_EQ(period("I", 1, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31")), 0);
    // Period 1 of this entry ends on 01-31, so period 2 would have to start on 02-01. Starting on
    // 02-02 leaves one day in no period.
    EXPECT_EQ(period("I", 2, QStringLiteral("2026-02-02"), QStringLiteral("2026-02-28")), -1);
    // Only the first calendar has a period ending on this date, as the second entry ended January
    // on the 31st.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM B_Month_jc WHERE EndDate = '2026-01-25'")), 1);
    exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'iniover'"));
    EXPECT_EQ(period("D", 0, {}, {}), -105);
}

// The rebuild check finds a corrupted balance row exactly, and the repair
// rewrites it from the lines.
TEST_P(LedgerBooks, RebuildCheckFindsAndRepairsBalanceRows)
{
    buildLedgerBooks(*c);
    // The two vouchers fall in periods 1 and 2, so each account and period touched has exactly one
    // line. The expected line counts of 1 below rest on this.
    ASSERT_GT(saveVoucherDirect(*c, QStringLiteral("2026-01-05"), {{k1001, 1000000, 0}, {k6001, 0, 1000000, kD1}}), 0);
    ASSERT_GT(saveVoucherDirect(*c, QStringLiteral("2026-02-05"), {{k1122, 500000, 0, {}, kC1}, {k6001, 0, 500000, kD1}}), 0);
    EXPECT_EQ(ledgerFaults(*c), QStringList());

    // Three different kinds of damage: a wrong amount, a missing row and a wrong line count. The
    // stored debit becomes 1000000 + 10000 = 1010000.
    exec(QStringLiteral("UPDATE Pz_AcBal SET DrAmt = DrAmt + 10000 WHERE acid = :p1 AND Period = 1"), {k1001});
    exec(QStringLiteral("DELETE FROM Pz_AuxBal WHERE acid = :p1"), {k1122});
    // The count of lines the rows keep (what the voucher search counts a period by).
    exec(QStringLiteral("UPDATE Pz_AcBal SET Lines = Lines + 3 WHERE acid = :p1 AND Period = 2"), {k6001});
    const QList<db::ledger::BalanceDifference> found = db::ledger::checkBalances(*c, 2026);
    // The later lines index into the list, so a wrong size must end the test here. Their fixed
    // positions also rely on the order of the result: Pz_AcBal before Pz_AuxBal, and 1001 before
    // 6001.
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].table, "Pz_AcBal");
    // The key reads year, account, period and layer.
    EXPECT_EQ(found[0].key, QStringLiteral("2026|%1|1|U").arg(k1001));
    EXPECT_EQ(found[0].stored.drAmt, 1010000);
    EXPECT_EQ(found[0].computed.drAmt, 1000000);
    EXPECT_EQ(found[0].computed.lines, 1);
    EXPECT_EQ(found[1].key, QStringLiteral("2026|%1|2|U").arg(k6001));
    // One real line plus the 3 added gives 4. The amounts agree, so the line count alone is enough
    // to make a row a difference.
    EXPECT_EQ(found[1].stored.lines, 4);
    EXPECT_EQ(found[1].computed.lines, 1);
    EXPECT_EQ(found[1].stored.crAmt, found[1].computed.crAmt);
    EXPECT_EQ(found[2].table, "Pz_AuxBal");
    // An auxiliary key holds four dimension fields between account and period. Only the client is
    // set, in second place, and the others stay empty but keep their separators.
    EXPECT_EQ(found[2].key, QStringLiteral("2026|%1||%2|||2|U").arg(k1122, kC1));
    EXPECT_EQ(found[2].computed.drAmt, 500000);

    // The repair returns 4 although the check listed 3 differences, so its result must not be read
    // as the number of differences.
    EXPECT_EQ(inTransaction(*c, [&] { return db::ledger::repairBalances(*c, 2026); }), 4);
    EXPECT_EQ(ledgerFaults(*c), QStringList());
}

// A voucher of more lines than one insert statement takes, with custom
// items on two lines in the middle: the lines keep their order, each
// custom-item row stays with its line and the balances match the lines.
// A stored balance row of a period no line can have is still compared.
TEST_P(LedgerBooks, LongVoucherKeepsItsLineOrderAndCustomItems)
{
    buildLedgerBooks(*c);
    db::ledger::VoucherDraft d;
    d.header.date = QStringLiteral("2026-01-05");
    qint64 cash = 0;
    // Lines come in pairs of equal amount, an even index debiting 1001 and an odd one crediting
    // 6601. The pairs run from 10000 to 100000, so each side totals 10000 * (1 + 2 + ... + 10) =
    // 550000, which cash collects.
    for (int i = 0; i < 20; ++i) {
        db::ledger::VoucherLine l;
        const qint64 amount = 10000 * (i / 2 + 1);
        l.acid = i % 2 == 0 ? k1001 : k6601;
        (i % 2 == 0 ? l.dr : l.cr) = amount;
        cash += i % 2 == 0 ? amount : 0;
        if (i == 4 || i == 16)
            l.custom[0] = QStringLiteral("item %1").arg(i + 1);
        d.lines.append(l);
    }
    db::CallerInfo caller;
    caller.operatorId = kOperatorA;
    caller.loggedIn = true;
    // The id is taken in the same transaction that writes the voucher, so both are committed or
    // undone together.
    const db::ledger::WriteResult r = inTransaction(*c, [&] {
        d.id = db::ledger::takeVoucherId(*c);
        return db::ledger::VoucherWriter(*c, caller).create(d);
    });
    ASSERT_GT(r.code, 0) << r.message.toStdString();

    // Sorting by the row id instead of by LineNo is deliberate: it shows that ids were given out
    // in line order across the separate insert statements.
    db::SqlQuery lines(*c, QStringLiteral("SELECT LineNo, acid, JF_TTotal, DF_TTotal FROM Pz_sd WHERE dcode = :d ORDER BY dj_jlid"));
    lines.bind(QStringLiteral("d"), r.dcode).exec();
    int n = 0;
    while (lines.next()) {
        const int i = n++;
        EXPECT_EQ(lines.value(0).toInt(), i + 1);
        EXPECT_EQ(lines.value(1).toString(), d.lines[i].acid) << i;
        EXPECT_EQ(lines.value(2).toLongLong(), d.lines[i].dr) << i;
        EXPECT_EQ(lines.value(3).toLongLong(), d.lines[i].cr) << i;
    }
    EXPECT_EQ(n, 20);
    // The custom items are matched to their lines through dj_jlid, the link that would go wrong if
    // ids were assigned to the wrong lines.
    db::SqlQuery custom(*c,
                        QStringLiteral("SELECT l.LineNo, s.zdyxm1 FROM Pz_sdsup s JOIN Pz_sd l ON l.dj_jlid = s.dj_jlid "
                                       "WHERE s.dcode = :d ORDER BY l.LineNo"));
    custom.bind(QStringLiteral("d"), r.dcode).exec();
    QStringList items;
    while (custom.next())
        items.append(QStringLiteral("%1:%2").arg(custom.value(0).toInt()).arg(custom.value(1).toString()));
    EXPECT_EQ(items, (QStringList{QStringLiteral("5:item 5"), QStringLiteral("17:item 17")}));
    // This is the account's sole voucher in period 1, so its whole debit total must equal cash.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DrAmt FROM Pz_AcBal WHERE acid = :p1 AND Period = 1 AND Layer = 'U'"), {k1001}), cash);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CrAmt FROM Pz_AcBal WHERE acid = :p1 AND Period = 1 AND Layer = 'U'"), {k6601}), cash);
    EXPECT_EQ(ledgerFaults(*c), QStringList());

    // No voucher line stands behind this row, so it can only be found by reading the stored rows
    // as well as those computed from lines. Its computed side is then zero.
    exec(QStringLiteral("INSERT INTO Pz_AcBal (Year, acid, Period, Layer, DrAmt) VALUES (2026, :p1, 13, 'U', 5)"), {k6601});
    const QList<db::ledger::BalanceDifference> found = db::ledger::checkBalances(*c, 2026);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].key, QStringLiteral("2026|%1|13|U").arg(k6601));
    EXPECT_EQ(found[0].stored.drAmt, 5);
    EXPECT_EQ(found[0].computed.drAmt, 0);
    // The repair has to remove the effect of a row without lines too; otherwise the check in
    // TearDown would still report it.
    inTransaction(*c, [&] { return db::ledger::repairBalances(*c, 2026); });
    EXPECT_TRUE(db::ledger::checkBalances(*c, 2026).isEmpty()) << "the repair writes the rows from the lines";
}

TEST_P(LedgerBooks, SystemRebuildClearsTheVouchersAndOnRequestTheOpenings)
{
    buildLedgerBooks(*c, false);
    writeOpening(k1001, 4000000);
    writeOpening(k2211, 4000000);
    exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'iniover'"));
    ASSERT_GT(saveVoucherDirect(*c, QStringLiteral("2026-02-05"), {{k1001, 1000000, 0}, {k6001, 0, 1000000, kD1}}), 0);
    // The period is moved off 1 so that the rebuild's reset to 1 can be seen.
    exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2' WHERE SubName = 'Period'"));

    // With false, the vouchers and both balance tables are emptied but the openings stay.
    db::inTransaction(*c, [&] { db::ledger::ledgerSystemRebuildStep(*c, false); });
    for (const char* table : {"Pz_sd_lead", "Pz_sd", "Pz_AcBal", "Pz_AuxBal"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1StringView(table))), 0) << table;
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE SubName = 'Period'")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT JF_PR00 FROM ation_pz WHERE dataid = :p1"), {k1001}), 4000000);
    // The numbers start again at 1.
    const int again = saveVoucherDirect(*c, QStringLiteral("2026-01-05"), {{k1001, 1000000, 0}, {k6601, 0, 1000000}});
    EXPECT_EQ(scalar(QStringLiteral("SELECT pz_no FROM Pz_sd_lead WHERE dcode = :p1"), {again}), 1);

    db::inTransaction(*c, [&] { db::ledger::ledgerSystemRebuildStep(*c, true); });
    // No account may keep an opening on either side, so the parents' sums must have been cleared
    // along with the leaves.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ation_pz WHERE JF_PR00 <> 0 OR DF_PR00 <> 0")), 0);
    EXPECT_EQ(ledgerFaults(*c), QStringList());
}

// The readers over the maintained rows: a parent sums its children, the
// balance at a date takes whole periods and the lines of its own period.
TEST_P(LedgerBooks, BalancePrimitivesRollUpTheChart)
{
    buildLedgerBooks(*c, false);
    writeOpening(k1001, 4000000);
    writeOpening(k2211, 4000000);
    exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'iniover'"));
    ASSERT_GT(saveVoucherDirect(*c, QStringLiteral("2026-01-05"), {{k1001, 3000000, 0}, {k6601, 0, 3000000}}), 0);
    // The first line carries a foreign amount of 100000 beside its 1000000 debit; the roll-up to
    // 1002 is checked for both.
    ASSERT_GT(saveVoucherDirect(*c, QStringLiteral("2026-02-10"),
                                {{k100201, 1000000, 0, {}, {}, 100000, 0, 1000000000}, {k1001, 0, 1000000}}),
              0);
    ASSERT_GT(saveVoucherDirect(*c, QStringLiteral("2026-02-20"), {{k1001, 500000, 0}, {k6601, 0, 500000}}), 0);
    db::ledger::Balances b(*c, 2026);
    using db::ledger::Layers;
    // The vouchers are saved but not posted, so the same movement is 0 in the posted layer and
    // 3000000 once unposted vouchers are included.
    EXPECT_EQ(b.mov(k1001, 1, 1, Layers::Posted).drAmt, 0);
    EXPECT_EQ(b.mov(k1001, 1, 1, Layers::WithUnposted).drAmt, 3000000);
    EXPECT_EQ(b.balEnd(k1001, 2, Layers::WithUnposted), 4000000 + 3000000 - 1000000 + 500000);
    // The transfer of 1000000 from 1001 to 100201 stays under this parent and cancels out, leaving
    // 7500000 against 6500000 on 1001 alone.
    EXPECT_EQ(b.balEnd(QStringLiteral("00001"), 2, Layers::WithUnposted), 4000000 + 3000000 + 500000);
    EXPECT_EQ(b.mov(k1002, 2, 2, Layers::WithUnposted).drFx, 100000);
    // All of January counts, but in February only lines up to the 15th: the voucher of the 10th is
    // taken and that of the 20th is not, giving 6000000.
    EXPECT_EQ(b.atDate(k1001, QStringLiteral("2026-02-15"), Layers::WithUnposted), 4000000 + 3000000 - 1000000);
    // A date before the first period has no movement to add, so the answer is the opening.
    EXPECT_EQ(b.atDate(k1001, QStringLiteral("2025-12-31"), Layers::WithUnposted), 4000000);
    const auto rows = b.trialBalance(2, Layers::WithUnposted);
    // An account absent from the result yields an empty row, whose empty acid is what the last
    // check of this test looks for.
    auto rowOf = [&](const QString& acid) {
        for (const auto& r : rows)
            if (r.acid == acid)
                return r;
        return db::ledger::Balances::TrialRow{};
    };
    EXPECT_EQ(rowOf(k1002).periods[2].drAmt, 1000000);
    // Parents sum the two sides separately. The transfer leaves the credit of 1000000 standing
    // here, although it cancels in the parent's balance.
    EXPECT_EQ(rowOf(QStringLiteral("00001")).periods[2].crAmt, 1000000);
    EXPECT_EQ(rowOf(k100201).acid, QString()); // level 3 is below the asked level
}

// The tests defined further down are instantiated as well, because the framework gathers a suite's
// tests by name before it expands them. The labels become part of the test names, so they must
// differ between engines.
INSTANTIATE_TEST_SUITE_P(Engines, LedgerBooks, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

// The writer keeps what it reads besides the voucher (the books' state, the
// accounts, the options) with the connection between saves: every change
// of it, by another connection, by this one, or undone by a rollback, is
// seen by the next save.
TEST_P(LedgerBooks, SaveSeesEveryChangeOfWhatTheWriterKeeps)
{
    buildLedgerBooks(*c);
    std::unique_ptr<db::Connection> other = set->engine().connect(set->name());
    // Goes the full way of a save: a draft header, two draft lines, then the procedure that turns
    // the draft into a voucher. It returns "saved" or the error message, so a test can tell one
    // refusal from another.
    auto save = [&](const QString& debit) {
        const qint64 draft = runProcedure(*c, QStringLiteral("Pz_insert_sd_lead;1"),
                                          headerInputs(QStringLiteral("2026-01-10"), 1, 0, QString()))
                                 ->returnValue();
        for (const TestLine& l : {TestLine{debit, 1000000, 0}, TestLine{k1001, 0, 1000000}})
            runProcedure(*c, QStringLiteral("Pz_insert_cddraft"), lineInputs(draft, QStringLiteral("2026-01-10"), l));
        const auto call =
            runProcedure(*c, QStringLiteral("Pz_Createbill;1"),
                         {{QStringLiteral("@ndcode"), draft}, {QStringLiteral("@nMS_zt"), 5}, {QStringLiteral("@nOrigindcode"), 0}});
        return call->returnValue() > 0 ? QStringLiteral("saved") : call->value(u"@errormessage").toString();
    };
    const QString accountGone = QString::fromUtf8("第1行科目不存在、已停用或不是明细科目，不能保存。");
    // The text says that the voucher's accounting period is already closed.
    const QString periodClosed = QString::fromUtf8("凭证所在的会计期间已经结账，不能保存。");
    auto onOther = [&](const QString& sql) { db::SqlQuery(*other, sql).exec(); };
    auto onThis = [&](const QString& sql) { db::SqlQuery(*c, sql).exec(); };
    const QString setDeleted = QStringLiteral("UPDATE ation_pz SET deled = 1 WHERE dataid = '%1'").arg(k6601);
    const QString setUsable = QStringLiteral("UPDATE ation_pz SET deled = 0 WHERE dataid = '%1'").arg(k6601);
    // Moving the current period to 2 closes period 1, where the vouchers of 2026-01-10 belong.
    const QString closePeriod = QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2' WHERE SubName = 'Period'");
    const QString openPeriod = QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'Period'");

    ASSERT_EQ(save(k6601), QStringLiteral("saved"));
    onOther(setDeleted);
    EXPECT_EQ(save(k6601), accountGone) << "an account deleted by another connection";
    onOther(setUsable);
    EXPECT_EQ(save(k6601), QStringLiteral("saved")) << "the account usable again";
    onThis(closePeriod);
    EXPECT_EQ(save(k6601), periodClosed) << "the period closed on this connection";
    onThis(openPeriod);
    EXPECT_EQ(save(k6601), QStringLiteral("saved"));

    // Read and kept inside a transaction that is then rolled back: the
    // next save reads the account again.
    c->beginTransaction();
    onThis(setDeleted);
    // This save makes the writer read the deleted state while the transaction is open. If that
    // reading outlived the rollback, the save after it would be refused wrongly.
    EXPECT_EQ(save(k6601), accountGone);
    EXPECT_EQ(save(k2211), QStringLiteral("saved"));
    c->rollbackTransaction();
    EXPECT_EQ(save(k6601), QStringLiteral("saved")) << "the deletion was rolled back";
    // Six saves on 6601 and one on 2211 cannot all count: four on 6601 succeeded outside the
    // transaction, the refused ones made no voucher, and the one on 2211 was rolled back.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE Draft = 2")), 4);
    EXPECT_EQ(ledgerFaults(*c), QStringList());
}

// A block of voucher ids taken inside a transaction that is rolled back
// went back to the counter: the session must not hand out ids from it once
// another session may have taken the same block.
TEST_P(LedgerBooks, IdsOfARolledBackBlockAreNotHandedOutAgain)
{
    buildLedgerBooks(*c);
    std::unique_ptr<db::Connection> other = set->engine().connect(set->name());
    c->beginTransaction();
    // Only the first id of the block is used, so the session would still have the rest in hand
    // when the rollback returns the block to the counter.
    const qint64 taken = db::ledger::takeVoucherId(*c);
    EXPECT_GT(taken, 0);
    c->rollbackTransaction();
    const qint64 othersFirst = inTransaction(*other, [&] { return db::ledger::takeVoucherId(*other); });
    // The counter holds the last id given out, which after the other session's commit is the end
    // of its block.
    const qint64 othersLast = scalar(QStringLiteral("SELECT LastId FROM Pz_Seq WHERE SeqName = 'voucher'"));
    const qint64 next = inTransaction(*c, [&] { return db::ledger::takeVoucherId(*c); });
    // If the first session went on from its rolled-back block, its next id would be taken + 1,
    // inside the block the other session now owns. Either side of that range is accepted, so the
    // test does not depend on the block size.
    EXPECT_TRUE(next < othersFirst || next > othersLast)
        << next << " lies in the other session's block " << othersFirst << ".." << othersLast;
    // Committed blocks are kept: the next id follows on.
    EXPECT_EQ(inTransaction(*c, [&] { return db::ledger::takeVoucherId(*c); }), next + 1);
}

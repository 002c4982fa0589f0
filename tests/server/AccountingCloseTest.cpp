// The accounting period's close and reopen ("Pz_JC_out") through a real
// server on both engines: its refusals in their order, each leaving the
// period as it was; what a close writes (the period, its mark, the
// cash-flow items' snapshot) and what it forbids afterwards; the reopen
// with its refusals; twelve periods closed and the year closed ("X_NJC")
// with the closing balances as the new year's openings.
#include "LedgerFixture.h"
#include "support/BalanceCheck.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ledra;
using namespace ledra::test;
using namespace ledra::test::acct;

namespace {

// Amounts are whole units of 0.0001, so 1,000.00 is 10,000,000 units and one fen (0.01) is 100.
// k400 is k1000 less k600, the month's profit: carryProfitAndLoss needs exactly that on 4103 for
// its voucher to balance.
constexpr qint64 k1000 = 10000000; // 1,000.00 in money units
constexpr qint64 k600 = 6000000;
constexpr qint64 k400 = 4000000;

// gtest makes a new fixture object for each test and engine, so every test starts its own server
// and account set and none sees the period another one left.
class AccountingClose : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        // On a skip SetUp ends here with db still null, and gtest nevertheless runs TearDown; that
        // is why TearDown asks for db before it uses it.
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        db = std::make_unique<AccountSetDb>(*server, GetParam());
        buildLedgerBooks(*db);
        manager = openSession(*server, kManager);
        a = openSession(*server, kOperatorA, kPasswordA);
        b = openSession(*server, kOperatorB, kPasswordB);
        // The trade side is at its year's end: only the ledger is walked here.
        value("JxcPeriod", "12");
        // The trade side's JxcPeriod and EndState take part in the close's answer -145: the
        // refusal table gets it in period 12 with "out" here instead of "in".
        value("EndState", "in");
    }
    void TearDown() override
    {
        // Runs after each test that got as far as an account set, so a test that writes balances
        // or vouchers by hand must leave the kept values agreeing with the vouchers, or it fails
        // here.
        if (db) {
            EXPECT_EQ(balanceCheckReport(db->c()), "") << "the kept values differ from what the vouchers make";
        }
    }
    // Works as an insert-or-replace: the name is removed from both tables in any spelling, then
    // one row goes into Xb_xtdata_cw. Without the delete a "period" beside a "Period" would leave
    // the reader below two rows that match its lower-cased name.
    void value(const char* name, const char* v)
    {
        for (const char* table : {"SysData", "Xb_xtdata_cw"})
            db->exec(QStringLiteral("DELETE FROM %1 WHERE lower(SubName) = :p1").arg(QLatin1StringView(table)),
                     {QString::fromLatin1(name).toLower()});
        db->exec(QStringLiteral("INSERT INTO Xb_xtdata_cw (SubName, SubValue) VALUES (:p1, :p2)"),
                 {QString::fromLatin1(name), QString::fromLatin1(v)});
    }
    // Reads straight from the table, past the server's procedures, and finds the name in any case.
    // Surrounding spaces are cut, so a padded "1 " still equals "1".
    QString value(const char* name)
    {
        return db
            ->scalar(QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = :p1"), {QString::fromLatin1(name).toLower()})
            .toString()
            .trimmed();
    }
    // Sets the switch in the table directly, so the rules of the option procedures do not apply.
    // It is an UPDATE only: a conid without a row changes nothing and reports nothing.
    void option(int conid, bool on) { db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = :p1 WHERE conid = :p2"), {on ? 1 : 0, conid}); }
    // What cannot be read as a number becomes 0, SQL's NULL among it, so an expected 0 does not
    // tell a missing value from a stored zero.
    qint64 scalar(const QString& sql, const QVariantList& args = {}) { return db->scalar(sql, args).toLongLong(); }

    // Mode "C" closes the current period, "U" reopens the last closed one. The answer is 0 on
    // success and a negative number for a refusal. Without a session the manager calls, so rights
    // do not enter into it.
    int jcOut(const char* mode, ServerConnection* s = nullptr)
    {
        return execProc(s ? *s : *manager, QStringLiteral("Pz_JC_out;1"), pairs({{QStringLiteral("@cMode"), QString::fromLatin1(mode)}}))
            .result.toInt();
    }
    // Unlike the period's close this one tells its refusals by positive numbers, 162, 163 and 165
    // in the tests below; 0 means the new year is open.
    int closeYear() { return execProc(*manager, QStringLiteral("X_NJC"), pairs({{QStringLiteral("@lMode"), 0}})).result.toInt(); }
    // Audits the one voucher named by its code, with both dates left empty. Operator B does it,
    // whereas the vouchers are saved in A's session, so the one who enters and the one who audits
    // differ. 0 is success.
    int audit(qint64 dcode)
    {
        return execProc(*b, QStringLiteral("Pz_HQ_JC;1"),
                        pairs({{QStringLiteral("@cMode"), QStringLiteral("O")},
                               {QStringLiteral("@ldcode"), dcode},
                               {QStringLiteral("@StartDate"), QString()},
                               {QStringLiteral("@endDate"), QString()},
                               {QStringLiteral("@Op_ID"), kOperatorB},
                               {QStringLiteral("@IF_DJSH"), QString()}}))
            .result.toInt();
    }
    // Posts (1) or unposts (0) the current period's vouchers.
    int keep(int mode)
    {
        // The count of vouchers comes back in an output parameter, not as the call's result: it is
        // picked as @Prm_VchRow from the third argument returned. One audited voucher waiting
        // gives 1.
        const CallResult r = execProc(*b, QStringLiteral("Pz_Keep_Accounts"), keepAccountsInputs(mode));
        return packetValue(r.args.at(2), QStringLiteral("@Prm_VchRow")).toInt();
    }
    // The order is fixed: save, audit, post. Posting works on the current period as a whole, so
    // the date must lie in that period. The checks are EXPECTs, so after a failure the test goes
    // on with whatever code the save returned.
    qint64 saveAndPost(const QString& date, const QList<TestLine>& lines)
    {
        const SaveAnswer r = saveVoucher(*a, date, lines);
        EXPECT_GT(r.code, 0) << r.message.toStdString();
        EXPECT_EQ(audit(r.code), 0);
        EXPECT_GE(keep(1), 1);
        return r.code;
    }
    // A month of business: income 1,000.00 and expense 600.00 against cash.
    void business(const QString& date)
    {
        // Each voucher balances by itself: 1,000.00 debit cash against 6001, then 600.00 debit
        // 6601 against cash. Cash grows by 400.00 a month, which the twelve-month test adds up.
        saveAndPost(date, {{k1001, k1000, 0}, {k6001, 0, k1000, kD1}});
        saveAndPost(date, {{k6601, k600, 0}, {k1001, 0, k600}});
    }
    // The month's income and expense carried to the year's profit.
    void carryProfitAndLoss(const QString& date) { saveAndPost(date, {{k6001, k1000, 0, kD1}, {k6601, 0, k600}, {k4103, 0, k400}}); }
    // Without calendar() there is no row to read and the answer is 0, the same as for an open
    // period, so a test that relies on the mark must fill the calendar first.
    int ifCw(int period) { return int(scalar(QStringLiteral("SELECT if_cw FROM B_Month_jc WHERE period = :p1"), {period})); }
    void calendar()
    {
        for (int p = 1; p <= 12; ++p) {
            // The last day is the first of the next month less one day, which suits every month's
            // length: February gives 2026-03-01 less one, 2026-02-28, and December crosses the
            // year to 2027-01-01 and back to 2026-12-31.
            const QDate first(2026, p, 1);
            db->exec(QStringLiteral("INSERT INTO B_Month_jc (period, StartDate, EndDate, if_jxc, if_cw) VALUES (:p1, :p2, :p3, 0, 0)"),
                     {p, first.toString(Qt::ISODate), first.addMonths(1).addDays(-1).toString(Qt::ISODate)});
        }
    }
    static QString monthDay(int month, int day) { return QDate(2026, month, day).toString(Qt::ISODate); }

    // Members are destroyed in reverse order: first the sessions, then the account set, last the
    // server they all depend on. Keep the server declared first.
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<AccountSetDb> db;
    std::unique_ptr<ServerConnection> a, b, manager;
};

} // namespace

// January: each refusal in its turn, then the close with what it writes and
// forbids; the reopen refused while February has a posted voucher.
TEST_P(AccountingClose, ClosesJanuaryAndReopensItWhenFebruaryIsUnposted)
{
    calendar();
    // Saved with saveVoucher and not with saveAndPost, so that the voucher stays unaudited and
    // unposted for the first refusal.
    const SaveAnswer unposted = saveVoucher(*a, monthDay(1, 5), {{k1001, k1000, 0}, {k6001, 0, k1000, kD1}});
    ASSERT_GT(unposted.code, 0);
    EXPECT_EQ(jcOut("C"), -123) << "an unposted voucher";
    ASSERT_EQ(audit(unposted.code), 0);
    ASSERT_EQ(keep(1), 1);
    saveAndPost(monthDay(1, 6), {{k6601, k600, 0}, {k1001, 0, k600}});
    // Both vouchers are posted now, so the unposted one no longer stands in the way; 6001 still
    // holds 1,000.00 and 6601 still 600.00, and that is what the close objects to.
    EXPECT_EQ(jcOut("C"), -125) << "income and expense not carried forward";
    EXPECT_EQ(value("Period"), "1");
    // Debits 6001 with 1,000.00 and credits 6601 with 600.00 and 4103 with 400.00, after which
    // both income and expense stand at zero and the close may go on.
    carryProfitAndLoss(monthDay(1, 31));
    // Cash-flow item 01 got an inflow of 500.00 allocated in January.
    db->exec(QStringLiteral("INSERT INTO pz_ql_lx (aCode, Name, child) VALUES ('01', '销售商品收到的现金', 0)"));
    const qint64 item = scalar(QStringLiteral("SELECT Id FROM pz_ql_lx WHERE aCode = '01'"));
    // Written past the server and tied to the voucher of 5 January by its code; the row's Year and
    // Period place it in the month about to be closed.
    db->exec(QStringLiteral("INSERT INTO pz_sd_ql (cwPz_id, dataid, Input, Output, Date, Year, Period) VALUES (:p1, :p2, 5000000, 0, "
                            "'2026-01-05', 2026, 1)"),
             {unposted.code, item});

    // An ASSERT, since all that follows needs January closed and February current.
    ASSERT_EQ(jcOut("C"), 0);
    EXPECT_EQ(value("Period"), "2");
    EXPECT_EQ(ifCw(1), 1);
    EXPECT_EQ(ifCw(2), 0);
    // The snapshot holds the allocation made above: January's Input of 5,000,000 units, 500.00,
    // now stands on the item itself.
    EXPECT_EQ(scalar(QStringLiteral("SELECT JF_PRT01 FROM pz_ql_lx WHERE Id = :p1"), {item}), 5000000);
    // The same lines were accepted for 5 January before the close; only the closed month makes the
    // difference, and the save answers -2 with a message.
    const SaveAnswer late = saveVoucher(*a, monthDay(1, 10), {{k1001, k1000, 0}, {k6001, 0, k1000, kD1}});
    EXPECT_EQ(late.code, -2);
    EXPECT_EQ(late.message, QStringLiteral("凭证所在的会计期间已经结账，不能保存。"));

    const qint64 february = saveAndPost(monthDay(2, 3), {{k6601, k600, 0}, {k1001, 0, k600}});
    EXPECT_EQ(jcOut("U"), -500) << "a posted voucher in February";
    EXPECT_EQ(value("Period"), "2");
    // Unposting is enough to let January be reopened: the February voucher itself stays saved,
    // only its posting is taken back.
    ASSERT_EQ(keep(0), 1);
    ASSERT_EQ(jcOut("U"), 0);
    EXPECT_EQ(value("Period"), "1");
    EXPECT_EQ(ifCw(1), 0);
    EXPECT_GT(february, 0);
    EXPECT_EQ(ledgerFaults(*db), QStringList());
}

// Each refusal of the close and of the reopen, the state it needs, and
// that the period stays where it was.
TEST_P(AccountingClose, EachRefusalLeavesThePeriodAsItWas)
{
    // arrange holds only what departs from the common state that the loop below sets up before
    // each case; expected is the answer of jcOut in the given mode.
    struct Case {
        const char* what;
        const char* mode;
        std::function<void()> arrange;
        int expected;
    };
    const Case cases[] = {
        {"not opened", "C", [&] { value("iniover", "0"); }, -127},
        {"not opened (reopen)", "U", [&] { value("iniover", ""); }, -127},
        {"the year's last period closed", "C", [&] { value("Period", "12"), value("CheckOut12", "1"); }, -179},
        {"linked cost modes, trade at the same period", "C", [&] { value("usesamecostmode", "0"), value("JxcPeriod", "1"); }, -145},
        {"linked cost modes, December not carried forward", "C",
         [&] { value("usesamecostmode", "0"), value("Period", "12"), value("EndState", "out"); }, -145},
        {"a bill's prepared voucher not taken", "C",
         [&] {
             // One line of 100 units, a single fen, in the period to be closed is enough to hold
             // the close while JXCAndCW is "0".
             value("JXCAndCW", "0");
             db->exec(QStringLiteral("INSERT INTO pz_qsd_lead (qdcode, Year, MS_zt, Origindcode, billstyle, Date, Period) VALUES "
                                     "(1, 2026, 1, 77, 11, '2026-01-20', 1)"));
             db->exec(QStringLiteral("INSERT INTO pz_qsd (qdcode, LineNo, acid, JF_Ttotal) VALUES (1, 1, :p1, 100)"), {k1122});
         },
         -146},
        {"the first period", "U", [] {}, -128},
        {"the opening period", "U", [&] { value("OpenPeriod", "3"), value("Period", "3"); }, -167},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has changed some of these values, so they are all put back first; otherwise
        // the "iniover" of the opening cases would still hold in the later ones. The leading
        // std::pair gives the list its element type, which lets the other entries be plain braces.
        for (const auto& [name, v] : {std::pair{"iniover", "1"},
                                      {"Period", "1"},
                                      {"OpenPeriod", "1"},
                                      {"CheckOut12", "0"},
                                      {"usesamecostmode", "3"},
                                      {"JXCAndCW", "1"},
                                      {"JxcPeriod", "12"},
                                      {"EndState", "in"}})
            value(name, v);
        db->exec(QStringLiteral("DELETE FROM pz_qsd"));
        db->exec(QStringLiteral("DELETE FROM pz_qsd_lead"));
        c.arrange();
        // Read after arrange, because some cases move the period or set the year's mark
        // themselves; the refusal has to keep that arranged state, not the common one.
        const QString period = value("Period"), checkOut12 = value("CheckOut12");
        EXPECT_EQ(jcOut(c.mode), c.expected);
        EXPECT_EQ(value("Period"), period);
        EXPECT_EQ(value("CheckOut12"), checkOut12);
    }
}

// Close and reopen have a right each: the clerk starts with neither, gets the one for closing and
// can then close but still not reopen. A refused right comes as an error text, not as one of the
// negative answers.
TEST_P(AccountingClose, NeedsTheRightOfItsMode)
{
    const QString clerk = QStringLiteral("0000000009"), password = QStringLiteral("clerk-Pass 9");
    db->addOperator(clerk, QStringLiteral("009"), QStringLiteral("出纳"), password);
    auto other = openSession(*server, clerk, password);
    auto call = [&](const char* mode) {
        return refusal(*other, u"ExecuteProc",
                       {QStringLiteral("Pz_JC_out;1"), pairs({{QStringLiteral("@cMode"), QString::fromLatin1(mode)}}), QVariant()});
    };
    EXPECT_EQ(call("C"), QStringLiteral("您没有使用「期末结账」的权限。"));
    // Granted while the clerk's session is already open; the next call in the same session
    // succeeds, so the right is looked up per call and not kept from the log-in.
    db->grant(clerk, 3452);
    EXPECT_EQ(jcOut("C", other.get()), 0);
    EXPECT_EQ(value("Period"), "2");
    EXPECT_EQ(call("U"), QStringLiteral("您没有使用「反结账」的权限。"));
    EXPECT_EQ(value("Period"), "2");
    // A mode other than the two known ones is refused even to the manager. Only the presence of a
    // message is checked, not its words.
    EXPECT_FALSE(refusal(*manager, u"ExecuteProc",
                         {QStringLiteral("Pz_JC_out;1"), pairs({{QStringLiteral("@cMode"), QStringLiteral("X")}}), QVariant()})
                     .isEmpty());
}

// Once the books are opened their periods move only through the closes:
// every system-value procedure refuses "period" and "JxcPeriod" (in any
// case) and keeps the value; before the opening the set-up writes them.
TEST_P(AccountingClose, TheSystemValueProceduresLeaveThePeriodsOfOpenedBooks)
{
    const char* procedures[] = {"SetSysValue;1", "X_SET_sysvalue1;1", "X_SET_sysvalue1CW;1"};
    // Gives the error text of the write, or an empty string when the server accepted it.
    auto write = [&](const char* procedure, const char* name, const char* v) {
        return refusal(*manager, u"ExecuteProc",
                       {QString::fromLatin1(procedure),
                        pairs(
                            {{QStringLiteral("@szName"), QString::fromLatin1(name)}, {QStringLiteral("@szValue"), QString::fromLatin1(v)}}),
                        QVariant()});
    };
    for (const char* procedure : procedures) {
        for (const char* name : {"period", "Period", "JxcPeriod", "jxcperiod"}) {
            SCOPED_TRACE(std::string(procedure) + " " + name);
            // The message repeats the name in the spelling the client sent, so "jxcperiod" comes
            // back in lower case although the value is the same one.
            EXPECT_EQ(write(procedure, name, "5"),
                      QStringLiteral("账套已经启用，%1 只能由期末结账和反结账改变。").arg(QString::fromLatin1(name)));
        }
    }
    EXPECT_EQ(value("Period"), "1");
    EXPECT_EQ(value("JxcPeriod"), "12");
    // CheckOut12 has a refusal of its own, worded for values that a client may not write, and not
    // the one for the periods.
    EXPECT_EQ(write("X_SET_sysvalue1CW;1", "CheckOut12", "0"), QStringLiteral("系统值 CheckOut12 不能由客户端修改。"));
    EXPECT_EQ(jcOut("C"), 0) << "the close still moves it";
    EXPECT_EQ(value("Period"), "2");

    // Taking back the opening turns the same calls into accepted ones. Before them Period is 2 and
    // JxcPeriod 12, so the 4 read at the end can only come from these writes.
    value("iniover", "0");
    for (const char* procedure : procedures) {
        SCOPED_TRACE(procedure);
        EXPECT_EQ(write(procedure, "period", "4"), QString());
        EXPECT_EQ(write(procedure, "JxcPeriod", "4"), QString());
    }
    EXPECT_EQ(value("Period"), "4");
    EXPECT_EQ(value("JxcPeriod"), "4");
}

// Twelve months of business, each carried forward and closed; December
// reopened and closed again; the year closed into 2027's openings.
TEST_P(AccountingClose, TwelvePeriodsClosedThenTheYear)
{
    // The marks checked through ifCw need the calendar's rows, and so does their sum after the
    // year's close.
    calendar();
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        business(monthDay(month, 10));
        // Asked for in each round before the month's close. In the twelfth the period is 12
        // already and the answer is still 165, because December has not been closed.
        EXPECT_EQ(closeYear(), 165) << "the year is not at its end";
        carryProfitAndLoss(monthDay(month, 28));
        ASSERT_EQ(jcOut("C"), 0);
        EXPECT_EQ(ifCw(month), 1);
        // The period stops at 12: closing November gives 12, and closing December leaves 12 and
        // not 13. Only CheckOut12 tells a closed December from an open one.
        EXPECT_EQ(value("Period"), QString::number(std::min(month + 1, 12)));
    }
    EXPECT_EQ(value("CheckOut12"), "1");
    EXPECT_EQ(jcOut("C"), -179);
    // 1001: 12 × (1,000.00 − 600.00); 4103 the same on its credit side.
    const qint64 cash = 12 * k400;
    // Reopening December takes back its marks and leaves the period at 12, whereas reopening
    // January moved the period from 2 to 1. The year close is refused again until December is
    // closed a second time.
    ASSERT_EQ(jcOut("U"), 0);
    EXPECT_EQ(value("CheckOut12"), "0");
    EXPECT_EQ(value("Period"), "12");
    EXPECT_EQ(ifCw(12), 0);
    EXPECT_EQ(closeYear(), 165);
    ASSERT_EQ(jcOut("C"), 0);

    ASSERT_EQ(closeYear(), 0);
    EXPECT_EQ(value("CurrentYear"), "2027");
    EXPECT_EQ(value("Period"), "1");
    EXPECT_EQ(value("CheckOut12"), "0");
    EXPECT_EQ(scalar(QStringLiteral("SELECT JF_PR00 FROM ation_pz WHERE dataid = :p1"), {k1001}), cash);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DF_PR00 FROM ation_pz WHERE dataid = :p1"), {k4103}), cash);
    EXPECT_EQ(scalar(QStringLiteral("SELECT JF_PR00 + DF_PR00 FROM ation_pz WHERE dataid IN (:p1, :p2)"), {k6001, k6601}), 0);
    // The old year's voucher heads are gone after the year's close; what they amounted to lives on
    // only in the openings checked above.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead")), 0);
    // All twelve period marks are cleared, so the new year's periods start open.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(if_cw) FROM B_Month_jc")), 0);
    // Limited to accounts without children, since a parent holding its children's sums would count
    // them twice. Debits less credits must come to nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(JF_PR00 - DF_PR00) FROM ation_pz WHERE child = 0")), 0) << "2027 opens balanced";
    EXPECT_EQ(ledgerFaults(*db, 2027), QStringList());
}

// The year close refuses while a voucher is unposted (162) and while an
// income or expense account keeps a posted balance (163).
TEST_P(AccountingClose, TheYearCloseWaitsForPostingAndCarryForward)
{
    // Jumps straight to December instead of closing eleven months, since only the year's end
    // matters here.
    value("Period", "12");
    const SaveAnswer income = saveVoucher(*a, monthDay(12, 5), {{k1001, k1000, 0}, {k6001, 0, k1000, kD1}});
    ASSERT_GT(income.code, 0);
    option(73, true); // the close lets the balance stay; the year close does not
    // Set by hand, as the real close would refuse the unposted voucher. Without the mark the year
    // close would answer 165 and not reach the 162 wanted here.
    value("CheckOut12", "1");
    EXPECT_EQ(closeYear(), 162);
    // The mark is taken back so that December can be closed properly; a close with it set answers
    // -179.
    value("CheckOut12", "0");
    ASSERT_EQ(audit(income.code), 0);
    ASSERT_EQ(keep(1), 1);
    ASSERT_EQ(jcOut("C"), 0);
    EXPECT_EQ(value("CheckOut12"), "1");
    // Posting is done, yet 6001 still has its 1,000.00 in credit because nothing was carried to
    // 4103. Option 73 let the period's close pass; the year close does not heed it.
    EXPECT_EQ(closeYear(), 163);
    EXPECT_EQ(value("CurrentYear"), "2026");
}

// A bill's prepared entry whose lines all round to nothing in fen can
// never become a voucher: neither close waits for it; from half a fen on
// both do.
TEST_P(AccountingClose, AnEntryThatRoundsToNothingInFenHoldsNeitherClose)
{
    value("JXCAndCW", "0");
    // Puts one prepared entry, debit and credit of the same amount, in place of the former one;
    // the deletes are needed because qdcode 1 is used again each time. The date and period follow
    // the current Period, so set that before calling this.
    auto entry = [&](qint64 units) {
        db->exec(QStringLiteral("DELETE FROM pz_qsd"));
        db->exec(QStringLiteral("DELETE FROM pz_qsd_lead"));
        db->exec(QStringLiteral("INSERT INTO pz_qsd_lead (qdcode, Year, MS_zt, Origindcode, billstyle, Date, Period) VALUES "
                                "(1, 2026, 1, 77, 11, :p1, :p2)"),
                 {monthDay(std::stoi(value("Period").toStdString()), 20), value("Period")});
        db->exec(QStringLiteral("INSERT INTO pz_qsd (qdcode, LineNo, acid, JF_Ttotal) VALUES (1, 1, :p1, :p2)"), {k1122, units});
        db->exec(QStringLiteral("INSERT INTO pz_qsd (qdcode, LineNo, acid, DF_Ttotal) VALUES (1, 2, :p1, :p2)"), {k6001, units});
    };
    entry(50);
    EXPECT_EQ(jcOut("C"), -146) << "0.0050 is a fen on the voucher";
    // 49 units are 0.0049 and round to 0.00, while 50 round up to a whole fen of 100 units; one
    // unit decides between -146 and a successful close.
    entry(49);
    ASSERT_EQ(jcOut("C"), 0);
    EXPECT_EQ(value("Period"), "2");

    // The second half repeats the limit for the year close, whose preconditions, period 12 and its
    // mark, are set by hand.
    value("Period", "12");
    value("CheckOut12", "1");
    // Negative amounts follow the same limit by their size: -50 units round to -0.01 and hold the
    // year, -49 round to nothing and let it close.
    entry(-50);
    EXPECT_EQ(closeYear(), 162);
    entry(-49);
    EXPECT_EQ(closeYear(), 0);
    EXPECT_EQ(value("CurrentYear"), "2027");
}

// Runs every test above once per engine, with the engine's label as the suffix of its name; gtest
// wants such suffixes unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, AccountingClose, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

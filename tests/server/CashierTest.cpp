// The cashier's books through a real server on both engines: the start
// with its openings and the opening adjustment statement, journal lines
// with their checks and conditions, the day-closing lock, a month of bank
// lines reconciled against the statement with its adjustment statement,
// the daily funds report from the vouchers and the journal set against
// the ledger's cash account.
#include "LedgerFixture.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;
using namespace ledra::test::acct;

namespace {

// The helpers take amounts in these units: 500 * k1 is 5000000 and reads back as "500.0000".
constexpr qint64 k1 = 10000; // 1.00 in money units

// A money value as text at scale 4 ("500.0000"), whether it arrives as a
// decimal or as a number.
QString moneyOf(const QVariant& v)
{
    // Rescaling first makes 500 and 500.00 the same text, so the tests can compare strings.
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().rescaled(Decimal::kMoneyScale).toString();
    // A null gets a text of its own, so that it cannot pass for an amount of 0.0000.
    if (v.isNull())
        return QStringLiteral("<null>");
    // Whatever is left goes through a double. A text that is no number would come out as 0.0000.
    return Decimal::fromDouble(v.toDouble(), Decimal::kMoneyScale).toString();
}
// The cells of a column as texts, money at scale 4.
QStringList cells(const DataPacket& p, const QString& field)
{
    QStringList out;
    // A missing field gives "<no field>" in every row instead of an empty text. With no rows the
    // result is an empty list either way, so an expected empty list does not prove that the field
    // exists.
    const int f = p.fieldIndex(field);
    for (qsizetype r = 0; r < p.rowCount(); ++r) {
        const QVariant v = f < 0 ? QVariant(QStringLiteral("<no field>")) : p.value(r, f);
        // Only Decimal values are brought to four places. A plain number keeps its own text, which
        // is why counts and flags compare as "1" or "0".
        out.append(v.metaType() == QMetaType::fromType<Decimal>() ? moneyOf(v) : v.toString());
    }
    return out;
}

// The procedure's return code and the id it gives back for the journal line.
struct LineAnswer {
    int code = 0;
    qint64 id = 0;
};

// Session a belongs to the operator who holds the cashier rights, session b to one who is not
// given them here. The helpers send procedure calls as the client would, and the checks read the
// answers back through other procedures.
class Cashier : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        db = std::make_unique<AccountSetDb>(*server, GetParam());
        buildLedgerBooks(*db);
        // Both ends are included, so 17 rights are granted, and this happens before the session
        // that uses them is opened.
        for (int right = 3391; right <= 3407; ++right)
            db->grant(kOperatorA, right);
        a = openSession(*server, kOperatorA, kPasswordA);
        b = openSession(*server, kOperatorB, kPasswordB);
    }

    // "" when the value was written, else the server's refusal.
    QString setValue(ServerConnection& s, const QString& name, const QString& value)
    {
        // This setting answers a bad value with an error text and not with a return code, so the
        // callers compare the result with "".
        return refusal(s, u"ExecuteProc",
                       {QStringLiteral("X_SET_sysvalue1CW;1"),
                        pairs({{QStringLiteral("@szName"), name}, {QStringLiteral("@szValue"), value}}), QVariant()});
    }
    // As used here, type 0 is the cash journal, 1 the bank account's journal and 2 its statement.
    // The amount always goes in as a debit, the credit side is sent as 0.
    int setOpening(int type, const QString& acid, qint64 amount)
    {
        return execProc(*a, QStringLiteral("N_Set_SFxx;1"),
                        pairs({{QStringLiteral("@Type"), type},
                               {QStringLiteral("@AcID"), acid},
                               {QStringLiteral("@JF_TTotal"), moneyText(amount)},
                               {QStringLiteral("@DF_TTotal"), QStringLiteral("0")}}))
            .result.toInt();
    }
    // The calls use designated initializers, which must follow the order of declaration, so moving
    // a field breaks them. Kind 0 is the cash journal, 1 the bank journal and 2 the bank
    // statement. The defaults describe a cash line on 1001 with serial 1.
    struct Line {
        int kind = 0;
        QString date;
        int serial = 1;
        QString acid = k1001;
        qint64 dr = 0, cr = 0;
        int period = 1; // 0 an opening item
        QString settleNo = {};
        QString handler = {};
        qint64 voucher = 0; // the finance voucher the line was taken from
    };
    // Mode 0 adds a line, 1 changes the line with the given id and 2 deletes it. Without a session
    // the call runs as operator A.
    LineAnswer save(const Line& l, int mode = 0, qint64 id = 0, ServerConnection* s = nullptr)
    {
        const CallResult r = execProc(s ? *s : *a, QStringLiteral("N_XG_RjzNew"),
                                      pairs({{QStringLiteral("@Type"), l.kind},
                                             {QStringLiteral("@UpdateType"), mode},
                                             {QStringLiteral("@DailyAcntID"), id},
                                             {QStringLiteral("@Period"), l.period},
                                             {QStringLiteral("@KH_RQ"), l.date},
                                             {QStringLiteral("@xlh_no"), l.serial},
                                             {QStringLiteral("@dCode"), l.voucher},
                                             {QStringLiteral("@AcID"), l.acid},
                                             {QStringLiteral("@OtheracID"), QStringLiteral("6001")},
                                             {QStringLiteral("@zcID"), l.handler},
                                             {QStringLiteral("@ZY"), QStringLiteral("摘要")},
                                             {QStringLiteral("@JF_TTotal"), moneyText(l.dr)},
                                             {QStringLiteral("@DF_TTotal"), moneyText(l.cr)},
                                             {QStringLiteral("@pzjs_Type"), QString()},
                                             {QStringLiteral("@pzjs_No"), l.settleNo},
                                             {QStringLiteral("@pzjs_Date"), QString()},
                                             {QStringLiteral("@OutDailyAcntID"), 0},
                                             {QStringLiteral("@Outxlh_no"), 0}}));
        // The id comes from an output parameter; the serial number returned beside it is not read.
        return {r.result.toInt(), packetValue(r.args.at(2), QStringLiteral("@OutDailyAcntID")).toLongLong()};
    }
    // Deletes through save() with mode 2 and a line that has no date and no amounts. The checks on
    // those do not stop a delete; the id picks the line.
    int remove(int kind, qint64 id)
    {
        Line l;
        l.kind = kind;
        l.period = 0;
        return save(l, 2, id).code;
    }
    // For lines that are expected to be accepted. The check is an EXPECT because gtest's ASSERT
    // macros cannot be used in a function that returns a value, so after a failure the test goes
    // on with whatever id came back.
    qint64 added(const Line& l)
    {
        const LineAnswer r = save(l);
        EXPECT_EQ(r.code, 0) << l.date.toStdString();
        return r.id;
    }
    // Direction 1 gives credit lines only and 2 both sides. An empty range start or end takes over
    // the start or end date, so the range narrows nothing unless a test sets it.
    DataPacket lines(int type, const QString& acid, const QString& from, const QString& to, int direction = 2, int rangeType = 0,
                     const QString& r1 = {}, const QString& r2 = {}, int inState = 2)
    {
        return openProc(*a, QStringLiteral("N_HQ_Rjzlb"),
                        pairs({{QStringLiteral("@Type"), type},
                               {QStringLiteral("@SubjectID"), acid},
                               {QStringLiteral("@StartDate"), from},
                               {QStringLiteral("@EndDate"), to},
                               {QStringLiteral("@InState"), inState},
                               {QStringLiteral("@RangeType"), rangeType},
                               {QStringLiteral("@RangeStart"), r1.isEmpty() ? from : r1},
                               {QStringLiteral("@RangeEnd"), r2.isEmpty() ? to : r2},
                               {QStringLiteral("@pzjs_Type"), QString()},
                               {QStringLiteral("@Startpzjs_NO"), QString()},
                               {QStringLiteral("@Endpzjs_No"), QString()},
                               {QStringLiteral("@StartTotal"), 0.0},
                               {QStringLiteral("@EndTotal"), 0.0},
                               {QStringLiteral("@Direction"), direction}}));
    }
    // The balance of one book up to the given date, opening included, as text with four places.
    QString balance(int kind, const QString& acid, const QString& date)
    {
        const CallResult r =
            execProc(*a, QStringLiteral("N_HQ_SFWL"),
                     pairs({{QStringLiteral("@Type"), kind}, {QStringLiteral("@acID"), acid}, {QStringLiteral("@EndDate"), date}}));
        return moneyOf(packetValue(r.args.at(2), QStringLiteral("@Balance")));
    }
    // Type 1 marks a journal line, 2 a statement line, 3 saves what is marked and 4 cancels a span
    // of dates. State 3 sets the pending mark and 0 takes it off again. Saving and cancelling
    // concern no single line, so they pass id 0.
    int reconcile(int type, int state, qint64 id, const QString& date, const QString& end = {}, int automatic = 1)
    {
        return execProc(*a, QStringLiteral("N_JC_YH"),
                        pairs({{QStringLiteral("@Type"), type},
                               {QStringLiteral("@if_Jc"), state},
                               {QStringLiteral("@if_zdjc"), automatic},
                               {QStringLiteral("@DailyAcntID"), id},
                               {QStringLiteral("@JC_RQ"), date},
                               {QStringLiteral("@EndDate"), end}}))
            .result.toInt();
    }
    // 0 when the adjusted openings of journal and statement agree, -1 when they do not.
    int openingsBalance() { return execProc(*a, QStringLiteral("N_setopen;1")).result.toInt(); }
    // Start period 1, cash opening 500.00 on 1001, the bank account's two
    // openings 10,000.00, the cashier started.
    void startCashier()
    {
        // The order matters: the openings need a start period, and once RPInitOver is written they
        // can no longer be changed. A failing ASSERT leaves only this helper, not the test that
        // called it.
        ASSERT_EQ(setValue(*a, QStringLiteral("RPOpenMonth"), QStringLiteral("1")), "");
        ASSERT_EQ(setOpening(0, k1001, 500 * k1), 0);
        // Journal and statement get the same 10,000.00 and there are no outstanding items, so the
        // openings balance and the start is accepted.
        ASSERT_EQ(setOpening(1, k100201, 10000 * k1), 0);
        ASSERT_EQ(setOpening(2, k100201, 10000 * k1), 0);
        ASSERT_EQ(setValue(*a, QStringLiteral("RPInitOver"), QStringLiteral("1")), "");
    }

    // The sessions are declared last and so are closed first, before the account set and the
    // server go.
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<AccountSetDb> db;
    std::unique_ptr<ServerConnection> a, b;
};

// Walks through the start in order: what is refused before a start period is chosen, the openings,
// the unbalanced and then balanced statement, the start itself, and what is refused after it.
TEST_P(Cashier, StartNeedsAStartPeriodAndBalancedOpeningStatements)
{
    // Nothing is entered before the start.
    Line early{.kind = 0, .date = QStringLiteral("2026-01-05"), .dr = 100 * k1};
    // The line itself is complete; it is refused only because the cashier has not started. The
    // same code answers dates outside the permitted time further down.
    EXPECT_EQ(save(early).code, -109);
    // The start period is not earlier than the books' opening period.
    db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2' WHERE lower(SubName) = 'openperiod'"));
    // With the books opening in period 2, month 1 would lie before them. The setting is put back
    // to 1 straight after, and the same value is accepted below.
    EXPECT_NE(setValue(*a, QStringLiteral("RPOpenMonth"), QStringLiteral("1")), "");
    db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE lower(SubName) = 'openperiod'"));
    EXPECT_NE(setValue(*a, QStringLiteral("RPInitOver"), QStringLiteral("1")), "") << "no start period chosen";
    // An opening item needs the start period first.
    EXPECT_EQ(save({.kind = 2, .date = QStringLiteral("2025-12-28"), .acid = k100201, .cr = 200 * k1, .period = 0}).code, -109);
    ASSERT_EQ(setValue(*a, QStringLiteral("RPOpenMonth"), QStringLiteral("1")), "");

    // Regression: a cash journal not given an opening yet proposed 0; it
    // proposes the ledger's balance at the start month's beginning, as the
    // start month's list shows it.
    db->exec(QStringLiteral("UPDATE ation_pz SET JF_PR00 = %1 WHERE dataid = '%2'").arg(321 * k1).arg(k1001));
    // Two procedures are asked for the same ledger balance of 321.00: the list for the start month
    // and the proposal for the journal's opening.
    const DataPacket ledgerAtStart = openProc(*a, QStringLiteral("N_HQ_XJYHWL1"), pairs({{QStringLiteral("@month"), 1}}));
    const DataPacket proposed = openProc(*a, QStringLiteral("N_HQ_XJYHation;1"), pairs({{QStringLiteral("@SX_ID"), 1}}));
    // The proposal lists the cash account alone, so its balance can be compared as a list with one
    // entry.
    ASSERT_EQ(cells(proposed, QStringLiteral("dataid")), QStringList{k1001});
    EXPECT_EQ(cells(proposed, QStringLiteral("Balance")), QStringList{QStringLiteral("321.0000")});
    // The ledger list may hold further accounts, so the row is found through its dataid. If the
    // account were missing, value() would give an empty text and the check would fail without a
    // crash.
    EXPECT_EQ(cells(ledgerAtStart, QStringLiteral("Balance")).value(cells(ledgerAtStart, QStringLiteral("dataid")).indexOf(k1001)),
              QStringLiteral("321.0000"));
    // Taken out again before the openings are entered, so that the 500.00 below can only come from
    // the opening itself.
    db->exec(QStringLiteral("UPDATE ation_pz SET JF_PR00 = 0 WHERE dataid = '%1'").arg(k1001));

    // Cash opening; the wrong book's account is refused.
    EXPECT_EQ(setOpening(0, k1001, 500 * k1), 0);
    // A bank account is refused in the cash book with the code that an unknown account gets in a
    // journal line.
    EXPECT_EQ(setOpening(0, k100201, 500 * k1), -101);
    EXPECT_EQ(setOpening(1, k1002, 500 * k1), -101) << "a bank account with sub-accounts";
    const DataPacket cash = openProc(*a, QStringLiteral("N_HQ_XJYHation;1"), pairs({{QStringLiteral("@SX_ID"), 1}}));
    // Once an opening is entered, the same procedure returns it in place of the ledger's proposal.
    EXPECT_EQ(cells(cash, QStringLiteral("dataid")), QStringList{k1001});
    EXPECT_EQ(cells(cash, QStringLiteral("Balance")), QStringList{QStringLiteral("500.0000")});

    // The bank account: journal 10,000.00 + what the bank received and the
    // company not (200.00) − what the bank paid and the company not
    // (50.00) = 10,150.00; statement 9,800.00 + what the company received
    // and the bank not (300.00) = 10,100.00: unbalanced.
    ASSERT_EQ(setOpening(1, k100201, 10000 * k1), 0);
    ASSERT_EQ(setOpening(2, k100201, 9800 * k1), 0);
    // On the statement a credit is money the bank received and a debit money it paid. The journal
    // is the other way round, so the company's receipt of 300.00 below is a debit.
    EXPECT_EQ(save({.kind = 2, .date = QStringLiteral("2025-12-28"), .acid = k100201, .cr = 200 * k1, .period = 0}).code, 0);
    EXPECT_EQ(save({.kind = 2, .date = QStringLiteral("2025-12-29"), .acid = k100201, .dr = 50 * k1, .period = 0}).code, 0);
    EXPECT_EQ(save({.kind = 1, .date = QStringLiteral("2025-12-30"), .acid = k100201, .dr = 300 * k1, .period = 0}).code, 0);
    EXPECT_EQ(save({.kind = 1, .date = QStringLiteral("2026-01-02"), .acid = k100201, .dr = 1 * k1, .period = 0}).code, -109)
        << "an opening item after the start day";
    // Type 1 asks for the journal's side, whose corrections come from the statement's items:
    // 200.00 received and 50.00 paid that the journal does not hold yet.
    const CallResult side1 = execProc(*a, QStringLiteral("N_JC_YHSFPH"),
                                      pairs({{QStringLiteral("@Type"), 1}, {QStringLiteral("@AcID"), k100201}}));
    EXPECT_EQ(moneyOf(packetValue(side1.args.at(2), QStringLiteral("@NotRecTotal"))), "200.0000");
    EXPECT_EQ(moneyOf(packetValue(side1.args.at(2), QStringLiteral("@NotFTOTALTotal"))), "50.0000");
    EXPECT_EQ(openingsBalance(), -1);
    EXPECT_NE(setValue(*a, QStringLiteral("RPInitOver"), QStringLiteral("1")), "");

    // 9,850.00 + 300.00 = 10,150.00, which now equals the journal's side.
    ASSERT_EQ(setOpening(2, k100201, 9850 * k1), 0);
    EXPECT_EQ(openingsBalance(), 0);
    // Tried after the openings balance and before A starts, so that the missing right is the one
    // obstacle left.
    EXPECT_EQ(setValue(*b, QStringLiteral("RPInitOver"), QStringLiteral("1")).isEmpty(), false) << "B lacks 出纳启用";
    EXPECT_EQ(setValue(*a, QStringLiteral("RPInitOver"), QStringLiteral("1")), "");

    // Started: the openings and the start period are read-only.
    EXPECT_EQ(setOpening(0, k1001, 600 * k1), -102);
    // Month 2 would be no earlier than the books' opening; it is refused because the start is
    // done.
    EXPECT_NE(setValue(*a, QStringLiteral("RPOpenMonth"), QStringLiteral("2")), "");
    EXPECT_EQ(save({.kind = 1, .date = QStringLiteral("2025-12-30"), .serial = 2, .acid = k100201, .dr = 1 * k1, .period = 0}).code, -109);
    // Type 12 lists the opening items of the statement and needs no dates. They come in date
    // order, the 200.00 of the 28th before the 50.00 of the 29th; the journal's 300.00 and the
    // refused items are absent.
    const DataPacket items = lines(12, k100201, {}, {});
    EXPECT_EQ(cells(items, QStringLiteral("JF_TTotal")), (QStringList{"0.0000", "50.0000"}));
    EXPECT_EQ(cells(items, QStringLiteral("DF_TTotal")), (QStringList{"200.0000", "0.0000"}));
}

// One small cash book carries the whole test: 100.00 in, 30.00 out and 10.00 in during January,
// 5.00 out in February, on an opening of 500.00. Each later balance follows from these lines and
// the changes made on the way.
TEST_P(Cashier, JournalLinesWithTheirChecksAndConditions)
{
    startCashier();
    const qint64 l1 = added({.kind = 0, .date = QStringLiteral("2026-01-05"), .serial = 1, .dr = 100 * k1});
    // The only line with a handler, so that the list below shows a name in one row and blanks in
    // the others.
    added({.kind = 0, .date = QStringLiteral("2026-01-05"), .serial = 2, .cr = 30 * k1, .handler = kOperatorA});
    added({.kind = 0, .date = QStringLiteral("2026-01-20"), .serial = 1, .dr = 10 * k1});
    added({.kind = 0, .date = QStringLiteral("2026-02-03"), .serial = 1, .cr = 5 * k1});

    // The refusals of a line, each leaving the book unchanged.
    struct Case {
        const char* what;
        Line line;
        int code;
    } cases[] = {
        {"no amount", {.kind = 0, .date = QStringLiteral("2026-01-06")}, -110},
        {"both amounts", {.kind = 0, .date = QStringLiteral("2026-01-06"), .dr = k1, .cr = k1}, -110},
        {"unknown account", {.kind = 0, .date = QStringLiteral("2026-01-06"), .acid = QStringLiteral("0000199999"), .dr = k1}, -101},
        {"bank account in the cash book", {.kind = 0, .date = QStringLiteral("2026-01-06"), .acid = k100201, .dr = k1}, -102},
        {"unknown handler", {.kind = 0, .date = QStringLiteral("2026-01-06"), .dr = k1, .handler = QStringLiteral("0000099999")}, -103},
        {"before the start", {.kind = 0, .date = QStringLiteral("2025-12-31"), .dr = k1}, -109},
        {"negative serial", {.kind = 0, .date = QStringLiteral("2026-01-06"), .serial = -1, .dr = k1}, -105},
    };
    // A line saved by mistake would show up below, as all but one of the cases are dated within
    // January: the list must still have three rows and the balance must be 580.00.
    for (const Case& c : cases)
        EXPECT_EQ(save(c.line).code, c.code) << c.what;
    EXPECT_NE(refusal(*b, u"ExecuteProc",
                      {QStringLiteral("N_HQ_Currentxlh_no"),
                       pairs({{QStringLiteral("@Type"), 0}, {QStringLiteral("@szDate"), QStringLiteral("2026-01-05")}}), QVariant()}),
              "")
        << "B holds no cashier right";

    // The next serial number of a day, and the serial check before a save.
    EXPECT_EQ(execProc(*a, QStringLiteral("N_HQ_Currentxlh_no"),
                       pairs({{QStringLiteral("@Type"), 0}, {QStringLiteral("@szDate"), QStringLiteral("2026-01-05")}}))
                  .result.toInt(),
              3);
    // This check takes the date with quotes inside the text, and period and serial as texts too.
    // It reports the highest serial in use, 2, whereas the call before gives the next free one, 3.
    const CallResult serial = execProc(*a, QStringLiteral("N_JC_RJZ"),
                                       pairs({{QStringLiteral("@vAcntDate"), QStringLiteral("'2026-01-05'")},
                                              {QStringLiteral("@vPeriod"), QStringLiteral("1")},
                                              {QStringLiteral("@vSerNo"), QStringLiteral("2")},
                                              {QStringLiteral("@vType"), 0}}));
    EXPECT_EQ(packetValue(serial.args.at(2), QStringLiteral("@vMaxNo")).toInt(), 2);
    EXPECT_EQ(packetValue(serial.args.at(2), QStringLiteral("@vTaken")).toInt(), 1);

    // The book of January in date and serial order, and the conditions.
    const DataPacket january = lines(0, k1001, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"));
    // Serial numbers start again on each day, so the order is by date first and by serial within
    // the day.
    EXPECT_EQ(cells(january, QStringLiteral("KH_RQ")), (QStringList{"2026-01-05", "2026-01-05", "2026-01-20"}));
    EXPECT_EQ(cells(january, QStringLiteral("Period")), (QStringList{"1", "1", "1"}));
    // Only the second line was saved with a handler, and the list shows the name instead of the
    // id.
    EXPECT_EQ(cells(january, QStringLiteral("Ewh_mc")), (QStringList{"", QStringLiteral("制单员"), ""}));
    EXPECT_EQ(cells(lines(0, k1001, QStringLiteral("2026-01-01"), QStringLiteral("2026-02-28"), 1), QStringLiteral("DF_TTotal")),
              (QStringList{"30.0000", "5.0000"}))
        << "credit lines only";
    // The dates cover the whole year and the range only February. Both conditions apply together,
    // which leaves the single line of the 3rd.
    EXPECT_EQ(cells(lines(0, k1001, QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), 2, 0, QStringLiteral("2026-02-01"),
                          QStringLiteral("2026-02-28")),
                    QStringLiteral("KH_RQ")),
              QStringList{"2026-02-03"})
        << "the accounting period 2 of the range";
    // Before the first line the balance is the opening alone.
    EXPECT_EQ(balance(0, k1001, QStringLiteral("2026-01-04")), "500.0000");
    // 500 + 100 - 30 + 10 = 580; the 5.00 of February does not count yet.
    EXPECT_EQ(balance(0, k1001, QStringLiteral("2026-01-31")), "580.0000");

    // Changing and deleting a line.
    Line changed{.kind = 0, .date = QStringLiteral("2026-01-06"), .serial = 1, .dr = 120 * k1};
    // The change moves the line to the 6th and raises it from 100 to 120, so the balance grows by
    // 20 to 600.
    EXPECT_EQ(save(changed, 1, l1).code, 0);
    EXPECT_EQ(balance(0, k1001, QStringLiteral("2026-01-31")), "600.0000");
    EXPECT_EQ(remove(0, l1), 0);
    // The second delete finds no line and says so with its own code.
    EXPECT_EQ(remove(0, l1), -108);
    // 600 - 120 = 480: the deleted line counts with its changed amount.
    EXPECT_EQ(balance(0, k1001, QStringLiteral("2026-01-31")), "480.0000");

    // The fund status of January: the cash and the bank book.
    const DataPacket funds = openProc(*a, QStringLiteral("N_HQ_ZJZKB"),
                                      pairs({{QStringLiteral("@QCDate"), QStringLiteral("2025-12-31")},
                                             {QStringLiteral("@StartDate"), QStringLiteral("2026-01-01")},
                                             {QStringLiteral("@EndDate"), QStringLiteral("2026-01-31")}}));
    // One row for the cash book and one for the bank book. The opening date passed is the day
    // before the start date.
    EXPECT_EQ(cells(funds, QStringLiteral("acode")), (QStringList{"1001", "100201"}));
    EXPECT_EQ(cells(funds, QStringLiteral("qctotal")), (QStringList{"500.0000", "10000.0000"}));
    // With the first line deleted, January has 10.00 in and 30.00 out. On the opening of 500.00
    // this gives the 480.00 in the last column; the bank book has no lines and stays at its
    // opening.
    EXPECT_EQ(cells(funds, QStringLiteral("JFTotal")), (QStringList{"10.0000", "0.0000"}));
    EXPECT_EQ(cells(funds, QStringLiteral("DFTotal")), (QStringList{"30.0000", "0.0000"}));
    EXPECT_EQ(cells(funds, QStringLiteral("YTotal")), (QStringList{"480.0000", "10000.0000"}));
}

// The closing date falls between the two lines, one on the 5th and one on the 12th, so that both
// sides of the lock are covered.
TEST_P(Cashier, AClosedDayRefusesItsLines)
{
    startCashier();
    const qint64 before = added({.kind = 0, .date = QStringLiteral("2026-01-05"), .dr = 100 * k1});
    const qint64 after = added({.kind = 0, .date = QStringLiteral("2026-01-12"), .dr = 10 * k1});
    EXPECT_NE(setValue(*b, QStringLiteral("RPSettleDate"), QStringLiteral("2026-01-10")), "") << "B lacks 出纳轧账";
    ASSERT_EQ(setValue(*a, QStringLiteral("RPSettleDate"), QStringLiteral("2026-01-10")), "");

    EXPECT_EQ(save({.kind = 0, .date = QStringLiteral("2026-01-10"), .serial = 2, .dr = k1}).code, -107) << "a new line on the closed day";
    // The lock ends with the closing date itself: the 10th is closed and the 11th is open.
    EXPECT_EQ(save({.kind = 0, .date = QStringLiteral("2026-01-11"), .dr = k1}).code, 0);
    EXPECT_EQ(save({.kind = 0, .date = QStringLiteral("2026-01-06"), .dr = k1}, 1, before).code, -107) << "a line of a closed day changed";
    // The stored date, the 12th, is open, but the new one is not. A change is therefore held
    // against the date it moves to as well.
    EXPECT_EQ(save({.kind = 0, .date = QStringLiteral("2026-01-09"), .dr = k1}, 1, after).code, -107)
        << "a line moved into the closed days";
    // The delete sends no date, so the date stored with the line decides: the 5th is locked and
    // the 12th is not.
    EXPECT_EQ(remove(0, before), -107);
    EXPECT_EQ(remove(0, after), 0);

    // The closing date only moves forward and not before the start.
    EXPECT_EQ(setValue(*a, QStringLiteral("RPSettleDate"), QStringLiteral("2026-01-10")), "");
    // Writing the same date again is accepted, an earlier one is not, so days once closed stay
    // closed.
    EXPECT_NE(setValue(*a, QStringLiteral("RPSettleDate"), QStringLiteral("2026-01-09")), "");
    // A text that is no date is refused instead of clearing or moving the lock.
    EXPECT_NE(setValue(*a, QStringLiteral("RPSettleDate"), QStringLiteral("not a date")), "");
    EXPECT_EQ(setValue(*a, QStringLiteral("RPSettleDate"), QStringLiteral("2026-01-31")), "");
    // The new closing date is locked at once, its last day included.
    EXPECT_EQ(save({.kind = 0, .date = QStringLiteral("2026-01-31"), .serial = 3, .dr = k1}).code, -107);
}

// Marks lines on both sides, saves them as reconciled, reads the adjustment statement and then
// cancels everything. Three pairs match by number, D1, 101 and 102, and one line on each side
// stays open.
TEST_P(Cashier, AMonthOfBankLinesReconciledWithTwoOutstandingItems)
{
    startCashier();
    // Fixes the bank account and returns the id of the line, which is what the marking calls take.
    auto bank = [&](int kind, const char* date, int serial, qint64 dr, qint64 cr, const char* no) {
        return added({.kind = kind,
                      .date = QString::fromLatin1(date),
                      .serial = serial,
                      .acid = k100201,
                      .dr = dr,
                      .cr = cr,
                      .settleNo = QString::fromLatin1(no)});
    };
    // The company's bank journal and the bank's statement of January: the
    // deposit of the 28th has not reached the bank, the bank's charge of
    // the 31st not the company.
    const qint64 j1 = bank(1, "2026-01-03", 1, 1000 * k1, 0, "D1");
    const qint64 j2 = bank(1, "2026-01-08", 1, 0, 200 * k1, "101");
    const qint64 j3 = bank(1, "2026-01-15", 1, 0, 300 * k1, "102");
    bank(1, "2026-01-28", 1, 500 * k1, 0, "D2");
    // The statement mirrors the journal: the company's debit of 1,000.00 appears as a credit at
    // the bank, and the two payments as debits, each a day later.
    const qint64 s1 = bank(2, "2026-01-04", 1, 0, 1000 * k1, "D1");
    const qint64 s2 = bank(2, "2026-01-09", 1, 200 * k1, 0, "101");
    const qint64 s3 = bank(2, "2026-01-16", 1, 300 * k1, 0, "102");
    bank(2, "2026-01-31", 1, 15 * k1, 0, "");

    // Pending marks of unequal pairs do not save.
    EXPECT_EQ(reconcile(1, 3, j1, QStringLiteral("2026-01-31")), 0);
    EXPECT_EQ(reconcile(1, 3, j1, QStringLiteral("2026-01-31")), -1) << "already marked";
    // Marks 200.00 on the statement against 1,000.00 in the journal, a pair that cannot agree.
    EXPECT_EQ(reconcile(2, 3, s2, QStringLiteral("2026-01-31")), 0);
    // The save is refused and the marks stay as they are: j1 is not marked again later, yet it is
    // among the lines reconciled.
    EXPECT_EQ(reconcile(3, 1, 0, QStringLiteral("2026-01-31")), -2);
    EXPECT_EQ(reconcile(2, 0, s2, QStringLiteral("2026-01-31")), 0) << "unmarked again";
    // These two pairs join j1, which still carries its mark from above.
    for (const auto& [j, s] : {std::pair{j2, s2}, std::pair{j3, s3}}) {
        EXPECT_EQ(reconcile(1, 3, j, QStringLiteral("2026-01-31")), 0);
        EXPECT_EQ(reconcile(2, 3, s, QStringLiteral("2026-01-31")), 0);
    }
    // Completes the first pair. Both sides now have 1,000.00, 200.00 and 300.00 marked, so the
    // save can go through.
    EXPECT_EQ(reconcile(2, 3, s1, QStringLiteral("2026-01-31")), 0);
    EXPECT_NE(refusal(*b, u"ExecuteProc",
                      {QStringLiteral("N_JC_YH"), pairs({{QStringLiteral("@Type"), 3}, {QStringLiteral("@if_Jc"), 0}}), QVariant()}),
              "");
    // An ASSERT, since everything below reads the state that this save leaves.
    ASSERT_EQ(reconcile(3, 1, 0, QStringLiteral("2026-01-31")), 0);

    // Only the two outstanding lines stay open; reconciled lines are fixed.
    const QVariant open = pairs({{QStringLiteral("@Type"), 1}, {QStringLiteral("@acID"), k100201}, {QStringLiteral("@Haveif_Jc"), 0}});
    // The open list is asked for again after the cancellation, with the same parameters, and must
    // then show all four lines.
    EXPECT_EQ(cells(openProc(*a, QStringLiteral("N_HQ_JC_Mx"), open), QStringLiteral("pzjs_No")), QStringList{"D2"});
    // Haveif_Jc 1 lists the reconciled lines together with the open ones, here for the statement.
    const DataPacket all =
        openProc(*a, QStringLiteral("N_HQ_JC_Mx"),
                 pairs({{QStringLiteral("@Type"), 2}, {QStringLiteral("@acID"), k100201}, {QStringLiteral("@Haveif_Jc"), 1}}));
    // The first three lines were saved with the default automatic value of 1 and carry the mark;
    // the bank's charge of the 31st is open and has none.
    EXPECT_EQ(cells(all, QStringLiteral("if_zdjc")), (QStringList{"自", "自", "自", ""}));
    // The date is the one given when reconciling, not the date of the line.
    EXPECT_EQ(cells(all, QStringLiteral("JC_RQ")), (QStringList{"2026-01-31", "2026-01-31", "2026-01-31", ""}));
    // A reconciled line is refused with its own code, both for a change of the amount and for a
    // delete.
    EXPECT_EQ(save({.kind = 1, .date = QStringLiteral("2026-01-03"), .acid = k100201, .dr = 900 * k1}, 1, j1).code, -106);
    EXPECT_EQ(remove(1, j1), -106);

    // The adjustment statement balances: 11,000.00 − 15.00 on the
    // company's side, 10,485.00 + 500.00 on the bank's.
    const DataPacket st = openProc(*a, QStringLiteral("N_HQ_YHwl"),
                                   pairs({{QStringLiteral("@szacID"), k100201},
                                          {QStringLiteral("@szEndDate"), QStringLiteral("2026-01-31")}}));
    // The rows are balance, additions, deductions and adjusted balance. The journal gives 10,000 +
    // 1,000 - 200 - 300 + 500 = 11,000, and less the bank's charge of 15 this is 10,985.
    EXPECT_EQ(cells(st, QStringLiteral("CoTotal")), (QStringList{"11000.0000", "0.0000", "15.0000", "10985.0000"}));
    // The statement gives 10,000 + 1,000 - 200 - 300 - 15 = 10,485, and with the deposit of 500 on
    // its way it reaches the same 10,985.
    EXPECT_EQ(cells(st, QStringLiteral("BankTotal")), (QStringList{"10485.0000", "500.0000", "0.0000", "10985.0000"}));
    // As the bank saw it on the 10th: only what was reconciled by then counts.
    const DataPacket tenth = openProc(*a, QStringLiteral("N_HQ_YHwl"),
                                      pairs({{QStringLiteral("@szacID"), k100201},
                                             {QStringLiteral("@szEndDate"), QStringLiteral("2026-01-10")}}));
    // Only the adjusted balances in the last row are compared with each other; the amount itself
    // is not pinned down here.
    EXPECT_EQ(cells(tenth, QStringLiteral("CoTotal")).last(), cells(tenth, QStringLiteral("BankTotal")).last());

    // Cancelling the day's reconciliation opens every line again.
    EXPECT_EQ(reconcile(4, 0, 0, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-30")), -1) << "nothing reconciled then";
    // The span now includes the 31st, the date the lines were reconciled on. The span before ended
    // on the 30th and found nothing, though the lines themselves are dated within it.
    EXPECT_EQ(reconcile(4, 0, 0, QStringLiteral("2026-01-31"), QStringLiteral("2026-01-31")), 0);
    // The two reconciled payments and the first deposit are back beside D2, in date order.
    EXPECT_EQ(cells(openProc(*a, QStringLiteral("N_HQ_JC_Mx"), open), QStringLiteral("pzjs_No")), (QStringList{"D1", "101", "102", "D2"}));
}

// Three vouchers move the cash account, then the cashier enters the same movements in the journal.
// The report reads the vouchers alone; the second half compares journal and ledger day by day and
// in total.
TEST_P(Cashier, DailyFundsAndTheJournalAgainstTheLedger)
{
    startCashier();
    // Dr 1001 100.00 on 01-05; on 01-20 Cr 1001 30.00 and Dr 1001 10.00.
    ASSERT_GT(saveVoucher(*a, QStringLiteral("2026-01-05"), {{k1001, 100 * k1, 0}, {k6001, 0, 100 * k1, kD1}}).code, 0);
    // The answer's code is above 0 for a saved voucher. An ASSERT is used, as all the later
    // figures rest on these three.
    ASSERT_GT(saveVoucher(*a, QStringLiteral("2026-01-20"), {{k6601, 30 * k1, 0}, {k1001, 0, 30 * k1}}).code, 0);
    ASSERT_GT(saveVoucher(*a, QStringLiteral("2026-01-20"), {{k1001, 10 * k1, 0}, {k6001, 0, 10 * k1, kD1}}).code, 0);

    // Mode A with open limits only runs the check that comes before the report and answers with a
    // code; mode D below returns the rows.
    const QVariant check = pairs({{QStringLiteral("@cMode"), QStringLiteral("A")},
                                  {QStringLiteral("@lSaCode"), QStringLiteral("00000")},
                                  {QStringLiteral("@lEaCode"), QStringLiteral("00000")},
                                  {QStringLiteral("@lSClass"), QStringLiteral("00000")},
                                  {QStringLiteral("@lEClass"), 0},
                                  {QStringLiteral("@CurDate"), QStringLiteral("0")}});
    EXPECT_EQ(execProc(*a, QStringLiteral("N_BB_XJYHDay"), check).result.toInt(), 0);
    // The limits are codes, from 1001 to 1002, together with the classes 2 to 3. The date is
    // written with slashes and is accepted in that form.
    const DataPacket day = openProc(*a, QStringLiteral("N_BB_XJYHDay"),
                                    pairs({{QStringLiteral("@cMode"), QStringLiteral("D")},
                                           {QStringLiteral("@lSaCode"), QStringLiteral("1001")},
                                           {QStringLiteral("@lEaCode"), QStringLiteral("1002")},
                                           {QStringLiteral("@lSClass"), QStringLiteral("2")},
                                           {QStringLiteral("@lEClass"), 3},
                                           {QStringLiteral("@CurDate"), QStringLiteral("2026/01/20")}}));
    EXPECT_EQ(cells(day, QStringLiteral("aCODE")), (QStringList{"1001", "1002", "100201"}));
    // Only 1002 has sub-accounts, and its sub-account 100201 follows it as a row of its own.
    EXPECT_EQ(cells(day, QStringLiteral("child")), (QStringList{"0", "1", "0"}));
    // In this report the DF columns hold debits and the JF columns credits, the reverse of
    // JF_TTotal and DF_TTotal elsewhere. The debit of 100.00 on the 5th lies before the report's
    // day and so stands in BeforeDF_T.
    EXPECT_EQ(cells(day, QStringLiteral("BeforeDF_T")).first(), "100.0000");
    EXPECT_EQ(cells(day, QStringLiteral("BeforeJF_T")).first(), "0.0000");
    // The day itself has 10.00 in and 30.00 out on the cash account.
    EXPECT_EQ(cells(day, QStringLiteral("NowDF_T")).first(), "10.0000");
    EXPECT_EQ(cells(day, QStringLiteral("NowJF_T")).first(), "30.0000");
    // These columns count vouchers, one on each side for the day.
    EXPECT_EQ(cells(day, QStringLiteral("DF_TVch")).first(), "1");
    EXPECT_EQ(cells(day, QStringLiteral("JF_TVch")).first(), "1");

    // The cashier enters the same movements: day by day the journal meets
    // the saved vouchers, and its balance the ledger's (opening 500.00 on
    // both sides).
    db->exec(QStringLiteral("UPDATE ation_pz SET JF_PR00 = :p1 WHERE dataid = :p2"), {500 * k1, k1001});
    // The lines are typed in without a voucher number, so journal and ledger can only be matched
    // by day and amount.
    added({.kind = 0, .date = QStringLiteral("2026-01-05"), .dr = 100 * k1});
    added({.kind = 0, .date = QStringLiteral("2026-01-20"), .serial = 1, .cr = 30 * k1});
    added({.kind = 0, .date = QStringLiteral("2026-01-20"), .serial = 2, .dr = 10 * k1});
    // Each row sets the journal's sums, in the RP columns, beside the ledger's for one day.
    const DataPacket days = openProc(*a, QStringLiteral("N_HQ_SF_JC1"),
                                     pairs({{QStringLiteral("@AcID"), k1001},
                                            {QStringLiteral("@StartDate"), QStringLiteral("2026-01-01")},
                                            {QStringLiteral("@EndDate"), QStringLiteral("2026-01-31")},
                                            {QStringLiteral("@vMode"), 2}}));
    // Days without a movement get no row, so January gives two.
    EXPECT_EQ(cells(days, QStringLiteral("Day")), (QStringList{"5", "20"}));
    EXPECT_EQ(cells(days, QStringLiteral("RPJF_TTotal")), cells(days, QStringLiteral("JF_TTotal")));
    EXPECT_EQ(cells(days, QStringLiteral("RPDF_TTotal")), cells(days, QStringLiteral("DF_TTotal")));
    // The difference between journal and ledger is zero on both days.
    EXPECT_EQ(cells(days, QStringLiteral("Balance")), (QStringList{"0.0000", "0.0000"}));
    // The value 00000 leaves partner, operator and the other dimension open, so that the whole
    // account is added up.
    const CallResult ledger = execProc(*a, QStringLiteral("N_HQ_FWLtotal;1"),
                                       pairs({{QStringLiteral("@prm_select"), QStringLiteral("ation_pz")},
                                              {QStringLiteral("@prm_acid"), k1001},
                                              {QStringLiteral("@prm_dcid"), QStringLiteral("00000")},
                                              {QStringLiteral("@prm_zcid"), QStringLiteral("00000")},
                                              {QStringLiteral("@prm_ddataid"), QStringLiteral("00000")},
                                              {QStringLiteral("@prm_enddate"), QStringLiteral("2026-01-31")}}));
    EXPECT_EQ(moneyOf(packetValue(ledger.args.at(2), QStringLiteral("@prm_qicyue"))), balance(0, k1001, QStringLiteral("2026-01-31")));
    // Fixes the figure as well, 500 + 100 - 30 + 10 = 580, so that two equal but wrong balances
    // would not pass.
    EXPECT_EQ(balance(0, k1001, QStringLiteral("2026-01-31")), "580.0000");
}

// Follows three cheques through their states: 0098 is issued and cleared, 0099 is voided and 0100
// stays unused until it is deleted.
TEST_P(Cashier, ChequesBoughtIssuedAndCleared)
{
    startCashier();
    // Registers one cheque of the bank account, bought on 3 January. That date is what the first
    // use is checked against. A session can be given, otherwise operator A is used.
    auto buy = [&](const char* number, ServerConnection* s = nullptr) {
        return execProc(s ? *s : *a, QStringLiteral("N_save_JCxx"),
                        pairs({{QStringLiteral("@Bank_mc"), QStringLiteral("美元户")},
                               {QStringLiteral("@b_rq"), QStringLiteral("2026-01-03 09-30-00")},
                               {QStringLiteral("@buynum"), QString::fromLatin1(number)},
                               {QStringLiteral("@b_ren"), QStringLiteral("出纳")},
                               {QStringLiteral("@jc_lx"), 1},
                               {QStringLiteral("@bankid"), k100201}}))
            .result.toInt();
    };
    // Status -1 lists every cheque, 1 those in use and 2 the cleared ones.
    auto list = [&](int status) {
        return openProc(*a, QStringLiteral("N_HQ_JCxx"),
                        pairs({{QStringLiteral("@bankid"), k100201},
                               {QStringLiteral("@status"), status},
                               {QStringLiteral("@StartDate"), QStringLiteral("2026-01-01")},
                               {QStringLiteral("@EndDate"), QStringLiteral("2026-01-31")}}));
    };
    // The numbers are texts: their leading zeros are kept and have to come back in the list.
    for (const char* n : {"0098", "0099", "0100"})
        ASSERT_EQ(buy(n), 0);
    EXPECT_EQ(buy("0099"), 2) << "the number is registered";
    // A letter within the number is refused with another code than a number already registered.
    EXPECT_EQ(buy("00A1"), -3);
    EXPECT_NE(refusal(*b, u"ExecuteProc",
                      {QStringLiteral("N_save_JCxx"),
                       pairs({{QStringLiteral("@bankid"), k100201}, {QStringLiteral("@buynum"), QStringLiteral("0200")}}), QVariant()}),
              "");
    const DataPacket bought = list(-1);
    ASSERT_EQ(cells(bought, QStringLiteral("jc_sl")), (QStringList{"0098", "0099", "0100"}));
    // In the order of the numbers, so ids[0] is 0098, ids[1] is 0099 and ids[2] is 0100.
    const QStringList ids = cells(bought, QStringLiteral("id"));

    // Status 1 issues a cheque, 2 clears it and 3 voids it. All three go through the same call,
    // which leaves the date and name that a step does not need empty.
    auto use = [&](const QString& id, int status, qint64 limit, qint64 amount, const char* useDate, const char* closeDate,
                   const char* closer) {
        return execProc(*a, QStringLiteral("N_XG_JCxx"),
                        pairs({{QStringLiteral("@id"), id.toLongLong()},
                               {QStringLiteral("@status"), status},
                               {QStringLiteral("@u_ren"), QStringLiteral("张三")},
                               {QStringLiteral("@u_rq"), QString::fromLatin1(useDate)},
                               {QStringLiteral("@u_qx"), moneyText(limit)},
                               {QStringLiteral("@u_ql"), moneyText(amount)},
                               {QStringLiteral("@gathereid"), QStringLiteral("供应商")},
                               {QStringLiteral("@used"), QStringLiteral("货款")},
                               {QStringLiteral("@bank_fcrq"), QString::fromLatin1(closeDate)},
                               {QStringLiteral("@hxr"), QString::fromLatin1(closer)}}))
            .result.toInt();
    };
    // Issued: the amount within the limit, not before the purchase.
    EXPECT_EQ(use(ids[0], 1, 500 * k1, 600 * k1, "2026-01-05 10:00:00", "", ""), -6);
    // Issued on the 2nd, a day before it was bought; the amount is within the limit this time, so
    // the date is what fails.
    EXPECT_EQ(use(ids[0], 1, 500 * k1, 400 * k1, "2026-01-02 10:00:00", "", ""), -7);
    EXPECT_EQ(use(ids[0], 1, 500 * k1, 400 * k1, "2026-01-05 10:00:00", "", ""), 0);
    // Cleared: written off by someone, not before its use.
    EXPECT_EQ(use(ids[0], 2, 500 * k1, 400 * k1, "", "2026-01-12 10:00:00", ""), -5);
    // The use date is empty in this call, so the 4th is held against the 5th stored when the
    // cheque was issued.
    EXPECT_EQ(use(ids[0], 2, 500 * k1, 400 * k1, "", "2026-01-04 10:00:00", "李四"), -8);
    EXPECT_EQ(use(ids[0], 2, 500 * k1, 400 * k1, "", "2026-01-12 10:00:00", "李四"), 0);
    EXPECT_EQ(use(ids[0], 3, 500 * k1, 400 * k1, "", "2026-01-13 10:00:00", "李四"), -2) << "a written-off cheque is not voided";
    // An unused cheque can be voided directly, without having been issued.
    EXPECT_EQ(use(ids[1], 3, 0, 0, "", "2026-01-06 10:00:00", "李四"), 0);
    EXPECT_EQ(use(ids[1], 1, 0, 0, "2026-01-07 10:00:00", "", ""), -2) << "a void cheque is not used";

    // 0098 has moved on to cleared, 0099 is void and 0100 was never issued.
    EXPECT_EQ(cells(list(1), QStringLiteral("jc_sl")), QStringList{}) << "none in use now";
    const DataPacket cleared = list(2);
    EXPECT_EQ(cells(cleared, QStringLiteral("jc_sl")), QStringList{"0098"});
    EXPECT_EQ(cells(cleared, QStringLiteral("u_ql")), QStringList{"400.0000"});
    // The clearing call sent an empty use date, and the one stored at the issue is still there.
    EXPECT_EQ(cells(cleared, QStringLiteral("u_rq")), QStringList{"2026-01-05 10:00:00"});
    EXPECT_EQ(cells(cleared, QStringLiteral("bank_fcrq")), QStringList{"2026-01-12 10:00:00"});

    // Only an unused cheque is deleted.
    auto del = [&](const QString& id) {
        return execProc(*a, QStringLiteral("N_Dele_JCxx"), pairs({{QStringLiteral("@id"), id.toLongLong()}})).result.toInt();
    };
    // The cleared cheque stays; the third one, never used, can go.
    EXPECT_EQ(del(ids[0]), -2);
    EXPECT_EQ(del(ids[2]), 0);
    // The voided 0099 remains in the full list, so its number is still on record.
    EXPECT_EQ(cells(list(-1), QStringLiteral("jc_sl")), (QStringList{"0098", "0099"}));
}

// Bill P-1 is entered, changed and completed, after which both a change and a delete are refused.
// P-2 stays open and can be deleted.
TEST_P(Cashier, BankBillsCompletedAreReadOnly)
{
    startCashier();
    auto bill = [&](const char* mode, qint64 id, const char* number, qint64 total, const char* due, int finish = 0) {
        return execProc(*a, QStringLiteral("N_HQ_PJGL"),
                        pairs({{QStringLiteral("@Mode"), QString::fromLatin1(mode)},
                               {QStringLiteral("@ID"), id},
                               {QStringLiteral("@PJGLNO"), QString::fromLatin1(number)},
                               {QStringLiteral("@dcID"), QStringLiteral("客户一")},
                               {QStringLiteral("@Total"), moneyText(total)},
                               {QStringLiteral("@ToDate"), QString::fromLatin1(due)},
                               {QStringLiteral("@Memo"), QString()},
                               {QStringLiteral("@Finish"), finish}}))
            .result.toInt();
    };
    // Mode S reads the bills: finish -1 gives all, 1 the completed ones and -2 the open ones due
    // by the date.
    auto list = [&](int finish, const char* date) {
        return openProc(*a, QStringLiteral("N_HQ_PJGL;1"),
                        pairs({{QStringLiteral("@Mode"), QStringLiteral("S")},
                               {QStringLiteral("@ID"), 0},
                               {QStringLiteral("@PJGLNO"), QString()},
                               {QStringLiteral("@dcID"), QString()},
                               {QStringLiteral("@Total"), 0},
                               {QStringLiteral("@ToDate"), QString::fromLatin1(date)},
                               {QStringLiteral("@Memo"), QString()},
                               {QStringLiteral("@Finish"), finish}}));
    };
    ASSERT_EQ(bill("I", 0, "P-1", 800 * k1, "2026-02-10"), 0);
    ASSERT_EQ(bill("I", 0, "P-2", 300 * k1, "2026-03-10"), 0);
    // A number can be entered only once, even with another amount and due date.
    EXPECT_EQ(bill("I", 0, "P-1", 100 * k1, "2026-02-11"), -102);
    const QStringList ids = cells(list(-1, ""), QStringLiteral("ID"));
    // An ASSERT, because both ids are used by index below. The refused duplicate has left no third
    // bill.
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(bill("U", ids[0].toLongLong(), "P-1", 850 * k1, "2026-02-12"), 0);
    // P-1 is due on 12 February after its change, P-2 only on 10 March and so outside the date.
    EXPECT_EQ(cells(list(-2, "2026-02-28"), QStringLiteral("PJGLNO")), QStringList{"P-1"}) << "due and not completed";
    EXPECT_EQ(bill("F", ids[0].toLongLong(), "", 0, "", 1), 0);
    EXPECT_EQ(bill("U", ids[0].toLongLong(), "P-1", 900 * k1, "2026-02-12"), -103);
    EXPECT_EQ(bill("D", ids[0].toLongLong(), "", 0, "", 1), -103);
    // Completing sent an amount of 0 and an empty number, and the bill still has its 850.00;
    // neither that call nor the refused change to 900.00 touched it.
    EXPECT_EQ(cells(list(1, ""), QStringLiteral("Total")), QStringList{"850.0000"});
    // The finish argument is 1 here as well, yet the delete works: the stored state of the bill
    // decides, not the argument.
    EXPECT_EQ(bill("D", ids[1].toLongLong(), "", 0, "", 1), 0);
    EXPECT_EQ(cells(list(-1, ""), QStringLiteral("PJGLNO")), QStringList{"P-1"});
}

// The cashier took one voucher into the journal twice ("N_HQ_PzLb" listed
// it again and the save did not look): a voucher goes into an account's
// journal once, the pick lists it only when asked for the chosen ones too,
// and a line keeps its own voucher when it is changed.
TEST_P(Cashier, AVoucherIsTakenIntoTheJournalOnce)
{
    startCashier();
    // For a saved voucher the code is its number, which is then given to the journal line and
    // looked for in the pick list.
    const qint64 first = saveVoucher(*a, QStringLiteral("2026-01-05"), {{k1001, 100 * k1, 0}, {k6001, 0, 100 * k1, kD1}}).code;
    const qint64 second = saveVoucher(*a, QStringLiteral("2026-01-06"), {{k1001, 40 * k1, 0}, {k6001, 0, 40 * k1, kD1}}).code;
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    // The voucher numbers offered for the cash account in period 1. With chosen 1 the list also
    // holds those already taken.
    auto pick = [&](int chosen) {
        QStringList codes;
        for (const QString& code : cells(openProc(*a, QStringLiteral("N_HQ_PzLb"),
                                                  pairs({{QStringLiteral("@szdataID"), k1001},
                                                         {QStringLiteral("@nPeriod"), 1},
                                                         {QStringLiteral("@nChosen"), chosen}})),
                                         QStringLiteral("dCode")))
            codes.append(code);
        return codes;
    };
    const QStringList both{QString::number(first), QString::number(second)};
    EXPECT_EQ(pick(0), both);
    const qint64 line = added({.kind = 0, .date = QStringLiteral("2026-01-05"), .dr = 100 * k1, .voucher = first});
    ASSERT_GT(line, 0);
    EXPECT_EQ(pick(0), QStringList{QString::number(second)}) << "the voucher taken is no longer offered";
    EXPECT_EQ(pick(1), both) << "unless the chosen ones are asked for";
    // The free serial number 2 makes no difference; the voucher is already in this account's
    // journal.
    EXPECT_EQ(save({.kind = 0, .date = QStringLiteral("2026-01-05"), .serial = 2, .dr = 100 * k1, .voucher = first}).code, -112);
    // Counted in the table itself, to show that the refused save wrote no row.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CAR_Cash_RJZ WHERE dcode = :p1"), {first}).toInt(), 1);
    // The line itself is changed with its voucher; another line cannot move onto it.
    EXPECT_EQ(save({.kind = 0, .date = QStringLiteral("2026-01-05"), .dr = 90 * k1, .voucher = first}, 1, line).code, 0);
    // Takes the second voucher into a line of its own, so that there is a line to move onto the
    // first one.
    const qint64 other = added({.kind = 0, .date = QStringLiteral("2026-01-06"), .dr = 40 * k1, .voucher = second});
    // A change is checked like a new line, except that the line's own voucher does not count
    // against it, as the change to 90.00 just before shows.
    EXPECT_EQ(save({.kind = 0, .date = QStringLiteral("2026-01-06"), .dr = 40 * k1, .voucher = first}, 1, other).code, -112);
    EXPECT_EQ(pick(0), QStringList{});
    // Once its line is gone the voucher is offered again.
    EXPECT_EQ(remove(0, line), 0);
    // Only the first comes back, since the second is still held by the other line.
    EXPECT_EQ(pick(0), QStringList{QString::number(first)});
}

// Bank bills of 0 or -5, with a blank or unknown partner were stored: the
// values the edit dialog checks are refused by the server in its words,
// for a new bill and a change; a change keeps a partner's typed name.
TEST_P(Cashier, BankBillsRefuseWhatTheEditDialogRefuses)
{
    startCashier();
    // Returns the server's refusal as text, empty when the bill was accepted, so that the wording
    // itself can be compared.
    auto bill = [&](const char* mode, qint64 id, const QString& number, const QString& partner, qint64 total) {
        return refusal(*a, u"ExecuteProc",
                       {QStringLiteral("N_HQ_PJGL"),
                        pairs({{QStringLiteral("@Mode"), QString::fromLatin1(mode)},
                               {QStringLiteral("@ID"), id},
                               {QStringLiteral("@PJGLNO"), number},
                               {QStringLiteral("@dcID"), partner},
                               {QStringLiteral("@Total"), moneyText(total)},
                               {QStringLiteral("@ToDate"), QStringLiteral("2026-02-10")},
                               {QStringLiteral("@Memo"), QString()},
                               {QStringLiteral("@Finish"), 0}}),
                        QVariant()});
    };
    const QString customer = QStringLiteral("客户一");
    // Each case breaks one rule and is otherwise complete, so the message shows which check
    // answered. Blank partner and number are given as spaces, which count as empty.
    const struct {
        const char* mode;
        QString number, partner;
        qint64 total;
        const char* says;
    } cases[] = {
        {"I", QStringLiteral("P-1"), customer, 0, "请填写正确的金额，金额不能为零和负数。"},
        {"I", QStringLiteral("P-1"), customer, -5 * k1, "请填写正确的金额，金额不能为零和负数。"},
        {"I", QStringLiteral("P-1"), QStringLiteral("  "), 100 * k1, "往来单位不能为空！"},
        {"I", QStringLiteral(" "), customer, 100 * k1, "票据票号不能为空！"},
        {"I", QStringLiteral("P-1"), QStringLiteral("没有这个单位"), 100 * k1, "请选择正确的往来单位名称。"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(bill(k.mode, 0, k.number, k.partner, k.total), QString::fromUtf8(k.says)) << k.says;
    // Looks in the table, as a bill could have been stored in spite of the message.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CAR_PJGL")).toInt(), 0);
    ASSERT_EQ(bill("I", 0, QStringLiteral("P-1"), customer, 100 * k1), QString());
    // There is only one bill, so the query needs no condition.
    const qint64 id = db->scalar(QStringLiteral("SELECT ID FROM CAR_PJGL")).toLongLong();
    // The same rules hold for a change, here with the partner and number truly empty instead of
    // blank.
    EXPECT_EQ(bill("U", id, QStringLiteral("P-1"), customer, 0), QStringLiteral("请填写正确的金额，金额不能为零和负数。"));
    EXPECT_EQ(bill("U", id, QStringLiteral("P-1"), QString(), 100 * k1), QStringLiteral("往来单位不能为空！"));
    EXPECT_EQ(bill("U", id, QString(), customer, 100 * k1), QStringLiteral("票据票号不能为空！"));
    EXPECT_EQ(bill("U", id, QStringLiteral("P-1"), QStringLiteral("客户一北京分部"), 120 * k1), QString());
    // The table stores scaled units, so 120.00 is 1200000. The refused changes left nothing
    // behind, and the accepted one replaced the 100.00.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Total FROM CAR_PJGL")).toLongLong(), 120 * k1);
}

// No name function is given here, so gtest numbers the instances: 0 for the first engine and 1 for
// the second.
INSTANTIATE_TEST_SUITE_P(Engines, Cashier, testing::Values(TestEngine::Sqlite, TestEngine::Postgres));

} // namespace

// The account books' readers on a real account set of each engine: the
// opening of a book, the detail ledger's and journal's lines, the general
// ledger's months, the trial balance (also against the `ledger` program's
// balance report over the same posted vouchers), the account summary, the
// saved schemes and the multi-column ledger's definitions and lines.
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "support/BalanceCheck.h"
#include "support/LedgerBooks.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"
#include "year/scenario/LedgerJournal.h"

#include "common/numeric/Decimal.h"

#include <QtCore/QRandomGenerator>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;
using namespace ledra::test::acct;

namespace {

using Inputs = QList<std::pair<QString, QVariant>>;

// Turns a database value into integer units so that amounts compare exactly: 500.00 is 5000000 at
// the money scale. A variant that cannot be converted yields a default Decimal from Qt instead of
// an error, so a check for 0 alone does not show that the value was there.
qint64 units(const QVariant& v, int scale = Decimal::kMoneyScale)
{
    return v.value<Decimal>().unitsAt(scale);
}

// Gives each test an account set of its own in a temporary directory, once per engine. The helpers
// fall into writers (opening, setPeriod, save, postAll) and readers, which run a stored procedure
// and hand back its return value, outputs and result rows. A test sets openings first, then for
// each period calls setPeriod, saves vouchers and posts them before moving on.
class BookReaders : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        // When the test is skipped here the connection is never made and c stays null, which is
        // the case TearDown() tests for.
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        set = std::make_unique<AccountSetFixture>(GetParam(), dir.file(QStringLiteral("db")));
        c = set->engine().connect(set->name());
        buildLedgerBooks(*c);
    }
    void TearDown() override
    {
        if (c) {
            // This runs after every test, so a test that writes openings or vouchers straight into
            // the tables must leave the stored balances in agreement with them, even if its own
            // checks are about something else.
            EXPECT_EQ(balanceCheckReport(*c), "") << "the kept values differ from what the vouchers make";
        }
    }
    void exec(const QString& sql, const QVariantList& values = {})
    {
        // The values bind by position to p1, p2 and so on, so the statement has to use exactly
        // these names. A name may appear twice in the statement and is still bound once, as :p4 is
        // in the multi-column test.
        db::SqlQuery q(*c, sql);
        for (int i = 0; i < values.size(); ++i)
            q.bind(QStringLiteral("p%1").arg(i + 1), values[i]);
        q.exec();
    }
    // An opening on a leaf and the accounts above it (debit and credit).
    void opening(const QString& acid, qint64 dr, qint64 cr)
    {
        // Each level of an account id takes five characters, so cutting five off the end gives the
        // parent. An id of 15 characters updates the rows with 15, 10 and 5. The amounts are
        // added, not set, so openings on two leaves of one parent sum up there.
        for (qsizetype len = acid.size(); len >= 5; len -= 5)
            exec(QStringLiteral("UPDATE ation_pz SET JF_PR00 = JF_PR00 + :p1, DF_PR00 = DF_PR00 + :p2 WHERE dataid = :p3"),
                 {dr, cr, acid.left(len)});
    }
    void setPeriod(int period)
    {
        // The current period is stored as text, hence the conversion of the number. Vouchers of a
        // later month are saved and posted after this has been moved on.
        exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = :p1 WHERE lower(SubName) = 'period'"), {QString::number(period)});
    }
    qint64 save(const QString& date, const QList<TestLine>& lines)
    {
        // A failed save is recorded with its date but does not stop the test; the caller still
        // gets the id, and later figures will then differ too.
        const int id = saveVoucherDirect(*c, date, lines);
        EXPECT_GT(id, 0) << date.toStdString();
        return id;
    }
    // Audits and posts the saved vouchers of the current period.
    void postAll()
    {
        // The statement has no condition on the period: it marks every voucher that has no auditor
        // yet. A voucher that is to stay unposted must be saved after this call, or the test must
        // mark the others itself and call postAudited().
        exec(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = :p1 WHERE CHECKE = ''"), {kOperatorB});
        postAudited();
    }
    // Posts the audited vouchers of the current period.
    void postAudited() { ASSERT_GE(postAuditedDirect(*c), 0); }
    std::unique_ptr<db::ProcedureCall> qctotal(const QString& source, const QString& acid, const QString& endDate)
    {
        // The source name decides which vouchers count: "ation_pz" takes in the unposted ones,
        // "ation_pz_A" only the posted ones. The four item ids are left empty, so the figures are
        // those of the account as a whole.
        Inputs in{{QStringLiteral("@prm_select"), source},     {QStringLiteral("@prm_acid"), acid},
                  {QStringLiteral("@prm_dcid"), QString()},    {QStringLiteral("@prm_zcid"), QString()},
                  {QStringLiteral("@prm_ddataid"), QString()}, {QStringLiteral("@prm_mcid"), QString()},
                  {QStringLiteral("@prm_enddate"), endDate}};
        // The outputs have to be passed in as parameters with a starting value; their results are
        // then read by name with value().
        for (const char* out : {"@prm_qicqty", "@prm_qicyue", "@prm_ljJF_Tqty", "@prm_ljDF_T", "@prm_ljDF_Tqty", "@prm_ljJF_T",
                                "@prm_wqicyue", "@prm_wljDF_T", "@prm_wljJF_T"})
            in.append({QString::fromLatin1(out), 0});
        return runProcedure(*c, QStringLiteral("PZ_HQ_Qctotal;1"), in);
    }
    std::unique_ptr<db::ProcedureCall> diary(const QString& mode, const QString& acid, const QString& from, const QString& to,
                                             int withUnposted = 0, int other = 0,
                                             const QString& end = QStringLiteral("111111111111111111111111111111"))
    {
        // One procedure serves several readers by mode: D gives an account's lines, E the lines
        // spread over their counterparts, and A, B and C give account lists. The default end is a
        // string of option flags, not an account id. In mode D the flags shape the summary text,
        // and in mode A such an end leaves the range open.
        return runProcedure(*c, QStringLiteral("Pz_HQ_KMDiary;1"),
                            {{QStringLiteral("@cMode"), mode},
                             {QStringLiteral("@OP_id"), QString()},
                             {QStringLiteral("@Sacid"), acid},
                             {QStringLiteral("@Eacid"), end},
                             {QStringLiteral("@DepartmentId"), QString()},
                             {QStringLiteral("@lTimeMode"), 0},
                             {QStringLiteral("@StartPeriod"), 0},
                             {QStringLiteral("@EndPeriod"), 0},
                             {QStringLiteral("@StartDate"), from},
                             {QStringLiteral("@EndDate"), to},
                             {QStringLiteral("@laccte"), withUnposted},
                             {QStringLiteral("@lOther"), other},
                             {QStringLiteral("@lVisable"), 0}});
    }
    std::unique_ptr<db::ProcedureCall> balctable(int from, int to, int level, int withUnposted)
    {
        // The level is the deepest one returned, so 2 leaves out accounts such as 100201. A
        // refusal arrives as a negative @prm_AppCode, not as the procedure's return value.
        return runProcedure(*c, QStringLiteral("Pz_HQ_Balctable;1"),
                            {{QStringLiteral("@prm_Op_ID"), QString()},
                             {QStringLiteral("@prm_SPeriod"), from},
                             {QStringLiteral("@prm_EPeriod"), to},
                             {QStringLiteral("@prm_Class"), level},
                             {QStringLiteral("@prm_Account"), withUnposted},
                             {QStringLiteral("@prm_Visible"), 1},
                             {QStringLiteral("@prm_AppCode"), 0},
                             {QStringLiteral("@prm_ErrorMsg"), QString()}});
    }
    std::unique_ptr<db::ProcedureCall> atypeBalc(const QString& from, const QString& to, int s, int e, int withUnposted)
    {
        // Takes a range of accounts as well as one of periods. Unlike balctable() it reports a
        // refusal through the return value, -1.
        return runProcedure(*c, QStringLiteral("Pz_AtypeBalc;1"),
                            {{QStringLiteral("@prm_Op_ID"), QString()},
                             {QStringLiteral("@prm_SAcId"), from},
                             {QStringLiteral("@prm_EAcId"), to},
                             {QStringLiteral("@prm_SPeriod"), s},
                             {QStringLiteral("@prm_EPeriod"), e},
                             {QStringLiteral("@prm_Account"), withUnposted}});
    }
    // "PZ_KJZB_data" of a mode and item kind; the item in its slot.
    std::unique_ptr<db::ProcedureCall> auxBook(const QString& mode, const QString& kind, const QString& acid, const QString& item,
                                               const QString& from, const QString& to, const QString& list = QString())
    {
        // "00000" in a slot stands for no particular item.
        const QString root = QStringLiteral("00000");
        // Puts the item into the one slot whose letters contain the kind and the root id into the
        // others. Kinds C and S share the @prm_dcid slot, so a "C" fills that slot and leaves
        // department, employee and project at the root.
        auto slot = [&](const char* letters) { return QString::fromLatin1(letters).contains(kind) ? item : root; };
        return runProcedure(*c, QStringLiteral("PZ_KJZB_data;1"),
                            {{QStringLiteral("@prm_AcTS_type"), mode},
                             {QStringLiteral("@prm_Xtion"), kind},
                             {QStringLiteral("@prm_Op_ID"), QString()},
                             {QStringLiteral("@prm_SummFlat"), QStringLiteral("111111111111111111111111111111")},
                             {QStringLiteral("@prm_acid"), acid},
                             {QStringLiteral("@prm_Ddataid"), slot("D")},
                             {QStringLiteral("@prm_zcid"), slot("E")},
                             {QStringLiteral("@prm_dcid"), slot("CS")},
                             {QStringLiteral("@prm_Mcid"), slot("M")},
                             {QStringLiteral("@prm_McidDL"), QString()},
                             {QStringLiteral("@prm_STime"), from},
                             {QStringLiteral("@prm_ETime"), to},
                             {QStringLiteral("@prm_Account"), 0},
                             {QStringLiteral("@Prm_AtypeSQL"), list}});
    }
    // A row of a result by the value of its column.
    static int rowOf(const DataPacket& rows, const char* column, const QString& value)
    {
        // Compares as text and returns the first match, or -1 if there is none. Callers that go on
        // to read the row assert that the index is not negative first; others use the -1 to show
        // that a row is absent.
        const int col = rows.fieldIndex(QString::fromLatin1(column));
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.value(r, col).toString() == value)
                return r;
        return -1;
    }
    static qint64 cell(const DataPacket& rows, int r, const char* column)
    {
        // Reads by column name, so the checks do not depend on the order of a result's columns,
        // and always at the money scale.
        return units(rows.value(r, rows.fieldIndex(QString::fromLatin1(column))));
    }

    // Members are destroyed in reverse order: the connection goes first, then the account set,
    // then the directory that holds its files. Reordering these three would remove the directory
    // under an open connection.
    TempDir dir;
    std::unique_ptr<AccountSetFixture> set;
    std::unique_ptr<db::Connection> c;
};

} // namespace

// 2211 (a credit account) opening on the debit side 500.00; posted
// January Cr 800.00, Dr 300.00, Cr 100.00.
TEST_P(BookReaders, OpeningOfABookIsTheBalanceAtTheDayOnTheAccountsSide)
{
    // 500.00 on the debit side of a credit account. The opening is reported on the account's own
    // side, so it comes back as -5000000.
    opening(k2211, 5000000, 0);
    auto before = qctotal(QStringLiteral("ation_pz"), k2211, QStringLiteral("2025/12/31"));
    EXPECT_EQ(before->returnValue(), 0);
    EXPECT_EQ(units(before->value(u"@prm_qicyue")), -5000000);
    // Each voucher has 1001 on its other side, so debits equal credits in all of them. On 2211
    // they run -500 + 800 = 300, then 300 - 300 = 0, then 100.
    save(QStringLiteral("2026-01-05"), {{k1001, 8000000, 0}, {k2211, 0, 8000000}});
    save(QStringLiteral("2026-01-10"), {{k2211, 3000000, 0}, {k1001, 0, 3000000}});
    save(QStringLiteral("2026-01-20"), {{k1001, 1000000, 0}, {k2211, 0, 1000000}});
    postAll();
    // A date beyond the last voucher gives the full balance, 100.00. The sums of the year are
    // crossed in their names: the output with DF_T holds the debit of 300.00 and the one with JF_T
    // the credit of 900.00.
    auto after = qctotal(QStringLiteral("ation_pz_A"), k2211, QStringLiteral("2026/02/28"));
    EXPECT_EQ(units(after->value(u"@prm_qicyue")), 1000000);
    EXPECT_EQ(units(after->value(u"@prm_ljDF_T")), 3000000) << "the debit of the year";
    EXPECT_EQ(units(after->value(u"@prm_ljJF_T")), 9000000) << "the credit of the year";
    // Within the period the lines up to the day count: after the first line.
    EXPECT_EQ(units(qctotal(QStringLiteral("ation_pz_A"), k2211, QStringLiteral("2026/01/05"))->value(u"@prm_qicyue")), 3000000);
    // Unposted vouchers count only for a source with them.
    save(QStringLiteral("2026-01-25"), {{k1001, 2000000, 0}, {k2211, 0, 2000000}});
    // The voucher of the 25th was saved after postAll() and is unposted. Its credit of 200.00 is
    // missing from the source of posted vouchers, 100.00, and present in the other, 300.00.
    EXPECT_EQ(units(qctotal(QStringLiteral("ation_pz_A"), k2211, QStringLiteral("2026-01-31"))->value(u"@prm_qicyue")), 1000000);
    EXPECT_EQ(units(qctotal(QStringLiteral("ation_pz"), k2211, QStringLiteral("2026-01-31"))->value(u"@prm_qicyue")), 3000000);
    // A source name that is not a known one is answered with -1, an ordinary return value and not
    // an exception.
    EXPECT_EQ(qctotal(QStringLiteral("Pz_sd; DROP TABLE ation_pz"), k2211, QStringLiteral("2026-01-31"))->returnValue(), -1);

    // The detail ledger's lines of January, in date order, posted only.
    auto lines = diary(QStringLiteral("D"), k2211, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"));
    const DataPacket& rows = lines->result();
    ASSERT_EQ(rows.rowCount(), 3);
    // The text joins the voucher's word and its number in the period, so the first one saved in
    // January is 记_1.
    EXPECT_EQ(rows.value(0, rows.fieldIndex(QStringLiteral("Notes"))).toString(), QStringLiteral("记_1"));
    // Here the names are not crossed: DF_Ttotal is the credit and JF_Ttotal the debit, the reverse
    // of the yearly sums read above.
    EXPECT_EQ(cell(rows, 0, "DF_Ttotal"), 8000000);
    EXPECT_EQ(cell(rows, 1, "JF_Ttotal"), 3000000);
    EXPECT_EQ(cell(rows, 2, "DF_Ttotal"), 1000000);
    // The poster's mark tells posted lines from unposted ones; it is filled on each posted line.
    EXPECT_FALSE(rows.value(0, rows.fieldIndex(QStringLiteral("Accte"))).toString().isEmpty());
    // With unposted vouchers asked for, the line of the 25th joins the three others.
    EXPECT_EQ(diary(QStringLiteral("D"), k2211, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), 1)->result().rowCount(), 4);
}

// The readers of an account's lines in a date range read the lines of the
// account and of every account below it, and no other: a leaf, a parent
// (each account of the chart under it), an id the chart does not hold (the
// ids beginning with it), the opening inside a period and the
// reconciliation alike. 1002 gets a second leaf beside 100201; 1001 is
// 1002's neighbour, with an id that shares all but its last character.
TEST_P(BookReaders, AnAccountsLinesAreThoseOfItAndEveryAccountBelowIt)
{
    // Built as 1002's ten characters plus a segment of five, which is what places it below 1002
    // for readers that go by the beginning of the id.
    const QString k100202 = QStringLiteral("000010000200002");
    exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) "
                        "VALUES (:p1, :p2, 3, 0, '100202', '二号户', '二号户', 'd')"),
         {k100202, k1002});
    // The parent keeps a count of its sub-accounts, and the direct insert above does not touch it,
    // so it is raised by hand.
    exec(QStringLiteral("UPDATE ation_pz SET child = child + 1 WHERE dataid = :p1"), {k1002});
    // None of these vouchers is posted, so the readers below are told to include unposted ones.
    // The fourth is dated in February: it must stay out of the January range and may only appear
    // in the last opening.
    save(QStringLiteral("2026-01-05"), {{k100201, 1000000, 0}, {k2211, 0, 1000000}});
    save(QStringLiteral("2026-01-06"), {{k100202, 2000000, 0}, {k1001, 0, 2000000}});
    save(QStringLiteral("2026-01-20"), {{k1001, 500000, 0}, {k2211, 0, 500000}});
    save(QStringLiteral("2026-02-03"), {{k100202, 40000, 0}, {k2211, 0, 40000}});
    const QString from = QStringLiteral("2026-01-01"), to = QStringLiteral("2026-01-31");
    // The expected debits also fix number and order of the lines. 1001 lists a 0 because its line
    // of the 6th is a credit of 200.00. The nine-character id begins both 1001 and 1002, so it
    // collects all four January lines, while 0000100009 begins no account and gets none.
    const struct {
        QString acid;
        bool inChart;
        QList<qint64> debits; // the lines' debits in date order
    } cases[] = {
        {k1002, true, {1000000, 2000000}},
        {k100202, true, {2000000}},
        {k100201, true, {1000000}},
        {k1001, true, {0, 500000}},
        {QStringLiteral("000010000"), false, {1000000, 2000000, 0, 500000}}, // 1001, 1002 and below
        {QStringLiteral("0000100009"), false, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.acid.toStdString());
        auto lines = diary(QStringLiteral("D"), k.acid, from, to, 1);
        const DataPacket& rows = lines->result();
        QList<qint64> debits;
        for (int r = 0; r < rows.rowCount(); ++r)
            debits.append(cell(rows, r, "JF_Ttotal"));
        EXPECT_EQ(debits, k.debits);
        auto reconciled = runProcedure(*c, QStringLiteral("Pz_AtypeWldz;1"),
                                       {{QStringLiteral("@szAcID"), k.acid},
                                        {QStringLiteral("@StartDate"), from},
                                        {QStringLiteral("@EndDate"), to},
                                        {QStringLiteral("@Account"), 1}});
        // One reconciliation row is expected for each line, so the count from the ledger's list
        // serves for both readers.
        if (k.inChart) // (the reconciliation refuses an id the chart does not hold)
            EXPECT_EQ(reconciled->result().rowCount(), k.debits.size());
    }
    // Inside the period the opening sums the lines up to the day: 1002's
    // two leaves, not 1001.
    EXPECT_EQ(units(qctotal(QStringLiteral("ation_pz"), k1002, QStringLiteral("2026/01/06"))->value(u"@prm_qicyue")), 3000000);
    // The end day itself counts: the 5th gives 100201's 100.00 only, and one day later the 200.00
    // of 100202 is in.
    EXPECT_EQ(units(qctotal(QStringLiteral("ation_pz"), k1002, QStringLiteral("2026/01/05"))->value(u"@prm_qicyue")), 1000000);
    // On the 19th, 1001 has only its credit of 200.00; the debit of the 20th is still ahead, so
    // the balance is negative on its debit side.
    EXPECT_EQ(units(qctotal(QStringLiteral("ation_pz"), k1001, QStringLiteral("2026/01/19"))->value(u"@prm_qicyue")), -2000000);
    // February 10th takes in the voucher of the 3rd: 100.00 + 200.00 + 4.00 = 304.00.
    EXPECT_EQ(units(qctotal(QStringLiteral("ation_pz"), k1002, QStringLiteral("2026/02/10"))->value(u"@prm_qicyue")), 3040000);
}

// 1001 opening 400.00; posted P1 Dr 300.00 Cr 100.00, P2 Dr 400.00,
// P3 Dr 500.00 Cr 200.00.
TEST_P(BookReaders, TrialBalanceGivesEveryPeriodsBalanceAndMovement)
{
    // The opening is entered on both sides, 400.00 debit on 1001 and 400.00 credit on 2211, so
    // that the book balances from the start.
    opening(k1001, 4000000, 0);
    opening(k2211, 0, 4000000);
    save(QStringLiteral("2026-01-10"), {{k1001, 3000000, 0}, {k2211, 0, 3000000}});
    save(QStringLiteral("2026-01-12"), {{k2211, 1000000, 0}, {k1001, 0, 1000000}});
    postAll();
    // January has to be posted before the period moves on, since posting works on the current
    // period.
    setPeriod(2);
    save(QStringLiteral("2026-02-10"), {{k1001, 4000000, 0}, {k2211, 0, 4000000}});
    postAll();
    setPeriod(3);
    save(QStringLiteral("2026-03-10"), {{k1001, 5000000, 0}, {k2211, 0, 5000000}});
    save(QStringLiteral("2026-03-12"), {{k2211, 2000000, 0}, {k1001, 0, 2000000}});
    postAll();
    auto call = balctable(1, 3, 2, 0);
    EXPECT_EQ(call->value(u"@prm_AppCode").toInt(), 0);
    const DataPacket& rows = call->result();
    // No other account of class 00001 has moved, so the class row must show the same figures as
    // 1001 itself. The balance runs 400 + 300 - 100 = 600, + 400 = 1000 at the end of period 2, +
    // 500 - 200 = 1300 at the end of period 3.
    for (const QString& id : {k1001, QStringLiteral("00001")}) {
        const int r = rowOf(rows, "dataid", id);
        ASSERT_GE(r, 0);
        EXPECT_EQ(cell(rows, r, "JF_PR02"), 10000000);
        EXPECT_EQ(cell(rows, r, "JF_T03"), 5000000);
        EXPECT_EQ(cell(rows, r, "DF_T03"), 2000000);
        EXPECT_EQ(cell(rows, r, "JF_PR03"), 13000000);
        EXPECT_EQ(cell(rows, r, "DF_PR03"), 0);
        for (const char* adj : {"aDF_T", "aJF_T", "DF_TBegin", "JF_TBegin", "DF_TEnd", "JF_TEnd"})
            EXPECT_EQ(cell(rows, r, adj), 0) << adj;
    }
    const int wages = rowOf(rows, "dataid", k2211);
    // 2211 mirrors 1001: 400 + 300 - 100 + 400 + 500 - 200 = 1300, on the credit side, with the
    // debit column at 0 and not at a negative amount.
    EXPECT_EQ(cell(rows, wages, "DF_PR03"), 13000000) << "a credit balance on the credit side";
    EXPECT_EQ(cell(rows, wages, "JF_PR03"), 0);
    EXPECT_EQ(rowOf(rows, "dataid", k100201), -1) << "level 3 is not asked for";
    // A range whose start lies after its end is refused with a negative code.
    EXPECT_LT(balctable(3, 1, 2, 0)->value(u"@prm_AppCode").toInt(), 0);

    // The account balance table's row of the same account: the movement
    // columns crossed (DF_T the debit), the balances as above.
    auto balance = atypeBalc(k1001, k1001, 1, 3, 0);
    // Checked before the result is read, because this procedure signals a refusal here.
    ASSERT_EQ(balance->returnValue(), 0);
    const DataPacket& one = balance->result();
    ASSERT_EQ(one.rowCount(), 1);
    // Only the movement columns swap sides against the trial balance: January's debit of 300.00 is
    // in DF_T01 here. The balances JF_PR00 to JF_PR03 keep their meaning, so code that reads both
    // tables cannot treat the columns alike.
    const std::pair<const char*, qint64> expected[] = {{"JF_PR00", 4000000}, {"JF_PR02", 10000000}, {"JF_PR03", 13000000}, {"DF_PR03", 0},
                                                       {"DF_T01", 3000000},  {"JF_T01", 1000000},   {"DF_T02", 4000000},   {"JF_T02", 0},
                                                       {"DF_T03", 5000000},  {"JF_T03", 2000000},   {"aDF_T", 0},          {"DF_TEnd", 0}};
    // Inside the loop the name units is the expected amount and hides the helper of that name;
    // cell() still uses the helper.
    for (const auto& [column, units] : expected)
        EXPECT_EQ(cell(one, 0, column), units) << column;
}

// 100201 (in dollars, below 1002) P1 Dr 70.00 / $10.00, P2 Dr 140.00 /
// $20.00 and Cr 35.00 / $5.00: the foreign columns before, in and to the
// end of the range (the range takes the sub-accounts of its end), and the
// general ledger's months.
TEST_P(BookReaders, ForeignAmountsSplitAtTheBalanceTablesRangeAndFillTheLedgersMonths)
{
    // The foreign amount has four decimals and the rate eight: $10.00 is 100000, the rate 7 is
    // 700000000, and together they make the 70.00 of the debit.
    TestLine dollars{k100201, 700000, 0};
    dollars.drFx = 100000;
    dollars.rate = 700000000;
    save(QStringLiteral("2026-01-10"), {dollars, {k2211, 0, 700000}});
    postAll();
    setPeriod(2);
    // The same line is used again for February; the rate stays, so $20.00 goes with 140.00.
    dollars.dr = 1400000;
    dollars.drFx = 200000;
    TestLine out{k100201, 0, 350000};
    out.crFx = 50000;
    out.rate = 700000000;
    save(QStringLiteral("2026-02-10"), {dollars, {k2211, 0, 1400000}});
    save(QStringLiteral("2026-02-12"), {{k2211, 350000, 0}, out});
    postAll();
    // Periods 2 to 3 put January before the range. The columns with Begin hold its $10.00, those
    // beginning with aw the $20.00 and $5.00 inside the range, and those beginning with Ljw both
    // together, $30.00 and $5.00.
    auto call = atypeBalc(k1002, k1002, 2, 3, 0);
    ASSERT_EQ(call->returnValue(), 0);
    const DataPacket& rows = call->result();
    ASSERT_EQ(rows.rowCount(), 2);
    // All movement of 1002 comes from its one sub-account, so both rows must carry equal figures.
    for (const QString& id : {k1002, k100201}) {
        const int r = rowOf(rows, "dataid", id);
        ASSERT_GE(r, 0) << id.toStdString();
        // The local balance runs 70.00, then 70 + 140 - 35 = 175.00. Period 3 has no voucher and
        // repeats the 175.00 instead of falling to 0.
        const std::pair<const char*, qint64> expected[] = {{"wDF_TBegin", 100000}, {"wJF_TBegin", 0},   {"awDF_T", 200000},
                                                           {"awJF_T", 50000},      {"LjwDF_T", 300000}, {"LjwJF_T", 50000},
                                                           {"DF_T02", 1400000},    {"JF_T02", 350000},  {"JF_PR01", 700000},
                                                           {"JF_PR02", 1750000},   {"JF_PR03", 1750000}};
        for (const auto& [column, units] : expected)
            EXPECT_EQ(cell(rows, r, column), units) << column << " of " << id.toStdString();
    }
    // The general ledger's months carry them too.
    auto ledger = runProcedure(*c, QStringLiteral("Pz_HQ_KMZZ;1"),
                               {{QStringLiteral("@cMode"), QStringLiteral("C")},
                                {QStringLiteral("@OP_id"), QString()},
                                {QStringLiteral("@szacid"), k100201},
                                {QStringLiteral("@lSAtype"), QString()},
                                {QStringLiteral("@lEAtype"), QString()},
                                {QStringLiteral("@lSClass"), 0},
                                {QStringLiteral("@lEClass"), 0},
                                {QStringLiteral("@lLast"), 0}});
    // These columns hold the movement of each month by itself: February's debit is $20.00, not the
    // $30.00 reached since January.
    for (const auto& [column, units] : {std::pair("WJF_PR01", 100000), std::pair("WJF_PR02", 200000), std::pair("WDF_PR02", 50000)})
        EXPECT_EQ(cell(ledger->result(), 0, column), units) << column;
    EXPECT_EQ(rows.value(rowOf(rows, "dataid", k1002), rows.fieldIndex(QStringLiteral("child"))).toInt(), 1);
    EXPECT_EQ(rows.value(rowOf(rows, "dataid", k100201), rows.fieldIndex(QStringLiteral("child"))).toInt(), 0);
    // Below the classes only; no account or a reversed range: -1.
    auto codes = [](const DataPacket& rows) {
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out.append(rows.value(r, rows.fieldIndex(QStringLiteral("acode"))).toString());
        return out.join(u' ');
    };
    // The range crosses from one class into the next, and the class rows themselves are not among
    // the results.
    EXPECT_EQ(codes(atypeBalc(k1122, k2211, 1, 1, 0)->result()), QStringLiteral("1122 2202 2211"));
    // An id that is not in the chart is refused, and so is a reversed range of periods below; both
    // give -1.
    EXPECT_EQ(atypeBalc(QStringLiteral("0000900001"), QString(), 1, 1, 0)->returnValue(), -1);
    EXPECT_EQ(atypeBalc(k1001, k1001, 3, 2, 0)->returnValue(), -1);
}

// 1001 opening 100.00, January posted Dr 50.00 and Cr 200.00.
TEST_P(BookReaders, GeneralLedgerRowHoldsTheOpeningAndEachMonthsMovement)
{
    opening(k1001, 1000000, 0);
    // The counter side of the opening, so that the whole book stays in balance.
    opening(k2211, 0, 1000000);
    save(QStringLiteral("2026-01-10"), {{k1001, 500000, 0}, {k2211, 0, 500000}});
    save(QStringLiteral("2026-01-12"), {{k2211, 2000000, 0}, {k1001, 0, 2000000}});
    save(QStringLiteral("2026-01-15"), {{k1001, 700000, 0}, {k2211, 0, 700000}}); // not posted
    // Only vouchers 1 and 2 are marked as audited, followed by postAudited(). With postAll() the
    // third would be posted as well and January's debit would read 1200.00 instead of 500.00... on
    // paper, 50.00 + 70.00.
    exec(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = :p1 WHERE pz_no IN (1, 2)"), {kOperatorB});
    postAudited();
    auto ledger = runProcedure(*c, QStringLiteral("Pz_HQ_KMZZ;1"),
                               {{QStringLiteral("@cMode"), QStringLiteral("C")},
                                {QStringLiteral("@OP_id"), QString()},
                                {QStringLiteral("@szacid"), k1001},
                                {QStringLiteral("@lSAtype"), QString()},
                                {QStringLiteral("@lEAtype"), QString()},
                                {QStringLiteral("@lSClass"), 0},
                                {QStringLiteral("@lEClass"), 0},
                                {QStringLiteral("@lLast"), 0}});
    const DataPacket& row = ledger->result();
    ASSERT_EQ(row.rowCount(), 1);
    // In this row JF_PR00 is the opening balance, but the columns from 01 on hold the movement of
    // the month: 50.00 debit and 200.00 credit. The trial balance uses the same names for balances
    // at the end of a period, so the two results must not be read alike.
    EXPECT_EQ(cell(row, 0, "JF_PR00"), 1000000);
    EXPECT_EQ(cell(row, 0, "JF_PR01"), 500000) << "posted only";
    EXPECT_EQ(cell(row, 0, "DF_PR01"), 2000000);
    // A month without vouchers gives 0, not an empty value that later sums would have to guard
    // against.
    EXPECT_EQ(cell(row, 0, "JF_PR02"), 0);
    EXPECT_EQ(row.value(0, row.fieldIndex(QStringLiteral("acode"))).toString(), QStringLiteral("1001"));

    // The account list: first-level accounts and below, by range and level.
    auto list = [&](const QString& from, const QString& to, int lo, int hi, int last) {
        // Mode B returns accounts instead of figures, chosen by id range, by level from lo to hi,
        // and with last = 1 by having no sub-accounts.
        return runProcedure(*c, QStringLiteral("Pz_HQ_KMZZ;1"),
                            {{QStringLiteral("@cMode"), QStringLiteral("B")},
                             {QStringLiteral("@OP_id"), QString()},
                             {QStringLiteral("@szacid"), QString()},
                             {QStringLiteral("@lSAtype"), from},
                             {QStringLiteral("@lEAtype"), to},
                             {QStringLiteral("@lSClass"), lo},
                             {QStringLiteral("@lEClass"), hi},
                             {QStringLiteral("@lLast"), last}});
    };
    auto codes = [](const DataPacket& rows) {
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out.append(rows.value(r, rows.fieldIndex(QStringLiteral("aCODE"))).toString());
        return out.join(u' ');
    };
    // Level 2 alone is asked for, so neither the classes nor 100201 on level 3 appear.
    EXPECT_EQ(codes(list(QStringLiteral("00000"), QString(), 2, 2, 0)->result()),
              QStringLiteral("1001 1002 1122 2202 2211 4103 6001 6601"));
    // Only accounts without sub-accounts are wanted: 1002 has one and is replaced by 100201, while
    // 1122 stands for itself. With both levels at 0 the list takes in accounts of different
    // levels.
    EXPECT_EQ(codes(list(k1002, k1122, 0, 0, 1)->result()), QStringLiteral("100201 1122"));
    // 6601 has nothing on level 3 in this chart, and an empty list is reported as -1.
    EXPECT_EQ(list(k6601, k6601, 3, 3, 0)->returnValue(), -1);
}

// Dr 1001 100.00 / Cr 6001 60.00 (D1) / Cr 6601 40.00.
TEST_P(BookReaders, JournalSpreadsALineOverItsCounterparts)
{
    // One debit against two credits, the shape in which a line has more than one counterpart. It
    // is not posted, so the calls below ask for unposted vouchers.
    save(QStringLiteral("2026-01-08"), {{k1001, 1000000, 0}, {k6001, 0, 600000, kD1}, {k6601, 0, 400000}});
    auto spread = diary(QStringLiteral("E"), k1001, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), 1, 0);
    const DataPacket& rows = spread->result();
    // The one line on 1001 becomes a row for each counterpart, 60.00 against 6001 and 40.00
    // against 6601. Together they are the 100.00 of the line, so a running balance over the rows
    // still comes out right.
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(cell(rows, 0, "JF_Ttotal"), 600000);
    EXPECT_EQ(rows.value(0, rows.fieldIndex(QStringLiteral("wh_mc"))).toString(), QStringLiteral("6001"));
    EXPECT_EQ(cell(rows, 1, "JF_Ttotal"), 400000);
    EXPECT_EQ(rows.value(1, rows.fieldIndex(QStringLiteral("otheracid"))).toString(), k6601);
    // With the last argument 1 the line stays whole at 100.00 and names a single counterpart, the
    // one with the larger amount: 6001 with 60.00 against 40.00.
    auto largest = diary(QStringLiteral("E"), k1001, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), 1, 1);
    ASSERT_EQ(largest->result().rowCount(), 1);
    EXPECT_EQ(cell(largest->result(), 0, "JF_Ttotal"), 1000000);
    EXPECT_EQ(largest->result().value(0, largest->result().fieldIndex(QStringLiteral("otheracid"))).toString(), k6001);
    // A credit line against one debit: the whole line. The summary names
    // the department when its flag is on, not when it is off.
    auto income = diary(QStringLiteral("D"), k6001, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), 1);
    // The default end has every flag set, so the department's name is added to the end of the
    // summary.
    EXPECT_TRUE(
        income->result().value(0, income->result().fieldIndex(QStringLiteral("ZY"))).toString().endsWith(QStringLiteral("-销售部")));
    // The same call with flags of zeros in place of the end account: the line is the same, but its
    // summary has no department.
    auto plain = diary(QStringLiteral("D"), k6001, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), 1, 0,
                       QStringLiteral("0000000000"));
    EXPECT_FALSE(plain->result().value(0, plain->result().fieldIndex(QStringLiteral("ZY"))).toString().contains(QStringLiteral("销售部")));
    // The account lists: the range, the cash and the bank accounts.
    auto codes = [](const DataPacket& rows) {
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out.append(rows.value(r, rows.fieldIndex(QStringLiteral("aCODE"))).toString());
        return out.join(u' ');
    };
    // In mode A the end may be a real account, and the range then includes both ends.
    EXPECT_EQ(codes(diary(QStringLiteral("A"), k1122, QString(), QString(), 0, 0, k2211)->result()), QStringLiteral("1122 2202 2211"));
    EXPECT_EQ(codes(diary(QStringLiteral("A"), k6001, QString(), QString())->result()), QStringLiteral("6001 6601"))
        << "a summary option string as end: to the end";
    EXPECT_EQ(codes(diary(QStringLiteral("C"), QString(), QString(), QString())->result()), QStringLiteral("1001"));
    // The bank list gives 1002 together with its sub-account, while the cash list above holds 1001
    // alone.
    EXPECT_EQ(codes(diary(QStringLiteral("B"), QString(), QString(), QString())->result()), QStringLiteral("1002 100201"));
}

// V1 posted (no attachment), V2 unposted with 2 attachments.
TEST_P(BookReaders, AccountSummaryTotalsAndCountsThePeriodsVouchers)
{
    // Posted by the call that follows, before the second voucher exists; that order is what leaves
    // the second one unposted.
    const qint64 v1 = save(QStringLiteral("2026-01-05"), {{k1001, 1000000, 0}, {k6001, 0, 1000000, kD1}});
    postAll();
    const qint64 v2 = save(QStringLiteral("2026-01-06"), {{k6601, 300000, 0}, {k1001, 0, 300000}});
    // The attachments are set on the second voucher only, so the attachment count shows which
    // voucher a filter has let through.
    exec(QStringLiteral("UPDATE Pz_sd_lead SET Attach = 2 WHERE dcode = :p1"), {v2});
    ASSERT_NE(v1, v2);
    // The state selects 0 for posted, 1 for unposted and 2 for both. debitIds filters by the
    // accounts on the debit side, and negate turns that filter round. The three counts come back
    // as outputs beside the rows.
    auto summary = [&](int state, const QString& debitIds, int negate) {
        return runProcedure(*c, QStringLiteral("Pz_KmHzb;1"),
                            {{QStringLiteral("@Period"), 1},
                             {QStringLiteral("@cwpz_lx"), 0},
                             {QStringLiteral("@DF_TSubject"), debitIds},
                             {QStringLiteral("@JF_TSubject"), QString()},
                             {QStringLiteral("@Logic"), 0},
                             {QStringLiteral("@DF_TCond"), negate},
                             {QStringLiteral("@JF_TCond"), 0},
                             {QStringLiteral("@ZDR"), QString()},
                             {QStringLiteral("@SubjectLevel"), 0},
                             {QStringLiteral("@RangeType"), 0},
                             {QStringLiteral("@RangeStart"), QString()},
                             {QStringLiteral("@RangeEnd"), QString()},
                             {QStringLiteral("@VoucherState"), state},
                             {QStringLiteral("@VoucherCount"), 0},
                             {QStringLiteral("@HaveKeepAcnt"), 0},
                             {QStringLiteral("@AttachCount"), 0},
                             {QStringLiteral("@Oper_Id"), QString()}});
    };
    auto all = summary(2, QString(), 0);
    EXPECT_EQ(all->value(u"@VoucherCount").toInt(), 2);
    EXPECT_EQ(all->value(u"@HaveKeepAcnt").toInt(), 1);
    EXPECT_EQ(all->value(u"@AttachCount").toInt(), 2);
    const DataPacket& rows = all->result();
    // The class row sums its accounts over both vouchers: 1001 was debited 100.00 by the first and
    // credited 30.00 by the second.
    const int cls = rowOf(rows, "dataid", QStringLiteral("00001"));
    ASSERT_GE(cls, 0);
    EXPECT_EQ(rows.value(cls, rows.fieldIndex(QStringLiteral("Lel"))).toInt(), 1);
    EXPECT_EQ(cell(rows, cls, "JF_TTotal"), 1000000);
    EXPECT_EQ(cell(rows, cls, "DF_TTotal"), 300000);
    // By state and by the debit side's accounts.
    EXPECT_EQ(summary(0, QString(), 0)->value(u"@VoucherCount").toInt(), 1);
    // Two attachments can only come from the second voucher, so this shows that state 1 picks the
    // unposted one.
    EXPECT_EQ(summary(1, QString(), 0)->value(u"@AttachCount").toInt(), 2);
    // The filter works on whole vouchers: only the second debits 6601, so the first drops out with
    // all of its lines, and 6001 has no row at all.
    auto expense = summary(2, QStringLiteral("'0000600002'"), 0);
    EXPECT_EQ(expense->value(u"@VoucherCount").toInt(), 1);
    EXPECT_EQ(rowOf(expense->result(), "dataid", k6001), -1);
    // Here the id is passed without quotes and the filter is reversed. What remains is the first
    // voucher, the posted one, hence a count of 1.
    EXPECT_EQ(summary(2, k6601, 1)->value(u"@HaveKeepAcnt").toInt(), 1) << "不含: the other voucher";
}

TEST_P(BookReaders, SchemesAreTheOperatorsOwnAndTheLastConfirmedIsMarked)
{
    auto scheme = [&](const char* mode, const QString& name, const QString& slot1 = {}, const QString& zy = QStringLiteral("0")) {
        Inputs in{{QStringLiteral("@prm_Mode"), QString::fromLatin1(mode)},
                  {QStringLiteral("@prm_ZY"), zy},
                  {QStringLiteral("@prm_zcid"), QStringLiteral("0000000001")},
                  {QStringLiteral("@prm_MB_mc"), QStringLiteral("MXZ")},
                  {QStringLiteral("@prm_ZB_mc"), name},
                  {QStringLiteral("@prm_Condition01"), slot1},
                  {QStringLiteral("@prm_AppCode"), 0},
                  {QStringLiteral("@prm_ErrorMsg"), QString()}};
        return runProcedure(*c, QStringLiteral("PZ_Set_KjZb;1"), in);
    };
    EXPECT_EQ(scheme("I", QStringLiteral("现金"), QStringLiteral("1"))->value(u"@prm_AppCode").toInt(), 0);
    // The blanks around the name are part of it; later calls have to give them too in order to
    // reach this scheme.
    EXPECT_EQ(scheme("I", QStringLiteral(" 银行 "), QStringLiteral("0"))->value(u"@prm_AppCode").toInt(), 0);
    auto twice = scheme("I", QStringLiteral("现金"));
    // A name already in use is refused, with a message for the operator, and the first scheme
    // keeps its slot.
    EXPECT_LT(twice->value(u"@prm_AppCode").toInt(), 0);
    EXPECT_FALSE(twice->value(u"@prm_ErrorMsg").toString().isEmpty());
    // A change needs an existing scheme; an unknown name does not create one.
    EXPECT_LT(scheme("U", QStringLiteral("无此方案"))->value(u"@prm_AppCode").toInt(), 0);
    EXPECT_EQ(scheme("U", QStringLiteral("现金"), QStringLiteral("0"))->value(u"@prm_AppCode").toInt(), 0);
    // Marks this scheme as the last confirmed one. The read below expects "1" in L_YH here and "0"
    // on the other scheme.
    EXPECT_EQ(scheme("L", QStringLiteral(" 银行 "))->value(u"@prm_AppCode").toInt(), 0);
    EXPECT_EQ(scheme("I", QStringLiteral("摘要一"), QStringLiteral("1100"), QStringLiteral("1"))->value(u"@prm_AppCode").toInt(), 0);
    auto read = scheme("R", QString());
    const DataPacket& rows = read->result();
    ASSERT_EQ(rows.rowCount(), 2) << "the summary scheme is filed under its own kind";
    EXPECT_EQ(rows.value(0, rows.fieldIndex(QStringLiteral("ZB_mc"))).toString(), QStringLiteral("现金"));
    // The slot was saved as "1" and then changed, so "0" shows that the change reached the stored
    // row.
    EXPECT_EQ(rows.value(0, rows.fieldIndex(QStringLiteral("Condition01"))).toString(), QStringLiteral("0"));
    EXPECT_EQ(rows.value(0, rows.fieldIndex(QStringLiteral("L_YH"))).toString(), QStringLiteral("0"));
    EXPECT_EQ(rows.value(1, rows.fieldIndex(QStringLiteral("ZB_mc"))).toString(), QStringLiteral(" 银行 ")) << "stored as typed";
    EXPECT_EQ(rows.value(1, rows.fieldIndex(QStringLiteral("L_YH"))).toString(), QStringLiteral("1"));
    EXPECT_EQ(scheme("R", QString(), {}, QStringLiteral("1"))->result().rowCount(), 1);
    EXPECT_EQ(scheme("D", QStringLiteral("现金"))->value(u"@prm_AppCode").toInt(), 0);
    // The deletion leaves the scheme with the blanks in its name untouched.
    EXPECT_EQ(scheme("R", QString())->result().rowCount(), 1);
    EXPECT_LT(scheme("D", QString())->value(u"@prm_AppCode").toInt(), 0) << "no name";
    // Another operator's schemes are not reachable.
    EXPECT_THROW(runProcedure(*c, QStringLiteral("PZ_Set_KjZb;1"),
                              {{QStringLiteral("@prm_Mode"), QStringLiteral("R")}, {QStringLiteral("@prm_zcid"), kOperatorA}}),
                 db::DbError);
    auto items = runProcedure(*c, QStringLiteral("PZ_zdyxm_lb;1"), {});
    // The list has 16 entries counted from 0, so row 15 is the item numbered 16.
    ASSERT_EQ(items->result().rowCount(), 16);
    EXPECT_EQ(items->result().value(15, items->result().fieldIndex(QStringLiteral("ItemName"))).toString(), QStringLiteral("自定义项16"));
}

// The multi-column ledger's definitions and lines: 6601 with the
// sub-accounts 660101 and 660102 as its columns; March posted Dr 660101
// 100.00 and Cr 660102 30.00; pass 0 spreads each line over the two
// columns (DF_T the debit, JF_T the credit).
TEST_P(BookReaders, MultiColumnDefinitionsAndTheirLines)
{
    // Both ids extend 6601's by one segment of five, which makes the accounts its direct
    // sub-accounts on level 3.
    const QString k660101 = k6601 + QStringLiteral("00001"), k660102 = k6601 + QStringLiteral("00002");
    for (const auto& [id, code, name] : {std::tuple{k660101, "660101", "办公费"}, std::tuple{k660102, "660102", "差旅费"}})
        exec(
            QStringLiteral(
                "INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) VALUES (:p1, :p2, 3, 0, :p3, :p4, :p4, 'd')"),
            {id, k6601, QString::fromLatin1(code), QString::fromUtf8(name)});
    // The count on the parent must match the two accounts just inserted, since the inserts do not
    // maintain it.
    exec(QStringLiteral("UPDATE ation_pz SET child = 2 WHERE dataid = :p1"), {k6601});
    setPeriod(3);
    save(QStringLiteral("2026-03-05"), {{k660101, 1000000, 0}, {k1001, 0, 1000000}});
    save(QStringLiteral("2026-03-08"), {{k1001, 300000, 0}, {k660102, 0, 300000}});
    postAll();

    auto call = [&](const char* mode, const char* object, const Inputs& more = {}) {
        // The mode gives the action and the object name the table it works on: ASONCOLNDX for
        // definitions, ASONCOL for their columns, CW_ASONCOLNDX for the lines. Further parameters
        // are appended by the caller. The 28 ones switch on all of those summary flags.
        Inputs in{{QStringLiteral("@cMode"), QString::fromLatin1(mode)},
                  {QStringLiteral("@Op_ID"), QString()},
                  {QStringLiteral("@DbName"), QString::fromLatin1(object)},
                  {QStringLiteral("@prm_SummFlat"), QString(28, u'1')}};
        in += more;
        return runProcedure(*c, QStringLiteral("PZ_HQ_soncolation"), in);
    };
    // The columns proposed for 6601 (a new definition), then the definition and its columns saved.
    auto proposed = call("C", "ASONCOL", {{QStringLiteral("@Acid"), k6601}, {QStringLiteral("@lOrderIdNdx"), 0}});
    ASSERT_EQ(proposed->returnValue(), 0);
    // Definition 0 is the working copy: a proposal fills it with one column for each sub-account,
    // and it gets a number of its own only when it is saved.
    ASSERT_EQ(proposed->result().rowCount(), 2);
    EXPECT_EQ(proposed->result().value(0, proposed->result().fieldIndex(QStringLiteral("aCODE"))).toString(), QStringLiteral("660101"));
    EXPECT_EQ(call("C", "ASONCOL", {{QStringLiteral("@Acid"), k6601}, {QStringLiteral("@lOrderIdNdx"), 0}})->result().rowCount(), 2)
        << "a repeated proposal replaces, it does not append";
    // Reads the proposed columns back, so that they can be copied into the saved definition below.
    auto working = call("R", "ASONCOL", {{QStringLiteral("@lOrderIdNdx"), 0}});
    ASSERT_EQ(working->result().rowCount(), 2);
    // Adding a definition returns its new id as the return value, while a refusal is negative, so
    // the sign has to be checked before the id is used.
    const int definition =
        call("A", "ASONCOLNDX", {{QStringLiteral("@Acid"), k6601}, {QStringLiteral("@wh_mc"), QStringLiteral("费用多栏")}})->returnValue();
    ASSERT_GT(definition, 0);
    // The definition is saved without columns; each one is added on its own under the new id. The
    // order number is taken over from the working copy, which is why it can be used later to
    // address a column of the saved definition.
    for (int r = 0; r < 2; ++r) {
        const DataPacket& w = working->result();
        EXPECT_EQ(call("A", "ASONCOL",
                       {{QStringLiteral("@Acid"), w.value(r, w.fieldIndex(QStringLiteral("dataid")))},
                        {QStringLiteral("@wh_mc"), w.value(r, w.fieldIndex(QStringLiteral("wh_mc")))},
                        {QStringLiteral("@lOrderIdNdx"), definition},
                        {QStringLiteral("@lOrderId"), w.value(r, w.fieldIndex(QStringLiteral("ORDERID")))}})
                      ->returnValue(),
                  0);
    }
    // The caption is different, so the refusal with -200 depends on the account alone.
    EXPECT_EQ(call("A", "ASONCOLNDX", {{QStringLiteral("@Acid"), k6601}, {QStringLiteral("@wh_mc"), QStringLiteral("再一个")}})
                  ->returnValue(),
              -200)
        << "one definition per index account";
    auto list = call("R", "ASONCOLNDX");
    ASSERT_EQ(list->result().rowCount(), 1);
    // The definition's row also carries the code and side of its account.
    EXPECT_EQ(list->result().value(0, list->result().fieldIndex(QStringLiteral("aCODE"))).toString(), QStringLiteral("6601"));
    EXPECT_EQ(list->result().value(0, list->result().fieldIndex(QStringLiteral("DIRECTION"))).toString(), QStringLiteral("d"));

    // Pass 0: the two lines, each on its column.
    const Inputs range{{QStringLiteral("@STime"), QStringLiteral("2026-03-01")},
                       {QStringLiteral("@ETime"), QStringLiteral("2026-03-31")},
                       {QStringLiteral("@lCheck"), 0},
                       {QStringLiteral("@Ddataid"), QStringLiteral("00000")},
                       {QStringLiteral("@dcid"), QStringLiteral("00000")},
                       {QStringLiteral("@zcid"), QStringLiteral("00000")},
                       {QStringLiteral("@Mcid"), QStringLiteral("00000")},
                       {QStringLiteral("@wh_mc"), QStringLiteral("00000")},
                       {QStringLiteral("@lOrderIdNdx"), definition},
                       {QStringLiteral("@lOrderId"), definition}};
    // The range is copied, so that the second pass differs from the first in nothing but its
    // number.
    Inputs pass0 = range;
    pass0.append({QStringLiteral("@DidTimes"), 0});
    auto lines = call("R", "CW_ASONCOLNDX", pass0);
    ASSERT_EQ(lines->returnValue(), 0);
    const DataPacket& rows = lines->result();
    ASSERT_EQ(rows.rowCount(), 2);
    // The column names are made from a side and the account's code. Each line fills one of the
    // four amounts, 100.00 debit under 660101 and 30.00 credit under 660102, and the others read
    // as 0.
    const struct {
        const char* field;
        qint64 first, second;
    } amounts[] = {{"DF_T660101", 1000000, 0}, {"JF_T660101", 0, 0}, {"DF_T660102", 0, 0}, {"JF_T660102", 0, 300000}};
    for (const auto& a : amounts) {
        EXPECT_EQ(cell(rows, 0, a.field), a.first) << a.field;
        EXPECT_EQ(cell(rows, 1, a.field), a.second) << a.field;
    }
    EXPECT_EQ(rows.value(0, rows.fieldIndex(QStringLiteral("DATE"))).toString(), QStringLiteral("2026-03-05"));
    EXPECT_FALSE(rows.value(0, rows.fieldIndex(QStringLiteral("accte"))).toString().isEmpty()) << "posted";
    // A pass adds columns to the same set of lines, so the number of rows has to agree between
    // passes. Pass 0 has already covered both columns of this definition, so the next pass brings
    // the lines without further amounts.
    Inputs pass1 = range;
    pass1.append({QStringLiteral("@DidTimes"), 1});
    auto second = call("R", "CW_ASONCOLNDX", pass1);
    EXPECT_EQ(second->result().rowCount(), 2) << "the same lines on every pass";
    EXPECT_EQ(second->result().fieldIndex(QStringLiteral("DF_T660101")), -1) << "no columns beyond the second";

    // Renames: at most 25 GBK bytes and not blank; a delete at once.
    const int first = int(working->result().value(0, working->result().fieldIndex(QStringLiteral("ORDERID"))).toLongLong());
    const auto rename = [&](const QString& caption) {
        return call("M", "ASONCOL",
                    {{QStringLiteral("@Acid"), QString()},
                     {QStringLiteral("@wh_mc"), caption},
                     {QStringLiteral("@lOrderIdNdx"), definition},
                     {QStringLiteral("@lOrderId"), first}})
            ->returnValue();
    };
    // The character takes two bytes in GBK, so 12 of them are 24 bytes and fit into 25, while 13
    // are 26 and do not. The limit counts bytes, not characters.
    EXPECT_EQ(rename(QString(12, QChar(0x8D39))), 0) << "24 bytes";
    EXPECT_EQ(rename(QString(13, QChar(0x8D39))), -1) << "26 bytes";
    EXPECT_EQ(rename(QStringLiteral("   ")), -1);
    EXPECT_EQ(call("D", "ASONCOL", {{QStringLiteral("@lOrderIdNdx"), definition}, {QStringLiteral("@lOrderId"), first}})->returnValue(), 0);
    // One of the two columns is left, and the definition itself is still there.
    EXPECT_EQ(call("R", "ASONCOL", {{QStringLiteral("@lOrderIdNdx"), definition}})->result().rowCount(), 1);

    // Another operator's definitions are not reachable; unknown objects are refused.
    EXPECT_THROW(runProcedure(*c, QStringLiteral("PZ_HQ_soncolation"),
                              {{QStringLiteral("@cMode"), QStringLiteral("R")},
                               {QStringLiteral("@Op_ID"), kOperatorA},
                               {QStringLiteral("@DbName"), QStringLiteral("ASONCOLNDX")}}),
                 db::DbError);
    // An object name outside the known ones raises an error, unlike the refusals above, which come
    // back as return values.
    EXPECT_THROW(call("R", "ation_pz"), db::DbError);
    // Deleting a definition takes its columns along; the read that follows finds nothing and
    // answers -102.
    EXPECT_EQ(call("D", "ASONCOLNDX", {{QStringLiteral("@lOrderIdNdx"), definition}, {QStringLiteral("@lOrderId"), definition}})
                  ->returnValue(),
              0);
    EXPECT_EQ(call("R", "ASONCOL", {{QStringLiteral("@lOrderIdNdx"), definition}})->returnValue(), -102) << "its columns went with it";
}

// A demo book of some 300 vouchers over three periods on every leaf,
// partly posted: each leaf's closing balance in the trial balance equals
// what the `ledger` program sums from the same posted vouchers and openings.
TEST_P(BookReaders, TrialBalanceAgreesWithLedgerCli)
{
    // The generator picks from this list by index, so a change in its order changes the whole
    // generated book.
    const QStringList leaves = {k1001, k100201, k1122, k2202, k2211, k4103, k6001, k6601};
    // 5,000.00 debit against 3,000.00 and 2,000.00 credit, so the openings balance.
    opening(k1001, 50000000, 0);
    opening(k2211, 0, 30000000);
    opening(k4103, 0, 20000000);
    year::LedgerJournal journal(dir.file(QStringLiteral("books.ledger")));
    auto codeOf = [&](const QString& acid) {
        // The journal names accounts by code while the vouchers use ids. If there is no such
        // account the id itself is returned, and the comparison at the end would then show it as a
        // stray name.
        db::SqlQuery q(*c, QStringLiteral("SELECT aCode FROM ation_pz WHERE dataid = :a"));
        q.bind(QStringLiteral("a"), acid).exec();
        return q.next() ? q.value(0).toString() : acid;
    };
    // The journal has no notion of an opening, so the three amounts go in as a first entry with
    // number 0, ahead of the vouchers.
    journal.addVoucher(QStringLiteral("2026-01-01"), 0,
                       {{codeOf(k1001), 50000000, 0}, {codeOf(k2211), 0, 30000000}, {codeOf(k4103), 0, 20000000}});
    // The fixed seed makes the same book on every run and on both engines, so a failure can be
    // repeated.
    QRandomGenerator rng(2026);
    for (int period = 1; period <= 3; ++period) {
        setPeriod(period);
        for (int v = 0; v < 100; ++v) {
            // Days run from 1 to 28 and start again, v = 27 giving the 28th and v = 28 the 1st, so
            // each date exists in February too.
            const QString date = QStringLiteral("2026-%1-%2").arg(period, 2, 10, QLatin1Char('0')).arg(1 + v % 28, 2, 10, QLatin1Char('0'));
            QList<TestLine> lines;
            qint64 total = 0;
            const int n = 1 + int(rng.bounded(3));
            for (int i = 0; i < n; ++i) {
                const QString acid = leaves.at(int(rng.bounded(int(leaves.size()))));
                // An amount is a multiple of 100 units, from 0.01 to 1,000.00, so there is no
                // fraction of a cent on which the two programs could round differently.
                const qint64 amount = 100 * qint64(1 + rng.bounded(100000));
                total += amount;
                TestLine l{acid, amount, 0};
                // Some accounts are given an item with their line: 6001 a department, 1122 and
                // 2202 a partner, and 100201 a foreign amount with its rate.
                if (acid == k6001)
                    l.dept = kD1;
                if (acid == k1122 || acid == k2202)
                    l.partner = kC1;
                if (acid == k100201) {
                    // Integer division drops the remainder. The comparison at the end uses the
                    // local amounts alone, so the foreign figure does not enter it.
                    l.drFx = amount / 7;
                    l.rate = 680000000;
                }
                lines.append(l);
            }
            // The closing line credits 2211 with the sum of the debits, which balances the voucher
            // whatever was drawn. 2211 may also be among the debits and then stands on both sides.
            TestLine last{k2211, 0, total};
            lines.append(last);
            const int id = saveVoucherDirect(*c, date, lines);
            ASSERT_GT(id, 0) << "voucher " << v << " of period " << period;
            // Every fourth voucher, 25 of 100 in a period, is neither audited nor written to the
            // journal. The skip must come after the save, so that the vouchers exist in the book
            // and the trial balance has something to leave out.
            if (v % 4 == 3)
                continue; // stays unposted
            db::SqlQuery(*c, QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = :o WHERE dcode = :d"))
                .bind(QStringLiteral("o"), kOperatorB)
                .bind(QStringLiteral("d"), id)
                .exec();
            QList<year::JournalLine> jl;
            for (const TestLine& l : lines)
                jl.append({codeOf(l.acid), l.dr, l.cr});
            journal.addVoucher(date, id, jl);
        }
        // Posts the marked vouchers of this period before the loop moves to the next. The other
        // helper, postAll(), would audit and post the skipped ones too.
        postAudited();
    }
    QString error;
    const std::map<QString, std::int64_t> expected = journal.balances(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Two empty maps would compare as equal, so the journal must have given balances before the
    // comparison means anything.
    ASSERT_FALSE(expected.empty());
    // Level 3 is needed here, because 100201 is one of the leaves.
    auto call = balctable(1, 3, 3, 0);
    const DataPacket& rows = call->result();
    std::map<QString, std::int64_t> ours;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString id = rows.value(r, rows.fieldIndex(QStringLiteral("dataid"))).toString();
        // Parent accounts repeat the sums of their leaves and have no counterpart in the journal,
        // so they are left out.
        if (!leaves.contains(id))
            continue;
        // Both columns become one signed figure with debit as positive. An account that nets to
        // zero gets no entry, so the two maps agree only if the journal's has none for it either.
        const qint64 net = cell(rows, r, "JF_PR03") - cell(rows, r, "DF_PR03");
        if (net != 0)
            ours[rows.value(r, rows.fieldIndex(QStringLiteral("aCODE"))).toString()] = net;
    }
    EXPECT_EQ(ours, expected);
    // The sides of the whole book balance at every period's end.
    for (int k = 0; k <= 3; ++k) {
        // Period 0 is the opening. Only level 1 is added up, since deeper levels are already
        // contained in the classes and would be counted again.
        qint64 dr = 0, cr = 0;
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.value(r, rows.fieldIndex(QStringLiteral("lel"))).toInt() == 1) {
                dr += cell(rows, r, QByteArray("JF_PR0" + QByteArray::number(k)).constData());
                cr += cell(rows, r, QByteArray("DF_PR0" + QByteArray::number(k)).constData());
            }
        EXPECT_EQ(dr, cr) << "period " << k;
    }
}

// Runs each test of the suite once for each engine, including the tests defined below this point,
// as GoogleTest gathers the tests first and creates the instances when the program starts.
INSTANTIATE_TEST_SUITE_P(Engines, BookReaders, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

// 1122 (kept by customer) opening C1 1,000.00; posted 2026-02-10 Dr C1
// 200.00, 2026-03-05 Cr C1 300.00, 2026-03-06 Dr C2 50.00, each against
// 1001.
TEST_P(BookReaders, AuxiliaryBooksReadTheItemsBalancesAndLines)
{
    // The opening of a customer is kept apart from that of the account. The same 1,000.00 is
    // therefore entered twice, here for C1 and in the next line for 1122, and the two must agree.
    exec(QStringLiteral("INSERT INTO Pz_qc (acid, clientid, JF_PR00) VALUES (:p1, :p2, 10000000)"), {k1122, kC1});
    opening(k1122, 10000000, 0);
    opening(k1001, 0, 10000000);
    setPeriod(2);
    save(QStringLiteral("2026-02-10"), {{k1122, 2000000, 0, {}, kC1}, {k1001, 0, 2000000}});
    postAll();
    setPeriod(3);
    save(QStringLiteral("2026-03-05"), {{k1001, 3000000, 0}, {k1122, 0, 3000000, {}, kC1}});
    save(QStringLiteral("2026-03-06"), {{k1122, 500000, 0, {}, kC2}, {k1001, 0, 500000}});
    postAll();

    // The opening of C1 on 1122 as of February's end.
    Inputs in{{QStringLiteral("@prm_select"), QStringLiteral("ation_pz_DA")},
              {QStringLiteral("@prm_acid"), k1122},
              {QStringLiteral("@prm_dcid"), kC1},
              {QStringLiteral("@prm_zcid"), QString()},
              {QStringLiteral("@prm_ddataid"), QString()},
              {QStringLiteral("@prm_mcid"), QString()},
              {QStringLiteral("@prm_enddate"), QStringLiteral("2026/02/28")}};
    for (const char* out : {"@prm_qicqty", "@prm_qicyue", "@prm_ljJF_Tqty", "@prm_ljDF_T", "@prm_ljDF_Tqty", "@prm_ljJF_T", "@prm_wqicyue",
                            "@prm_wljDF_T", "@prm_wljJF_T"})
        in.append({QString::fromLatin1(out), 0});
    // With a customer in the item slot the opening is that customer's: 1,000.00 plus February's
    // 200.00 is 1,200.00.
    EXPECT_EQ(units(runProcedure(*c, QStringLiteral("PZ_HQ_Qctotal;1"), in)->value(u"@prm_qicyue")), 12000000);
    auto closing = runProcedure(*c, QStringLiteral("Pz_HQ_AtionValue_QM_01;1"),
                                {{QStringLiteral("@period"), 3},
                                 {QStringLiteral("@acid"), k1122},
                                 {QStringLiteral("@prm_Direction"), QString()},
                                 {QStringLiteral("@prm_dcid"), QString()},
                                 {QStringLiteral("@prm_zcid"), QString()},
                                 {QStringLiteral("@prm_ddataid"), QString()},
                                 {QStringLiteral("@prm_mcid"), QString()},
                                 {QStringLiteral("@IsRecord"), 1},
                                 {QStringLiteral("@prm_total"), 0}});
    // No item is given, so the closing is the account's as a whole: 1,000 + 200 - 300 + 50 =
    // 950.00 over both customers.
    EXPECT_EQ(units(closing->value(u"@prm_total")), 9500000);

    const QString march1 = QStringLiteral("2026-03-01"), march31 = QStringLiteral("2026-03-31");
    // Account by item: one row per customer of 1122 in March.
    auto kx = auxBook(QStringLiteral("KX"), QStringLiteral("C"), k1122, QStringLiteral("00000"), march1, march31);
    ASSERT_EQ(kx->returnValue(), 0);
    const DataPacket& items = kx->result();
    ASSERT_EQ(items.rowCount(), 2);
    const int c1 = rowOf(items, "dataid", kC1), c2 = rowOf(items, "dataid", kC2);
    ASSERT_GE(c1, 0);
    ASSERT_GE(c2, 0);
    // NDF_PR is the credit and NJF_PR the debit moved within the range. C1 shows only its 300.00
    // of March; the opening and February's 200.00 are not part of it.
    EXPECT_EQ(cell(items, c1, "NDF_PR"), 3000000);
    EXPECT_EQ(cell(items, c1, "NJF_PR"), 0);
    EXPECT_EQ(cell(items, c2, "NJF_PR"), 500000);
    EXPECT_EQ(items.value(c1, items.fieldIndex(QStringLiteral("wh_mc"))).toString(), QStringLiteral("客户一"));
    // The chosen items narrow the rows; an id that is no tree id is refused.
    auto onlyC2 = auxBook(QStringLiteral("KX"), QStringLiteral("C"), k1122, QStringLiteral("00000"), march1, march31,
                          QStringLiteral("'") + kC2 + QStringLiteral("'"));
    // The list holds quoted ids, and C1 drops out although it moved in March.
    ASSERT_EQ(onlyC2->result().rowCount(), 1);
    EXPECT_EQ(onlyC2->result().value(0, 0).toString(), kC2);
    // The list may hold nothing but quoted ids; any other text gives -1 and no rows.
    EXPECT_EQ(auxBook(QStringLiteral("KX"), QStringLiteral("C"), k1122, QStringLiteral("00000"), march1, march31,
                      QStringLiteral("'1' OR '1'='1'"))
                  ->returnValue(),
              -1);

    // A range that cuts periods: from 2026-02-15 to 2026-03-05 C1 moved
    // Cr 300.00 only (its February line lies before the range).
    auto cut = auxBook(QStringLiteral("XK"), QStringLiteral("C"), QStringLiteral("00000"), kC1, QStringLiteral("2026-02-15"),
                       QStringLiteral("2026-03-05"));
    ASSERT_EQ(cut->result().rowCount(), 1);
    // Mode XK turns the question round: the customer is fixed and each row is an account, whose id
    // stands in the first column.
    EXPECT_EQ(cut->result().value(0, 0).toString(), k1122);
    EXPECT_EQ(cell(cut->result(), 0, "NJF_PR"), 0);
    EXPECT_EQ(cell(cut->result(), 0, "NDF_PR"), 3000000);
    // Item by account over the quarter: the same sums as the lines make.
    auto xk = auxBook(QStringLiteral("XK"), QStringLiteral("C"), QStringLiteral("00000"), kC1, QStringLiteral("2026-01-01"), march31);
    ASSERT_EQ(xk->result().rowCount(), 1);
    // The quarter takes in February's line too, so the debit is 200.00 beside March's credit of
    // 300.00. The opening of 1,000.00 still stays out.
    EXPECT_EQ(cell(xk->result(), 0, "NJF_PR"), 2000000);
    EXPECT_EQ(cell(xk->result(), 0, "NDF_PR"), 3000000);

    // Three-column: one row per period that moved.
    auto sl = auxBook(QStringLiteral("SL"), QStringLiteral("C"), k1122, kC1, QStringLiteral("2026-01-01"), march31);
    const DataPacket& periods = sl->result();
    // C1 did not move in January, so that period has no row and the first one is period 2. Readers
    // must go by the period column, not by the row's index.
    ASSERT_EQ(periods.rowCount(), 2);
    EXPECT_EQ(periods.value(0, periods.fieldIndex(QStringLiteral("period"))).toInt(), 2);
    EXPECT_EQ(cell(periods, 0, "JF_TTOTAL"), 2000000);
    EXPECT_EQ(periods.value(1, periods.fieldIndex(QStringLiteral("period"))).toInt(), 3);
    EXPECT_EQ(cell(periods, 1, "DF_TTOTAL"), 3000000);

    // The lines: by item for KX (C1's before C2's), the one account for SL.
    auto kxm = auxBook(QStringLiteral("KXM"), QStringLiteral("C"), k1122, QStringLiteral("00000"), QStringLiteral("2026-01-01"), march31);
    const DataPacket& lines = kxm->result();
    ASSERT_EQ(lines.rowCount(), 3);
    // The lines are sorted by customer first and by date within a customer, so the line of C2
    // comes last.
    EXPECT_EQ(lines.value(0, lines.fieldIndex(QStringLiteral("dataid"))).toString(), kC1);
    EXPECT_EQ(lines.value(0, lines.fieldIndex(QStringLiteral("DATE"))).toString(), QStringLiteral("2026-02-10"));
    EXPECT_EQ(lines.value(1, lines.fieldIndex(QStringLiteral("DATE"))).toString(), QStringLiteral("2026-03-05"));
    EXPECT_EQ(lines.value(2, lines.fieldIndex(QStringLiteral("dataid"))).toString(), kC2);
    EXPECT_EQ(cell(lines, 2, "JF_TTOTAL"), 500000);
    EXPECT_FALSE(lines.value(0, lines.fieldIndex(QStringLiteral("ACCTE"))).toString().isEmpty());
    auto slm = auxBook(QStringLiteral("SLM"), QStringLiteral("C"), k1122, kC2, QStringLiteral("2026-01-01"), march31);
    // C2 has a single line in the quarter, and its row names the account instead of the customer.
    ASSERT_EQ(slm->result().rowCount(), 1);
    EXPECT_EQ(slm->result().value(0, 0).toString(), k1122);

    // The accounts kept by customers; none kept by employees.
    auto list = auxBook(QStringLiteral("A"), QStringLiteral("C"), QString(), QString(), QString(), QString());
    EXPECT_EQ(list->returnValue(), 0);
    ASSERT_EQ(list->result().rowCount(), 1);
    EXPECT_EQ(list->result().value(0, list->result().fieldIndex(QStringLiteral("aCODE"))).toString(), QStringLiteral("1122"));
    // An empty account list is answered with -102, whereas a malformed item list gives -1.
    EXPECT_EQ(auxBook(QStringLiteral("A"), QStringLiteral("E"), QString(), QString(), QString(), QString())->returnValue(), -102);

    // The customer-by-account analysis of March: per first-level account
    // and customer the opening at March 1st, the month's sides, the closing.
    auto analysis = [&](const QString& list, const QString& from) {
        // The end of the range is fixed at March 31st, so the calls below differ only in their
        // customers and their start.
        return runProcedure(*c, QStringLiteral("PZ_XAtypeFX;1"),
                            {{QStringLiteral("@prm_Code"), QStringLiteral("CAFX")},
                             {QStringLiteral("@prm_Account"), 0},
                             {QStringLiteral("@prm_Level"), 2},
                             {QStringLiteral("@prm_SDate"), from},
                             {QStringLiteral("@prm_EDate"), march31},
                             {QStringLiteral("@Prm_AtypeSQL"), list}});
    };
    // The list names C2 before C1 on purpose: the rows come in order of id, whatever the order of
    // the list.
    auto fx = analysis(QStringLiteral("'%1','%2'").arg(kC2, kC1), march1);
    ASSERT_EQ(fx->returnValue(), 0);
    const DataPacket& cells = fx->result();
    ASSERT_EQ(cells.rowCount(), 2) << "1122 against C1 and C2, in id order";
    EXPECT_EQ(cells.value(0, cells.fieldIndex(QStringLiteral("itemid"))).toString(), kC1);
    // The closing is opening plus debit less credit: 1,200 - 300 = 900.00 for C1 and 0 + 50 =
    // 50.00 for C2.
    struct Expected {
        int row;
        qint64 opening, debit, credit, closing;
    } expected[] = {{0, 12000000, 0, 3000000, 9000000}, {1, 0, 500000, 0, 500000}};
    for (const Expected& e : expected) {
        EXPECT_EQ(cell(cells, e.row, "opening"), e.opening) << e.row;
        EXPECT_EQ(cell(cells, e.row, "debit"), e.debit) << e.row;
        EXPECT_EQ(cell(cells, e.row, "credit"), e.credit) << e.row;
        EXPECT_EQ(cell(cells, e.row, "closing"), e.closing) << e.row;
    }
    // From the middle of February: C1's line of the 10th is in the opening.
    auto mid = analysis(QStringLiteral("'%1'").arg(kC1), QStringLiteral("2026-02-15"));
    ASSERT_EQ(mid->result().rowCount(), 1);
    // The start cuts February in two. The line of the 10th goes into the opening, 1,000 + 200 =
    // 1,200.00, and does not appear as a movement.
    EXPECT_EQ(cell(mid->result(), 0, "opening"), 12000000);
    EXPECT_EQ(cell(mid->result(), 0, "credit"), 3000000);
    EXPECT_EQ(analysis(QString(), march1)->returnValue(), -1) << "no item chosen";
}

// 6001 kept by department and project: P1 (two lines of D1, one in the
// range) and P2 (one line of D1), all credit, in March.
TEST_P(BookReaders, ProjectBooksPairProjectsWithTheItemsOfTheKind)
{
    // Makes 6001 keep projects, and takes them from class 00001. The department it already kept
    // stays, which gives the pairs of project and department the book reads.
    exec(QStringLiteral("UPDATE ation_pz SET JC_Mtion = 1, Checkmcid = '00001' WHERE dataid = :p1"), {k6001});
    const QString p1 = QStringLiteral("0000100001"), p2 = QStringLiteral("0000100002");
    // The class is inserted with a child count of 2 to match the two projects that follow; their
    // ids extend its id by five characters.
    exec(QStringLiteral("INSERT INTO Mtion (dataid, Pid, Lel, child, ACode, wh_mc) VALUES ('00001', '00000', 1, 2, 'X', '工程类')"));
    exec(QStringLiteral("INSERT INTO Mtion (dataid, Pid, Lel, ACode, wh_mc) VALUES (:p1, '00001', 2, 'P1', '一号工程')"), {p1});
    exec(QStringLiteral("INSERT INTO Mtion (dataid, Pid, Lel, ACode, wh_mc) VALUES (:p1, '00001', 2, 'P2', '二号工程')"), {p2});
    setPeriod(3);
    // The last field of the line is the project and the fourth the department. This voucher lies
    // before March 5th, the start of the range used below.
    save(QStringLiteral("2026-03-02"), {{k1001, 1000000, 0}, {k6001, 0, 1000000, kD1, {}, 0, 0, 0, p1}});
    save(QStringLiteral("2026-03-10"), {{k1001, 2000000, 0}, {k6001, 0, 2000000, kD1, {}, 0, 0, 0, p1}});
    save(QStringLiteral("2026-03-12"), {{k1001, 4000000, 0}, {k6001, 0, 4000000, kD1, {}, 0, 0, 0, p2}});
    postAll();
    auto book = [&](const QString& mode, const QString& projects) {
        // Range, account and kind are fixed in the helper, so a call varies only the mode and the
        // list of projects.
        return runProcedure(*c, QStringLiteral("PZ_KJZB_data;1"),
                            {{QStringLiteral("@prm_AcTS_type"), mode},
                             {QStringLiteral("@prm_Xtion"), QStringLiteral("D")},
                             {QStringLiteral("@prm_acid"), k6001},
                             {QStringLiteral("@prm_Ddataid"), QStringLiteral("00000")},
                             {QStringLiteral("@prm_zcid"), QStringLiteral("00000")},
                             {QStringLiteral("@prm_dcid"), QStringLiteral("00000")},
                             {QStringLiteral("@prm_Mcid"), QStringLiteral("2")},
                             {QStringLiteral("@prm_STime"), QStringLiteral("2026-03-05")},
                             {QStringLiteral("@prm_ETime"), QStringLiteral("2026-03-31")},
                             {QStringLiteral("@prm_Account"), 0},
                             {QStringLiteral("@Prm_AtypeSQL"), projects}});
    };
    const QString both = QStringLiteral("'%1','%2'").arg(p1, p2);
    auto mx = book(QStringLiteral("MX"), both);
    ASSERT_EQ(mx->returnValue(), 0);
    const DataPacket& rows = mx->result();
    // One row for each pair of project and department that moved in the range. P1 shows 200.00,
    // without the 100.00 of March 2nd.
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(0, rows.fieldIndex(QStringLiteral("Mcid"))).toString(), p1);
    EXPECT_EQ(rows.value(0, rows.fieldIndex(QStringLiteral("MName"))).toString(), QStringLiteral("一号工程"));
    EXPECT_EQ(rows.value(0, rows.fieldIndex(QStringLiteral("Xdataid"))).toString(), kD1);
    EXPECT_EQ(cell(rows, 0, "NDF_PR"), 2000000) << "P1's line of the range only";
    EXPECT_EQ(cell(rows, 1, "NDF_PR"), 4000000);
    // One project of the list; by item the project is the inner key.
    auto onlyP2 = book(QStringLiteral("XM"), QStringLiteral("'%1'").arg(p2));
    // Only P2 is in the list, so P1's movement gives no row.
    ASSERT_EQ(onlyP2->result().rowCount(), 1);
    EXPECT_EQ(onlyP2->result().value(0, onlyP2->result().fieldIndex(QStringLiteral("Mcid"))).toString(), p2);
    // The lines, project then item then date.
    auto lines = book(QStringLiteral("MXM"), both);
    const DataPacket& l = lines->result();
    // Three vouchers touch the projects, but the one of the 2nd lies before the range.
    ASSERT_EQ(l.rowCount(), 2);
    EXPECT_EQ(l.value(0, l.fieldIndex(QStringLiteral("date"))).toString(), QStringLiteral("2026-03-10"));
    EXPECT_EQ(l.value(1, l.fieldIndex(QStringLiteral("Mcid"))).toString(), p2);
    EXPECT_EQ(cell(l, 1, "DF_Ttotal"), 4000000);

    // The accounts of the project dialogs: those keeping projects and the kind.
    auto accounts = [&](const QString& mode) {
        return runProcedure(*c, QStringLiteral("PZ_MxtionFX;1"), {{QStringLiteral("@prm_Mode"), mode}});
    };
    // The two modes ask for the same pair of dimensions in either order, so both must find the one
    // account that keeps both.
    for (const QString mode : {QStringLiteral("MDA"), QStringLiteral("DMA")}) {
        auto list = accounts(mode);
        ASSERT_EQ(list->returnValue(), 0) << mode.toStdString();
        ASSERT_EQ(list->result().rowCount(), 1);
        EXPECT_EQ(list->result().value(0, list->result().fieldIndex(QStringLiteral("dataid"))).toString(), k6001);
    }
    EXPECT_EQ(accounts(QStringLiteral("MCA"))->returnValue(), -1) << "no account keeps projects and customers";
}

// The project-by-item analysis of 6001 (kept by department and project,
// class 00001): openings P1/D1 Cr 500.00 and, on the class itself, D2 Cr
// 100.00; March Cr P1/D1 100.00 (the 2nd, before the range), Cr P1/D1
// 200.00, Cr P2/D2 400.00, Dr P2/D1 50.00, and an unposted Cr P1/D1 30.00.
// The figures, worked out by hand, of the range March 5th..31st.
TEST_P(BookReaders, ProjectByItemAnalysisCrossesTheItemsOfTheAccount)
{
    exec(QStringLiteral("UPDATE ation_pz SET JC_Mtion = 1, Checkmcid = '00001' WHERE dataid = :p1"), {k6001});
    // The class is an item in its own right here, since one of the openings is kept on it and not
    // on a project.
    const QString cls = QStringLiteral("00001"), p1 = QStringLiteral("0000100001"), p2 = QStringLiteral("0000100002");
    const QString d2 = QStringLiteral("0000000002");
    exec(QStringLiteral("INSERT INTO Mtion (dataid, Pid, Lel, child, ACode, wh_mc) VALUES ('00001', '00000', 1, 2, 'X', '工程类')"));
    exec(QStringLiteral("INSERT INTO Mtion (dataid, Pid, Lel, ACode, wh_mc) VALUES (:p1, '00001', 2, 'P1', '一号工程')"), {p1});
    exec(QStringLiteral("INSERT INTO Mtion (dataid, Pid, Lel, ACode, wh_mc) VALUES (:p1, '00001', 2, 'P2', '二号工程')"), {p2});
    exec(QStringLiteral("INSERT INTO department (dataid, Pid, Lel, ACode, wh_mc) VALUES (:p1, '00000', 1, 'D2', '工程部')"), {d2});
    // Two item openings, 500.00 and 100.00, make up the 600.00 entered on the account below. If
    // one is changed the account's opening has to follow.
    exec(QStringLiteral("INSERT INTO Pz_qc (acid, mcid, ddataid, DF_PR00) VALUES (:p1, :p2, :p3, 5000000)"), {k6001, p1, kD1});
    exec(QStringLiteral("INSERT INTO Pz_qc (acid, mcid, ddataid, DF_PR00) VALUES (:p1, :p2, :p3, 1000000)"), {k6001, cls, d2});
    opening(k6001, 0, 6000000);
    opening(k1001, 6000000, 0);
    setPeriod(3);
    save(QStringLiteral("2026-03-02"), {{k1001, 1000000, 0}, {k6001, 0, 1000000, kD1, {}, 0, 0, 0, p1}});
    save(QStringLiteral("2026-03-10"), {{k1001, 2000000, 0}, {k6001, 0, 2000000, kD1, {}, 0, 0, 0, p1}});
    save(QStringLiteral("2026-03-12"), {{k1001, 4000000, 0}, {k6001, 0, 4000000, d2, {}, 0, 0, 0, p2}});
    // The only debit on 6001, so that a pair also shows an amount in the debit column.
    save(QStringLiteral("2026-03-15"), {{k6001, 500000, 0, kD1, {}, 0, 0, 0, p2}, {k1001, 0, 500000}});
    postAll();
    // Saved after postAll() and therefore unposted. Only the call for level 1 asks for it, where
    // D1's credit becomes 200 + 30 = 230.00 and its closing -600 + 50 - 230 = -780.00.
    save(QStringLiteral("2026-03-20"), {{k1001, 300000, 0}, {k6001, 0, 300000, kD1, {}, 0, 0, 0, p1}});
    auto analysis = [&](const QString& code, int level, const QString& list, int unposted = 0) {
        return runProcedure(*c, QStringLiteral("PZ_MXtypeFX;1"),
                            {{QStringLiteral("@prm_Code"), code},
                             {QStringLiteral("@prm_acid"), k6001},
                             {QStringLiteral("@prm_Account"), unposted},
                             {QStringLiteral("@prm_Level"), level},
                             {QStringLiteral("@prm_SDate"), QStringLiteral("2026-03-05")},
                             {QStringLiteral("@prm_EDate"), QStringLiteral("2026-03-31")},
                             {QStringLiteral("@Prm_AtypeSQL"), list}});
    };
    // All figures count debit as positive, so the credit balances of this account are negative and
    // closing = opening + debit - credit holds in each row.
    struct Expected {
        QString row, column;
        qint64 opening, debit, credit, closing;
    };
    auto check = [&](const DataPacket& d, const QList<Expected>& expected, const char* what) {
        // The number of rows is checked first because the loop reads the result by the expected
        // index. A failure here leaves the lambda only, and the test goes on with its next check.
        ASSERT_EQ(d.rowCount(), expected.size()) << what;
        for (int r = 0; r < expected.size(); ++r) {
            const Expected& e = expected[r];
            EXPECT_EQ(d.value(r, d.fieldIndex(QStringLiteral("dataid"))).toString(), e.row) << what << r;
            EXPECT_EQ(d.value(r, d.fieldIndex(QStringLiteral("itemid"))).toString(), e.column) << what << r;
            EXPECT_EQ(cell(d, r, "opening"), e.opening) << what << r;
            EXPECT_EQ(cell(d, r, "debit"), e.debit) << what << r;
            EXPECT_EQ(cell(d, r, "credit"), e.credit) << what << r;
            EXPECT_EQ(cell(d, r, "closing"), e.closing) << what << r;
        }
    };
    // Both lists are given in reverse order of id, to show that the results are sorted and do not
    // follow the list.
    const QString departments = QStringLiteral("'%1','%2'").arg(d2, kD1);
    const QString projects = QStringLiteral("'%1','%2'").arg(p2, p1);
    // Projects of level 2 against both departments (in id order): the
    // class's opening counts for both projects, the 2nd's line in P1's opening.
    auto md = analysis(QStringLiteral("MDFX"), 2, departments);
    ASSERT_EQ(md->returnValue(), 0);
    // The opening of P1 and D1 is 500.00 plus the 100.00 of March 2nd. The class's 100.00 for D2
    // appears with P1 and again with P2, so the openings of the rows add up to more than the
    // account's own; at level 1 it counts once.
    check(md->result(),
          {{p1, kD1, -6000000, 0, 2000000, -8000000},
           {p1, d2, -1000000, 0, 0, -1000000},
           {p2, kD1, 0, 500000, 0, 500000},
           {p2, d2, -1000000, 0, 4000000, -5000000}},
          "MDFX");
    EXPECT_EQ(md->result().value(0, md->result().fieldIndex(QStringLiteral("wh_mc"))).toString(), QStringLiteral("一号工程"));
    EXPECT_EQ(md->result().value(1, md->result().fieldIndex(QStringLiteral("itemname"))).toString(), QStringLiteral("工程部"));
    // The same figures crossed the other way: departments of level 1.
    check(analysis(QStringLiteral("DMFX"), 1, projects)->result(),
          {{kD1, p1, -6000000, 0, 2000000, -8000000},
           {kD1, p2, 0, 500000, 0, 500000},
           {d2, p1, -1000000, 0, 0, -1000000},
           {d2, p2, -1000000, 0, 4000000, -5000000}},
          "DMFX");
    // The class as the one project of level 1 takes in all of them; the
    // unposted voucher counts when asked for.
    check(analysis(QStringLiteral("MDFX"), 1, departments, 1)->result(),
          {{cls, kD1, -6000000, 500000, 2300000, -7800000}, {cls, d2, -1000000, 0, 4000000, -5000000}}, "MDFX level 1");
    // No project at the level: the columns named, no row item.
    auto none = analysis(QStringLiteral("MDFX"), 5, departments);
    ASSERT_EQ(none->returnValue(), 0);
    // One row for each department asked for, with an empty project id. A caller can still build
    // its columns, but must not take these rows for figures of a project.
    ASSERT_EQ(none->result().rowCount(), 2);
    EXPECT_TRUE(none->result().value(0, none->result().fieldIndex(QStringLiteral("dataid"))).toString().isEmpty());
    EXPECT_EQ(none->result().value(0, none->result().fieldIndex(QStringLiteral("itemid"))).toString(), kD1);
    // The account's path, its code in brackets.
    db::SqlQuery name(*c, QStringLiteral("SELECT wh_mc FROM ation_pz WHERE dataid = :a"));
    name.bind(QStringLiteral("a"), k6001).exec();
    ASSERT_TRUE(name.next());
    // The path has no class in front here: it is the account's name followed by its code in
    // full-width brackets.
    EXPECT_EQ(md->result().value(0, md->result().fieldIndex(QStringLiteral("AccountPath"))).toString(),
              name.value(0).toString() + QStringLiteral("（6001）"));
    // An empty list, an unknown id and a malformed list all give the same -1, so the return value
    // does not tell them apart. An unknown code raises an error instead.
    EXPECT_EQ(analysis(QStringLiteral("MDFX"), 2, QString())->returnValue(), -1) << "no column item";
    EXPECT_EQ(analysis(QStringLiteral("MDFX"), 2, QStringLiteral("'0000099999'"))->returnValue(), -1) << "no such department";
    EXPECT_EQ(analysis(QStringLiteral("MDFX"), 2, QStringLiteral("'x' OR 1=1"))->returnValue(), -1) << "a malformed list";
    EXPECT_THROW(analysis(QStringLiteral("MMFX"), 2, departments), db::DbError);
}

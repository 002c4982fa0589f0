// The accounting functions of the report formulas through the program's
// server connection and the server's report value procedures, on each
// engine: the ledger's test books with period 3's vouchers (1001 posted
// Dr 1,000.00 / Cr 300.00, 2211 Cr 500.00 / Dr 200.00, 6001 Cr 1,000.00
// and its carry-forward, 1122 C1 Dr 500.00 and C2 Cr 200.00), the dollar's
// rates and a cash-flow item.
#include "client/ClientFixture.h"

#include "common/error/UserError.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/operators/PasswordHash.h"
#include "report/engine/formula/FormulaError.h"
#include "report/engine/workbook/SheetBook.h"
#include "report/program/ClientLedger.h"
#include "support/BalanceCheck.h"
#include "support/LedgerBooks.h"

#include "common/numeric/Decimal.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test::acct;
using test::TestEngine;
using test::TestLine;

namespace {

// Money is kept as whole numbers with four decimal places, so 80 * k is 800000, which stands for
// 80.00. The raw SQL below uses the same scale: 500000 is 50.00.
constexpr qint64 k = 10000; // one unit of money

// The units at the scale of an output as the client receives it.
qint64 units(const QVariant& v, int scale)
{
    // A Decimal is read exactly; any other type goes through a double and is rounded to the scale.
    // Either way 1000 at scale 4 gives 10000000, so one expected number serves both engines.
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().unitsAt(scale);
    return Decimal::fromDouble(v.toDouble(), scale).unitsAt(scale);
}

// Builds the books directly in the server's database, then asks for them as the program does,
// through a logged-in client. The expected numbers in the tests all follow from the vouchers saved
// in SetUp, so a change there shifts many of them.
class ReportValues : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        client = std::make_unique<test::ClientWithServer>(
            GetParam(), true, QStringLiteral("ManagerInitialPassword=%1\n").arg(QString::fromLatin1(test::kManagerPassword)));
        // A second connection to the account set beside the server's own, used to prepare the data
        // and to check the balances at the end.
        engine = db::Engine::create(test::engineSettings(GetParam(), client->server->folder() + QStringLiteral("/databases")));
        db = engine->connect(client->server->accountSet());
        test::buildLedgerBooks(*db);
        // 1001's opening 50.00 and a posted voucher of period 1 (Dr 1001 80.00).
        for (const QString& id : {k1001, QStringLiteral("00001")})
            exec(QStringLiteral("UPDATE ation_pz SET JF_PR00 = JF_PR00 + 500000 WHERE dataid = :p1"), {id});
        for (const QString& id : {k2211, QStringLiteral("00002")})
            exec(QStringLiteral("UPDATE ation_pz SET DF_PR00 = DF_PR00 + 500000 WHERE dataid = :p1"), {id});
        // Saved and posted while the books are still in their first period, so that it is part of
        // the balance period 3 opens with: 50.00 + 80.00 = 130.00.
        save(QStringLiteral("2026-01-10"), {{k1001, 80 * k, 0}, {k2211, 0, 80 * k}});
        postAll();
        // Sets the current period straight to 3, without closing the months between. Formulas with
        // '' or 'ALL' as their period depend on this value.
        setPeriod(3);
        // In each voucher the debits equal the credits. Over these four, 1001 nets 1000 - 300 =
        // 700 and 2211 nets 500 - 200 = 300. Customer C1 owes 500 while C2 stands 200 in credit,
        // which keeps the side balances of 1122 apart from its net of 300.
        save(QStringLiteral("2026-03-02"), {{k1001, 1000 * k, 0}, {k2211, 0, 500 * k}, {k6001, 0, 500 * k, kD1}});
        save(QStringLiteral("2026-03-03"), {{k2211, 200 * k, 0}, {k6601, 100 * k, 0}, {k1001, 0, 300 * k}});
        save(QStringLiteral("2026-03-04"), {{k1122, 500 * k, 0, {}, kC1}, {k6001, 0, 500 * k, kD1}});
        save(QStringLiteral("2026-03-05"), {{k6601, 200 * k, 0}, {k1122, 0, 200 * k, {}, kC2}});
        // Brings 6001 back to zero with a debit of 1000, equal to its two credits of 500. It is
        // marked as a carry-forward so that the net functions can leave it out and still answer
        // 1000.
        save(QStringLiteral("2026-03-31"), {{k6001, 1000 * k, 0, kD1}, {k4103, 0, 1000 * k}}, true);
        // Posts all vouchers saved so far, so it must run before the next one is saved; that one
        // has to stay unposted.
        postAll();
        // Saved, not posted: Dr 1001 40.00.
        save(QStringLiteral("2026-03-20"), {{k1001, 40 * k, 0}, {k2211, 0, 40 * k}});
        // Rates have eight decimal places: 680000000 is 6.8 and 690000000 is 6.9. Two different
        // values show which column a rate type reads.
        exec(QStringLiteral("INSERT INTO Pz_Wbrate (Wbid, Year, Period, Rate, tzRate) VALUES (1, 2026, 3, 680000000, 690000000)"));
        // These are the stored amounts of the closed period 2: 123.00 on the debit side and 4.00
        // on the other.
        exec(QStringLiteral("INSERT INTO pz_ql_lx (aCode, Name, JF_PRT02, DF_PRT02) VALUES ('01', '销售商品收到的现金', 1230000, 40000)"));
        const QVariant item = value(QStringLiteral("SELECT Id FROM pz_ql_lx WHERE aCode = '01'"));
        // A cash-flow line belongs to a voucher, so it is hung on the first one of period 3. Its
        // 250.00 is what the live sum of the current month finds, and with the stored 123.00 it
        // makes the 373 expected for 'ALL'.
        const QVariant voucher = value(QStringLiteral("SELECT MIN(dcode) FROM Pz_sd_lead WHERE Period = 3"));
        exec(QStringLiteral("INSERT INTO pz_sd_ql (cwPz_id, dataid, Input, Output, Year, Period) VALUES (:p1, :p2, 2500000, 0, 2026, 3)"),
             {voucher, item});

        client->logIn();
        ledger = std::make_unique<report::ClientLedger>(*client->dm);
        // The book keeps a plain pointer and the fixture owns the ledger. Without it the
        // accounting functions would have no books to ask.
        book.ledger = ledger.get();
    }
    void TearDown() override
    {
        // There is no connection when SetUp skipped the engine, as TearDown still runs then.
        // Otherwise every test also ends with a check that the kept balances agree with the
        // vouchers.
        if (db)
            EXPECT_EQ(test::balanceCheckReport(*db), "") << "the kept values differ from what the vouchers make";
    }
    // Values are bound by position: the first one to :p1, the second to :p2.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        db::SqlQuery q(*db, sql);
        for (int i = 0; i < values.size(); ++i)
            q.bind(QStringLiteral("p%1").arg(i + 1), values[i]);
        q.exec();
    }
    // Gives the first column of the first row, or an invalid QVariant when there is no row.
    QVariant value(const QString& sql)
    {
        db::SqlQuery q(*db, sql);
        q.exec();
        return q.next() ? q.value(0) : QVariant();
    }
    // The setting is stored as text, so the number is bound as a string; the name is matched
    // whatever its case.
    void setPeriod(int period)
    {
        exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = :p1 WHERE lower(SubName) = 'period'"), {QString::number(period)});
    }
    // Stages and saves a voucher; carryForward marks its lines as the
    // profit and loss carry-forward.
    void save(const QString& date, const QList<TestLine>& lines, bool carryForward = false)
    {
        // A voucher is made in three steps: the head opens a draft and returns its number, each
        // line is added under that number, and Pz_Createbill turns the draft into a voucher and
        // returns its id.
        const int draft =
            test::runProcedure(*db, QStringLiteral("Pz_insert_sd_lead;1"), test::headerInputs(date, 1, 0, QString()))->returnValue();
        for (const TestLine& l : lines) {
            auto inputs = test::lineInputs(draft, date, l);
            // The pair is taken by reference, so that the new value reaches the list passed to the
            // procedure.
            for (auto& [name, v] : inputs)
                if (name == u"@usedtype" && carryForward)
                    v = 2;
            test::runProcedure(*db, QStringLiteral("Pz_insert_cddraft"), inputs);
        }
        const int id =
            test::runProcedure(*db, QStringLiteral("Pz_Createbill;1"),
                               {{QStringLiteral("@ndcode"), draft}, {QStringLiteral("@nMS_zt"), 5}, {QStringLiteral("@nOrigindcode"), 0}})
                ->returnValue();
        // A failure leaves only this helper, not SetUp. gtest still doesn't run the test body
        // after a fatal failure in SetUp.
        ASSERT_GT(id, 0) << date.toStdString();
    }
    void postAll()
    {
        // Posting takes audited vouchers, so each one without an auditor gets operator B first.
        // This covers the whole table, not just the vouchers of the current period.
        exec(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = :p1 WHERE CHECKE = ''"), {kOperatorB});
        ASSERT_GE(test::postAuditedDirect(*db), 0);
    }
    // The formula's value, or its message.
    QString evaluate(const QString& formula)
    {
        // Both kinds of failure come back as text, so a table can list them beside the values. The
        // "!" marks a UserError, such as a refusal by the server, and tells it from an error of
        // the formula itself.
        try {
            return book.EvaluateFormula(formula);
        } catch (const report::FormulaError& e) {
            return e.message();
        } catch (const UserError& e) {
            return QStringLiteral("!") + e.message();
        }
    }

    // The order matters for destruction, which runs from the last member up: the book goes before
    // the ledger it points to, the connection before its engine, and the client with its server
    // last.
    std::unique_ptr<test::ClientWithServer> client;
    std::unique_ptr<db::Engine> engine;
    std::unique_ptr<db::Connection> db;
    std::unique_ptr<report::ClientLedger> ledger;
    report::TlcSheetBook book;
};

TEST_P(ReportValues, FunctionsAnswerTheBooksNumbersOnTheOneDirectionRule)
{
    // Without the last flag unposted vouchers count too, which adds the 40.00 to 1001: 1000
    // becomes 1040 and 830 becomes 870. For 1122, 'D' and 'L' give the customers' balances on each
    // side, 500 and 200, and '' the net 300; C2 alone has nothing on the debit side. A period is a
    // bare number or a quoted word, so '3' in quotes is refused.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        // Amounts of period 3: 'D' the debit, anything else the credit; the
        // flag 0 counts posted vouchers only.
        {u"FS('1001',3,'D','','','','','',0)", u"1000"},
        {u"FS('1001',3,'C','','','','','',0)", u"300"},
        {u"FS('1001',3,'D')", u"1040"},                   // with the unposted Dr 40.00
        {u"FS('1001','','D','','','','','',0)", u"1000"}, // '' the current period
        {u"LFS('1001',3,'D','','','','','',0)", u"1080"}, // the year: Dr 80.00 of period 1 too
        // Net amounts: Dr - Cr for a debit account, Cr - Dr for a credit account.
        {u"JE('1001',3,'','','','','',0)", u"700"},
        {u"JE('2211',3,'','','','','',0)", u"300"},
        {u"JE('1001','ALL','','','','','',0)", u"700"}, // 'ALL': the current period
        // The carry-forward counts in FS (both sides) but not in the nets.
        {u"FS('6001',3,'C')", u"1000"},
        {u"FS('6001',3,'D')", u"1000"},
        {u"LJE('6001',3)", u"1000"},
        {u"JE('6001',3,'D1')", u"1000"}, // narrowed to department D1
        // Balances: QC = BalEnd(2) = 50.00 + 80.00; QM = that + 700.00.
        {u"QC('1001',3,'','','','','','',0)", u"130"},
        {u"QM('1001',3,'','','','','','',0)", u"830"},
        {u"QM('1001',3,'')", u"870"},                  // with unposted
        {u"QM('2211',3,'','','','','','',0)", u"430"}, // 50 + 80 + 300 on the credit side
        {u"QM('1122',3,'D')", u"500"},
        {u"QM('1122',3,'L')", u"200"},
        {u"QM('1122',3,'')", u"300"},
        {u"QM('1122',3,'D','','','C2')", u"0"},
        // Side balances of quantity and foreign amount (none here).
        {u"SQM('1122',3,'D')", u"0"},
        {u"WQM('1001',3,'')", u"0"},
        {u"STFS('1001',3,'D')", u""},
        // Rates and cash flow.
        {u"HL('美元',3,'记账汇率')", u"6.8"},
        {u"HL('美元',3,'调整汇率')", u"6.9"},
        {u"XJLL('01',2,'D')", u"123"}, // a closed month: the stored column
        {u"XJLL('01',2,'L')", u"4"},
        {u"XJLL('01',3,'D')", u"250"}, // the current month: the live sum
        {u"XJLL('01','ALL','D')", u"373"},
        // Refusals.
        {u"FS('1001','ALL','D')", u"传入的会计期间不符合标准！"},
        {u"FS('1001', 'm','D')", u"传入的会计期间不符合标准！"},
        {u"FS('1001','3','D')", u"传入的会计期间不符合标准！"},
        {u"FS(1001,3,'D')", u"传入的会计科目编号不正确！"},
        {u"FS('100101',3,'D')", u"传入的会计科目编号不正确！"},
        {u"FS('1001',3,'D','D9')", u"传入的基本信息编号不正确！"},
        {u"FS('1001',3)", u"传入的函数参数个数不够！"},
        {u"HL('美元',3,'x')", u"传入的汇率类型无效！"},
        {u"HL('美元',5,'记账汇率')", u"取值无效，请确认币种和会计期间是否正确！"},
        {u"HL('美元',3)", u"传入的函数参数个数不够！"},
        {u"XJLL('01',0,'D')", u"现金流量会计期间不能为年初数据(0)！"},
        // 'm' on a page without a month key has no period: said, not
        // computed as period 0 (the openings).
        {u"QM('1001','m','')", u"表页没有月份关键字的值，不能按表页的会计期间取数：请在“数据 → 关键字 → 录入”中录入年和月，再重算表页。"},
        {u"FS('1001','m-1','D')",
         u"表页没有月份关键字的值，不能按表页的会计期间取数：请在“数据 → 关键字 → 录入”中录入年和月，再重算表页。"},
        {u"XJLL('01','m','D')", u"表页没有月份关键字的值，不能按表页的会计期间取数：请在“数据 → 关键字 → 录入”中录入年和月，再重算表页。"},
        {u"XJLL('01',3)", u"传入的函数参数个数不正确！"},
    };
    // The book of the fixture has no month key, so the formulas with 'm' can only give their
    // message. A wrong case doesn't stop the others.
    for (const auto& [formula, expected] : cases)
        EXPECT_EQ(evaluate(QString::fromUtf16(formula)), QString::fromUtf16(expected)) << QString::fromUtf16(formula).toStdString();
}

TEST_P(ReportValues, ProceduresAnswerTheirOutputsAtTheirScales)
{
    // Shared by all the calls of this test; each check reads the names its own call has just
    // filled.
    QHash<QString, QVariant> out;
    // The second call below changes entries 1 and 7, @acid and @HaveJZSY, by their position, so a
    // parameter put in before them would move the change to another one.
    report::LedgerValues fs{{QStringLiteral("@Period"), 3},
                            {QStringLiteral("@acid"), k1001},
                            {QStringLiteral("@prm_dcid"), QString()},
                            {QStringLiteral("@prm_zcid"), QString()},
                            {QStringLiteral("@prm_dDataid"), QString()},
                            {QStringLiteral("@prm_mcid"), QString()},
                            {QStringLiteral("@IsRecord"), 1},
                            {QStringLiteral("@HaveJZSY"), 1}};
    for (int i = 1; i <= 16; ++i)
        fs.append({QStringLiteral("@CustomItem%1").arg(i), QString()});
    fs.append({QStringLiteral("@prm_Mode"), 2});
    // The outputs are passed as parameters as well, with 0 as a placeholder; their results come
    // back in out.
    for (const char* name : {"@prm_total", "@prm_qty", "@prm_waibi"})
        fs.append({QString::fromLatin1(name), 0});
    ASSERT_EQ(ledger->ExecProc(QStringLiteral("PZ_HQ_AtionValue_FS_01;1"), fs, out), 0);
    // This is 1000.00 at four places, the posted debit of 1001. The net would be 700.00, and the
    // unposted voucher would make it 1040.00, so mode 2 answers the debit side and @IsRecord 1
    // leaves unposted vouchers out.
    EXPECT_EQ(units(out.value(QStringLiteral("@prm_total")), 4), 10000000);
    // 6001 mode 2 without the carry-forward: 0.
    fs[1].second = k6001;
    // The only debit of 6001 is the carry-forward of 1000.00, so nothing is left once it isn't
    // counted.
    fs[7].second = 0;
    ASSERT_EQ(ledger->ExecProc(QStringLiteral("PZ_HQ_AtionValue_FS_01;1"), fs, out), 0);
    EXPECT_EQ(units(out.value(QStringLiteral("@prm_total")), 4), 0);

    report::LedgerValues qm{{QStringLiteral("@Period"), 3},
                            {QStringLiteral("@atypeid"), k1122},
                            {QStringLiteral("@prm_btypeid"), kC2},
                            {QStringLiteral("@prm_etypeid"), QString()},
                            {QStringLiteral("@prm_dtypeid"), QString()},
                            {QStringLiteral("@prm_mtypeid"), QString()},
                            {QStringLiteral("@IsRecord"), 1}};
    for (int i = 1; i <= 16; ++i)
        qm.append({QStringLiteral("@CustomItem%1").arg(i), QString()});
    for (const char* name : {"@prm_qmdebit", "@prm_qmlend", "@prm_qmqtydebit", "@prm_qmqtylend", "@prm_qmwaibidebit", "@prm_qmwaibilend"})
        qm.append({QString::fromLatin1(name), 0});
    ASSERT_EQ(ledger->ExecProc(QStringLiteral("P_CW_GetAtypeValueQM;1"), qm, out), 0);
    // Customer C2 has only a credit of 200.00. It appears as 2000000 on the credit side and not as
    // a negative debit.
    EXPECT_EQ(units(out.value(QStringLiteral("@prm_qmdebit")), 4), 0);
    EXPECT_EQ(units(out.value(QStringLiteral("@prm_qmlend")), 4), 2000000);

    const report::LedgerValues rate{{QStringLiteral("@prm_WaibiName"), QStringLiteral("美元")},
                                    {QStringLiteral("@period"), 3},
                                    {QStringLiteral("@prm_RateType"), QString()},
                                    {QStringLiteral("@prm_Rate"), 0}};
    // An empty rate type reads the Rate column, 6.8, and not the adjusted 6.9.
    ASSERT_EQ(ledger->ExecProc(QStringLiteral("PZ_HQ_WaibiRate;1"), rate, out), 0);
    // The parameter was sent as @prm_Rate but is looked up in lower case, the form in which the
    // output names come back. The scale is 8 here, against 4 for money.
    EXPECT_EQ(units(out.value(QStringLiteral("@prm_rate")), 8), 680000000);
}

// An operator without any of the financial statements' rights is refused
// the report values.
TEST_P(ReportValues, AnOperatorWithoutAReportRightIsRefused)
{
    // Adds operator A as a person with a log-in who is no manager and has no rights yet.
    exec(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, aCode, wh_mc) VALUES (:p1, '00000', 1, 'A', '会计甲')"), {kOperatorA});
    exec(QStringLiteral("INSERT INTO B_ZYqx (zcid, ISMANAGER, PassHash) VALUES (:p1, 0, :p2)"),
         {kOperatorA, db::hashPassword(kPasswordA, 1000)});
    // Logs the same client in again as operator A. The book's ledger uses this client, so the
    // formulas from here on run with A's rights.
    ASSERT_TRUE(client->dm->ServerLogin(kOperatorA, kPasswordA));
    const QString refused = evaluate(QStringLiteral("FS('1001',3,'D','','','','','',0)"));
    EXPECT_TRUE(refused.startsWith(u'!') && refused.contains(u"资产负债表")) << refused.toStdString();
    // The income statement's right is enough.
    exec(QStringLiteral("INSERT INTO \"group\" (ID, zu_Name) VALUES (100, '报表组')"));
    // The right goes to the group and reaches A only through membership. There is no new log-in
    // before the next formula, so the server has to look at the rights as they stand at the call.
    exec(QStringLiteral("INSERT INTO xt_yhtozu (operid, ZU_id) VALUES (:p1, 100)"), {kOperatorA});
    exec(QStringLiteral("INSERT INTO B_yhpz (zcid, limitno, limitpower, zu_id) VALUES ('', 3374, :p1, 100)"), {QString(200, u'1')});
    EXPECT_EQ(evaluate(QStringLiteral("FS('1001',3,'D','','','','','',0)")), QStringLiteral("1000"));
}

// The engine's label becomes part of the test's name, so a failure shows which database it came
// from.
INSTANTIATE_TEST_SUITE_P(Engines, ReportValues, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(test::engineLabel(info.param)); });

} // namespace

// Staging, saving, replacing and deleting vouchers, their numbers and the
// maintained balances, through a real server on both engines; after each
// case the ledger's rebuild check and the voucher invariants hold.
#include "LedgerFixture.h"
#include "support/BalanceCheck.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using namespace ledra;
using namespace ledra::test;
using namespace ledra::test::acct;

namespace {

// Saves, replaces and deletes vouchers through server procedures, then compares the answers with
// header, line and balance rows read from the database. A voucher is first staged in a session and
// then saved, and the save gives it its number and adds its amounts to the balances. A refused
// save must leave those tables as they were. The fixture keeps one session for operator A; cases
// that need another operator or a fresh connection open their own. Numbers run separately per
// period and voucher type, which several cases rely on.
constexpr qint64 k100 = 1000000; // 100.00 in money units

// A case gets a fresh server and fresh books on the engine given as parameter, so the first
// January voucher of a type has number 1.
class LedgerVouchers : public testing::TestWithParam<TestEngine> {
protected:
    // The session comes last: its operator exists only after buildLedgerBooks has run.
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        db = std::make_unique<AccountSetDb>(*server, GetParam());
        buildLedgerBooks(*db);
        a = openSession(*server, kOperatorA, kPasswordA);
    }
    void TearDown() override
    {
        // db stays null when SetUp skipped the engine, and TearDown runs even then.
        if (db)
            EXPECT_EQ(balanceCheckReport(db->c()), "") << "the kept values differ from what the vouchers make";
    }

    // V1: Dr 1001 100.00 / Cr 6001 100.00 for department D1.
    QList<TestLine> v1(qint64 amount = k100) const { return {{k1001, amount, 0}, {k6001, 0, amount, kD1}}; }
    // Returns any single integer a statement yields, so it reads amounts in money units as well as
    // row counts.
    qint64 count(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values).toLongLong(); }
    qint64 balance(const char* column, const QString& acid, int period, const char* layer)
    {
        return acBalance(*db, column, acid, period, layer);
    }
    DataPacket header(qint64 dcode) { return openProc(*a, QStringLiteral("Pz_Loadsd_lead;1"), pairs({{QStringLiteral("@dcode"), dcode}})); }
    // One procedure answers several questions, chosen by work: 1 tests whether a number is taken,
    // 2 gives the next free number, 3 gives the dates of the neighbouring vouchers. The meaning of
    // date and numberIn changes with it: for 1 they are period and number in one string and a
    // voucher id to leave out, for 3 the period and a number.
    QString numbers(int work, const QString& date, const QVariant& numberIn, int type = 1, QString* date2 = nullptr)
    {
        const CallResult r = execProc(*a, QStringLiteral("Pz_HQ_DjBH;1"),
                                      pairs({{QStringLiteral("@nWork"), work},
                                             {QStringLiteral("@nbillstyle"), 125},
                                             {QStringLiteral("@szDate"), date},
                                             {QStringLiteral("@szNumberin"), numberIn},
                                             {QStringLiteral("@cwpzid"), type},
                                             {QStringLiteral("@szNumber"), QString()},
                                             {QStringLiteral("@szDate2"), QString()}}));
        // The second date is handed out only to callers that pass a pointer.
        if (date2)
            *date2 = packetValue(r.args.at(2), QStringLiteral("@szDate2")).toString();
        return packetValue(r.args.at(2), QStringLiteral("@szNumber")).toString();
    }

    // Destroyed from the last member to the first, so the session closes before the account set
    // and the server go away.
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<AccountSetDb> db;
    std::unique_ptr<ServerConnection> a;
};

} // namespace

// Follows one save through everything it writes: header, account balance, department balance and
// cash mark.
TEST_P(LedgerVouchers, SavedVoucherGetsItsNumberHeaderAndBalances)
{
    const SaveAnswer v = saveVoucher(*a, QStringLiteral("2026-01-05"), v1());
    ASSERT_GT(v.code, 0) << v.message.toStdString();

    const DataPacket h = header(v.code);
    ASSERT_EQ(h.rowCount(), 1);
    // Draft 2 marks a saved voucher, in contrast to an unfinished one.
    EXPECT_EQ(column(h, QStringLiteral("Draft")), QStringList{"2"});
    EXPECT_EQ(column(h, QStringLiteral("pz_no")), QStringList{"1"});
    EXPECT_EQ(column(h, QStringLiteral("Period")), QStringList{"1"});
    EXPECT_EQ(column(h, QStringLiteral("MS_zt")), QStringList{"5"});
    EXPECT_EQ(column(h, QStringLiteral("ZDR")), QStringList{kOperatorA});
    EXPECT_EQ(column(h, QStringLiteral("cwpz_jm")), QStringList{QStringLiteral("记")});

    // A new voucher counts in layer "U" at once, before any audit or posting.
    EXPECT_EQ(balance("DrAmt", k1001, 1, "U"), k100);
    EXPECT_EQ(balance("CrAmt", k6001, 1, "U"), k100);
    EXPECT_EQ(count(QStringLiteral("SELECT CrAmt FROM Pz_AuxBal WHERE acid = :p1 AND proctid = :p2 AND Layer = 'U'"), {k6001, kD1}), k100);
    // The debit on cash account 1001 sets the mark.
    EXPECT_EQ(count(QStringLiteral("SELECT HasCash FROM Pz_sd_lead WHERE dcode = :p1"), {v.code}), 1);

    // The number calls: the next free number, and the duplicate test that
    // leaves the voucher's own number out.
    EXPECT_EQ(numbers(2, QStringLiteral("2026-01-20"), QString()), "2");
    // "01-1" is number 1 of period 1. With id 0 nothing is left out, so the saved voucher makes it
    // taken; with that voucher's own id the same number counts as free.
    EXPECT_EQ(numbers(1, QStringLiteral("01-1"), 0), "yes");
    EXPECT_EQ(numbers(1, QStringLiteral("01-1"), v.code), "no");
    // Numbering starts again in a new period: January already has number 1, February has none.
    EXPECT_EQ(numbers(2, QStringLiteral("2026-02-03"), QString()), "1");
}

// Runs a table of faulty vouchers, checks code and message of each, and then proves by totals that
// none of them left a trace.
TEST_P(LedgerVouchers, RefusedSavesWriteNothing)
{
    // This voucher takes number 1, which the "number taken" case then asks for.
    ASSERT_GT(saveVoucher(*a, QStringLiteral("2026-01-05"), v1()).code, 0);
    // The account exists but has deled 1, so it tests a stopped account apart from an unknown one.
    db->exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, aCode, wh_mc, Name, direction, deled) "
                            "VALUES ('0000600003', '00006', 2, '6711', '停用', '停用', 'd', 1)"));
    // One refused save. what names the row in a failure report; pzNo 0 lets the server choose the
    // number.
    struct Case {
        const char* what;
        QString date;
        QList<TestLine> lines;
        int type;
        int pzNo;
        const char* message;
    };
    // Every row should break one rule, so that its message is certain to come from that rule. The
    // unbalanced row debits 1000000 and credits 999900 units, a difference of 0.01. The last rows
    // use types that restrict cash and bank accounts: type 7 wants a bank account on the debit
    // side, so cash account 1001 is not enough.
    const Case cases[] = {
        {"unbalanced", QStringLiteral("2026-01-06"), {{k1001, k100, 0}, {k6601, 0, 999900}}, 1, 0, "借贷方不等，不能保存。"},
        {"department missing",
         QStringLiteral("2026-01-06"),
         {{k1001, k100, 0}, {k6001, 0, k100}},
         1,
         0,
         "凭证中第2行辅助核算信息不全，请重新设置辅助核算。"},
        {"customer missing",
         QStringLiteral("2026-01-06"),
         {{k1122, k100, 0}, {k6601, 0, k100}},
         1,
         0,
         "凭证中第1行辅助核算信息不全，请重新设置辅助核算。"},
        {"parent account",
         QStringLiteral("2026-01-06"),
         {{k6601, k100, 0}, {k1002, 0, k100}},
         1,
         0,
         "第2行科目不存在、已停用或不是明细科目，不能保存。"},
        {"deleted account",
         QStringLiteral("2026-01-06"),
         {{QStringLiteral("0000600003"), k100, 0}, {k1001, 0, k100}},
         1,
         0,
         "第1行科目不存在、已停用或不是明细科目，不能保存。"},
        {"unknown account",
         QStringLiteral("2026-01-06"),
         {{k6601, k100, 0}, {QStringLiteral("0000999999"), 0, k100}},
         1,
         0,
         "第2行科目不存在、已停用或不是明细科目，不能保存。"},
        {"no amount", QStringLiteral("2026-01-06"), {{k6601, 0, 0}, {k1001, 0, 0}}, 1, 0, "第1行借贷方均无数据，凭证不能保存。"},
        {"both sides", QStringLiteral("2026-01-06"), {{k6601, k100, k100}, {k1001, 0, 0}}, 1, 0, "凭证中不能借贷方都为0或都不为0！"},
        {"no lines", QStringLiteral("2026-01-06"), {}, 1, 0, "表格无有效数据,不能保存。"},
        {"outside the year", QStringLiteral("2025-12-31"), v1(), 1, 0, "凭证日期不在本会计年度内，不能保存。"},
        {"number taken", QStringLiteral("2026-01-07"), v1(), 1, 1, "在已保存的凭证中已经有此凭证编号！"},
        {"unknown type", QStringLiteral("2026-01-07"), v1(), 12, 0, "凭证类型不存在，不能保存。"},
        {"receipt without cash on the debit side",
         QStringLiteral("2026-01-07"),
         {{k6601, k100, 0}, {k2211, 0, k100}},
         2,
         0,
         "［收款凭证］的借方必须包含下列科目\r\r   现金类或银行类"},
        {"receipt with cash on the credit side",
         QStringLiteral("2026-01-07"),
         {{k100201, k100, 0}, {k1001, 0, k100}},
         2,
         0,
         "［收款凭证］的贷方不能包含下列任何科目\r\r   现金类或银行类"},
        {"payment without cash on the credit side",
         QStringLiteral("2026-01-07"),
         {{k6601, k100, 0}, {k2211, 0, k100}},
         3,
         0,
         "［付款凭证］的贷方必须包含下列科目\r\r   现金类或银行类"},
        {"transfer with cash",
         QStringLiteral("2026-01-07"),
         {{k6601, k100, 0}, {k1001, 0, k100}},
         4,
         0,
         "［转账凭证］的贷方不能包含下列任何科目\r\r   现金类或银行类"},
        {"bank receipt on cash",
         QStringLiteral("2026-01-07"),
         {{k1001, k100, 0}, {k6601, 0, k100}},
         7,
         0,
         "［银行收款凭证］的借方必须包含下列科目\r\r   银行类"},
    };
    // Taken after the valid voucher and before the loop, so the totals include that voucher and
    // nothing from the table.
    const qint64 headers = count(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead"));
    // Debits and credits are added together; a difference of the two would stay 0 even if a
    // balanced voucher had been booked by mistake.
    const qint64 balances = count(QStringLiteral("SELECT SUM(DrAmt) + SUM(CrAmt) FROM Pz_AcBal"));
    for (const Case& c : cases) {
        const SaveAnswer r = saveVoucher(*a, c.date, c.lines, c.type, c.pzNo);
        // All refusals share the code -2, so the message is what tells the rules apart.
        EXPECT_EQ(r.code, -2) << c.what;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.what;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead")), headers);
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(DrAmt) + SUM(CrAmt) FROM Pz_AcBal")), balances);

    // A closed period and books not yet opened.
    db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2' WHERE SubName = 'Period'"));
    // With the current period at 2, January is closed while February still accepts vouchers, as
    // the next line shows.
    EXPECT_EQ(saveVoucher(*a, QStringLiteral("2026-01-10"), v1()).message, QStringLiteral("凭证所在的会计期间已经结账，不能保存。"));
    EXPECT_GT(saveVoucher(*a, QStringLiteral("2026-02-10"), v1()).code, 0);
    db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '0' WHERE SubName = 'iniover'"));
    // The same February voucher that was just accepted is now refused because of the opening flag
    // alone.
    EXPECT_EQ(saveVoucher(*a, QStringLiteral("2026-02-10"), v1()).message, QStringLiteral("系统没有开账，不能保存凭证。"));
}

// A line can carry a foreign amount beside the book amount, and both have to stay on the side they
// were entered on.
TEST_P(LedgerVouchers, ForeignAmountsKeepTheirSides)
{
    // The first line debits 68.00 in book currency for 10.00 in foreign currency at a rate of 6.8:
    // 680000, 100000 and 680000000 in their own units, the rate having eight decimals. The second
    // line has no foreign part.
    const SaveAnswer v = saveVoucher(*a, QStringLiteral("2026-01-05"),
                                     {{k100201, 680000, 0, {}, {}, 100000, 0, 680000000}, {k1001, 0, 680000}});
    ASSERT_GT(v.code, 0) << v.message.toStdString();
    const DataPacket lines = openProc(*a, QStringLiteral("Pz_Loadsd;1"), pairs({{QStringLiteral("@dcode"), v.code}}));
    ASSERT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(column(lines, QStringLiteral("acid")), (QStringList{k100201, k1001}));
    // Reads the first line as raw integer units, so the check is exact and free of rounding.
    auto cell = [&](const char* field) { return lines.value(0, lines.fieldIndex(QString::fromLatin1(field))).value<Decimal>().units(); };
    EXPECT_EQ(cell("WJF_TTotal"), 100000);
    EXPECT_EQ(cell("WDF_TTotal"), 0);
    EXPECT_EQ(cell("W_Sl"), 680000000);
    EXPECT_EQ(cell("JF_TTotal"), 680000);
    // The name comes back with its parent account in front, joined by an arrow.
    EXPECT_EQ(column(lines, QStringLiteral("ationname")).first(), QStringLiteral("银行存款→美元户"));
    EXPECT_EQ(balance("DrAmt", k100201, 1, "U"), 680000);
    // The foreign amount has its own balance column, kept beside the book amount in the same row.
    EXPECT_EQ(balance("DrFx", k100201, 1, "U"), 100000);
}

// Staged data belongs to the connection that made it. Neither the shared tables nor a later
// session of the same operator may see it.
TEST_P(LedgerVouchers, StagedVoucherLivesOnlyInItsSession)
{
    qint64 draft = 0;
    {
        // The inner block ends the session through its unique_ptr, while the draft id is kept
        // outside for the second session.
        auto s1 = openSession(*server, kOperatorA, kPasswordA);
        draft = stageVoucher(*s1, QStringLiteral("2026-01-05"), v1());
        ASSERT_GT(draft, 0);
    } // S1 disconnects
    // Nothing may be left in the real tables, neither a header nor a line.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Pz_sd")), 0);
    auto s2 = openSession(*server, kOperatorA, kPasswordA);
    // The second session tries to save the first one's draft by its id. The operator is the same,
    // so the refusal depends on the session.
    const CallResult r = execProc(*s2, QStringLiteral("Pz_Createbill;1"),
                                  pairs({{QStringLiteral("@ndcode"), draft},
                                         {QStringLiteral("@nMS_zt"), 5},
                                         {QStringLiteral("@nOrigindcode"), 0},
                                         {QStringLiteral("@errormessage"), QString()}}));
    EXPECT_EQ(r.result.toInt(), -2);
    EXPECT_EQ(packetValue(r.args.at(2), QStringLiteral("@errormessage")).toString(), QStringLiteral("凭证草稿已失效，请重新保存。"));
    // A staged line for a draft the session does not hold is refused.
    const CallResult line = execProc(*s2, QStringLiteral("Pz_insert_cddraft"),
                                     pairs({{QStringLiteral("@dcode"), draft},
                                            {QStringLiteral("@acid"), k1001},
                                            {QStringLiteral("@JF_Ttotal"), QStringLiteral("1.0000")}}));
    EXPECT_EQ(line.result.toInt(), -1);
}

// Replacing changes a voucher in place: the id stays, the old amounts leave the balances and the
// new ones enter.
TEST_P(LedgerVouchers, ReplacedVoucherKeepsIdAndNumberAndMovesItsBalances)
{
    const SaveAnswer v = saveVoucher(*a, QStringLiteral("2026-01-05"), v1());
    ASSERT_GT(v.code, 0);
    // The amount rises from 100.00 to 150.00.
    const SaveAnswer r = replaceVoucher(*a, v.code, QStringLiteral("2026-01-05"), v1(1500000));
    EXPECT_EQ(r.code, v.code) << r.message.toStdString();
    EXPECT_EQ(column(header(v.code), QStringLiteral("pz_no")), QStringList{"1"});
    // One replacement has been made, and the row version has gone up to 1.
    EXPECT_EQ(column(header(v.code), QStringLiteral("RowVer")), QStringList{"1"});
    // 150.00 and not 250.00: the old 100.00 has to be taken out before the new amount goes in.
    EXPECT_EQ(balance("DrAmt", k1001, 1, "U"), 1500000);
    EXPECT_EQ(balance("CrAmt", k6001, 1, "U"), 1500000);
    // Counts rows with an amount other than the two expected ones, over every account, period and
    // layer. A remainder of the old voucher anywhere would make it more than 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Pz_AcBal WHERE NOT (acid = :p1 AND DrAmt = 1500000 AND CrAmt = 0) "
                                   "AND NOT (acid = :p2 AND CrAmt = 1500000 AND DrAmt = 0) AND (DrAmt <> 0 OR CrAmt <> 0)"),
                    {k1001, k6001}),
              0);

    // Moved to February: the number of the new period, the January rows empty.
    const SaveAnswer moved = replaceVoucher(*a, v.code, QStringLiteral("2026-02-02"), v1());
    EXPECT_EQ(moved.code, v.code) << moved.message.toStdString();
    // The period follows the new date, and the amounts move with it from the January row to the
    // February row.
    EXPECT_EQ(column(header(v.code), QStringLiteral("Period")), QStringList{"2"});
    EXPECT_EQ(balance("DrAmt", k1001, 1, "U"), 0);
    EXPECT_EQ(balance("DrAmt", k1001, 2, "U"), k100);

    // Another operator may not change it; a voucher that is gone says so.
    db->addOperator(QStringLiteral("0000000009"), QStringLiteral("C"), QStringLiteral("他人"), QStringLiteral("other-Pass 9"));
    // C is granted a right first, and the answer is still the one about another operator's
    // voucher.
    db->grant(QStringLiteral("0000000009"), 3287);
    auto other = openSession(*server, QStringLiteral("0000000009"), QStringLiteral("other-Pass 9"));
    EXPECT_EQ(replaceVoucher(*other, v.code, QStringLiteral("2026-02-02"), v1()).message, QStringLiteral("不能修改其他操作员录入的凭证。"));
    EXPECT_EQ(replaceVoucher(*a, 999999, QStringLiteral("2026-02-02"), v1()).message, QStringLiteral("凭证不存在，可能已经被删除。"));
    // Audited: -101.
    db->exec(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = :p1 WHERE dcode = :p2"), {kOperatorB, v.code});
    EXPECT_EQ(replaceVoucher(*a, v.code, QStringLiteral("2026-02-02"), v1()).code, -101);
    EXPECT_EQ(deleteVoucher(*a, v.code).code, -101);
    // Cleared again, so the case ends with the header as the replacement left it.
    db->exec(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '' WHERE dcode = :p1"), {v.code});
}

// Deleting the last voucher gives back its number and its amounts, and the remaining voucher is
// untouched.
TEST_P(LedgerVouchers, DeletedVoucherFreesItsNumberAndBalances)
{
    const SaveAnswer first = saveVoucher(*a, QStringLiteral("2026-01-05"), v1());
    const SaveAnswer second = saveVoucher(*a, QStringLiteral("2026-01-06"), v1(2 * k100));
    ASSERT_GT(second.code, 0);
    EXPECT_EQ(column(header(second.code), QStringLiteral("pz_no")), QStringList{"2"});
    EXPECT_EQ(deleteVoucher(*a, second.code).code, 0);
    // The lines must be gone too, not only the header.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE dcode = :p1"), {second.code}), 0);
    // 100.00 + 200.00 was booked, and 200.00 went with the second voucher.
    EXPECT_EQ(balance("DrAmt", k1001, 1, "U"), k100);
    // Number 2 is offered again because the highest number in use is 1.
    EXPECT_EQ(numbers(2, QStringLiteral("2026-01-31"), QString()), "2");
    EXPECT_EQ(deleteVoucher(*a, second.code).message, QStringLiteral("凭证不存在，可能已经被删除。"));
    // Cash-flow rows keep a voucher.
    db->exec(QStringLiteral("INSERT INTO pz_sd_ql (cwPz_id, dataid, Input) VALUES (:p1, 1, 100)"), {first.code});
    // The first voucher is unaudited, so the row in pz_sd_ql is what stops the deletion.
    EXPECT_EQ(deleteVoucher(*a, first.code).code, -127);
    db->exec(QStringLiteral("DELETE FROM pz_sd_ql"));
}

// Moves through a period by type first and by number within the type. Three vouchers are enough:
// numbers 1 and 2 of type 1, then number 1 of type 2.
TEST_P(LedgerVouchers, NavigationWalksThePeriodInTypeAndNumberOrder)
{
    const qint64 v1id = saveVoucher(*a, QStringLiteral("2026-01-05"), v1()).code;
    const qint64 v2id = saveVoucher(*a, QStringLiteral("2026-01-06"), v1()).code;
    const qint64 v3id = saveVoucher(*a, QStringLiteral("2026-01-07"), {{k1001, k100, 0}, {k6601, 0, k100}}, 2).code;
    // mode 1 goes to the first voucher, 4 to the last, 3 to the one after the reference, 2 to the
    // one before it, and 0 looks a number up. The id comes back in an output parameter, 0 when
    // there is none.
    auto move = [&](int mode, qint64 reference, int number = 0) {
        const CallResult r = execProc(*a, QStringLiteral("Pz_HQ_OneVch;1"),
                                      pairs({{QStringLiteral("@nMode"), mode},
                                             {QStringLiteral("@nTS_Type"), 1},
                                             {QStringLiteral("@nVchNo"), number},
                                             {QStringLiteral("@szzcID"), kOperatorA},
                                             {QStringLiteral("@nPeriod"), 1},
                                             {QStringLiteral("@ndCode"), reference},
                                             {QStringLiteral("@nReturndcode"), 0}}));
        return packetValue(r.args.at(2), QStringLiteral("@nReturndcode")).toLongLong();
    };
    EXPECT_EQ(move(1, 1), v1id);
    EXPECT_EQ(move(4, 1), v3id);
    EXPECT_EQ(move(3, v1id), v2id);
    // The step crosses from type 1 to type 2 although the call names type 1, so the type does not
    // limit the walk.
    EXPECT_EQ(move(3, v2id), v3id);
    EXPECT_EQ(move(3, v3id), 0);
    EXPECT_EQ(move(2, v2id), v1id);
    EXPECT_EQ(move(2, v1id), 0);
    // The reference need not exist: going back from an id beyond all vouchers leads to the last
    // one.
    EXPECT_EQ(move(2, 99999999), v3id);
    // Mode 0 ignores the order and finds number 2 of type 1; number 7 below is not in use and
    // gives 0.
    EXPECT_EQ(move(0, 0, 2), v2id);
    EXPECT_EQ(move(0, 0, 7), 0);
    QString after;
    // For number 2 of period 1 the voucher before it is dated 2026-01-05. No number 3 follows in
    // type 1, so the second date is "0".
    EXPECT_EQ(numbers(3, QStringLiteral("01"), 2, 1, &after), "2026-01-05");
    EXPECT_EQ(after, "0");
}

// Covers two lookups: from a source document to its voucher, and whether an operator may see a
// voucher given the accounts on it.
TEST_P(LedgerVouchers, VoucherOfASourceAndAccountRights)
{
    auto fg = [&](int mode, qint64 source) {
        return execProc(*a, QStringLiteral("Pz_FGdcode;1"),
                        pairs({{QStringLiteral("@nMode"), mode}, {QStringLiteral("@olddcode"), source}}))
            .result.toInt();
    };
    // Without a voucher the answer depends on the mode: 0, -6052 or -1. A caller cannot test for
    // one single "not found" value.
    EXPECT_EQ(fg(2, 4711), 0);
    EXPECT_EQ(fg(1, 4712), -6052);
    EXPECT_EQ(fg(3, 4713), -1);
    const qint64 v = saveVoucher(*a, QStringLiteral("2026-01-05"), v1()).code;
    // The link row ties source 4713 to the voucher; its MS_zt 3 matches the mode 3 asked for next.
    db->exec(QStringLiteral("INSERT INTO Pz_PzHb (MS_zt, Origindcode, dcode, qdcode) VALUES (3, 4713, :p1, 4713)"), {v});
    EXPECT_EQ(fg(3, 4713), v);

    // Operator A holds no account rights: the voucher is hidden from A.
    const CallResult r =
        execProc(*a, QStringLiteral("Pz_HQ_KMLimit;1"),
                 pairs({{QStringLiteral("@dcode"), v}, {QStringLiteral("@szInputid"), kOperatorA}, {QStringLiteral("@nResult"), 0}}));
    // 1 means hidden and 0 means visible, the reverse of a plain yes.
    EXPECT_EQ(packetValue(r.args.at(2), QStringLiteral("@nResult")).toInt(), 1);
    // V1 has lines on exactly these two accounts, and a right is added for both before asking
    // again.
    for (const QString& acid : {k1001, k6001})
        db->exec(QStringLiteral("INSERT INTO B_ETypeRt (zcid, RBaseType, RTID) VALUES (:p1, 'A', :p2)"), {kOperatorA, acid});
    const CallResult allowed =
        execProc(*a, QStringLiteral("Pz_HQ_KMLimit;1"),
                 pairs({{QStringLiteral("@dcode"), v}, {QStringLiteral("@szInputid"), kOperatorA}, {QStringLiteral("@nResult"), 0}}));
    EXPECT_EQ(packetValue(allowed.args.at(2), QStringLiteral("@nResult")).toInt(), 0);
}

// Two sessions saving into the same period and type at once: every number
// from 1 to 400 exactly once.
TEST_P(LedgerVouchers, TwoSessionsNumberWithoutGapsOrRepeats)
{
    // Two sessions with 200 saves each give the 400 vouchers expected below.
    constexpr int kEach = 200;
    // The server checks one log-in per address at a time: the sessions log
    // in one after the other, then save at once.
    std::mutex loggingIn;
    // The body of one thread: it logs in, saves its vouchers and collects the codes in its own
    // list, so the lists need no lock.
    auto saver = [&](const QString& op, const QString& password, QList<int>* codes) {
        auto s = [&] {
            // The guard lives in the inner lambda and is released when the session is returned.
            // Holding it longer would make the saves run one after the other, and the case would
            // test nothing.
            std::lock_guard lock(loggingIn);
            return openSession(*server, op, password);
        }();
        // Amounts run from 1.00 to 1.0199. Codes are collected here and checked after the threads
        // have ended.
        for (int i = 0; i < kEach; ++i)
            codes->append(saveVoucher(*s, QStringLiteral("2026-01-15"), v1(10000 + i)).code);
    };
    QList<int> codesA, codesB;
    std::thread t1(saver, kOperatorA, kPasswordA, &codesA);
    std::thread t2(saver, kOperatorB, kPasswordB, &codesB);
    // Both threads must have ended before their lists are read.
    t1.join();
    t2.join();
    for (int code : codesA + codesB)
        EXPECT_GT(code, 0);
    // A repeated number would bring the distinct count below 400. Together with a lowest number of
    // 1 and a highest of 400, 400 different whole numbers leave no room for a gap.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT pz_no) FROM Pz_sd_lead WHERE Draft = 2 AND Period = 1 AND TS_type = 1")),
              2 * kEach);
    EXPECT_EQ(count(QStringLiteral("SELECT MIN(pz_no) FROM Pz_sd_lead")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(pz_no) FROM Pz_sd_lead")), 2 * kEach);
}

// Runs every case once per engine, so numbering under load is tested on both.
INSTANTIATE_TEST_SUITE_P(Engines, LedgerVouchers, testing::Values(TestEngine::Sqlite, TestEngine::Postgres));

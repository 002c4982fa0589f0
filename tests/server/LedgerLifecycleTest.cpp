// The life cycle of saved vouchers through a real server on both engines:
// audit and its take-back, cashier signing, posting and unposting, red
// reversal, void and restore, deletion, renumbering, unfinished copies,
// and two sessions changing the same voucher at once. After each case the
// ledger's rebuild check and the voucher invariants hold.
#include "LedgerFixture.h"
#include "support/BalanceCheck.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using namespace ledra;
using namespace ledra::test;
using namespace ledra::test::acct;

namespace {

// Walks vouchers through states that allow or refuse each next step, calling server procedures and
// reading the header and balance rows straight from the database. The fixture starts a server,
// fills the books and opens two sessions: a works as operator A, who makes most vouchers, and b as
// operator B, who audits, signs and posts. The helpers wrap one procedure apiece and return its
// code, so a case reads as a sequence of steps with expected codes. Order matters throughout:
// posting needs an audit, and red reversal needs a posted voucher. Steps use the same books, so a
// voucher left behind affects later counts and balances.
constexpr qint64 k100 = 1000000; // 100.00 in money units
// 30.00; one currency unit is 10000 money units, so amounts carry four decimals.
constexpr qint64 k30 = 300000;

// Output values of one posting or unposting run. keep() fills it by position, so the field order
// must match its return statement.
struct Batch {
    // The number of vouchers the run posted or unposted.
    int changed = 0;
    // 0 when the run was accepted, otherwise a refusal code such as -11 for books not opened.
    int appCode = 0;
    QString message;
};

// The parameter is the database engine, so a case gets its own server and books on that engine and
// shares no vouchers with another case.
class LedgerLifecycle : public testing::TestWithParam<TestEngine> {
protected:
    // The server comes first because the account set is built on it, and both sessions need the
    // operators that buildLedgerBooks creates.
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        db = std::make_unique<AccountSetDb>(*server, GetParam());
        buildLedgerBooks(*db);
        // Renumbering, clean-up, void and red reversal.
        for (const QString& op : {kOperatorA, kOperatorB})
            for (int right : {3300, 3301, 3307, 3308})
                db->grant(op, right);
        // Written directly to the settings table, before either session is opened.
        option(29, true);
        a = openSession(*server, kOperatorA, kPasswordA);
        b = openSession(*server, kOperatorB, kPasswordB);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp ended early on a skipped engine, and db is then
        // still null.
        if (db)
            EXPECT_EQ(balanceCheckReport(db->c()), "") << "the kept values differ from what the vouchers make";
    }

    // An UPDATE alone: the row for conid must already exist, otherwise nothing changes and the
    // option keeps its old state without an error.
    void option(int conid, bool on) { db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = :p1 WHERE conid = :p2"), {on ? 1 : 0, conid}); }

    // V1: Dr 1001 100.00 / Cr 6001 100.00 for D1; V2: Dr 6601 30.00 / Cr 1001 30.00.
    QList<TestLine> v1() const { return {{k1001, k100, 0}, {k6001, 0, k100, kD1}}; }
    QList<TestLine> v2() const { return {{k6601, k30, 0}, {k1001, 0, k30}}; }
    // Saves as operator A and returns the voucher id, which the server passes back as a positive
    // code. EXPECT is used because ASSERT cannot stand in a function that returns a value, so
    // after a refused save the caller goes on with a code that is not an id.
    qint64 save(const QList<TestLine>& lines, const QString& date = QStringLiteral("2026-01-05"))
    {
        const SaveAnswer r = saveVoucher(*a, date, lines);
        EXPECT_GT(r.code, 0) << r.message.toStdString();
        return r.code;
    }

    // Runs one audit or cashier step and returns 0 or a negative refusal code. The modes used here
    // are O for audit, U for its take-back, E for marking wrong, Z for clearing the mark, Y for
    // the cashier's signature and X for its take-back.
    int jc(ServerConnection& s, const char* mode, qint64 dcode)
    {
        // The operator is found by comparing session addresses, and every session other than a
        // counts as B. A third session must therefore call the procedure itself, as the
        // two-session case does.
        const QString op = &s == a.get() ? kOperatorA : kOperatorB;
        return execProc(s, QStringLiteral("Pz_HQ_JC;1"),
                        pairs({{QStringLiteral("@cMode"), QString::fromLatin1(mode)},
                               {QStringLiteral("@ldcode"), dcode},
                               {QStringLiteral("@StartDate"), QString()},
                               {QStringLiteral("@endDate"), QString()},
                               {QStringLiteral("@Op_ID"), op},
                               {QStringLiteral("@IF_DJSH"), QString()}}))
            .result.toInt();
    }
    // Posts with mode 1 and unposts with mode 0. The answer comes from the output parameters,
    // which are in the packet at index 2 of the returned arguments, and not from the call's
    // result.
    Batch keep(ServerConnection& s, int mode)
    {
        const CallResult r = execProc(s, QStringLiteral("Pz_Keep_Accounts"), keepAccountsInputs(mode));
        return {packetValue(r.args.at(2), QStringLiteral("@Prm_VchRow")).toInt(),
                packetValue(r.args.at(2), QStringLiteral("@Prm_AppCode")).toInt(),
                packetValue(r.args.at(2), QStringLiteral("@prm_ErrorMsg")).toString()};
    }
    // Reverses a posted voucher in red, dated today. The code is 0 on success and carries no id,
    // so callers look the new voucher up through RedSrcdcode.
    int red(ServerConnection& s, qint64 dcode, const QString& today = QStringLiteral("2026/01/31"))
    {
        return execProc(s, QStringLiteral("Pz_Red;1"),
                        pairs({{QStringLiteral("@today"), today},
                               {QStringLiteral("@ndcode"), dcode},
                               {QStringLiteral("@sOperator"), QString()}}))
            .result.toInt();
    }
    // Voids with restore 0 and takes the void back with restore 1. It runs on A's session in both
    // cases, so a voucher made by B is refused.
    int setVoid(qint64 dcode, int restore = 0)
    {
        return execProc(*a, QStringLiteral("Pz_SET_Cancel;1"),
                        pairs({{QStringLiteral("@zdy1"), restore},
                               {QStringLiteral("@dcode"), dcode},
                               {QStringLiteral("@szzcID"), kOperatorA},
                               {QStringLiteral("@DATE"), QStringLiteral("2026-01-31")}}))
            .result.toInt();
    }
    // Audited by B and posted by B.
    void auditAndPost(qint64 dcode)
    {
        // ASSERT leaves this helper but not the calling test, which would go on with an unaudited
        // voucher.
        ASSERT_EQ(jc(*b, "O", dcode), 0);
        // The run covers the whole current period, so any other audited voucher would be posted
        // together with this one.
        ASSERT_EQ(keep(*b, 1).appCode, 0);
    }
    qint64 balance(const char* column, const QString& acid, int period, const char* layer)
    {
        return acBalance(*db, column, acid, period, layer);
    }
    // Reads one header column as text. The column name is put into the statement because names
    // cannot be bound as parameters, while the id is bound. NULL and an empty string compare equal
    // here, so QString() stands for "not set".
    QString head(qint64 dcode, const char* column)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM Pz_sd_lead WHERE dcode = :p1").arg(QString::fromLatin1(column)), {dcode})
            .toString();
    }
    // Voucher numbers from the procedure's list mode "R"; the batch take-back of audits uses the
    // same procedure with mode "C".
    QStringList numbers()
    {
        QStringList out;
        const DataPacket p = openProc(*a, QStringLiteral("Pz_Recordation;1"),
                                      pairs({{QStringLiteral("@Prm_Mode"), QStringLiteral("R")},
                                             {QStringLiteral("@Prm_OP_id"), kOperatorA}}));
        return column(p, QStringLiteral("pz_no"));
    }

    // Members are destroyed in reverse order: the sessions first, then the account set, and the
    // server last. Keep the server declared first so that the others do not outlive it.
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<AccountSetDb> db;
    std::unique_ptr<ServerConnection> a, b;
};

} // namespace

// Covers who may audit and who may take an audit back. A made both vouchers, so A's attempts must
// fail while B's succeed.
TEST_P(LedgerLifecycle, AuditKeepsMakerAndAuditorApart)
{
    const qint64 v1id = save(v1());
    // A is the maker of this voucher and may not audit it, whatever rights A holds.
    EXPECT_EQ(jc(*a, "O", v1id), -113);
    EXPECT_EQ(jc(*b, "O", v1id), 0);
    EXPECT_EQ(head(v1id, "CHECKE"), kOperatorB);
    // The same step again is refused, so a repeated audit cannot pass for a new one.
    EXPECT_EQ(jc(*b, "O", v1id), -112);
    // Taking back is tied to the operator in CHECKE: B audited, so A gets -114.
    EXPECT_EQ(jc(*a, "U", v1id), -114);
    // An audited voucher cannot be marked wrong; the audit has to be taken back first.
    EXPECT_EQ(jc(*b, "E", v1id), -181);
    EXPECT_EQ(jc(*b, "O", 999999), -101);

    // Marked wrong: no audit until the mark is cleared.
    const qint64 v2id = save(v2());
    EXPECT_EQ(jc(*b, "E", v2id), 0);
    EXPECT_EQ(head(v2id, "JC_err"), kOperatorB);
    EXPECT_EQ(jc(*b, "O", v2id), -178);
    EXPECT_EQ(jc(*b, "Z", v2id), 0);
    // With the mark already cleared there is nothing to do, which gives -102 and not 0.
    EXPECT_EQ(jc(*b, "Z", v2id), -102);

    // A required custom item in use on the account but empty.
    db->exec(QStringLiteral("DELETE FROM Pz_zdyationxm WHERE ItemId = 1"));
    // Item 1 is created with NotNeed 1, and with that value the empty item blocks the audit below.
    db->exec(QStringLiteral("INSERT INTO Pz_zdyationxm (ItemId, ItemName, NotNeed) VALUES (1, '合同号', 1)"));
    // The item is switched on for account 6601, which V2 debits. V1 has no line on 6601 and is not
    // affected.
    db->exec(QStringLiteral("UPDATE ation_pz SET CUSSECT = '000000000000000000000000000001' WHERE dataid = :p1"), {k6601});
    EXPECT_EQ(jc(*b, "O", v2id), -191);
    // Switched off again, so the rest of the case runs without the item rule.
    db->exec(QStringLiteral("UPDATE ation_pz SET CUSSECT = '000000000000000000000000000000' WHERE dataid = :p1"), {k6601});

    // B takes back the own audit; the list statements obey the same rules.
    EXPECT_EQ(jc(*b, "U", v1id), 0);
    EXPECT_EQ(head(v1id, "CHECKE"), QString());
    // Calls a statement by its name in @szSQL; no SQL text is sent. A refusal comes back as -2
    // without the finer codes of jc().
    auto statement = [&](ServerConnection& s, const char* name, qint64 dcode) {
        return execProc(s, QStringLiteral("P_GBL_ExecSQL"),
                        pairs({{QStringLiteral("@szSQL"), QString::fromLatin1(name)}, {QStringLiteral("dcode"), dcode}}))
            .result.toInt();
    };
    EXPECT_EQ(statement(*a, "VA_SetAuditor", v1id), -2);
    // The refused call must also leave the header untouched, which the code alone would not show.
    EXPECT_EQ(head(v1id, "CHECKE"), QString());
    EXPECT_EQ(statement(*b, "VA_SetAuditor", v1id), 0);
    EXPECT_EQ(head(v1id, "CHECKE"), kOperatorB);
    EXPECT_EQ(statement(*a, "VA_ClearAuditor", v1id), -2);
    // Leaves V1 unaudited again, as the audit before the list check needs.
    EXPECT_EQ(statement(*b, "VA_ClearAuditor", v1id), 0);

    // The audit list: the lines of the unaudited vouchers, or of all.
    auto listed = [&](const char* all) {
        // Mode "R" returns rows instead of a code, hence openProc. Counts are in lines, not
        // vouchers.
        return openProc(*b, QStringLiteral("Pz_HQ_JC;1"),
                        pairs({{QStringLiteral("@cMode"), QStringLiteral("R")},
                               {QStringLiteral("@ldcode"), 0},
                               {QStringLiteral("@StartDate"), QStringLiteral("2026-01-01")},
                               {QStringLiteral("@endDate"), QStringLiteral("2026-01-31")},
                               {QStringLiteral("@Op_ID"), kOperatorB},
                               {QStringLiteral("@IF_DJSH"), QString::fromLatin1(all)}}))
            .rowCount();
    };
    EXPECT_EQ(jc(*b, "O", v1id), 0);
    // V1 is audited and V2 is not, and both have two lines: "FALSE" gives the 2 lines of V2,
    // "TRUE" gives 2 + 2 = 4.
    EXPECT_EQ(listed("FALSE"), 2);
    EXPECT_EQ(listed("TRUE"), 4);
}

// Balance rows exist once per layer: "U" holds saved vouchers that are not posted, "P" the posted
// ones. Posting moves the amounts from U to P and unposting moves them back.
TEST_P(LedgerLifecycle, PostingMovesTheBalancesBetweenTheLayers)
{
    const qint64 v1id = save(v1());
    const qint64 v2id = save(v2());
    ASSERT_EQ(jc(*b, "O", v1id), 0);
    const Batch posted = keep(*b, 1);
    // Two vouchers are saved but one is audited, so the run changes 1 and passes over V2 without
    // an error.
    EXPECT_EQ(posted.changed, 1);
    EXPECT_EQ(posted.appCode, 0);
    EXPECT_EQ(head(v1id, "accte"), kOperatorB);
    EXPECT_EQ(head(v2id, "accte"), QString());
    // For account 1001, V1's debit of 100.00 is now in P and gone from U, while V2's credit of
    // 30.00 stays in U.
    EXPECT_EQ(balance("DrAmt", k1001, 1, "P"), k100);
    EXPECT_EQ(balance("DrAmt", k1001, 1, "U"), 0);
    EXPECT_EQ(balance("CrAmt", k1001, 1, "U"), k30);
    // The balances by department must move as well: the credit of 6001 for D1 is now in layer P.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CrAmt FROM Pz_AuxBal WHERE acid = :p1 AND proctid = :p2 AND Layer = 'P'"), {k6001, kD1})
                  .toLongLong(),
              k100);
    // A posted voucher refuses the audit take-back, the void and the deletion, so it has to be
    // unposted before anything else.
    EXPECT_EQ(jc(*b, "U", v1id), -116);
    EXPECT_EQ(setVoid(v1id), -9528);
    EXPECT_EQ(deleteVoucher(*a, v1id).code, -101);

    const Batch unposted = keep(*b, 0);
    EXPECT_EQ(unposted.changed, 1);
    EXPECT_EQ(balance("DrAmt", k1001, 1, "P"), 0);
    // The debit is back in U in full, so a round trip neither loses nor doubles it.
    EXPECT_EQ(balance("DrAmt", k1001, 1, "U"), k100);

    // Batch un-audit takes back only the operator's own audits.
    ASSERT_EQ(jc(*b, "O", v2id), 0);
    // Unposting left V1 audited, and V2 has just been audited, so B has two audits to take back.
    const CallResult r = execProc(*b, QStringLiteral("Pz_Recordation;1"),
                                  pairs({{QStringLiteral("@Prm_Mode"), QStringLiteral("C")},
                                         {QStringLiteral("@Prm_OP_id"), kOperatorB},
                                         {QStringLiteral("@Prm_VchCount"), 0},
                                         {QStringLiteral("@Prm_VchRow"), 0},
                                         {QStringLiteral("@Prm_AppCode"), 0},
                                         {QStringLiteral("@prm_ErrorMsg"), QString()}}));
    EXPECT_EQ(packetValue(r.args.at(2), QStringLiteral("@Prm_VchRow")).toInt(), 2);
    EXPECT_EQ(packetValue(r.args.at(2), QStringLiteral("@Prm_VchCount")).toInt(), 2);
    EXPECT_EQ(head(v1id, "CHECKE"), QString());
    EXPECT_EQ(head(v2id, "CHECKE"), QString());
    // With both audits gone, the list shows both voucher numbers again.
    EXPECT_EQ(numbers(), (QStringList{"1", "2"}));

    // Books not opened: posting is refused.
    db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '0' WHERE SubName = 'iniover'"));
    // The refusal arrives as the application code, so checking the count of changed vouchers would
    // not tell it from a run with nothing to post.
    EXPECT_EQ(keep(*b, 1).appCode, -11);
    db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'iniover'"));
}

// With option 62 on, the order for a voucher with a cash line is signature, audit, posting. Every
// later state locks the step before it.
TEST_P(LedgerLifecycle, CashierSignsBeforeTheAuditWithOption62)
{
    option(62, true);
    const qint64 v2id = save(v2());
    // V2 credits cash account 1001, so the audit is refused until the cashier has signed.
    EXPECT_EQ(jc(*b, "O", v2id), -164);
    EXPECT_EQ(jc(*b, "Y", v2id), 0);
    EXPECT_EQ(head(v2id, "skrid"), kOperatorB);
    EXPECT_EQ(jc(*b, "Y", v2id), -102);
    // B signed, so A cannot take the signature back.
    EXPECT_EQ(jc(*a, "X", v2id), -208);
    // The signature alone already protects the voucher from being voided or deleted, even before
    // the audit.
    EXPECT_EQ(setVoid(v2id), -9530);
    EXPECT_EQ(deleteVoucher(*a, v2id).message, QStringLiteral("凭证已经被出纳签字，不能删除。"));
    ASSERT_EQ(jc(*b, "O", v2id), 0);
    // The code for a refused take-back depends on the state: -209 once audited, -205 once posted.
    EXPECT_EQ(jc(*b, "X", v2id), -209);
    ASSERT_EQ(keep(*b, 1).changed, 1);
    EXPECT_EQ(jc(*b, "X", v2id), -205);

    // A voucher without cash or bank lines needs no signature.
    const qint64 other = save({{k6601, k100, 0}, {k2211, 0, k100}});
    // Neither 6601 nor 2211 is a cash or bank account, so the signature is refused, not just
    // unnecessary.
    EXPECT_EQ(jc(*b, "Y", other), -207);

    // The cashier window's statements: a signature on cash or bank only,
    // taken back by the cashier who signed.
    auto statement = [&](ServerConnection& s, const char* name, qint64 dcode) {
        return execProc(s, QStringLiteral("P_GBL_ExecSQL"),
                        pairs({{QStringLiteral("@szSQL"), QString::fromLatin1(name)}, {QStringLiteral("dcode"), dcode}}))
            .result.toInt();
    };
    // A later date keeps this voucher behind the first one in the list checked below.
    const qint64 cash = save(v2(), QStringLiteral("2026-01-20"));
    EXPECT_EQ(statement(*b, "VA_SetCashier", other), -2);
    EXPECT_EQ(statement(*b, "VA_SetCashier", cash), 0);
    EXPECT_EQ(head(cash, "skrid"), kOperatorB);
    EXPECT_EQ(statement(*a, "VA_ClearCashier", cash), -2);
    EXPECT_EQ(statement(*b, "VA_ClearCashier", cash), 0);
    EXPECT_EQ(head(cash, "skrid"), QString());

    // The cashier's list: the lines of the vouchers on cash or bank.
    auto listed = [&](int withSigned) {
        // withSigned 1 lists signed and unsigned vouchers, 0 leaves the signed ones out.
        return openProc(*b, QStringLiteral("Pz_HQ_CNQZ"),
                        pairs({{QStringLiteral("@prm_StartDate"), QStringLiteral("2026-01-01")},
                               {QStringLiteral("@prm_EndDate"), QStringLiteral("2026-01-31")},
                               {QStringLiteral("@prm_Cashier"), withSigned},
                               {QStringLiteral("@prm_SummFlat"), QString(30, u'1')}}));
    };
    const DataPacket all = listed(1);
    // Two cash vouchers with two lines each give 4 rows; the voucher on 6601 and 2211 does not
    // appear.
    EXPECT_EQ(all.rowCount(), 4);
    // The first voucher kept its signature because the take-back after posting was refused. The
    // second one's signature was taken back, so its two rows are empty.
    EXPECT_EQ(column(all, QStringLiteral("skrid")), (QStringList{kOperatorB, kOperatorB, QString(), QString()}));
    EXPECT_EQ(column(all, QStringLiteral("apathname")),
              (QStringList{QStringLiteral("销售费用"), QStringLiteral("库存现金"), QStringLiteral("销售费用"),
                           QStringLiteral("库存现金")}));
    EXPECT_EQ(column(listed(0), QStringLiteral("dCODE")), (QStringList{QString::number(cash), QString::number(cash)}));
}

// A red voucher repeats the lines on the same sides with negative amounts, so the turnover of both
// sides returns to zero instead of growing.
TEST_P(LedgerLifecycle, RedReversalMirrorsThePostedVoucher)
{
    const qint64 v1id = save(v1());
    const qint64 v2id = save(v2());
    auditAndPost(v1id);
    // V2 is not posted, and such a voucher cannot be reversed.
    EXPECT_EQ(red(*a, v2id), -141);
    // V1 is dated 2026-01-05, so a reversal dated in the previous year is refused.
    EXPECT_EQ(red(*a, v1id, QStringLiteral("2025/12/31")), -114);
    EXPECT_EQ(red(*a, v1id), 0);
    // The link back to the source voucher is the way to find the new id.
    const qint64 redId = db->scalar(QStringLiteral("SELECT dcode FROM Pz_sd_lead WHERE RedSrcdcode = :p1"), {v1id}).toLongLong();
    ASSERT_GT(redId, 0);
    EXPECT_EQ(head(redId, "TS_type"), "1");
    EXPECT_EQ(head(redId, "Date"), "2026-01-31");
    // Numbers 1 and 2 belong to V1 and V2, so the red voucher takes the next one in the same type
    // and period.
    EXPECT_EQ(head(redId, "pz_no"), "3");
    EXPECT_EQ(head(redId, "RED_Z"), "T");
    EXPECT_EQ(head(redId, "RED_ndx"), "T");
    EXPECT_EQ(head(redId, "MS_zt"), "5");
    // The summary is made from the source voucher: its type's short name and its number 1.
    EXPECT_EQ(head(redId, "ZY"), QStringLiteral("红冲记_1"));
    // The source is flagged too, and this flag is what stops a second reversal.
    EXPECT_EQ(head(v1id, "RED_ndx"), "T");
    const DataPacket lines = openProc(*a, QStringLiteral("Pz_Loadsd;1"), pairs({{QStringLiteral("@dcode"), redId}}));
    ASSERT_EQ(lines.rowCount(), 2);
    auto amount = [&](int row, const char* field) {
        return lines.value(row, lines.fieldIndex(QString::fromLatin1(field))).value<Decimal>().units();
    };
    EXPECT_EQ(column(lines, QStringLiteral("acid")), (QStringList{k1001, k6001}));
    // The debit on 1001 stays a debit and becomes -100.00; it does not turn into a credit.
    EXPECT_EQ(amount(0, "JF_TTotal"), -k100);
    EXPECT_EQ(amount(1, "DF_TTotal"), -k100);
    EXPECT_EQ(column(lines, QStringLiteral("proctid")).at(1), kD1);
    EXPECT_EQ(column(lines, QStringLiteral("red_Z")), (QStringList{"T", "T"}));
    // The same code covers both refusals: a source already reversed, and a red voucher used as a
    // source.
    EXPECT_EQ(red(*a, v1id), -116);
    EXPECT_EQ(red(*a, redId), -116);
    EXPECT_EQ(setVoid(v1id), -9528);
    // A red voucher not yet audited can be deleted: the original may be
    // reversed again.
    EXPECT_EQ(deleteVoucher(*a, redId).code, 0);
    // Deleting the red voucher must clear the flag on the source, otherwise V1 could not be
    // reversed a second time.
    EXPECT_EQ(head(v1id, "RED_ndx"), "F");
    ASSERT_EQ(red(*a, v1id), 0);
    // The second reversal is a new voucher, so its id has to be read again.
    const qint64 redAgain = db->scalar(QStringLiteral("SELECT dcode FROM Pz_sd_lead WHERE RedSrcdcode = :p1"), {v1id}).toLongLong();
    auditAndPost(redAgain);
    // In layer P, 100.00 from V1 and -100.00 from the red voucher add up to 0 on both accounts.
    EXPECT_EQ(balance("DrAmt", k1001, 1, "P"), 0);
    EXPECT_EQ(balance("CrAmt", k6001, 1, "P"), 0);
    const Batch unposted = keep(*b, 0);
    EXPECT_EQ(unposted.changed, 1); // the red voucher; the reversed original stays posted
    // The run can succeed for some vouchers and still carry a message about those it left posted.
    EXPECT_EQ(unposted.message, QStringLiteral("被红冲凭证的不能进行反记账操作！"));
    EXPECT_EQ(head(v1id, "accte"), kOperatorB);
    EXPECT_EQ(head(redAgain, "accte"), QString());
}

// Voiding keeps the voucher but takes its amounts out of the balances, and restoring puts them
// back. Header columns record who did either.
TEST_P(LedgerLifecycle, VoidRestoreAndDeleteObeyTheState)
{
    const qint64 v1id = save(v1());
    const qint64 v2id = save(v2());
    EXPECT_EQ(setVoid(v2id), 0);
    EXPECT_EQ(head(v2id, "Qxren_no"), kOperatorA);
    // V2 was the one voucher on 6601, so its 30.00 leaves the balance at 0.
    EXPECT_EQ(balance("DrAmt", k6601, 1, "U"), 0);
    // A voided voucher refuses the audit, a second void and deletion; it must be restored first.
    EXPECT_EQ(jc(*b, "O", v2id), -204);
    EXPECT_EQ(setVoid(v2id), -101);
    EXPECT_EQ(deleteVoucher(*a, v2id).message, QStringLiteral("凭证已经作废，不能删除。"));
    EXPECT_EQ(setVoid(v2id, 1), 0);
    EXPECT_EQ(head(v2id, "Hfren_no"), kOperatorA);
    EXPECT_EQ(balance("DrAmt", k6601, 1, "U"), k30);
    // Restoring a voucher that is not voided gives the same code as voiding one twice.
    EXPECT_EQ(setVoid(v2id, 1), -101);

    // Another maker's voucher, and a closed period.
    const SaveAnswer byB = saveVoucher(*b, QStringLiteral("2026-02-03"), v2());
    ASSERT_GT(byB.code, 0);
    // B made this voucher and setVoid runs as A.
    EXPECT_EQ(setVoid(byB.code), -9536);

    ASSERT_EQ(jc(*b, "O", v1id), 0);
    // -9528 is returned for an audited voucher as well as for a posted one.
    EXPECT_EQ(setVoid(v1id), -9528);
    EXPECT_EQ(deleteVoucher(*a, v1id).code, -101);
    // A row in pz_sd_ql that refers to V2 blocks its deletion, although V2 itself is unaudited and
    // not voided.
    db->exec(QStringLiteral("INSERT INTO pz_sd_ql (cwPz_id, dataid, Input) VALUES (:p1, 1, 100)"), {v2id});
    EXPECT_EQ(deleteVoucher(*a, v2id).code, -127);
    db->exec(QStringLiteral("DELETE FROM pz_sd_ql"));
}

// Uses two procedures for closing gaps, Pz_CleanUpAccount and Pz_autoXLH. Both return the number
// of vouchers changed, or -102 when there is nothing to change.
TEST_P(LedgerLifecycle, RenumberingClosesTheGaps)
{
    const qint64 first = save(v1(), QStringLiteral("2026-01-05"));
    const qint64 second = save(v1(), QStringLiteral("2026-01-06"));
    const qint64 third = save(v1(), QStringLiteral("2026-01-07"));
    ASSERT_EQ(deleteVoucher(*a, second).code, 0);
    // Option 25 is on for the clean-up and off for the second half of the case.
    option(25, true);
    const int cleaned =
        execProc(*a, QStringLiteral("Pz_CleanUpAccount;1"), pairs({{QStringLiteral("@szPeriod"), QStringLiteral("1")}})).result.toInt();
    // Numbers 1 and 3 are left after the delete; the third voucher moves from 3 to 2, which is one
    // change.
    EXPECT_EQ(cleaned, 1);
    EXPECT_EQ(head(first, "pz_no"), "1");
    EXPECT_EQ(head(third, "pz_no"), "2");
    EXPECT_EQ(execProc(*a, QStringLiteral("Pz_CleanUpAccount;1"), pairs({{QStringLiteral("@szPeriod"), QStringLiteral("1")}}))
                  .result.toInt(),
              -102);
    // Period 2 has no vouchers, which gives the same code as a period without gaps.
    EXPECT_EQ(execProc(*a, QStringLiteral("Pz_CleanUpAccount;1"), pairs({{QStringLiteral("@szPeriod"), QStringLiteral("2")}}))
                  .result.toInt(),
              -102);

    // In number order after a delete; a posted voucher keeps its number and
    // the others follow it.
    option(25, false);
    // Numbers 1 and 2 are in use, so this voucher gets 3. Deleting number 2 then leaves the gap
    // that the next call closes.
    const qint64 fourth = save(v1(), QStringLiteral("2026-01-08"));
    ASSERT_EQ(deleteVoucher(*a, third).code, 0);
    EXPECT_EQ(head(fourth, "pz_no"), "3");
    EXPECT_EQ(execProc(*a, QStringLiteral("Pz_autoXLH;1"), pairs({{QStringLiteral("@lPeriod"), 0}})).result.toInt(), 1);
    EXPECT_EQ(head(first, "pz_no"), "1");
    EXPECT_EQ(head(fourth, "pz_no"), "2");
    // Number 2 is now posted and fixed, and deleting number 1 opens a gap in front of it.
    auditAndPost(fourth);
    ASSERT_EQ(deleteVoucher(*a, first).code, 0);
    const qint64 fifth = save(v1(), QStringLiteral("2026-01-09"));
    // A save takes the number after the highest one, so 3, and does not fill the free number 1.
    EXPECT_EQ(head(fifth, "pz_no"), "3");
    // The posted voucher stays at 2 and the next one already follows it at 3, so nothing changes
    // and number 1 remains free.
    EXPECT_EQ(execProc(*a, QStringLiteral("Pz_autoXLH;1"), pairs({{QStringLiteral("@lPeriod"), 0}})).result.toInt(), -102);
    EXPECT_EQ(head(fourth, "pz_no"), "2");

    // The clean-up list offers the period's unaudited vouchers.
    const DataPacket offered = openProc(*a, QStringLiteral("Pz_HQ_ZFsdleadlb"),
                                        pairs({{QStringLiteral("@szPeriod"), QStringLiteral("1")}}));
    // Of the two vouchers left, the fourth is audited and posted, so the list has the fifth alone.
    EXPECT_EQ(column(offered, QStringLiteral("dcode")), QStringList{QString::number(fifth)});
}

// A copy starts as a draft with its own id, no number and none of the source's audit or posting
// marks. Saving turns that same row into a voucher.
TEST_P(LedgerLifecycle, CopiesAreUnfinishedUntilSaved)
{
    const qint64 v1id = save(v1());
    auditAndPost(v1id);
    const int copy = execProc(*a, QStringLiteral("Pz_Copytodraft;1"), pairs({{QStringLiteral("@dCode"), v1id}})).result.toInt();
    ASSERT_GT(copy, 0);
    EXPECT_NE(copy, v1id);
    EXPECT_EQ(head(copy, "Draft"), "1");
    // 0 means no number yet, so an unfinished copy uses up none.
    EXPECT_EQ(head(copy, "pz_no"), "0");
    EXPECT_EQ(head(copy, "ZDR"), kOperatorA);
    EXPECT_EQ(head(copy, "CHECKE"), QString());
    EXPECT_EQ(head(copy, "accte"), QString());
    // The lines are copied at once and carry State 'X' while the header is a draft.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE dcode = :p1 AND State = 'X'"), {copy}).toInt(), 2);
    EXPECT_EQ(execProc(*a, QStringLiteral("Pz_Copytodraft;1"), pairs({{QStringLiteral("@dCode"), 999999}})).result.toInt(), -101);

    const DataPacket drafts = openProc(*a, QStringLiteral("P_CW_allQueryDlyndxcw"),
                                       pairs({{QStringLiteral("@begindate"), QString()}, {QStringLiteral("@enddate"), QString()}}));
    EXPECT_EQ(column(drafts, QStringLiteral("vchcode")), QStringList{QString::number(copy)});
    EXPECT_EQ(column(drafts, QStringLiteral("Inputno")), QStringList{kOperatorA});

    // Saved from a draft: the next free number, counted in the balances.
    const SaveAnswer saved = replaceVoucher(*a, copy, QStringLiteral("2026-01-06"), v1());
    // The draft's id is kept, so the code equals copy and is not a new id.
    EXPECT_EQ(saved.code, copy) << saved.message.toStdString();
    EXPECT_EQ(head(copy, "Draft"), "2");
    // The source voucher holds number 1.
    EXPECT_EQ(head(copy, "pz_no"), "2");
    // The source is posted and counts in layer P, so the 100.00 in layer U comes from the saved
    // copy.
    EXPECT_EQ(balance("DrAmt", k1001, 1, "U"), k100);

    // Another copy removed by its maker, not by another operator.
    const int other = execProc(*a, QStringLiteral("Pz_Copytodraft;1"), pairs({{QStringLiteral("@dCode"), v1id}})).result.toInt();
    // The answer is in the output parameter: 0 when the draft was removed, -1 when there is no
    // such draft.
    auto removeDraft = [&](ServerConnection& s, qint64 id) {
        const CallResult r = execProc(s, QStringLiteral("Pz_dele_Dj;1"),
                                      pairs({{QStringLiteral("@prm_dcode"), id},
                                             {QStringLiteral("@prm_AppCode"), 0},
                                             {QStringLiteral("@prm_ErrorMsg"), QString(256, u' ')}}));
        return packetValue(r.args.at(2), QStringLiteral("@prm_AppCode")).toInt();
    };
    EXPECT_EQ(removeDraft(*a, copy), -1); // saved: not a draft any more
    EXPECT_EQ(removeDraft(*a, other), 0);
    // The lines must go with the header, otherwise they would stay behind without a voucher.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE dcode = :p1"), {other}).toInt(), 0);
    EXPECT_EQ(removeDraft(*a, other), -1);
}

// Two sessions change the same voucher at once: one wins, the other gets
// the state code, and the balances move once.
TEST_P(LedgerLifecycle, TwoSessionsChangingOneVoucherTakeTurns)
{
    db->addOperator(QStringLiteral("0000000009"), QStringLiteral("C"), QStringLiteral("第二审核"), QStringLiteral("other-Pass 9"));
    for (int right : {3292, 3294, 3308})
        db->grant(QStringLiteral("0000000009"), right);
    // A second auditor is needed: A made the vouchers and could not compete with B for the audit.
    auto c = openSession(*server, QStringLiteral("0000000009"), QStringLiteral("other-Pass 9"));
    // Starts both calls on their own threads and returns both codes after both have ended. Nothing
    // forces them to overlap, which is why the case repeats the race in several rounds.
    auto race = [](auto first, auto second) {
        int r1 = 0, r2 = 0;
        std::thread t1([&] { r1 = first(); });
        std::thread t2([&] { r2 = second(); });
        t1.join();
        t2.join();
        return std::pair{r1, r2};
    };
    // Either side may win, but the pair must be one 0 and one loser code. Two zeros would mean
    // that both changes were accepted.
    auto oneWins = [](std::pair<int, int> r, int loser) {
        EXPECT_TRUE((r.first == 0 && r.second == loser) || (r.first == loser && r.second == 0)) << r.first << " " << r.second;
    };
    for (int round = 0; round < 5; ++round) {
        const qint64 v = save(v1());
        oneWins(race([&] { return jc(*b, "O", v); },
                     [&] {
                         // jc() would send B's operator id for this session, so the call is made
                         // here without one.
                         return execProc(*c, QStringLiteral("Pz_HQ_JC;1"),
                                         pairs({{QStringLiteral("@cMode"), QStringLiteral("O")}, {QStringLiteral("@ldcode"), v}}))
                             .result.toInt();
                     }),
                -112);
        // One voucher can be posted per round, since the red ones stay unaudited. The two counts
        // must therefore be 1 and 0 in either order.
        const std::pair<int, int> posted = race([&] { return keep(*b, 1).changed; }, [&] { return keep(*c, 1).changed; });
        EXPECT_EQ(posted.first + posted.second, 1);
        oneWins(race([&] { return red(*b, v); }, [&] { return red(*c, v); }), -116);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE RedSrcdcode = :p1"), {v}).toInt(), 1);
    }
    // Five rounds leave five posted vouchers of 100.00 in layer P and five unposted red ones of
    // -100.00 in layer U. An amount booked twice would show in these sums.
    EXPECT_EQ(balance("DrAmt", k1001, 1, "P"), 5 * k100);
    EXPECT_EQ(balance("DrAmt", k1001, 1, "U"), -5 * k100);
}

// Runs every case of the fixture once per engine.
INSTANTIATE_TEST_SUITE_P(Engines, LedgerLifecycle, testing::Values(TestEngine::Sqlite, TestEngine::Postgres));

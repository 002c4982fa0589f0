// The month end of the books through a real server on both engines, with
// the calls the windows make: the exchange gain and loss (the list of the
// foreign-currency accounts and the voucher saved through
// "Pz_Createbilltwo", which may then not be voided, reversed or changed)
// and the profit and loss carry-forward (the pairs, the one voucher, its
// refusals while a P&L voucher waits to be posted and once carried).
#include "LedgerFixture.h"
#include "db/engine/SqlQuery.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;
using namespace ledra::test::acct;

namespace {

// Amounts are integers in ten-thousandths of the currency, so 1.00 is 10000 units and one fen is
// 100. Literals in the tests below, such as 68000000 for 6,800.00, use the same scale.
constexpr qint64 k1000 = 10000000; // 1,000.00 in money units
constexpr qint64 k600 = 6000000;
constexpr qint64 k400 = 4000000;
constexpr qint64 k100 = 1000000;

// A new server process and freshly built ledger books are set up per test, so voucher counts and
// balances start from a known state. Session a saves, stages and carries forward, while session b
// audits and posts what a produced. The helpers wrap those calls and mostly return the raw result
// code, which the tests compare with exact refusal numbers.
class PeriodEnd : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        // The skip has to come first: it leaves SetUp before a server is started, and all the
        // pointers below stay null.
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        db = std::make_unique<AccountSetDb>(*server, GetParam());
        buildLedgerBooks(*db);
        // Both operators receive the same four rights before either session is opened. The last
        // test operator of the exchange test is deliberately given none of them.
        for (const QString& op : {kOperatorA, kOperatorB})
            for (int right : {1217, 3303, 3307, 3452})
                db->grant(op, right);
        a = openSession(*server, kOperatorA, kPasswordA);
        b = openSession(*server, kOperatorB, kPasswordB);
    }
    void TearDown() override
    {
        // The test framework runs TearDown even when SetUp skipped, so db may be null here.
        // Otherwise the books must be free of faults after the test body, whatever refusals it
        // provoked.
        if (db) {
            EXPECT_EQ(ledgerFaults(*db), QStringList());
        }
    }
    qint64 scalar(const QString& sql, const QVariantList& args = {}) { return db->scalar(sql, args).toLongLong(); }
    // Audits one voucher by number on session b, with the date range left empty, and returns the
    // result code. The caller post() takes 0 as success.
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
    // Audits the voucher and then runs the posting, in that order. The third argument of the
    // answer is the packet of outputs, whose row count must be at least 1. The ASSERT macros need
    // a void function and leave only this helper, so a failure is recorded but the calling test
    // goes on.
    void post(qint64 dcode)
    {
        ASSERT_EQ(audit(dcode), 0);
        const CallResult r = execProc(*b, QStringLiteral("Pz_Keep_Accounts"), keepAccountsInputs(1));
        ASSERT_GE(packetValue(r.args.at(2), QStringLiteral("@Prm_VchRow")).toInt(), 1);
    }
    qint64 saveAndPost(const QList<TestLine>& lines)
    {
        const SaveAnswer r = saveVoucher(*a, QStringLiteral("2026-01-10"), lines);
        // EXPECT is used because this function returns a value, which the ASSERT macros do not
        // allow. A failed save is therefore still handed to post(), where the audit reports it
        // too.
        EXPECT_GT(r.code, 0) << r.message.toStdString();
        post(r.code);
        return r.code;
    }
    // A pair of the carry-forward as the window saves it.
    int savePair(const QString& sy, const QString& nr, int klass, qint64 conId = 0)
    {
        // The pair is saved as ticked. With conId left at 0 the answer is the pair's id, a
        // positive number, or -1 when an account does not fit; a repeated save of the same pair
        // gives back the id it already has.
        return execProc(*a, QStringLiteral("Pz_UpJZSYCon"),
                        pairs({{QStringLiteral("@ConID"), conId},
                               {QStringLiteral("@ifselect"), QStringLiteral("T")},
                               {QStringLiteral("@SYAcID"), sy},
                               {QStringLiteral("@NRAcID"), nr},
                               {QStringLiteral("@SX_id"), klass}}))
            .result.toInt();
    }
    // Returns the result and the server's message. A positive result is the number of the new
    // voucher, a negative one a refusal. An account of -1 works on the posted books and 1 also
    // counts vouchers that are saved but not posted.
    std::pair<int, QString> carry(int account)
    {
        const CallResult r = execProc(*a, QStringLiteral("Pz_JZSYAtype01"),
                                      pairs({{QStringLiteral("@lAccount"), account},
                                             {QStringLiteral("@OP_id"), kOperatorA},
                                             {QStringLiteral("@ErrORMessage"), QString()}}));
        return {r.result.toInt(), packetValue(r.args.at(2), QStringLiteral("@ErrORMessage")).toString()};
    }
    // The lines of a voucher as "code Dr|Cr amount dept usedtype".
    QStringList lines(qint64 dcode)
    {
        // The order by LineNo matters, since the tests compare whole lists and expect the profit
        // line last.
        db::SqlQuery q(db->c(),
                       QStringLiteral("SELECT a.aCode, l.JF_TTotal, l.DF_TTotal, l.proctid, l.USEDTYPE FROM Pz_sd l JOIN "
                                      "ation_pz a ON a.dataid = l.acid WHERE l.dcode = :d ORDER BY l.LineNo"));
        q.bind(QStringLiteral("d"), dcode).exec();
        QStringList out;
        while (q.next()) {
            const qint64 dr = q.value(1).toLongLong(), cr = q.value(2).toLongLong();
            // A line counts as debit when its debit amount is not zero, otherwise as credit. A
            // debit of 1000000 on 6601 without a department and with type 3 would read "6601 Dr
            // 1000000 - 3"; amounts stay in money units.
            out.append(QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(q.value(0).toString(), dr != 0 ? QStringLiteral("Dr") : QStringLiteral("Cr"))
                           .arg(dr != 0 ? dr : cr)
                           .arg(q.value(3).toString().isEmpty() ? QStringLiteral("-") : q.value(3).toString())
                           .arg(q.value(4).toInt()));
        }
        return out;
    }
    static double cell(const DataPacket& p, int row, const char* field)
    {
        const QVariant v = p.value(row, p.fieldIndex(QString::fromLatin1(field)));
        // A numeric field may arrive as a Decimal or as a plain number, so the exact type is
        // checked before the value is read, and both give a double.
        return v.canConvert<Decimal>() && v.typeId() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
    }
    static QString text(const DataPacket& p, int row, const char* field)
    {
        // Trimming keeps padding around a stored code from upsetting the comparison.
        return p.value(row, p.fieldIndex(QString::fromLatin1(field))).toString().trimmed();
    }

    // Members are destroyed in reverse order, so the sessions and the database handle go before
    // the server they depend on.
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<AccountSetDb> db;
    std::unique_ptr<ServerConnection> a, b;
};

} // namespace

// The dollar account's balances at the period's adjustment rate, its
// transfer account set through the statement the window runs, the voucher
// saved as the period's exchange voucher, which then leaves no difference
// and can be neither voided, reversed nor changed.
TEST_P(PeriodEnd, TheExchangeVoucherRevaluesTheDollarAccountAndIsFixed)
{
    // Openings: 1,000.00 dollars booked as 6,800.00, balanced by profit.
    for (const QString& acid : {k100201, QStringLiteral("0000100002"), QStringLiteral("00001")})
        db->exec(QStringLiteral("UPDATE ation_pz SET JF_PR00 = 68000000, wJF_PR00 = :p2 WHERE dataid = :p1"),
                 {acid, acid == k100201 ? k1000 : 0});
    // The credit opening equals the 68000000 put on the debit side above, so the books stay
    // balanced before the revaluation.
    for (const QString& acid : {k4103, QStringLiteral("00004")})
        db->exec(QStringLiteral("UPDATE ation_pz SET DF_PR00 = 68000000 WHERE dataid = :p1"), {acid});
    // The statement is called by its name with its own parameters, which carry no "@". Its effect
    // shows in the list below as hdAcID; without it the dollar account would lack the 6601 this
    // test expects there.
    const CallResult set = execProc(*a, QStringLiteral("P_GBL_ExecSQL"),
                                    pairs({{QStringLiteral("@szSQL"), QStringLiteral("PE_SetCurrencyHacid")},
                                           {QStringLiteral("acid"), k6601},
                                           {QStringLiteral("wbid"), 1}}));
    ASSERT_EQ(set.result.toInt(), 0);

    // Kept as a lambda because the same list is read twice, before and after the exchange voucher
    // is saved.
    auto list = [&] { return openProc(*a, QStringLiteral("Pz_HQ_HDSJList"), pairs({{QStringLiteral("@szPeriod"), QStringLiteral("1")}})); };
    DataPacket rows = list();
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(text(rows, 0, "AcID"), k100201);
    EXPECT_EQ(text(rows, 0, "IsSelect"), QStringLiteral("F"));
    // The list gives amounts in whole currency, not money units: 1000 here is the k1000 stored
    // above, and 6800 the stored 68000000.
    EXPECT_DOUBLE_EQ(cell(rows, 0, "wbttl"), 1000);
    EXPECT_DOUBLE_EQ(cell(rows, 0, "bbttl"), 6800);
    EXPECT_DOUBLE_EQ(cell(rows, 0, "JzRate"), 6.9) << "the adjustment rate of the period";
    EXPECT_EQ(text(rows, 0, "hdAcID"), k6601);
    EXPECT_EQ(text(rows, 0, "hdacode"), QStringLiteral("6601"));
    EXPECT_EQ(text(rows, 0, "wbName"), QStringLiteral("美元"));
    EXPECT_EQ(cell(rows, 0, "Wbid"), 1);

    // The window's voucher: 1,000 × 6.9 − 6,800 = 100.00 gained.
    const qint64 draft = stageVoucher(*a, QStringLiteral("2026-01-31"), {{k100201, k100, 0}, {k6601, 0, k100}});
    // The staged draft is turned into a real voucher, whose own number is the result. Mode 5 is
    // what the exchange tests pass here, and the lines and header then come back with type 3.
    const CallResult made = execProc(*a, QStringLiteral("Pz_Createbilltwo;1"),
                                     pairs({{QStringLiteral("@ndcode"), draft},
                                            {QStringLiteral("@nMS_zt"), 5},
                                            {QStringLiteral("@nOrigindcode"), 0},
                                            {QStringLiteral("@errormessage"), QString()}}));
    const qint64 voucher = made.result.toLongLong();
    ASSERT_GT(voucher, 0) << packetValue(made.args.at(2), QStringLiteral("@errormessage")).toString().toStdString();
    EXPECT_EQ(lines(voucher), QStringList({QStringLiteral("100201 Dr 1000000 - 3"), QStringLiteral("6601 Cr 1000000 - 3")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT UsedType FROM Pz_sd_lead WHERE dcode = :p1"), {voucher}), 3);
    // The rate row of currency 1 for January 2026 now holds the voucher's number, which ties the
    // period's revaluation to this voucher.
    EXPECT_EQ(scalar(QStringLiteral("SELECT if_jcdj FROM Pz_Wbrate WHERE Wbid = 1 AND Year = 2026 AND Period = 1")), voucher);
    rows = list();
    // The book value is 6,800 + 100 = 6,900, which equals 1,000 × 6.9. The voucher is not posted
    // until further down, so the list counts saved vouchers as well.
    EXPECT_DOUBLE_EQ(cell(rows, 0, "bbttl"), 6900) << "the saved voucher leaves no difference to revalue";

    // Voiding and changing are tried while the voucher is still unposted, so the refusals come
    // from its being an exchange voucher and not from its having been posted.
    const int voided = execProc(*a, QStringLiteral("Pz_SET_Cancel;1"),
                                pairs({{QStringLiteral("@zdy1"), 0},
                                       {QStringLiteral("@dcode"), voucher},
                                       {QStringLiteral("@szzcID"), kOperatorA},
                                       {QStringLiteral("@DATE"), QStringLiteral("2026-01-31")}}))
                           .result.toInt();
    EXPECT_EQ(voided, -9531);
    // The replacement lines balance at 200.00 on both sides, so the amounts give no other ground
    // for refusal.
    const SaveAnswer changed = replaceVoucher(*a, voucher, QStringLiteral("2026-01-31"), {{k100201, 2 * k100, 0}, {k6601, 0, 2 * k100}});
    EXPECT_EQ(changed.code, -2);
    EXPECT_EQ(changed.message, QStringLiteral("汇兑损益凭证不能修改。"));
    post(voucher);
    // SetUp does not grant 3308. Operator A gets it here, after the voucher is posted, so that
    // -142 is the answer to a reversal attempted with that right held.
    db->grant(kOperatorA, 3308);
    const int reversed = execProc(*a, QStringLiteral("Pz_Red;1"),
                                  pairs({{QStringLiteral("@today"), QStringLiteral("2026/01/31")},
                                         {QStringLiteral("@ndcode"), voucher},
                                         {QStringLiteral("@sOperator"), QString()}}))
                             .result.toInt();
    EXPECT_EQ(reversed, -142);

    // Without the right of the exchange function the list is refused.
    db->addOperator(QStringLiteral("0000000009"), QStringLiteral("N"), QStringLiteral("无权者"), QStringLiteral("none-Pass 9"));
    db->grant(QStringLiteral("0000000009"), 3287);
    auto none = openSession(*server, QStringLiteral("0000000009"), QStringLiteral("none-Pass 9"));
    // A non-empty refusal text is what proves the call was turned down.
    EXPECT_NE(refusal(*none, u"ExecuteProc",
                      {QStringLiteral("Pz_HQ_HDSJList"), pairs({{QStringLiteral("@szPeriod"), QStringLiteral("1")}}), QVariant()}),
              QString());
}

// A month of income and expense carried to profit by the ticked pairs:
// one voucher reversing each balance per department and the net to 4103;
// refused while a P&L voucher waits to be posted and once carried.
TEST_P(PeriodEnd, TheCarryForwardBringsTheTickedBalancesToProfitOnce)
{
    // Income of 1,000.00 in department kD1 and expense of 600.00 without a department, both
    // posted, leave a net profit of 400.00.
    saveAndPost({{k1001, k1000, 0}, {k6001, 0, k1000, kD1}});
    saveAndPost({{k6601, k600, 0}, {k1001, 0, k600}});

    // Class 5 lists the income accounts and class 6 the expense accounts; the pairs saved below
    // use the same numbers.
    DataPacket income = openProc(*a, QStringLiteral("Pz_HQ_AtypeSubList"), pairs({{QStringLiteral("@SX_ID"), 5}}));
    ASSERT_EQ(income.rowCount(), 1);
    EXPECT_EQ(text(income, 0, "AcID"), k6001);
    EXPECT_EQ(text(income, 0, "fzhs"), QStringLiteral("10000")) << "department accounting";
    DataPacket expense = openProc(*a, QStringLiteral("Pz_HQ_AtypeSubList"), pairs({{QStringLiteral("@SX_ID"), 6}}));
    ASSERT_EQ(expense.rowCount(), 1);
    EXPECT_EQ(text(expense, 0, "fzhs"), QStringLiteral("00000"));

    // Both bad pairs are tried before the good ones, so the row count of 2 further down also shows
    // that neither they nor the repeated save left a row.
    EXPECT_EQ(savePair(k6001, k1001, 5), -1) << "1001 is no profit account";
    EXPECT_EQ(savePair(k1001, k4103, 5), -1) << "1001 is no P&L account";
    const int first = savePair(k6001, k4103, 5);
    ASSERT_GT(first, 0);
    EXPECT_EQ(savePair(k6001, k4103, 5), first) << "one pair per P&L account";
    ASSERT_GT(savePair(k6601, k4103, 6), 0);
    DataPacket saved = openProc(*a, QStringLiteral("Pz_HQ_JZSYcon"));
    ASSERT_EQ(saved.rowCount(), 2);
    EXPECT_EQ(text(saved, 0, "NRaCode"), QStringLiteral("4103"));
    EXPECT_EQ(text(saved, 0, "nfzhs"), QStringLiteral("00000"));

    const auto [made, message] = carry(-1);
    ASSERT_GT(made, 0) << message.toStdString();
    // The income balance is debited with its department, the expense is credited, and the
    // difference goes to profit: 10000000 - 6000000 = 4000000.
    EXPECT_EQ(lines(made),
              QStringList({QStringLiteral("6001 Dr 10000000 %1 2").arg(kD1), QStringLiteral("6601 Cr 6000000 - 2"),
                           QStringLiteral("4103 Cr 4000000 - 2")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT UsedType FROM Pz_sd_lead WHERE dcode = :p1"), {made}), 2);
    // The carry-forward is dated the last day of the month, although the vouchers it closes are
    // dated the 10th.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Date FROM Pz_sd_lead WHERE dcode = :p1"), {made}).toString(), QStringLiteral("2026-01-31"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ZY FROM Pz_sd_lead WHERE dcode = :p1"), {made}).toString(), QStringLiteral("结转损益"));
    EXPECT_EQ(carry(-1).first, -123) << "the carry-forward itself waits to be posted";

    // Posting empties the income and expense balances, which moves the refusal from -123 (a
    // voucher is waiting) to -124 (nothing left to carry), in both modes.
    post(made);
    const CallResult need = execProc(*a, QStringLiteral("Pz_NeedJZSY"), pairs({{QStringLiteral("@ErrorMessage"), QString()}}));
    EXPECT_GE(need.result.toInt(), 0);
    EXPECT_EQ(carry(-1).first, -124) << "carried already";
    EXPECT_EQ(carry(1).first, -124);

    // A new income voucher not posted: refused on the posted books, carried
    // with the saved ones.
    ASSERT_GT(saveVoucher(*a, QStringLiteral("2026-01-20"), {{k1001, k100 / 2, 0}, {k6001, 0, k100 / 2, kD1}}).code, 0);
    // The new 50.00 of income is only saved, so the posted books refuse as before, while mode 1
    // takes it in. Only that 500000 is carried, because the earlier 1,000.00 is already gone, and
    // 6601 gets no line as its balance is zero.
    EXPECT_EQ(carry(-1).first, -123);
    const auto [withSaved, text2] = carry(1);
    ASSERT_GT(withSaved, 0) << text2.toStdString();
    EXPECT_EQ(lines(withSaved), QStringList({QStringLiteral("6001 Dr 500000 %1 2").arg(kD1), QStringLiteral("4103 Cr 500000 - 2")}));
}

// Balances and staged lines of four places: the carry-forward and the
// exchange voucher are in fen, the profit line the sum of the rounded
// lines; what the carry-forward leaves on an account (half a fen at most)
// counts as carried, so the period can close.
TEST_P(PeriodEnd, ItsVouchersAreInFenWhateverTheBalancesHold)
{
    // The amounts are 333.3350 and 111.1117, chosen so that rounding the net and rounding the
    // lines give different results.
    saveAndPost({{k1001, 3333350, 0}, {k6001, 0, 3333350, kD1}});
    saveAndPost({{k6601, 1111117, 0}, {k1001, 0, 1111117}});
    ASSERT_GT(savePair(k6001, k4103, 5), 0);
    ASSERT_GT(savePair(k6601, k4103, 6), 0);
    const auto [made, message] = carry(-1);
    ASSERT_GT(made, 0) << message.toStdString();
    // 3333350 rounds up to 3333400 and 1111117 down to 1111100, so profit gets 2222300. Rounding
    // the exact net of 2222233 would give 2222200 and leave the voucher a fen out of balance.
    EXPECT_EQ(lines(made),
              QStringList({QStringLiteral("6001 Dr 3333400 %1 2").arg(kD1), QStringLiteral("6601 Cr 1111100 - 2"),
                           QStringLiteral("4103 Cr 2222300 - 2")}));
    post(made);
    const CallResult need = execProc(*a, QStringLiteral("Pz_NeedJZSY"), pairs({{QStringLiteral("@ErrorMessage"), QString()}}));
    // After posting, 50 units remain on 6001 and 17 on 6601, less than one fen each, and the
    // period must still count as carried.
    EXPECT_GE(need.result.toInt(), 0) << packetValue(need.args.at(2), QStringLiteral("@ErrorMessage")).toString().toStdString();
    EXPECT_EQ(carry(-1).first, -124) << "half a fen is no balance to carry";

    const qint64 draft = stageVoucher(*a, QStringLiteral("2026-01-31"), {{k100201, 1234567, 0}, {k6601, 0, 1234567}});
    const CallResult exchange = execProc(*a, QStringLiteral("Pz_Createbilltwo;1"),
                                         pairs({{QStringLiteral("@ndcode"), draft},
                                                {QStringLiteral("@nMS_zt"), 5},
                                                {QStringLiteral("@nOrigindcode"), 0},
                                                {QStringLiteral("@errormessage"), QString()}}));
    ASSERT_GT(exchange.result.toLongLong(), 0);
    // The staged 123.4567 becomes 123.46 on both sides, so the exchange voucher stays balanced
    // after rounding.
    EXPECT_EQ(lines(exchange.result.toLongLong()),
              QStringList({QStringLiteral("100201 Dr 1234600 - 3"), QStringLiteral("6601 Cr 1234600 - 3")}));
}

// The carry-forward's other refusals: nothing to carry, books not opened.
TEST_P(PeriodEnd, TheCarryForwardRefusesEmptyAndUnopenedBooks)
{
    // A valid pair is saved first, so that -102 stems from the missing balances and not from
    // missing pairs.
    ASSERT_GT(savePair(k6001, k4103, 5), 0);
    EXPECT_EQ(carry(-1).first, -102);
    // Setting iniover to 0 marks the books as not opened. The pair and the empty balances are
    // unchanged, yet the answer becomes -165, so this check takes precedence over -102.
    db->setSysValue(QStringLiteral("iniover"), QStringLiteral("0"));
    EXPECT_EQ(carry(-1).first, -165);
    // A refused carry-forward must leave no voucher header behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead")), 0);
}

// Runs the tests once per engine and puts the engine's label in the test name, so a failure shows
// which database it belongs to.
INSTANTIATE_TEST_SUITE_P(Engines, PeriodEnd, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

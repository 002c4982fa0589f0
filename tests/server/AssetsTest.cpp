// The fixed assets through a real server on both engines: the base lists,
// the asset card with its sub-equipment, the asset vouchers in the ledger
// (their balances kept: the balance check finds nothing after each case),
// the monthly depreciation run and its reversal, the workloads, the
// decrease and the rights every changing call needs.
#include "LedgerFixture.h"
#include "support/BalanceCheck.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;
using namespace ledra::test::acct;

namespace {

using Inputs = std::initializer_list<std::pair<QString, QVariant>>;

// Amounts are compared as integers with 10000 units to 1.00, so 333.33 is 333 * 10000 + 33 * kCent
// = 3333300 and no floating point enters a comparison.
constexpr qint64 kCent = 100; // money units of 0.01

// The cells of a decimal column as their shortest texts.
QStringList decimals(const DataPacket& p, const QString& field)
{
    // Normalizing drops trailing zeros, so a stored 150.50 is compared as "150.5" and 11000.00 as
    // "11000", whatever scale the engine returns.
    QStringList out;
    const int f = p.fieldIndex(field);
    for (qsizetype r = 0; r < p.rowCount(); ++r)
        out.append(p.value(r, f).value<Decimal>().normalized().toString());
    return out;
}

// Each case runs on one engine with its own server and books from SetUp, so ids and balances start
// fresh. The cases work through procedure calls and go to the tables directly for what they set up
// by hand (the current period, audit marks) and for checks.
class Assets : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        // This has to come first: on a skipped engine nothing below is built, and db stays null
        // for TearDown to notice.
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        db = std::make_unique<AccountSetDb>(*server, GetParam());
        // The ledger books come before the asset books, and both before the first call through a
        // session, because the base entries below already name ledger accounts.
        buildLedgerBooks(*db);
        buildAssetBooks(db->c());
        // Operator A needs these rights before the base() calls further down, which go through A's
        // session. Operator B is given none of them here, and the refusal checks of the cases rely
        // on that.
        for (int right : {3408, 3409, 3410, 3412, 3413, 3414, 3415, 3416, 3417, 3419, 3420})
            db->grant(kOperatorA, right);
        a = openSession(*server, kOperatorA, kPasswordA);
        // These ids feed the card and voucher inputs of every case. A refused call would leave a
        // negative code here instead of an id, which the first case checks for the category and
        // the two modes.
        category = base("C", "机器设备");
        // Flag 0 makes an addition mode, and its account 1001 is the one the purchase voucher
        // credits. The mode below has flag 1, a decrease, and goes without an account.
        bought = base("A", "购入", 0, k1001);
        scrapped = base("A", "报废", 1);
        inUse = base("U", "在用");
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown after a skipped SetUp too, and then there is no database to
        // check.
        if (db) {
            // This runs after every case, so a case has to leave books whose kept balances agree
            // with their vouchers, also where it wrote to tables directly.
            EXPECT_EQ(balanceCheckReport(db->c()), "") << "the kept values differ from what the vouchers make";
            EXPECT_EQ(ledgerFaults(*db), QStringList{});
        }
    }

    // Without a session of its own the call runs as operator A. The result code and the output
    // values both travel in the returned CallResult.
    CallResult call(const QString& name, Inputs in, ServerConnection* s = nullptr) { return execProc(s ? *s : *a, name, pairs(in)); }
    // A positive code is the id of what was made, 0 means done, and a negative code is a refusal
    // whose number tells the reason.
    static int code(const CallResult& r) { return r.result.toInt(); }
    // The outputs are the third argument of ExecuteProc, after the procedure name and the inputs,
    // hence index 2.
    static QString output(const CallResult& r, const char* name) { return packetValue(r.args.at(2), QString::fromLatin1(name)).toString(); }
    // A null or a text that is no number becomes 0 in the conversion, so an expected 0 does not by
    // itself prove that a row exists.
    qint64 number(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values).toLongLong(); }
    qint64 balance(const char* column, const QString& acid, int period) { return acBalance(*db, column, acid, period, "U"); }
    // Moves the books to another period by writing the setting, with no closing procedure called.
    // The calls that work on the current period only, such as the reversal and the workload entry,
    // follow this value.
    void setPeriod(int p)
    {
        db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = :p1 WHERE SubName = 'Period'"), {QString::number(p)});
    }

    int base(const char* kind, const char* name, int flag = 0, const QString& acid = {})
    {
        // The kind selects the list: C the categories, A the addition and decrease modes, U the
        // states of use. The flag and the account come back as "ntype" and "acid" when the list is
        // read. Names go through fromUtf8 because they are Chinese.
        return code(call(QStringLiteral("G_new_base1"),
                         {{QStringLiteral("@szDbName"), QString::fromLatin1(kind)},
                          {QStringLiteral("@szwh_mc"), QString::fromUtf8(name)},
                          {QStringLiteral("@szNotes"), QString()},
                          {QStringLiteral("@lntype"), flag},
                          {QStringLiteral("@sacid"), acid}}));
    }

    // "G_New_dj" of a kind; "@Period" is the run number for 'Z'.
    CallResult voucher(const char* kind, const QString& date, int period, const QString& total, const QString& second = QStringLiteral("0"),
                       int mode = 0, const QString& acid = {}, ServerConnection* s = nullptr)
    {
        // The second amount goes out under two names, "@lTmp" and "@lclear_Rk". For a decrease it
        // is the accumulated depreciation, for a depreciation run the monthly amount. The account
        // is taken from the mode for an addition, but passed as "@acid" for an impairment.
        return call(QStringLiteral("G_New_dj"),
                    {{QStringLiteral("@cType"), QString::fromLatin1(kind)},
                     {QStringLiteral("@Date"), date},
                     {QStringLiteral("@Period"), period},
                     {QStringLiteral("@ZDR"), kOperatorA},
                     {QStringLiteral("@acid"), acid},
                     {QStringLiteral("@total"), total},
                     {QStringLiteral("@szTmp"), QStringLiteral("车床")},
                     {QStringLiteral("@lTmp"), second},
                     {QStringLiteral("@lclear_Rk"), second},
                     {QStringLiteral("@lclear_Ck"), 0},
                     {QStringLiteral("@Proctid"), kD1},
                     {QStringLiteral("@Addmins"), mode},
                     {QStringLiteral("@ErrorMessage"), QString()}},
                    s);
    }

    // The card of a lathe bought for 10000.00: double declining balance over
    // 60 months down to a salvage value of 400.00, depreciated to 6602.
    CallResult card(qint64 id, qint64 assetVoucher, const QString& date = QStringLiteral("2026-01-10"), int isStart = 1,
                    const QString& code = QStringLiteral("GD-001"), const QString& method = QStringLiteral("双倍余额递减法"))
    {
        // Goes to execProc directly because the inputs are already a packed QVariant, while call()
        // takes a braced list.
        return execProc(*a, QStringLiteral("G_Newmx"), cardInputs(id, assetVoucher, date, isStart, code, method));
    }
    // Kept apart from card() so that the rule cases can alter single values through with() before
    // sending them.
    QVariant cardInputs(qint64 id, qint64 assetVoucher, const QString& date = QStringLiteral("2026-01-10"), int isStart = 1,
                        const QString& code = QStringLiteral("GD-001"), const QString& method = QStringLiteral("双倍余额递减法"))
    {
        // The figures fit together: 4 % of 10000.00 is the salvage value 400.00, double declining
        // over 5 years gives 10000 x 2 / 5 / 12 = 333.33 a month, and with no depreciation yet the
        // net value equals the initial one. An id of 0 asks for a new card.
        return pairs({{QStringLiteral("@szType"), QStringLiteral("A")},
                      {QStringLiteral("@dcode"), id},
                      {QStringLiteral("@acode"), code},
                      {QStringLiteral("@Date"), date},
                      {QStringLiteral("@wh_mc"), QStringLiteral("车床")},
                      {QStringLiteral("@FixDataid"), category},
                      {QStringLiteral("@GG"), QStringLiteral("C6140")},
                      {QStringLiteral("@DepartmentID"), 1},
                      {QStringLiteral("@A_minus"), bought},
                      {QStringLiteral("@StateID"), inUse},
                      {QStringLiteral("@O_total"), QStringLiteral("10000.00")},
                      {QStringLiteral("@LS_dep"), QStringLiteral("0")},
                      {QStringLiteral("@WL_val"), QStringLiteral("10000.00")},
                      {QStringLiteral("@PV_rate"), QStringLiteral("4")},
                      {QStringLiteral("@Pvalue"), QStringLiteral("400.00")},
                      {QStringLiteral("@Degtion"), method},
                      {QStringLiteral("@P_mon"), 60},
                      {QStringLiteral("@A_mon"), 0},
                      {QStringLiteral("@Gunite"), QString()},
                      {QStringLiteral("@Month_Rate"), QStringLiteral("3.33")},
                      {QStringLiteral("@Monthdep"), QStringLiteral("333.33")},
                      {QStringLiteral("@Depacid"), k6602},
                      {QStringLiteral("@HW"), QStringLiteral("一车间")},
                      {QStringLiteral("@period"), 1},
                      {QStringLiteral("@Deled"), 0},
                      {QStringLiteral("@GZ_dw"), k6602},
                      {QStringLiteral("@Acc_code"), assetVoucher},
                      {QStringLiteral("@LES_GD"), QStringLiteral("0")},
                      {QStringLiteral("@isStart"), isStart},
                      {QStringLiteral("@doGDBM"), 1},
                      {QStringLiteral("@dcid"), QString()},
                      {QStringLiteral("@zcid"), QString()},
                      {QStringLiteral("@ProctID"), kD1},
                      {QStringLiteral("@mcid"), QString()},
                      {QStringLiteral("@JF_Tqty"), 0},
                      {QStringLiteral("@DF_Tqty"), 0},
                      {QStringLiteral("@total"), 0}});
    }
    // The inputs with some values replaced by name.
    static QVariant with(const QVariant& inputs, const QList<std::pair<QString, QVariant>>& changes)
    {
        // The inputs are a list of name and value pairs. A change whose name is not among them has
        // no effect and raises no error, so a misspelt name would send the unaltered card.
        QVariantList out = inputs.toList();
        for (QVariant& item : out) {
            QVariantList pair = item.toList();
            for (const auto& [name, value] : changes)
                if (pair.value(0).toString() == name)
                    pair[1] = value;
            // The pair was taken out as a copy, so the changed one has to be put back into the
            // list.
            item = pair;
        }
        return out;
    }

    // An asset bought in period 1 with its voucher; its card id.
    qint64 buyLathe()
    {
        // The voucher comes first because the card stores its id. The checks are EXPECT and not
        // ASSERT because a fatal assertion can only stand in a function returning void; after a
        // failure the caller gets the refusal code as the id.
        const CallResult v = voucher("A", QStringLiteral("2026/01/10"), 1, QStringLiteral("10000.00"), QStringLiteral("0"), bought);
        EXPECT_GT(code(v), 0) << output(v, "@ErrorMessage").toStdString();
        const int id = code(card(0, code(v)));
        EXPECT_GT(id, 0);
        return id;
    }

    int stage(qint64 asset, int period, int runNumber)
    {
        // Puts one asset into the batch of a run number; nothing is posted until the 'Z' voucher
        // of the same number is made. 0 means the asset was taken, -1 that it may not be
        // depreciated in this period.
        return code(call(QStringLiteral("G_insert_zjb"),
                         {{QStringLiteral("@szCurOP_id"), 0},
                          {QStringLiteral("@lPeriod"), period},
                          {QStringLiteral("@IsBaseInfo"), 0},
                          {QStringLiteral("@lFixID"), asset},
                          {QStringLiteral("@fMDep"), QStringLiteral("333.33")},
                          {QStringLiteral("@lAcountid"), 0},
                          {QStringLiteral("@nOrder"), runNumber},
                          {QStringLiteral("@lDepA_mon"), 1}}));
    }
    // The run of the current period over the assets: the voucher's id or code.
    int run(const QList<qint64>& assets, int period, const QString& date, int runNumber = 17)
    {
        // All assets have to be staged under the run number before the voucher that collects them.
        for (qint64 asset : assets)
            EXPECT_EQ(stage(asset, period, runNumber), 0);
        // The total of 99999 is deliberately not the sum of the batch: the ledger is expected to
        // show 333.33 for the lathe, so what gets posted does not come from this input.
        return code(voucher("Z", date, runNumber, QStringLiteral("99999"), QStringLiteral("333.33")));
    }
    int reverse(int period) { return code(call(QStringLiteral("G_FJTZJ"), {{QStringLiteral("@szPeriod"), QString::number(period)}})); }
    qint64 financeVoucher(qint64 assetVoucher)
    {
        // Maps an asset voucher to the ledger voucher made from it, two separate ids. 0 means that
        // none exists, which the cases use to show that an entry was taken back or is still
        // waiting.
        return code(call(QStringLiteral("Pz_FGdcode"), {{QStringLiteral("@olddcode"), assetVoucher}, {QStringLiteral("@nMode"), 2}}));
    }
    // "G_new_BG1" of kind C (change) or D (impairment): the card's initial
    // value and impairment provision, the rest as the lathe's card.
    int change(qint64 asset, const char* kind, const QString& initial, const QString& impairment, qint64 assetVoucher)
    {
        return code(execProc(*a, QStringLiteral("G_new_BG1"), changeInputs(asset, kind, initial, impairment, assetVoucher)));
    }
    QVariant changeInputs(qint64 asset, const char* kind, const QString& initial, const QString& impairment, qint64 assetVoucher)
    {
        // The initial value is the new full value and not the difference, so an impairment has to
        // repeat the value the card already holds. Year and period are fixed to 2026 and 4, the
        // period the long case has reached when it records its changes.
        return pairs({{QStringLiteral("@F_code"), asset},
                      {QStringLiteral("@DepartmentID"), 1},
                      {QStringLiteral("@StateID"), inUse},
                      {QStringLiteral("@O_total"), initial},
                      {QStringLiteral("@PV_rate"), QStringLiteral("4")},
                      {QStringLiteral("@Pvalue"), QStringLiteral("400")},
                      {QStringLiteral("@Degtion"), QStringLiteral("双倍余额递减法")},
                      {QStringLiteral("@P_mon"), 60},
                      {QStringLiteral("@Depacid"), k6602},
                      {QStringLiteral("@doGDBM"), 1},
                      {QStringLiteral("@LES_GD"), impairment},
                      {QStringLiteral("@Acc_code"), assetVoucher},
                      {QStringLiteral("@Notes"), QStringLiteral("固定资产车床变更")},
                      {QStringLiteral("@period"), 4},
                      {QStringLiteral("@Year"), 2026},
                      {QStringLiteral("@CHG_lx"), QString::fromLatin1(kind)}});
    }
    qint64 cardValue(const char* column, qint64 id)
    {
        // A column name cannot be a bound parameter, so it is put into the text; the callers pass
        // literals. Money columns come back in units of 0.0001.
        return number(QStringLiteral("SELECT %1 FROM D_Gdmx WHERE dcode = :p1").arg(QString::fromLatin1(column)), {id});
    }

    // Members are destroyed in reverse order: the session closes first, then the database goes,
    // and the server they both depend on ends last.
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<AccountSetDb> db;
    std::unique_ptr<ServerConnection> a;
    int category = 0, bought = 0, scrapped = 0, inUse = 0;
};

} // namespace

TEST_P(Assets, BaseListsKeepTheirRules)
{
    EXPECT_GT(category, 0);
    EXPECT_GT(bought, 0);
    EXPECT_GT(scrapped, 0);
    // SetUp has already made this category, so the second one collides with it. The next check
    // shows that a name has to be unique within its kind, not over the whole table.
    EXPECT_EQ(base("C", "机器设备"), -2) << "a name twice in a kind";
    EXPECT_GT(base("U", "机器设备"), 0) << "the same name in another kind";
    EXPECT_EQ(base("A", "调入"), -4) << "an addition mode needs its account";
    EXPECT_EQ(base("A", "捐赠", 0, QStringLiteral("00001")), -4) << "a class is no account to post to";

    const DataPacket modes = openProc(*a, QStringLiteral("G_HQ_base"), pairs({{QStringLiteral("@szDbName"), QStringLiteral("A")}}));
    // Just the two modes from SetUp appear, in the order they were made. The two additions refused
    // with -4 above have therefore left no row, and the entries of the other kinds stay out.
    EXPECT_EQ(column(modes, QStringLiteral("wh_mc")), (QStringList{"购入", "报废"}));
    EXPECT_EQ(column(modes, QStringLiteral("ntype")), (QStringList{"0", "1"}));
    // The decrease mode has no account, so its account name is empty too, yet it is still listed.
    EXPECT_EQ(column(modes, QStringLiteral("acid")), (QStringList{k1001, ""}));
    EXPECT_EQ(column(modes, QStringLiteral("ationname")), (QStringList{"库存现金", ""}));

    // No kind is passed: the entry is found by its id, and the check for a double name still works
    // within its kind.
    const auto change = [&](int id, const char* name, int flag, const QString& acid) {
        return code(call(QStringLiteral("G_XG_base1"),
                         {{QStringLiteral("@ltrans_BH"), id},
                          {QStringLiteral("@szwh_mc"), QString::fromUtf8(name)},
                          {QStringLiteral("@szNotes"), QString()},
                          {QStringLiteral("@lntype"), flag},
                          {QStringLiteral("@sacID"), acid}}));
    };
    EXPECT_EQ(change(scrapped, "购入", 1, {}), -2);
    // The account 1002 sent along is accepted without an error but not stored, since the flag says
    // decrease.
    EXPECT_EQ(change(scrapped, "出售", 1, k1002), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT acid FROM D_Base WHERE trans_BH = :p1"), {scrapped}).toString(), "")
        << "a decrease keeps no account";

    // A category an asset uses stays.
    buyLathe();
    const auto remove = [&](int id) { return code(call(QStringLiteral("G_Dele_base1"), {{QStringLiteral("@ltrans_BH"), id}})); };
    // The card of the lathe refers to this category, which blocks its removal. A new category that
    // no card uses goes without complaint on the next line.
    EXPECT_EQ(remove(category), -10);
    EXPECT_EQ(remove(base("C", "房屋")), 0);
    // Mode 1 holds the categories: the refused duplicate added none and the second one was removed
    // again, so the one from SetUp is left.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM D_Base WHERE mode = 1")), 1);

    // Operator B holds none of the asset functions.
    auto b = openSession(*server, kOperatorB, kPasswordB);
    // A missing right comes back as a message and not as a result code, so an empty text would
    // mean that the call went through. The name is a new one, so a duplicate cannot be the cause.
    EXPECT_FALSE(
        refusal(*b, u"ExecuteProc",
                {QStringLiteral("G_new_base1"),
                 pairs({{QStringLiteral("@szDbName"), QStringLiteral("C")}, {QStringLiteral("@szwh_mc"), QStringLiteral("运输设备")}}),
                 QVariant()})
            .isEmpty());
    EXPECT_FALSE(refusal(*b, u"ExecuteProc", {QStringLiteral("G_Dele_base1"), pairs({{QStringLiteral("@ltrans_BH"), inUse}}), QVariant()})
                     .isEmpty());
}

// Follows one purchase from its voucher to the card, its sub-equipment, a changed voucher and the
// removal, and checks at each turn that card, asset voucher and ledger move together.
TEST_P(Assets, CardWithSubEquipmentAndItsAdditionVoucher)
{
    // The mode is passed as the source of the credit account; the voucher's own account input
    // stays empty.
    const CallResult v = voucher("A", QStringLiteral("2026/01/10"), 1, QStringLiteral("10000.00"), QStringLiteral("0"), bought);
    const int assetVoucher = code(v);
    ASSERT_GT(assetVoucher, 0) << output(v, "@ErrorMessage").toStdString();
    // In the ledger at once: Dr 1601 / Cr the mode's account.
    const qint64 ledgerVoucher = financeVoucher(assetVoucher);
    // With the default settings the entry is posted in the same call. The refusal case switches
    // this off and finds the entry waiting instead.
    EXPECT_GT(ledgerVoucher, 0);
    // 10000.00 in units of 0.0001 is 100000000, which still fits an int.
    EXPECT_EQ(balance("DrAmt", k1601, 1), 10000 * 10000);
    EXPECT_EQ(balance("CrAmt", k1001, 1), 10000 * 10000);
    // The ledger voucher remembers the kind of asset voucher it was made from.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT SrcKind FROM Pz_sd_lead WHERE dcode = :p1"), {ledgerVoucher}).toString(), "A");

    const int id = code(card(0, assetVoucher));
    ASSERT_GT(id, 0);
    // The card code GD-001 is taken by the card just stored, although this call asks for a new
    // card with id 0.
    EXPECT_EQ(code(card(0, assetVoucher, QStringLiteral("2026-01-10"), 1)), -2) << "the code of another card";
    EXPECT_EQ(cardValue("Period", id), 1);
    EXPECT_EQ(cardValue("O_total", id), 10000 * 10000);
    EXPECT_EQ(cardValue("Monthdep", id), 333 * 10000 + 33 * kCent);

    const auto sub = [&](const char* type, const char* name) {
        return code(call(QStringLiteral("G_Fssj_qty;1"),
                         {{QStringLiteral("@cType"), QString::fromLatin1(type)},
                          {QStringLiteral("@dcode"), id},
                          {QStringLiteral("@wh_mc"), QString::fromUtf8(name)},
                          {QStringLiteral("@GG"), QStringLiteral("X1")},
                          {QStringLiteral("@units"), QStringLiteral("台")},
                          {QStringLiteral("@Qty"), 2},
                          {QStringLiteral("@Total"), QStringLiteral("150.50")},
                          {QStringLiteral("@Userdate"), QStringLiteral("2026-01-10")},
                          {QStringLiteral("@Notes"), QString()}}));
    };
    EXPECT_EQ(sub("I", "卡盘"), 0);
    EXPECT_EQ(sub("I", "刀架"), 0);
    const DataPacket rows = openProc(*a, QStringLiteral("G_Fssj_qty;1"),
                                     pairs({{QStringLiteral("@cType"), QStringLiteral("S")}, {QStringLiteral("@dcode"), id}}));
    EXPECT_EQ(column(rows, QStringLiteral("wh_mc")), (QStringList{"卡盘", "刀架"}));
    EXPECT_EQ(decimals(rows, QStringLiteral("Total")), (QStringList{"150.5", "150.5"}));
    // One call empties the list of the card: both rows go, although the name sent matches neither.
    EXPECT_EQ(sub("D", "0"), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM D_fssj")), 0);

    // A changed initial value makes the voucher again; the card follows.
    const CallResult again = call(QStringLiteral("G_XG_dj"),
                                  {{QStringLiteral("@dcode"), assetVoucher},
                                   {QStringLiteral("@cType"), QStringLiteral("A")},
                                   {QStringLiteral("@Date"), QStringLiteral("2026/01/12")},
                                   {QStringLiteral("@Period"), 1},
                                   {QStringLiteral("@ZDR"), kOperatorA},
                                   {QStringLiteral("@total"), QStringLiteral("12000")},
                                   {QStringLiteral("@lTmp"), 0},
                                   {QStringLiteral("@Proctid"), kD1},
                                   {QStringLiteral("@A_minus"), bought},
                                   {QStringLiteral("@ErrorMessage"), QString()}});
    // The changed voucher gets a new id. The old one loses its ledger entry, and the card is moved
    // to the new one; otherwise it would point at a voucher without an entry.
    const int rebuilt = code(again);
    ASSERT_GT(rebuilt, 0) << output(again, "@ErrorMessage").toStdString();
    EXPECT_NE(rebuilt, assetVoucher);
    EXPECT_EQ(financeVoucher(assetVoucher), 0);
    EXPECT_EQ(cardValue("Acc_code", id), rebuilt);
    // 12000.00 and not 22000.00: the first entry was taken out before the new one was posted.
    EXPECT_EQ(balance("DrAmt", k1601, 1), 12000 * 10000);

    // Once audited, the voucher and so the card stay.
    db->exec(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = :p1 WHERE dcode = :p2"), {kOperatorB, financeVoucher(rebuilt)});
    // The audit is imitated by writing an operator into CHECKE of the ledger voucher. Removing the
    // card would remove that voucher with it, so the whole call is refused.
    const CallResult refused = call(QStringLiteral("G_Dele_mx"),
                                    {{QStringLiteral("@szType"), QStringLiteral("A")},
                                     {QStringLiteral("@dcode"), id},
                                     {QStringLiteral("@ErrorMessage"), QString()}});
    EXPECT_EQ(code(refused), -1);
    EXPECT_EQ(cardValue("dcode", id), id);
    // An empty CHECKE is an unaudited voucher. With the mark gone the same call succeeds.
    db->exec(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '' WHERE dcode = :p1"), {financeVoucher(rebuilt)});
    EXPECT_EQ(code(call(QStringLiteral("G_Dele_mx"), {{QStringLiteral("@szType"), QStringLiteral("A")}, {QStringLiteral("@dcode"), id}})),
              0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM D_Gdmx")), 0);
    // Removing the card has taken its voucher out of the ledger as well, so the debit is back to 0
    // and not offset by a credit.
    EXPECT_EQ(balance("DrAmt", k1601, 1), 0);
}

// Covers vouchers that may not be made, the mode in which the finance side takes the entries over,
// and the right each kind needs.
TEST_P(Assets, VoucherRefusals)
{
    // A decrease mode has no account to take an addition from.
    EXPECT_EQ(code(voucher("A", QStringLiteral("2026-01-10"), 1, QStringLiteral("100"), QStringLiteral("0"), scrapped)), -200);
    // An amount of 0 is refused with a code and a message for the user in the outputs.
    const CallResult zero = voucher("A", QStringLiteral("2026-01-10"), 1, QStringLiteral("0"), QStringLiteral("0"), bought);
    EXPECT_EQ(code(zero), -1);
    EXPECT_FALSE(output(zero, "@ErrorMessage").isEmpty());
    // The period number fits but the year does not: the books are in 2026.
    EXPECT_EQ(code(voucher("A", QStringLiteral("2027-01-10"), 1, QStringLiteral("100"), QStringLiteral("0"), bought)), -1);
    // Counted after all the refusals above, so none of them has left a half-made asset voucher
    // behind.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM pz_qsd_lead")), 0) << "a refusal leaves nothing";

    // Handed to the finance side ("FixAndCW" 1): the entry waits in the queue.
    db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'FixAndCW'"));
    // With the setting on, the call still returns a valid asset voucher id; what changes is that
    // no ledger voucher is made from it.
    const int waiting = code(voucher("A", QStringLiteral("2026-01-10"), 1, QStringLiteral("100"), QStringLiteral("0"), bought));
    ASSERT_GT(waiting, 0);
    EXPECT_EQ(financeVoucher(waiting), 0);
    // The asset voucher itself carries the waiting state, marked as not yet taken over, so the
    // finance side can find it later.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM pz_qsd_lead WHERE qdcode = :p1 AND MS_zt = 2 AND Taken = 0"), {waiting}), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead")), 0);

    // Every kind needs its own function.
    auto b = openSession(*server, kOperatorB, kPasswordB);
    // Tried kind by kind because each is guarded by its own right; a kind left unguarded would
    // show up by its letter in the failure text.
    for (const char* kind : {"A", "D", "C", "V", "Z"})
        EXPECT_FALSE(refusal(*b, u"ExecuteProc",
                             {QStringLiteral("G_New_dj"),
                              pairs({{QStringLiteral("@cType"), QString::fromLatin1(kind)},
                                     {QStringLiteral("@Date"), QStringLiteral("2026-01-10")},
                                     {QStringLiteral("@total"), 100}}),
                              QVariant()})
                         .isEmpty())
            << kind;
    EXPECT_FALSE(
        refusal(*b, u"ExecuteProc", {QStringLiteral("G_FJTZJ"), pairs({{QStringLiteral("@szPeriod"), QStringLiteral("1")}}), QVariant()})
            .isEmpty());
}

// Bought in January, depreciated by the run in February, March and April
// (333.33 each: 10000 x 2 / 5 / 12), reversed and run again, impaired,
// changed and decreased; each voucher in the ledger.
TEST_P(Assets, AssetBoughtDepreciatedChangedImpairedAndDecreased)
{
    const qint64 lathe = buyLathe();
    // The purchase was in period 1, so depreciation may start in period 2. The refused asset is
    // not staged, which leaves run 16 empty.
    EXPECT_EQ(stage(lathe, 1, 16), -1) << "an asset bought this month waits for the next";
    // -3 is the answer for a run with nothing staged; a period that has its run already answers -2
    // further down.
    EXPECT_EQ(code(voucher("Z", QStringLiteral("2026-01-31"), 16, QStringLiteral("99999"))), -3);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM D_detail")), 0);

    // One month of the lathe, 3333300 units; all later expectations are multiples of it.
    const qint64 amount = 333 * 10000 + 33 * kCent;
    // Indexed with period - 2, as the first run is in period 2.
    const QString ends[] = {QStringLiteral("2026-02-28"), QStringLiteral("2026-03-31"), QStringLiteral("2026-04-30")};
    for (int period = 2; period <= 4; ++period) {
        // The period has to be moved before the list, the staging and the voucher, which all work
        // on the same period.
        setPeriod(period);
        // Read before the run, so the lathe still has to be listed as due in this period.
        const DataPacket due = openProc(*a, QStringLiteral("G_HQ_mx"),
                                        pairs({{QStringLiteral("@szType"), QStringLiteral("Z")}, {QStringLiteral("@lPeriod"), period}}));
        EXPECT_EQ(column(due, QStringLiteral("acode")), QStringList{"GD-001"});
        // Run number 17 is used again in each of the three periods, so a number is free again once
        // its voucher is made.
        const int v = run({lathe}, period, ends[period - 2]);
        ASSERT_GT(v, 0) << "period " << period;
        EXPECT_GT(financeVoucher(v), 0);
        // Balances are kept by period: each month shows 333.33 on both sides and not the running
        // sum.
        EXPECT_EQ(balance("CrAmt", k1602, period), amount) << period;
        EXPECT_EQ(balance("DrAmt", k6602, period), amount) << period;
        // The expense is also kept by department, and there it has to agree with the account's own
        // balance.
        EXPECT_EQ(number(QStringLiteral("SELECT DrAmt FROM Pz_AuxBal WHERE acid = :p1 AND proctid = :p2 AND Period = :p3"),
                         {k6602, kD1, period}),
                  amount);
    }
    EXPECT_EQ(cardValue("LS_dep", lathe), 3 * amount);
    // 10000.00 less 3 x 333.33 = 999.99 leaves a net value of 9000.01.
    EXPECT_EQ(cardValue("WL_val", lathe), 10000 * 10000 - 3 * amount);
    EXPECT_EQ(cardValue("A_mon", lathe), 3);

    // Once a period: the asset is refused, and so is a second voucher.
    EXPECT_EQ(stage(lathe, 4, 5), -1);
    EXPECT_EQ(code(voucher("Z", QStringLiteral("2026-04-30"), 5, QStringLiteral("99999"))), -2);

    // The reversal takes the period's depreciation back, once.
    EXPECT_EQ(reverse(3), -1) << "only the current period";
    EXPECT_EQ(reverse(4), 0);
    EXPECT_EQ(reverse(4), -1);
    // The credit itself is gone, so the reversal removes the voucher and does not post a counter
    // entry. The card steps back by one month with it.
    EXPECT_EQ(balance("CrAmt", k1602, 4), 0);
    EXPECT_EQ(cardValue("LS_dep", lathe), 2 * amount);
    EXPECT_EQ(cardValue("A_mon", lathe), 2);
    // A reversed period can be run again. It takes the card back to three months, which the
    // amounts below build on.
    ASSERT_GT(run({lathe}, 4, ends[2], 18), 0);
    EXPECT_EQ(cardValue("LS_dep", lathe), 3 * amount);

    // An audited depreciation voucher stays.
    const qint64 april = number(QStringLiteral("SELECT Acc_code FROM D_detail WHERE Period = 4"));
    // The mark is set on the ledger voucher of the April run; its asset voucher is found through
    // the depreciation record.
    db->exec(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = :p1 WHERE dcode = :p2"), {kOperatorB, financeVoucher(april)});
    EXPECT_EQ(reverse(4), -101);
    // The mark has to go again, or the later reversals in this case would be stopped by the audit
    // and not by the reasons they are meant to show.
    db->exec(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '' WHERE dcode = :p1"), {financeVoucher(april)});

    // A change of the initial value by +1000.00 and an impairment of 500.00,
    // each its voucher and its record; the card takes the new values.
    const int changed = code(voucher("C", ends[2], 4, QStringLiteral("1000"), QStringLiteral("0"), bought));
    // The voucher carries the difference of 1000.00, while the change record below carries the new
    // initial value of 11000.00.
    ASSERT_GT(changed, 0);
    // The purchase was posted in period 1, so period 4 shows the increase alone.
    EXPECT_EQ(balance("DrAmt", k1601, 4), 1000 * 10000);
    EXPECT_GT(change(lathe, "C", QStringLiteral("11000"), QStringLiteral("0"), changed), 0);
    // An impairment has no mode; the provision account 1603 is passed directly and credited,
    // against a debit on 6701.
    const int impaired = code(voucher("V", ends[2], 4, QStringLiteral("500"), QStringLiteral("0"), 0, k1603));
    ASSERT_GT(impaired, 0);
    EXPECT_EQ(balance("DrAmt", k6701, 4), 500 * 10000);
    EXPECT_EQ(balance("CrAmt", k1603, 4), 500 * 10000);
    EXPECT_GT(change(lathe, "D", QStringLiteral("11000"), QStringLiteral("500"), impaired), 0);
    EXPECT_EQ(cardValue("O_total", lathe), 11000 * 10000);
    EXPECT_EQ(cardValue("LES_GD", lathe), 500 * 10000);
    // 11000.00 less 500.00 provision less 999.99 depreciation makes 9500.01.
    EXPECT_EQ(cardValue("WL_val", lathe), 10500 * 10000 - 3 * amount);
    // Two records exist by now; asking for kind C has to return the change without the impairment.
    const DataPacket history = openProc(*a, QStringLiteral("G_XG_History"),
                                        pairs({{QStringLiteral("@szCurOperateID"), 0},
                                               {QStringLiteral("@szFixID"), lathe},
                                               {QStringLiteral("@szCHG_lx"), QStringLiteral("C")}}));
    EXPECT_EQ(column(history, QStringLiteral("Ctype")), QStringList{"变更"});
    EXPECT_EQ(decimals(history, QStringLiteral("o_total")), QStringList{"11000"});
    EXPECT_FALSE(column(history, QStringLiteral("Notes1")).value(0).isEmpty()) << "the voucher's number";
    // The depreciation was worked out before the change, so it cannot be taken back from under it.
    EXPECT_EQ(reverse(4), -4) << "a change of the period stands";

    // The asset list report shows what the cards hold.
    const DataPacket list = openProc(*a, QStringLiteral("G_LB"),
                                     pairs({{QStringLiteral("@szCurOP_id"), 0},
                                            {QStringLiteral("@lM1"), 0},
                                            {QStringLiteral("@lM2"), 0},
                                            {QStringLiteral("@szDepID"), QStringLiteral("0")}}));
    // A department id of "0" in the request means all departments.
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(column(list, QStringLiteral("acode")), QStringList{"GD-001"});
    EXPECT_EQ(column(list, QStringLiteral("dname")), QStringList{"销售部"});
    EXPECT_EQ(column(list, QStringLiteral("AddType")), QStringList{"购入"});
    EXPECT_EQ(decimals(list, QStringLiteral("o_total")), QStringList{"11000"});
    EXPECT_EQ(decimals(list, QStringLiteral("YearDep")), QStringList{"999.99"});
    EXPECT_EQ(decimals(list, QStringLiteral("LS_dep")), QStringList{"999.99"});
    EXPECT_EQ(decimals(list, QStringLiteral("LES_GD")), QStringList{"500"});
    EXPECT_EQ(decimals(list, QStringLiteral("WL_val")), QStringList{"9500.01"});
    // The net value with this year's depreciation added back: 9500.01 + 999.99 = 10500.
    EXPECT_EQ(decimals(list, QStringLiteral("YearWL_val")), QStringList{"10500"});
    // The first text is department 1 padded to ten digits. The second is the same text with a 9
    // behind it, so a comparison of the first ten characters alone would wrongly list the asset
    // there too. The expected count is chosen by the length of the text.
    for (const char* dep : {"0000000001", "00000000019"}) {
        const DataPacket byDepartment = openProc(*a, QStringLiteral("G_LB"),
                                                 pairs({{QStringLiteral("@lM1"), 0},
                                                        {QStringLiteral("@szDepID"), QString::fromLatin1(dep)}}));
        EXPECT_EQ(byDepartment.rowCount(), QByteArrayView(dep).size() == 10 ? 1 : 0) << dep;
    }

    // The impairment taken back: its voucher goes, the card's values return.
    const auto deleteChange = [&](const char* kind) {
        return code(call(QStringLiteral("G_dele_BG"),
                         {{QStringLiteral("@f_code"), lathe},
                          {QStringLiteral("@CHG_lx"), QString::fromLatin1(kind)},
                          {QStringLiteral("@year"), 2026},
                          {QStringLiteral("@period"), 4},
                          {QStringLiteral("@ErrorMessage"), QString()}}));
    };
    // Changes come off in reverse order. The impairment was recorded on top of the changed value,
    // so the change has to wait until it is gone.
    EXPECT_EQ(deleteChange("C"), -103) << "the impairment came after the change";
    EXPECT_EQ(deleteChange("D"), 0);
    // No impairment of this period is left to remove, so the second call finds nothing and says so
    // by its code.
    EXPECT_EQ(deleteChange("D"), -101);
    EXPECT_EQ(financeVoucher(impaired), 0);
    EXPECT_EQ(balance("CrAmt", k1603, 4), 0);
    EXPECT_EQ(cardValue("LES_GD", lathe), 0);
    // The provision is back at 0 but the raised initial value stays: 11000.00 - 999.99 = 10000.01.
    EXPECT_EQ(cardValue("WL_val", lathe), 11000 * 10000 - 3 * amount);

    // The decrease: Dr accumulated depreciation, Dr disposal, Cr initial value.
    const CallResult d = voucher("D", ends[2], 4, QStringLiteral("11000"), QStringLiteral("999.99"));
    ASSERT_GT(code(d), 0) << output(d, "@ErrorMessage").toStdString();
    // The 11000.00 credited to 1601 is split on the debit side: the 999.99 passed as second amount
    // clears the accumulated depreciation, and the remaining 10000.01 goes to disposal.
    EXPECT_EQ(balance("DrAmt", k1602, 4), 3 * amount);
    EXPECT_EQ(balance("DrAmt", k1606, 4), 11000 * 10000 - 3 * amount);
    EXPECT_EQ(balance("CrAmt", k1601, 4), 11000 * 10000);
    // The voucher alone does not take the asset off the books; this record does. The procedure is
    // the one for new cards, but with type D the "@Fixdataid" input carries the asset's id and not
    // a category.
    const CallResult record = call(QStringLiteral("G_Newmx"),
                                   {{QStringLiteral("@szType"), QStringLiteral("D")},
                                    {QStringLiteral("@dcode"), 0},
                                    {QStringLiteral("@acode"), QStringLiteral("GD-001")},
                                    {QStringLiteral("@Date"), ends[2]},
                                    {QStringLiteral("@Fixdataid"), lathe},
                                    {QStringLiteral("@A_minus"), scrapped},
                                    {QStringLiteral("@HW"), QStringLiteral("报废")},
                                    {QStringLiteral("@Acc_code"), code(d)}});
    const int decrease = code(record);
    ASSERT_GT(decrease, 0);
    // The card is kept and marked with 2, so that cancelling the decrease can bring it back by
    // setting 0.
    EXPECT_EQ(cardValue("Deled", lathe), 2);
    // The change of kind C still stands as well and answered -4 before, so the decrease is checked
    // ahead of it.
    EXPECT_EQ(reverse(4), -3) << "a decrease of the period stands";
    const DataPacket decreases = openProc(*a, QStringLiteral("G_HQ_mx"),
                                          pairs({{QStringLiteral("@szType"), QStringLiteral("D")}, {QStringLiteral("@lPeriod"), 4}}));
    EXPECT_EQ(column(decreases, QStringLiteral("wh_mcBase")), QStringList{"报废"});
    const DataPacket due = openProc(*a, QStringLiteral("G_HQ_mx"),
                                    pairs({{QStringLiteral("@szType"), QStringLiteral("Z")}, {QStringLiteral("@lPeriod"), 4}}));
    EXPECT_EQ(due.rowCount(), 0) << "a decreased asset is off the books";

    // Cancelling the decrease takes its voucher back.
    EXPECT_EQ(code(call(QStringLiteral("G_Dele_mx"),
                        {{QStringLiteral("@szType"), QStringLiteral("D")}, {QStringLiteral("@dcode"), decrease}})),
              0);
    // Cancelling removes the record, its voucher and the mark on the card together; if one stayed
    // behind, card and ledger would disagree.
    EXPECT_EQ(financeVoucher(code(d)), 0);
    EXPECT_EQ(balance("DrAmt", k1606, 4), 0);
    EXPECT_EQ(cardValue("Deled", lathe), 0);
}

// A card of an earlier year is on the books in every period of this one,
// also in a period of a lower number than the one it came in.
TEST_P(Assets, AnAssetOfAnEarlierYearDepreciatesFromTheFirstPeriod)
{
    // Bought in period 1 of the current year, the lathe would not be due in that period. It is the
    // year written below that makes the difference.
    const qint64 lathe = buyLathe();
    // As the year close leaves a card of June: the books have moved on a year.
    db->exec(QStringLiteral("UPDATE D_Gdmx SET Year = Year - 1, Period = 6 WHERE dcode = :p1"), {lathe});
    // The card says period 6 and the list asks for period 1: a comparison of the period numbers
    // without the year would leave the asset out until June.
    const DataPacket due = openProc(*a, QStringLiteral("G_HQ_mx"),
                                    pairs({{QStringLiteral("@szType"), QStringLiteral("Z")}, {QStringLiteral("@lPeriod"), 1}}));
    EXPECT_EQ(column(due, QStringLiteral("acode")), QStringList{"GD-001"});
    // The run has to accept the asset too, as the list and the staging each check whether it is
    // due.
    const int v = run({lathe}, 1, QStringLiteral("2026-01-31"));
    ASSERT_GT(v, 0);
    // The count of used months starts at 1, as the direct update moved the card's date and left
    // its depreciation at 0.
    EXPECT_EQ(cardValue("A_mon", lathe), 1);
    EXPECT_EQ(cardValue("LS_dep", lathe), 333 * 10000 + 33 * kCent);
    EXPECT_EQ(balance("CrAmt", k1602, 1), 333 * 10000 + 33 * kCent);
}

// For the workload method P_mon holds the total units and A_mon the units used, not months.
TEST_P(Assets, WorkloadMethodDepreciatesTheEnteredWorkload)
{
    // A truck of 10000 km-units over 10000 units: 1.00 a unit.
    const int v = code(voucher("A", QStringLiteral("2026/01/10"), 1, QStringLiteral("10000.00"), QStringLiteral("0"), bought));
    // card() sends a life of 60 and a salvage value of 400.00, so the total of 10000 units and a
    // salvage value of 0 are written to the card afterwards.
    const int truck = code(card(0, v, QStringLiteral("2026-01-10"), 1, QStringLiteral("GD-002"), QStringLiteral("工作量法")));
    ASSERT_GT(truck, 0);
    db->exec(QStringLiteral("UPDATE D_Gdmx SET P_mon = 10000, Pvalue = 0 WHERE dcode = :p1"), {truck});
    setPeriod(2);
    // Returns 0 when the workload is stored, -1 for a quantity that cannot be right and -2 for a
    // period that is not open to entries.
    const auto enter = [&](const QString& work, int period) {
        return code(call(QStringLiteral("G_Insert_GZL_0001"),
                         {{QStringLiteral("@lFixdcode"), truck},
                          {QStringLiteral("@dWorkDays"), work},
                          {QStringLiteral("@szPeriod"), QString::number(period)}}));
    };
    EXPECT_EQ(enter(QStringLiteral("-1"), 2), -1);
    EXPECT_EQ(enter(QStringLiteral("300"), 3), -2) << "not the current period";
    EXPECT_EQ(enter(QStringLiteral("200"), 2), 0);
    // The 200 entered before must not be added to: the list below shows a single row of 312.7.
    EXPECT_EQ(enter(QStringLiteral("312.7"), 2), 0) << "entered again it replaces";
    const DataPacket listed = openProc(*a, QStringLiteral("G_XsGzL"), pairs({{QStringLiteral("@szPeriod"), QStringLiteral("2")}}));
    EXPECT_EQ(decimals(listed, QStringLiteral("qty")), QStringList{"312.7"});

    // The staging still sends 333.33 as the monthly amount, while the ledger is expected to show
    // the workload's 312.7 x 1.00 = 312.70. The server works the amount out itself.
    ASSERT_GT(run({truck}, 2, QStringLiteral("2026-02-28")), 0);
    EXPECT_EQ(balance("CrAmt", k1602, 2), 312 * 10000 + 70 * kCent);
    // The fraction is cut off, not rounded: 312.7 counts as 312 and not as 313.
    EXPECT_EQ(cardValue("A_mon", truck), 312) << "whole units of the workload";
    EXPECT_EQ(enter(QStringLiteral("1"), 2), -2) << "depreciated already";
    // Sending the stored value again is let through, so a whole list can be saved with depreciated
    // rows in it.
    EXPECT_EQ(enter(QStringLiteral("312.7"), 2), 0) << "written again unchanged";
    setPeriod(3);
    // The units left come from the whole units on the card: 10000 - 312 = 9688 is just allowed,
    // although 312.7 were depreciated. Half a unit more is refused.
    EXPECT_EQ(enter(QStringLiteral("9688"), 3), 0) << "the units left";
    EXPECT_EQ(enter(QStringLiteral("9688.5"), 3), -1) << "beyond the units left";
}

// A card of 0 months, an accumulated depreciation of 5,000 on a value of
// 1,200 and a double-declining card of 30 months were stored: every value
// rule of a card holds on the server, for a new card, a change of a card
// and an impairment alike, in the card's words; nothing is stored.
TEST_P(Assets, EveryValueRuleOfACardHoldsOnTheServer)
{
    using Changes = QList<std::pair<QString, QVariant>>;
    const QString sumOfYears = QStringLiteral("年数总和法"), workload = QStringLiteral("工作量法");
    // Each entry names the altered inputs and the exact message expected. The limits are hit
    // closely: a provision of 9600.01 leaves 10000 - 9600.01 - 400 = -0.01, and an initial value
    // of 0.004 counts as none. 30 and 40 months are no multiple of 12, 12 is one but lies below
    // 24, and 18 breaks both rules and gets the message about 24, so that rule is checked first.
    const struct {
        Changes card;
        const char* says;
    } cases[] = {
        {{{QStringLiteral("@P_mon"), 0}}, "不能没有预计使用月份或工作总量！"},
        {{{QStringLiteral("@O_total"), QStringLiteral("0")}}, "不能没有入账原值或入账原值无效！"},
        {{{QStringLiteral("@O_total"), QStringLiteral("0.004")}}, "不能没有入账原值或入账原值无效！"},
        {{{QStringLiteral("@O_total"), QStringLiteral("1200")},
          {QStringLiteral("@LS_dep"), QStringLiteral("5000")},
          {QStringLiteral("@Pvalue"), QStringLiteral("0")},
          {QStringLiteral("@PV_rate"), QStringLiteral("0")}},
         "固定资产净值减预计净残值必须大于0"},
        {{{QStringLiteral("@LES_GD"), QStringLiteral("9600.01")}}, "固定资产净值减预计净残值必须大于0"},
        {{{QStringLiteral("@P_mon"), 30}}, "在双倍余额递减法、年数总和法中你输入的使用月份应能被12整除！"},
        {{{QStringLiteral("@P_mon"), 12}}, "在双倍余额递减法,年数总和法中你输入的使用月份应大于等于24！"},
        {{{QStringLiteral("@Degtion"), sumOfYears}, {QStringLiteral("@P_mon"), 18}},
         "在双倍余额递减法,年数总和法中你输入的使用月份应大于等于24！"},
        {{{QStringLiteral("@Degtion"), sumOfYears}, {QStringLiteral("@P_mon"), 40}},
         "在双倍余额递减法、年数总和法中你输入的使用月份应能被12整除！"},
        {{{QStringLiteral("@PV_rate"), QStringLiteral("100.01")}}, "预计净残值率不能大于100！"},
        {{{QStringLiteral("@A_mon"), 61}}, "能使用的月分必须大于0。"},
        {{{QStringLiteral("@A_mon"), 60}}, "能使用的月分必须大于0。"},
        {{{QStringLiteral("@Degtion"), workload}, {QStringLiteral("@P_mon"), 100}, {QStringLiteral("@A_mon"), 101}},
         "能使用的工作量必须大于0。"},
    };
    // A card without a voucher, so that a refused card leaves nothing in the ledger either. Every
    // value a case does not name stays that of the lathe.
    const QVariant lathe = cardInputs(0, 0, QStringLiteral("2026-01-10"), 0);
    for (const auto& k : cases) {
        // The text is compared in full, so a card that is refused for another reason fails the
        // case.
        const QString said = refusal(*a, u"ExecuteProc", {QStringLiteral("G_Newmx"), with(lathe, k.card), QVariant()});
        EXPECT_EQ(said, QString::fromUtf8(k.says)) << k.says;
    }
    // Has to stand before the accepted cards below, which add rows of their own.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM D_Gdmx")), 0) << "no refused card is stored";
    // What the rules let through: a straight-line life of 30 months; a card
    // used up whose net value is its salvage value.
    EXPECT_GT(code(execProc(*a, QStringLiteral("G_Newmx"),
                            with(lathe,
                                 {{QStringLiteral("@acode"), QStringLiteral("GD-101")},
                                  {QStringLiteral("@Degtion"), QStringLiteral("平均年限法")},
                                  {QStringLiteral("@P_mon"), 30}}))),
              0);
    // The counterpart of the refused card with 60 of 60 months used: there the depreciation was
    // still 0, here 10000 - 9600 = 400 is just the salvage value, so nothing is left to depreciate
    // and a remainder of 0 is accepted.
    EXPECT_GT(code(execProc(*a, QStringLiteral("G_Newmx"),
                            with(lathe,
                                 {{QStringLiteral("@acode"), QStringLiteral("GD-102")},
                                  {QStringLiteral("@A_mon"), 60},
                                  {QStringLiteral("@LS_dep"), QStringLiteral("9600")}}))),
              0);

    // A change and an impairment of a card on the books keep the same rules.
    const qint64 asset = buyLathe();
    // The lathe bought above can use the code GD-001 because no refused card took it. The rules
    // are checked against the merged values: 30 months alone is enough to refuse the change, and
    // voucher id 0 is sent as none was made.
    const QString life30 = refusal(*a, u"ExecuteProc",
                                   {QStringLiteral("G_new_BG1"),
                                    with(changeInputs(asset, "C", QStringLiteral("10000"), QStringLiteral("0"), 0),
                                         {{QStringLiteral("@P_mon"), 30}}),
                                    QVariant()});
    EXPECT_EQ(life30, QStringLiteral("在双倍余额递减法、年数总和法中你输入的使用月份应能被12整除！"));
    const QString rate = refusal(*a, u"ExecuteProc",
                                 {QStringLiteral("G_new_BG1"),
                                  with(changeInputs(asset, "D", QStringLiteral("10000"), QStringLiteral("100"), 0),
                                       {{QStringLiteral("@PV_rate"), QStringLiteral("150")}}),
                                  QVariant()});
    EXPECT_EQ(rate, QStringLiteral("预计净残值率不能大于100！"));
    // The remainder is 10000 - 9700 - 400 = -100, so a provision is measured against the salvage
    // value just as on a new card.
    const QString salvage = refusal(*a, u"ExecuteProc",
                                    {QStringLiteral("G_new_BG1"),
                                     changeInputs(asset, "D", QStringLiteral("10000"), QStringLiteral("9700"), 0), QVariant()});
    EXPECT_EQ(salvage, QStringLiteral("固定资产净值减预计净残值必须大于0"));
    // Neither a record of a change nor a new value on the card may remain, or the card would
    // differ from its history.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM D_BG")), 0);
    EXPECT_EQ(cardValue("P_mon", asset), 60);
    EXPECT_EQ(cardValue("LES_GD", asset), 0);
}

// Every case runs once on each engine, so a query that works on just one of them fails there under
// its own name.
INSTANTIATE_TEST_SUITE_P(Engines, Assets, testing::Values(TestEngine::Sqlite, TestEngine::Postgres));

// The vouchers other modules prepared, through a real server on both
// engines with the calls of the interface window and of the voucher
// window's picker: the lists by kind with their lines, the take into a
// saved voucher (once: a second take is refused -8138), a take the books
// refuse leaving the entry waiting, the delete of an interface voucher, and
// the right each call needs.
#include "LedgerFixture.h"
#include "db/engine/SqlQuery.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;
using namespace ledra::test::acct;

namespace {

// Amounts are whole ten-thousandths of a yuan, so 500000 is 50 yuan and the 55555 used further
// down is 5.5555 yuan.
constexpr qint64 k50 = 500000;

// Each test runs against its own server and freshly built books. Operator A holds only the right
// granted for interface vouchers and operator B only the picker's, so the same take call can be
// shown to pass for one and be refused for the other.
class PreparedVouchers : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        // A skip here ends SetUp before db is made, yet GoogleTest still runs TearDown, which is
        // why TearDown tests the pointer.
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        db = std::make_unique<AccountSetDb>(*server, GetParam());
        buildLedgerBooks(*db);
        db->grant(kOperatorA, 3298); // 接口凭证引入
        db->grant(kOperatorB, 3310); // 提取凭证
        a = openSession(*server, kOperatorA, kPasswordA);
        b = openSession(*server, kOperatorB, kPasswordB);
    }
    void TearDown() override
    {
        if (db) {
            // Whatever a test took, refused or deleted, the ledger must still be free of faults
            // when it ends.
            EXPECT_EQ(ledgerFaults(*db), QStringList());
        }
    }
    qint64 scalar(const QString& sql, const QVariantList& args = {}) { return db->scalar(sql, args).toLongLong(); }
    // An entry as an outside program or a module writes it: id = source id.
    void entry(qint64 id, int kind, const char* srcKind, qint64 dr, qint64 cr)
    {
        // The id goes into both qdcode and Origindcode through the same :p1, so a test can look
        // for the saved voucher by the id it passed in. Taken 0 and deled 0 make the entry one
        // that still waits.
        db->exec(QStringLiteral("INSERT INTO pz_qsd_lead (qdcode, Year, MS_zt, SrcKind, Origindcode, billstyle, Date, Period, ZY, ZDR, "
                                "Taken, Fdcode, deled) VALUES (:p1, 2026, :p2, :p3, :p1, 125, '2026-01-10', 1, '外部凭证', :p4, 0, 0, 0)"),
                 {id, kind, QString::fromLatin1(srcKind), kOperatorA});
        db->exec(QStringLiteral(
                     "INSERT INTO pz_qsd (qdcode, LineNo, acid, JF_Ttotal, DF_Ttotal, proctid) VALUES (:p1, 1, :p2, :p3, 0, '')"),
                 {id, k1001, dr});
        db->exec(QStringLiteral(
                     "INSERT INTO pz_qsd (qdcode, LineNo, acid, JF_Ttotal, DF_Ttotal, proctid) VALUES (:p1, 2, :p2, 0, :p3, :p4)"),
                 {id, k6001, cr, kD1});
    }
    // With dcode 0 the list calls answer one row per entry; with an entry's id they answer that
    // entry's lines. The dates span January 2026, which holds the date entry() writes.
    QVariant listInputs(int kind, int withTaken, qint64 dcode = 0)
    {
        return pairs({{QStringLiteral("@MS_zt"), kind},
                      {QStringLiteral("@szBeginDate"), QStringLiteral("2026-01-01")},
                      {QStringLiteral("@szEndDate"), QStringLiteral("2026-01-31")},
                      {QStringLiteral("@bHaveifselect"), withTaken},
                      {QStringLiteral("@dcode"), dcode}});
    }
    QStringList interfaceList(int kind, int withTaken)
    {
        return column(openProc(*a, QStringLiteral("P_cw_GetintfVoucher;1"), listInputs(kind, withTaken)), QStringLiteral("vchcode"));
    }
    // Gives the call's result, a voucher id above zero or a negative refusal code, with the text
    // that came back for it. The session is a parameter because the two operators hold different
    // rights.
    std::pair<int, QString> take(ServerConnection& s, int kind, qint64 id)
    {
        const CallResult r = execProc(s, QStringLiteral("Pz_InnerVoucher"),
                                      pairs({{QStringLiteral("@MS_zt"), kind},
                                             {QStringLiteral("@dcode"), id},
                                             {QStringLiteral("@billstyle"), 125},
                                             {QStringLiteral("@szzcID"), QString()},
                                             {QStringLiteral("@szEndDate"), QStringLiteral("2026-01-15")},
                                             {QStringLiteral("@ErrorMessage"), QString()}}));
        // The call's third argument carries the parameters back, so the message is read from index
        // 2 and not from the packet that was sent.
        return {r.result.toInt(), packetValue(r.args.at(2), QStringLiteral("@ErrorMessage")).toString()};
    }
    // Looks up the finance voucher made from a prepared one by kind and source id; 0 means that
    // none has been made yet.
    int voucherOf(int kind, qint64 id)
    {
        return execProc(*a, QStringLiteral("Pz_FGdcode;1"), pairs({{QStringLiteral("@nMode"), kind}, {QStringLiteral("@olddcode"), id}}))
            .result.toInt();
    }

    // Members are destroyed in reverse order: the sessions close first, then the database handle
    // goes, and the server they both use goes last.
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<AccountSetDb> db;
    std::unique_ptr<ServerConnection> a, b;
};

} // namespace

// Interface vouchers of the two kinds: listed by kind, one taken once into
// a saved voucher of its source, an unbalanced one refused with nothing
// written, one deleted; a kind never used answers -2.
TEST_P(PreparedVouchers, InterfaceVouchersAreTakenOnceAndDeletedWhileWaiting)
{
    EXPECT_EQ(execProc(*a, QStringLiteral("P_cw_GetintfVoucher;1"), listInputs(5, 0)).result.toInt(), -2) << "no interface voucher yet";
    // Kinds 11 and 12 are both present so that filtering can be seen. The third entry is 1000
    // units, a tenth of a yuan, short on the credit side.
    entry(900001, 11, "", k50, k50);
    entry(900002, 12, "", k50, k50);
    entry(900003, 11, "", k50, k50 - 1000);

    // Asking for kind 5 brings back the entries of both 11 and 12, while asking for 12 brings back
    // its own alone.
    EXPECT_EQ(interfaceList(5, 0), QStringList({QStringLiteral("900001"), QStringLiteral("900002"), QStringLiteral("900003")}));
    EXPECT_EQ(interfaceList(12, 0), QStringList({QStringLiteral("900002")}));
    const DataPacket lines = openProc(*a, QStringLiteral("P_cw_GetintfVoucher;1"), listInputs(11, 0, 900001));
    ASSERT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(lines.value(0, lines.fieldIndex(u"awh_mc")).toString(), QStringLiteral("库存现金"));
    EXPECT_EQ(lines.value(1, lines.fieldIndex(u"dwh_mc")).toString(), QStringLiteral("销售部"));
    EXPECT_EQ(lines.value(0, lines.fieldIndex(u"name")).toString(), QStringLiteral("明岳版"));

    const auto [voucher, none] = take(*a, 11, 900001);
    ASSERT_GT(voucher, 0) << none.toStdString();
    // The voucher carries the entry's kind in MS_zt and its source id in Origindcode, and both of
    // the entry's lines have been copied.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MS_zt FROM Pz_sd_lead WHERE dcode = :p1 AND Draft = 2"), {voucher}), 11);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Origindcode FROM Pz_sd_lead WHERE dcode = :p1"), {voucher}), 900001);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE dcode = :p1"), {voucher}), 2);
    EXPECT_EQ(voucherOf(11, 900001), voucher);
    const auto [again, againText] = take(*a, 11, 900001);
    EXPECT_EQ(again, -8138);
    EXPECT_EQ(againText, QStringLiteral("单据【900001】已经引入凭证，不能再次引入。"));
    // The taken entry leaves the waiting list but stays in the table: the same call with the flag
    // set still shows all three.
    EXPECT_EQ(interfaceList(5, 0), QStringList({QStringLiteral("900002"), QStringLiteral("900003")}));
    EXPECT_EQ(interfaceList(5, 1).size(), 3) << "with the taken ones";

    // Counted after the good take, so the comparison below shows that the refused one left no
    // voucher head behind.
    const int before = int(scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead")));
    const auto [unbalanced, why] = take(*a, 11, 900003);
    EXPECT_LT(unbalanced, 0);
    EXPECT_EQ(why, QStringLiteral("借贷方不等，不能保存。"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead")), before);
    // A refused take must not mark the entry, or it could not be taken once it has been put right.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Taken FROM pz_qsd_lead WHERE qdcode = 900003")), 0);

    auto remove = [&](qint64 id) {
        const CallResult r = execProc(*a, QStringLiteral("Pz_IntfDel_pz"),
                                      pairs({{QStringLiteral("@dcode"), id}, {QStringLiteral("@ErrorMessage"), QString()}}));
        return std::make_pair(r.result.toInt(), packetValue(r.args.at(2), QStringLiteral("@ErrorMessage")).toString());
    };
    // An entry that already has its voucher cannot be deleted; one still waiting can, and answers
    // 0.
    EXPECT_EQ(remove(900001), std::make_pair(-2, QStringLiteral("凭证已经引入，不能删除。")));
    EXPECT_EQ(remove(900002).first, 0);
    // A deleted entry is gone even from the list that includes the taken ones, and a later take is
    // told that it no longer exists.
    EXPECT_EQ(interfaceList(12, 1), QStringList());
    EXPECT_EQ(take(*a, 12, 900002), std::make_pair(-2, QStringLiteral("凭证不存在，可能已经被删除。")));

    // The take of an interface voucher needs its right, not the picker's.
    EXPECT_NE(
        refusal(*b, u"ExecuteProc",
                {QStringLiteral("Pz_InnerVoucher"),
                 pairs({{QStringLiteral("@MS_zt"), 11}, {QStringLiteral("@dcode"), 900003}, {QStringLiteral("@ErrorMessage"), QString()}}),
                 QVariant()}),
        QString());
}

// A prepared voucher of four places: its voucher is in fen, the entry
// keeps its figures.
TEST_P(PreparedVouchers, APreparedVoucherOfFourPlacesIsTakenInFen)
{
    // 5.5555 yuan rounds to 5.56, which is 55600 units. Debit and credit are rounded alike, so the
    // voucher still balances.
    entry(900004, 11, "", 55555, 55555);
    const auto [voucher, why] = take(*a, 11, 900004);
    ASSERT_GT(voucher, 0) << why.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(JF_TTotal) FROM Pz_sd WHERE dcode = :p1"), {voucher}), 55600);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(DF_TTotal) FROM Pz_sd WHERE dcode = :p1"), {voucher}), 55600);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE dcode = :p1"), {voucher}), 2);
    // Rounding touches the saved voucher alone; the prepared line still holds 55555.
    EXPECT_EQ(scalar(QStringLiteral("SELECT JF_Ttotal FROM pz_qsd WHERE qdcode = 900004 AND LineNo = 1")), 55555);
}

// The picker's list of an asset voucher and its take into the books: the
// voucher keeps the entry's source kind, and the finance voucher of the
// asset voucher is found again.
TEST_P(PreparedVouchers, TheVoucherWindowTakesAnAssetVoucherFromThePicker)
{
    // Kind 2 with source kind A is the asset voucher. The picker shows that source by name, and
    // the saved voucher must carry the letter on.
    entry(900010, 2, "A", k50, k50);
    const DataPacket list = openProc(*b, QStringLiteral("Pz_HQ_PZLB;1"), listInputs(2, 0));
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.value(0, list.fieldIndex(u"dcode")).toLongLong(), 900010);
    EXPECT_EQ(list.value(0, list.fieldIndex(u"Name")).toString(), QStringLiteral("固定资产"));
    EXPECT_EQ(list.value(0, list.fieldIndex(u"ZDR_name")).toString(), QStringLiteral("制单员"));
    EXPECT_EQ(openProc(*b, QStringLiteral("Pz_HQ_PZLB;1"), listInputs(2, 0, 900010)).rowCount(), 2);
    EXPECT_EQ(openProc(*b, QStringLiteral("Pz_HQ_PZLB;1"), listInputs(3, 0)).rowCount(), 0) << "no payroll voucher";

    // Asked before the take as well as after, so that the id found later can only come from this
    // take.
    EXPECT_EQ(voucherOf(2, 900010), 0) << "none yet";
    const auto [voucher, message] = take(*b, 2, 900010);
    ASSERT_GT(voucher, 0) << message.toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT SrcKind FROM Pz_sd_lead WHERE dcode = :p1"), {voucher}).toString(), QStringLiteral("A"));
    EXPECT_EQ(voucherOf(2, 900010), voucher);
    EXPECT_EQ(take(*b, 2, 900010).first, -8138);
    // As with interface vouchers, a taken entry leaves the default list and comes back when taken
    // ones are asked for.
    EXPECT_EQ(openProc(*b, QStringLiteral("Pz_HQ_PZLB;1"), listInputs(2, 0)).rowCount(), 0);
    EXPECT_EQ(openProc(*b, QStringLiteral("Pz_HQ_PZLB;1"), listInputs(2, 1)).rowCount(), 1);
    EXPECT_NE(
        refusal(*a, u"ExecuteProc",
                {QStringLiteral("Pz_InnerVoucher"),
                 pairs({{QStringLiteral("@MS_zt"), 2}, {QStringLiteral("@dcode"), 900010}, {QStringLiteral("@ErrorMessage"), QString()}}),
                 QVariant()}),
        QString())
        << "A lacks the right to take prepared vouchers";
}

// The engine's label becomes the last part of each test's name, so a failure shows which engine it
// came from.
INSTANTIATE_TEST_SUITE_P(Engines, PreparedVouchers, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

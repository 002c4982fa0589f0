// The interface voucher window offscreen against a real server on both
// engines: the list of the month's interface vouchers with the lines of the
// current one, three taken of which one is refused (its reason shown, the
// others counted), the taken ones listed again with the option, a waiting
// one deleted.
#include "VoucherFixture.h"

#include "modules/vouchers/PreparedVoucherWindows.h"
#include "session/TdmClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

namespace ledra::test {
namespace {

using namespace acct;

class InterfaceVouchersWindowTest : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        books = makeVoucherBooks(GetParam());
    }
    void run(const QString& statement, const QVariantList& values)
    {
        db::SqlQuery q(*books->db, statement);
        for (int i = 0; i < values.size(); ++i)
            q.bind(QStringLiteral("p%1").arg(i + 1), values.at(i));
        q.exec();
    }
    // An interface voucher as its program writes it.
    void entry(qint64 id, int kind, qint64 dr, qint64 cr, const char* srcKind = "")
    {
        run(QStringLiteral("INSERT INTO pz_qsd_lead (qdcode, Year, MS_zt, SrcKind, Origindcode, billstyle, Date, Period, ZY) "
                           "VALUES (:p1, 2026, :p2, :p3, :p1, 125, '2026-01-12', 1, '接口')"),
            {id, kind, QString::fromLatin1(srcKind)});
        run(QStringLiteral("INSERT INTO pz_qsd (qdcode, LineNo, acid, JF_Ttotal) VALUES (:p1, 1, :p2, :p3)"), {id, k1001, dr});
        run(QStringLiteral("INSERT INTO pz_qsd (qdcode, LineNo, acid, DF_Ttotal, proctid) VALUES (:p1, 2, :p2, :p3, :p4)"),
            {id, k6001, cr, kD1});
    }
    int vouchersOfKind(int kind)
    {
        db::SqlQuery q(*books->db, QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE Draft = 2 AND MS_zt = :k"));
        q.bind(QStringLiteral("k"), kind).exec();
        return q.next() ? q.value(0).toInt() : -1;
    }
    std::unique_ptr<VoucherBooks> books;
    ScriptedMessages messages;
};

} // namespace

TEST_P(InterfaceVouchersWindowTest, ThreeTakenOneRefusedAndAWaitingOneDeleted)
{
    entry(700001, 11, 500000, 500000);
    entry(700002, 11, 500000, 400000); // unbalanced
    entry(700003, 12, 300000, 300000);
    entry(700004, 12, 100000, 100000);
    vouchers::TfrmGetintfVoucher w(*books->client->dm);
    w.dtpBegin->setDate(QDate(2026, 1, 1));
    w.dtpEnd->setDate(QDate(2026, 1, 31));
    w.requery(); // as the window opens
    ASSERT_EQ(w.ListGrid->rowCount(), 4);
    EXPECT_EQ(w.ListGrid->item(0, 4)->text(), QStringLiteral("明岳版"));
    EXPECT_GE(w.LineGrid->rowCount(), 17);
    EXPECT_EQ(w.LineGrid->item(0, 3)->text(), QStringLiteral("库存现金"));

    w.ListGrid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 4), true);
    messages.answers = {forms::mrOk};
    EXPECT_EQ(w.takeSelected(), 2);
    EXPECT_TRUE(messages.contains(u"引入凭证错误，原因：借贷方不等，不能保存。")) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), QStringLiteral("共2张凭证引入成功。"));
    EXPECT_EQ(vouchersOfKind(11) + vouchersOfKind(12), 2);
    ASSERT_EQ(w.ListGrid->rowCount(), 2) << "the list asked again shows the waiting ones";

    w.cbTaken->setChecked(true);
    EXPECT_TRUE(w.btnDelete->isHidden());
    EXPECT_EQ(w.ListGrid->rowCount(), 4);
    w.cbTaken->setChecked(false);

    w.cbKind->setCurrentIndex(2); // 松雅汇
    ASSERT_EQ(w.ListGrid->rowCount(), 1);
    w.ListGrid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 4), true);
    messages.answers = {forms::mrOk};
    EXPECT_EQ(w.deleteSelected(), 1);
    EXPECT_EQ(messages.last(), QStringLiteral("共1张凭证删除成功。"));
    EXPECT_EQ(w.ListGrid->rowCount(), 0);
    EXPECT_TRUE(ledgerFaults(*books->db).isEmpty()) << ledgerFaults(*books->db).join(u'\n').toStdString();
}

// The voucher window's picker: an asset voucher chosen and taken, then
// refused from the list of the taken ones.
TEST_P(InterfaceVouchersWindowTest, ThePickerChoosesAnAssetVoucherOnce)
{
    entry(700010, 2, 200000, 200000, "A");
    client::TdmClient& dm = *books->client->dm;
    vouchers::TfrmGetFinanceVoucher picker(dm, 2, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"));
    ASSERT_EQ(picker.ListGrid->rowCount(), 1);
    EXPECT_EQ(picker.ListGrid->item(0, 1)->text(), QStringLiteral("固定资产"));
    EXPECT_EQ(picker.DetailGrid->rowCount(), 2);
    messages.answers = {forms::mrOk};
    picker.choose();
    ASSERT_EQ(picker.chosenRow(), 0);
    EXPECT_EQ(messages.last(), QStringLiteral("您确定要将选择的业务凭证转成财务凭证吗？"));
    const vouchers::PreparedVoucherList::Row& row = picker.list().rows()[0];
    const int voucher = vouchers::takePreparedVoucher(dm, 2, row.id, row.billstyle);
    ASSERT_GT(voucher, 0) << messages.all().toStdString();
    EXPECT_EQ(vouchersOfKind(2), 1);

    vouchers::TfrmGetFinanceVoucher taken(dm, 2, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"));
    EXPECT_EQ(taken.ListGrid->rowCount(), 0);
    taken.cbOption->setCurrentIndex(1);
    ASSERT_EQ(taken.ListGrid->rowCount(), 1);
    taken.choose();
    EXPECT_EQ(taken.chosenRow(), -1);
    EXPECT_EQ(messages.last(), QStringLiteral("已经引入的凭证不能再次被引入！"));
    EXPECT_EQ(vouchers::takePreparedVoucher(dm, 2, row.id, row.billstyle), 0);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("引入凭证错误，原因："))) << messages.last().toStdString();
}

// The voucher window's "引入凭证(&I)" without its picker: a new voucher takes
// the chosen prepared voucher and shows it; a loaded one refuses.
TEST_P(InterfaceVouchersWindowTest, TheVoucherWindowBringsInAPreparedVoucherOnlyWhenNew)
{
    entry(700020, 3, 800000, 800000);
    VoucherOnStore v(*books->client->dm);
    v.doc.newVoucher();
    ASSERT_TRUE(v.doc.mayTakePrepared()) << messages.all().toStdString();
    ASSERT_TRUE(v.doc.takePrepared(3, 700020, 125)) << messages.all().toStdString();
    EXPECT_GT(v.doc.voucherId(), 0);
    EXPECT_EQ(vouchersOfKind(3), 1);
    EXPECT_FALSE(v.doc.mayTakePrepared());
    EXPECT_EQ(messages.last(), QStringLiteral("必须是新建凭证才能够引入凭证。"));
}

INSTANTIATE_TEST_SUITE_P(Engines, InterfaceVouchersWindowTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

} // namespace ledra::test

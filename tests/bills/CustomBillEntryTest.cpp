// A custom bill type added as the custom bill list adds it, given its
// voucher pattern, entered in the bill window and posted against a real
// server on both engines: its rows on the items' accounts against the main
// account, under its own number; in use, it is not deleted (101).
#include "BillFixture.h"

#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillLayout.h"
#include "modules/bills/TfrmBillParent.h"

#include <memory>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

const QString kCash = QStringLiteral("0000100001");   // 库存现金, the main account
const QString kIncome = QStringLiteral("0000600002"); // 其他业务收入, the item's

class CustomBillEntry : public BillTest {
protected:
    int saveType(const QString& mode, int billstyle, const QString& name = {})
    {
        return dm().ExecProc(QStringLiteral("Suc_Savext_dj_zdy"),
                             {QStringLiteral("@cMode"), QStringLiteral("@billstyle"), QStringLiteral("@zdy1"), QStringLiteral("@zdy2"),
                              QStringLiteral("@zdy3"), QStringLiteral("@zdy4"), QStringLiteral("@zdy5")},
                             {mode, billstyle, QString(), name, QStringLiteral("QTRK"), QString(), QString()});
    }
};

} // namespace

TEST_P(CustomBillEntry, ACustomTypeIsEnteredAndPostedFromTheBillWindow)
{
    const int type = saveType(QStringLiteral("A"), 0, QStringLiteral("其他入库单(自定义)"));
    ASSERT_GT(type, 1000);
    // The pattern as the voucher-pattern dialog stores it: main account credited, item debited.
    sql(QStringLiteral("UPDATE Xb_billstyle SET ZDR_name2 = 'L', ZDR_name3 = '%1', ZY = '其他入库' WHERE billstyle = %2")
            .arg(kCash)
            .arg(type));
    sql(QStringLiteral("INSERT INTO xt_dj_zdy (billstyle, aCode, wh_mc, acid, direct) VALUES (%1, '', '', '%2', 'L'), "
                       "(%1, 'X1', '项目1', '%3', 'D')")
            .arg(type)
            .arg(kCash, kIncome));

    std::unique_ptr<TfrmBillParent> w(NewBill(dm(), type));
    ASSERT_TRUE(w) << messages.all().toStdString();
    BillDocument& doc = w->document();
    EXPECT_EQ(doc.layout().Columns[4].ZD_mc, u"单位编号"_qs) << "a row picks an item of the type";
    // The header shows the type's main account, captioned by its side, and starts with the type's summary.
    EXPECT_EQ(doc.customBill().Direct, u"L"_qs);
    EXPECT_EQ(doc.formLayout().head[hfAccount].stringNo, 3474) << "贷方科目";
    EXPECT_TRUE(doc.formLayout().head[hfAccount].readOnly);
    EXPECT_EQ(doc.headValue(hfAccount), kCash);
    EXPECT_EQ(doc.headText(hfAccount),
              sqlValue(QStringLiteral("SELECT wh_mc FROM ation_pz WHERE dataid = :p1"), {kCash}).toString().trimmed());
    EXPECT_EQ(doc.headValue(hfSummary), u"其他入库"_qs);
    auto& grid = doc.mainGrid();
    grid.SetCell(doc.formLayout().main.key.idKind, 1, kIncome);
    grid.SetCell(kindOfLayoutColumn(doc.layout().Columns[3]), 1, kIncome);
    grid.SetCell(26, 1, QStringLiteral("X1"));
    grid.SetCell(27, 1, QStringLiteral("项目1"));
    grid.SetCell(385, 1, QStringLiteral("30.00"));
    doc.state().noteChange();
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    ASSERT_EQ(w->billStatus(), bsPosted) << messages.all().toStdString();
    const int dcode = w->dcode();
    ASSERT_GT(dcode, 0);
    EXPECT_EQ(postings(dcode), (QStringList{kIncome + u" 30/0"_qs, kCash + u" 0/30"_qs}));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT billstyle FROM sd_lead WHERE dcode = :p1"), {dcode}).toInt(), type);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM kc_mx WHERE dcode = :p1"), {dcode}).toInt(), 0);
    EXPECT_EQ(saveType(QStringLiteral("D"), type), 101);
}

INSTANTIATE_TEST_SUITE_P(Engines, CustomBillEntry, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

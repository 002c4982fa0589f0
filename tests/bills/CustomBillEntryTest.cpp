// A custom bill type added as the custom bill list adds it, given its
// voucher pattern, entered in the bill window and posted against a real
// server on both engines: its rows on the items' accounts against the main
// account, under its own number; in use, it is not deleted (101).
#include "BillFixture.h"

#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillLayout.h"
#include "modules/bills/TfrmBillParent.h"
#include "modules/bills/TfrmVchSelfSetup.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QLineEdit>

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
    // The first row: the item of the income account with its amount, as its picker leaves it.
    static void enterItem(BillDocument& doc, const QString& code, const QString& name, const QString& amount)
    {
        auto& grid = doc.mainGrid();
        grid.SetCell(doc.formLayout().main.key.idKind, 1, kIncome);
        grid.SetCell(kindOfLayoutColumn(doc.layout().Columns[3]), 1, kIncome);
        grid.SetCell(26, 1, code);
        grid.SetCell(27, 1, name);
        grid.SetCell(385, 1, amount);
        doc.state().noteChange();
    }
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
    enterItem(doc, QStringLiteral("X1"), QStringLiteral("项目1"), QStringLiteral("30.00"));
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    ASSERT_EQ(w->billStatus(), bsPosted) << messages.all().toStdString();
    const int dcode = w->dcode();
    ASSERT_GT(dcode, 0);
    EXPECT_EQ(postings(dcode), (QStringList{kIncome + u" 30/0"_qs, kCash + u" 0/30"_qs}));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT billstyle FROM sd_lead WHERE dcode = :p1"), {dcode}).toInt(), type);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM kc_mx WHERE dcode = :p1"), {dcode}).toInt(), 0);
    EXPECT_EQ(saveType(QStringLiteral("D"), type), 101);
}

// A type added through the custom bill list with its summary, given its
// pattern, is entered and stored as a draft, shown again with its header
// (the main account with its name under its side's caption, the summary,
// 金额合计), posted from the draft and shown again as the posted bill with
// the same header and rows.
TEST_P(CustomBillEntry, ATypeOfTheListIsStoredPostedAndShownAgainWithItsHeader)
{
    const int children = sqlValue(QStringLiteral("SELECT child FROM Xb_billstyle WHERE billstyle = 0")).toInt();
    const auto undo = qScopeGuard([&] { sql(QStringLiteral("UPDATE Xb_billstyle SET child = %1 WHERE billstyle = 0").arg(children)); });
    int type = 0;
    {
        TfrmVchSelfSetup list(dm());
        list.editHeader = [](QChar, CustomBillHeader& header) {
            header = {QString(), u"收款单(自定义)"_qs, u"SKZ"_qs, u"收取其他款项"_qs, QString()};
            return true;
        };
        list.AddType();
        const int last = int(list.Types.rowCount()) - 1;
        ASSERT_GE(last, 0);
        type = list.Types.value(last, list.Types.fieldIndex(u"billstyle")).toInt();
    }
    ASSERT_GT(type, 1000);
    // The pattern: the main account debited, the item credited.
    sql(QStringLiteral("UPDATE Xb_billstyle SET ZDR_name2 = 'D', ZDR_name3 = '%1' WHERE billstyle = %2").arg(kCash).arg(type));
    sql(QStringLiteral("INSERT INTO xt_dj_zdy (billstyle, aCode, wh_mc, acid, direct) VALUES (%1, '', '', '%2', 'D'), "
                       "(%1, 'S1', '租金收入', '%3', 'L')")
            .arg(type)
            .arg(kCash, kIncome));
    const QString cashName = sqlValue(QStringLiteral("SELECT wh_mc FROM ation_pz WHERE dataid = :p1"), {kCash}).toString().trimmed();

    // What every showing of the bill holds.
    auto header = [&](TfrmBillParent& w, const char* shown) {
        SCOPED_TRACE(shown);
        BillDocument& doc = w.document();
        EXPECT_EQ(doc.formLayout().head[hfAccount].stringNo, 3473) << "借方科目";
        EXPECT_EQ(doc.headValue(hfAccount), kCash);
        EXPECT_EQ(doc.headText(hfAccount), cashName);
        EXPECT_EQ(doc.headValue(hfSummary), u"收取其他款项"_qs);
        ASSERT_TRUE(w.headField(hfCustomSum));
        EXPECT_TRUE(w.headField(hfCustomSum)->isVisibleTo(&w));
        EXPECT_DOUBLE_EQ(w.footerText(hfCustomSum).toDouble(), 45);
        auto& grid = doc.mainGrid();
        EXPECT_EQ(grid.GetDataCell(doc.formLayout().main.key.idKind, 1), kIncome);
        EXPECT_DOUBLE_EQ(grid.GetDataCell(385, 1).toDouble(), 45);
        EXPECT_TRUE(grid.GetDataCell(doc.formLayout().main.key.idKind, 2).isEmpty());
    };

    std::unique_ptr<TfrmBillParent> w(NewBill(dm(), type));
    ASSERT_TRUE(w) << messages.all().toStdString();
    BillDocument& doc = w->document();
    enterItem(doc, QStringLiteral("S1"), QStringLiteral("租金收入"), QStringLiteral("45.00"));
    header(*w, "new");
    ASSERT_TRUE(w->StoreAsDraft()) << messages.all().toStdString();
    const int draft = w->dcode();
    ASSERT_GT(draft, 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1"), {draft}).toInt(), 1);

    std::unique_ptr<TfrmBillParent> stored(OpenBill(dm(), draft, false, false));
    ASSERT_TRUE(stored) << messages.all().toStdString();
    EXPECT_EQ(stored->billStatus(), bsDraft);
    header(*stored, "draft");
    ASSERT_TRUE(stored->BeginModify()) << messages.all().toStdString();
    ASSERT_TRUE(stored->SaveCurrentBill()) << messages.all().toStdString();
    ASSERT_EQ(stored->billStatus(), bsPosted) << messages.all().toStdString();
    const int posted = stored->dcode();
    EXPECT_EQ(postings(posted), (QStringList{kIncome + u" 0/45"_qs, kCash + u" 45/0"_qs}));

    std::unique_ptr<TfrmBillParent> again(OpenBill(dm(), posted, false, false));
    ASSERT_TRUE(again) << messages.all().toStdString();
    EXPECT_EQ(again->billStatus(), bsPosted);
    EXPECT_EQ(again->document().billstyle(), type);
    header(*again, "posted");
}

INSTANTIATE_TEST_SUITE_P(Engines, CustomBillEntry, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

// The bills of account rows of the menus (35 现金费用单, 36 其他付款单, 93
// 其他收款单, 77 银行存取款) entered in the bill window against a real server
// on both engines: posted with their rows' debits and credits, reversed in
// red from the window.
#include "BillFixture.h"

#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillLayout.h"
#include "modules/bills/TfrmBillParent.h"

#include <QtCore/QPointer>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

const QString kCash = QStringLiteral("0000100001");     // 库存现金
const QString kBank = QStringLiteral("0000100002");     // 银行存款
const QString kExpenses = QStringLiteral("0000700005"); // 管理费用
const QString kIncome = QStringLiteral("0000600002");   // 其他业务收入

class BillAccountBills : public BillTest {
protected:
    void TearDown() override
    {
        for (const QPointer<TfrmBillParent>& w : windows)
            delete w.data();
    }

    QList<QPointer<TfrmBillParent>> windows;
};

} // namespace

TEST_P(BillAccountBills, EveryAccountBillOfTheMenusIsPostedAndReversedFromItsWindow)
{
    struct Case {
        int billstyle;
        QString gridAccount, moneyAccount;
        QStringList posted; // grid row, then the money row
    };
    const Case cases[] = {
        {35, kExpenses, kCash, {kExpenses + u" 30/0"_qs, kCash + u" 0/30"_qs}},
        {36, kExpenses, kBank, {kExpenses + u" 30/0"_qs, kBank + u" 0/30"_qs}},
        {93, kIncome, kCash, {kIncome + u" 0/30"_qs, kCash + u" 30/0"_qs}},
        {77, kCash, kBank, {kCash + u" 0/30"_qs, kBank + u" 30/0"_qs}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.billstyle);
        messages.shown.clear();
        TfrmBillParent* w = NewBill(dm(), k.billstyle);
        windows.append(w);
        ASSERT_TRUE(w) << messages.all().toStdString();
        BillDocument& doc = w->document();
        doc.setHeadValue(hfAccount, k.moneyAccount);
        doc.setHeadValue(hfAccountTotal, QStringLiteral("30"));
        auto& grid = doc.mainGrid();
        grid.SetCell(doc.formLayout().main.key.idKind, 1, k.gridAccount);
        grid.SetCell(kindOfLayoutColumn(doc.layout().Columns[3]), 1, k.gridAccount);
        grid.SetCell(385, 1, QStringLiteral("30.00"));
        doc.state().noteChange();
        ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
        ASSERT_EQ(w->billStatus(), bsPosted) << messages.all().toStdString();
        const int dcode = w->dcode();
        ASSERT_GT(dcode, 0);
        EXPECT_EQ(postings(dcode), k.posted);
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM kc_mx WHERE dcode = :p1"), {dcode}).toInt(), 0);

        messages.answers = {forms::mrOk};
        ASSERT_TRUE(w->RedReverse()) << messages.all().toStdString();
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT RED_ndx FROM sd_lead WHERE dcode = :p1"), {dcode}).toString(), u"T"_qs);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, BillAccountBills, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

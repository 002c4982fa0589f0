// The custom items of voucher lines, against a real server on both
// engines: the item list and its dialog, the accounts by item with their
// marks stored at once, and the marks read from the right end.
#include "accounts/AccountsFixture.h"

#include "modules/accounts/CustomItems.h"
#include "modules/accounts/TfrmCustomItemSetList.h"
#include "controls/grid/QmxGrid.h"
#include "session/TdmClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

using namespace ledra;
using namespace ledra::accounts;
using namespace ledra::test;

namespace {

// Each test starts with the items named x1, x2 and so on and none of them required, so names and
// flags stored by an earlier test cannot decide its outcome.
class CustomItemsTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        if (IsSkipped())
            return;
        sql(u"UPDATE Pz_zdyationxm SET NotNeed = 0, ItemName = 'x' || CAST(ItemId AS VARCHAR(2))"_qs);
    }
};

} // namespace

TEST(CustomItemMarks, ItemsAreCountedFromTheRightEnd)
{
    // Item n is the nth character from the right. In the long text the last character is item 1
    // and the third from the end is item 3; the text 101 has no fourth character, so item 4 counts
    // as unused.
    const struct {
        const char* selection;
        int item;
        bool used;
    } cases[] = {{"000000000000000000000000000101", 1, true},
                 {"000000000000000000000000000101", 2, false},
                 {"000000000000000000000000000101", 3, true},
                 {"101", 1, true},
                 {"101", 3, true},
                 {"101", 4, false}};
    for (const auto& c : cases)
        EXPECT_EQ(CustomItems::uses(QString::fromLatin1(c.selection), c.item), c.used) << c.selection << " " << c.item;
    // Three marks are padded on the left with 27 zeros to the full 30 characters.
    EXPECT_EQ(CustomItems::selectionOf({true, false, true}), QString(27, u'0') + u"101"_qs);
}

TEST_P(CustomItemsTest, ItemsAreRenamedAndAccountsMarkTheItemsTheyUse)
{
    auto* list = new TfrmCustomItemSetList(dm());
    list->load();
    ASSERT_EQ(list->gdgItemList->Body().Model().TotalRowCount(), 16 + 1) << "the grid's data rows count from 1";
    EXPECT_EQ(list->cell(0, 1), u"1"_qs);
    // Cells are addressed by column, then row. Column 1 shows the item's number as text, so it
    // reads 自定义项目1 although the stored name is x1; the name itself is in column 4.
    EXPECT_EQ(list->cell(1, 1), u"自定义项目1"_qs);
    EXPECT_EQ(list->cell(5, 1), u"否"_qs);
    EXPECT_EQ(list->cell(6, 16), u"16"_qs);
    whenModal<TfrmCustomItemEdit>([this](TfrmCustomItemEdit& d) {
        d.edtName->clear();
        d.btnOk->click();
        EXPECT_EQ(messages.last(), u"自定义项目名称不能为空。"_qs);
        d.edtName->setText(u"合同号"_qs);
        d.chkMustFill->setChecked(true);
        d.btnOk->click();
    });
    list->editItem(1);
    EXPECT_EQ(list->cell(4, 1), u"合同号"_qs);
    EXPECT_EQ(list->cell(5, 1), u"是"_qs);
    // NotNeed holds 1 for an item that must be filled, the reverse of what the column's name
    // suggests.
    EXPECT_EQ(sqlValue(u"SELECT NotNeed FROM Pz_zdyationxm WHERE ItemId = 1"_qs).toInt(), 1);
    // Cancel without a change asks nothing and stores nothing.
    messages.shown.clear();
    whenModal<TfrmCustomItemEdit>([](TfrmCustomItemEdit& d) { d.btnCancel->click(); });
    list->editItem(2);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
    // 设置 opens the item of the current row.
    list->gdgItemList->Body().Model().SetCurrentRow(3);
    int opened = 0;
    whenModal<TfrmCustomItemEdit>([&opened](TfrmCustomItemEdit& d) {
        opened = d.item().id;
        d.btnCancel->click();
    });
    list->btnSet->click();
    EXPECT_EQ(opened, 3);
    list->close();

    // Loaded after the renaming, so the heading of item 1 carries the new name. Column 0 holds the
    // account and column n the mark of item n.
    TfrmAtypeCustomItem accounts(dm());
    accounts.load();
    EXPECT_EQ(accounts.GridMain->horizontalHeaderItem(1)->text(), u"合同号"_qs);
    // The row is looked up by name now, because switchNames later turns column 0 into codes.
    int cash = -1;
    for (int r = 0; r < accounts.GridMain->rowCount(); ++r)
        if (accounts.GridMain->item(r, 0)->text() == u"人民币"_qs)
            cash = r;
    ASSERT_GE(cash, 0) << "detail accounts only: 100101, not 1001";
    accounts.toggle(cash, 3);
    // No save follows the toggle: the mark of item 3 is already stored, third from the right, as
    // 27 zeros and 100.
    EXPECT_EQ(sqlValue(u"SELECT CUSSECT FROM ation_pz WHERE aCode = '100101'"_qs).toString(), QString(27, u'0') + u"100"_qs);
    EXPECT_EQ(accounts.GridMain->item(cash, 3)->text(), u"Y"_qs);
    // 设置: the boxes of the account's items; Cancel keeps the row, OK takes the boxes.
    accounts.GridMain->setCurrentCell(cash, 0);
    whenModal<TFrmAtypeCustomSet>([](TFrmAtypeCustomSet& d) {
        EXPECT_TRUE(d.boxes.at(2)->isChecked());
        d.btnCancel->click();
    });
    accounts.setItems();
    EXPECT_EQ(sqlValue(u"SELECT CUSSECT FROM ation_pz WHERE aCode = '100101'"_qs).toString(), QString(27, u'0') + u"100"_qs);
    whenModal<TFrmAtypeCustomSet>([](TFrmAtypeCustomSet& d) {
        d.boxes.at(0)->setChecked(true);
        d.btnOk->click();
    });
    accounts.setItems();
    // Box 0 stands for item 1 and joins the mark of item 3, turning 100 into 101.
    EXPECT_EQ(sqlValue(u"SELECT CUSSECT FROM ation_pz WHERE aCode = '100101'"_qs).toString(), QString(27, u'0') + u"101"_qs);
    EXPECT_EQ(accounts.GridMain->item(cash, 1)->text(), u"Y"_qs);
    accounts.switchNames();
    EXPECT_EQ(accounts.GridMain->item(cash, 0)->text(), u"100101"_qs);

    // The server keeps the marks of detail accounts only, 30 of 0 and 1.
    CustomItems store(dm());
    // An item's name is needed on the server too: empty, blank or not sent.
    for (const QVariant& name : {QVariant(u""_qs), QVariant(u"  "_qs), QVariant()})
        EXPECT_EQ(dm().ExecProc(u"PZ_zdyxm_XG"_qs, {u"@ItemNo"_qs, u"@ItemName"_qs, u"@NotNeed"_qs}, {1, name, u"FALSE"_qs}), -1);
    // None of the three refused names replaced the one stored from the dialog.
    EXPECT_EQ(sqlValue(u"SELECT ItemName FROM Pz_zdyationxm WHERE ItemId = 1"_qs).toString(), u"合同号"_qs);
    // These marks are well formed, 30 zeros, so it is the account that is refused: 1001 has 100101
    // below it. The next call fails on its marks instead, as 12 is only two characters long and
    // holds a 2.
    EXPECT_FALSE(store.storeSelection(u"0000100001"_qs, QString(30, u'0')));
    EXPECT_FALSE(store.storeSelection(u"000010000100001"_qs, u"12"_qs));
    EXPECT_EQ(sqlValue(u"SELECT CUSSECT FROM ation_pz WHERE aCode = '100101'"_qs).toString(), QString(27, u'0') + u"101"_qs);
}

// The check of the marks alone is a plain TEST that needs no server, so it runs once and not per
// engine.
INSTANTIATE_TEST_SUITE_P(Engines, CustomItemsTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

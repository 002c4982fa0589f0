// The sales gift rules from their windows offscreen against a real server
// on both engines: a rule added, its checks, changed and deleted.
#include "AdminWindowTest.h"
#include "modules/admin/GiftWindows.h"

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

// Takes one gift rule through its whole life: entered in the edit dialog, refused until its goods,
// quantities and dates are right, then changed and deleted from the list. SetUp supplies the two
// goods the rule links. The list window is opened first and stays open, so it has to be loaded
// again after the separate dialog has saved. Callbacks replace the goods chooser and the change
// dialog, which lets the test run without anyone at the screen.
const QString kSold = QStringLiteral("000010000100001");
const QString kGift = QStringLiteral("000010000100002");

class GiftRulesWindow : public AdminWindowTest {
protected:
    void SetUp() override
    {
        AdminWindowTest::SetUp();
        if (!client)
            return;
        // The last three digits of the id become the code, 001 for the sold goods and 002 for the
        // gift.
        for (const auto& [id, name] : {std::pair{kSold, u"饮料"}, std::pair{kGift, u"杯子"}})
            run(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, ACode, wh_mc) VALUES ('%1', '0000100001', 3, '%2', '%3')")
                    .arg(id, id.right(3), QString::fromUtf16(name)));
    }
};

} // namespace

TEST_P(GiftRulesWindow, ARuleIsAddedCheckedChangedAndDeleted)
{
    admin::TfrmZPConfig list(dm());
    EXPECT_EQ(list.grid()->rowCount(), 0);

    admin::TfrmZPConfigUpdate edit(dm(), {}, u'I');
    QList<std::pair<QString, QString>> picks;
    // The lambda holds picks by reference, so the list can be filled later. It must not be called
    // while picks is empty, as takeFirst needs an element.
    edit.pickGoods = [&] { return picks.takeFirst(); };
    // Both quantities are filled in first, so that the missing goods are what the dialog complains
    // about.
    edit.soldQtyEdit()->setText(QStringLiteral("10"));
    edit.giftQtyEdit()->setText(QStringLiteral("1"));
    edit.btnOkClick();
    EXPECT_EQ(messages.last(), QStringLiteral("请选择具体的某一商品。"));
    picks = {{kSold, QStringLiteral("饮料")}, {kGift, QStringLiteral("杯子")}};
    // The two picks are handed out in the order the buttons are found, so the sold goods' button
    // has to come first; the check of soldEdit below confirms it.
    for (QPushButton* pick : edit.findChildren<QPushButton*>(QString()))
        if (pick->text() == u"...")
            pick->click();
    EXPECT_EQ(edit.soldEdit()->text(), QStringLiteral("饮料"));
    edit.giftQtyEdit()->setText(QStringLiteral("0"));
    edit.btnOkClick();
    EXPECT_EQ(messages.last(), QStringLiteral("请录入正确的商品数量。"));
    edit.giftQtyEdit()->setText(QStringLiteral("1.5"));
    // The begin lies one day after the end. The quantity is valid by now, so the date check is the
    // one reached.
    edit.beginEdit()->setDate(QDate(2026, 3, 2));
    edit.endEdit()->setDate(QDate(2026, 3, 1));
    edit.btnOkClick();
    EXPECT_EQ(messages.last(), QStringLiteral("开始时间大于结束时间，请修改。"));
    edit.endEdit()->setDate(QDate(2026, 3, 2)); // one day is a range
    edit.btnOkClick();
    EXPECT_EQ(edit.result(), QDialog::Accepted) << messages.all().toStdString();

    // The list was read before the rule existed: load fetches the rows, and fillGrid then puts
    // them into the grid.
    list.logic().load();
    list.fillGrid();
    ASSERT_EQ(list.grid()->rowCount(), 1);
    EXPECT_EQ(list.grid()->item(0, 2)->text(), QStringLiteral("饮料"));
    EXPECT_EQ(list.grid()->item(0, 6)->text(), QStringLiteral("1.5"));
    // The quantity is stored as a whole number scaled by 100000000, so 1.5 becomes 150000000.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ztypeqty FROM Sale_Gifts")), QStringLiteral("150000000"));

    // 修改 hands the row's rule to the dialog in mode U.
    list.editRule = [&](const admin::GiftRule& rule, QChar mode) {
        EXPECT_EQ(mode, u'U');
        EXPECT_EQ(rule.giftId, kGift);
        // Uses the rule editor without its window. The end date is set on the rule directly, while
        // ok takes the quantities as typed text, and its result goes back to the list as the
        // dialog's outcome.
        admin::GiftRuleEdit change(dm(), rule, mode);
        change.rule.end = QStringLiteral("2026-04-30");
        return change.ok(QStringLiteral("12"), QStringLiteral("2"));
    };
    list.grid()->setCurrentCell(0, 0);
    list.button(QStringLiteral("修改"))->click();
    // Nothing is reloaded by the test here, so the list itself must show the new values after the
    // button.
    EXPECT_EQ(list.grid()->item(0, 3)->text(), QStringLiteral("12"));
    EXPECT_EQ(list.grid()->item(0, 8)->text(), QStringLiteral("2026-04-30"));

    // The answer has to be in place before the click, since the question comes up during it.
    messages.answers = {forms::mrOk};
    list.button(QStringLiteral("删除"))->click();
    EXPECT_EQ(list.grid()->rowCount(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Sale_Gifts")), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Engines, GiftRulesWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

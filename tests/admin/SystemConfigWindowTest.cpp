// The configuration window offscreen against a real server on both
// engines: the company data saved, an option switched from its page, the
// guarded option refused, the bill options checked.
#include "AdminWindowTest.h"
#include "modules/admin/TfrmSysConfig.h"
#include "session/TdmClient.h"

#include "common/routines/ConfigFile.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

// Works through the pages of the configuration window and compares what each save reports with
// what the database, the session's values and the configuration file then hold. One test covers
// the company data, the options and the limits of the bill rows. The other saves the accounting
// settings while the books are not opened, then marks them opened in the database and builds a
// second window to see those settings locked. Values stored by an earlier save are what later
// refusals are measured against.
class SystemConfigWindow : public AdminWindowTest {
protected:
    // Finds an option by the number kept in the user data of column 1, not by its text. Gives -1
    // when the page does not have it.
    static int rowOf(const QTableWidget* grid, int option)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 1) && grid->item(r, 1)->data(Qt::UserRole).toInt() == option)
                return r;
        return -1;
    }
};

} // namespace

TEST_P(SystemConfigWindow, CompanyOptionsAndBillOptionsFromTheirPages)
{
    admin::TfrmSysConfig w(dm(), 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("账套选项"));
    w.companyEdit(QStringLiteral("companyname"))->setText(QStringLiteral("  乙商行 "));
    w.companyEdit(QStringLiteral("tel"))->setText(QStringLiteral("010-1234"));
    // 0.1 is the largest adjustment taken without a question; 0.5 below is over it and has to be
    // confirmed.
    w.companyEdit(QStringLiteral("AdjustTaxTotal"))->setText(QStringLiteral("0.1"));
    w.saveCompany();
    EXPECT_EQ(messages.last(), QStringLiteral("公司信息保存成功！")) << "0.1 asks nothing";
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("companyname")).trimmed(), QStringLiteral("乙商行"));
    w.companyEdit(QStringLiteral("AdjustTaxTotal"))->setText(QStringLiteral("0.5"));
    messages.answers = {forms::mrCancel};
    w.saveCompany();
    EXPECT_EQ(messages.last(), QStringLiteral("你录入的税额调整幅度大于0.1元,是否继续?"));
    // Cancelling leaves the value of the first save, 0.1, in the table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE SubName = 'AdjustTaxTotal'")), QStringLiteral("0.1"));

    w.fillOptions(1);
    const int row = rowOf(w.optionGrid(1), 9);
    ASSERT_GE(row, 0);
    EXPECT_EQ(w.optionGrid(1)->item(row, 2)->text(), QStringLiteral("T"));
    // The signal is emitted directly in place of a mouse double click. It switches the option from
    // T to F.
    emit w.optionGrid(1)->cellDoubleClicked(row, 2);
    // The row is searched again because the options are read anew after the switch, and the old
    // row number need not hold.
    EXPECT_EQ(w.optionGrid(1)->item(rowOf(w.optionGrid(1), 9), 2)->text(), QStringLiteral("F"));
    EXPECT_FALSE(dm().SysOption(9)) << "the options were read again";

    // Option 88 is switched on behind the window's back, and an account with JC_WB = 1 is added to
    // block switching it off. Both come before fillOptions, so that the page shows T.
    run(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 88"));
    run(QStringLiteral("INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, JC_WB) VALUES ('00009', '', '1009', '外币存款', 1)"));
    w.fillOptions(3);
    ASSERT_GE(rowOf(w.optionGrid(3), 88), 0);
    emit w.optionGrid(3)->cellDoubleClicked(rowOf(w.optionGrid(3), 88), 2);
    EXPECT_EQ(messages.last(), QStringLiteral("会计科目 \"外币存款\" 已经核算了外币，不能取消配置。"));
    EXPECT_EQ(w.optionGrid(3)->item(rowOf(w.optionGrid(3), 88), 2)->text(), QStringLiteral("T"));

    // Both ends of the range: 0 is too few, 5001 is one too many, and 5000 is still accepted. It
    // comes last, so it is the value found stored afterwards.
    for (const auto& [rows, told] : {std::pair{u"0", u"请录入正确的单据最大行数。"}, std::pair{u"5001", u"单据最大行数不能高于5000。"},
                                     std::pair{u"5000", u"信息保存成功！"}}) {
        w.billRowsEdit()->setText(QString::fromUtf16(rows));
        w.saveBillOptions();
        EXPECT_EQ(messages.last(), QString::fromUtf16(told));
    }
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("billrow")).trimmed(), QStringLiteral("5000"));
}

// "其他" while the books are not opened: the code lengths, the voucher words,
// the cost method and the bill options in one save, kept whole or not at
// all; once the books are opened only the bill options are stored.
TEST_P(SystemConfigWindow, TheAccountingSettingsAreStoredWithTheBillOptionsWhileTheBooksAreNotOpened)
{
    // Looks a setting up in both system tables, ignoring the case of its name, and returns the
    // first value found. A name in neither table gives an empty string.
    const auto sysValue = [&](const char* name) {
        return scalar(QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = lower('%1') UNION ALL "
                                     "SELECT SubValue FROM SysData WHERE lower(SubName) = lower('%1')")
                          .arg(QLatin1StringView(name)))
            .trimmed();
    };
    constexpr int kLevel5 = 8; // the grid's column of level 5
    {
        admin::TfrmSysConfig w(dm(), 1);
        // This pointer is used again after the first save, so saving must not rebuild the grid's
        // items.
        QTableWidgetItem* level5 = w.lengthGrid()->item(1, kLevel5);
        ASSERT_TRUE(level5->flags() & Qt::ItemIsEditable);
        EXPECT_FALSE(w.lengthGrid()->item(1, 4)->flags() & Qt::ItemIsEditable) << "level 1 is shown, not typed";
        EXPECT_EQ(level5->text(), sysValue("AcIDLength5"));
        EXPECT_TRUE(w.voucherGroupBox()->isEnabled());
        EXPECT_EQ(w.costMethodBox()->currentIndex(), 0);

        // Everything is changed from its initial state before a single save. The stored numbers
        // are not the list positions: index 1 is kept as 2 for the voucher words and the face
        // type, but as 3 for the cost method.
        level5->setText(QStringLiteral("3"));
        w.voucherGroupBox()->setCurrentIndex(1);
        w.costMethodBox()->setCurrentIndex(1);
        w.faceTypeBox()->setCurrentIndex(1);
        w.billRowsEdit()->setText(QStringLiteral("300"));
        w.saveBillOptions();
        EXPECT_EQ(messages.last(), QStringLiteral("信息保存成功！"));
        EXPECT_EQ(sysValue("AcIDLength5"), QStringLiteral("3"));
        EXPECT_EQ(sysValue("vtGroupNo"), QStringLiteral("2"));
        EXPECT_EQ(sysValue("usesamecostmode"), QStringLiteral("3"));
        // The cost method reaches the goods too: no row may be left with another one.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM gtion WHERE cbsf <> 3")), QStringLiteral("0"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT display FROM J_Dj_col WHERE billstyle = 34 AND SJ_dq = 0 AND columnno = 35")),
                  QStringLiteral("0"))
            << "specific identification hides the purchase bill's tax-rate column";
        EXPECT_EQ(sysValue("billrow"), QStringLiteral("300"));
        // The face type is read from the configuration in the program folder, not from the
        // database like the others.
        EXPECT_EQ(ReadConfig(dm().programFolder(), u"FaceType"), QStringLiteral("2"));

        // A length the server refuses keeps the whole save out.
        level5->setText(QStringLiteral("7"));
        // These two changes accompany the refused length. That they still read 2 and 300
        // afterwards shows that nothing was stored in part.
        w.voucherGroupBox()->setCurrentIndex(2);
        w.billRowsEdit()->setText(QStringLiteral("400"));
        w.saveBillOptions();
        EXPECT_NE(messages.last(), QStringLiteral("信息保存成功！"));
        EXPECT_EQ(sysValue("AcIDLength5"), QStringLiteral("3"));
        EXPECT_EQ(sysValue("vtGroupNo"), QStringLiteral("2"));
        EXPECT_EQ(sysValue("billrow"), QStringLiteral("300"));
    }

    // The flag is set in both tables, the same two that sysValue searches.
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE lower(SubName) = 'iniover'"));
    run(QStringLiteral("UPDATE SysData SET SubValue = '1' WHERE lower(SubName) = 'iniover'"));
    // A new window is built after the update, and its controls come up locked.
    admin::TfrmSysConfig opened(dm(), 1);
    EXPECT_FALSE(opened.lengthGrid()->item(1, kLevel5)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(opened.voucherGroupBox()->isEnabled());
    EXPECT_FALSE(opened.costMethodBox()->isEnabled());
    // Index 1 is what the first save stored; the index 2 chosen for the refused save has left no
    // trace.
    EXPECT_EQ(opened.voucherGroupBox()->currentIndex(), 1);
    EXPECT_EQ(opened.costMethodBox()->currentIndex(), 1);
    // Clearing the editable flag stops typing, not setText from code. The changed cell therefore
    // tests that the save itself passes over the length while it stores the 500 rows.
    opened.lengthGrid()->item(1, kLevel5)->setText(QStringLiteral("4")); // not stored: the books are opened
    opened.billRowsEdit()->setText(QStringLiteral("500"));
    opened.saveBillOptions();
    EXPECT_EQ(messages.last(), QStringLiteral("信息保存成功！"));
    EXPECT_EQ(sysValue("billrow"), QStringLiteral("500"));
    EXPECT_EQ(sysValue("AcIDLength5"), QStringLiteral("3"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SystemConfigWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

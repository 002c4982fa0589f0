// The formula wizard: the calls its parameter dialogs write, and on each
// engine the account dialog building FS('1001',3,…) by picking the account
// through the account picker of the server's chart, the call then
// computed from the books.
#include "bills/BillFixture.h"

#include "report/engine/workbook/SheetBook.h"
#include "report/program/ClientLedger.h"
#include "report/program/FormulaWizard.h"
#include "report/program/ui/FormulaDialogs.h"
#include "report/program/ui/TFormExpCw.h"
#include "report/program/ui/TfmReportMain.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTableWidget>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::report;
using ledra::test::BillTest;

namespace {

TEST(FormulaWizardTexts, EachDialogWritesTheWholeCall)
{
    // Named periods become quoted codes, with the current month as an empty one. A plain month
    // number stays unquoted, and "ALL" and "m" are also accepted as typed.
    const std::pair<QString, QString> periods[] =
        {{"", "''"},        {"当前月", "''"}, {"当前上月", "'s'"}, {"关键字月", "'m'"}, {"关键字上月", "'m-1'"},
         {"全年", "'ALL'"}, {"ALL", "'ALL'"}, {"m", "'m'"},        {"9", "9"},          {"12", "12"}};
    for (const auto& [box, arg] : periods)
        EXPECT_EQ(wizardPeriodArgument(box), arg) << box.toStdString();

    AccountCallFields f{.account = QStringLiteral("1001"), .period = QStringLiteral("3"), .direction = QStringLiteral("借")};
    // "借" is written as 'D', "贷" as 'L' and "默认" as an empty argument. Kinds 6 and 46 have no
    // direction argument, so their calls are one shorter. The last argument is 1 with unposted
    // vouchers and 0 without. A quote inside a value is doubled, so D'1 becomes 'D''1'. Kinds 12
    // and 5 give no call at all.
    const std::tuple<int, const char*, const char*, bool, const char*> calls[] = {
        {1, "借", "", true, "FS('1001',3,'D','','','','','',1 )"},
        {1, "贷", "", false, "FS('1001',3,'L','','','','','',0 )"},
        {4, "默认", "", true, "QM('1001',3,'','','','','','',1 )"},
        {6, "借", "", true, "JE('1001',3,'','','','','',1 )"},
        {46, "借", "D'1", true, "LJE('1001',3,'D''1','','','','',1 )"},
        {12, "借", "", true, ""},
        {5, "借", "", true, ""},
    };
    // The account and period stay the same for all rows, while the other three fields are
    // overwritten on each pass because f is reused.
    for (const auto& [kind, direction, dept, unposted, expected] : calls) {
        f.direction = QString::fromUtf8(direction);
        f.department = QString::fromUtf8(dept);
        f.withUnposted = unposted;
        EXPECT_EQ(accountFunctionCall(kind, f), QString::fromUtf8(expected)) << kind;
    }
    EXPECT_EQ(exchangeRateCall(QStringLiteral("美元"), QStringLiteral("关键字月"), QStringLiteral("记账汇率")),
              QStringLiteral("HL('美元','m','记账汇率')"));
    // The item code goes in without quotes, unlike the currency name above, and "流出" is written as
    // 'L'.
    EXPECT_EQ(cashFlowCall(QStringLiteral("0101"), QStringLiteral("全年"), QStringLiteral("流出")), QStringLiteral("XJLL(0101,'ALL','L')"));
}

// Adds nothing to BillTest; it gives these parameterized tests a suite name of their own.
class FormulaWizard : public BillTest {};

TEST_P(FormulaWizard, TheAccountDialogBuildsFSByPickingTheAccount)
{
    TFormExpCw dialog(dm(), 1);
    EXPECT_EQ(dialog.periodBox()->currentText(), QStringLiteral("当前月"));
    EXPECT_EQ(dialog.directionBox()->currentText(), QStringLiteral("借"));
    dialog.accountBox()->setText(QStringLiteral("库存现金"));
    dialog.pick(0); // the picker takes the one account the text names and writes its code
    EXPECT_EQ(dialog.accountBox()->text(), QStringLiteral("1001"));
    // The month is typed into the box, not chosen from its list, and goes into the call as a bare
    // number.
    dialog.periodBox()->setEditText(QStringLiteral("3"));
    const QString call = dialog.call();
    EXPECT_EQ(call, QStringLiteral("FS('1001',3,'D','','','','','',1 )"));

    // The call computes: the same value as its short form.
    ClientLedger ledger(dm());
    // The book keeps only a pointer to the ledger, so the ledger is declared first and outlives
    // it.
    TlcSheetBook book;
    book.ledger = &ledger;
    // Comparing the two forms needs no fixed amount: the arguments left out must mean the same as
    // the empty ones and the final 1 written by the dialog.
    EXPECT_EQ(book.EvaluateFormula(call), book.EvaluateFormula(QStringLiteral("FS('1001',3,'D')")));
    dialog.unpostedBox()->setChecked(false);
    EXPECT_TRUE(dialog.call().endsWith(u",0 )"));

    // The net kinds have no direction box; the balances offer "默认".
    TFormExpCw je(dm(), 6);
    // isHidden is true only for a box hidden on purpose, so it works although the dialog is never
    // shown.
    EXPECT_TRUE(je.directionBox()->isHidden());
    TFormExpCw qm(dm(), 4);
    EXPECT_EQ(qm.directionBox()->currentText(), QStringLiteral("默认"));
}

TEST_P(FormulaWizard, TheRateAndCashFlowDialogsOfferTheServersCurrenciesAndItems)
{
    // The check on item 0199 guards both inserts, so a database that already has the item gets
    // neither row a second time.
    if (sqlValue(QStringLiteral("SELECT COUNT(*) FROM pz_ql_lx WHERE aCode = '0199'")).toInt() == 0) {
        sql(QStringLiteral("INSERT INTO pz_ql_lx (aCode, Name, Direction) VALUES ('0199', '收到的其他现金', '+')"));
        sql(QStringLiteral("INSERT INTO Pz_Wb (Wbid, Name, Flat) VALUES (77, '欧元', 2)"));
    }
    TFrmExpHL rate(dm());
    EXPECT_GE(rate.currencyBox()->findText(QStringLiteral("欧元")), 0);
    rate.currencyBox()->setCurrentIndex(rate.currencyBox()->findText(QStringLiteral("欧元")));
    rate.periodBox()->setCurrentIndex(rate.periodBox()->findText(QStringLiteral("关键字月")));
    rate.rateKindBox()->setCurrentIndex(1);
    EXPECT_EQ(rate.call(), QStringLiteral("HL('欧元','m','调整汇率')"));

    TFormStreamType picker(dm());
    // The row is searched by its code in column 1, so the test does not depend on the order or
    // number of other items. If the code is absent, row stays -1 and the assertion stops before a
    // missing item is read.
    int row = -1;
    for (int r = 0; r < picker.grid()->rowCount(); ++r)
        if (picker.grid()->item(r, 1)->text() == u"0199")
            row = r;
    ASSERT_GE(row, 0);
    // The item was stored with the direction "+", which the grid shows as "借".
    EXPECT_EQ(picker.grid()->item(row, 3)->text(), QStringLiteral("借"));
    picker.grid()->setCurrentCell(row, 1);
    TFormXJLL flow(dm());
    // chosenCode answers the code of the grid's current row, so the row has to be set before this.
    flow.itemBox()->setText(picker.chosenCode());
    flow.periodBox()->setCurrentIndex(flow.periodBox()->findText(QStringLiteral("全年")));
    EXPECT_EQ(flow.call(), QStringLiteral("XJLL(0199,'ALL','D')"));
}

TEST_P(FormulaWizard, TheStatusBarShowsTheCurrentAndTheLogInPeriods)
{
    TfmReportMain main(dm());
    main.UpdateStatusBar();
    QStringList texts;
    // The labels are looked up by type only, so all their texts are collected and the expected
    // ones searched among them.
    for (QLabel* l : main.statusBar()->findChildren<QLabel*>())
        texts << l->text();
    const QString period = QString::number(dm().GetAccPeriod());
    EXPECT_TRUE(texts.contains(QStringLiteral("当前期间：") + period)) << texts.join(u'|').toStdString();
    // The login period is worked out from the login date, while the current period comes from
    // GetAccPeriod. Each has its own label because the two can differ.
    EXPECT_TRUE(texts.contains(QStringLiteral("登录期间：") + QString::number(dm().GetPeriodOfDate(dm().login().LoginDateText))));
}

// Runs each TEST_P above once on SQLite and once on PostgreSQL. The labels become part of the test
// names, so they must differ between engines and hold only characters GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(Engines, FormulaWizard, testing::Values(test::TestEngine::Sqlite, test::TestEngine::Postgres),
                         [](const auto& info) { return std::string(test::engineLabel(info.param)); });

} // namespace

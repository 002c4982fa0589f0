// The income-tax settings against a real server on both engines: the
// window from the menu with its flags, threshold, save and closing
// question; the bracket window with its calculator, checked against the
// salary rows' own computation.
#include "PayrollClientFixture.h"
#include "basedata/BaseDataFixture.h"
#include "client/QuietDispatchHost.h"
#include "common/payroll/IncomeTax.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/payroll/TfrmPersonTaxSetup.h"
#include "session/AreaContext.h"
#include "session/dispatch/FunctionDispatcher.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace ledra::client {
void registerPayroll(EntryRegistry& registry);
}

using namespace ledra;
using namespace ledra::test;

namespace {

class TaxSetup : public PayrollClientTest {
protected:
    void SetUp() override
    {
        PayrollClientTest::SetUp();
        if (!client)
            return;
        run(QStringLiteral("INSERT INTO Z_Gz_xm (Id, Name, Type, State, Tax, OrderID) VALUES (4, '奖金', 'I', 'Enabled', 0, 4), "
                           "(5, '社保', 'D', 'Enabled', 0, 5)"));
        useWorkedBrackets();
    }
    payroll::TfrmPersonTaxSetup* openFromMenu()
    {
        return PayrollClientTest::openFromMenu<payroll::TfrmPersonTaxSetup>(QStringLiteral("个人所得税设置"), client::registerPayroll);
    }
    static QStringList column(const QTableWidget& grid, int c, int rows)
    {
        QStringList out;
        for (int r = 0; r < rows; ++r)
            out.append(grid.item(r, c) ? grid.item(r, c)->text() : QString());
        return out;
    }
};

} // namespace

TEST_P(TaxSetup, FlagsAndThresholdSavedAndTheClosingQuestion)
{
    payroll::TfrmPersonTaxSetup* window = openFromMenu();
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    EXPECT_EQ(window->edtTotal->text(), "1600");
    // Deductions first, the tax item never offered; at least 18 rows.
    EXPECT_EQ(window->MainGrid->rowCount(), 18);
    EXPECT_EQ(column(*window->MainGrid, 1, 5), (QStringList{"社保", "基本工资", "计件工资", "奖金", ""}));
    EXPECT_EQ(column(*window->MainGrid, 2, 4), (QStringList{"", "√", "√", ""}));

    // Space in the flag column toggles, a double click too; elsewhere nothing changes.
    window->MainGrid->setCurrentCell(0, 2);
    QTest::keyClick(window->MainGrid, Qt::Key_Space);
    window->MainGrid->setCurrentCell(1, 2);
    emit window->MainGrid->cellDoubleClicked(1, 2);
    window->MainGrid->setCurrentCell(3, 1);
    QTest::keyClick(window->MainGrid, Qt::Key_Return);
    window->MainGrid->setCurrentCell(6, 2); // no item
    QTest::keyClick(window->MainGrid, Qt::Key_Space);
    EXPECT_EQ(column(*window->MainGrid, 2, 4), (QStringList{"√", "", "√", ""}));
    window->edtTotal->setText(QStringLiteral("1600.456"));
    emit window->edtTotal->editingFinished();
    EXPECT_EQ(window->edtTotal->text(), "1600.46");

    window->btnSave->click();
    EXPECT_EQ(messages.last(), "个人所得税设置保存成功");
    EXPECT_FALSE(window->setup().changed());
    EXPECT_EQ(text(QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE SubName = 'TaxIniJe'")), "1600.46");
    EXPECT_EQ(text(QStringLiteral("SELECT Tax FROM Z_Gz_xm WHERE Name = '社保'")), "1");
    EXPECT_EQ(text(QStringLiteral("SELECT Tax FROM Z_Gz_xm WHERE Name = '基本工资'")), "0");
    EXPECT_EQ(text(QStringLiteral("SELECT Tax FROM Z_Gz_xm WHERE Id = 1")), "0");

    // Changed: Cancel keeps the window, Yes saves and closes.
    window->MainGrid->setCurrentCell(3, 2);
    QTest::keyClick(window->MainGrid, Qt::Key_Space);
    messages.answers = {forms::mrCancel};
    EXPECT_FALSE(window->close());
    EXPECT_EQ(messages.last(), "数据已改动，要保存吗？");
    messages.answers = {forms::mrYes};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(text(QStringLiteral("SELECT Tax FROM Z_Gz_xm WHERE Name = '奖金'")), "1");
}

// The calculator walks its own grid with reals; the salary rows use the
// exact computation: the two agree on the worked figures.
TEST_P(TaxSetup, TheBracketWindowAndItsCalculator)
{
    forms::FrameworkServices services(dm());
    payroll::TfrmPersonTaxRate window(services);
    EXPECT_EQ(window.lblTotal->text(), "起征金额:1600");
    ASSERT_EQ(window.MainGrid->rowCount(), 4);
    EXPECT_EQ(column(*window.MainGrid, 3, 4), (QStringList{"5%", "10%", "15%", "20%"}));
    EXPECT_EQ(column(*window.MainGrid, 2, 4), (QStringList{"500", "2000", "5000", "+∞"}));
    EXPECT_EQ(column(*window.MainGrid, 4, 4), (QStringList{"0", "25", "175", "625"}));

    QList<payroll::TaxBracket> brackets;
    const auto money = [](const char* text) { return *Decimal::parse(QString::fromLatin1(text)); };
    brackets.append({1, money("0"), money("500"), money("0.05"), money("0")});
    brackets.append({2, money("500"), money("2000"), money("0.1"), money("25")});
    brackets.append({3, money("2000"), money("5000"), money("0.15"), money("175")});
    brackets.append({4, money("5000"), money("20000"), money("0.2"), money("625")});
    const std::pair<const char*, const char*> cases[] = {
        {"1650", "个人所得税:0+((1650-1600-0)×0.05)=2.5 [1650]"},
        {"3600", "个人所得税:25+((3600-1600-500)×0.1)=175 [3600]"},
        {"3700", "个人所得税:175+((3700-1600-2000)×0.15)=190 [3700]"},
        {"100000", "个人所得税:625+((100000-1600-5000)×0.2)=19305 [100000]"},
    };
    for (const auto& [income, shown] : cases) {
        window.edtTax->setText(QString::fromLatin1(income));
        QTest::keyClick(window.edtTax, Qt::Key_Return);
        EXPECT_EQ(window.edtTax->text(), QString::fromUtf8(shown));
        const QString result = window.edtTax->text().section(u'=', 1).section(u' ', 0, 0);
        EXPECT_EQ(payroll::IncomeTaxOf(money(income), u"1600", brackets).normalized().toString(), result) << income;
    }
    // Enter again on a calculation's long text reads it as no number.
    QTest::keyClick(window.edtTax, Qt::Key_Return);
    EXPECT_EQ(window.edtTax->text(), "个人所得税: 0.00  [0]");
    // At most 20 characters are typed.
    window.edtTax->clear();
    QTest::keyClicks(window.edtTax, QStringLiteral("1234567890123456789012"));
    EXPECT_EQ(window.edtTax->text(), "12345678901234567890");
    // Below the threshold; Enter again on the message reads its leading text, no number.
    window.edtTax->setText(QStringLiteral("1000"));
    window.btnCal->click();
    EXPECT_EQ(window.edtTax->text(), "个人所得税: 0.00  [1000]");
    QTest::keyClick(window.edtTax, Qt::Key_Return);
    EXPECT_EQ(window.edtTax->text(), "个人所得税: 0.00  [0]");
}

INSTANTIATE_TEST_SUITE_P(Engines, TaxSetup, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

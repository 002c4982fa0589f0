// The employees' basic pay against a real server on both engines: the
// window from the menu, typing, toggling, saving only what changed, the
// closing question; the server's refusals of "P_GZ_UpdatePay".
#include "PayrollClientFixture.h"
#include "client/QuietDispatchHost.h"
#include "modules/payroll/TfrmSetPay.h"

#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace ledra::client {
void registerPayroll(EntryRegistry& registry);
}

using namespace ledra;
using namespace ledra::test;
using Column = payroll::TfrmSetPay::Column;

namespace {

class BasePay : public PayrollClientTest {
protected:
    void SetUp() override
    {
        PayrollClientTest::SetUp();
        if (!client)
            return;
        addEmployees();
        // A class of employees and one who left: neither is listed.
        run(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, child, aCode, wh_mc, Rec, deled) VALUES "
                           "('00009', '00000', 1, 1, '9', '车间', 9, 0), ('0000000004', '00000', 1, 0, '004', '王五', 4, 1)"));
    }
    payroll::TfrmSetPay* openFromMenu()
    {
        return PayrollClientTest::openFromMenu<payroll::TfrmSetPay>(QStringLiteral("基本工资录入"), client::registerPayroll);
    }
    QString employee(const QString& rec)
    {
        return text(QStringLiteral("SELECT Pay || '/' || ICBY || '/' || Gc_lx || '/' || Account FROM etion WHERE Rec = ") + rec);
    }
    static void type(QTableWidget& grid, int row, int column, const QString& value) { grid.item(row, column)->setText(value); }
};

} // namespace

TEST_P(BasePay, TypedAndToggledValuesAreSavedOnceAndTheClosingQuestion)
{
    payroll::TfrmSetPay* window = openFromMenu();
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    QTableWidget& grid = *window->MainGrid;
    // The manager, 张三 and 李四; at least 19 rows.
    ASSERT_EQ(window->basePay().employees().size(), 3);
    EXPECT_EQ(grid.rowCount(), 19);
    EXPECT_EQ(grid.item(1, Column::colName)->text(), "张三");
    EXPECT_EQ(grid.item(1, Column::colAccount)->text(), "6222-01");
    EXPECT_EQ(grid.item(1, Column::colPay)->text(), "0");
    EXPECT_EQ(grid.item(1, Column::colPaid)->text(), ""); // paid
    EXPECT_EQ(grid.item(1, Column::colType)->text(), ""); // not production staff
    EXPECT_FALSE(grid.item(1, Column::colName)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.item(5, Column::colPay)->flags() & Qt::ItemIsEditable); // no employee on the row

    // Typed pay: read as money; cut to 15 characters first; the parser stops at a separator.
    const std::pair<const char*, const char*> typed[] = {{"3000.456", "3000.46"},
                                                         {"  ", "0"},
                                                         {"1,500", "1"},
                                                         {"12345678901234567890", "123456789012345"}};
    for (const auto& [in, shown] : typed) {
        type(grid, 1, Column::colPay, QString::fromUtf8(in));
        EXPECT_EQ(grid.item(1, Column::colPay)->text(), QString::fromUtf8(shown)) << in;
    }
    type(grid, 1, Column::colPay, QStringLiteral("3000"));
    // Space stops 张三's pay; Enter makes 李四 production staff; a double click toggles back and forth.
    grid.setCurrentCell(1, Column::colPaid);
    QTest::keyClick(&grid, Qt::Key_Space);
    grid.setCurrentCell(2, Column::colType);
    QTest::keyClick(&grid, Qt::Key_Return);
    grid.setCurrentCell(2, Column::colPaid);
    emit grid.cellDoubleClicked(2, Column::colPaid);
    emit grid.cellDoubleClicked(2, Column::colPaid);
    EXPECT_EQ(grid.item(1, Column::colPaid)->text(), "√");
    EXPECT_EQ(grid.item(2, Column::colType)->text(), "√");
    EXPECT_EQ(grid.item(2, Column::colPaid)->text(), "");
    type(grid, 2, Column::colAccount, QStringLiteral("6222-02"));
    // Enter in the account column moves to the pay, from the pay to the first flag.
    grid.setCurrentCell(2, Column::colAccount);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.currentColumn(), Column::colPay);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.currentColumn(), Column::colPaid);

    window->BitBtn4->click();
    EXPECT_EQ(messages.last(), "基本工资数据保存成功");
    EXPECT_EQ(employee(QStringLiteral("2")), "30000000/0/1/6222-01");
    EXPECT_EQ(employee(QStringLiteral("3")), "0/1/0/6222-02");
    EXPECT_EQ(employee(QStringLiteral("1")), "0/1/1/");

    // A second save sends nothing: a value written meanwhile stays.
    run(QStringLiteral("UPDATE etion SET Pay = 10000 WHERE Rec = 2"));
    window->BitBtn4->click();
    EXPECT_EQ(messages.last(), "基本工资数据保存成功");
    EXPECT_EQ(employee(QStringLiteral("2")), "10000/0/1/6222-01");

    // Changed: Cancel keeps the window, Yes saves and closes.
    type(grid, 2, Column::colPay, QStringLiteral("2500.5"));
    messages.answers = {forms::mrCancel};
    EXPECT_FALSE(window->close());
    EXPECT_EQ(messages.last(), "数据已经被更改，是否保存？");
    messages.answers = {forms::mrYes};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(employee(QStringLiteral("3")), "25005000/1/0/6222-02");
}

TEST_P(BasePay, TheServerRefusesWhatIsNoEmployeeOrNoFlag)
{
    const QStringList names{QStringLiteral("@lID"), QStringLiteral("@nPay"), QStringLiteral("@lIncumbency"),
                            QStringLiteral("@ls_ProduceType"), QStringLiteral("@lAccount")};
    struct Case {
        const char* what;
        qint64 rec;
        double pay;
        int paid, type;
    };
    const Case refused[] = {{"no such record", 77, 100, 1, 1},    {"a class", 9, 100, 1, 1},
                            {"left the company", 4, 100, 1, 1},   {"a pay flag of 2", 2, 100, 2, 1},
                            {"a type flag of -1", 2, 100, 1, -1}, {"a negative pay", 2, -5, 1, 1}};
    for (const Case& c : refused) {
        EXPECT_EQ(dm().ExecProc(QStringLiteral("P_GZ_UpdatePay"), names, {c.rec, c.pay, c.paid, c.type, QStringLiteral("x")}, nullptr), -1)
            << c.what;
    }
    EXPECT_EQ(employee(QStringLiteral("2")), "0/1/1/6222-01");
    EXPECT_EQ(text(QStringLiteral("SELECT Pay || '/' || Account FROM etion WHERE Rec = 9")), "0/");
    EXPECT_EQ(dm().ExecProc(QStringLiteral("P_GZ_UpdatePay"), names, {2, 4321.987, 1, 0, QStringLiteral("6222-09")}, nullptr), 0);
    EXPECT_EQ(employee(QStringLiteral("2")), "43219900/1/0/6222-09");
}

INSTANTIATE_TEST_SUITE_P(Engines, BasePay, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

// The piece-work queries against a real server on both engines: the cross
// table of a month (amounts rounded before they add, hidden orders counted
// nowhere, the department filter without reading again, the column choice
// with its refusal) and the statistics per work kind and per work order.
#include "PayrollClientFixture.h"
#include "basedata/BaseDataFixture.h"
#include "modules/payroll/PieceWorkQueryWindows.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

// Seeds one month of piece-work for both tests: 张三 and 李四 hold records on two orders of the kind
// 裁剪, and 张三 one on the hidden order 扣眼 of 缝纫. SetUp writes the rows with plain SQL, so the
// windows are checked against known amounts and not against what another window saved. The static
// helpers turn a table into string lists, so that a whole row is compared at once.
class PieceWorkQuery : public PayrollClientTest {
protected:
    void SetUp() override
    {
        PayrollClientTest::SetUp();
        // Without a client there is nothing to take the rows, so the seeding is left out.
        if (!client)
            return;
        addEmployees();
        run(QStringLiteral("INSERT INTO Z_WKinds (id, dataid, name) VALUES (1, '01', '裁剪'), (2, '02', '缝纫')"));
        // Prices are whole numbers with eight decimals: 150000000 is 1.5. 口袋 gets neither a price
        // nor a record, so that a column of zeros is covered too, and 扣眼 is hidden by its dis_fs
        // of 1.
        run(QStringLiteral("INSERT INTO Z_Worder (id, dataid, name, pid, cost, dis_fs) VALUES (11, '0101', '领子', 1, 150000000, 0), "
                           "(12, '0102', '袖子', 1, 100000000, 0), (13, '0103', '口袋', 1, 0, 0), (21, '0201', '扣眼', 2, 0, 1)"));
        // 张三: 领子 1.234 and 2.006 (3.24 once each is rounded), 袖子 5, the hidden 扣眼 9 and
        // February's 领子 100; 李四: 袖子 7.5.
        const auto record = [this](const QString& who, const char* date, int order, qint64 qty, qint64 hundredths) {
            // The first arg call fills %1 and %2 together, and each later one fills the lowest
            // marker left. Both numbers are stored with eight decimals: a quantity of 3 becomes
            // 300000000, and 1234 in the last parameter becomes 123400000, which is 1.234.
            run(QStringLiteral("INSERT INTO Z_Gz_pce (zcid, Date, workoid, qty, total) VALUES ('%1', '%2', %3, %4, %5)")
                    .arg(who, QString::fromLatin1(date))
                    .arg(order)
                    .arg(qty * 100000000)
                    .arg(hundredths * 100000));
        };
        record(kEmployeeA, "2026-01-05", 11, 1, 1234);
        record(kEmployeeA, "2026-01-06", 11, 1, 2006);
        record(kEmployeeA, "2026-01-07", 12, 3, 5000);
        record(kEmployeeA, "2026-01-08", 21, 2, 9000);
        record(kEmployeeA, "2026-02-01", 11, 9, 100000);
        record(kEmployeeB, "2026-01-09", 12, 5, 7500);
    }
    // A cell without an item gives a null string, which compares equal to "", so the expected rows
    // write both cases as "".
    static QStringList row(const QTableWidget& grid, int r)
    {
        QStringList out;
        for (int c = 0; c < grid.columnCount(); ++c)
            out.append(grid.item(r, c) ? grid.item(r, c)->text() : QString());
        return out;
    }
    static QStringList headings(const QTableWidget& grid)
    {
        QStringList out;
        for (int c = 0; c < grid.columnCount(); ++c)
            out.append(grid.horizontalHeaderItem(c) ? grid.horizontalHeaderItem(c)->text() : QString());
        return out;
    }
    // Both days are given because the window takes its range from them: the record of 2026-02-01
    // has to stay out of every sum.
    payroll::PayMonth january() const { return {1, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31")}; }
};

} // namespace

TEST_P(PieceWorkQuery, TheCrossTableOfAMonthItsFilterAndItsColumns)
{
    // The department's name is read from the database, so the expected rows follow whatever the
    // fixture calls it.
    const QString d1 = text(QStringLiteral("SELECT wh_mc FROM department WHERE dataid = '") + acct::kD1 + QStringLiteral("'"));
    payroll::TWorkOIdQuery window(dm(), 2026, january());
    // The reference is kept for the whole test, so each rebuild of the table has to fill this same
    // widget.
    const QTableWidget& grid = *window.MainGrid;
    EXPECT_EQ(window.lblDate->text(), "统计期间:2026年1月");
    // Each shown order has a column headed by its kind and its name. 扣眼 is the only order of 缝纫,
    // so while it is hidden no heading names that kind.
    EXPECT_EQ(headings(grid),
              (QStringList{"序号", "职员编号", "职员姓名", "所属部门", "裁剪 - 领子", "裁剪 - 袖子", "裁剪 - 口袋", "计件工资合计"}));
    ASSERT_EQ(grid.rowCount(), 4); // the manager, 张三, 李四 and the totals
    EXPECT_EQ(row(grid, 0), (QStringList{"1", "001", "管理员", "其它", "0", "0", "0", "0"}));
    // 领子 is 1.23 + 2.01 = 3.24, and with 袖子 5 the row comes to 8.24. The 9 of the hidden 扣眼 is
    // missing from the row total as well, not just from the columns.
    EXPECT_EQ(row(grid, 1), (QStringList{"2", "002", "张三", d1, "3.24", "5", "0", "8.24"}));
    EXPECT_EQ(row(grid, 2), (QStringList{"3", "003", "李四", "其它", "0", "7.5", "0", "7.5"}));
    // The totals add down the columns: 袖子 is 5 + 7.5 = 12.5, and 3.24 + 12.5 = 15.74.
    EXPECT_EQ(row(grid, 3), (QStringList{"", "", "合 计", "", "3.24", "12.5", "0", "15.74"}));

    // The filter rebuilds from what was read: a record added meanwhile does not show.
    run(QStringLiteral("INSERT INTO Z_Gz_pce (zcid, Date, workoid, qty, total) VALUES ('%1', '2026-01-10', 11, 0, 100000000)")
            .arg(kEmployeeA));
    // Set inside the first dialog and used by the second, so it has to live outside both handlers.
    int other = -1;
    // The handler is set before the click, because the click returns only once the dialog has been
    // closed.
    whenModal<payroll::TDepSelect>([&](payroll::TDepSelect& d) {
        const int rows = d.MainGrid->rowCount(); // the leaf departments, 其 它, 全 部
        ASSERT_GE(rows, 3);
        EXPECT_EQ(d.MainGrid->item(rows - 2, 2)->text(), "其 它");
        EXPECT_EQ(d.MainGrid->item(rows - 1, 2)->text(), "全 部");
        other = rows - 2;
        // The row is looked up by the department's name, since its place depends on which
        // departments the fixture holds.
        for (int r = 0; r < rows; ++r)
            if (d.MainGrid->item(r, 2)->text() == d1)
                d.MainGrid->setCurrentCell(r, 1);
        d.btnOK->click();
    });
    window.btnFilterClick();
    ASSERT_EQ(grid.rowCount(), 2);
    // The rows are numbered anew under the filter, so 张三 is now 1. His 领子 is still 3.24: the 1.00
    // inserted above would have made it 4.24.
    EXPECT_EQ(row(grid, 0), (QStringList{"1", "002", "张三", d1, "3.24", "5", "0", "8.24"}));
    whenModal<payroll::TDepSelect>([&](payroll::TDepSelect& d) {
        d.MainGrid->setCurrentCell(other, 1);
        d.btnOK->click();
    });
    window.btnFilterClick();
    ASSERT_EQ(grid.rowCount(), 3); // employees without a department, and the totals
    // What remains is the manager with nothing and 李四 with 7.5, so the totals are his alone.
    EXPECT_EQ(row(grid, 2), (QStringList{"", "", "合 计", "", "0", "7.5", "0", "7.5"}));
    whenModal<payroll::TDepSelect>([](payroll::TDepSelect& d) { d.btnCancel->click(); });
    window.btnFilterClick();
    EXPECT_EQ(grid.rowCount(), 3); // nothing picked: unchanged

    // The column choice: hiding every order is refused; showing 扣眼 reads again.
    whenModal<payroll::TWorkOId_DisplaySelect>([this](payroll::TWorkOId_DisplaySelect& d) {
        // All four orders are listed here, the hidden one too, or it could not be shown again.
        ASSERT_EQ(d.MainGrid->rowCount(), 4);
        int buttonhole = -1;
        for (int r = 0; r < 4; ++r) {
            // A click on column 3 switches the mark, so clicking just the marked rows leaves no
            // order shown.
            if (d.MainGrid->item(r, 3)->text() == u"√")
                emit d.MainGrid->cellClicked(r, 3);
            if (d.MainGrid->item(r, 2)->text() == u"扣眼")
                buttonhole = r;
        }
        d.btnOkClick();
        EXPECT_EQ(messages.last(), "不能让所有的工序项目都不显示。");
        ASSERT_TRUE(d.isVisible());
        // The refusal leaves the dialog open, so it has to be cancelled for btnColumnsClick to
        // return.
        d.btnCancel->click();
        (void)buttonhole;
    });
    window.btnColumnsClick();
    // The refused choice wrote nothing: 领子, 袖子 and 口袋 are still shown.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Z_Worder WHERE dis_fs = 0")), "3");
    whenModal<payroll::TWorkOId_DisplaySelect>([](payroll::TWorkOId_DisplaySelect& d) {
        for (int r = 0; r < d.MainGrid->rowCount(); ++r)
            if (d.MainGrid->item(r, 2)->text() == u"扣眼")
                emit d.MainGrid->cellClicked(r, 3);
        d.btnOkClick();
    });
    window.btnColumnsClick();
    EXPECT_EQ(text(QStringLiteral("SELECT dis_fs FROM Z_Worder WHERE id = 21")), "0") << messages.all().toStdString();
    // Four leading columns and the three orders of 裁剪 take 0 to 6, so 扣眼 lands at 7 and the total
    // moves to 8.
    EXPECT_EQ(headings(grid).at(7), "缝纫 - 扣眼");
    // 4.24 + 5 + 0 + 9 = 18.24. 张三 stands at row 1 again with the number 2, so reading again has
    // also dropped the filter on employees without a department.
    EXPECT_EQ(row(grid, 1), (QStringList{"2", "002", "张三", d1, "4.24", "5", "0", "9", "18.24"})); // read again: 1 more for 领子
}

TEST_P(PieceWorkQuery, StatisticsPerKindAndPerOrderOfAMonth)
{
    payroll::TFrmGZWorksCountNew window(dm());
    ASSERT_TRUE(window.chooseMonth(1));
    EXPECT_EQ(window.lblMonth->text(), "会计期间：1月      ");
    const QTableWidget& grid = *window.MainGrid;
    ASSERT_EQ(grid.rowCount(), 3);
    // Only the first four columns are compared. The amount is the cross table's total for 裁剪, 3.24
    // + 12.5.
    EXPECT_EQ(row(grid, 0).mid(0, 4), (QStringList{"1", "裁剪", "2", "15.74"}));
    // A hidden order does count here: the 9 is 扣眼, which the cross table leaves out until its
    // column is shown. The sum below is therefore 15.74 + 9 = 24.74.
    EXPECT_EQ(row(grid, 1).mid(0, 4), (QStringList{"2", "缝纫", "1", "9"}));
    EXPECT_EQ(row(grid, 2).mid(0, 4), (QStringList{"", "合计", "3", "24.74"}));

    // A month before the opening period is refused and the month shown stays.
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2' WHERE SubName = 'OpenPeriod'"));
    EXPECT_FALSE(window.chooseMonth(1));
    EXPECT_EQ(messages.last(), "不能选择开账月份前的月份！");
    EXPECT_EQ(window.month(), 1);

    // The detail window is given its kind and month directly and still shows January, although the
    // opening period is now 2.
    payroll::TFrmGZWorkODetailNew detail(dm(), QStringLiteral("1"), QStringLiteral("裁剪"), 1);
    EXPECT_EQ(detail.lblKind->text(), "    工种名称：裁剪");
    const QTableWidget& orders = *detail.MainGrid;
    ASSERT_EQ(orders.rowCount(), 4);
    // The quantity is 1 + 1 and the amount is the sum of the records, 3.24. It is not worked out
    // again from the price, which would give 2 × 1.5 = 3.
    EXPECT_EQ(row(orders, 0), (QStringList{"1", "0101", "领子", "2", "1.5", "3.24"}));
    // Both employees' records go into one line: quantity 3 + 5 and amount 5 + 7.5.
    EXPECT_EQ(row(orders, 1), (QStringList{"2", "0102", "袖子", "8", "1", "12.5"}));
    EXPECT_EQ(row(orders, 2), (QStringList{"3", "0103", "口袋", "0", "0", "0"}));
    EXPECT_EQ(row(orders, 3), (QStringList{"", "合计", "", "10", "", "15.74"}));
    // Setting the box rebuilds the table at once: 口袋 goes, and the two orders with records and the
    // totals stay.
    detail.cbWithoutEmpty->setChecked(true);
    ASSERT_EQ(orders.rowCount(), 3);
    EXPECT_EQ(row(orders, 1).at(2), "袖子");

    // The server's refusals: no such month or kind.
    client::ClientDataSet rows(QStringLiteral("rows"));
    forms::FrameworkServices services(dm());
    // A refusal shows as -1 from the call itself, which sets it apart from a month that merely has
    // no rows.
    EXPECT_EQ(services.ServerOpenProc(QStringLiteral("Z_HQ_gxtj"), {QStringLiteral("@prm_Period")}, {13}, rows), -1);
    EXPECT_EQ(services.ServerOpenProc(QStringLiteral("Z_HQ_gzmxtj"),
                                      {QStringLiteral("@prm_Period"), QStringLiteral("@prm_Gzid"), QStringLiteral("@prm_Filter")},
                                      {1, 99, 0}, rows),
              -1);
}

// Each test runs once per engine, so the expected texts have to be the same on both.
INSTANTIATE_TEST_SUITE_P(Engines, PieceWorkQuery, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

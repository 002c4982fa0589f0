// The pay sheet and the pay slips against a real server on both engines: the month as stored
// (the stored tax, not the brackets'), the departments with their sub-departments, the drill
// down and the way back up.
#include "PayrollClientFixture.h"
#include "modules/payroll/TFrmGZQueryData.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

class PaySheet : public PayrollClientTest {
protected:
    void SetUp() override
    {
        PayrollClientTest::SetUp();
        if (!client)
            return;
        addEmployees();
        // 销售部 (D1) with its group 华东组, where 张三 works; 李四 has no department.
        run(QStringLiteral("UPDATE department SET child = 1 WHERE dataid = '%1'").arg(acct::kD1));
        run(QStringLiteral("INSERT INTO department (dataid, Pid, Lel, ACode, wh_mc) VALUES ('%1', '%2', 2, 'D11', '华东组')")
                .arg(kGroup, acct::kD1));
        run(QStringLiteral("UPDATE etion SET Department = '%1' WHERE dataid = '%2'").arg(kGroup, kEmployeeA));
        run(QStringLiteral("INSERT INTO Z_Gz_xm (Id, Name, Type, State, Tax, OrderID) VALUES (4, '社保', 'D', 'Enabled', 0, 4)"));
        // January as saved: 张三 5000 with 800 withheld and a stored tax of 100, 李四 3000.
        run(QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) VALUES (2, 2, '2026-01-01', 50000000, 2), "
                           "(2, 4, '2026-01-01', 8000000, 4), (2, 1, '2026-01-01', 1000000, 1), (3, 2, '2026-01-01', 30000000, 2), "
                           "(-100, -100, '2026-01-01', 71000000, 0)"));
    }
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
            out.append(grid.horizontalHeaderItem(c)->text());
        return out;
    }
    const QString kGroup = acct::kD1 + QStringLiteral("00001");
};

} // namespace

TEST_P(PaySheet, TheMonthAsStoredByEmployeeAndByDepartment)
{
    // Freed when it closes.
    auto& window = *new payroll::TFrmGZQueryData(dm(), payroll::TFrmGZQueryData::PaySheetKind);
    ASSERT_TRUE(window.choose(1)) << messages.all().toStdString();
    EXPECT_EQ(window.Label_Main->text(), "工资发放表");
    const QStringList items = headings(*window.MainGrid).mid(5, 4);
    EXPECT_EQ(items, (QStringList{"基本工资", "计件工资", "个人所得税", "社保"}));
    EXPECT_EQ(headings(*window.MainGrid).mid(9), (QStringList{"应发合计", "应扣合计", "含税合计", "实发合计"}));
    // The stored tax of 100 stands, whatever the brackets say: 含税合计 = 实发合计 + tax.
    EXPECT_EQ(row(*window.MainGrid, 0).mid(3), (QStringList{"张三", "6222-01", "5000", "0", "100", "800", "5000", "900", "4200", "4100"}));
    EXPECT_EQ(row(*window.MainGrid, 1).mid(3), (QStringList{"李四", "", "3000", "0", "0", "0", "3000", "0", "3000", "3000"}));
    EXPECT_EQ(row(*window.MainGrid, 2).mid(5), (QStringList{"8000", "0", "100", "800", "8000", "900", "7200", "7100"}));

    // By department: 销售部 with its group; 李四 is in none.
    window.AcQueryDep->trigger();
    EXPECT_FALSE(window.MainGrid2->isHidden());
    EXPECT_EQ(window.AcQueryDep->text(), "按人员查看(&D)");
    ASSERT_EQ(window.MainGrid2->rowCount(), 2) << "销售部 and the totals row";
    EXPECT_EQ(row(*window.MainGrid2, 0), (QStringList{"1", "D1", "销售部", "5000", "0", "100", "800", "5000", "900", "4200", "4100"}));
    EXPECT_EQ(row(*window.MainGrid2, 1).mid(2), (QStringList{"合    计", "5000", "0", "100", "800", "5000", "900", "4200", "4100"}));

    // Down into 销售部; 华东组 has no sub-departments; 退出 goes up first, then closes.
    window.MainGrid2DblClick(0);
    ASSERT_EQ(window.MainGrid2->rowCount(), 2);
    EXPECT_EQ(row(*window.MainGrid2, 0).mid(1, 3), (QStringList{"D11", "华东组", "5000"}));
    window.MainGrid2DblClick(0);
    EXPECT_EQ(window.sheet().parent(), kGroup.left(10)) << "no level below 华东组";
    window.show();
    window.AcExit->trigger();
    EXPECT_EQ(window.sheet().parent(), "00000");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(row(*window.MainGrid2, 0).at(2), "销售部");
    QPointer<payroll::TFrmGZQueryData> guard(&window);
    window.AcExit->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_P(PaySheet, PaySlipsOfferNoDepartmentsAndCloseAtOnce)
{
    auto* window = new payroll::TFrmGZQueryData(dm(), payroll::TFrmGZQueryData::PaySlipsKind);
    ASSERT_TRUE(window->choose(1));
    EXPECT_EQ(window->Label_Main->text(), "打印工资条");
    EXPECT_FALSE(window->AcQueryDep->isEnabled());
    window->AcQueryDep->trigger();
    EXPECT_TRUE(window->MainGrid2->isHidden());
    QPointer<payroll::TFrmGZQueryData> guard(window);
    window->show();
    window->AcExit->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "closed and freed at once";
}

INSTANTIATE_TEST_SUITE_P(Engines, PaySheet, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

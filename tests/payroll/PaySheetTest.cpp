// The pay sheet and the pay slips against a real server on both engines: the month as stored
// (the stored tax, not the brackets'), the departments with their sub-departments, the drill
// down and the way back up.
#include "PayrollClientFixture.h"
#include "controls/grid/ColForm.h"
#include "controls/grid/GeneralGrid.h"
#include "controls/grid/model/XtConfigFile.h"
#include "modules/payroll/TFrmGZQueryData.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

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
    // The cells of the grid's row r as shown (0 the first row under the headings).
    static QStringList row(const controls::TGeneralGrid& grid, int r)
    {
        QStringList out;
        for (int c = 0; c < grid.Model().ColCount(); ++c)
            out.append(grid.Model().ViewText(r + 1, c));
        return out;
    }
    static QStringList headings(const controls::TGeneralGrid& grid) { return row(grid, -1); }
    // The rows shown under the headings, the totals row among them.
    static int rowCount(const controls::TGeneralGrid& grid) { return grid.Model().RowCount() - 1; }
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
    // The stored tax of 100 stands, whatever the brackets say: 含税合计 = 实发合计 + tax. The list
    // grid leaves a zero amount blank; its own totals row follows the rows.
    EXPECT_EQ(row(*window.MainGrid, 0).mid(3), (QStringList{"张三", "6222-01", "5000", "", "100", "800", "5000", "900", "4200", "4100"}));
    EXPECT_EQ(row(*window.MainGrid, 1).mid(3), (QStringList{"李四", "", "3000", "", "", "", "3000", "", "3000", "3000"}));
    ASSERT_EQ(rowCount(*window.MainGrid), 3);
    EXPECT_EQ(row(*window.MainGrid, 2).mid(1), (QStringList{"合计", "", "", "", "8000", "", "100", "800", "8000", "900", "7200", "7100"}));

    // By department: 销售部 with its group; 李四 is in none.
    window.AcQueryDep->trigger();
    EXPECT_FALSE(window.MainGrid2->isHidden());
    EXPECT_EQ(window.AcQueryDep->text(), "按人员查看(&D)");
    ASSERT_EQ(rowCount(*window.MainGrid2), 2) << "销售部 and the totals row";
    // "1..": a department with sub-departments.
    EXPECT_EQ(row(*window.MainGrid2, 0), (QStringList{"1..", "D1", "销售部", "5000", "", "100", "800", "5000", "900", "4200", "4100"}));
    EXPECT_EQ(row(*window.MainGrid2, 1).mid(1), (QStringList{"合计", "", "5000", "", "100", "800", "5000", "900", "4200", "4100"}));

    // Down into 销售部; 华东组 has no sub-departments; 退出 goes up first, then closes.
    window.MainGrid2DblClick(0);
    ASSERT_EQ(rowCount(*window.MainGrid2), 2);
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

// A month of twenty items: every item a money column of its own (more columns than a text list
// carries), summed into the row's totals and the grid's totals row. "配置" filters and locates
// the employees, and a column hidden there stays hidden when the pay sheet opens again, the pay
// slips keeping their own layout; printing hands the grid as shown.
TEST_P(PaySheet, TwentyItemsTheConfigMenuAndTheLayoutsByKind)
{
    // No layout kept from a test before (the grids' layouts share one file of the data folder).
    QFile::remove(controls::XtConfigFile::defaultPath());
    for (int id = 5; id <= 20; ++id)
        run(QStringLiteral("INSERT INTO Z_Gz_xm (Id, Name, Type, State, Tax, OrderID) VALUES (%1, '项目%1', 'I', 'Enabled', 0, %1)")
                .arg(id));
    run(QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) VALUES (2, 20, '2026-01-01', 1230000, 20), "
                       "(3, 12, '2026-01-01', 100000, 12)"));
    const auto choose = [](QToolButton* config, const QString& caption) {
        ASSERT_NE(config->menu(), nullptr);
        for (QAction* a : config->menu()->actions())
            if (a->text() == caption)
                a->trigger();
    };
    const auto open = [this](payroll::TFrmGZQueryData::Kind kind) {
        auto* window = new payroll::TFrmGZQueryData(dm(), kind);
        EXPECT_TRUE(window->choose(1)) << messages.all().toStdString();
        window->show();
        return window;
    };
    auto* window = open(payroll::TFrmGZQueryData::PaySheetKind);
    const QStringList heads = headings(*window->MainGrid);
    ASSERT_EQ(heads.size(), 1 + 4 + 20 + 4) << heads.join(u',').toStdString();
    EXPECT_EQ(heads.mid(5, 4), (QStringList{"基本工资", "计件工资", "个人所得税", "社保"}));
    EXPECT_EQ(heads.at(24), "项目20");
    EXPECT_EQ(heads.mid(25), (QStringList{"应发合计", "应扣合计", "含税合计", "实发合计"}));
    EXPECT_EQ(row(*window->MainGrid, 0).at(24), "123");
    EXPECT_EQ(row(*window->MainGrid, 0).mid(25), (QStringList{"5123", "900", "4323", "4223"}));
    EXPECT_EQ(row(*window->MainGrid, 1).at(16), "10") << "项目12";
    EXPECT_EQ(row(*window->MainGrid, 1).mid(25), (QStringList{"3010", "", "3010", "3010"}));
    EXPECT_EQ(row(*window->MainGrid, 2).mid(24), (QStringList{"123", "8133", "900", "7333", "7233"}));
    EXPECT_EQ(row(*window->MainGrid2, 0).mid(22), (QStringList{"123", "5123", "900", "4323", "4223"})) << "the department's sums";

    using controls::Tcolform;
    window->MainGrid->ExecDialog = [](Tcolform& d) {
        d.cbxfilter->setCurrentIndex(d.cbxfilter->findText(QStringLiteral("职员姓名")));
        d.editfilter->setText(QStringLiteral("李四"));
        d.bbfilter->click();
        return 1;
    };
    choose(window->btnConfig, QStringLiteral("筛选"));
    ASSERT_EQ(rowCount(*window->MainGrid), 2) << "李四 and the totals row";
    EXPECT_EQ(row(*window->MainGrid, 0).at(3), "李四");
    window->MainGrid->ExecDialog = [](Tcolform& d) {
        d.cbxfilter->setCurrentIndex(0);
        d.editfilter->clear();
        d.bbfilter->click();
        return 1;
    };
    choose(window->btnConfig, QStringLiteral("筛选"));
    ASSERT_EQ(rowCount(*window->MainGrid), 3) << "every row again";
    window->MainGrid->ExecDialog = [](Tcolform& d) {
        d.cbxlocate->setCurrentIndex(d.cbxlocate->findText(QStringLiteral("职员姓名")));
        d.rgp1->SetItemIndex(0);
        d.editlocate->setText(QStringLiteral("李四"));
        d.bbFind->click();
        return 1;
    };
    choose(window->btnConfig, QStringLiteral("定位"));
    EXPECT_EQ(window->MainGrid->GetCurrentRow(), 2) << "李四's row found";

    window->MainGrid->ExecDialog = [](Tcolform& d) {
        for (int r = 0; r < d.Gridcol->rowCount(); ++r)
            for (int c = 0; c < d.Gridcol->columnCount(); ++c)
                if (d.Gridcol->item(r, c) && d.Gridcol->item(r, c)->text() == u"银行账号")
                    d.Gridcol->setCurrentCell(r, c);
        d.btnchange->click();
        d.BitBtn1->click();
        return 1;
    };
    choose(window->btnConfig, QStringLiteral("列配置"));
    EXPECT_FALSE(headings(*window->MainGrid).contains("银行账号"));
    {
        PrintSeen seen;
        window->AcPrintpay->trigger();
        EXPECT_EQ(seen.printed, 1);
        // The list grid prints its definitions: every item's column with the employees' values.
        const DataPacket& body = forms::PrintBodyData();
        int column = -1;
        for (int f = 0; f < body.fieldCount(); ++f)
            if (body.fields().at(f).name == u"项目20")
                column = f;
        ASSERT_GE(column, 0);
        ASSERT_GE(body.rowCount(), 2);
        EXPECT_EQ(body.value(0, column).toString(), "123");
    }
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    window = open(payroll::TFrmGZQueryData::PaySheetKind);
    EXPECT_FALSE(headings(*window->MainGrid).contains("银行账号")) << "the pay sheet's layout kept";
    EXPECT_EQ(rowCount(*window->MainGrid), 3);
    window->close();
    window = open(payroll::TFrmGZQueryData::PaySlipsKind);
    EXPECT_TRUE(headings(*window->MainGrid).contains("银行账号")) << "the pay slips keep a layout of their own";
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANTIATE_TEST_SUITE_P(Engines, PaySheet, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

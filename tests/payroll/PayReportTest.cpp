// The employee pay report, its list and its detail against a real server on
// both engines: a level of the employee tree with class rows summing every
// employee below them, piece-work added to the stored 计件工资, rows of item
// -1 (the older form's basic pay) in 基本工资, the tax in 含税合计; going down, the department view, the
// conditions and their refusals, the flat list and the month-by-month detail.
#include "PayrollClientFixture.h"
#include "basedata/BaseDataFixture.h"
#include "modules/payroll/PayReportWindows.h"

#include <QtWidgets/QComboBox>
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

const QString kClass = QStringLiteral("0000000009");
const QString kEmployeeC = QStringLiteral("000000000900001");
const QString kSubClass = QStringLiteral("000000000900002");
const QString kEmployeeD = QStringLiteral("00000000090000200001");

class PayReport : public PayrollClientTest {
protected:
    void SetUp() override
    {
        PayrollClientTest::SetUp();
        if (!client)
            return;
        addEmployees();
        // The class 车间 with 丙 and the sub-class 二组 holding 丁.
        run(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, child, aCode, wh_mc, Rec, Department) VALUES "
                           "('%1', '00000', 1, 2, '9', '车间', 4, ''), ('%2', '%1', 2, 0, '901', '丙', 5, '%5'), "
                           "('%3', '%1', 2, 1, '902', '二组', 7, ''), ('%4', '%3', 3, 0, '9021', '丁', 6, '')")
                .arg(kClass, kEmployeeC, kSubClass, kEmployeeD, acct::kD1));
        run(QStringLiteral("INSERT INTO Z_Gz_xm (Id, Name, Type, State, Tax, OrderID) VALUES (4, '奖金', 'I', 'Enabled', 0, 4), "
                           "(5, '社保', 'D', 'Enabled', 0, 5), (6, '停用', 'I', 'UnEnabled', 0, 6)"));
        const auto stored = [this](int rec, int item, const char* date, int yuan) {
            run(QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) VALUES (%1, %2, '%3', %4, %2)")
                    .arg(rec)
                    .arg(item)
                    .arg(QString::fromLatin1(date))
                    .arg(qint64(yuan) * 10000));
        };
        // 张三 in January: 基本工资 3000, 计件工资 600, 奖金 500, 社保 200, tax 155; in February 基本工资 3000.
        for (const auto& [item, yuan] : {std::pair{2, 3000}, {3, 600}, {4, 500}, {5, 200}, {1, 155}, {6, 77}})
            stored(2, item, "2026-01-01", yuan);
        stored(2, 2, "2026-02-01", 3000);
        stored(5, 2, "2026-01-01", 2000); // 丙
        stored(5, 1, "2026-01-01", 10);
        stored(5, -1, "2026-01-01", 999);       // the older form's basic pay: counted in 基本工资
        stored(6, 2, "2026-01-01", 1000);       // 丁
        stored(-400, -400, "2026-01-01", 8000); // a month marker
        run(QStringLiteral("INSERT INTO Z_Gz_pce (zcid, Date, workoid, qty, total) VALUES ('%1', '2026-01-05', 1, 0, 5000000000), "
                           "('%2', '2026-01-06', 1, 0, 2000000000)")
                .arg(kEmployeeA, kEmployeeD));
    }
    static QStringList row(const QTableWidget& grid, int r)
    {
        QStringList out;
        for (int c = 0; c < grid.columnCount(); ++c)
            out.append(grid.item(r, c) ? grid.item(r, c)->text() : QString());
        return out;
    }
    // The January report from the menu; the conditions' dialog answered by `act`.
    payroll::TfrmPayReport* open(std::function<void(payroll::TfrmPayReportQuery&)> act)
    {
        whenModal<payroll::TfrmPayReportQuery>(std::move(act));
        return openFromMenu<payroll::TfrmPayReport>(QStringLiteral("职员工资报表"), client::registerPayroll);
    }
    static void months(payroll::TfrmPayReportQuery& d, int from, int to)
    {
        d.cbMonth1->setCurrentIndex(from - 1);
        d.cbMonth2->setCurrentIndex(to - 1);
    }
};

} // namespace

TEST_P(PayReport, ALevelOfTheTreeWithItsClassRowsGoingDownAndTheDepartmentView)
{
    payroll::TfrmPayReport* window = open([](payroll::TfrmPayReportQuery& d) {
        months(d, 3, 1);
        d.btnOK->click(); // refused: the dialog stays
        months(d, 1, 1);
        d.btnOK->click();
    });
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    EXPECT_TRUE(messages.contains(u"开始时间大于结束时间，请修改。"));
    const QTableWidget& grid = *window->MainGrid;
    QStringList headings;
    for (int c = 5; c < grid.columnCount(); ++c)
        headings.append(grid.horizontalHeaderItem(c)->text());
    EXPECT_EQ(headings,
              (QStringList{"基本工资", "计件工资", "奖金", "应发合计", "个人所得税", "社保", "应扣合计", "实发合计", "含税合计"}));
    EXPECT_EQ(grid.rowCount(), 28);
    EXPECT_EQ(window->lblDate->text(), QStringLiteral("统计时间:从%1年1月 到 %1年1月").arg(window->services().GetLoginDate().year()));
    EXPECT_EQ(window->lblPar->text(), "职员分类:全部");
    EXPECT_EQ(row(grid, 1).mid(2),
              (QStringList{"002", "张三", "6222-01", "3000", "650", "500", "4150", "155", "200", "355", "3795", "3950"}));
    EXPECT_EQ(row(grid, 3).mid(0, 4), (QStringList{"4..", "其它", "9", "车间"}));
    // 丙's 999 of the older form counts in 基本工资 beside the 2000 stored there.
    EXPECT_EQ(row(grid, 3).mid(5), (QStringList{"3999", "20", "0", "4019", "10", "0", "10", "4009", "4019"}));
    EXPECT_EQ(row(grid, 4),
              (QStringList{"", "合计:", "4条记录", "", "", "6999", "670", "500", "8169", "165", "200", "365", "7804", "7969"}));

    // 个人明细 on a class row, 列表 from a level with classes.
    window->MainGrid->setCurrentCell(3, 0);
    window->btnDetailClick();
    EXPECT_EQ(messages.last(), "请选择一个具体的职员。");
    window->btnListClick();
    payroll::TfrmPayReportList* list = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<payroll::TfrmPayReportList*>(w); found && found->isVisible())
            list = found;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->sums().rows().size(), 5); // every employee below the root, by id
    EXPECT_EQ(row(*list->MainGrid, 4).mid(2, 2), (QStringList{"9021", "丁"}));
    EXPECT_EQ(row(*list->MainGrid, 5).mid(1, 2), (QStringList{"合计:", "5条记录"}));
    EXPECT_EQ(row(*list->MainGrid, 5).at(8), "8169");
    list->close();

    // The department view: the class counts under its own department.
    window->btnDepClick();
    ASSERT_TRUE(window->DepGrid->isVisible());
    EXPECT_FALSE(window->btnQuery->isEnabled());
    const QString d1 = text(QStringLiteral("SELECT wh_mc FROM department WHERE dataid = '") + acct::kD1 + QStringLiteral("'"));
    EXPECT_EQ(row(*window->DepGrid, 0).mid(0, 2), (QStringList{"1", "其它"}));
    EXPECT_EQ(row(*window->DepGrid, 0).at(5), "4019");
    EXPECT_EQ(row(*window->DepGrid, 1).mid(0, 2), (QStringList{"2", d1}));
    EXPECT_EQ(row(*window->DepGrid, 2).at(5), "8169");
    window->btnExitClick(); // leaves the department view
    EXPECT_FALSE(window->DepGrid->isVisible());
    EXPECT_TRUE(window->btnQuery->isEnabled());

    // Down into the class, then into its sub-class; 退出 steps back up.
    window->goDown(3);
    EXPECT_EQ(window->lblPar->text(), "职员分类:车间");
    ASSERT_EQ(window->sums().rows().size(), 2);
    EXPECT_EQ(row(grid, 0).mid(2), (QStringList{"901", "丙", "", "2999", "0", "0", "2999", "10", "0", "10", "2989", "2999"}));
    EXPECT_EQ(row(grid, 1).mid(0, 1), (QStringList{"2.."}));
    window->goDown(1);
    ASSERT_EQ(window->sums().rows().size(), 1);
    EXPECT_EQ(row(grid, 0).at(6), "20");
    window->btnListClick();
    EXPECT_EQ(messages.last(), "当前统计结果没有分级，不需要显示列表(列表数据与当前数据一致)。");
    window->btnExitClick();
    EXPECT_EQ(window->classId(), kClass);
    EXPECT_EQ(window->lblPar->text(), "职员分类:车间");
    window->btnExitClick();
    EXPECT_EQ(window->classId(), "00000");
    EXPECT_TRUE(window->close());
}

TEST_P(PayReport, AnEmployeeChosenAndTheMonthByMonthDetail)
{
    payroll::TfrmPayReport* window = open([](payroll::TfrmPayReportQuery& d) {
        d.employeeId = kEmployeeC;
        d.edtE->setText(QStringLiteral("丙"));
        months(d, 1, 2);
        d.btnOK->click();
    });
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    EXPECT_EQ(window->lblE->text(), "职员:丙");
    EXPECT_EQ(window->lblD->text(), "部门:全部");
    EXPECT_EQ(window->lblPar->text(), "职员分类:车间");
    ASSERT_EQ(window->sums().rows().size(), 1);
    EXPECT_EQ(window->sums().rows().first().employeeId, kEmployeeC);
    window->close();

    payroll::PayReportFilters filters;
    filters.startMonth = 1;
    filters.endMonth = 2;
    payroll::TfrmPayReportDetail detail(dm(), kEmployeeA, QStringLiteral("张三"), filters);
    EXPECT_EQ(detail.lblE->text(), "职员:张三");
    const QTableWidget& grid = *detail.MainGrid;
    // January: the piece-work sum alone in 计件工资 (the stored 600 not shown); February: the basic pay.
    EXPECT_EQ(row(grid, 0), (QStringList{"1", "一月", "3000", "50", "500", "3550", "155", "200", "355", "3195", "3350"}));
    EXPECT_EQ(row(grid, 1), (QStringList{"2", "二月", "3000", "0", "0", "3000", "0", "0", "0", "3000", "3000"}));
    EXPECT_EQ(row(grid, 2), (QStringList{"", "合计:", "6000", "50", "500", "6550", "155", "200", "355", "6195", "6350"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, PayReport, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

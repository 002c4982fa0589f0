// The older salary form against a real server on both engines: the paid
// employees with the basic pay of their record and the month's piece-work
// pay, the tax computed on request, the month saved with the basic pay as
// item -1 and its total the net pay the allocation checks; a locked month
// shown with its stored basic pay; the previous month's items copied; the
// window from the menu offscreen.
#include "PayrollClientFixture.h"
#include "basedata/BaseDataFixture.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/payroll/InputPay.h"
#include "modules/payroll/SalaryDataEntry.h"
#include "modules/payroll/TFrmGZInputData.h"
#include "modules/payroll/TFrmGZQueryData.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/payroll/TfrmInputPay.h"
#include "session/ClientDataSet.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace ledra::client {
void registerPayroll(EntryRegistry& registry);
}

using namespace ledra;
using namespace ledra::test;

namespace {

class OlderSalaryForm : public PayrollClientTest {
protected:
    void SetUp() override
    {
        PayrollClientTest::SetUp();
        if (!client)
            return;
        addEmployees();
        // 张三's basic pay 3000; an employee whose pay is stopped (王五, the manager) is not listed.
        run(QStringLiteral("UPDATE etion SET ICBY = 0 WHERE dataid = '0000000001'"));
        run(QStringLiteral("UPDATE etion SET Pay = 30000000 WHERE dataid = '%1'").arg(kEmployeeA));
        run(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, child, aCode, wh_mc, Rec, ICBY) VALUES "
                           "('0000000004', '00000', 1, 0, '004', '王五', 4, 0)"));
        // The built-in basic and piece-work items suspended: the form has its fixed columns for them.
        run(QStringLiteral("UPDATE Z_Gz_xm SET State = 'UnEnabled' WHERE Id IN (2, 3)"));
        run(QStringLiteral("INSERT INTO Z_Gz_xm (Id, Name, Type, State, Tax, OrderID) VALUES (4, '奖金', 'I', 'Enabled', 0, 4), "
                           "(5, '社保', 'D', 'Enabled', 1, 5)"));
        useWorkedBrackets();
        addWorkedPieceWork();
    }
    // A row as 部门, 姓名, 基本工资, 计件工资, the items (奖金, 个人所得税, 社保), 应发合计, 应扣合计, 实发合计, 含税合计.
    static QStringList cells(const payroll::InputPayRow& row)
    {
        return QStringList{row.departName, row.name, row.basicPay, row.pieceWork} + row.values
            + QStringList{row.gross, row.deductions, row.pay, row.taxIncluded};
    }
    payroll::PayMonth month(int period)
    {
        forms::FrameworkServices services(dm());
        payroll::PayMonth m;
        EXPECT_TRUE(payroll::payMonthOf(services, period, m));
        return m;
    }
    // The month's net pay as the allocation compares it with the saved total.
    QString netPay(int period)
    {
        forms::FrameworkServices services(dm());
        const payroll::PayMonth m = month(period);
        client::ClientDataSet total(QStringLiteral("cdsTotal"));
        services.ServerOpenProc(QStringLiteral("Z_HQ_sumtotal"),
                                {QStringLiteral("@sStart"), QStringLiteral("@sStop"), QStringLiteral("@dsumTotal"),
                                 QStringLiteral("@dhs_Total")},
                                {m.first, m.last, 0, 0}, total);
        return total.isEmpty() ? QString() : total.fieldByName(u"total").asString();
    }
};

} // namespace

// The worked row: basic pay 3000, piece-work 600, 奖金 500, 社保 200 (lowers the base): tax 155,
// 应发合计 4100, 应扣合计 355, 实发合计 3745; saved with the basic pay as item -1, and the saved
// total is the month's net pay on the server.
TEST_P(OlderSalaryForm, EnteredTaxedSavedAndTheServersNetPay)
{
    forms::FrameworkServices services(dm());
    payroll::InputPay pay(services);
    ASSERT_TRUE(pay.load(month(1))) << messages.all().toStdString();
    EXPECT_FALSE(messages.contains(u"复制上月")) << "January offers no copy";
    EXPECT_TRUE(pay.editable());
    EXPECT_TRUE(pay.changed()) << "a month without data exists only on screen";
    QStringList names;
    for (const payroll::MonthItem& item : pay.incomeItems() + pay.deductionItems())
        names.append(item.name);
    EXPECT_EQ(names, (QStringList{"奖金", "个人所得税", "社保"}));
    EXPECT_EQ(pay.taxColumn(), 1);
    ASSERT_EQ(pay.rows().size(), 2) << "the paid employees only";
    EXPECT_EQ(cells(pay.rows().at(0)), (QStringList{"销售部", "张三", "3000", "600", "", "", "", "3600", "0", "3600", "3600"}));
    EXPECT_EQ(pay.rows().at(1).departName, "其它") << "no department";

    pay.setValue(0, 0, QStringLiteral("500"));
    pay.setValue(0, 2, QStringLiteral("200.004"));
    pay.setValue(1, 0, QStringLiteral("abc"));
    EXPECT_EQ(pay.rows().at(1).values.at(0), "0") << "no number counts as 0";
    ASSERT_TRUE(pay.computeTax());
    EXPECT_EQ(cells(pay.rows().at(0)), (QStringList{"销售部", "张三", "3000", "600", "500", "155", "200", "4100", "355", "3745", "3900"}));
    EXPECT_EQ(cells(pay.totals()), (QStringList{"合计", "", "3000", "600", "500", "155", "200", "4100", "355", "3745", "3900"}));
    // A second computation asks first; Cancel keeps the tax.
    messages.answers = {forms::mrCancel};
    EXPECT_FALSE(pay.computeTax());
    EXPECT_EQ(messages.last(), "已经有个人所得税数据,重新计算后将刷新这些数据,是否继续？");

    ASSERT_TRUE(pay.save()) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), "工资数据保存成功。");
    EXPECT_FALSE(pay.changed());
    EXPECT_EQ(stored("2026-01-01"),
              (QStringList{"-100/-100/37450000", "2/-1/30000000", "2/1/1550000", "2/4/5000000", "2/5/2000000", "3/-1/0", "3/1/0", "3/4/0",
                           "3/5/0"}));
    EXPECT_EQ(netPay(1), "3745.0000") << "the basic pay and the piece-work pay count on the server as in the form";

    // Read again: the stored values, the record's basic pay (changed since) in an open month.
    run(QStringLiteral("UPDATE etion SET Pay = 31000000 WHERE dataid = '%1'").arg(kEmployeeA));
    payroll::InputPay again(services);
    ASSERT_TRUE(again.load(month(1)));
    EXPECT_FALSE(again.changed());
    EXPECT_EQ(cells(again.rows().at(0)),
              (QStringList{"销售部", "张三", "3100", "600", "500", "155", "200", "4200", "355", "3845", "4000"}));
    EXPECT_EQ(netPay(1), "3745.0000") << "the server counts the basic pay as saved";

    // Allocated: the stored basic pay, the employees with rows, nothing editable.
    run(QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) VALUES (-400, -400, '2026-01-01', 10000, 0)"));
    run(QStringLiteral("DELETE FROM Z_gz_dj WHERE ETypeRec = 3"));
    messages.shown.clear();
    payroll::InputPay locked(services);
    ASSERT_TRUE(locked.load(month(1)));
    EXPECT_TRUE(locked.locked());
    EXPECT_FALSE(locked.editable());
    EXPECT_EQ(messages.all(), "本月工资已经分配，工资数据只能查看，不能编辑。");
    ASSERT_EQ(locked.rows().size(), 1);
    EXPECT_EQ(cells(locked.rows().at(0)),
              (QStringList{"销售部", "张三", "3000", "600", "500", "155", "200", "4100", "355", "3745", "3900"}));
    locked.setValue(0, 0, QStringLiteral("1"));
    EXPECT_EQ(locked.rows().at(0).values.at(0), "500");
}

// The worked month saved by this form, then read by the salary window and the pay sheet: the
// basic pay (item -1) shows in 基本工资 and the month's piece-work pay in 计件工资 (the built-in
// items, suspended here, join the columns of such a month), so that their columns add up to the
// form's figures and to the server's net pay, open and allocated.
TEST_P(OlderSalaryForm, TheSalaryWindowAndThePaySheetShowItsBasicPay)
{
    forms::FrameworkServices services(dm());
    {
        payroll::InputPay pay(services);
        ASSERT_TRUE(pay.load(month(1))) << messages.all().toStdString();
        pay.setValue(0, 0, QStringLiteral("500"));
        pay.setValue(0, 2, QStringLiteral("200"));
        ASSERT_TRUE(pay.computeTax());
        ASSERT_TRUE(pay.save()) << messages.all().toStdString();
    }
    ASSERT_EQ(netPay(1), "3745.0000");
    // 部门 … 银行账号 left out: the items by name, then 应发合计, 应扣合计, 含税合计, 实发合计.
    const auto figures = [](const payroll::SalaryDataEntry& month, const payroll::SalaryRow& row) {
        QStringList out;
        for (qsizetype i = 0; i < month.items().size(); ++i)
            out << month.items().at(i).name + u'=' + row.values.at(i);
        return out + QStringList{row.gross, row.deductions, row.taxIncluded, row.pay};
    };
    const QStringList worked = {"基本工资=3000", "计件工资=600", "个人所得税=155", "奖金=500", "社保=200", "4100", "355", "3900", "3745"};
    for (const bool allocated : {false, true}) {
        SCOPED_TRACE(allocated ? "allocated" : "open");
        if (allocated)
            run(QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) VALUES (-400, -400, '2026-01-01', 10000, 0)"));
        // The pay sheet's figures are the stored ones (the stored tax).
        payroll::SalaryDataEntry view(services, true);
        ASSERT_TRUE(view.choose(1)) << messages.all().toStdString();
        ASSERT_EQ(view.rows().size(), 2);
        EXPECT_EQ(figures(view, view.rows().at(0)), worked);
        EXPECT_EQ(view.totals().pay, "3745") << "the net pay the server checks";
        // The salary window: an open month computes the tax from the brackets, the same 155 here.
        payroll::SalaryDataEntry entry(services);
        ASSERT_TRUE(entry.choose(1));
        EXPECT_EQ(figures(entry, entry.rows().at(0)), worked);
        EXPECT_EQ(entry.totals().pay, "3745");
    }

    auto& window = *new payroll::TFrmGZQueryData(dm(), payroll::TFrmGZQueryData::PaySheetKind);
    ASSERT_TRUE(window.choose(1));
    const controls::GeneralGridModel& grid = window.MainGrid->Model();
    QStringList cellsShown;
    for (int c = 3; c < grid.ColCount(); ++c)
        cellsShown << grid.ViewText(0, c) + u'=' + grid.ViewText(1, c);
    EXPECT_EQ(cellsShown,
              (QStringList{"职员姓名=张三", "银行账号=6222-01", "基本工资=3000", "计件工资=600", "个人所得税=155", "奖金=500", "社保=200",
                           "应发合计=4100", "应扣合计=355", "含税合计=3900", "实发合计=3745"}));
    const controls::GeneralGridModel& departments = window.MainGrid2->Model();
    EXPECT_EQ(departments.ViewText(1, 2), "销售部");
    EXPECT_EQ(departments.ViewText(1, 3), "3000") << "the department sums the basic pay";
    EXPECT_EQ(departments.ViewText(1, departments.ColCount() - 1), "3745");
    window.close();

    // Open again, the salary window's save makes the month its own: the basic pay in 基本工资,
    // no row of item -1, the same net pay (with the built-in items enabled, as the server keeps
    // them, so that the month's columns hold them without the older form's rows).
    run(QStringLiteral("DELETE FROM Z_gz_dj WHERE ETypeRec = -400"));
    run(QStringLiteral("UPDATE Z_Gz_xm SET State = 'Enabled' WHERE Id IN (2, 3)"));
    payroll::SalaryDataEntry entry(services);
    ASSERT_TRUE(entry.choose(1));
    ASSERT_TRUE(entry.save()) << messages.all().toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Z_gz_dj WHERE Gz_id = -1")), "0");
    EXPECT_EQ(text(QStringLiteral("SELECT Total FROM Z_gz_dj WHERE ETypeRec = 2 AND Gz_id = 2")), "30000000");
    EXPECT_EQ(netPay(1), "3745.0000");
}

// February without data offers the copy of January's items (not its basic pay); the piece-work
// pay is February's own. A month after the current period takes no typing.
TEST_P(OlderSalaryForm, CopiedFromThePreviousMonth)
{
    run(QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) VALUES (2, 4, '2026-01-01', 5000000, 4), "
                       "(2, 1, '2026-01-01', 1550000, 1), (2, -1, '2026-01-01', 10000000, -1), (-100, -100, '2026-01-01', 0, 0)"));
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2' WHERE SubName = 'Period'"));
    forms::FrameworkServices services(dm());
    messages.answers = {forms::mrOk};
    payroll::InputPay pay(services);
    ASSERT_TRUE(pay.load(month(2)));
    EXPECT_TRUE(messages.contains(u"是否复制上月的工资项目数据？")) << messages.all().toStdString();
    EXPECT_EQ(cells(pay.rows().at(0)), (QStringList{"销售部", "张三", "3000", "900", "500", "155", "", "4400", "155", "4245", "4400"}));
    EXPECT_TRUE(pay.changed());
    EXPECT_TRUE(stored("2026-02-01").isEmpty()) << "nothing saved until the user saves";

    payroll::InputPay later(services);
    ASSERT_TRUE(later.load(month(3)));
    EXPECT_FALSE(later.editable());
    later.setValue(0, 0, QStringLiteral("1"));
    EXPECT_EQ(later.rows().at(0).values.at(0), "");
}

TEST_P(OlderSalaryForm, TheWindowFromTheMenu)
{
    whenModal<payroll::TdlgSelectDate>([](payroll::TdlgSelectDate& d) {
        d.cbMonth->setCurrentIndex(0);
        d.accept();
    });
    auto* window = openFromMenu<payroll::TfrmInputPay>(QStringLiteral("工资数据录入"), client::registerPayroll);
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    EXPECT_EQ(window->windowTitle(), "录入工资数据");
    QStringList headings;
    for (int c = 0; c < window->MainGrid->columnCount(); ++c)
        headings.append(window->MainGrid->horizontalHeaderItem(c)->text());
    EXPECT_EQ(headings,
              (QStringList{"序号", "部门", "用户编码", "姓名", "银行账号", "基本工资", "计件工资", "奖金", "应发合计", "个人所得税", "社保",
                           "应扣合计", "实发合计", "含税合计"}));
    ASSERT_EQ(window->MainGrid->rowCount(), 3) << "two employees and the totals row";
    EXPECT_FALSE(window->MainGrid->item(0, 5)->flags() & Qt::ItemIsEditable) << "the basic pay";
    EXPECT_TRUE(window->MainGrid->item(0, 7)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(window->MainGrid->item(2, 7)->flags() & Qt::ItemIsEditable) << "the totals row";
    window->MainGrid->item(0, 7)->setText(QStringLiteral("500"));
    window->MainGrid->item(0, 10)->setText(QStringLiteral("200"));
    window->btnCal->click();
    const auto row = [&](int r) {
        QStringList out;
        for (int c : {8, 9, 11, 12, 13})
            out.append(window->MainGrid->item(r, c)->text());
        return out;
    };
    EXPECT_EQ(row(0), (QStringList{"4100", "155", "355", "3745", "3900"}));
    EXPECT_EQ(window->MainGrid->item(2, 1)->text(), "合计");
    QStringList menu;
    for (QAction* a : window->PopupMenu1->actions())
        menu.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(menu, (QStringList{"打印工资发放表", "-", "打印工资条"}));
    {
        PrintSeen seen;
        window->acPrint1->trigger();
        window->acPrint2->trigger();
        EXPECT_EQ(seen.printed, 2);
        EXPECT_EQ(PrintSeen::head(), (QStringList{"标题=录入工资数据", "日期=2026-01-01至2026-01-31"}));
        EXPECT_EQ(PrintSeen::bodyRows(), 2) << "the employees without the totals row";
    }

    // Closing a changed month asks; Yes saves and closes.
    messages.shown.clear();
    messages.answers = {forms::mrYes};
    window->btnExit->click();
    EXPECT_TRUE(messages.contains(u"数据已经被更改，保存否？")) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), "工资数据保存成功。");
    EXPECT_EQ(stored("2026-01-01").first(), "-100/-100/37450000");
}

INSTANTIATE_TEST_SUITE_P(Engines, OlderSalaryForm, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

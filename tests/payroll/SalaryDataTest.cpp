// The monthly salary data in the client against a real server on both
// engines: a month entered employee by employee with the tax and the four
// totals, saved and read again, locked once allocated, copied from the
// previous month; the window opened from the menu offscreen.
#include "PayrollClientFixture.h"
#include "basedata/BaseDataFixture.h"
#include "client/ClientFixture.h"
#include "client/QuietDispatchHost.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/payroll/SalaryDataEntry.h"
#include "modules/payroll/TFrmGZInputData.h"
#include "session/AreaContext.h"
#include "session/dispatch/FunctionDispatcher.h"
#include "support/LedgerBooks.h"

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace ledra::client {
void registerPayroll(EntryRegistry& registry);
}

using namespace ledra;
using namespace ledra::test;

namespace {

class SalaryData : public PayrollClientTest {
protected:
    void SetUp() override
    {
        PayrollClientTest::SetUp();
        if (!client)
            return;
        addEmployees();
        // 奖金 (income, not taxable) and 社保 (a deduction that lowers the base).
        run(QStringLiteral("INSERT INTO Z_Gz_xm (Id, Name, Type, State, Tax, OrderID) VALUES (4, '奖金', 'I', 'Enabled', 0, 4), "
                           "(5, '社保', 'D', 'Enabled', 1, 5), (6, '旧津贴', 'I', 'UnEnabled', 0, 6)"));
        useWorkedBrackets();
        addWorkedPieceWork();
    }
    // A row's cells: the items by name, then 应发合计, 应扣合计, 含税合计, 实发合计.
    static QStringList cells(const payroll::SalaryDataEntry& entry, const payroll::SalaryRow& row)
    {
        QStringList out;
        for (const char* name : {"基本工资", "计件工资", "个人所得税", "奖金", "社保"}) {
            qsizetype i = 0;
            while (i < entry.items().size() && entry.items().at(i).name != QString::fromUtf8(name))
                ++i;
            out.append(row.values.value(i, QStringLiteral("-")));
        }
        return out + QStringList{row.gross, row.deductions, row.taxIncluded, row.pay};
    }
    static int column(const payroll::SalaryDataEntry& entry, const char* name)
    {
        for (int i = 0; i < entry.items().size(); ++i)
            if (entry.items().at(i).name == QString::fromUtf8(name))
                return i;
        return -1;
    }
};

const QStringList kWorkedRow = {"3000", "600", "155", "500", "200", "4100", "355", "3900", "3745"};

} // namespace

// The worked row: 基本工资 3000, 计件工资 600 from the piece-work records, 奖金 500, 社保 200:
// tax 155, 应发合计 4100, 应扣合计 355, 实发合计 3745; saved, read again, and unchanged once
// the month is locked and the brackets change.
TEST_P(SalaryData, EnteredSavedReadAndLocked)
{
    forms::FrameworkServices services(dm());
    payroll::SalaryDataEntry entry(services);
    ASSERT_TRUE(entry.choose(1)) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), "没有本月的工资数据！");
    EXPECT_FALSE(messages.contains(u"继承上月")) << "nothing to copy into the opening period";
    EXPECT_FALSE(entry.locked());
    QStringList names;
    for (const payroll::MonthItem& item : entry.items())
        names.append(item.name);
    EXPECT_EQ(names, (QStringList{"基本工资", "计件工资", "个人所得税", "奖金", "社保"})) << "the enabled items in order";
    EXPECT_EQ(entry.brackets().size(), 4);
    EXPECT_FALSE(entry.editable(column(entry, "个人所得税")));
    EXPECT_FALSE(entry.editable(column(entry, "计件工资")));
    EXPECT_TRUE(entry.editable(column(entry, "奖金")));

    // A new employee brings the month's piece-work pay, taxed (below the threshold: 0).
    ASSERT_TRUE(entry.addEmployee(kEmployeeA)) << messages.all().toStdString();
    ASSERT_EQ(entry.rows().size(), 1);
    EXPECT_EQ(entry.rows().at(0).rec, 2);
    EXPECT_EQ(entry.rows().at(0).account, "6222-01");
    EXPECT_EQ(entry.rows().at(0).department, acct::kD1);
    EXPECT_EQ(cells(entry, entry.rows().at(0)), (QStringList{"0", "600", "0", "0", "0", "600", "0", "600", "600"}));
    EXPECT_FALSE(entry.addEmployee(kEmployeeA));
    EXPECT_EQ(messages.last(), "已经有相同的职员存在，不能再添加该职员！");
    EXPECT_FALSE(entry.addEmployee(QStringLiteral("9999999999")));
    EXPECT_EQ(messages.last(), "提取职员信息时失败！");

    entry.setValue(0, column(entry, "基本工资"), QStringLiteral("3000"));
    entry.setValue(0, column(entry, "奖金"), QStringLiteral("500"));
    entry.setValue(0, column(entry, "社保"), QStringLiteral("200"));
    entry.setValue(0, column(entry, "个人所得税"), QStringLiteral("1")); // not editable: ignored
    EXPECT_EQ(cells(entry, entry.rows().at(0)), kWorkedRow);
    ASSERT_TRUE(entry.addEmployee(kEmployeeB));
    // A money cell counts with two decimals; it shows what was typed.
    entry.setValue(1, column(entry, "基本工资"), QStringLiteral("1000.006"));
    EXPECT_EQ(cells(entry, entry.rows().at(1)), (QStringList{"1000.006", "0", "0", "0", "0", "1000.01", "0", "1000.01", "1000.01"}));
    EXPECT_EQ(entry.totals().departName, "合    计");
    EXPECT_EQ(cells(entry, entry.totals()), (QStringList{"4000.01", "600", "155", "500", "200", "5100.01", "355", "4900.01", "4745.01"}));

    ASSERT_TRUE(entry.save()) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), "保存工资数据成功！");
    // 计件工资 is stored as 0: the piece-work records hold it.
    EXPECT_EQ(stored("2026-01-01"),
              (QStringList{"-100/-100/47450100", "2/1/1550000", "2/2/30000000", "2/3/0", "2/4/5000000", "2/5/2000000", "3/1/0",
                           "3/2/10000100", "3/3/0", "3/4/0", "3/5/0"}));

    // Read again; an employee removed goes with the next save.
    payroll::SalaryDataEntry again(services);
    ASSERT_TRUE(again.choose(1));
    ASSERT_EQ(again.rows().size(), 2);
    EXPECT_EQ(cells(again, again.rows().at(0)), kWorkedRow);
    messages.answers = {forms::mrCancel};
    EXPECT_FALSE(again.removeEmployee(1));
    messages.answers = {forms::mrOk};
    ASSERT_TRUE(again.removeEmployee(1));
    EXPECT_EQ(cells(again, again.totals()), kWorkedRow);
    ASSERT_TRUE(again.save());
    EXPECT_EQ(stored("2026-01-01"),
              (QStringList{"-100/-100/37450000", "2/1/1550000", "2/2/30000000", "2/3/0", "2/4/5000000", "2/5/2000000"}));

    // Allocated: locked, the stored tax stands whatever the brackets say since.
    run(QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) VALUES (-400, -400, '2026-01-01', 10000, 0)"));
    run(QStringLiteral("UPDATE Z_Gr_tax SET Rate = 4500"));
    payroll::SalaryDataEntry locked(services);
    ASSERT_TRUE(locked.choose(1));
    EXPECT_TRUE(locked.locked());
    ASSERT_EQ(locked.rows().size(), 1);
    EXPECT_EQ(cells(locked, locked.rows().at(0)), kWorkedRow);
    EXPECT_FALSE(locked.editable(column(locked, "基本工资")));
    locked.setValue(0, column(locked, "基本工资"), QStringLiteral("9000"));
    EXPECT_EQ(cells(locked, locked.rows().at(0)), kWorkedRow);
    EXPECT_FALSE(locked.addEmployee(kEmployeeB));
    EXPECT_FALSE(locked.save());
    // The server refuses a locked month as well: the stored month stays.
    EXPECT_EQ(services.ServerExecuteProc(QStringLiteral("Z_save_dj"),
                                         {QStringLiteral("@lETypeRec"), QStringLiteral("@lGz_id"), QStringLiteral("@szDate"),
                                          QStringLiteral("@dTotal")},
                                         {-100, -100, QStringLiteral("2026-01-01"), QStringLiteral("1")}, nullptr),
              -2);
    EXPECT_EQ(stored("2026-01-01").size(), 7);
}

// The previous month's data is offered to an empty month and copied without
// the allocation and payment markers and without the older form's basic pay
// (the record's pay of that month); the copy shows the new month's
// piece-work pay. A month before the opening period is refused.
TEST_P(SalaryData, CopiedFromThePreviousMonthAndNeverBeforeTheOpening)
{
    run(QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) VALUES (2, 2, '2026-01-01', 30000000, 2), "
                       "(2, 5, '2026-01-01', 2000000, 5), (-100, -100, '2026-01-01', 28000000, 0), "
                       "(-400, -400, '2026-01-01', 10000, 0), (-300, -300, '2026-01-01', 10000, 0), "
                       "(3, -1, '2026-01-01', 10000000, -1)"));
    forms::FrameworkServices services(dm());
    // Cancel: nothing copied, the month stays empty.
    messages.answers = {forms::mrCancel};
    payroll::SalaryDataEntry declined(services);
    ASSERT_TRUE(declined.choose(2));
    EXPECT_TRUE(messages.contains(u"如果本月工资数据需要继承上月的工资数据，请按【确定】按钮。"));
    EXPECT_TRUE(declined.rows().isEmpty());
    EXPECT_TRUE(stored("2026-02-01").isEmpty());

    messages.answers = {forms::mrOk};
    payroll::SalaryDataEntry entry(services);
    ASSERT_TRUE(entry.choose(2)) << messages.all().toStdString();
    EXPECT_EQ(stored("2026-02-01"), (QStringList{"-100/-100/28000000", "2/2/30000000", "2/5/2000000"}));
    EXPECT_FALSE(entry.locked());
    ASSERT_EQ(entry.rows().size(), 1);
    // 3000 + 900 piece-work - 200, base 3700 - 1600 = 2100: 175 + 100 x 15 % = 190.
    EXPECT_EQ(cells(entry, entry.rows().at(0)), (QStringList{"3000", "900", "190", "0", "200", "3900", "390", "3700", "3510"}));
    // A month that holds rows is not offered again.
    messages.shown.clear();
    payroll::SalaryDataEntry next(services);
    ASSERT_TRUE(next.choose(2));
    EXPECT_FALSE(messages.contains(u"继承上月"));

    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2' WHERE SubName = 'OpenPeriod'"));
    payroll::SalaryDataEntry early(services);
    EXPECT_FALSE(early.choose(1));
    EXPECT_EQ(messages.last(), "不能选择开账月份前的月份！");
    EXPECT_FALSE(early.hasMonth());
    // The month chosen before stays when another is refused.
    EXPECT_FALSE(next.choose(1));
    EXPECT_EQ(next.month().period, 2);
}

// The menu's function asks for the period and opens the window; typing a
// cell computes its row and the totals row; a locked month is read only.
TEST_P(SalaryData, TheWindowFromTheMenu)
{
    whenModal<payroll::TFrmGZPayDate>([](payroll::TFrmGZPayDate& d) {
        EXPECT_EQ(d.windowTitle(), "选择会计期间");
        EXPECT_EQ(d.ComBox_Period->currentText(), "本月");
        EXPECT_EQ(d.ComBox_Period->count(), 13);
        d.ComBox_Period->setCurrentIndex(1); // "01"
        d.accept();
    });
    auto* window = openFromMenu<payroll::TFrmGZInputData>(QStringLiteral("工资数据"), client::registerPayroll);
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    EXPECT_EQ(window->Label_Month->text(), "会计期间：1月      ");
    EXPECT_EQ(window->entry().month().period, 1);
    EXPECT_TRUE(window->AcSave->isEnabled());
    ASSERT_EQ(window->MainGrid->rowCount(), 0) << "no data, no totals row";

    // The employee picker answers employee A.
    const auto previous = basedata::registerPickerOverride(iface::sbtEType, [](const basedata::PickRequest&, basedata::TBaseArray& out) {
        basedata::TBaseRecord r;
        r.TypeID = kEmployeeA;
        out = {r};
        return true;
    });
    window->AcAddEmp->trigger();
    basedata::registerPickerOverride(iface::sbtEType, previous);
    ASSERT_EQ(window->MainGrid->rowCount(), 2) << messages.all().toStdString();
    QStringList headings;
    for (int c = 0; c < window->MainGrid->columnCount(); ++c)
        headings.append(window->MainGrid->horizontalHeaderItem(c)->text());
    EXPECT_EQ(headings,
              (QStringList{"行号", "部门", "职员编码", "职员姓名", "银行账号", "基本工资", "计件工资", "个人所得税", "奖金", "社保",
                           "应发合计", "应扣合计", "实发合计"}));
    EXPECT_FALSE(window->MainGrid->item(0, 7)->flags() & Qt::ItemIsEditable) << "the tax";
    EXPECT_FALSE(window->MainGrid->item(0, 6)->flags() & Qt::ItemIsEditable) << "the piece-work pay";
    EXPECT_TRUE(window->MainGrid->item(0, 5)->flags() & Qt::ItemIsEditable);
    window->MainGrid->item(0, 5)->setText(QStringLiteral("3000"));
    window->MainGrid->item(0, 8)->setText(QStringLiteral("500"));
    window->MainGrid->item(0, 9)->setText(QStringLiteral("200"));
    const auto row = [&](int r) {
        QStringList out;
        for (int c : {6, 7, 10, 11, 12})
            out.append(window->MainGrid->item(r, c)->text());
        return out;
    };
    EXPECT_EQ(row(0), (QStringList{"600", "155", "4100", "355", "3745"}));
    EXPECT_EQ(window->MainGrid->item(1, 1)->text(), "合    计");
    EXPECT_EQ(row(1), (QStringList{"600", "155", "4100", "355", "3745"}));
    window->AcSave->trigger();
    EXPECT_EQ(messages.last(), "保存工资数据成功！");

    // Locked: read only, the three actions off.
    run(QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) VALUES (-400, -400, '2026-01-01', 10000, 0)"));
    ASSERT_TRUE(window->choose(1));
    EXPECT_FALSE(window->AcSave->isEnabled());
    EXPECT_FALSE(window->AcAddEmp->isEnabled());
    EXPECT_FALSE(window->AcDelEmp->isEnabled());
    EXPECT_EQ(window->MainGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(row(0), (QStringList{"600", "155", "4100", "355", "3745"}));
    // Leaving a locked month asks nothing.
    messages.shown.clear();
    window->AcExit->trigger();
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The print button's menu: "打   印" designs and "打印预览" previews the template "工资数据"
// with the window's head and grid, "模板编辑" and the button print.
TEST_P(SalaryData, ThePrintMenuDesignsPreviewsAndPrints)
{
    PrintSeen seen;
    payroll::TFrmGZInputData window(dm());
    window.SetTitle(QStringLiteral("工资数据"));
    ASSERT_TRUE(window.choose(1));
    ASSERT_TRUE(window.entry().addEmployee(kEmployeeA));
    window.fill();
    ASSERT_NE(window.btnPrint->menu(), nullptr);
    QStringList menu;
    for (QAction* a : window.btnPrint->menu()->actions()) {
        menu << a->text();
        a->trigger();
    }
    EXPECT_EQ(menu, (QStringList{"打   印", "打印预览", "模板编辑"}));
    EXPECT_EQ(seen.designed, QStringList{"工资数据"});
    EXPECT_EQ(seen.previewed, QStringList{"工资数据"});
    EXPECT_EQ(seen.printed, 1);
    window.btnPrint->click();
    EXPECT_EQ(seen.printed, 2);
    EXPECT_TRUE(PrintSeen::head().contains(QStringLiteral("月份=会计期间：1月      "))) << PrintSeen::head().join(u',').toStdString();
    EXPECT_EQ(PrintSeen::bodyRows(), 2) << "the employee and the totals row";
}

INSTANTIATE_TEST_SUITE_P(Engines, SalaryData, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

// The pay allocation set-up against a real server on both engines: the
// mode, the employees' accounts picked and saved as a whole, the refusals
// and the closing question; the window from the menu.
#include "PayrollClientFixture.h"
#include "basedata/BaseDataFixture.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/payroll/PayAllotSetup.h"
#include "modules/payroll/TPayAllotSetup.h"
#include "session/AreaContext.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace ledra::client {
// Drives the allocation set-up in two ways: the first test works on the model object directly, the
// other three through the window that shows it. Each test seeds or changes tables by SQL, lets the
// model load them, then checks the outcome in the model, in the last message shown and in the
// tables themselves. The stored mode lives in Xb_xtdata_cw, while the accounts lie in Z_Gz_JZ for
// employees and Z_BMGZ_JZ for departments. Because the mode is read on loading, a test sets it
// before it opens the window.
void registerPayroll(EntryRegistry& registry);
}

using namespace ledra;
using namespace ledra::test;

namespace {

// Adds employees to the payroll fixture and reads the saved set-up back by plain SQL, so that what
// the model believes it saved is checked against the tables.
class PayAllotSetupTest : public PayrollClientTest {
protected:
    void SetUp() override
    {
        PayrollClientTest::SetUp();
        // Without a client there is nothing to seed, so the inserts are left out.
        if (!client)
            return;
        // 张三 gets a department and the other two an empty one, which gives the tests both kinds of
        // employee.
        run(QStringLiteral(
                "INSERT INTO etion (dataid, Pid, Lel, child, aCode, wh_mc, Rec, Department, Account) VALUES "
                "('0000000002', '00000', 1, 0, '002', '张三', 2, '%1', ''), ('0000000003', '00000', 1, 0, '003', '李四', 3, '', ''), "
                "('0000000004', '00000', 1, 0, '004', '王五', 4, '', '')")
                .arg(acct::kD1));
        // 王五 stays in the table but is marked deleted, so his absence from the list shows that the
        // mark is honoured.
        run(QStringLiteral("UPDATE etion SET deled = 1 WHERE dataid = '0000000004'"));
    }
    QString stored() { return text(QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE SubName = 'PayAllotSetup'")); }
    // Gives each saved row as "employee account name". The order by zcId makes two readings
    // comparable as whole lists, whatever order the rows were written in.
    QStringList setupRows()
    {
        QStringList out;
        db::SqlQuery q(*connection, QStringLiteral("SELECT zcId, AcId, AtionName FROM Z_Gz_JZ ORDER BY zcId"));
        q.exec();
        while (q.next())
            out.append(q.value(0).toString() + u' ' + q.value(1).toString() + u' ' + q.value(2).toString());
        return out;
    }
};

} // namespace

TEST_P(PayAllotSetupTest, ByEmployeeSavedAsAWhole)
{
    forms::FrameworkServices services(dm());
    payroll::PayAllotSetup setup(services);
    setup.load();
    EXPECT_EQ(setup.storedMode(), "0");
    // The employees not deleted; one without a department shows "其它".
    QStringList names;
    for (const payroll::PayAllotSetup::Row& r : setup.rows())
        names.append(r.name + u'/' + r.department);
    EXPECT_TRUE(names.contains(QStringLiteral("李四/其它"))) << names.join(u',').toStdString();
    EXPECT_FALSE(names.join(u',').contains(QStringLiteral("王五")));
    EXPECT_FALSE(setup.changed());

    // Manual again: nothing to change.
    EXPECT_FALSE(setup.save());
    EXPECT_EQ(messages.last(), "没有改变设置。");

    setup.chooseMode(QStringLiteral("1"));
    EXPECT_TRUE(setup.changed());
    // No employee has an account yet, so switching the mode alone is refused.
    EXPECT_FALSE(setup.save());
    EXPECT_EQ(messages.last(), "在按员工分配的情况下，需要为每个员工分配会计科目。");
    EXPECT_EQ(stored(), "0") << "nothing saved";
    for (int r = 0; r < setup.rows().size(); ++r)
        setup.setAccount(r, acct::k6601, QStringLiteral("管理费用"));
    // A row whose account is no live leaf: the whole save is refused, the mode too.
    const int zhang = int(std::find_if(setup.rows().begin(), setup.rows().end(), [](const auto& r) { return r.name == u"张三"; })
                          - setup.rows().begin());
    // Only this one row is made bad while the others stay valid, so the refusal below proves that
    // good rows are not saved without it.
    setup.setAccount(zhang, acct::k1002, QStringLiteral("银行存款"));
    EXPECT_FALSE(setup.save());
    EXPECT_EQ(messages.last(), "职员张三的会计科目不能使用，请重新选择。");
    EXPECT_EQ(stored(), "0");
    // The empty list shows that no valid row was written before the bad one was met.
    EXPECT_EQ(setupRows(), QStringList{});

    // The same object is used again after the refusal: correcting the one row is enough, and the
    // other accounts and the chosen mode are still held.
    setup.setAccount(zhang, acct::k6001, QStringLiteral("主营业务收入"));
    ASSERT_TRUE(setup.save()) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), "费用分配数据保存成功。");
    EXPECT_EQ(stored(), "1");
    const QStringList rows = setupRows();
    EXPECT_TRUE(rows.contains("0000000002 " + acct::k6001 + " 主营业务收入")) << rows.join(u',').toStdString();
    EXPECT_TRUE(rows.contains("0000000003 " + acct::k6601 + " 管理费用"));
    // One row per listed employee, so the deleted one gets none.
    EXPECT_EQ(rows.size(), setup.rows().size());

    // Read again; back to manual keeps the accounts.
    payroll::PayAllotSetup again(services);
    // A second object has to take everything from the database, not from what the first one holds.
    // The index of 张三 is reused, which relies on both loads listing the employees in the same
    // order.
    again.load();
    EXPECT_EQ(again.mode(), "1");
    EXPECT_EQ(again.rows().at(zhang).accountName, "主营业务收入");
    again.chooseMode(QStringLiteral("0"));
    // Manual mode blanks the accounts in memory only; the comparison with the earlier rows below
    // shows that saving this mode leaves Z_Gz_JZ alone.
    EXPECT_TRUE(again.rows().at(zhang).accountName.isEmpty());
    ASSERT_TRUE(again.save());
    EXPECT_EQ(stored(), "0");
    EXPECT_EQ(setupRows(), rows);
}

TEST_P(PayAllotSetupTest, TheWindowPicksAndAsksOnClosing)
{
    // The window takes its mode from this value when it opens, so the update has to come first.
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'PayAllotSetup'"));
    auto* window = openFromMenu<payroll::TPayAllotSetup>(QStringLiteral("工资分配设置"), client::registerPayroll);
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    EXPECT_TRUE(window->rb2->isChecked());
    EXPECT_FALSE(window->rb3->isVisible());
    EXPECT_FALSE(window->MainGrid->isColumnHidden(4));
    EXPECT_EQ(window->MainGrid->rowCount(), 15);
    // Answers the account picker without a dialog: one record is handed out, and true stands for a
    // confirmed choice. The handler that was registered before is kept so that it can be put back.
    const auto previous = basedata::registerPickerOverride(iface::sbtATypeCW, [](const basedata::PickRequest&, basedata::TBaseArray& out) {
        basedata::TBaseRecord r;
        r.TypeID = acct::k6601;
        r.FullName = QStringLiteral("管理费用");
        out = {r};
        return true;
    });
    // Emitting the signal stands in for a double click on the account cell of the first row. The
    // pick is finished when the call returns, so the earlier handler can be restored on the next
    // line.
    emit window->MainGrid->cellDoubleClicked(0, 3);
    basedata::registerPickerOverride(iface::sbtATypeCW, previous);
    EXPECT_EQ(window->MainGrid->item(0, 3)->text(), "管理费用");
    EXPECT_TRUE(window->setup().changed());
    {
        PrintSeen seen;
        window->btPrint->click();
        EXPECT_EQ(seen.printed, 1);
        EXPECT_TRUE(PrintSeen::head().contains(QStringLiteral("标题=职员费用分配设置"))) << PrintSeen::head().join(u',').toStdString();
    }

    // Manual: the list takes no work.
    window->rb1->click();
    // Column 4 was visible in mode "1" and goes away with the manual mode, as printing does.
    EXPECT_TRUE(window->MainGrid->isColumnHidden(4));
    EXPECT_FALSE(window->btPrint->isEnabled());
    emit window->MainGrid->cellDoubleClicked(0, 3);
    EXPECT_EQ(messages.last(), "选择手工操作,列表中数据将不能操作。");
    // Changed: Cancel keeps the window, Yes saves the manual mode.
    messages.answers = {forms::mrCancel};
    EXPECT_FALSE(window->close());
    EXPECT_EQ(messages.last(), "数据已改动，是否保存？");
    messages.answers = {forms::mrYes};
    // Yes saves before closing, so the stored mode goes from "1" to "0".
    EXPECT_TRUE(window->close());
    EXPECT_EQ(messages.last(), "费用分配数据保存成功。");
    EXPECT_EQ(stored(), "0");
}

// An account that keeps auxiliary items (管理费用 keeps departments) asks them in the voucher
// area's dialog: cancelled, the row stays as it was; confirmed, the row carries the department
// and the quantity on the dialog's side, saved with the row. An account without items asks
// nothing and clears them.
TEST_P(PayAllotSetupTest, TheAuxiliaryItemsOfAnAccount)
{
    buildAssetBooks(*connection);
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'PayAllotSetup'"));
    auto* window = openFromMenu<payroll::TPayAllotSetup>(QStringLiteral("工资分配设置"), client::registerPayroll);
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    int zhang = 0;
    while (zhang < window->setup().rows().size() && window->setup().rows().at(zhang).name != u"张三")
        ++zhang;
    // If 张三 were not found, the index would equal the row count and the later at() calls would run
    // past the end.
    ASSERT_LT(zhang, window->setup().rows().size());

    QList<QVariantList> asked;
    QVariant answer;
    // Stands in for the voucher area: it records the arguments of the auxiliary dialog and returns
    // whatever `answer` holds at that moment. It refers to local variables, so it is taken out
    // again before the test ends.
    client::setAreaRoutineRunner([&](const QString& routine, const QVariantList& args, const QString&) {
        if (routine == u"EditLineAuxiliary")
            asked.append(args);
        return answer;
    });
    const auto pick = [&](int row, const QString& id, const char* name) {
        withPickedAccount(id, name, [&] { emit window->MainGrid->cellDoubleClicked(row, 3); });
    };
    // `answer` is still an empty QVariant here, which counts as a cancelled dialog.
    pick(zhang, acct::k6602, "管理费用");
    ASSERT_EQ(asked.size(), 1) << "cancelled";
    EXPECT_EQ(asked.at(0).at(0).toString(), acct::k6602);
    EXPECT_TRUE(asked.at(0).at(1).toBool()) << "editable";
    EXPECT_FALSE(asked.at(0).at(2).toBool()) << "without the settlement fields";
    EXPECT_EQ(window->MainGrid->item(zhang, 3)->text(), "") << "a cancelled dialog leaves the row";

    // From now on the dialog counts as confirmed. Direction "c" puts the quantity on the credit
    // side, so 2.5 ends up in crQty and drQty is "0".
    answer = QVariantMap{{QStringLiteral("DeptId"), acct::kD1},
                         {QStringLiteral("DeptName"), QStringLiteral("销售部")},
                         {QStringLiteral("Qty"), 2.5},
                         {QStringLiteral("Direction"), QStringLiteral("c")}};
    pick(zhang, acct::k6602, "管理费用");
    EXPECT_EQ(window->MainGrid->item(zhang, 3)->text(), "管理费用");
    EXPECT_EQ(window->MainGrid->item(zhang, 6)->text(), "销售部") << "核算部门";
    const payroll::AllotItems& items = window->setup().rows().at(zhang).items;
    EXPECT_EQ(QStringList({items.departmentId, items.drQty, items.crQty}), (QStringList{acct::kD1, "0", "2.5"}));

    // Every other employee on 6601, which keeps no items: no dialog.
    for (int r = 0; r < window->setup().rows().size(); ++r)
        if (r != zhang)
            pick(r, acct::k6601, "销售费用");
    // Still the two calls made for 张三, one cancelled and one confirmed.
    EXPECT_EQ(asked.size(), 2);
    client::setAreaRoutineRunner({});
    window->btSave->click();
    EXPECT_EQ(messages.last(), "费用分配数据保存成功。");
    // Quantities are stored as whole numbers scaled by 100000000, so 2.5 becomes 250000000. The
    // casts give plain text that reads the same on both engines.
    EXPECT_EQ(text(QStringLiteral("SELECT ProctID || '/' || CAST(JF_TQty AS VARCHAR(20)) || '/' || CAST(DF_TQty AS VARCHAR(20)) "
                                  "FROM Z_Gz_JZ WHERE zcId = '0000000002'")),
              acct::kD1 + QStringLiteral("/0/250000000"));
    // Every row but that of 张三 must have an empty department and no credit quantity, hence the row
    // count less one.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Z_Gz_JZ WHERE AcId = '%1' AND ProctID = '' AND DF_TQty = 0").arg(acct::k6601)),
              QString::number(window->setup().rows().size() - 1));
    window->close();
}

// A stored mode "2" lists two rows per leaf department (production staff, the others) and a pair
// for the employees without one, with the stored accounts; the save asks an account for every
// row and rewrites Z_BMGZ_JZ as a whole, a class account refusing all of it.
TEST_P(PayAllotSetupTest, ByDepartmentAndPersonnelType)
{
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2' WHERE SubName = 'PayAllotSetup'"));
    // GC_LX '1' is the non-production row of a department and '0' the production row. The
    // department 'gone' does not exist, so its row must not be listed and must vanish with the
    // next save.
    run(QStringLiteral("INSERT INTO Z_BMGZ_JZ (DdataId, GC_LX, AcId, AtionName) VALUES ('%1', '1', '%2', '销售费用'), "
                       "('gone', '0', '%2', '销售费用')")
            .arg(acct::kD1, acct::k6601));
    auto* window = openFromMenu<payroll::TPayAllotSetup>(QStringLiteral("工资分配设置"), client::registerPayroll);
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    EXPECT_TRUE(window->rb3->isChecked());
    // The choice by department is in force but its button stays hidden, so this mode is reached
    // here through the stored value alone.
    EXPECT_FALSE(window->rb3->isVisible());
    EXPECT_EQ(window->MainGrid->horizontalHeaderItem(1)->text(), "部门");
    EXPECT_EQ(window->MainGrid->horizontalHeaderItem(2)->text(), "人员类型");
    const QList<payroll::PayAllotSetup::Row>& rows = window->setup().rows();
    QStringList shown;
    // In this mode a row's name holds the department and its department field holds the personnel
    // type.
    for (const payroll::PayAllotSetup::Row& r : rows)
        shown << r.name + u'/' + r.department + u'/' + r.accountName;
    // At least one department pair and the closing pair are needed, or taking the last two rows
    // below would prove nothing.
    ASSERT_GE(shown.size(), 4);
    EXPECT_TRUE(shown.contains(QStringLiteral("销售部/生产人员/"))) << shown.join(u',').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("销售部/非生产人员/销售费用")));
    EXPECT_EQ(shown.mid(shown.size() - 2), (QStringList{"无部门人员/生产人员/", "无部门人员/非生产人员/"}));
    // "99999" is the id under which the employees without a department are kept; the saved rows
    // are looked up by it further down.
    EXPECT_EQ(rows.last().employeeId, "99999");

    // Only one row came with a stored account, so the save is refused.
    window->btSave->click();
    EXPECT_EQ(messages.last(), "在按部门分配的情况下，需要为每个部门的不同人员类型分配会计科目。");
    // The accounts are set on the window's model, past the grid and the picker, and then saved
    // with the window's own button.
    for (int r = 0; r < rows.size(); ++r)
        window->setup().setAccount(r, acct::k6601, QStringLiteral("销售费用"));
    window->setup().setAccount(0, acct::k1002, QStringLiteral("银行存款"));
    window->btSave->click();
    EXPECT_TRUE(messages.last().contains(QStringLiteral("的会计科目不能使用"))) << messages.last().toStdString();
    // The two seeded rows are still there, so the old contents are not deleted before the accounts
    // have been checked.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Z_BMGZ_JZ")), "2") << "nothing written";
    window->setup().setAccount(0, acct::k6601, QStringLiteral("销售费用"));
    window->btSave->click();
    EXPECT_EQ(messages.last(), "费用分配数据保存成功。");
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Z_BMGZ_JZ")), QString::number(rows.size()));
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Z_BMGZ_JZ WHERE DdataId = 'gone'")), "0") << "a department no longer listed";
    // Both personnel types of the employees without a department are saved, each as its own row.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Z_BMGZ_JZ WHERE DdataId = '99999' AND GC_LX IN ('0', '1')")), "2");
    EXPECT_EQ(stored(), "2");
    window->close();
}

// Runs each test once per engine, so the SQL written here has to be valid on both.
INSTANTIATE_TEST_SUITE_P(Engines, PayAllotSetupTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

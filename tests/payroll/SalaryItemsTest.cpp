// The salary items in the client against a real server on both engines:
// the list with its refusals, the account an item posts to, the order
// moves and deleting; the window and its dialog offscreen.
#include "basedata/BaseDataFixture.h"
#include "PayrollClientFixture.h"
#include "client/ClientFixture.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/payroll/SalaryItemList.h"
#include "modules/payroll/TAddSalaryIform.h"
#include "modules/payroll/TESalaryIform.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "client/QuietDispatchHost.h"
#include "session/dispatch/FunctionDispatcher.h"
#include "support/LedgerBooks.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace ledra::client {
// The window test hands its own registry to this function, and the dispatcher then finds the
// menu's function by its text there.
void registerPayroll(EntryRegistry& registry);
}

using namespace ledra;
using namespace ledra::test;

namespace {

using Host = test::QuietDispatchHost;

class SalaryItems : public PayrollClientTest {
protected:
    // Id and order stay unset, so the list has to supply them when an item is added or changed.
    // The two state strings are the spellings stored in the table.
    static payroll::SalaryItem item(const char* name, QChar type, bool enabled = true, const QString& account = {})
    {
        payroll::SalaryItem i;
        i.name = QString::fromUtf8(name);
        i.type = type;
        i.state = enabled ? QStringLiteral("Enabled") : QStringLiteral("UnEnabled");
        i.accountId = account;
        return i;
    }
    // The names come in row order, so indexOf on the result gives the row number that
    // updateRefusal, remove and setCurrentCell take.
    static QStringList names(const payroll::SalaryItemList& list)
    {
        QStringList out;
        for (const payroll::SalaryItem& i : list.items())
            out.append(i.name);
        return out;
    }
};

} // namespace

// An empty result means the name is accepted. Some cases fix the order of the checks: blanks
// around 计件工资 do not hide the reserved name, and "1.奖金" breaks two rules but gets the message for
// the point, so the symbols are tested before the leading digit.
TEST(SalaryItemNames, TheDialogRefusesInItsOrder)
{
    const std::pair<const char*, const char*> cases[] = {
        {" 计件工资 ", "不能增加名称叫“计件工资”的工资项目！"},
        {"基本工资", "不能增加名称叫“基本工资”的工资项目！"},
        {"个人所得税", "不能增加名称叫“个人所得税”的工资项目！"},
        {"津贴,补助", "工资项目不能有符号【 , 】！"},
        {"津贴;", "工资项目不能有符号【 ; 】！"},
        {"O'Neil", "工资项目不能有符号【 ' 】！"},
        {"1.奖金", "工资项目不能有符号【 . 】！"},
        {"1奖金", "工资项目的第一个字符不能是数字！"},
        {"   ", "请输入工资项目信息！"},
        {"奖金A", ""},
    };
    for (const auto& [name, refusal] : cases)
        EXPECT_EQ(payroll::salaryItemNameRefusal(QString::fromUtf8(name)).toStdString(), refusal) << name;
}

TEST_P(SalaryItems, AddedChangedMovedAndDeletedWithTheirRefusals)
{
    forms::FrameworkServices services(dm());
    payroll::SalaryItemList list(services);
    // The accrued wages account is known before load() is called; only the items wait for it.
    EXPECT_EQ(list.accruedAccountId(), acct::k2211);
    EXPECT_FALSE(list.accruedAccountName().isEmpty());
    list.load();
    ASSERT_EQ(list.items().size(), 3) << "the built-in items";
    EXPECT_EQ(list.nextOrder(), list.items().last().order + 1);

    // An income item posts to the accrued wages whatever was picked; a deduction to its own account.
    ASSERT_TRUE(list.add(item("岗位津贴", u'I', true, acct::k2202))) << messages.all().toStdString();
    // Added suspended on purpose: the delete steps at the end need one enabled and one suspended
    // item.
    ASSERT_TRUE(list.add(item("社保", u'D', false, acct::k2202))) << messages.all().toStdString();
    ASSERT_EQ(list.items().size(), 5);
    EXPECT_EQ(list.items().at(3).name, "岗位津贴");
    EXPECT_EQ(list.items().at(3).accountId, acct::k2211);
    EXPECT_EQ(list.items().at(3).accountName, list.accruedAccountName());
    EXPECT_EQ(list.items().at(4).accountId, acct::k2202);
    EXPECT_FALSE(list.items().at(4).enabled());
    // Read from the table itself, which shows that the replaced account was saved and not just
    // displayed by the list.
    EXPECT_EQ(text(QStringLiteral("SELECT acid FROM Z_Gz_xm WHERE Name = '岗位津贴'")), acct::k2211);

    // Refused by the server: the same name, a column of the month's rows.
    EXPECT_FALSE(list.add(item("社保", u'D')));
    EXPECT_EQ(messages.last(), "数据库中已有相同的项目名称，不能保存，请重新录入。");
    // No item has this name; it is the heading of a total in the month's data, and it gets the
    // same message as a real duplicate.
    EXPECT_FALSE(list.add(item("实发合计", u'I')));
    EXPECT_EQ(messages.last(), "数据库中已有相同的项目名称，不能保存，请重新录入。");
    // The first argument is a row of the list, not an item id. Row 3 would take the name that row
    // 4 holds.
    EXPECT_FALSE(list.update(3, item("社保", u'I')));
    EXPECT_EQ(messages.last(), "数据库中已有相同的项目名称，不能保存，请重新录入。");
    EXPECT_EQ(list.items().size(), 5);

    // Built-in items: 基本工资 and 计件工资 are not changed; none is deleted.
    const int basic = int(names(list).indexOf(QStringLiteral("基本工资")));
    const int piece = int(names(list).indexOf(QStringLiteral("计件工资")));
    const int tax = int(names(list).indexOf(QStringLiteral("个人所得税")));
    EXPECT_EQ(list.updateRefusal(basic), "不能修改基本工资项目！");
    EXPECT_EQ(list.updateRefusal(piece), "不能修改计件工资项目！");
    // An empty refusal lets the tax item into the dialog, where its account can still be changed.
    EXPECT_EQ(list.updateRefusal(tax), "");
    for (const auto& [row, message] : {std::pair{tax, "该记录涉及个人所得税计算,不能删除。"}, std::pair{basic, "基本工资,不能删除。"},
                                       std::pair{piece, "该记录涉及计件工资计算，不能删除。"}}) {
        EXPECT_FALSE(list.remove(row));
        EXPECT_EQ(messages.last().toStdString(), message);
    }

    // A change keeps the order; a move exchanges two rows' orders.
    ASSERT_TRUE(list.update(3, item("岗位补贴", u'I')));
    EXPECT_EQ(list.items().at(3).name, "岗位补贴");
    EXPECT_EQ(list.move(0, true), -1) << "the first row does not move up";
    EXPECT_EQ(list.move(4, false), -1) << "the last row does not move down";
    // move returns the row where the item ends up, or -1 if it cannot move. Here 社保 goes from row
    // 4 to row 3 and takes order 4, while 岗位补贴 gets order 5; the order values stay with the
    // positions and the items change places.
    EXPECT_EQ(list.move(4, true), 3);
    EXPECT_EQ(names(list).mid(3), (QStringList{QStringLiteral("社保"), QStringLiteral("岗位补贴")}));
    EXPECT_EQ(list.items().at(3).order, 4);
    EXPECT_EQ(list.items().at(4).order, 5);
    EXPECT_EQ(list.move(3, false), 4);
    EXPECT_EQ(names(list).mid(3), (QStringList{QStringLiteral("岗位补贴"), QStringLiteral("社保")}));

    // Deleting: Cancel keeps it, an enabled item is refused, a suspended one goes;
    // a suspended item with stored data is refused by the server.
    messages.answers = {forms::mrCancel};
    EXPECT_FALSE(list.remove(3));
    messages.answers = {forms::mrOk};
    EXPECT_FALSE(list.remove(3));
    EXPECT_EQ(messages.last(), "数据正在使用，不能删除！");
    // The id is taken from the row while the item still exists, because the stored pay data refers
    // to the item by id and not by its row.
    const qint64 social = list.items().at(4).id;
    run(QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total) VALUES (1, %1, '2026-01-01', 2000000)").arg(social));
    messages.answers = {forms::mrOk};
    EXPECT_FALSE(list.remove(4));
    EXPECT_EQ(messages.last(), "数据已经被使用，不能删除！");
    // With the data row gone the same delete succeeds, so that row was all that held the item.
    run(QStringLiteral("DELETE FROM Z_gz_dj"));
    messages.answers = {forms::mrOk};
    EXPECT_TRUE(list.remove(4)) << messages.all().toStdString();
    EXPECT_EQ(list.items().size(), 4);
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Z_Gz_xm WHERE Name = '社保'")), "0");
}

TEST_P(SalaryItems, TwentyItemsAtMostAndTheAddButtonOffAtTwenty)
{
    forms::FrameworkServices services(dm());
    payroll::SalaryItemList list(services);
    list.load();
    // Each successful add lengthens the list, which ends the loop: 3 built-in items and 16 new
    // ones, 项目A to 项目P, make 19. The assertion leaves the test if an add fails; otherwise the size
    // would never reach 19.
    for (int i = 0; list.items().size() < 19; ++i)
        ASSERT_TRUE(list.add(item(QStringLiteral("项目%1").arg(QChar(u'A' + i)).toUtf8().constData(), u'I')))
            << messages.all().toStdString();
    auto* window = payroll::ShowSalaryItems(dm());
    EXPECT_TRUE(window->btbAdd->isEnabled()) << "19 items";
    // This goes through the window's own list and past its dialog, so the grid and the button
    // follow only after fill().
    ASSERT_TRUE(window->list().add(item("项目Z", u'I')));
    window->fill();
    EXPECT_FALSE(window->btbAdd->isEnabled()) << "20 items";
    EXPECT_EQ(window->MainGrid->rowCount(), 21);
    // The twentieth item was added through the other list, so the count this one last saw was 19;
    // the refusal has to rest on the current data. 项目Y is a new name, which rules out the
    // duplicate check.
    EXPECT_FALSE(list.add(item("项目Y", u'I')));
    EXPECT_EQ(messages.last(), "工资项目总数不能超过20个。");
    window->close();
}

// The window's main path: Insert opens the dialog, a deduction is saved
// with its account; Enter on 个人所得税 changes its account only.
TEST_P(SalaryItems, TheWindowAddsThroughItsDialogAndLocksTheTaxItem)
{
    // The menu's function opens the window.
    client::EntryRegistry registry;
    client::registerPayroll(registry);
    Host host;
    client::FunctionDispatcher dispatcher(dm(), registry, host);
    // The area's data module is set just for the dispatch and cleared before the assertion below,
    // since a failed assertion leaves the test at once and would keep the pointer set for later
    // tests.
    client::setAreaDataModule(&dm());
    dispatcher.DispatchFunction(client::dcFunction, client::TFunParams{}, QStringLiteral("工资项目"));
    payroll::TESalaryIform* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<payroll::TESalaryIform*>(w); found && found->isVisible()) // not an earlier test's closed one
            window = found;
    client::setAreaDataModule(nullptr);
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    ASSERT_EQ(window->MainGrid->item(0, 0)->text(), "1");
    // Three items but 13 rows: the grid is filled up with empty rows, and Enter on one of them
    // adds an item.
    EXPECT_EQ(window->MainGrid->rowCount(), 13);
    // Column 5 carries the account id, which is checked further down.
    EXPECT_TRUE(window->MainGrid->isColumnHidden(5));

    // The handler must be in place before the key is pressed, because the modal dialog runs inside
    // that key press.
    whenModal<payroll::TAddSalaryIform>([](payroll::TAddSalaryIform& d) {
        EXPECT_EQ(d.windowTitle(), "增加工资项目");
        EXPECT_TRUE(d.rbIncome->isChecked());
        EXPECT_TRUE(d.ckbstate->isChecked());
        EXPECT_FALSE(d.AEdit1->isEnabled());
        d.edtname1->setText(QStringLiteral("1号"));
        d.btbyes->click();
        // A refused name leaves the dialog open, so the same handler can correct it and confirm
        // again.
        EXPECT_TRUE(d.isVisible()) << "refused name";
        d.edtname1->setText(QStringLiteral("住房公积金"));
        d.rbDeduction->setChecked(true);
        EXPECT_TRUE(d.AEdit1->isEnabled());
        d.btbyes->click();
    });
    window->MainGrid->setCurrentCell(5, 1); // an empty row
    QTest::keyClick(window->MainGrid, Qt::Key_Return);
    EXPECT_TRUE(messages.contains(u"工资项目的第一个字符不能是数字！")) << messages.all().toStdString();
    ASSERT_EQ(window->list().items().size(), 4) << messages.all().toStdString();
    EXPECT_EQ(window->MainGrid->item(3, 1)->text(), "住房公积金");
    EXPECT_EQ(window->MainGrid->item(3, 2)->text(), "减项");
    EXPECT_EQ(window->MainGrid->item(3, 3)->text(), "正在使用");
    EXPECT_EQ(window->MainGrid->item(3, 5)->text(), acct::k2211) << "the deduction kept the default account";

    const int tax = int(names(window->list()).indexOf(QStringLiteral("个人所得税")));
    ASSERT_GE(tax, 0);
    whenModal<payroll::TAddSalaryIform>([](payroll::TAddSalaryIform& d) {
        EXPECT_EQ(d.windowTitle(), "修改工资项目信息");
        EXPECT_FALSE(d.edtname1->isEnabled());
        EXPECT_FALSE(d.ckbstate->isEnabled());
        EXPECT_TRUE(d.AEdit1->isEnabled());
        // Setting text from code works on a disabled field too. The name read back from the table
        // below shows that saving does not take it over.
        d.edtname1->setText(QStringLiteral("改名"));
        d.btbyes->click();
    });
    window->MainGrid->setCurrentCell(tax, 1);
    QTest::keyClick(window->MainGrid, Qt::Key_Return);
    EXPECT_TRUE(messages.contains(u"本项目涉及个人所得税计算，只能修改分配科目。")) << messages.all().toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT Name FROM Z_Gz_xm WHERE Id = 1")), "个人所得税");

    // Enter on 基本工资 refuses; Delete on an enabled item after the question refuses.
    const int basic = int(names(window->list()).indexOf(QStringLiteral("基本工资")));
    window->MainGrid->setCurrentCell(basic, 1);
    QTest::keyClick(window->MainGrid, Qt::Key_Return);
    EXPECT_EQ(messages.last(), "不能修改基本工资项目！");
    // Row 3 is 住房公积金, which the dialog saved as enabled.
    window->MainGrid->setCurrentCell(3, 1);
    messages.answers = {forms::mrOk};
    QTest::keyClick(window->MainGrid, Qt::Key_Delete);
    EXPECT_EQ(messages.last(), "数据正在使用，不能删除！");
    EXPECT_EQ(window->list().items().size(), 4);
    window->close();
}

// Each TEST_P above runs once per engine; the name check is a plain TEST, needs no server and runs
// once.
INSTANTIATE_TEST_SUITE_P(Engines, SalaryItems, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

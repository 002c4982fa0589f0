// The custom bill list and its header dialog against a real server on both
// engines: a type added, changed and deleted through the list; a type with
// a bill is kept with its message; the header dialog refuses an empty name.
#include "BillFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/bills/TfrmSetCustomBills.h"
#include "modules/bills/TfrmVchSelfSetup.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// Drives the windows that manage custom bill types and the rights to them, calling their methods
// directly and comparing the result with the database. The editHeader callback stands in for the
// header dialog: it fills the header and returns true as a confirmed dialog would. Both tests
// first note the highest billstyle and the child count of row 0, and a scope guard uses them to
// remove what was added. Message checks depend on clearing messages.shown before the step they
// judge.
class CustomBillSetUp : public BillTest {};

} // namespace

TEST_P(CustomBillSetUp, TypesAreAddedChangedAndDeletedThroughTheListAndATypeInUseIsKept)
{
    const int children = sqlValue(QStringLiteral("SELECT child FROM Xb_billstyle WHERE billstyle = 0")).toInt();
    // Types above this number were added by the test, which is how the guard finds them. COALESCE
    // supplies 1000 when the table is empty.
    const int last = sqlValue(QStringLiteral("SELECT COALESCE(MAX(billstyle), 1000) FROM Xb_billstyle")).toInt();
    // Runs on every way out, including the early return of a failed ASSERT. The bills of the new
    // types go before the types, then the child count of row 0 is put back.
    auto undo = qScopeGuard([&] {
        sql(QStringLiteral("DELETE FROM sd_lead WHERE billstyle > %1").arg(last));
        sql(QStringLiteral("DELETE FROM Xb_billstyle WHERE billstyle > %1").arg(last));
        sql(QStringLiteral("UPDATE Xb_billstyle SET child = %1 WHERE billstyle = 0").arg(children));
    });
    TfrmVchSelfSetup list(dm());
    const int before = int(list.Types.rowCount());
    CustomBillHeader next{QString(), u"其他入库单(自定义)"_qs, u"QTRK"_qs, u"其他入库"_qs, QString()};
    list.editHeader = [&](QChar, CustomBillHeader& header) {
        header = next;
        return true;
    };
    messages.shown.clear();
    list.AddType();
    EXPECT_EQ(messages.last(), QStringLiteral("初次设置的自定义单据中将不会显示单据名称,如需显示请重新进入系统。"));
    ASSERT_EQ(list.Types.rowCount(), before + 1);
    // Types counts its rows from 0 and the grid from 1, hence the row + 1 given to SetCurrentRow:
    // with no types before, the new one is row 0 here and row 1 in the grid.
    const int row = int(list.Types.rowCount()) - 1;
    auto cell = [&](int r, const char16_t* f) { return list.Types.value(r, list.Types.fieldIndex(f)).toString(); };
    const int type = cell(row, u"billstyle").toInt();
    EXPECT_GT(type, 1000);
    EXPECT_EQ(cell(row, u"direction"), u"凭证一贷多借"_qs) << "no direction yet";

    // Changed: the dialog starts from the row.
    list.grdMain->Model().SetCurrentRow(row + 1);
    // The header now arrives filled from the current row. Only the summary is changed, so the
    // query below shows that the edit reached the stored type.
    list.editHeader = [&](QChar mode, CustomBillHeader& header) {
        EXPECT_EQ(mode, u'M');
        EXPECT_EQ(header.prefix, u"QTRK"_qs);
        header.summary = u"其他入库(自定义)"_qs;
        return true;
    };
    list.ModifyType();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT ZY FROM Xb_billstyle WHERE billstyle = :p1"), {type}).toString(), u"其他入库(自定义)"_qs);

    // In use: kept, with its message; unused: deleted after the question.
    sql(QStringLiteral("INSERT INTO sd_lead (Date, Number, billstyle, Draft) VALUES ('2026-03-12', 'QTRK-1', %1, 1)").arg(type));
    list.grdMain->Model().SetCurrentRow(row + 1);
    messages.shown.clear();
    list.DeleteType();
    // The question comes first and the refusal after it, so the question is searched for among the
    // messages while the refusal must be the last one.
    EXPECT_TRUE(messages.contains(u"请确定删除 单据:其他入库单(自定义)")) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), QStringLiteral("该自定义单据已经开始使用，不能删除。"));
    EXPECT_EQ(list.Types.rowCount(), before + 1);
    // With its only bill gone, the same type can be deleted, which shows that the bill was what
    // held it.
    sql(QStringLiteral("DELETE FROM sd_lead WHERE billstyle = %1").arg(type));
    list.grdMain->Model().SetCurrentRow(row + 1);
    list.DeleteType();
    EXPECT_EQ(list.Types.rowCount(), before);

    // The header dialog: a name of blanks is refused.
    TfrmAddVchSelf dialog(dm(), u'A', {});
    dialog.lbeMC->setText(u"   "_qs);
    CustomBillHeader typed;
    messages.shown.clear();
    EXPECT_FALSE(dialog.Confirm(typed));
    EXPECT_EQ(messages.last(), QStringLiteral("请录入单据名称。"));
    // The blanks around the name are cut off when the dialog confirms, so the typed header holds
    // the bare name.
    dialog.lbeMC->setText(u" 费用单 "_qs);
    EXPECT_TRUE(dialog.Confirm(typed));
    EXPECT_EQ(typed.name, u"费用单"_qs);
}

// The rights window: an operator without a department sits under 其它部门,
// the manager is not listed, and a double-click, 全选 and 全清 grant and
// withdraw one type at a time.
TEST_P(CustomBillSetUp, TheRightsWindowGrantsAndWithdrawsTheCustomTypesOfTheChosenOperator)
{
    const int last = sqlValue(QStringLiteral("SELECT COALESCE(MAX(billstyle), 1000) FROM Xb_billstyle")).toInt();
    const int children = sqlValue(QStringLiteral("SELECT child FROM Xb_billstyle WHERE billstyle = 0")).toInt();
    const QString clerk = u"0000000099"_qs;
    auto undo = qScopeGuard([&] {
        sql(QStringLiteral("DELETE FROM dj_RTS WHERE zcid = '%1'").arg(clerk));
        sql(QStringLiteral("DELETE FROM B_ZYqx WHERE zcid = '%1'").arg(clerk));
        sql(QStringLiteral("DELETE FROM etion WHERE dataid = '%1'").arg(clerk));
        sql(QStringLiteral("DELETE FROM Xb_billstyle WHERE billstyle > %1").arg(last));
        sql(QStringLiteral("UPDATE Xb_billstyle SET child = %1 WHERE billstyle = 0").arg(children));
    });
    // The empty Department is what places this operator under 其它部门 in the tree checked below.
    sql(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, aCode, wh_mc, Department) VALUES ('%1', '00000', 2, '099', '权限测试员', '')")
            .arg(clerk));
    sql(QStringLiteral("INSERT INTO B_ZYqx (zcid, ISMANAGER) VALUES ('%1', 0)").arg(clerk));
    {
        TfrmVchSelfSetup list(dm());
        messages.shown.clear();
        // The refusal to open the rights window can be seen only while no custom type exists, so
        // it is checked only if the list starts empty.
        if (list.Types.rowCount() == 0) {
            list.OpenRights();
            EXPECT_EQ(messages.last(), QStringLiteral("请先增加自定义单据。"));
        }
        // Two types are added so that granting one and granting all give different counts.
        for (const char* name : {"其他入库单(自定义)", "费用单"}) {
            list.editHeader = [&](QChar, CustomBillHeader& header) {
                header.name = QString::fromUtf8(name);
                return true;
            };
            list.AddType();
        }
    }
    TfrmSetCustomBills rights(dm());
    EXPECT_FALSE(rights.ChooseOperator(dm().login().LoginOperatorId)) << "the manager holds every right";
    ASSERT_TRUE(rights.ChooseOperator(clerk));
    EXPECT_EQ(rights.tvLeft->currentItem()->parent()->text(0), u"其它部门"_qs);
    EXPECT_EQ(rights.llEtype->text(), u"职员：权限测试员"_qs);
    const int rows = rights.GrdMain->rowCount();
    ASSERT_GE(rows, 2);
    // Counts the operator's rows in the database, not the marks on screen, so each step below also
    // shows that it is written at once, without a separate save.
    auto granted = [&] { return sqlValue(QStringLiteral("SELECT COUNT(*) FROM dj_RTS WHERE zcid = :p1"), {clerk}).toInt(); };
    rights.ToggleRow(rows);
    EXPECT_TRUE(rights.marked(rows));
    EXPECT_EQ(granted(), 1);
    // One type is already granted here, and the count must still equal the number of rows, so
    // marking all adds no second right for it. With two rows the counts run 1, 2, 1, 0.
    rights.MarkAll();
    EXPECT_EQ(granted(), rows);
    rights.ToggleRow(rows);
    EXPECT_EQ(granted(), rows - 1);
    rights.ClearAll();
    EXPECT_EQ(granted(), 0);
    EXPECT_FALSE(rights.marked(1));
}

// Runs each test once per engine, with the engine's label as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Engines, CustomBillSetUp, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

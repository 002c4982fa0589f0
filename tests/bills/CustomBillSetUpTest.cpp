// The custom bill list and its header dialog against a real server on both
// engines: a type added, changed and deleted through the list; a type with
// a bill is kept with its message; the header dialog refuses an empty name.
#include "BillFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/bills/TfrmVchSelfSetup.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QLineEdit>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

class CustomBillSetUp : public BillTest {};

} // namespace

TEST_P(CustomBillSetUp, TypesAreAddedChangedAndDeletedThroughTheListAndATypeInUseIsKept)
{
    const int children = sqlValue(QStringLiteral("SELECT child FROM Xb_billstyle WHERE billstyle = 0")).toInt();
    const int last = sqlValue(QStringLiteral("SELECT COALESCE(MAX(billstyle), 1000) FROM Xb_billstyle")).toInt();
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
    const int row = int(list.Types.rowCount()) - 1;
    auto cell = [&](int r, const char16_t* f) { return list.Types.value(r, list.Types.fieldIndex(f)).toString(); };
    const int type = cell(row, u"billstyle").toInt();
    EXPECT_GT(type, 1000);
    EXPECT_EQ(cell(row, u"direction"), u"凭证一贷多借"_qs) << "no direction yet";

    // Changed: the dialog starts from the row.
    list.grdMain->Model().SetCurrentRow(row + 1);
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
    EXPECT_TRUE(messages.contains(u"请确定删除 单据:其他入库单(自定义)")) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), QStringLiteral("该自定义单据已经开始使用，不能删除。"));
    EXPECT_EQ(list.Types.rowCount(), before + 1);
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
    dialog.lbeMC->setText(u" 费用单 "_qs);
    EXPECT_TRUE(dialog.Confirm(typed));
    EXPECT_EQ(typed.name, u"费用单"_qs);
}

INSTANTIATE_TEST_SUITE_P(Engines, CustomBillSetUp, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

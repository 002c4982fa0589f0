// The business-flow set-up window and its level dialog against a real
// server on both engines: a level added with its auditor gets its number
// and id from the server and sets the type's audit order, a level is
// changed, an auditor leaves it and takes it along, and a level is deleted.
#include "BillFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/bills/TfrmVchAuditConfig.h"
#include "modules/bills/TfrmuVchAuditModify.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

class BillAuditSetUp : public BillTest {};

} // namespace

TEST_P(BillAuditSetUp, LevelsAreAddedChangedAndDeletedThroughTheSetUpWindowAndItsLevelDialog)
{
    auto undo = qScopeGuard([&] {
        sql(QStringLiteral("UPDATE Xb_billstyle SET AudtgOrder = 0 WHERE billstyle = 34"));
        sql(QStringLiteral("DELETE FROM J_djaudaesor"));
        sql(QStringLiteral("DELETE FROM J_djaudlel"));
    });
    const QString me = dm().login().LoginOperatorId;
    TfrmVchAuditConfig window(dm());
    ASSERT_TRUE(window.SelectBillType(34));
    EXPECT_EQ(window.BillStyle, 34);
    EXPECT_EQ(window.Levels.rowCount(), 0);
    EXPECT_TRUE(window.lbAuditOrder->text().startsWith(u"审核顺序:"_qs));

    // The dialog as the user fills it, for each call of the window.
    std::function<void(TfrmuVchAuditModify&)> fill;
    window.editLevel = [&](QChar mode, int type, int level, double amount, const QString& name, int order, int id) {
        TfrmuVchAuditModify dialog(dm(), mode, type, level, amount, name, order, id);
        fill(dialog);
    };
    auto level = [&](int row, const char16_t* field) { return window.Levels.value(row, window.Levels.fieldIndex(field)); };

    fill = [&](TfrmuVchAuditModify& d) {
        EXPECT_EQ(d.LevelId, 0);
        d.edtAuditName->setText(u"主管审核"_qs);
        d.edtAuditTotal->setText(u"100"_qs);
        d.lcbAuditOrder->setCurrentIndex(1);
        d.AddAuditor(me);
        d.AddAuditor(me);
        EXPECT_EQ(d.Auditors, QStringList{me}) << "picked once";
        EXPECT_TRUE(d.SaveAuditLevel()) << messages.all().toStdString();
        EXPECT_EQ(d.LevelId, 1) << "drawn by the server";
    };
    window.NewLevel();
    ASSERT_EQ(window.Levels.rowCount(), 1);
    EXPECT_EQ(level(0, u"Auditlel").toInt(), 1);
    EXPECT_EQ(level(0, u"AuditName").toString(), u"主管审核"_qs);
    EXPECT_EQ(window.AuditOrder, 1);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT AESORID FROM J_djaudaesor WHERE Billstyle = 34 AND AuditlelID = 1")).toString(), me);

    // A level without auditors is stored only when the user says so.
    fill = [&](TfrmuVchAuditModify& d) {
        messages.answers = {forms::mrNo};
        EXPECT_FALSE(d.SaveAuditLevel());
        EXPECT_EQ(messages.last(), QStringLiteral("该级没有设置审核人，将不会对业务流程控制产生影响，是否继续保存？"));
        d.edtAuditTotal->setText(u"-5"_qs);
        messages.answers = {forms::mrYes};
        EXPECT_FALSE(d.SaveAuditLevel());
        EXPECT_EQ(messages.last(), QStringLiteral("请录入不小于0的数字！"));
    };
    window.NewLevel();
    EXPECT_EQ(window.Levels.rowCount(), 1);

    // Changed: its name and amount; its only auditor leaves and takes it along.
    fill = [&](TfrmuVchAuditModify& d) {
        EXPECT_EQ(d.LevelId, 1);
        EXPECT_EQ(d.edtAuditName->text(), u"主管审核"_qs);
        d.edtAuditName->setText(u"经理审核"_qs);
        d.edtAuditTotal->setText(u"500"_qs);
        EXPECT_TRUE(d.SaveAuditLevel()) << messages.all().toStdString();
    };
    window.ModifyLevel();
    EXPECT_EQ(level(0, u"AuditName").toString(), u"经理审核"_qs);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT AuditlelTotal FROM J_djaudlel WHERE Billstyle = 34")).toLongLong(), 5000000);
    fill = [&](TfrmuVchAuditModify& d) {
        d.MainGrid->Model().SetCurrentRow(1);
        messages.shown.clear();
        d.RemoveAuditor();
        EXPECT_TRUE(messages.contains(u"该审核人被删除成功,并导致其所属的审核级数被删除")) << messages.all().toStdString();
    };
    window.ModifyLevel();
    EXPECT_EQ(window.Levels.rowCount(), 0);

    // Deleted from the window, after the question.
    fill = [&](TfrmuVchAuditModify& d) {
        d.AddAuditor(me);
        EXPECT_TRUE(d.SaveAuditLevel());
    };
    window.NewLevel();
    ASSERT_EQ(window.Levels.rowCount(), 1);
    EXPECT_EQ(level(0, u"AuditlelID").toInt(), 1) << "the first free id again";
    window.DeleteLevel();
    EXPECT_EQ(window.Levels.rowCount(), 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM J_djaudaesor")).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, BillAuditSetUp, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

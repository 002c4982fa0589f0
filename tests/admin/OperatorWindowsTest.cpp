// Operators, right groups and their rights, the own password and the
// change of operator from the windows, offscreen, against a real server on
// both engines.
#include "AdminWindowTest.h"
#include "modules/admin/OperatorWindows.h"
#include "session/TdmClient.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

const QString kClerk = QStringLiteral("0000000007");

class OperatorWindows : public AdminWindowTest {
protected:
    void SetUp() override
    {
        AdminWindowTest::SetUp();
        if (!client)
            return;
        run(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, aCode, wh_mc) VALUES ('%1', '00000', 1, '007', '采购员')").arg(kClerk));
    }
    qint64 number(const QString& sql) { return scalar(sql).toLongLong(); }
    static QStringList column(const QTableWidget* grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, c)->text();
        return out;
    }
    static int rowOf(const QTableWidget* grid, int c, const QString& text) { return int(column(grid, c).indexOf(text)); }
};

} // namespace

// The manager makes an operator from an employee, a group with the right
// to purchases, puts the operator into it; the group is refused on delete
// while he is in it; the operator's combined rights show read-only.
TEST_P(OperatorWindows, AnOperatorAndHisGroupAreMadeFromTheWindows)
{
    admin::TfrmSetUser users(dm());
    users.pickEmployees = [] { return QList<std::pair<QString, QString>>{{kClerk, QStringLiteral("采购员")}}; };
    users.button(QStringLiteral("新增"))->click();
    const int clerkRow = rowOf(users.grid(), 2, QStringLiteral("采购员"));
    ASSERT_GE(clerkRow, 0) << messages.all().toStdString();
    EXPECT_EQ(users.grid()->item(clerkRow, 3)->text(), QStringLiteral("否"));
    users.button(QStringLiteral("新增"))->click();
    EXPECT_EQ(messages.last(), QStringLiteral("用户[采购员]已经存在。"));

    admin::TfrmUserRightGroup groups(dm());
    groups.inputGroup = [](QString& name, QString& memo, bool isNew) {
        EXPECT_TRUE(isNew);
        name = QStringLiteral("采购组");
        memo = QStringLiteral("进货");
        return true;
    };
    groups.button(QStringLiteral("新增"))->click();
    const int groupRow = rowOf(groups.grid(), 1, QStringLiteral("采购组"));
    ASSERT_GE(groupRow, 0) << messages.all().toStdString();
    EXPECT_EQ(groups.grid()->item(groupRow, 3)->text(), QStringLiteral("用户组 "));
    const qint64 groupId = groups.logic().rows().at(groupRow).id;
    groups.grid()->setCurrentCell(rowOf(groups.grid(), 1, QStringLiteral("会计组")), 0);
    groups.button(QStringLiteral("删除"))->click();
    EXPECT_EQ(messages.last(), QStringLiteral("对不起，系统组或会计组不能删除！"));

    // The rights editor: 进货单 ticked with all its details, saved.
    admin::TfrmUserRight editor(dm(), u'M', QString::number(groupId));
    bool ticked = false;
    for (int p = 0; p < admin::GroupRightsEditor::kPages && !ticked; ++p)
        for (int i = 0; i < editor.functionList(p)->count(); ++i)
            if (editor.functionList(p)->item(i)->text() == u"进货单") {
                editor.pages()->setCurrentIndex(p);
                editor.functionList(p)->setCurrentRow(i);
                editor.functionList(p)->item(i)->setCheckState(Qt::Checked);
                ticked = true;
                break;
            }
    ASSERT_TRUE(ticked);
    editor.saveButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("保存成功"));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM B_yhpz WHERE zu_id = %1 AND limitno = 1091").arg(groupId)), 1);

    admin::TfrmSelectGroup choice(dm(), kClerk, QStringLiteral("采购员"));
    EXPECT_EQ(choice.windowTitle(), QStringLiteral("用户【采购员】权限设置"));
    const QList<QListWidgetItem*> found = choice.list()->findItems(QStringLiteral("采购组"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    found.first()->setCheckState(Qt::Checked);
    choice.btnOkClick();
    EXPECT_EQ(choice.result(), QDialog::Accepted);
    users.logic().load();
    users.fillGrid();
    EXPECT_EQ(users.grid()->item(rowOf(users.grid(), 2, QStringLiteral("采购员")), 4)->text(), QStringLiteral("采购组"));

    groups.logic().load();
    groups.fillGrid();
    groups.grid()->setCurrentCell(rowOf(groups.grid(), 1, QStringLiteral("采购组")), 0);
    messages.answers = {forms::mrOk};
    groups.button(QStringLiteral("删除"))->click();
    EXPECT_EQ(messages.last(), QStringLiteral("该组权限已分配到用户，不能删除!"));
    EXPECT_GE(rowOf(groups.grid(), 1, QStringLiteral("采购组")), 0);

    // His rights read-only: the editor's buttons off, 进货单 ticked.
    admin::TfrmUserRight view(dm(), u'R', users.logic().groupIdsOf(rowOf(users.grid(), 2, QStringLiteral("采购员"))));
    EXPECT_FALSE(view.saveButton()->isEnabled());
    bool shownTicked = false;
    for (int p = 0; p < admin::GroupRightsEditor::kPages; ++p)
        for (int i = 0; i < view.functionList(p)->count(); ++i)
            if (view.functionList(p)->item(i)->text() == u"进货单")
                shownTicked = view.functionList(p)->item(i)->checkState() == Qt::Checked;
    EXPECT_TRUE(shownTicked);

    // The manager deletes himself: refused with the server's message.
    users.grid()->setCurrentCell(rowOf(users.grid(), 2, QStringLiteral("管理员")), 0);
    users.button(QStringLiteral("删除"))->click();
    EXPECT_EQ(messages.last(), QStringLiteral("不能删除当前登录的操作员。"));
    users.button(QStringLiteral("授权"))->click();
    EXPECT_EQ(messages.last(), QStringLiteral("不能对会计主管的权限进行设置！"));
}

// The own password: a confirmation that differs (only in case) is refused
// on the workstation, a wrong old password by the server, the right one
// changes it; the change of operator switches the session's operator with
// his rights and closes after three wrong passwords.
TEST_P(OperatorWindows, PasswordAndOperatorChangeFromTheirDialogs)
{
    admin::TfrmChangePass pass(dm());
    const struct {
        const char16_t *oldPassword, *newPassword, *confirmation, *told;
    } cases[] = {
        {u"x", u"Neu-1", u"neu-1", u"新密码与确认密码不符!"},
        {u"wrong", u"Neu-1", u"Neu-1", u"密码修改失败!"},
        {u"Start-2024!", u"Neu-1", u"Neu-1", u"密码修改成功!"},
    };
    for (const auto& k : cases) {
        pass.oldEdit()->setText(QString::fromUtf16(k.oldPassword));
        pass.newEdit()->setText(QString::fromUtf16(k.newPassword));
        pass.confirmEdit()->setText(QString::fromUtf16(k.confirmation));
        pass.btnOkClick();
        EXPECT_EQ(messages.last(), QString::fromUtf16(k.told));
    }
    EXPECT_EQ(pass.result(), QDialog::Accepted);
    EXPECT_TRUE(pass.newEdit()->text().isEmpty());

    run(QStringLiteral("INSERT INTO B_ZYqx (zcid, ISMANAGER) VALUES ('%1', 0)").arg(kClerk));
    ASSERT_EQ(dm().ExecProc(QStringLiteral("X_Czywritedata"), {QStringLiteral("@lMode"), QStringLiteral("@szzcID")}, {2, kClerk}), 1);
    admin::TfrmChangeOp change(dm());
    const int clerk = change.operatorBox()->findData(kClerk);
    ASSERT_GE(clerk, 0);
    change.operatorBox()->setCurrentIndex(clerk);
    // (Each wrong password counts at the server's log-in throttle too, as
    // the wrong old password above did: the second attempt here is the third.)
    change.passwordEdit()->setText(QStringLiteral("wrong"));
    change.btnOkClick();
    EXPECT_EQ(messages.last(), QStringLiteral("密码错误，登陆失败!"));
    // His cleared password lets him in only to set his own first.
    int asked = 0;
    change.askNewPassword = [&] {
        ++asked;
        return admin::ChangePassword(dm()).ok(QString(), QStringLiteral("Clerk-9"), QStringLiteral("Clerk-9"));
    };
    change.passwordEdit()->setText(QString());
    change.btnOkClick();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(change.result(), QDialog::Accepted) << messages.all().toStdString();
    EXPECT_EQ(dm().login().LoginOperatorId, kClerk);
    EXPECT_FALSE(dm().IsFunctionAllowed(QStringLiteral("操作员授权"))) << "his own rights, read again";

    admin::TfrmChangeOp again(dm());
    for (int i = 0; i < 3; ++i) {
        again.passwordEdit()->setText(QStringLiteral("wrong"));
        again.btnOkClick();
    }
    again.btnOkClick();
    EXPECT_EQ(messages.last(), QStringLiteral("您已经超过三次密码出错，不能在使用更换操作员!"));
    EXPECT_EQ(again.result(), QDialog::Rejected);
}

INSTANTIATE_TEST_SUITE_P(Engines, OperatorWindows, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

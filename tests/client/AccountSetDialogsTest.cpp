// The log-in wizard's create and delete dialogs against a real server,
// before anyone has logged in: the name rules, the account-set
// administrator's password and the server's answers.
#include "client/ClientFixture.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "db/engine/Engine.h"
#include "modules/admin/AccountSetMaintenance.h"
#include "modules/admin/TfrmAccountSets.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::admin;
using ledra::test::ClientWithServer;
using ledra::test::ScriptedMessages;
using ledra::test::TestEngine;

namespace {

const QString kAdmin = QString::fromLatin1(test::kAccountSetAdmin);
const QString kAdminPassword = QString::fromLatin1(test::kAccountSetAdminPassword);

// Each test gets its own server and a connection that has not logged in. Names put into "created"
// are dropped from the engine in TearDown, whether or not the test already deleted them.
class AccountSetDialogs : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        client = std::make_unique<ClientWithServer>(GetParam());
        client->connect(); // the wizard's connection: on "master", nobody logged in
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp skipped the test, and then no client was made.
        if (!client)
            return;
        // The engine is opened directly on the server's database folder, so the clean-up works
        // without a log-in or the dialogs under test. It needs the server object for the folder
        // and therefore runs while the client still exists.
        auto engine = db::Engine::create(test::engineSettings(GetParam(), client->server->folder() + QStringLiteral("/databases")));
        for (const QString& name : created)
            engine->dropAccountSet(name);
    }
    // The order number of the account set in the list, -1 when it is not listed.
    qint64 listed(const QString& name)
    {
        // The list is fetched anew on each call, so a result reflects the server's present state
        // and not an earlier answer.
        client::ClientDataSet list;
        client->dm->OpenProcNoParams(QStringLiteral("cwb_get_zt;1"), list);
        for (list.first(); !list.eof(); list.next())
            if (list.fieldByName(u"DBNAME").asString() == name)
                return list.fieldByName(u"ORDER").asString().toLongLong();
        return -1;
    }

    // Declared before the client, so it is constructed first and destroyed last and outlives the
    // client and its server.
    ScriptedMessages messages;
    std::unique_ptr<ClientWithServer> client;
    QStringList created;
};

std::string engineName(const testing::TestParamInfo<TestEngine>& info)
{
    return test::engineLabel(info.param);
}

} // namespace

// An empty refusal means the name is accepted. A leading digit is refused but later digits are
// fine, and spaces around or inside a name are allowed as long as something else is there. No
// server is needed for these rules.
TEST(AccountSetName, TheCreateDialogRefusesWhatCannotNameAnAccountSet)
{
    struct Case {
        const char16_t* name;
        const char16_t* refusal;
    } cases[] = {
        {u"", u"账套名称不能为空。"},
        {u"   ", u"账套名称不能为空。"},
        {u"2024公司", u"账套名称有误，请按说明重新录入。"},
        {u"公司.账", u"账套名称有误，请按说明重新录入。"},
        {u"ab-cd", u"账套名称有误，请按说明重新录入。"},
        {u"a+b", u"账套名称有误，请按说明重新录入。"},
        {u"a*b", u"账套名称有误，请按说明重新录入。"},
        {u"a/b", u"账套名称有误，请按说明重新录入。"},
        {u"公司2024", u""},
        {u"  两个 词  ", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accountSetNameRefusal(QString::fromUtf16(c.name)), QString::fromUtf16(c.refusal))
            << QString::fromUtf16(c.name).toStdString();
    EXPECT_EQ(CreateAccountSet::resultMessage(-2146825146, QStringLiteral("甲")),
              QStringLiteral("创建账套失败，数据库中可能已存在名为\"甲\"的账套，请重新命名后再试一次！"));
    // The code works out as -65613 and has no wording of its own here; the message then has to
    // carry the error number label.
    EXPECT_EQ(CreateAccountSet::resultMessage(-(1 << 16) - 77, QStringLiteral("甲")).contains(u"错误号："), true);
}

TEST_P(AccountSetDialogs, CreateAndDeleteNeedTheAccountSetAdministratorsPassword)
{
    const QString name = test::uniqueAccountSetName();
    // Recorded before the first attempt, so the database is also dropped when an assertion ends
    // the test early.
    created.append(name);
    CreateAccountSet create(*client->dm);
    // The blanks around the name must not reach the list: listed() compares exactly and later
    // finds the set under the bare name.
    create.name = QStringLiteral("  ") + name + QStringLiteral(" ");
    create.adminPassword = QStringLiteral("guess");
    EXPECT_FALSE(create.btnOkClick());
    EXPECT_EQ(messages.last(), QStringLiteral("管理员密码不对,创建账套失败!"));
    EXPECT_EQ(create.focus(), CreateAccountSet::Focus::Cancel);
    // A refused password must leave nothing behind, so the list is checked as well as the message.
    EXPECT_EQ(listed(name), -1);

    // The same object is used again with only the password changed, which shows that a refusal
    // does not spoil the next attempt.
    create.adminPassword = kAdminPassword;
    // Everything below needs an existing account set and its order number, so a failure stops the
    // test here.
    ASSERT_TRUE(create.btnOkClick()) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), QStringLiteral("创建账套成功!"));
    EXPECT_EQ(messages.shown.last().caption, QStringLiteral("创建账套"));
    const qint64 order = listed(name);
    ASSERT_GE(order, 0);
    // The same name again: the server's "exists" code with the name.
    EXPECT_FALSE(create.btnOkClick());
    EXPECT_EQ(messages.last(), QStringLiteral("创建账套失败，数据库中可能已存在名为\"%1\"的账套，请重新命名后再试一次！").arg(name));

    // The deletion is given both the order number and the name; the name appears in the text that
    // tells the user what will be removed.
    DeleteAccountSet remove(*client->dm, order, name);
    EXPECT_TRUE(remove.tipText().startsWith(QStringLiteral("删除账套：") + name + QStringLiteral("\r\n\r\n")));
    // The password has not been set yet either, so this also shows that the missing login is
    // reported first.
    remove.login = QString();
    EXPECT_FALSE(remove.btnOkClick());
    EXPECT_EQ(messages.last(), QStringLiteral("管理员账号不能为空！"));
    remove.login = kAdmin;
    remove.password = QStringLiteral("wrong");
    EXPECT_FALSE(remove.btnOkClick());
    EXPECT_EQ(messages.last(), QStringLiteral("管理员密码不对,删除账套失败!"));
    // After the wrong password the account set is still listed under the same order number.
    EXPECT_EQ(listed(name), order);
    remove.password = kAdminPassword;
    EXPECT_TRUE(remove.btnOkClick());
    EXPECT_EQ(messages.last(), QStringLiteral("删除账套成功!"));
    EXPECT_EQ(listed(name), -1);
}

TEST_P(AccountSetDialogs, TheDialogsMaskThePasswordAndTheDeleteDialogClosesWhateverHappened)
{
    CreateAccountSet create(*client->dm);
    TfrmCreateAccount createForm(create);
    EXPECT_EQ(createForm.windowTitle(), QStringLiteral("创建账套"));
    EXPECT_EQ(createForm.passwordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(createForm.loginEdit()->text(), QStringLiteral("sa"));
    EXPECT_EQ(createForm.nameEdit()->maxLength(), 40);
    // A leading digit breaks the name rules, so the click ends with the name's refusal; no
    // password has been typed at this point.
    createForm.nameEdit()->setText(QStringLiteral("1号"));
    createForm.okButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("账套名称有误，请按说明重新录入。"));
    EXPECT_EQ(createForm.result(), 0) << "a refused name keeps the dialog open";

    // The test creates no account set for this number. The wrong password is expected to be
    // reported all the same.
    DeleteAccountSet remove(*client->dm, 999999, QStringLiteral("旧账套"));
    TfrmDelZt deleteForm(remove);
    // A widget only reports focus while its window is active, so the form is shown and activated
    // before the key test.
    deleteForm.show();
    QApplication::setActiveWindow(&deleteForm);
    EXPECT_EQ(deleteForm.windowTitle(), QStringLiteral("删除帐套"));
    EXPECT_EQ(deleteForm.passwordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(deleteForm.tipLabel()->text().contains(u"账套被删除之后不能再恢复"));
    deleteForm.loginEdit()->setFocus();
    // Return in the login field has to move on to the password, not submit the form.
    QTest::keyClick(deleteForm.loginEdit(), Qt::Key_Return);
    EXPECT_TRUE(deleteForm.passwordEdit()->hasFocus());
    deleteForm.passwordEdit()->setText(QStringLiteral("wrong"));
    deleteForm.okButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("管理员密码不对,删除账套失败!"));
    // Unlike the create dialog, which stays open for a correction, this one closes even though the
    // deletion was refused.
    EXPECT_FALSE(deleteForm.isVisible());
    EXPECT_TRUE(deleteForm.passwordEdit()->text().isEmpty()) << "the typed password is kept nowhere";
}

INSTANTIATE_TEST_SUITE_P(Engines, AccountSetDialogs, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineName);

// The log-in wizard's steps against a real server, through the logic the
// window hands its buttons to.
#include "client/ClientFixture.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "session/dispatch/EntryRegistry.h"
#include "client/login/LoginWizard.h"
#include "common/routines/ConfigFile.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/procedures/accountsets/AccountSetList.h"
#include "modules/admin/OperatorAdministration.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <QtCore/QDir>
#include <QtCore/QThread>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::client;
using ledra::test::ClientWithServer;
using ledra::test::ScriptedMessages;
using ledra::test::TestEngine;

namespace {

// The tests drive the wizard by the calls its buttons would make. The fixture holds the server
// with its client, the messages shown and the entry routines the wizard asked for.
class Wizard : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        // A skip returns from SetUp at once, so it has to come before the server is built. For an
        // engine that is not available client then stays null and the test body does not run.
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        client = std::make_unique<ClientWithServer>(GetParam());
    }

    TdmClient& dm() { return *client->dm; }

    // Builds a wizard on the shared data module and shows it. Its callback writes each request
    // down as "Name(arg,arg)" and returns no value, so a routine the wizard depends on counts as
    // not having succeeded.
    std::unique_ptr<LoginWizard> wizard(int terminate = 0)
    {
        auto w = std::make_unique<LoginWizard>(
            dm(),
            [this](const QString& routine, const QVariantList& args, const QString&) {
                routines.append(routine + u'(' + QVariant(args).toStringList().join(u',') + u')');
                return std::optional<QVariant>();
            },
            terminate);
        // FormShow does the work of opening the window, such as writing the first configuration
        // values, so it comes before any button.
        w->FormShow();
        return w;
    }

    // Server step, the test's account set and the date: at the operator.
    void toOperatorStep(LoginWizard& w)
    {
        w.setServerText(QStringLiteral(" 127.0.0.1 "));
        w.btnNextClick();
        // An ASSERT in a helper ends only the helper. The calling test goes on, and its own checks
        // have to show that the operator step was not reached.
        ASSERT_EQ(w.tag(), LoginWizard::stepAccountSet) << messages.all().toStdString();
        // The row is looked up by the database name, since the position in the list depends on
        // what else the server holds.
        w.selectRow(ClientWithServer::rowOf(w.mainGrid(), client->server->accountSet()));
        w.btnNextClick();
        ASSERT_EQ(w.tag(), LoginWizard::stepDate) << messages.all().toStdString();
        w.btnNextClick();
        ASSERT_EQ(w.tag(), LoginWizard::stepOperator);
    }

    // Presses the button without checking anything, so that it serves for accepted and refused
    // log-ins alike. The wizard has to be at the operator step already.
    void attempt(LoginWizard& w, const QString& user, const QString& password)
    {
        w.setOperatorText(user);
        w.setPassword(password);
        w.btnNextClick();
    }

    db::EngineSettings engineSettings() const
    {
        return test::engineSettings(GetParam(), client->server->folder() + QStringLiteral("/databases"));
    }
    // Writes to the database directly, past the server and the client, so that a test can change
    // an account set before anyone is logged in to it.
    void changeAccountSet(const QString& sql)
    {
        auto engine = db::Engine::create(engineSettings());
        engine->connect(client->server->accountSet())->execute(sql);
    }

    // Members are destroyed in reverse order, so the client and its server end first, while the
    // messages and the routine list still exist.
    ScriptedMessages messages;
    QStringList routines;
    std::unique_ptr<ClientWithServer> client;
};

std::string engineName(const testing::TestParamInfo<TestEngine>& info)
{
    return test::engineLabel(info.param);
}

} // namespace

TEST(LoginWizardRules, AnIpAddressHasDigitsAndExactlyThreeDots)
{
    // What decides is the form of the text: 10.0.0 has two dots and 1.2.3.4.5 has four, so neither
    // is taken as an address.
    EXPECT_TRUE(IsIPAddressText(QStringLiteral("192.168.0.1")));
    EXPECT_FALSE(IsIPAddressText(QStringLiteral("server01")));
    EXPECT_FALSE(IsIPAddressText(QStringLiteral("10.0.0")));
    EXPECT_FALSE(IsIPAddressText(QStringLiteral("1.2.3.4.5")));
    EXPECT_FALSE(IsIPAddressText(QString()));
}

TEST_P(Wizard, LogsInThroughTheFourSteps)
{
    auto w = wizard();
    const QString folder = client->folder.path();
    // These entries are in the configuration as soon as the window has been shown, before any
    // button is pressed.
    EXPECT_EQ(ReadConfig(folder, u"MODULENO"), "1");
    EXPECT_TRUE(ConfigSectionExists(folder, u"IPVELTO"));
    EXPECT_EQ(w->caption(), "登录向导");

    w->setServerText(QStringLiteral(" 127.0.0.1 "));
    w->btnNextClick();
    ASSERT_EQ(w->tag(), LoginWizard::stepAccountSet) << messages.all().toStdString();
    EXPECT_EQ(dm().serverAddress(), "127.0.0.1"); // an address, not a host name
    EXPECT_EQ(ReadConfig(folder, u"REMOTESERVER"), "127.0.0.1");
    EXPECT_EQ(dm().login().LoginServerName, "127.0.0.1");
    EXPECT_EQ(dm().login().LoginConnectMode, "0");
    // The caption is already the one for a failure of this step, although nothing has failed. Each
    // step sets its own text on entry.
    EXPECT_EQ(w->errorCaption(), "打开账套出错，请同管理员联系。");
    const controls::PlainGridCore& grid = w->mainGrid();
    // Row 0 is the heading, so five data rows make a row count of 6. Shorter lists are filled up
    // with empty rows.
    EXPECT_GE(grid.rowCount(), 6); // at least five data rows
    const int row = ClientWithServer::rowOf(grid, client->server->accountSet());
    // A row below 1 would be the heading or not found at all, and the cells read next would mean
    // nothing.
    ASSERT_GE(row, 1);
    EXPECT_EQ(grid.cell(0, row), QString::number(row));
    EXPECT_EQ(grid.cell(1, row), client->accountSetName);
    // With Postgres the server may list further account sets, so the exact count and the empty
    // rows are checked for Sqlite alone.
    if (GetParam() == TestEngine::Sqlite) { // its own master: one account set
        EXPECT_EQ(grid.rowCount(), 6);
        EXPECT_EQ(grid.cell(0, 2), "");
        // An empty row: nothing happens.
        w->selectRow(3);
        w->btnNextClick();
        EXPECT_EQ(w->tag(), LoginWizard::stepAccountSet);
    }

    // The selection has to be set again, because the check above may have left it on an empty row.
    w->selectRow(row);
    w->btnNextClick();
    ASSERT_EQ(w->tag(), LoginWizard::stepDate) << messages.all().toStdString();
    EXPECT_EQ(dm().login().CurrentAccountSetName, client->accountSetName);
    // Leaving this step opens the account set and fills the client's tables from it, before any
    // operator is known.
    EXPECT_FALSE(dm().tables().buttonType(3).Caption.isEmpty()); // the account set's caches

    // A fixed date other than today, so that LoginDateText further down can only have come from
    // this step.
    w->setDate(QDate(2024, 7, 15));
    w->btnNextClick();
    ASSERT_EQ(w->tag(), LoginWizard::stepOperator);
    EXPECT_EQ(w->caption(), "用户密码输入");
    EXPECT_EQ(w->nextCaption(), "完成&F");
    EXPECT_TRUE(w->operatorItems().contains(u"管理员"));
    EXPECT_EQ(w->operatorText(), w->operatorItems().constFirst()) << "no operator used here yet: the first is offered";
    for (const TUserLogin& u : w->operators())
        EXPECT_NE(u.zcID, "00000");

    // The wrong password leaves the wizard open, and the next attempt is made on the same window.
    attempt(*w, QStringLiteral("管理员"), QStringLiteral("wrong"));
    EXPECT_EQ(messages.last(), "用户密码录入错误！");
    EXPECT_EQ(w->outcome(), LoginWizard::Outcome::Open);
    attempt(*w, QStringLiteral(" 001 "), QString::fromLatin1(test::kManagerPassword)); // the code works as the name does
    ASSERT_EQ(w->outcome(), LoginWizard::Outcome::Accepted) << messages.all().toStdString();
    const LoginValues& login = dm().login();
    EXPECT_EQ(login.LoginOperatorId, QString::fromUtf16(test::kManagerId));
    EXPECT_EQ(login.LoginOperatorName, "管理员");
    EXPECT_TRUE(login.LoginOperatorIsManager);
    EXPECT_EQ(login.LoginDateText, "2024-07-15");
    EXPECT_GT(dm().tables().functionListLength(), 0);
    // What is remembered is the operator text as entered without its spaces, here the code 001 and
    // not the name. It is stored under the name of the database, so each account set has its own.
    EXPECT_EQ(ReadConfig(folder, login.CurrentDbName), "001");
    w->FormClose();
    EXPECT_EQ(ReadConfig(folder, u"MODULENO"), "1");

    // The next log-in to the same database offers the operator again.
    auto again = wizard();
    // A new wizard on the same configuration folder reads the stored text back, and the operator
    // field starts with 001 instead of the first name in the list.
    toOperatorStep(*again);
    EXPECT_EQ(again->operatorText(), "001");
}

// The server closes a connection not logged in after LoginIdleTimeout
// without a call (here 1 s): a wizard left open longer at each step still
// takes its next step, the user seeing nothing of it.
TEST_P(Wizard, AWizardLeftOpenConnectsAgainOnItsNextStep)
{
    // Replaces the client that SetUp built. The new server is complete before the old one is
    // destroyed, and the extra line goes into its settings.
    client = std::make_unique<ClientWithServer>(GetParam(), true, QStringLiteral("LoginIdleTimeout=1\n"));
    auto w = wizard();
    w->setServerText(QStringLiteral("127.0.0.1"));
    w->btnNextClick();
    ASSERT_EQ(w->tag(), LoginWizard::stepAccountSet) << messages.all().toStdString();
    // 2.5 seconds is well beyond the limit of 1 second, so the server has dropped the connection
    // before the next click.
    QThread::msleep(2500);
    w->selectRow(ClientWithServer::rowOf(w->mainGrid(), client->server->accountSet()));
    w->btnNextClick();
    ASSERT_EQ(w->tag(), LoginWizard::stepDate) << messages.all().toStdString();
    QThread::msleep(2500);
    w->btnNextClick();
    ASSERT_EQ(w->tag(), LoginWizard::stepOperator);
    EXPECT_TRUE(w->operatorItems().contains(u"管理员"));
    QThread::msleep(2500);
    attempt(*w, QStringLiteral("管理员"), QString::fromLatin1(test::kManagerPassword));
    EXPECT_EQ(w->outcome(), LoginWizard::Outcome::Accepted) << messages.all().toStdString();
    // An accepted log-in alone would not be enough: the reconnections must not have shown a
    // message either.
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
}

TEST_P(Wizard, ServerStepFailuresShowTheirMessageAndStay)
{
    // Listening once lets the system choose a free port. After close() nothing answers there, so a
    // connection to it is refused at once instead of running into a timeout.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    // prepare runs before the wizard is built, so its changes are in place when the window starts.
    // opening has a default and is given only by the case that expects a different first sentence.
    struct Case {
        const char* what;
        QString server;
        std::function<void()> prepare;
        const char16_t* reason; // besides the wizard's own message
        // Regression: a refused port was blamed on the server's name.
        const char16_t* opening = u"连接失败！";
    };
    const QString folder = client->folder.path();
    const QString port = QString::number(client->server->port());
    const Case cases[] = {
        {"unknown name", QStringLiteral("no-such-host.invalid"), [] {}, u"找不到名为“no-such-host.invalid”的服务器",
         u"连接失败，请确认输入正确的服务器名！"},
        {"refused", QStringLiteral("127.0.0.1"), [&] { WriteConfig(folder, u"PORT", QString::number(closedPort)); }, u"没有运行服务器程序"},
        {"changed certificate", QStringLiteral("127.0.0.1"),
         [&] {
             // The case before this one left the closed port in the configuration. Without writing
             // the real port back, the connection would be refused before any certificate is seen.
             WriteConfig(folder, u"PORT", port);
             QFile known(folder + QStringLiteral("/known_hosts"));
             // An ASSERT in this lambda returns from the lambda only, which is possible because it
             // returns nothing.
             ASSERT_TRUE(known.open(QIODevice::WriteOnly));
             // One line holds the address with its port and the fingerprint recorded for it. The
             // entry does not match the certificate of the running server, so the client reports a
             // change.
             known.write(QStringLiteral("127.0.0.1:%1 %2\n").arg(port, QString(64, u'0')).toUtf8());
         },
         u"证书已经改变"},
    };
    for (const Case& c : cases) {
        c.prepare();
        // Messages and routines collect over the whole test, so they are emptied to let each case
        // count its own.
        messages.shown.clear();
        routines.clear();
        auto w = wizard();
        w->setServerText(c.server);
        w->btnNextClick();
        EXPECT_EQ(w->tag(), LoginWizard::stepServer) << c.what;
        EXPECT_TRUE(w->errorVisible()) << c.what;
        EXPECT_EQ(w->errorCaption(), "登录服务器出错，请检查网络");
        // One failure gives one message, which holds both the wizard's opening sentence and the
        // particular reason.
        ASSERT_EQ(messages.shown.size(), 1) << c.what;
        EXPECT_TRUE(messages.last().startsWith(QString::fromUtf16(c.opening))) << c.what << messages.last().toStdString();
        EXPECT_TRUE(messages.last().contains(QString::fromUtf16(c.reason))) << c.what << messages.last().toStdString();
        // The help page is asked for through the entry callback, with the topic as its argument,
        // so the wizard does not open it itself.
        EXPECT_EQ(routines, (QStringList{"ShowHelp(FAQ/连接服务器失败的处理方法)"})) << c.what;
        EXPECT_FALSE(dm().connected()) << c.what;
    }
}

TEST_P(Wizard, ThreeFailedAttemptsOfAnyKindEndTheWizard)
{
    // The argument is handed back by terminateRequested when the wizard ends without a log-in. It
    // tells the caller to leave the program; with the default 0 the answer is false.
    auto w = wizard(1);
    toOperatorStep(*w);
    attempt(*w, QStringLiteral("  "), QString());
    attempt(*w, QStringLiteral("没有这个人"), QString());
    // A blank name and an unknown one count towards the same limit as a wrong password. After two
    // of them the wizard is still open, and the third attempt of whatever kind ends it.
    EXPECT_EQ(w->outcome(), LoginWizard::Outcome::Open);
    attempt(*w, QStringLiteral("管理员"), QStringLiteral("wrong"));
    EXPECT_EQ(w->outcome(), LoginWizard::Outcome::Cancelled);
    EXPECT_TRUE(w->terminateRequested());
    ASSERT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(messages.shown[0].text, "用户名称不能为空！");
    EXPECT_EQ(messages.shown[1].text, "用户名称或编码录入错误！");
    EXPECT_EQ(messages.shown[2].text, "用户密码录入错误！");
    EXPECT_EQ(messages.shown[0].caption, "系统提示");
    // Not even the last attempt, whose name was right, may leave an operator behind in the log-in
    // values.
    EXPECT_TRUE(dm().login().LoginOperatorId.isEmpty());
}

TEST_P(Wizard, AccountSetsOfAnotherVersionAreRefusedOrNeedTheUpgrade)
{
    // The version is changed before the first connection, and the refusal comes when the account
    // set is chosen, not when the list is shown.
    changeAccountSet(QStringLiteral("UPDATE SysData SET SubValue = '7000' WHERE SubName = 'VERSION2'"));
    auto w = wizard();
    w->setServerText(QStringLiteral("127.0.0.1"));
    w->btnNextClick();
    w->selectRow(ClientWithServer::rowOf(w->mainGrid(), client->server->accountSet()));
    w->btnNextClick();
    EXPECT_EQ(w->tag(), LoginWizard::stepAccountSet);
    EXPECT_EQ(messages.last(), "您连接的不是泓商专业版的账套，请选择正确的账套。");
    EXPECT_EQ(messages.shown.last().caption, "错误");
    // The name of the database is empty again after the refusal, so nothing later can take the
    // refused set for the one in use.
    EXPECT_TRUE(dm().login().CurrentDbName.isEmpty());

    // An older upgrade level: backed up before anyone logs in, then the
    // upgrade window runs; when it does not report success the account set
    // is not opened.
    changeAccountSet(QStringLiteral("UPDATE SysData SET SubValue = '8800' WHERE SubName = 'VERSION2'"));
    changeAccountSet(QStringLiteral("UPDATE SysData SET SubValue = '20100101' WHERE SubName = 'versionnoDetail'"));
    messages.shown.clear();
    // The wizard has stayed on the account set step with its row selected, so pressing the button
    // again tries the same set with the values changed above.
    w->btnNextClick();
    EXPECT_EQ(w->tag(), LoginWizard::stepAccountSet) << messages.all().toStdString();
    // The fixture's callback returns no value for this routine, which the wizard takes as an
    // upgrade that was not completed.
    EXPECT_TRUE(routines.contains(u"RunSystemUpdate(3)")) << routines.join(u' ').toStdString() << messages.all().toStdString();
    EXPECT_FALSE(QDir(client->server->folder() + QStringLiteral("/backup")).entryList(QDir::Files).filter(u"@").isEmpty());
    EXPECT_TRUE(dm().login().CurrentDbName.isEmpty());
    EXPECT_TRUE(dm().login().CurrentAccountSetName.isEmpty());

    // A later upgrade level than this program's: no backup (which the
    // server refuses before log-in anyway) and no upgrade, the version text.
    changeAccountSet(QStringLiteral("UPDATE SysData SET SubValue = '20991231' WHERE SubName = 'versionnoDetail'"));
    messages.shown.clear();
    routines.clear();
    // The earlier part of this test has already left a backup, so the files are counted before the
    // click and compared, not expected to be absent.
    const qsizetype backups = QDir(client->server->folder() + QStringLiteral("/backup")).entryList(QDir::Files).size();
    w->btnNextClick();
    EXPECT_EQ(w->tag(), LoginWizard::stepAccountSet);
    EXPECT_EQ(messages.last(), "当前客户端的版本比服务器端版本低，请重新下载安装最新程序。");
    EXPECT_TRUE(routines.isEmpty()) << routines.join(u' ').toStdString();
    EXPECT_EQ(QDir(client->server->folder() + QStringLiteral("/backup")).entryList(QDir::Files).size(), backups);
    EXPECT_TRUE(dm().login().CurrentDbName.isEmpty());
}

TEST_P(Wizard, AnOlderAccountSetIsBackedUpUpgradedAndOpened)
{
    // The wizard runs the real upgrade dialog through the areas' entry
    // routines; the test presses its start button once it is shown.
    EntryRegistry entries;
    // The registry must outlive the wizard built below, whose callback looks its routines up
    // there.
    registerAllEntries(entries);
    ASSERT_TRUE(entries.has(u"RunSystemUpdate"));
    setAreaDataModule(&dm());
    // Takes the data module out of the area context again on every way out of the test, also when
    // an ASSERT returns early. Otherwise the context would keep pointing at a destroyed client.
    struct Reset {
        ~Reset() { setAreaDataModule(nullptr); }
    } reset;
    changeAccountSet(QStringLiteral("UPDATE SysData SET SubValue = '20100101' WHERE SubName = 'versionnoDetail'"));
    QString shownTitle;
    // The upgrade dialog is modal and runs its own event loop inside btnNextClick, so the test
    // cannot press a button after that call. A timer still fires in that loop and looks every 10
    // ms for a modal window with a btnOK.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, &shownTitle] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* start = modal ? modal->findChild<QPushButton*>(QStringLiteral("btnOK")) : nullptr;
        if (!start)
            return;
        // The timer stops before the click, since the click may run a further event loop in which
        // it would fire again and press a second time.
        timer->stop();
        timer->deleteLater();
        // The title is read before the click, after which the dialog may already be gone.
        shownTitle = modal->windowTitle();
        QTest::mouseClick(start, Qt::LeftButton);
    });
    timer->start();
    LoginWizard w(dm(), [&](const QString& routine, const QVariantList& args, const QString&) -> std::optional<QVariant> {
        routines.append(routine);
        const EntryRoutine* fn = entries.find(routine);
        // An unknown routine gives nullopt and a known one its own result, so the wizard can tell
        // "not there" from "returned false".
        return fn ? std::optional<QVariant>((*fn)(args)) : std::nullopt;
    });
    w.FormShow();
    w.setServerText(QStringLiteral("127.0.0.1"));
    w.btnNextClick();
    w.selectRow(ClientWithServer::rowOf(w.mainGrid(), client->server->accountSet()));
    w.btnNextClick();
    // The upgrade is the only routine asked for, so no help page was opened along the way.
    EXPECT_EQ(routines, QStringList{QStringLiteral("RunSystemUpdate")});
    EXPECT_EQ(shownTitle, "系统升级");
    EXPECT_EQ(w.tag(), LoginWizard::stepDate) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), "数据库升级成功！");
    EXPECT_FALSE(QDir(client->server->folder() + QStringLiteral("/backup")).entryList(QDir::Files).filter(u"@").isEmpty());
    EXPECT_EQ(dm().login().CurrentAccountSetName, client->accountSetName);
    // The stored level has moved from 20100101 to the one the upgrade ends at.
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("versionnoDetail")), "20120212");
}

// An operator whose password someone else gave (here a new one, with the
// empty password): the wizard asks for his own before it finishes, through
// the change of password; without it the log-in fails.
TEST_P(Wizard, AnOperatorWithAPasswordSomeoneElseGaveSetsHisOwnBeforeTheLogInEnds)
{
    // The manager logs in first, because writing the new operator's data through the server below
    // needs a session.
    auto manager = wizard();
    toOperatorStep(*manager);
    attempt(*manager, QStringLiteral("管理员"), QString::fromLatin1(test::kManagerPassword));
    ASSERT_EQ(manager->outcome(), LoginWizard::Outcome::Accepted) << messages.all().toStdString();
    changeAccountSet(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, aCode, wh_mc) VALUES ('0000000031', '00000', 1, '031', '新人')"));
    ASSERT_EQ(dm().ExecProc(QStringLiteral("X_Czywritedata"), {QStringLiteral("@lMode"), QStringLiteral("@szzcID")},
                            {1, QStringLiteral("0000000031")}),
              1);

    // The refusing round has to come first. Once the operator has set a password of his own he is
    // no longer asked, so the other order would leave the second round without its question.
    for (const bool sets : {false, true}) {
        SCOPED_TRACE(sets);
        int asked = 0;
        LoginWizard w(dm(), [&](const QString& routine, const QVariantList&, const QString&) -> std::optional<QVariant> {
            if (routine != u"ShowChangePassword")
                return std::nullopt;
            ++asked;
            // The && leaves the password untouched in the first round and returns false. In the
            // second round the old password is the empty one, followed by the new password and its
            // repetition, and the result tells the wizard whether it was set.
            return QVariant(sets && admin::ChangePassword(dm()).ok(QString(), QStringLiteral("Neu-3"), QStringLiteral("Neu-3")));
        });
        w.FormShow();
        toOperatorStep(w);
        attempt(w, QStringLiteral("新人"), QString());
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(messages.all().contains(QStringLiteral("您的密码是别人为您设置的，请先设置您自己的新密码。")));
        if (!sets) {
            EXPECT_EQ(messages.last(), QStringLiteral("没有设置新密码，不能登录。"));
            // Without a new password the wizard stays open and nobody is logged in, although name
            // and password were right.
            EXPECT_EQ(w.outcome(), LoginWizard::Outcome::Open);
            continue;
        }
        ASSERT_EQ(w.outcome(), LoginWizard::Outcome::Accepted) << messages.all().toStdString();
        EXPECT_EQ(dm().login().LoginOperatorId, QStringLiteral("0000000031"));
        // The server no longer reports the password as due, so the change was stored there and not
        // just accepted by the wizard.
        EXPECT_EQ(dm().ExecProc(QStringLiteral("X_HQ_PassDue"), {}, {}), 0);
        w.FormClose();
    }
}

TEST_P(Wizard, CancellingAChangeGoesBackToTheAccountSetInUse)
{
    // A second account set in the list.
    test::AccountSetFixture second(GetParam(), client->server->folder() + QStringLiteral("/databases"));
    // The second set lies in the same databases folder but appears in the wizard only once it is
    // listed with a name.
    client->listAccountSet(second.name(), QStringLiteral("第二账套"));
    auto first = wizard();
    toOperatorStep(*first);
    attempt(*first, QStringLiteral("管理员"), QString::fromLatin1(test::kManagerPassword));
    ASSERT_EQ(first->outcome(), LoginWizard::Outcome::Accepted) << messages.all().toStdString();
    // These two values are taken while the first set is in use. After the cancel they show that
    // both the database and the texts loaded from it are back.
    const QString firstDb = dm().login().CurrentDbName;
    const QString caption1025 = dm().GetLibString(1025);

    // The change: the second set is chosen, then the wizard is cancelled.
    auto change = wizard();
    change->setServerText(QStringLiteral("127.0.0.1"));
    change->btnNextClick();
    const int row = ClientWithServer::rowOf(change->mainGrid(), second.name());
    ASSERT_GE(row, 1);
    EXPECT_EQ(change->mainGrid().cell(1, row), "第二账套");
    change->selectRow(row);
    change->btnNextClick();
    ASSERT_EQ(change->tag(), LoginWizard::stepDate) << messages.all().toStdString();
    // Choosing a set switches the data module at once, not just at the end of the wizard. That is
    // why a cancel has something to undo.
    EXPECT_EQ(dm().login().CurrentAccountSetName, "第二账套");
    // The cancel returns to the set that was in use when the wizard was opened, and
    // terminateRequested stays false, so the program goes on running.
    change->btnCancelClick();
    EXPECT_EQ(change->outcome(), LoginWizard::Outcome::Cancelled);
    EXPECT_FALSE(change->terminateRequested());
    EXPECT_EQ(dm().login().CurrentDbName, firstDb);
    EXPECT_EQ(dm().login().CurrentAccountSetName, client->accountSetName);
    EXPECT_EQ(dm().GetLibString(1025), caption1025);
    // Back on the first set and still logged in there.
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("iniover")), "0");
}

INSTANTIATE_TEST_SUITE_P(Engines, Wizard, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineName);

// The upgrade and repair dialog against a real server: the logic its start
// button hands to, the window with its progress beat, and the entry routine.
#include "client/ClientFixture.h"
#include "session/TdmClient.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "modules/admin/RunSystemUpdate.h"
#include "modules/admin/TProgressThread.h"
#include "modules/admin/TfrmUpdateSystem.h"
#include "modules/admin/UpdateSystem.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::admin;
using ledra::test::ClientWithServer;
using ledra::test::ScriptedMessages;
using ledra::test::TestEngine;

namespace {

// Runs the dialog's logic against a server started for each test. Message boxes are recorded and
// answered by messages, so no test waits for a user at them.
class Upgrade : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        client = std::make_unique<ClientWithServer>(GetParam());
    }

    client::TdmClient& dm() { return *client->dm; }

    void changeAccountSet(const QString& sql)
    {
        auto engine = db::Engine::create(test::engineSettings(GetParam(), client->server->folder() + QStringLiteral("/databases")));
        engine->connect(client->server->accountSet())->execute(sql);
    }
    // Sets the level the upgrade compares. A successful run leaves 20120212, so 20100101 counts as
    // older and 20130101 as later.
    void setDetail(const QString& value)
    {
        changeAccountSet(QStringLiteral("UPDATE SysData SET SubValue = '%1' WHERE SubName = 'versionnoDetail'").arg(value));
    }
    // Replaces the script the server runs on an upgrade, which lets a test make that run fail or
    // end on another version number.
    void writeScript(const QByteArray& text)
    {
        QFile f(client->server->folder() + QStringLiteral("/Data/cw8519.sql"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // Runs the start button on the logic, recording the steps' begin and end.
    bool start(UpdateSystem& logic)
    {
        // Appends to the fixture's list, so a test that loops over several runs clears steps in
        // between. The click returns when the run is over, and success() can be read at once.
        logic.onStep = [this](bool running) { steps.append(running); };
        logic.btnOKClick();
        return logic.success();
    }

    ScriptedMessages messages;
    QList<bool> steps;
    std::unique_ptr<ClientWithServer> client;
};

std::string engineName(const testing::TestParamInfo<TestEngine>& info)
{
    return test::engineLabel(info.param);
}

// The one modal dialog the entry routine shows, once it is up.
TfrmUpdateSystem* shownDialog()
{
    return qobject_cast<TfrmUpdateSystem*>(QApplication::activeModalWidget());
}

// Runs `act` on the dialog as soon as the entry routine has shown it.
void whenShown(std::function<void(TfrmUpdateSystem&)> act)
{
    // The entry routine blocks in its modal dialog, so the action has to come from a timer that
    // the dialog's event loop serves. act is copied into the handler, but what it captures by
    // reference must live until the routine returns.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (TfrmUpdateSystem* d = shownDialog()) {
            // Stopped before act runs: the action may process events itself, and a further tick
            // would run it a second time.
            timer->stop();
            timer->deleteLater();
            act(*d);
        }
    });
    timer->start();
}

} // namespace

TEST_P(Upgrade, BeforeLogInTheProcedureStepUpgradesAnOlderAccountSet)
{
    client->connectToAccountSet();
    setDetail(QStringLiteral("20100101"));
    UpdateSystem logic(dm(), 3);
    EXPECT_EQ(logic.title(), "系统升级");
    EXPECT_EQ(logic.contents(), "升级存储过程");
    EXPECT_FALSE(logic.barVisible());
    EXPECT_TRUE(start(logic)) << messages.all().toStdString();
    EXPECT_TRUE(logic.closeRequested());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.last(), "数据库升级成功！");
    EXPECT_TRUE(messages.shown[0].system);
    EXPECT_EQ(messages.shown[0].caption, "提示");
    EXPECT_EQ(messages.shown[0].icon, forms::SystemIcon::Information);
    EXPECT_EQ(steps, (QList<bool>{true, false}));
    EXPECT_TRUE(logic.barVisible());
    EXPECT_EQ(logic.barPosition(), UpdateSystem::kBarMaximum);
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("versionnoDetail")), "20120212");
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("Versionno")), "cw8519");
}

TEST_P(Upgrade, RepairRunsTheScriptForTheAdministratorAndSaysSoInTheProgramsBox)
{
    client->logIn();
    // Mode 4 is the repair. It runs the script as the upgrade does but reports in the program's
    // own box, hence system is false below.
    UpdateSystem logic(dm(), 4);
    EXPECT_EQ(logic.title(), "账套修复");
    EXPECT_EQ(logic.buttonCaption(), "开始修复");
    EXPECT_FALSE(logic.contentsVisible());
    EXPECT_FALSE(logic.thirdTextVisible());
    EXPECT_EQ(logic.firstText(), "您连接的账套可能不正确，您必须进行修复才能正常使用。");
    EXPECT_TRUE(start(logic)) << messages.all().toStdString();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.last(), "账套修复成功！");
    EXPECT_FALSE(messages.shown[0].system);
    EXPECT_EQ(messages.shown[0].kind, forms::TMsgKind::mkInformation);
    EXPECT_EQ(messages.shown[0].buttons, forms::TMsgButtons(forms::TMsgButton::mbtOK));
}

TEST_P(Upgrade, AnAccountSetOfALaterLevelIsRefusedWithoutRunningTheScript)
{
    client->logIn();
    // 20130101 lies above the 20120212 a run would leave, and the blanks around it must not hide
    // that.
    setDetail(QStringLiteral(" 20130101 "));
    // A marker: if the script ran, its own version number would stand here instead of 'kept'.
    changeAccountSet(QStringLiteral("UPDATE SysData SET SubValue = 'kept' WHERE SubName = 'Versionno'"));
    UpdateSystem logic(dm(), 4);
    EXPECT_FALSE(start(logic));
    EXPECT_EQ(messages.all(), "当前客户端的版本比服务器端版本低，请重新下载安装最新程序。");
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_FALSE(logic.closeRequested());
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("Versionno")), "kept");
}

TEST_P(Upgrade, AFailedOrMismatchedRunKeepsTheDialogOpenWithTheBarHidden)
{
    client->logIn();
    struct Case {
        QByteArray script;
        QString message;
    };
    // The first script stops with an SQL error. The second one runs through but leaves cw9000
    // where cw8519 is expected, so it is refused by the version check after the run.
    const QList<Case> cases{
        {"UPDATE no_such_table SET x = 1\nGO\n", QStringLiteral("升级失败，错误信息：")},
        {"UPDATE SysData SET SubValue = 'cw9000' WHERE SubName = 'Versionno'\nGO\n",
         QStringLiteral(
             "数据库存储过程升级失败，升级包版本号和当前系统不一致！请检查...   \r    当前版本号：  cw8519\r    升级包版本号: cw9000")},
    };
    for (const Case& c : cases) {
        writeScript(c.script);
        messages.shown.clear();
        steps.clear();
        UpdateSystem logic(dm(), 3);
        EXPECT_FALSE(start(logic));
        ASSERT_EQ(messages.shown.size(), 1) << messages.all().toStdString();
        // Only the beginning is compared, because in the first case the database's own error text
        // follows it and is worded differently by each engine.
        EXPECT_TRUE(messages.last().startsWith(c.message)) << messages.last().toStdString();
        EXPECT_TRUE(messages.shown[0].system);
        EXPECT_EQ(steps, (QList<bool>{true, false}));
        EXPECT_FALSE(logic.barVisible());
        EXPECT_FALSE(logic.closeRequested());
    }
    // -104 carries the server's text after the fixed part.
    writeScript("UPDATE no_such_table SET x = 1\nGO\n");
    messages.shown.clear();
    UpdateSystem logic(dm(), 3);
    start(logic);
    EXPECT_GT(messages.last().size(), QStringLiteral("升级失败，错误信息：").size());

    // Through the entry routine: the failure leaves the dialog open; "取消"
    // closes it and the routine reports failure.
    messages.shown.clear();
    // Starts as false so that the check after the routine also fails when the action never ran.
    bool barHidden = false;
    whenShown([&](TfrmUpdateSystem& d) {
        EXPECT_FALSE(d.progressBar()->isVisible());
        // The click returns after the run has failed, so the bar's state can be read on the next
        // line. The script that fails is still in place from above.
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        barHidden = !d.progressBar()->isVisible();
        EXPECT_TRUE(d.isVisible());
        // Needed to end the routine: after a failure the dialog does not close itself, and
        // RunSystemUpdate would go on waiting.
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(RunSystemUpdate(dm(), 3));
    EXPECT_TRUE(barHidden);
    EXPECT_TRUE(messages.last().startsWith(u"升级失败，错误信息：")) << messages.all().toStdString();
}

TEST_P(Upgrade, TheEntryRoutineReportsASuccessfulRunAndRefusesOtherModes)
{
    client->connectToAccountSet();
    setDetail(QStringLiteral("20100101"));
    // Modes outside 1 to 4 must return before a dialog opens. No action is waiting yet, so an
    // opened dialog would hang the test here.
    EXPECT_FALSE(RunSystemUpdate(dm(), 0));
    EXPECT_FALSE(RunSystemUpdate(dm(), 5));
    EXPECT_TRUE(messages.shown.isEmpty());
    whenShown([](TfrmUpdateSystem& d) {
        EXPECT_EQ(d.windowTitle(), "系统升级");
        EXPECT_EQ(d.okButton()->text(), "开始升级");
        // Nobody clicks cancel in this test: success closes the dialog, which lets the routine
        // return true.
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(RunSystemUpdate(dm(), 3)) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), "数据库升级成功！");
}

TEST_P(Upgrade, TheFullUpgradeBacksUpFirstAndChecksTheDatabaseVersion)
{
    client->logIn();
    const QDir backups(client->server->folder() + QStringLiteral("/backup"));
    // Cancel at the backup question: nothing runs.
    messages.answers = {forms::mrCancel};
    // Mode 2 also asks about the backup first, so cancelling it leaves no step and no backup file.
    UpdateSystem cancelled(dm(), 2);
    EXPECT_FALSE(start(cancelled));
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_TRUE(backups.entryList({QStringLiteral("Y*")}, QDir::Files).isEmpty());

    messages.shown.clear();
    // One answer for the backup question and one for the confirmation. The third box is the
    // success message, which makes three in all.
    messages.answers = {forms::mrOk, forms::mrOk};
    UpdateSystem full(dm(), 1);
    EXPECT_TRUE(start(full)) << messages.all().toStdString();
    EXPECT_EQ(steps, (QList<bool>{true, false, true, false})); // database step, then procedures
    ASSERT_EQ(messages.shown.size(), 3) << messages.all().toStdString();
    EXPECT_EQ(messages.shown[1].text, "您确定要升级数据库吗？");
    EXPECT_EQ(messages.last(), "数据库升级成功！");
    const QStringList made = backups.entryList({QStringLiteral("Y*")}, QDir::Files);
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made[0].startsWith(QLatin1Char('Y') + client->accountSetName)) << made[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, Upgrade, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineName);

TEST(UpgradeProgress, TheBeatComesOnlyWhileResumedAndEndsWhenStopped)
{
    TProgressThread thread;
    int ticks = 0;
    // A queued connection runs the counter in the thread the object lives in, the test's own,
    // while qWait processes events, so ticks needs no lock.
    QObject::connect(
        &thread, &TProgressThread::tick, &thread, [&] { ++ticks; }, Qt::QueuedConnection);
    QTest::qWait(120);
    EXPECT_EQ(ticks, 0); // created suspended
    thread.resume();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 3000));
    thread.suspend();
    QTest::qWait(120); // a beat under way may still arrive
    const int held = ticks;
    QTest::qWait(200);
    EXPECT_EQ(ticks, held);
    thread.resume();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > held; }, 3000));
    thread.stop();
    // Checked without waiting, so stop() must return only after the thread has ended.
    EXPECT_TRUE(thread.isFinished());
    thread.resume(); // no start after the stop
    EXPECT_FALSE(thread.isRunning());
}

TEST(UpgradeProgress, TheBarCreepsOnOnlyDuringAStepAndStopsTenShortOfItsEnd)
{
    ScriptedMessages messages;
    client::TdmClient dm(QDir::tempPath());
    // Answers the calls without a server: UpdateData gets cw8519, 0 and an empty text, and any
    // other call an empty result.
    dm.setCallHook([&](QStringView method, const QVariantList&) {
        CallResult r;
        if (method == u"UpdateData")
            r.args = {QStringLiteral("cw8519"), 0, QString()};
        return r;
    });
    UpdateSystem logic(dm, 3);
    EXPECT_FALSE(logic.advance()); // no step
    int moved = 0;
    // Called from inside btnOKClick, while the step is running. The loop ends because advance()
    // turns false ten short of the maximum; the last ten are filled when the run succeeds.
    logic.onStep = [&](bool running) {
        if (running) {
            EXPECT_EQ(logic.barPosition(), UpdateSystem::kBarMinimum);
            EXPECT_TRUE(logic.barVisible());
            while (logic.advance())
                ++moved;
        }
    };
    logic.btnOKClick();
    EXPECT_EQ(moved, UpdateSystem::kBarMaximum - 10);
    EXPECT_FALSE(logic.advance());
}

TEST(UpgradeDialog, ShowsItsTextsWithTheBarHiddenAndIsDrawn)
{
    ScriptedMessages messages;
    client::TdmClient dm(QDir::tempPath());
    UpdateSystem logic(dm, 3);
    TProgressThread thread;
    TfrmUpdateSystem dialog(logic, thread);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.contentsLabel()->text(), "升级存储过程");
    EXPECT_EQ(dialog.textLabel(0)->text(), "您连接的数据库版本可能不正确，您必须进行升级才能正常使用。");
    EXPECT_EQ(dialog.textLabel(1)->text(), "升级需要数分钟时间，这要视您的服务器性能而定。");
    EXPECT_EQ(dialog.textLabel(2)->text(), "注意：进行升级以前必须将所有工作站都退出系统。");
    EXPECT_EQ(dialog.cancelButton()->text(), "取消");
    EXPECT_FALSE(dialog.progressBar()->isVisible());
    EXPECT_EQ(dialog.progressBar()->maximum(), UpdateSystem::kBarMaximum);
    const QImage drawn = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage blank(drawn.size(), QImage::Format_RGB32);
    // A plain image of the same size and format in the top left pixel's colour. The dialog differs
    // from it as soon as anything else was drawn.
    blank.fill(drawn.pixel(0, 0));
    EXPECT_FALSE(drawn.isNull());
    EXPECT_NE(drawn, blank);
    // Destroying a QThread that still runs ends the program, so the thread is stopped before it
    // goes out of scope.
    thread.stop();
}

TEST(UpgradeDialog, TheBarIsDrawnAtItsStartBeforeTheServerCallBlocks)
{
    ScriptedMessages messages;
    client::TdmClient dm(QDir::tempPath());
    TfrmUpdateSystem* dialog = nullptr;
    // -1 means the server call never came, 0 that it came before the bar was painted; both fail
    // the check at the end.
    int paintsBeforeCall = -1;
    int paints = 0;
    bool barShown = false;
    // The hook is set before the dialog exists and reaches it through the pointer, which is filled
    // in before the click.
    dm.setCallHook([&](QStringView method, const QVariantList&) {
        CallResult r;
        if (method == u"UpdateData") {
            // The window cannot repaint while the call blocks: what the user
            // sees now is what was drawn before it.
            paintsBeforeCall = paints;
            barShown = dialog->progressBar()->isVisible();
            r.args = {QStringLiteral("cw8519"), 0, QString()};
        }
        return r;
    });
    UpdateSystem logic(dm, 3);
    TProgressThread thread;
    TfrmUpdateSystem d(logic, thread);
    dialog = &d;
    struct PaintCount : QObject {
        int& n;
        explicit PaintCount(int& count)
            : n(count)
        {
        }
        // Returning false passes the event on, so the bar is still painted and only counted on the
        // way.
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++n;
            return false;
        }
    } counter(paints);
    d.progressBar()->installEventFilter(&counter);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(paints, 0); // hidden until a step starts
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    EXPECT_TRUE(barShown);
    EXPECT_GT(paintsBeforeCall, 0);
    thread.stop();
}

/*
 * Creates, lists, deletes, backs up, restores and upgrades account sets through a running server,
 * and checks who may do so. Each test has its own server and a logged-in manager session; further
 * connections play a clerk or a guest who has not logged in. The tests write version values
 * straight into SysData to make an account set look older or changed, call the server, then
 * compare the returned status with what the database or the list in "master" holds. Names of new
 * account sets are collected so that TearDown can drop them.
 */
#include "ServerSession.h"

#include "db/procedures/common/ProcedureHelpers.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

class AccountSetMethods : public testing::TestWithParam<TestEngine> {
protected:
    // When the engine is skipped, server and c stay null and created stays empty.
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        c = openSession(*server, kManager);
    }
    void TearDown() override
    {
        // The server is dereferenced inside the loop alone, so a skipped test passes through here
        // with its null pointer. Names that a test has already deleted through the server, or
        // noted twice, are dropped once more.
        for (const QString& name : created) { // PostgreSQL databases outlive the test's folder
            auto engine = db::Engine::create(engineSettings(GetParam(), server->folder() + QStringLiteral("/databases")));
            engine->dropAccountSet(name);
        }
    }
    int createZT(const QString& name)
    {
        // Noted before the call, so that an account set made halfway is dropped too.
        created.append(name);
        return c
            ->call(u"CreateZT", {QString::fromLatin1(kAccountSetAdmin), QString::fromLatin1(kAccountSetAdminPassword), name, QString(), 0})
            .args.at(5)
            .toInt();
    }
    QString versionDetail()
    {
        // Reads past the server with a connection that lasts for this one call, so none is left
        // open when a restore or an upgrade follows.
        AccountSetDb db(*server, GetParam());
        return db.scalar(QStringLiteral("SELECT SubValue FROM SysData WHERE SubName = 'versionnoDetail'")).toString();
    }
    void setVersionDetail(const QString& v)
    {
        // The value serves as a marker: a test sets it, runs a method and sees from it whether the
        // data was replaced. It is an UPDATE, so the row has to exist already.
        AccountSetDb db(*server, GetParam());
        db.exec(QStringLiteral("UPDATE SysData SET SubValue = :p1 WHERE SubName = 'versionnoDetail'"), {v});
    }

    // Whether the account-set list in "master" holds the name, and its order number.
    qint64 listedOrder(const QString& name)
    {
        // A fresh connection without a log-in; after ConnectDB it can read the list. The procedure
        // has to be opened before its records are fetched.
        auto lister = server->connect();
        lister->call(u"ConnectDB", {QStringLiteral("pc"), QStringLiteral("127.0.0.1")});
        lister->call(u"OpenProc", {QStringLiteral("cwb_get_zt;1"), QVariant()});
        const DataPacket list = lister
                                    ->call(u"AS_GetRecords",
                                           {QStringLiteral("pv_sp_Open"), -1, QVariant(), 0, QString(), QVariant(), QVariant()})
                                    .result.value<DataPacket>();
        for (qsizetype r = 0; r < list.rowCount(); ++r)
            if (list.value(r, list.fieldIndex(u"DBNAME")).toString() == name)
                return list.value(r, list.fieldIndex(u"ORDER")).toLongLong();
        // -1 stands for "not listed"; the tests take any order number from 0 up as listed.
        return -1;
    }

    std::unique_ptr<ServerProcess> server;
    // Declared after the server so that it is destroyed first.
    std::unique_ptr<ServerConnection> c;
    QStringList created;
};

} // namespace

TEST_P(AccountSetMethods, CreateListAndRemoveAccountSets)
{
    c->call(u"GetZT");
    const QString name = uniqueAccountSetName();
    EXPECT_EQ(createZT(name), 0);
    EXPECT_EQ(createZT(name), -2146825146); // exists: code 800A0C46, nothing changed
    // A name that leads out of the folder raises an error instead of returning a status, and is
    // therefore not noted for cleaning up.
    EXPECT_EQ(refusal(*c, u"CreateZT",
                      {QString::fromLatin1(kAccountSetAdmin), QString::fromLatin1(kAccountSetAdminPassword), QStringLiteral("../evil"),
                       QString(), 0}),
              QStringLiteral("执行SQL时发生错误，请检查账套名是否包含特殊字符。"));

    // The new account set is in the list that the log-in wizard reads from "master".
    auto lister = server->connect();
    lister->call(u"ConnectDB", {QStringLiteral("pc"), QStringLiteral("127.0.0.1")});
    lister->call(u"GetZT");
    lister->call(u"OpenProc", {QStringLiteral("cwb_get_zt;1"), QVariant()});
    const DataPacket list = lister
                                ->call(u"AS_GetRecords",
                                       {QStringLiteral("pv_sp_Open"), -1, QVariant(), 0, QString(), QVariant(), QVariant()})
                                .result.value<DataPacket>();
    // Stays -1 when the name is missing. The ASSERT below then stops the test before this number
    // is used for deleting.
    qint64 order = -1;
    for (qsizetype r = 0; r < list.rowCount(); ++r)
        if (list.value(r, list.fieldIndex(u"DBNAME")).toString() == name)
            order = list.value(r, list.fieldIndex(u"ORDER")).toLongLong();
    ASSERT_GE(order, 0);
    // The list procedures that change it are the server's own.
    EXPECT_TRUE(refusal(*lister, u"ExecuteProc", {QStringLiteral("cwb_Delete_Zt;1"), pairs({{"@ztid", order}}), QVariant()})
                    .contains(u"只由服务器自己执行"));
    // Changing to the account set shows that its database exists and not just its row in the list.
    EXPECT_TRUE(lister->call(u"ChangeDB", {name}).result.toBool());

    // DeleteZT takes the account-set administrator's login and password; a wrong one changes nothing.
    const QString login = QString::fromLatin1(kAccountSetAdmin);
    // Three arguments go in, so the status is at 3. Here -1 means the password was refused, and
    // the next call, with the right one, still finds the account set.
    EXPECT_EQ(c->call(u"DeleteZT", {login, QStringLiteral("wrong"), order}).args.at(3), QVariant(qlonglong(-1)));
    // The lister is still on this account set, so deleting has to succeed with another connection
    // there.
    EXPECT_EQ(c->call(u"DeleteZT", {login, QString::fromLatin1(kAccountSetAdminPassword), order}).args.at(3), QVariant(qlonglong(0)));
    // Back to "master" before reading: the lister's account set is gone, and the list is kept in
    // "master".
    lister->call(u"ChangeDB", {QStringLiteral("master")});
    lister->call(u"OpenProc", {QStringLiteral("cwb_get_zt;1"), QVariant()});
    const DataPacket after = lister
                                 ->call(u"AS_GetRecords",
                                        {QStringLiteral("pv_sp_Open"), -1, QVariant(), 0, QString(), QVariant(), QVariant()})
                                 .result.value<DataPacket>();
    // Its row left the list (other tests add and remove rows of the shared
    // PostgreSQL list at the same time, so the row count proves nothing).
    qsizetype stillListed = 0;
    for (qsizetype r = 0; r < after.rowCount(); ++r)
        if (after.value(r, after.fieldIndex(u"DBNAME")).toString() == name)
            ++stillListed;
    EXPECT_EQ(stillListed, 0);

    // The connection values never include the database password.
    const CallResult values = c->call(u"GetUserPass", {QString(), QString(), QString(), QString(), QString()});
    EXPECT_EQ(values.args.at(2), QVariant(QString()));
    // Compared in small letters, because the engines may differ in the case of database names.
    EXPECT_EQ(values.args.at(3).toString().toLower(), server->accountSet().toLower());
    // Which of the two values comes back is left open; the test holds the seven methods to a whole
    // number 0 or 1.
    for (const char16_t* check : {u"CheckCW", u"Checkqf", u"Checkhh", u"CheckCW40", u"CheckCW50", u"CheckCW51", u"CheckCW52"}) {
        const QVariant v = c->call(check).args.at(0);
        EXPECT_TRUE(v == QVariant(qlonglong(0)) || v == QVariant(qlonglong(1))) << QString::fromUtf16(check).toStdString();
    }
}

TEST_P(AccountSetMethods, BackUpRestoreAndCheckTheAge)
{
    EXPECT_EQ(c->call(u"CheckBackUp", {1}).args.at(1), QVariant(qlonglong(1))); // no backup yet: compared with 1999-01-01
    // Marks the state that goes into the backup. The marker is changed after the backup, so
    // finding it again proves the restore.
    setVersionDetail(QStringLiteral("backed-up"));
    const QString name = QStringLiteral("20261216@120000");
    EXPECT_EQ(c->call(u"BackUpDataBase", {name, QStringLiteral("测试账套"), 0}).args.at(2), QVariant(qlonglong(0)));
    // A name already taken answers -1.
    EXPECT_EQ(c->call(u"BackUpDataBase", {name, QStringLiteral("测试账套"), 0}).args.at(2), QVariant(qlonglong(-1)));
    // A path in the name is refused as an error, and the next line makes sure that nothing was
    // written outside the backup folder.
    EXPECT_FALSE(refusal(*c, u"BackUpDataBase", {QStringLiteral("../outside"), QString(), 0}).isEmpty());
    EXPECT_FALSE(QFile::exists(server->folder() + QStringLiteral("/outside")));
    // The same fresh backup under two limits: with 1 it is recent enough and the answer is 0, with
    // 0 a new one is due and the answer is 1.
    EXPECT_EQ(c->call(u"CheckBackUp", {1}).args.at(1), QVariant(qlonglong(0)));
    EXPECT_EQ(c->call(u"CheckBackUp", {0}).args.at(1), QVariant(qlonglong(1)));

    setVersionDetail(QStringLiteral("changed"));
    // An unknown name gives the status -1 and the session can go on: the next call restores
    // properly.
    EXPECT_EQ(c->call(u"RestoreDataBase", {QStringLiteral("no-such-backup")}).args.at(1), QVariant(qlonglong(-1)));
    EXPECT_EQ(c->call(u"RestoreDataBase", {name}).args.at(1), QVariant(qlonglong(0)));
    EXPECT_EQ(versionDetail(), "backed-up");
    // Still on the account set afterwards, and still logged in.
    EXPECT_TRUE(c->call(u"CheckLimit", {kManager, 1}).result.isValid());

    // A damaged backup is refused and the account set stays as it is.
    QFile damaged(server->folder() + QStringLiteral("/backup/damaged"));
    // Written directly into the backup folder, since the server itself would not make such a file.
    // It is closed before the restore reads it.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("garbage");
    damaged.close();
    // A third marker, so that neither the earlier backup nor the earlier change could pass for an
    // untouched account set.
    setVersionDetail(QStringLiteral("kept"));
    EXPECT_TRUE(refusal(*c, u"RestoreDataBase", {QStringLiteral("damaged")}).contains(u"不是完整的账套备份"));
    EXPECT_EQ(versionDetail(), "kept");
    c->call(u"DeleteBackup", {name});
}

TEST_P(AccountSetMethods, AnUpgradeScriptRunsWholeOrNotAtAll)
{
    QDir().mkpath(server->folder() + QStringLiteral("/Data"));
    // A lambda without a result, as ASSERT_TRUE requires. The file closes on return, so the whole
    // text is on disk before UpdateData reads it.
    auto writeScript = [&](const QString& name, const QString& text) {
        QFile f(server->folder() + QStringLiteral("/Data/") + name + QStringLiteral(".sql"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    };
    // Three batches divided by "go" lines in small and in capital letters. The first two work and
    // the third names a table that does not exist.
    writeScript(QStringLiteral("broken"),
                QStringLiteral(
                    "CREATE TABLE upg_a (x INTEGER)\ngo\nINSERT INTO upg_a VALUES (1)\nGO\nINSERT INTO no_such_table VALUES (1)\n"));
    CallResult r = c->call(u"UpdateData", {QStringLiteral("broken")});
    // -104 is the status of a failing batch, and the message says which one, counted from 1.
    EXPECT_EQ(r.args.at(1), QVariant(qlonglong(-104)));
    EXPECT_TRUE(r.args.at(2).toString().contains(u"第 3 批")) << r.args.at(2).toString().toStdString();
    {
        AccountSetDb db(*server, GetParam());
        EXPECT_FALSE(db::tableExists(db.c(), QStringLiteral("upg_a"))); // batches 1 and 2 went back too
    }
    // The last batch has no closing GO and must run all the same; the 2 read back below comes from
    // it.
    writeScript(QStringLiteral("good"), QStringLiteral("CREATE TABLE upg_b (x INTEGER)\nGO\nINSERT INTO upg_b VALUES (2)"));
    r = c->call(u"UpdateData", {QStringLiteral("good")});
    EXPECT_EQ(r.args.at(1), QVariant(qlonglong(0)));
    AccountSetDb db(*server, GetParam());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT x FROM upg_b")).toInt(), 2);
    // A path in the name gives the same -100 as a script that does not exist, where BackUpDataBase
    // raises an error.
    EXPECT_EQ(c->call(u"UpdateData", {QStringLiteral("../good")}).args.at(1), QVariant(qlonglong(-100)));
    EXPECT_EQ(c->call(u"UpdateData", {QStringLiteral("missing")}).args.at(1), QVariant(qlonglong(-100)));
}

TEST_P(AccountSetMethods, MaintenanceNeedsTheAdministrator)
{
    {
        // The clerk is written into the operators directly, and the block closes that connection
        // before the clerk logs in.
        AccountSetDb db(*server, GetParam());
        db.addOperator(QStringLiteral("0000000002"), QStringLiteral("002"), QStringLiteral("职员甲"), QStringLiteral("pw-2"));
    }
    auto clerk = openSession(*server, QStringLiteral("0000000002"), QStringLiteral("pw-2"));
    // All five methods give this one text. The script and the backup named below do not exist, so
    // the refusal must come before the arguments are looked at.
    const QString refused = QStringLiteral("只有系统管理员才能维护账套。");
    EXPECT_EQ(refusal(*clerk, u"CreateZT", {QString(), QString(), QStringLiteral("clerks_set"), QString(), 0}), refused);
    EXPECT_EQ(refusal(*clerk, u"BackUpDataBase", {QStringLiteral("b1"), QString(), 0}), refused);
    EXPECT_EQ(refusal(*clerk, u"RestoreDataBase", {QStringLiteral("b1")}), refused);
    EXPECT_EQ(refusal(*clerk, u"UpdateData", {QStringLiteral("x")}), refused);
    EXPECT_EQ(refusal(*clerk, u"DeleteZT", {QString(), QString(), 1}), refused);
}

TEST_P(AccountSetMethods, BeforeLogInOnlyAnAccountSetAwaitingItsUpgradeIsBackedUp)
{
    // On the account set, but without a log-in.
    auto guest = server->connectToAccountSet();
    const QString refused = QStringLiteral("请先登录，再调用方法 BackUpDataBase。");
    // The account set is at the server's level, so there is no upgrade to back up for.
    EXPECT_EQ(refusal(*guest, u"BackUpDataBase", {QStringLiteral("guest1"), QString(), 0}), refused);
    // An older level opens the backup to the same guest, on the same connection.
    setVersionDetail(QStringLiteral("20090101"));
    EXPECT_EQ(guest->call(u"BackUpDataBase", {QStringLiteral("guest1"), QStringLiteral("测试账套"), 0}).args.at(2), QVariant(qlonglong(0)));
    EXPECT_TRUE(QFile::exists(server->folder() + QStringLiteral("/backup/guest1")));
    // The rest of the maintenance stays behind the log-in.
    EXPECT_EQ(refusal(*guest, u"UpdateData", {QStringLiteral("x")}), QStringLiteral("请先登录，再调用方法 UpdateData。"));
    EXPECT_EQ(refusal(*guest, u"RestoreDataBase", {QStringLiteral("guest1")}), QStringLiteral("请先登录，再调用方法 RestoreDataBase。"));
    // "master" is not an account set awaiting an upgrade, so the permission ends with the change.
    // The new name guest2 rules out a clash with the backup just made.
    guest->call(u"ChangeDB", {QStringLiteral("master")});
    EXPECT_EQ(refusal(*guest, u"BackUpDataBase", {QStringLiteral("guest2"), QString(), 0}), refused);
}

TEST_P(AccountSetMethods, BeforeLogInTheShippedUpgradeRunsOnlyOnAnAccountSetBelowTheServersLevel)
{
    const QString script = server->folder() + QStringLiteral("/Data/cw8519.sql");
    ASSERT_TRUE(QFile::exists(script)); // written by the server at its start
    // Reads one value with a new connection each time, so what is seen is what the server has
    // stored.
    auto sysValue = [&](const char* name) {
        AccountSetDb db(*server, GetParam());
        return db.scalar(QStringLiteral("SELECT SubValue FROM SysData WHERE SubName = :p1"), {QString::fromLatin1(name)}).toString();
    };
    auto guest = server->connectToAccountSet();
    const QString gate = QStringLiteral("请先登录，再调用方法 UpdateData。");
    // The right script, but nothing to upgrade: the level decides, not the script's name alone.
    EXPECT_EQ(refusal(*guest, u"UpdateData", {QStringLiteral("cw8519")}), gate); // already current

    // An older account set: other values, and DBVersion missing altogether.
    setVersionDetail(QStringLiteral("20100101"));
    {
        AccountSetDb db(*server, GetParam());
        db.exec(QStringLiteral("UPDATE SysData SET SubValue = 'cw8000' WHERE SubName = 'Versionno'"));
        // With the row gone, an UPDATE alone would not bring it back, so the script has to insert
        // it.
        db.exec(QStringLiteral("DELETE FROM SysData WHERE SubName = 'DBVersion'"));
    }
    EXPECT_EQ(refusal(*guest, u"UpdateData", {QStringLiteral("other")}), gate); // only the server's own script
    // Both conditions now hold, an older level and the server's own script, so the guest's call
    // goes through.
    const CallResult r = guest->call(u"UpdateData", {QStringLiteral("cw8519")});
    EXPECT_EQ(r.args.at(1), QVariant(qlonglong(0))) << r.args.at(2).toString().toStdString();
    EXPECT_EQ(versionDetail(), "20120212");
    EXPECT_EQ(sysValue("Versionno"), "cw8519");
    EXPECT_EQ(sysValue("DBVersion"), "cw8519");
    // Upgraded, the account set is current: a second run needs the log-in.
    EXPECT_EQ(refusal(*guest, u"UpdateData", {QStringLiteral("cw8519")}), gate);
    // Run again by the administrator, the script changes nothing and adds no row.
    EXPECT_EQ(c->call(u"UpdateData", {QStringLiteral("cw8519")}).args.at(1), QVariant(qlonglong(0)));
    AccountSetDb db(*server, GetParam());
    // One row for each of the three names. Comparing in small letters also counts a second row
    // whose name differs in case alone.
    EXPECT_EQ(db.scalar(
                    QStringLiteral("SELECT COUNT(*) FROM SysData WHERE lower(SubName) IN ('versionno', 'dbversion', 'versionnodetail')"))
                  .toInt(),
              3);
    // The guest is again turned away on "master", as with the backup.
    guest->call(u"ChangeDB", {QStringLiteral("master")});
    EXPECT_EQ(refusal(*guest, u"UpdateData", {QStringLiteral("cw8519")}), gate);
}

TEST_P(AccountSetMethods, AMissingUpgradeScriptGivesMinus100AndAFailingBatchMinus104WithNothingChanged)
{
    const QString script = server->folder() + QStringLiteral("/Data/cw8519.sql");
    // Without the older level the guest would be stopped at the log-in check and would never reach
    // the missing file.
    setVersionDetail(QStringLiteral("20100101"));
    auto guest = server->connectToAccountSet();
    ASSERT_TRUE(QFile::remove(script));
    // Guest and administrator get the same status for a missing script.
    EXPECT_EQ(guest->call(u"UpdateData", {QStringLiteral("cw8519")}).args.at(1), QVariant(qlonglong(-100)));
    EXPECT_EQ(c->call(u"UpdateData", {QStringLiteral("cw8519")}).args.at(1), QVariant(qlonglong(-100)));

    // The first batch would record the level, the second fails.
    QFile f(script);
    // Written under the same name, because that is the script a guest may run.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first batch would raise the level to 20120212, which alone would make the account set
    // look upgraded.
    f.write("UPDATE SysData SET SubValue = '20120212' WHERE SubName = 'versionnoDetail'\nGO\nUPDATE no_such_table SET x = 1\nGO\n");
    // Closed here so that the text is on disk before the server reads it.
    f.close();
    const CallResult r = guest->call(u"UpdateData", {QStringLiteral("cw8519")});
    EXPECT_EQ(r.args.at(1), QVariant(qlonglong(-104)));
    EXPECT_TRUE(r.args.at(2).toString().contains(u"第 2 批")) << r.args.at(2).toString().toStdString();
    // Still the old level, so the first batch was undone together with the second, and the upgrade
    // can be tried again.
    EXPECT_EQ(versionDetail(), "20100101");
}

TEST_P(AccountSetMethods, TheLogInWizardCreatesAndDeletesWithTheAccountSetAdministratorsPassword)
{
    const QString admin = QString::fromLatin1(kAccountSetAdmin);
    const QString password = QString::fromLatin1(kAccountSetAdminPassword);
    const QString name = uniqueAccountSetName();
    // Noted by hand, as the lambda below does not go through createZT().
    created.append(name);
    auto guest = server->connect(); // the wizard's connection: no operator logged in
    guest->call(u"ConnectDB", {QStringLiteral("pc"), QStringLiteral("127.0.0.1")});
    // Logins and passwords vary while the account set's name stays the same, so a refused attempt
    // that made something after all would show in the list.
    auto create = [&](const QString& login, const QString& pw) {
        return guest->call(u"CreateZT", {login, pw, name, QString(), 0}).args.at(5).toInt();
    };
    auto remove = [&](const QString& login, const QString& pw, qint64 order) {
        return guest->call(u"DeleteZT", {login, pw, order}).args.at(3).toInt();
    };

    // Wrong password, wrong login, the database's own login: refused, nothing made.
    EXPECT_EQ(create(admin, QStringLiteral("guess")), -1);
    EXPECT_EQ(create(QStringLiteral("root"), password), -1);
    EXPECT_EQ(listedOrder(name), -1);
    // The login is accepted in capitals, so its case does not count.
    EXPECT_EQ(create(admin.toUpper(), password), 0);
    const qint64 order = listedOrder(name);
    ASSERT_GE(order, 0);
    // An empty password is refused like a wrong one, and the order number read afterwards is
    // unchanged.
    EXPECT_EQ(remove(admin, QString(), order), -1);
    EXPECT_EQ(listedOrder(name), order);
    EXPECT_EQ(remove(admin, password, order), 0);
    EXPECT_EQ(listedOrder(name), -1);

    // Guesses are throttled like log-ins: soon refused without being checked.
    QString throttled;
    // A wrong guess returns a status and leaves the text empty; throttling raises an error, whose
    // text ends the loop. It has to come within six guesses.
    for (int i = 0; i < 6 && throttled.isEmpty(); ++i)
        throttled = refusal(*guest, u"DeleteZT", {admin, QStringLiteral("guess-%1").arg(i), order});
    EXPECT_TRUE(throttled.contains(u"登录尝试过于频繁")) << throttled.toStdString();

    // Without a password in the server's settings nothing is created.
    server->stop();
    QFile config(server->folder() + QStringLiteral("/CONFIG.INI"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(config.readAll());
    config.close();
    // Removes the whole line with its line end, so that the key is missing and not merely empty.
    text.remove(QRegularExpression(QStringLiteral("AccountSetAdminPassword=[^\n]*\n")));
    // The shortened text replaces the old content, so nothing of the longer file is left at the
    // end.
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.write(text.toUtf8());
    config.close();
    server->restart();
    // The guest's connection belonged to the stopped server, so a new one is needed.
    auto later = server->connect();
    later->call(u"ConnectDB", {QStringLiteral("pc"), QStringLiteral("127.0.0.1")});
    // Even the password that worked before is refused, now with an error that names the missing
    // setting instead of -1.
    EXPECT_TRUE(refusal(*later, u"CreateZT", {admin, password, name, QString(), 0}).contains(u"没有设置账套管理员密码"));
    EXPECT_EQ(listedOrder(name), -1);
}

// Runs the whole group once on SQLite and once on PostgreSQL; an engine that is not available is
// skipped in SetUp.
INSTANTIATE_TEST_SUITE_P(Engines, AccountSetMethods, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

/*
 * Kills a process in the middle of a restore or a backup and checks that the account set is still
 * one whole state. The test program starts itself again as a child, running one disabled test, and
 * passes the engine, folder, account set, backup file and crash point through environment
 * variables. The parent writes a marker text into SysData before each run and reads it back
 * afterwards, so the marker tells which state survived. Each test then repeats the killed
 * operation undisturbed to show that nothing left behind blocks it.
 */
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::db;
using ledra::test::TestEngine;

namespace {

// Connects anew on each call and lets the connection go on return, so the parent holds none of its
// own from here while a child or a restore works on the account set.
QString versionDetail(const Engine& engine, const QString& name)
{
    auto c = engine.connect(name);
    return SqlQuery(*c, QStringLiteral("SELECT SubValue FROM SysData WHERE SubName = 'versionnoDetail'")).exec().scalar().toString();
}

// Changes the marker of the existing row; it inserts nothing, so the account set must already hold
// a versionnoDetail row.
void setVersionDetail(const Engine& engine, const QString& name, const QString& value)
{
    auto c = engine.connect(name);
    SqlQuery(*c, QStringLiteral("UPDATE SysData SET SubValue = :v WHERE SubName = 'versionnoDetail'")).bind("v", value).exec();
}

// Rebuilds in the child the settings that runKilledChild put into its environment; a value other
// than "pg" means Sqlite.
db::EngineSettings childSettings()
{
    const auto engine = qEnvironmentVariable("LEDRA_CHILD_ENGINE") == u"pg" ? TestEngine::Postgres : TestEngine::Sqlite;
    return test::engineSettings(engine, qEnvironmentVariable("LEDRA_CHILD_FOLDER"));
}

class RestoreCrashTest : public testing::TestWithParam<TestEngine> {};

} // namespace

// Run only as a child of the tests below: restores or backs up and is killed on the way.
TEST(RestoreCrashChild, DISABLED_Restore)
{
    auto engine = Engine::create(childSettings());
    engine->restoreAccountSet(qEnvironmentVariable("LEDRA_CHILD_SET"), qEnvironmentVariable("LEDRA_CHILD_FILE"));
}

TEST(RestoreCrashChild, DISABLED_Backup)
{
    // The child builds an engine of its own from the folder, so it shares only the stored data
    // with the parent, not objects or connections.
    auto engine = Engine::create(childSettings());
    engine->backupAccountSet(qEnvironmentVariable("LEDRA_CHILD_SET"), qEnvironmentVariable("LEDRA_CHILD_FILE"));
}

namespace {

// Runs one of the child tests above in a process of its own that is killed at the point.
void runKilledChild(TestEngine engine, const char* point, const QString& folder, const QString& set, const QString& file,
                    const char* childTest)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable is set only in the child's copy of the environment, so the parent's own
    // restores and backups are not killed.
    env.insert(QStringLiteral("LEDRA_CRASH_AT"), QString::fromLatin1(point));
    env.insert(QStringLiteral("LEDRA_CHILD_ENGINE"), engine == TestEngine::Postgres ? QStringLiteral("pg") : QStringLiteral("sqlite"));
    env.insert(QStringLiteral("LEDRA_CHILD_FOLDER"), folder);
    env.insert(QStringLiteral("LEDRA_CHILD_SET"), set);
    env.insert(QStringLiteral("LEDRA_CHILD_FILE"), file);
    child.setProcessEnvironment(env);
    // The tests have a DISABLED_ prefix to stay out of normal runs, so the child needs both the
    // exact filter and the switch that runs disabled tests.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RestoreCrashChild.") + QString::fromLatin1(childTest),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(120000));
    // A normal exit would mean that the crash point was not reached and the checks that follow
    // would prove nothing; the child's output is printed to show why.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << point << child.readAll().toStdString();
}

} // namespace

TEST_P(RestoreCrashTest, AKilledRestoreLeavesACompleteAccountSet)
{
    LEDRA_SKIP_UNLESS_ENGINE(GetParam());
    test::TempDir dir;
    test::AccountSetFixture set(GetParam(), dir.file(QStringLiteral("db")));
    const QString backup = dir.file(QStringLiteral("backup"));
    // The backup is taken while the marker reads "backed-up", so that text later stands for the
    // restored state and "current" for the one being replaced.
    setVersionDetail(set.engine(), set.name(), QStringLiteral("backed-up"));
    set.engine().backupAccountSet(set.name(), backup);

    const char* points[] = {"restore:before-swap", "restore:mid-swap", "restore:after-swap"};
    for (const char* point : points) {
        if (GetParam() == TestEngine::Sqlite && QByteArray(point) == "restore:mid-swap")
            continue; // one rename: there is no middle
        // The restore that ends each round leaves "backed-up" behind; without this reset the next
        // round could not tell the old state from the restored one.
        setVersionDetail(set.engine(), set.name(), QStringLiteral("current"));
        runKilledChild(GetParam(), point, dir.file(QStringLiteral("db")), set.name(), backup, "DISABLED_Restore");

        // Whatever the moment, the account set opens and is one whole state.
        const QString state = versionDetail(set.engine(), set.name());
        EXPECT_TRUE(state == u"current" || state == u"backed-up") << point << " " << state.toStdString();
        // Up to and including the middle of the swap the old state must survive; once the swap is
        // done, the restored one must.
        if (QByteArray(point) == "restore:before-swap" || QByteArray(point) == "restore:mid-swap")
            EXPECT_EQ(state, "current") << point;
        else
            EXPECT_EQ(state, "backed-up") << point;
        // And a restore afterwards goes through.
        set.engine().restoreAccountSet(set.name(), backup);
        EXPECT_EQ(versionDetail(set.engine(), set.name()), "backed-up");
    }
}

TEST_P(RestoreCrashTest, AKilledBackupLeavesNoBackupAndTheAccountSetWhole)
{
    LEDRA_SKIP_UNLESS_ENGINE(GetParam());
    test::TempDir dir;
    test::AccountSetFixture set(GetParam(), dir.file(QStringLiteral("db")));
    setVersionDetail(set.engine(), set.name(), QStringLiteral("before-backup"));
    const QString backup = dir.file(QStringLiteral("killed-backup"));
    runKilledChild(GetParam(), "backup:mid-copy", dir.file(QStringLiteral("db")), set.name(), backup, "DISABLED_Backup");

    EXPECT_FALSE(QFile::exists(backup)); // a half-written copy never takes the backup's name
    EXPECT_EQ(versionDetail(set.engine(), set.name()), "before-backup");
    // The same name backs up afterwards, and the copy restores.
    set.engine().backupAccountSet(set.name(), backup);
    set.engine().verifyBackup(backup);
    // The marker is moved away from the backup's value first; otherwise "before-backup" would be
    // read at the end even if the restore had changed nothing.
    setVersionDetail(set.engine(), set.name(), QStringLiteral("after-backup"));
    set.engine().restoreAccountSet(set.name(), backup);
    EXPECT_EQ(versionDetail(set.engine(), set.name()), "before-backup");
}

INSTANTIATE_TEST_SUITE_P(Engines, RestoreCrashTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(test::engineLabel(info.param)); });

/*
 * Checks backup, restore and the hold on new connections for an account set, on SQLite and
 * PostgreSQL. The tests write a marker into the versionnoDetail row of SysData before or after a
 * backup and read it back later, which tells whether a restore replaced the data. Expected
 * refusals are caught as DbError and judged by their message. The helpers open a connection for
 * one call only, because a restore is refused while the set is in use.
 */
#include "db/engine/Connection.h"
#include "db/engine/ConnectionHold.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::db;
using ledra::test::TestEngine;

namespace {

class BackupRestoreTest : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        // The databases live in the subfolder "db", apart from the backup files that the tests put
        // directly into m_dir.
        m_set = std::make_unique<test::AccountSetFixture>(GetParam(), m_dir.file(QStringLiteral("db")));
    }
    const Engine& engine() { return m_set->engine(); }
    void setVersionDetail(const QString& value)
    {
        auto c = engine().connect(m_set->name());
        // An UPDATE adds no row, so this relies on the new account set already holding a
        // versionnoDetail row.
        SqlQuery(*c, QStringLiteral("UPDATE SysData SET SubValue = :v WHERE SubName = 'versionnoDetail'")).bind("v", value).exec();
    }
    QString versionDetail()
    {
        auto c = engine().connect(m_set->name());
        return SqlQuery(*c, QStringLiteral("SELECT SubValue FROM SysData WHERE SubName = 'versionnoDetail'")).exec().scalar().toString();
    }
    // Returns the message of the DbError thrown by f, or an empty string when f succeeds, so a
    // refusal has to carry a text to be noticed. Other exception types pass through and fail the
    // test.
    QString refusal(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const DbError& e) {
            return e.message();
        }
        return {};
    }

    // Declared before m_set and so destroyed after it: the folder is still there while the account
    // set is cleaned up.
    test::TempDir m_dir;
    std::unique_ptr<test::AccountSetFixture> m_set;
};

} // namespace

TEST_P(BackupRestoreTest, RestoreBringsBackTheBackedUpState)
{
    const QString file = m_dir.file(QStringLiteral("20261216@120000"));
    setVersionDetail(QStringLiteral("before"));
    engine().backupAccountSet(m_set->name(), file);
    EXPECT_TRUE(QFile::exists(file));
    // A finished backup leaves just the file under its final name, with no ".part" file beside it.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".part")));
    EXPECT_NO_THROW(engine().verifyBackup(file));
    // A second backup under the same name is refused; the first stays.
    EXPECT_FALSE(refusal([&] { engine().backupAccountSet(m_set->name(), file); }).isEmpty());

    // The marker is "before" in the backup and "after" in the database, so reading "before" again
    // proves that the restore replaced the data.
    setVersionDetail(QStringLiteral("after"));
    engine().restoreAccountSet(m_set->name(), file);
    EXPECT_EQ(versionDetail(), "before");
}

TEST_P(BackupRestoreTest, ADamagedOrForeignFileIsRefusedAndNothingChanges)
{
    const QString good = m_dir.file(QStringLiteral("good"));
    engine().backupAccountSet(m_set->name(), good);
    // Set after the good backup was made, so a restore that wrongly went through could not leave
    // "current" in place.
    setVersionDetail(QStringLiteral("current"));

    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    struct Case {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("not a backup at all")},
        {"truncated", bytes.left(bytes.size() / 2)},
    };
    for (const Case& c : cases) {
        const QString path = m_dir.file(QString::fromLatin1(c.name));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.content);
        // Closing writes out the buffered bytes; without it the restore could read a shorter file
        // than the case intends.
        out.close();
        EXPECT_FALSE(refusal([&] { engine().restoreAccountSet(m_set->name(), path); }).isEmpty()) << c.name;
        EXPECT_EQ(versionDetail(), "current") << c.name;
    }
    // Another program's database: a valid file of the engine, but no account set.
    if (GetParam() == TestEngine::Sqlite) {
        const QString foreign = m_dir.file(QStringLiteral("foreign.db"));
        {
            // The inner block ends both the engine and its connection before master.db is copied,
            // so the copy is taken from a closed database.
            auto other = Engine::create(test::engineSettings(TestEngine::Sqlite, m_dir.file(QStringLiteral("other"))));
            auto master = other->connect(QStringLiteral("master"));
            master->execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
        }
        // The copy opens as a SQLite database but holds table t instead of an account set's
        // tables, so the refusal has to come from looking at the content, not the file format.
        QFile::copy(m_dir.file(QStringLiteral("other/master.db")), foreign);
        EXPECT_TRUE(refusal([&] { engine().restoreAccountSet(m_set->name(), foreign); }).contains(u"不是完整的账套备份"));
        // The copy made while the file was checked went with the refusal.
        EXPECT_TRUE(QDir(engine().settings().sqliteFolder).entryList(QDir::Files).filter(u".restore").isEmpty())
            << QDir(engine().settings().sqliteFolder).entryList(QDir::Files).join(u' ').toStdString();
    }
    EXPECT_EQ(versionDetail(), "current");
}

TEST_P(BackupRestoreTest, RestoreIsRefusedWhileTheAccountSetIsInUse)
{
    const QString file = m_dir.file(QStringLiteral("b"));
    engine().backupAccountSet(m_set->name(), file);
    auto inUse = engine().connect(m_set->name());
    EXPECT_TRUE(refusal([&] { engine().restoreAccountSet(m_set->name(), file); }).contains(u"正在被其他用户使用"));
    // Closing this connection is the only change between the refused restore and the one that
    // succeeds.
    inUse.reset();
    EXPECT_NO_THROW(engine().restoreAccountSet(m_set->name(), file));
}

// A session could open the account set between a restore's check for
// other connections and its swap: a restore holds new connections off from
// its check on; a connection asked for meanwhile is refused in words and
// leaves nothing open, and the set opens again once the hold is gone.
TEST_P(BackupRestoreTest, ARestoreHoldsNewConnectionsOffUntilItsSwap)
{
    {
        // The block closes this connection at its end; otherwise the hold requested next would
        // also come back null.
        auto inUse = engine().connect(m_set->name());
        EXPECT_EQ(holdOffConnections(engine(), m_set->name()), nullptr) << "not while a connection is open";
    }
    // The hold lasts as long as this pointer: a null result means it was not granted, and reset()
    // ends it.
    std::shared_ptr<void> held = holdOffConnections(engine(), m_set->name());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(holdOffConnections(engine(), m_set->name().toUpper()), nullptr) << "one hold at a time, by any spelling";
    EXPECT_TRUE(refusal([&] { engine().connect(m_set->name()); }).contains(u"正在恢复")) << "a log-in meanwhile is refused";
    EXPECT_EQ(engine().openConnections(m_set->name()), 0);
    EXPECT_NO_THROW(engine().connect(QStringLiteral("master"))) << "other databases open as before";
    held.reset();
    // versionDetail() connects by itself, so an answer shows that the set opens again; under a
    // remaining hold the connect would throw.
    EXPECT_EQ(versionDetail().isEmpty(), false);
    // The restore's own hold ends with it, whether it restored or not.
    const QString file = m_dir.file(QStringLiteral("b"));
    engine().backupAccountSet(m_set->name(), file);
    EXPECT_NO_THROW(engine().restoreAccountSet(m_set->name(), file));
    EXPECT_FALSE(versionDetail().isEmpty());
    // No file "none" exists, so this restore fails. The read after it needs a new connection and
    // would throw if the failed restore had kept its hold.
    EXPECT_FALSE(refusal([&] { engine().restoreAccountSet(m_set->name(), m_dir.file(QStringLiteral("none"))); }).isEmpty());
    EXPECT_FALSE(versionDetail().isEmpty());
}

// The engine label becomes part of each test's name, so it must be unique and consist of
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Engines, BackupRestoreTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(test::engineLabel(info.param)); });

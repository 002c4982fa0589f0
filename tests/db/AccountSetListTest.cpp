/*
 * Runs the account-set list procedures and the database name rule on both engines, SQLite and
 * PostgreSQL. The fixture opens a connection to "master", and the list test installs, fills, reads
 * and shrinks the list through it. The name test needs no list and goes to the engine itself,
 * creating and dropping a real database.
 */
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/procedures/accountsets/AccountSetList.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::db;
using ledra::test::TestEngine;

namespace {

// Members are destroyed in reverse order of declaration: connection, engine, PostgreSQL database,
// folder. Keep this order, so that nothing outlives what it uses.
class AccountSetListTest : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        EngineSettings settings = test::engineSettings(GetParam(), m_dir.path());
        if (GetParam() == TestEngine::Postgres) {
            // The cluster's maintenance database is shared with the tests running
            // beside this one, whose account-set lists must not be touched: this
            // test's "master" is a database of its own.
            m_ownMaster = std::make_unique<test::AccountSetFixture>(GetParam(), m_dir.path());
            // Must be set before Engine::create() takes the settings; from then on connecting to
            // "master" leads to this test's own database.
            settings.masterDatabase = Engine::physicalName(m_ownMaster->name());
        }
        m_engine = Engine::create(settings);
        m_master = m_engine->connect(QStringLiteral("master"));
    }
    // Also runs after a skip in SetUp, when m_master is still null and reset() does nothing.
    void TearDown() override { m_master.reset(); }
    test::TempDir m_dir;
    std::unique_ptr<test::AccountSetFixture> m_ownMaster;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<Connection> m_master;
};

} // namespace

TEST_P(AccountSetListTest, InstallingTwiceKeepsTheRows)
{
    ensureAccountSetList(*m_master, AccountSetListKind::Standard);
    registerAccountSet(*m_master, QStringLiteral("shop_a"), QStringLiteral("甲商店"));
    registerAccountSet(*m_master, QStringLiteral("shop_b"), QStringLiteral("乙商店"));
    ensureAccountSetList(*m_master, AccountSetListKind::Standard);
    ensureAccountSetList(*m_master, AccountSetListKind::WithFullName); // cwb_Zt exists: left alone
    ensureAccountSetList(*m_master, AccountSetListKind::Qf);
    EXPECT_TRUE(tableExists(*m_master, QStringLiteral("ZtDb")));

    const DataPacket rows = accountSetRows(*m_master);
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.fieldIndex(u"wh_mc"), 0);
    EXPECT_EQ(rows.fieldIndex(u"DBNAME"), 1);
    EXPECT_EQ(rows.fieldIndex(u"ORDER"), 2);
    EXPECT_EQ(rows.value(0, 0), QVariant(QStringLiteral("甲商店")));
    EXPECT_EQ(rows.value(1, 1), QVariant(QStringLiteral("shop_b")));

    // The ORDER value is the key for unregistering. Its second use finds no row and returns false,
    // and the count goes from 2 to 1.
    const qint64 first = rows.value(0, 2).toLongLong();
    EXPECT_TRUE(unregisterAccountSet(*m_master, first));
    EXPECT_FALSE(unregisterAccountSet(*m_master, first));
    EXPECT_EQ(accountSetRows(*m_master).rowCount(), 1);
}

TEST_P(AccountSetListTest, AccountSetNamesMayBeChineseButNeverPaths)
{
    struct Case {
        const char16_t* name;
        bool ok;
    };
    // Digits may follow but not lead. The length limit counts bytes, not characters: the last name
    // has 23 characters of three UTF-8 bytes each, 69 in all.
    const Case cases[] = {
        {u"演示账套", true},
        {u"shop_2026", true},
        {u"_x", true},
        {u"2026shop", false},
        {u"a/b", false},
        {u"..", false},
        {u"a b", false},
        {u"a\"b", false},
        {u"a-b", false},
        {u"", false},
        {u"一二三四五六七八九十一二三四五六七八九十一二三", false}, // over 63 bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::isValidDatabaseName(QString::fromUtf16(c.name)), c.ok) << QString::fromUtf16(c.name).toStdString();

    const QString name = QStringLiteral("演示_") + test::uniqueAccountSetName().mid(2, 8);
    m_engine->createAccountSet(name);
    EXPECT_TRUE(m_engine->accountSetExists(name));
    // The connection returned is a temporary that closes with this statement, so the test holds
    // none open when the set is dropped.
    EXPECT_NO_THROW(m_engine->connect(name));
    m_engine->dropAccountSet(name);
    EXPECT_FALSE(m_engine->accountSetExists(name));
}

INSTANTIATE_TEST_SUITE_P(Engines, AccountSetListTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(test::engineLabel(info.param)); });

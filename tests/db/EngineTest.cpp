#include "common/numeric/Decimal.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::db;
using ledra::test::TestEngine;

namespace {

class EngineTest : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        m_set = std::make_unique<test::AccountSetFixture>(GetParam(), m_dir.path());
    }
    const Engine& engine() { return m_set->engine(); }
    QString systemValue(Connection& c, const QString& name)
    {
        SqlQuery q(c, QStringLiteral("SELECT SubValue FROM SysData WHERE SubName = :n"));
        return q.bind(QStringLiteral("n"), name).exec().scalar().toString();
    }

    test::TempDir m_dir;
    std::unique_ptr<test::AccountSetFixture> m_set;
};

} // namespace

TEST_P(EngineTest, NewAccountSetCarriesTheDataVersion)
{
    // Account sets are found ignoring case, as database names always were.
    auto c = engine().connect(m_set->name().toUpper());
    EXPECT_EQ(systemValue(*c, QStringLiteral("VERSION2")), "8800");
    EXPECT_EQ(systemValue(*c, QStringLiteral("versionnoDetail")), "20120212");
    EXPECT_TRUE(engine().accountSetExists(m_set->name()));
    EXPECT_THROW(engine().createAccountSet(m_set->name()), DbError);
    EXPECT_TRUE(engine().connect(QStringLiteral("master"))->isMaster());
}

TEST_P(EngineTest, RefusesNamesThatAreNotAccountSets)
{
    for (const char* name : {"no_such_set", "../etc/passwd", "a b", "x;DROP", ""}) {
        try {
            engine().connect(QString::fromLatin1(name));
            ADD_FAILURE() << name;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(name))) << e.message().toStdString();
        }
        EXPECT_FALSE(engine().accountSetExists(QString::fromLatin1(name)));
    }
    EXPECT_THROW(engine().createAccountSet(QStringLiteral("bad/name")), DbError);
}

TEST_P(EngineTest, TransactionsNestAndRollBack)
{
    auto c = engine().connect(m_set->name());
    auto setValue = [&](const QString& v) {
        SqlQuery(*c, QStringLiteral("UPDATE SysData SET SubValue = :v WHERE SubName = 'VERSION2'")).bind(QStringLiteral("v"), v).exec();
    };
    EXPECT_EQ(c->beginTransaction(), 1);
    setValue(QStringLiteral("a"));
    EXPECT_EQ(c->beginTransaction(), 2);
    setValue(QStringLiteral("b"));
    c->rollbackTransaction(); // back to "a"
    EXPECT_EQ(systemValue(*c, QStringLiteral("VERSION2")), "a");
    EXPECT_THROW(inTransaction(*c, [&] { setValue(QStringLiteral("c")); throw DbError(QStringLiteral("stop")); }), DbError);
    EXPECT_EQ(systemValue(*c, QStringLiteral("VERSION2")), "a");
    EXPECT_EQ(c->transactionLevel(), 1);
    c->commitTransaction();
    EXPECT_EQ(c->transactionLevel(), 0);
    EXPECT_THROW(c->commitTransaction(), DbError);

    // A connection closed inside a transaction leaves nothing behind.
    c->beginTransaction();
    setValue(QStringLiteral("lost"));
    c.reset();
    auto again = engine().connect(m_set->name());
    EXPECT_EQ(systemValue(*again, QStringLiteral("VERSION2")), "a");
}

TEST_P(EngineTest, CommandTimeOutStopsALongStatement)
{
    auto c = engine().connect(m_set->name());
    c->setCommandTimeout(1);
    const QString slow = GetParam() == TestEngine::Postgres
        ? QStringLiteral("SELECT pg_sleep(5)")
        : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n");
    try {
        SqlQuery(*c, slow).exec();
        ADD_FAILURE() << "the statement was not stopped";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    c->setCommandTimeout(0); // and the connection goes on working
    EXPECT_EQ(systemValue(*c, QStringLiteral("VERSION2")), "8800");
}

TEST_P(EngineTest, DecimalColumnsReadAsUnitsOfTheirScale)
{
    auto c = engine().connect(m_set->name());
    c->execute(QStringLiteral("CREATE TEMPORARY TABLE amounts (total BIGINT, name VARCHAR(20))"));
    SqlQuery(*c, QStringLiteral("INSERT INTO amounts VALUES (:t, :n)")).bind("t", qlonglong(12345600)).bind("n", "商品").exec();
    SqlQuery(*c, QStringLiteral("INSERT INTO amounts VALUES (NULL, NULL)")).exec();
    SqlQuery q(*c, QStringLiteral("SELECT total, name FROM amounts ORDER BY total"));
    const DataPacket p = q.exec().fetchPacket({{"total", FieldType::Decimal, 0, 18, 4}, {"name", FieldType::String, 20}});
    ASSERT_EQ(p.rowCount(), 2);
    const qsizetype filled = p.isNull(0, 0) ? 1 : 0; // NULL sorts first or last by engine
    EXPECT_EQ(p.value(filled, 0).value<Decimal>().toString(), "1234.5600");
    EXPECT_EQ(p.value(filled, 1).toString(), "商品");
    EXPECT_TRUE(p.isNull(1 - filled, 0));
    EXPECT_THROW(SqlQuery(*c, QStringLiteral("SELECT :d")).bind("d", QVariant::fromValue(Decimal(1, 0))), std::logic_error);
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(test::engineLabel(info.param)); });

#pragma once

#include "db/engine/EngineSettings.h"

#include <QtCore/QString>

#include <memory>
#include <ostream>

namespace ledra::db {
class Engine;
}

namespace ledra::test {

// The engines a database test runs on. PostgreSQL is there when the test
// command has started a cluster (LEDRA_TEST_PG="host=... port=... user=...",
// password in PGPASSFILE); otherwise its cases are skipped.
enum class TestEngine { Sqlite, Postgres };

inline std::ostream& operator<<(std::ostream& os, TestEngine e)
{
    return os << (e == TestEngine::Sqlite ? "SQLite" : "PostgreSQL");
}
inline const char* engineLabel(TestEngine e)
{
    return e == TestEngine::Sqlite ? "SQLite" : "PostgreSQL";
}

bool postgresAvailable();
// Settings for the engine; SQLite files go into sqliteFolder.
db::EngineSettings engineSettings(TestEngine engine, const QString& sqliteFolder);
// A fresh account-set name no other test uses (PostgreSQL databases are shared by all tests).
QString uniqueAccountSetName();

// A fresh account set on an engine, dropped when the fixture goes.
class AccountSetFixture {
public:
    AccountSetFixture(TestEngine engine, const QString& sqliteFolder);
    ~AccountSetFixture();
    const db::Engine& engine() const { return *m_engine; }
    const QString& name() const { return m_name; }

private:
    std::unique_ptr<db::Engine> m_engine;
    QString m_name;
};

} // namespace ledra::test

// Skips a PostgreSQL case when no cluster runs.
#define LEDRA_SKIP_UNLESS_ENGINE(engine)                                                                                                   \
    do {                                                                                                                                   \
        if ((engine) == ::ledra::test::TestEngine::Postgres && !::ledra::test::postgresAvailable())                                        \
            GTEST_SKIP() << "no PostgreSQL cluster (LEDRA_TEST_PG not set)";                                                               \
    } while (0)

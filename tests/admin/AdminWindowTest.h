#pragma once

// The administration window tests: a real server with the manager logged
// in, and a direct connection to its account set for setting up rows and
// looking at what the windows stored.
#include "client/ClientFixture.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"

namespace ledra::test {

class AdminWindowTest : public LoggedInClientTest {
protected:
    void SetUp() override
    {
        LoggedInClientTest::SetUp();
        if (client)
            openDb();
    }
    void openDb()
    {
        m_engine = db::Engine::create(engineSettings(client->engine, client->server->folder() + QStringLiteral("/databases")));
        connection = m_engine->connect(client->server->accountSet());
    }
    // A restore replaces the database under every connection.
    void closeDb()
    {
        connection.reset();
        m_engine.reset();
    }
    void run(const QString& sql) { db::SqlQuery(*connection, sql).exec(); }
    QString scalar(const QString& sql)
    {
        db::SqlQuery q(*connection, sql);
        q.exec();
        return q.next() ? q.value(0).toString() : QString();
    }

    std::unique_ptr<db::Engine> m_engine;
    std::unique_ptr<db::Connection> connection;
};

} // namespace ledra::test

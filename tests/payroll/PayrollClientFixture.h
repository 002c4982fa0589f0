#pragma once

#include "client/ClientFixture.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "support/LedgerBooks.h"

#include <memory>

// The payroll's client tests: the manager logged in on a real server, the
// ledger's books in its account set (the accrued-wages key account is
// 2211) and a connection of the test's own to arrange and read the tables.
namespace ledra::test {

class PayrollClientTest : public LoggedInClientTest {
protected:
    void SetUp() override
    {
        LoggedInClientTest::SetUp();
        if (!client)
            return;
        m_engine = db::Engine::create(engineSettings(client->engine, client->server->folder() + QStringLiteral("/databases")));
        connection = m_engine->connect(client->server->accountSet());
        buildLedgerBooks(*connection);
        run(QStringLiteral("UPDATE Pz_KMDB SET acid = '") + acct::k2211 + QStringLiteral("' WHERE dbxm_mcEn = 'AccruedWages_ID'"));
    }
    void run(const QString& sql) { db::SqlQuery(*connection, sql).exec(); }
    // The first value of a query, trimmed; empty without a row.
    QString text(const QString& sql)
    {
        db::SqlQuery q(*connection, sql);
        q.exec();
        return q.next() ? q.value(0).toString().trimmed() : QString();
    }

    std::unique_ptr<db::Engine> m_engine;
    std::unique_ptr<db::Connection> connection;
};

} // namespace ledra::test

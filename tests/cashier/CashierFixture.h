#pragma once

// The cashier's window tests: a real server with its manager logged in and
// the ledger's chart (tests/support/LedgerBooks.h) in its account set.
#include "client/ClientFixture.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "support/LedgerBooks.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <memory>

namespace ledra::test {

class CashierClientTest : public LoggedInClientTest {
protected:
    void SetUp() override
    {
        LoggedInClientTest::SetUp();
        if (!client)
            return;
        m_engine = db::Engine::create(engineSettings(client->engine, client->server->folder() + QStringLiteral("/databases")));
        connection = m_engine->connect(client->server->accountSet());
        buildLedgerBooks(*connection);
    }
    void run(const QString& sql) { db::SqlQuery(*connection, sql).exec(); }
    void startCashier()
    {
        run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE lower(SubName) IN ('rpopenmonth', 'rpinitover')"));
    }

    std::unique_ptr<db::Engine> m_engine;
    std::unique_ptr<db::Connection> connection;
};

// Runs `act` on the modal dialog of type T once it is shown (failing when
// none is).
template <class T, class F> void whenModalShown(F act)
{
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

} // namespace ledra::test

#pragma once

// A real server (SQLite, no TLS) for the loopback benchmarks: started once
// per program, its manager's first password set, its account set filled
// straight through the engine before the first client connects.
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "protocol/client/ServerConnection.h"
#include "support/ServerProcess.h"
#include "support/TestEngines.h"

#include <functional>
#include <memory>
#include <mutex>

namespace ledra::bench {

inline const QString kServerPassword = QStringLiteral("bench-password");

inline std::unique_ptr<test::ServerProcess>& benchServerSlot()
{
    static std::unique_ptr<test::ServerProcess> s;
    return s;
}

// The program's server; `fill` and `password` count on the first call only.
inline test::ServerProcess& benchServer(const std::function<void(db::Connection&)>& fill = {}, const QString& password = kServerPassword)
{
    std::unique_ptr<test::ServerProcess>& s = benchServerSlot();
    static std::once_flag once;
    std::call_once(once, [&] {
        s = std::make_unique<test::ServerProcess>(
            test::ServerProcess::Options{test::TestEngine::Sqlite, false, QStringLiteral("ManagerInitialPassword=%1\n").arg(password)});
        if (fill) {
            auto engine = db::Engine::create(test::engineSettings(test::TestEngine::Sqlite, s->folder() + QStringLiteral("/databases")));
            auto c = engine->connect(s->accountSet());
            fill(*c);
        }
    });
    return *s;
}

// Stops the server and drops its account set while the engine's own
// process-wide state still stands (before main returns).
inline void stopBenchServer()
{
    benchServerSlot().reset();
}

// A client of the server logged in as the manager.
inline std::unique_ptr<ServerConnection> loggedInManager(test::ServerProcess& server, const QString& password = kServerPassword)
{
    auto c = server.connectToAccountSet();
    c->call(u"Login", {QStringLiteral("0000000001"), password});
    return c;
}

} // namespace ledra::bench

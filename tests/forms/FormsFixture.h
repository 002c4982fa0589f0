#pragma once

#include "client/ClientFixture.h"
#include "session/AreaContext.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"

#include "common/format/FileRoutines.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <functional>
#include <map>
#include <memory>

namespace ledra::test {

// One real server per engine for the whole program, with a client logged in
// as the manager and the account set's caches (texts, base kinds, buttons)
// loaded, as after the log-in wizard. Tests that break the connection make
// their own.
inline std::map<TestEngine, std::unique_ptr<ClientWithServer>>& sharedClients()
{
    static std::map<TestEngine, std::unique_ptr<ClientWithServer>> clients;
    return clients;
}
// Before the application object goes (the program's main calls it).
inline void releaseSharedClients()
{
    client::setAreaDataModule(nullptr);
    sharedClients().clear();
}

inline ClientWithServer& loggedInClient(TestEngine engine)
{
    auto& c = sharedClients()[engine];
    if (!c) {
        auto made = std::make_unique<ClientWithServer>(engine); // kept only when logged in
        made->logIn();
        made->dm->LoadAccountSetCaches();
        made->dm->LoadFunctionTable();
        c = std::move(made);
    }
    client::setAreaDataModule(c->dm.get());
    return *c;
}

// Windows left open go before their data module; only the parentless
// ones: a dialog owned by a window goes with it.
inline void closeParentlessWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            windows.append(w);
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
}

// A test program run whole gives every test what ctest gives it (a process
// of its own): a program folder of its own (grid layouts, local tables) and
// fresh servers. The shared clients of a program are made again by the next
// test that asks for one, so nothing a test stored in an account set, a
// saved layout or a client's caches reaches the next one. `release` lets
// the program's own shared clients go.
class FreshStatePerTest : public testing::EmptyTestEventListener {
public:
    explicit FreshStatePerTest(std::function<void()> release)
        : m_release(std::move(release))
    {
    }
    void OnTestStart(const testing::TestInfo&) override
    {
        m_folder = std::make_unique<QTemporaryDir>();
        setProgramFolder(m_folder->path());
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        closeParentlessWindows();
        m_release();
        releaseSharedClients();
    }

private:
    std::function<void()> m_release;
    std::unique_ptr<QTemporaryDir> m_folder;
};

// Runs SQL on the server's account set behind the server's back.
inline void runOnAccountSet(ClientWithServer& c, const QString& sql)
{
    auto engine = db::Engine::create(engineSettings(c.engine, c.server->folder() + QStringLiteral("/databases")));
    auto connection = engine->connect(c.server->accountSet());
    connection->execute(sql);
}

// A server of the test's own with the manager logged in, the caches loaded
// and an empty system log (the query windows' tests list it).
inline std::unique_ptr<ClientWithServer> clientWithEmptySysLog(TestEngine engine)
{
    auto c = std::make_unique<ClientWithServer>(engine);
    c->logIn();
    c->dm->LoadAccountSetCaches();
    runOnAccountSet(*c, QStringLiteral("DELETE FROM Xt_SysLog"));
    return c;
}

inline std::string engineName(const testing::TestParamInfo<TestEngine>& info)
{
    return engineLabel(info.param);
}

// The operator's rights as a non-manager with or without the cost (1519)
// and sale (2002) rights; restores the manager on destruction.
struct PriceRights {
    client::TdmClient& dm;
    PriceRights(client::TdmClient& d, bool cost, bool sale)
        : dm(d)
    {
        dm.login().LoginOperatorIsManager = false;
        if (dm.tables().functionListLength() <= 2002)
            dm.tables().resetFunctionList(2003);
        dm.tables().setFunction({1519, QStringLiteral("成本"), cost});
        dm.tables().setFunction({2002, QStringLiteral("销售价"), sale});
    }
    ~PriceRights() { dm.login().LoginOperatorIsManager = true; }
};

} // namespace ledra::test

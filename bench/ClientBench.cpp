// The client's start: from a fresh data module to the filled main window
// after a scripted log-in against a local server (the wizard's steps as the
// user takes them), and the building of the operator's menu from the full
// function table.
#include "client/ClientFixture.h"
#include "session/TdmClient.h"
#include "session/dispatch/EntryRegistry.h"
#include "client/login/LoginWizard.h"
#include "client/main/TfrmMain.h"
#include "client/main/UserMenu.h"
#include "common/format/FileRoutines.h"
#include "common/routines/ConfigFile.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <benchmark/benchmark.h>

using namespace ledra;
using namespace ledra::client;

namespace {

std::unique_ptr<test::ClientWithServer> g_fixtures[2];

test::ClientWithServer& fixture(bool tls)
{
    auto& c = g_fixtures[tls ? 1 : 0];
    if (!c)
        c = std::make_unique<test::ClientWithServer>(test::TestEngine::Sqlite, tls);
    return *c;
}

// A fresh program folder each time: no text-library cache, a first start.
void BM_StartToFilledMainWindow(benchmark::State& state)
{
    const bool tls = state.range(0) != 0;
    test::ClientWithServer& f = fixture(tls);
    for (auto _ : state) {
        QTemporaryDir folder;
        WriteConfig(folder.path(), u"PORT", QString::number(f.server->port()));
        WriteConfig(folder.path(), u"TLS", tls ? QStringLiteral("True") : QStringLiteral("False"));
        QElapsedTimer t;
        t.start();
        TdmClient dm(folder.path());
        EntryRegistry entries;
        registerAllEntries(entries);
        TfrmMain::Options options;
        options.login = [&](TfrmMain& frame) {
            LoginWizard w(dm, [&frame](const QString& r, const QVariantList& a, const QString& c) {
                return frame.dispatcher().runRoutine(r, a, c);
            });
            return f.logInThroughWizard(w);
        };
        TfrmMain frame(dm, entries, std::move(options));
        frame.FormShow();
        frame.show();
        QApplication::processEvents();
        if (!frame.ready())
            state.SkipWithError("the log-in failed");
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        frame.dispatcher().leave();
    }
    state.SetLabel(tls ? "TLS" : "no TLS");
}

// The rows of the manager's menu (the whole function table), once.
const ClientDataSet& fullMenuRows()
{
    static ClientDataSet rows(QStringLiteral("cdsTempSubMenu"));
    if (!rows.active()) {
        test::ClientWithServer& f = fixture(false);
        f.logIn();
        f.dm->OpenProcData(QStringLiteral("Suc_HQ_XtCD"), {QStringLiteral("@Ver"), QStringLiteral("@zcID"), QStringLiteral("@nMode")},
                           {QStringLiteral("e"), f.dm->login().LoginOperatorId, 1}, rows);
    }
    return rows;
}

QMenu* toMenu(const MenuNode& node, QWidget* parent)
{
    auto* menu = new QMenu(node.caption, parent);
    for (const MenuNode& c : node.children) {
        if (c.separator)
            menu->addSeparator();
        else if (!c.children.isEmpty())
            menu->addMenu(toMenu(c, menu));
        else
            menu->addAction(c.caption)->setData(c.fucNo);
    }
    return menu;
}

// The tree and its menus, from rows at hand.
void BM_BuildMenuOfTheFullFunctionTable(benchmark::State& state)
{
    const ClientDataSet& rows = fullMenuRows();
    for (auto _ : state) {
        QWidget owner;
        for (const MenuNode& n : BuildUserMenu(rows))
            if (n.visible)
                toMenu(n, &owner);
    }
    state.counters["rows"] = double(rows.recordCount());
}

// The main window's whole menu step: the menu procedure over the wire,
// the tree, the menus, the menu of most used functions.
void BM_MainWindowBuildUserMenu(benchmark::State& state)
{
    test::ClientWithServer& f = fixture(false);
    f.logIn();
    EntryRegistry entries;
    TfrmMain frame(*f.dm, entries, {});
    for (auto _ : state)
        frame.BuildUserMenu();
}

} // namespace

BENCHMARK(BM_StartToFilledMainWindow)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BuildMenuOfTheFullFunctionTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowBuildUserMenu)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LEDRA_MANAGER_INITIAL_PASSWORD", test::kManagerPassword);
    QApplication app(argc, argv);
    QTemporaryDir programFolder;
    setProgramFolder(programFolder.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The servers and their account-set list go while the application is there.
    for (auto& f : g_fixtures)
        f.reset();
    return 0;
}

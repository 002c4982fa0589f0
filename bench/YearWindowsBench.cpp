// The query windows a user opens most, offscreen against a real server
// (SQLite, loopback) on the year scenario's account set of a full year and
// on one of ten times its business: the time from opening each window on
// the conditions the user starts from to its first rows painted, and the
// ratio of the larger set to the year's (goal: within 1.5).
//
//   stock balance   all goods of the goods class, every store
//   bill finder     every bill of the current month
//   trial balance   the current period, level 01, posted lines
//   detail ledger   the current period of the account with the most lines in the year
//   voucher search  the current period (the empty condition set)
//
// The data: the scenario posts every bill, voucher and month end through
// the server, as the year harness does: January to November of 2026 closed,
// December posted and left open (the current period). An account set
// holds one year (the year close clears the closed year's business), so
// the larger set grows the year's history: January to November at 10.8
// times the year's size (ten times the year's bills in all), December at
// the year's size. Both sets thus hold a current period of the same size
// and differ in the history behind it, with every balance, snapshot and
// close as the server made them. Posting takes minutes (the larger set
// about 55 minutes; the clerks post on three sessions at once),
// so each set is kept in $TMPDIR/ledra-year-windows/ (by size and seed) and
// copied in on later runs; LEDRA_WINDOWS_REBUILD=1 posts them anew, and
// LEDRA_WINDOWS_SIZE scales both (1 by default; small for a quick look).
#include "client/ClientFixture.h"
#include "support/ClientBenchMain.h"
#include "support/SizeRatios.h"
#include "support/YearOfBusiness.h"

#include "common/format/FileRoutines.h"
#include "common/misc/BasicTypes.h"
#include "common/routines/ConfigFile.h"
#include "controls/grid/GeneralGrid.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "modules/books/AccountBooks.h"
#include "modules/books/TBalanceTableForm.h"
#include "modules/books/TFrmDetailCount.h"
#include "modules/inventory/TfrmGoodsStocks.h"
#include "modules/inventory/TfrmQryDlyAnyCond.h"
#include "modules/vouchers/TFrmSearchVoucher.h"
#include "session/TdmClient.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

using namespace ledra;

namespace {

// The sets by their business against the year's: 1 and 10.
constexpr int kYear = 1, kTenTimes = 10;
constexpr unsigned kSeed = 20265;
const QString kGoodsClass = QStringLiteral("0000100001"); // the scenario's goods

double sizeFactor()
{
    bool ok = false;
    const double size = qEnvironmentVariable("LEDRA_WINDOWS_SIZE").toDouble(&ok);
    return ok && size > 0 ? size : 1.0;
}

struct YearSet {
    std::unique_ptr<test::ClientWithServer> client;
    int period = 0;     // the accounting period (December)
    QString begin, end; // its dates
    QString account;    // the detail ledger's
};

std::map<int, std::unique_ptr<YearSet>> g_sets; // by times the year's business

std::unique_ptr<db::Connection> openAccountSet(const test::ClientWithServer& c, std::unique_ptr<db::Engine>& engine)
{
    engine = db::Engine::create(test::engineSettings(test::TestEngine::Sqlite, c.server->folder() + QStringLiteral("/databases")));
    return engine->connect(c.server->accountSet());
}

QString accountSetFile(const test::ServerProcess& server)
{
    const QDir folder(server.folder() + QStringLiteral("/databases"));
    for (const QString& f : folder.entryList({QStringLiteral("*.db")}, QDir::Files))
        if (f.compare(server.accountSet() + QStringLiteral(".db"), Qt::CaseInsensitive) == 0)
            return folder.filePath(f);
    throw std::runtime_error("the account set's file is not in the server's folder");
}

// The kept set copied over the server's fresh one, the server started again
// on it, the client pointed at its new port.
void takeKeptSet(test::ClientWithServer& c, const QString& kept)
{
    const QString file = accountSetFile(*c.server);
    c.server->stop();
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(file + QLatin1StringView(suffix));
    if (!QFile::copy(kept, file))
        throw std::runtime_error("the kept account set could not be copied in");
    c.server->restart();
    WriteConfig(c.folder.path(), u"PORT", QString::number(c.server->port()));
    c.dm = std::make_unique<client::TdmClient>(c.folder.path());
}

YearSet& yearSet(int times)
{
    std::unique_ptr<YearSet>& set = g_sets[times];
    if (set)
        return *set;
    set = std::make_unique<YearSet>();
    set->client = std::make_unique<test::ClientWithServer>(test::TestEngine::Sqlite);
    test::ClientWithServer& c = *set->client;
    const QString keptFolder = QDir::tempPath() + QStringLiteral("/ledra-year-windows");
    const QString kept = keptFolder + QStringLiteral("/%1x-size%2-seed%3.db").arg(times).arg(sizeFactor()).arg(kSeed);
    if (QFile::exists(kept) && qEnvironmentVariableIntValue("LEDRA_WINDOWS_REBUILD") == 0) {
        takeKeptSet(c, kept);
    } else {
        QTemporaryDir journal;
        // The months before December hold the rest of ten times the year's bills.
        const double history = times == 1 ? 1.0 : (12.0 * times - 1) / 11.0;
        const QStringList faults = bench::postYearOfBusiness(*c.server,
                                                             {history * sizeFactor(), sizeFactor(), 3, kSeed,
                                                              QString::fromLatin1(test::kManagerPassword), journal.path()});
        if (!faults.isEmpty())
            std::fprintf(stderr, "%dx: %lld faults, the first: %s\n", times, qsizetype(faults.size()),
                         faults.first().toStdString().c_str());
        QDir().mkpath(keptFolder);
        QFile::remove(kept);
        std::unique_ptr<db::Engine> engine;
        auto db = openAccountSet(c, engine);
        db::SqlQuery(*db, QStringLiteral("VACUUM INTO '%1'").arg(QString(kept).replace(u'\'', QStringLiteral("''")))).exec();
    }
    c.logIn();
    client::LoginValues& login = c.dm->login();
    login.LoginDate = QDate(2026, 12, 20);
    login.LoginDateText = login.LoginDate.toString(QStringLiteral("yyyy-MM-dd"));
    c.dm->LoadAccountSetCaches();
    c.dm->LoadFunctionTable();
    set->period = c.dm->GetAccPeriod();
    if (!c.dm->GetCurPeriodDates(set->begin, set->end))
        throw std::runtime_error("no current period");
    std::unique_ptr<db::Engine> engine;
    auto db = openAccountSet(c, engine);
    // The account whose book grew the most over the year.
    db::SqlQuery busiest(*db, QStringLiteral("SELECT acid FROM Pz_sd GROUP BY acid ORDER BY COUNT(*) DESC, acid LIMIT 1"));
    busiest.exec();
    if (busiest.next())
        set->account = busiest.value(0).toString();
    db::SqlQuery lines(*db, QStringLiteral("SELECT COUNT(*) FROM Pz_sd"));
    lines.exec();
    lines.next();
    db::SqlQuery bills(*db, QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 2"));
    bills.exec();
    bills.next();
    std::fprintf(stderr, "%dx: %lld posted bills, %lld voucher lines; period %d (%s to %s), ledger of %s\n", times,
                 bills.value(0).toLongLong(), lines.value(0).toLongLong(), set->period, set->begin.toStdString().c_str(),
                 set->end.toStdString().c_str(), set->account.toStdString().c_str());
    return *set;
}

// A window opened on its conditions and its query run: the window and the
// rows it shows.
struct Opened {
    QWidget* window = nullptr;
    int rows = 0;
};
using Opener = std::function<Opened(YearSet&)>;

// Opening to the first rows painted; the window's end is left out.
void timeWindow(benchmark::State& state, int times, const Opener& open)
{
    YearSet& set = yearSet(times);
    test::ScriptedMessages messages;
    int rows = 0;
    for (auto _ : state) {
        const Opened o = open(set);
        if (o.window) {
            o.window->show();
            QApplication::processEvents();
        }
        state.PauseTiming();
        delete o.window;
        rows = o.rows;
        state.ResumeTiming();
        if (rows <= 0 || !messages.shown.isEmpty()) {
            state.SkipWithError(("no rows shown: " + messages.all()).toStdString().c_str());
            break;
        }
    }
    state.counters["rows"] = rows;
}

Opened stockBalance(YearSet& set)
{
    auto* w = new inventory::TfrmGoodsStocks(*set.client->dm);
    w->Conditions.set(btPtype, kGoodsClass);
    w->Query();
    w->EndSetup();
    return {w, w->GrdMain->Model().DataRowCount()};
}

Opened billFinder(YearSet& set)
{
    auto* w = new inventory::TfrmQryDlyAnyCond(*set.client->dm, u'W');
    w->Conditions.set(btDateBegin, set.begin);
    w->Conditions.set(btDateEnd, set.end);
    w->Query();
    return {w, w->GrdMain->Model().DataRowCount()};
}

Opened trialBalance(YearSet& set)
{
    auto* w = new books::TBalanceTableForm(*set.client->dm);
    if (!w->runQuery(2, false, true, set.period, set.period))
        return {w, 0};
    return {w, w->MainGrid->rowCount()};
}

Opened detailLedger(YearSet& set)
{
    books::BookQuery q;
    q.Sacid = q.Eacid = set.account;
    q.StartDate = set.begin;
    q.EndDate = set.end;
    books::TFrmDetailCount* w = books::OpenDetailLedgerFor(*set.client->dm, q);
    return {w, w ? int(w->ledger().rows().size()) : 0};
}

Opened voucherSearch(YearSet& set)
{
    auto* w = new vouchers::TFrmSearchVoucher(*set.client->dm, u'S');
    if (!w->searchAgain())
        return {w, 0};
    return {w, w->MainGrid->model()->rowCount()};
}

void registerWindows()
{
    const std::pair<const char*, Opener> windows[] = {
        {"BM_StockBalanceWindow", stockBalance}, {"BM_BillFinderWindow", billFinder},       {"BM_TrialBalanceWindow", trialBalance},
        {"BM_DetailLedgerWindow", detailLedger}, {"BM_VoucherSearchWindow", voucherSearch},
    };
    for (const auto& [name, open] : windows)
        for (const int times : {kYear, kTenTimes})
            benchmark::RegisterBenchmark((std::string(name) + "/" + std::to_string(times)).c_str(),
                                         [times, open](benchmark::State& s) { timeWindow(s, times, open); })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.5)
                ->Repetitions(3);
}

} // namespace

int main(int argc, char** argv)
{
    registerWindows();
    bench::SizeRatioReporter ratios(kYear, kTenTimes, "year", "10 x year");
    return bench::runClientBenchmarks(
        argc, argv, [] { g_sets.clear(); }, &ratios);
}

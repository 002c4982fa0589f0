// The server under load over time: N clients, each a thread with a session
// of its own, against one real server (SQLite, WAL, synchronous FULL) for M
// minutes. Each client posts 10-row purchases and sales in turn over 1,000
// goods x 10 warehouses (each sale with a part received on it), and now and
// then reads a goods' stock ("Suc_HQ_Curtotal", every 5th call), the
// balances of every partner ("Suc_ysyf_lb", every 10th) and reverses its
// last sale (every 20th). The run is the year 2026 as the clerks live it:
// the business date moves on from 1 January to 31 December as the run
// goes, every call dated on the day it falls on (all the year's trade
// periods are open), and the partner balances asked for the month so far.
// Printed per minute: the first business date, the bills posted, each
// call's median time, the server's processor time a bill (all its work
// over the minute's bills: what the machine's other load and the disk do
// to the times leaves it nearly alone) and the size of the account set's
// files at the minute's end; reported: the bills of the last minute
// against the first (a book whose history grows should not slow the
// calls down). The clients log in before the first minute.
//
//   bench_soak [--clients=8] [--minutes=2] [benchmark flags]
//   bench_soak --clients=50 --minutes=10
//   bench_soak --clients=2 --seconds=10 (a trial of the harness: one row)
#include "protocol/client/ServerConnection.h"
#include "server/BillPackets.h"
#include "server/ServerSession.h"
#include "support/BenchServer.h"
#include "support/TenRowBills.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <latch>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace ledra;

namespace {

int g_clients = 8;
int g_minutes = 2;
int g_seconds = 0; // a run this short instead (a trial of the harness), when set

enum class Call { Bill, Stock, PartnerBalances, RedReversal };
const char* callName(Call c)
{
    switch (c) {
    case Call::Bill:
        return "bill";
    case Call::Stock:
        return "stock";
    case Call::PartnerBalances:
        return "Suc_ysyf_lb";
    case Call::RedReversal:
        return "red reversal";
    }
    return "";
}
constexpr Call kCalls[] = {Call::Bill, Call::Stock, Call::PartnerBalances, Call::RedReversal};

struct Timing {
    int minute;
    Call call;
    double ms;
    bool ok;
};

// The business date of a moment of the run: the run's share of the year
// gone by, as a day of 2026.
QDate businessDate(std::chrono::steady_clock::time_point at, std::chrono::steady_clock::time_point start,
                   std::chrono::steady_clock::time_point end)
{
    const QDate first(2026, 1, 1);
    const int days = int(first.daysTo(QDate(2026, 12, 31))) + 1;
    const double share = std::chrono::duration<double>(at - start) / std::chrono::duration<double>(end - start);
    return first.addDays(std::clamp(qint64(share * days), qint64(0), qint64(days - 1)));
}

QString isoDate(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// The processor time the process has used so far, in ms (0 where it
// cannot be read).
double processorMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The fields after the command's closing parenthesis: state is the
    // first, user and system time the 12th and 13th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// The size of the server's account set files (database and log), in MB.
double filesMb(const QString& folder)
{
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        bytes += f.size();
    return double(bytes) / (1024.0 * 1024.0);
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The run's moments, set once every client has logged in.
struct RunClock {
    std::latch loggedIn{g_clients}, go{1};
    std::chrono::steady_clock::time_point start, end;
};

// One client's calls from the start to the end; its timings go to `out`.
void client(test::ServerProcess& server, std::mutex& loggingIn, int seed, RunClock& clock, std::vector<Timing>& out)
{
    std::unique_ptr<ServerConnection> c;
    {
        const std::lock_guard lock(loggingIn);
        c = bench::loggedInManager(server);
    }
    clock.loggedIn.count_down();
    clock.go.wait();
    const auto start = clock.start, end = clock.end;
    std::mt19937 random{unsigned(seed)};
    int lastSale = 0;
    for (int i = 0;; ++i) {
        const auto before = std::chrono::steady_clock::now();
        if (before >= end)
            break;
        const QDate day = businessDate(before, start, end);
        const QString today = isoDate(day);
        Call kind = Call::Bill;
        bool ok = true;
        if (i % 20 == 19 && lastSale > 0) {
            kind = Call::RedReversal;
            const QVariant owner = test::ownerData(QVariant(), {}, QVariantList{lastSale, 0, QStringLiteral("0000000001"), today});
            ok = c->call(u"ProcessBill", {5, false, owner, QVariant()}).result.toInt() > 0;
            lastSale = 0;
        } else if (i % 10 == 9) {
            kind = Call::PartnerBalances;
            test::openProc(*c, QStringLiteral("Suc_ysyf_lb"),
                           test::pairs({{QStringLiteral("@szdcid"), QStringLiteral("00000")},
                                        {QStringLiteral("@szBeginDate"), isoDate(QDate(day.year(), day.month(), 1))},
                                        {QStringLiteral("@szEndDate"), today},
                                        {QStringLiteral("@cMode"), QStringLiteral("C")},
                                        {QStringLiteral("@IsClient"), 1}}));
        } else if (i % 5 == 4) {
            kind = Call::Stock;
            test::execProc(*c, QStringLiteral("Suc_HQ_Curtotal;1"),
                           test::pairs({{QStringLiteral("@szselect"), QStringLiteral("gtion")},
                                        {QStringLiteral("@szscid"), bench::goodsId(int(random() % bench::kGoods))},
                                        {QStringLiteral("@szccid"), bench::storeId(int(random() % bench::kStores))},
                                        {QStringLiteral("@szEndDate"), today}}));
        } else {
            const bool purchase = i % 2 == 0;
            const int dcode =
                c->call(u"ProcessBill", {0, false, bench::tenRowBill(purchase, random, true, QString(), today), QVariant()}).result.toInt();
            ok = dcode > 0;
            if (ok && !purchase)
                lastSale = dcode;
        }
        const auto after = std::chrono::steady_clock::now();
        out.push_back({int(std::chrono::duration_cast<std::chrono::minutes>(before - start).count()), kind,
                       std::chrono::duration<double, std::milli>(after - before).count(), ok});
    }
}

void BM_Soak(benchmark::State& state)
{
    test::ServerProcess& server = bench::benchServer(bench::fillBenchBooks);
    const QString databases = server.folder() + QStringLiteral("/databases");
    for (auto _ : state) {
        std::mutex loggingIn;
        RunClock clock;
        std::vector<std::vector<Timing>> timings(static_cast<size_t>(g_clients));
        std::vector<std::thread> threads;
        for (int k = 0; k < g_clients; ++k)
            threads.emplace_back([&, k] { client(server, loggingIn, 100 + k, clock, timings[size_t(k)]); });
        clock.loggedIn.wait();
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + (g_seconds > 0 ? std::chrono::seconds(g_seconds) : std::chrono::seconds(std::chrono::minutes(g_minutes)));
        clock.start = start;
        clock.end = end;
        clock.go.count_down();
        // The server's processor time and the files at each minute's end.
        std::vector<double> processor{processorMs(server.pid())}, files;
        for (int minute = 1; start + std::chrono::minutes(minute) <= end; ++minute) {
            std::this_thread::sleep_until(start + std::chrono::minutes(minute));
            processor.push_back(processorMs(server.pid()));
            files.push_back(filesMb(databases));
        }
        for (std::thread& t : threads)
            t.join();
        if (g_seconds > 0) {
            processor.push_back(processorMs(server.pid()));
            files.push_back(filesMb(databases));
        }

        std::map<int, std::map<Call, std::vector<double>>> byMinute;
        std::map<int, int> bills, refused;
        for (const auto& list : timings)
            for (const Timing& t : list) {
                if (g_seconds == 0 && t.minute >= g_minutes)
                    continue; // a call begun in the last instant
                byMinute[t.minute][t.call].push_back(t.ms);
                if (t.call == Call::Bill && t.ok)
                    ++bills[t.minute];
                if (!t.ok)
                    ++refused[t.minute];
            }
        if (g_seconds > 0)
            std::printf("\n%d clients, %d seconds: the bills posted and each call's median (ms)\n", g_clients, g_seconds);
        else
            std::printf("\n%d clients, %d minutes: per minute the bills posted and each call's median (ms)\n", g_clients, g_minutes);
        std::printf("%6s %10s %8s %8s", "minute", "from", "bills", "refused");
        for (Call c : kCalls)
            std::printf(" %14s", callName(c));
        std::printf(" %14s %8s\n", "server ms/bill", "MB");
        std::vector<double> processorPerBill;
        for (const auto& [minute, calls] : byMinute) {
            const auto minuteStart = start + std::chrono::minutes(minute);
            std::printf("%6d %10s %8d %8d", minute + 1, qPrintable(isoDate(businessDate(minuteStart, start, end))), bills[minute],
                        refused[minute]);
            for (Call c : kCalls) {
                const auto it = calls.find(c);
                std::printf(" %14.2f", it == calls.end() ? 0.0 : median(it->second));
            }
            const size_t m = size_t(minute);
            const double cpu = m + 1 < processor.size() && bills[minute] > 0 ? (processor[m + 1] - processor[m]) / bills[minute] : 0;
            processorPerBill.push_back(cpu);
            std::printf(" %14.2f %8.0f\n", cpu, m < files.size() ? files[m] : 0.0);
        }
        const double first = bills.empty() ? 0 : bills.begin()->second, last = bills.empty() ? 0 : bills.rbegin()->second;
        state.counters["first_minute_bills"] = first;
        state.counters["last_minute_bills"] = last;
        state.counters["last_to_first"] = first > 0 ? last / first : 0;
        // The server's processor time a bill, last minute against the first.
        state.counters["server_ms_last_to_first"] = processorPerBill.empty() || processorPerBill.front() <= 0
            ? 0
            : processorPerBill.back() / processorPerBill.front();
        int total = 0;
        for (const auto& [minute, n] : bills)
            total += n;
        state.counters["bills"] = total;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Our own flags first, the rest to the benchmark library.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--clients=", 10) == 0)
            g_clients = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--minutes=", 10) == 0)
            g_minutes = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--seconds=", 10) == 0)
            g_seconds = std::max(1, std::atoi(argv[i] + 10));
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    QCoreApplication app(restCount, rest.data());
    benchmark::RegisterBenchmark("BM_Soak", BM_Soak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::stopBenchServer();
    return 0;
}

// How the checked year of business grows with its size: the year of the
// year test (every month checked against the replay, the balance check and
// `ledger`) run at a tenth and at LEDRA_YEAR_GROWTH_SIZE (1 unless set) in
// one run (the tenth before and after), the CPU split by process (this program, which is the harness and
// its replay; the Vorn_server; the `ledger` runs) and by step of the month,
// and each figure's ratio large / tenth beside the ratio of the bills. A
// difference or a fault stops the benchmark with an error.
#include "year/scenario/YearScenario.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

using namespace ledra;

namespace {

double largeSize()
{
    bool ok = false;
    const double size = qEnvironmentVariable("LEDRA_YEAR_GROWTH_SIZE").toDouble(&ok);
    return ok && size > 0 ? size : 1.0;
}

double seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// CPU seconds (user and system) so far of this process, of its waited-for
// children (the `ledger` runs: the server is waited for only when it
// stops) and of the server.
struct Cpu {
    double harness = 0, ledger = 0, server = 0;

    static Cpu now(qint64 serverPid)
    {
        Cpu c;
        rusage self{}, children{};
        getrusage(RUSAGE_SELF, &self);
        getrusage(RUSAGE_CHILDREN, &children);
        c.harness = seconds(self.ru_utime) + seconds(self.ru_stime);
        c.ledger = seconds(children.ru_utime) + seconds(children.ru_stime);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(serverPid));
        if (stat.open(QIODevice::ReadOnly)) {
            // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
            const QByteArray text = stat.readAll();
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            c.server = double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
        }
        return c;
    }
    Cpu operator-(const Cpu& o) const { return {harness - o.harness, ledger - o.ledger, server - o.server}; }
    Cpu& operator+=(const Cpu& o)
    {
        harness += o.harness;
        ledger += o.ledger;
        server += o.server;
        return *this;
    }
};

struct YearCpu {
    std::map<std::string, Cpu> bySteps; // the steps of the months, summed over the year
    Cpu total;
    int bills = 0;
    QStringList faults;
};

YearCpu checkedYear(test::TestEngine engine, double size)
{
    QTemporaryDir dir;
    year::YearScenario s({engine, size, 20261, dir.path() + QStringLiteral("/growth.ledger")});
    YearCpu out;
    s.setUp();
    const qint64 pid = s.serverPid();
    const auto step = [&](const char* name, const auto& work) {
        const Cpu before = Cpu::now(pid);
        work();
        const Cpu spent = Cpu::now(pid) - before;
        out.bySteps[name] += spent;
        out.total += spent;
    };
    const auto month = [&](int y, int m) {
        step("business", [&] { s.businessOfMonth(y, m); });
        step("books", [&] { s.bookMonth(y, m, true); });
        QStringList found;
        step("compare", [&] { found = s.compare(); });
        step("balance check", [&] {
            if (s.rebuildFindings() != 0)
                found.append(QStringLiteral("the balance check found differences"));
        });
        step("ledger", [&] { found += s.ledgerProgramDifferences(); });
        step("close", [&] { s.closeMonth(y, m); });
        for (const QString& f : found.mid(0, 5))
            out.faults.append(QStringLiteral("%1-%2: %3").arg(y).arg(m).arg(f));
    };
    for (int m = 1; m <= 12; ++m)
        month(2026, m);
    month(2027, 1);
    out.faults += s.faults().mid(0, 5);
    out.bills = s.counts().bills;
    return out;
}

void BM_YearGrowth(benchmark::State& state)
{
    const test::TestEngine engine = state.range(0) == 0 ? test::TestEngine::Sqlite : test::TestEngine::Postgres;
    if (engine == test::TestEngine::Postgres && !test::postgresAvailable()) {
        state.SkipWithError("no PostgreSQL cluster (LEDRA_TEST_PG not set)");
        return;
    }
    for (auto _ : state) {
        // The tenth before and after the large year, its figures the mean of
        // the two: the machine's speed drifts while the large year runs.
        YearCpu tenth = checkedYear(engine, 0.1);
        const YearCpu large = checkedYear(engine, largeSize());
        const YearCpu again = checkedYear(engine, 0.1);
        if (!tenth.faults.isEmpty() || !large.faults.isEmpty() || !again.faults.isEmpty()) {
            state.SkipWithError(("faults: " + (tenth.faults + large.faults + again.faults).mid(0, 5).join(u"; ")).toStdString().c_str());
            break;
        }
        const auto mean = [](const Cpu& a, const Cpu& b) {
            return Cpu{(a.harness + b.harness) / 2, (a.ledger + b.ledger) / 2, (a.server + b.server) / 2};
        };
        tenth.total = mean(tenth.total, again.total);
        for (auto& [name, cpu] : tenth.bySteps)
            cpu = mean(cpu, again.bySteps.at(name));
        const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        const auto counters = [&](const std::string& prefix, const Cpu& t, const Cpu& l) {
            state.counters[prefix + "harness_s"] = l.harness;
            state.counters[prefix + "server_s"] = l.server;
            state.counters[prefix + "ledger_s"] = l.ledger;
            state.counters[prefix + "harness_x"] = ratio(l.harness, t.harness);
            state.counters[prefix + "server_x"] = ratio(l.server, t.server);
            state.counters[prefix + "cpu_x"] = ratio(l.harness + l.server + l.ledger, t.harness + t.server + t.ledger);
        };
        counters("", tenth.total, large.total);
        state.counters["bills"] = large.bills;
        state.counters["bills_x"] = ratio(large.bills, tenth.bills);
        // The steps of the month on the error stream, a line each.
        std::fprintf(stderr, "%-14s %9s %9s %9s %9s %9s %9s\n", "step", "harness", "x", "server", "x", "ledger", "x");
        for (const auto& [name, l] : large.bySteps) {
            const Cpu t = tenth.bySteps.at(name);
            std::fprintf(stderr, "%-14s %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f\n", name.c_str(), l.harness, ratio(l.harness, t.harness),
                         l.server, ratio(l.server, t.server), l.ledger, ratio(l.ledger, t.ledger));
        }
        std::fprintf(stderr, "tenth: harness %.2f s, server %.2f s, ledger %.2f s, %d bills\n", tenth.total.harness, tenth.total.server,
                     tenth.total.ledger, tenth.bills);
    }
}

} // namespace

BENCHMARK(BM_YearGrowth)->ArgNames({"pg"})->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// A partner's three-column book (the receivable account kept by customer,
// one customer, the whole year by periods: its period rows and its
// opening) over 100,000 and 1,000,000 posted voucher lines, SQLite. The
// book reads the maintained auxiliary balances, so its time should not
// grow with the lines (goal: 1,000,000 within 1.5x of 100,000). Beside it
// the same customer's lines of one month ('SLM'), which do grow with the
// book. The ratio of each pair is printed after the runs.
#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Rebuild.h"
#include "support/HistoryBooks.h"
#include "support/LedgerBooks.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRandomGenerator>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace ledra;

namespace {

constexpr int kCustomers = 1000;

QString customerId(int n)
{
    return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

// The ledger's test chart with 1,000 customers; vouchers of 10 posted
// lines dated the 15th of each month in turn: 3 on 1122 for random
// customers against 1001, 6601 and 2211.
struct PartnerBooks {
    test::TempDir dir;
    std::unique_ptr<test::AccountSetFixture> set;
    std::unique_ptr<db::Connection> c;

    explicit PartnerBooks(qint64 lineCount)
    {
        set = std::make_unique<test::AccountSetFixture>(test::TestEngine::Sqlite, dir.file(QStringLiteral("db")));
        c = set->engine().connect(set->name());
        test::buildLedgerBooks(*c);
        QRandomGenerator rng(11);
        db::inTransaction(*c, [&] {
            for (int n = 3; n <= kCustomers; ++n)
                db::SqlQuery(*c,
                             QStringLiteral(
                                 "INSERT INTO ction (dataid, Pid, Lel, ACode, wh_mc, if_KH) VALUES (:d, '00000', 1, :a, :a2, 1)"))
                    .bind(QStringLiteral("d"), customerId(n))
                    .bind(QStringLiteral("a"), QStringLiteral("C%1").arg(n))
                    .bind(QStringLiteral("a2"), QStringLiteral("C%1").arg(n))
                    .exec();
            const QString others[] = {test::acct::k1001, test::acct::k6601, test::acct::k2211};
            for (qint64 v = 0; v < lineCount / 10; ++v) {
                const int period = int(1 + v % 12);
                const QString date = QStringLiteral("2026-%1-15").arg(period, 2, 10, QLatin1Char('0'));
                const qint64 dcode = 1000000 + v;
                db::SqlQuery(*c,
                             QStringLiteral("INSERT INTO Pz_sd_lead (dcode, Draft, Year, Period, Date, pz_no, accte) "
                                            "VALUES (:d, 2, 2026, :p, :date, :n, 'A')"))
                    .bind(QStringLiteral("d"), dcode)
                    .bind(QStringLiteral("p"), period)
                    .bind(QStringLiteral("date"), date)
                    .bind(QStringLiteral("n"), int(v / 12 + 1))
                    .exec();
                for (int i = 0; i < 10; ++i) {
                    const bool receivable = i < 3;
                    const qint64 amount = 10000 * (1 + rng.bounded(1000));
                    db::SqlQuery(*c,
                                 QStringLiteral("INSERT INTO Pz_sd (dcode, LineNo, Year, Period, Date, acid, JF_TTotal, DF_TTotal, "
                                                "dcid, State) VALUES (:d, :l, 2026, :p, :date, :a, :dr, :cr, :dc, 'P')"))
                        .bind(QStringLiteral("d"), dcode)
                        .bind(QStringLiteral("l"), i + 1)
                        .bind(QStringLiteral("p"), period)
                        .bind(QStringLiteral("date"), date)
                        .bind(QStringLiteral("a"), receivable ? test::acct::k1122 : others[i % 3])
                        .bind(QStringLiteral("dr"), i % 2 == 0 ? amount : 0)
                        .bind(QStringLiteral("cr"), i % 2 == 0 ? 0 : amount)
                        .bind(QStringLiteral("dc"), receivable ? customerId(1 + rng.bounded(kCustomers)) : QString(QStringLiteral("")))
                        .exec();
                }
            }
            db::ledger::repairBalances(*c, 2026);
        });
    }
};

// Each size is built once per program, on first use.
std::map<qint64, std::unique_ptr<PartnerBooks>>& madeBooks()
{
    static std::map<qint64, std::unique_ptr<PartnerBooks>> made;
    return made;
}

PartnerBooks& booksWithLines(qint64 lines)
{
    auto& b = madeBooks()[lines];
    if (!b)
        b = std::make_unique<PartnerBooks>(lines);
    return *b;
}

std::unique_ptr<db::ProcedureCall> auxBook(db::Connection& c, const QString& mode, const QString& from, const QString& to)
{
    return test::runProcedure(c, QStringLiteral("PZ_KJZB_data;1"),
                              {{QStringLiteral("@prm_AcTS_type"), mode},
                               {QStringLiteral("@prm_Xtion"), QStringLiteral("C")},
                               {QStringLiteral("@prm_SummFlat"), QStringLiteral("111111111111111111111111111111")},
                               {QStringLiteral("@prm_acid"), test::acct::k1122},
                               {QStringLiteral("@prm_Ddataid"), QStringLiteral("00000")},
                               {QStringLiteral("@prm_zcid"), QStringLiteral("00000")},
                               {QStringLiteral("@prm_dcid"), customerId(500)},
                               {QStringLiteral("@prm_Mcid"), QStringLiteral("00000")},
                               {QStringLiteral("@prm_STime"), from},
                               {QStringLiteral("@prm_ETime"), to},
                               {QStringLiteral("@prm_Account"), 0}});
}

// The general level: the year's period rows and the opening before them.
void partnerThreeColumnBook(benchmark::State& state, qint64 lines)
{
    PartnerBooks& b = booksWithLines(lines);
    for (auto _ : state) {
        auto rows = auxBook(*b.c, QStringLiteral("SL"), QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"));
        auto opening = test::runProcedure(*b.c, QStringLiteral("PZ_HQ_Qctotal;1"),
                                          {{QStringLiteral("@prm_select"), QStringLiteral("ation_pz_DA")},
                                           {QStringLiteral("@prm_acid"), test::acct::k1122},
                                           {QStringLiteral("@prm_dcid"), customerId(500)},
                                           {QStringLiteral("@prm_enddate"), QStringLiteral("2025/12/31")}});
        benchmark::DoNotOptimize(rows->result().rowCount());
        benchmark::DoNotOptimize(opening->value(u"@prm_qicyue"));
    }
}

// The detail level of one month: the customer's lines, which grow.
void partnerMonthLines(benchmark::State& state, qint64 lines)
{
    PartnerBooks& b = booksWithLines(lines);
    for (auto _ : state) {
        auto rows = auxBook(*b.c, QStringLiteral("SLM"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"));
        benchmark::DoNotOptimize(rows->result().rowCount());
    }
}

const int registered = [] {
    bench::registerAtHistorySizes({{"PartnerThreeColumnBook", partnerThreeColumnBook}, {"PartnerMonthLines", partnerMonthLines}});
    return 0;
}();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int code = bench::runWithSizeRatios(argc, argv);
    madeBooks().clear(); // before the application object, which the connections need
    return code;
}

// The ledger's write and read paths on SQLite (WAL, synchronous FULL):
// saving a 10-line voucher through the staging and save procedures, a bare
// 10-row insert transaction on the same file beside every voucher, with the
// WAL frames each commit writes; the account balance and the trial balance over
// 1,000,000 lines; the rebuild check of the maintained balances. The save
// is also run on PostgreSQL when a cluster is configured (LEDRA_TEST_PG).
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/RowCursor.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Balances.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/Rebuild.h"
#include "support/BareInsert.h"
#include "support/LedgerBooks.h"
#include "support/WalFrames.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTextStream>
#include <QtCore/QRandomGenerator>

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <optional>
#include <random>

using namespace ledra;

namespace {

constexpr int kLeaves = 1000;
constexpr qint64 kBigBook = 1000000;

// A chart of 1,000 leaves in 4 levels: 5 classes, 4 first-level accounts
// each, 5 sub-accounts each, 10 leaves each; the first 3 leaves of every
// sub-account are kept by department.
struct Books {
    test::TempDir dir;
    std::unique_ptr<test::AccountSetFixture> set;
    std::unique_ptr<db::Connection> c;
    QStringList leaves;
    QStringList deptLeaves;

    explicit Books(test::TestEngine engine = test::TestEngine::Sqlite)
    {
        set = std::make_unique<test::AccountSetFixture>(engine, dir.file(QStringLiteral("db")));
        c = set->engine().connect(set->name());
        test::buildLedgerBooks(*c);
        db::inTransaction(*c, [&] {
            db::SqlQuery(*c, QStringLiteral("DELETE FROM ation_pz")).exec();
            auto add = [&](const QString& id, int child, bool dept) {
                db::SqlQuery(*c,
                             QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction, JC_BM) "
                                            "VALUES (:d, :p, :l, :c, :a, :n, :n2, 'd', :bm)"))
                    .bind(QStringLiteral("d"), id)
                    .bind(QStringLiteral("p"), id.size() == 5 ? QStringLiteral("00000") : id.left(id.size() - 5))
                    .bind(QStringLiteral("l"), int(id.size() / 5))
                    .bind(QStringLiteral("c"), child)
                    .bind(QStringLiteral("a"), id)
                    .bind(QStringLiteral("n"), id)
                    .bind(QStringLiteral("n2"), id)
                    .bind(QStringLiteral("bm"), dept ? 1 : 0)
                    .exec();
            };
            auto part = [](int n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); };
            for (int k = 1; k <= 5; ++k) {
                add(part(k), 4, false);
                for (int a = 1; a <= 4; ++a) {
                    add(part(k) + part(a), 5, false);
                    for (int s = 1; s <= 5; ++s) {
                        add(part(k) + part(a) + part(s), 10, false);
                        for (int l = 1; l <= 10; ++l) {
                            const QString leaf = part(k) + part(a) + part(s) + part(l);
                            add(leaf, 0, l <= 3);
                            (l <= 3 ? deptLeaves : leaves).append(leaf);
                        }
                    }
                }
            }
        });
    }

    // 10 distinct leaves, 3 of them by department, balanced.
    QList<test::TestLine> voucher(QRandomGenerator& rng) const
    {
        QList<test::TestLine> lines;
        QStringList used;
        auto pick = [&](const QStringList& from) {
            QString id;
            do
                id = from.at(rng.bounded(int(from.size())));
            while (used.contains(id));
            used.append(id);
            return id;
        };
        qint64 total = 0;
        for (int i = 0; i < 9; ++i) {
            const qint64 amount = 10000 * (1 + rng.bounded(1000));
            total += amount;
            lines.append({pick(i < 3 ? deptLeaves : leaves), amount, 0, i < 3 ? QStringLiteral("0000000001") : QString()});
        }
        lines.append({pick(leaves), 0, total});
        return lines;
    }

    QString walFile() const { return c->database().databaseName() + QStringLiteral("-wal"); }
};

// Frames in the WAL since it was last emptied. The write benchmarks hold
// checkpoints off (wal_autocheckpoint 0, which also unhooks the engine's
// checkpoint thread from this connection) so that the log only grows, and
// empty it between runs: the commit path is measured without checkpoints,
// which the engine runs on a thread of its own.
qint64 walFrames(db::Connection& c, const QString& wal)
{
    const qint64 page = db::SqlQuery(c, QStringLiteral("PRAGMA page_size")).exec().scalar().toLongLong();
    const qint64 size = QFileInfo(wal).size();
    return size <= 32 ? 0 : (size - 32) / (page + 24);
}

void emptyWal(db::Connection& c)
{
    c.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// How the log is kept while the saves run: held off (the log only grows,
// every commit extends its file) or folded back by the engine's checkpoint
// thread as in the server.
enum class Log { Growing, Checkpointed };

// Saves 10-line vouchers, each beside a bare 10-row insert on the same
// file (bench::timeBesideBareInsert: the rate of either and their ratio),
// with the WAL frames the saves' commits wrote, the bare inserts' counted
// apart.
void saveVouchers(benchmark::State& state, Books& books, Log log = Log::Growing)
{
    const bool sqlite = books.c->kind() == db::EngineKind::Sqlite;
    const bool growing = sqlite && log == Log::Growing;
    if (growing)
        books.c->execute(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    bench::createBareInsertTables(*books.c);
    QRandomGenerator rng(42);
    if (sqlite)
        emptyWal(*books.c);
    // Counts the frames from the checkpoint thread's reports (installed
    // after the pragma, which would unhook it).
    std::optional<bench::WalFrameCounter> counter;
    if (sqlite && !growing)
        counter.emplace(*books.c);
    const qint64 framesBefore = growing ? walFrames(*books.c, books.walFile()) : 0;
    qint64 bareFrames = 0, framesAtBare = 0;
    qint64 saved = 0;
    int day = 1;
    bench::timeBesideBareInsert(
        state, *books.c, "vouchers_per_s",
        [&] {
            const int code = test::saveVoucherDirect(*books.c, QStringLiteral("2026-03-%1").arg(day, 2, 10, QLatin1Char('0')),
                                                     books.voucher(rng));
            if (code <= 0) {
                state.SkipWithError("save refused");
                return false;
            }
            ++saved;
            day = day % 28 + 1;
            return true;
        },
        [&](bool aside) {
            if (counter) {
                counter->setAside(aside);
            } else if (growing) {
                const qint64 frames = walFrames(*books.c, books.walFile());
                if (aside)
                    framesAtBare = frames;
                else
                    bareFrames += frames - framesAtBare;
            }
        });
    const double vouchers = double(std::max<qint64>(saved, 1));
    if (growing) {
        state.counters["frames_per_commit"] = double(walFrames(*books.c, books.walFile()) - framesBefore - bareFrames) / vouchers;
        state.counters["bare_frames_per_commit"] = double(bareFrames) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    } else if (counter) { // the staging calls commit without frames; the saves' commits are the ones that write
        state.counters["frames_per_commit"] = double(counter->frames()) / vouchers;
        state.counters["bare_frames_per_commit"] = counter->asideFramesPerCommit();
    }
    if (sqlite)
        emptyWal(*books.c);
}

Books& emptyBooks()
{
    static Books b;
    return b;
}

// A book of `lineCount` saved lines written straight into the line table
// (vouchers of 10 lines, dated the 15th of a month), the balances rebuilt
// from them; each size is made once per run. March holds the same lines
// in every book (the 100,000-line book's twelfth: kMonthVouchers, the
// first vouchers drawn), the rest of the book goes round the other eleven
// months: a bigger book is more history, not a bigger month, so that a
// reader of March measures what history costs it. (A shared 100,000 /
// 1,000,000-line helper for bench/support is under way; until it lands
// this one serves the ledger's benchmarks.)
constexpr qint64 kMonthVouchers = 100000 / 10 / 12;

int periodOfVoucher(qint64 v)
{
    if (v < kMonthVouchers)
        return 3;
    const int other = int((v - kMonthVouchers) % 11); // 0..10: the months other than March
    return other < 2 ? other + 1 : other + 2;
}

Books& booksWithLines(qint64 lineCount)
{
    static std::map<qint64, Books*> made;
    if (auto it = made.find(lineCount); it != made.end())
        return *it->second;
    auto* books = new Books;
    db::Connection& c = *books->c;
    QRandomGenerator rng(7);
    std::array<int, 13> numbers{}; // the last voucher number of each period
    db::inTransaction(c, [&] {
        for (qint64 v = 0; v < lineCount / 10; ++v) {
            const int period = periodOfVoucher(v);
            const QString date = QStringLiteral("2026-%1-15").arg(period, 2, 10, QLatin1Char('0'));
            db::SqlQuery(c,
                         QStringLiteral(
                             "INSERT INTO Pz_sd_lead (dcode, Draft, Year, Period, Date, pz_no) VALUES (:d, 2, 2026, :p, :date, :n)"))
                .bind(QStringLiteral("d"), 1000000 + v)
                .bind(QStringLiteral("p"), period)
                .bind(QStringLiteral("date"), date)
                .bind(QStringLiteral("n"), ++numbers[std::size_t(period)])
                .exec();
            const QList<test::TestLine> lines = books->voucher(rng);
            for (int i = 0; i < lines.size(); ++i) {
                db::SqlQuery(c,
                             QStringLiteral(
                                 "INSERT INTO Pz_sd (dcode, LineNo, Year, Period, Date, acid, JF_TTotal, DF_TTotal, proctid, State) "
                                 "VALUES (:d, :l, 2026, :p, :date, :a, :dr, :cr, :dept, 'U')"))
                    .bind(QStringLiteral("d"), 1000000 + v)
                    .bind(QStringLiteral("l"), i + 1)
                    .bind(QStringLiteral("p"), period)
                    .bind(QStringLiteral("date"), date)
                    .bind(QStringLiteral("a"), lines[i].acid)
                    .bind(QStringLiteral("dr"), lines[i].dr)
                    .bind(QStringLiteral("cr"), lines[i].cr)
                    .bind(QStringLiteral("dept"), lines[i].dept.isNull() ? QStringLiteral("") : lines[i].dept)
                    .exec();
            }
        }
        // The ids the server hands out follow those of the book, as
        // they would had its vouchers been saved through it.
        db::SqlQuery(c, QStringLiteral("UPDATE Pz_Seq SET LastId = :id WHERE SeqName = 'voucher'"))
            .bind(QStringLiteral("id"), 1000000 + lineCount / 10)
            .exec();
        db::ledger::repairBalances(c, 2026);
    });
    emptyWal(c);
    made[lineCount] = books;
    return *books;
}

Books& bigBooks()
{
    return booksWithLines(kBigBook);
}

void BM_SaveVoucherEmptyBook(benchmark::State& state)
{
    saveVouchers(state, emptyBooks());
}

void BM_SaveVoucherMillionLines(benchmark::State& state)
{
    saveVouchers(state, bigBooks());
}

// The empty book's saves with the checkpoint thread folding the log back
// as in the server: the commits pay for the checkpoints' writes beside
// them, and gain when the log starts again and its pages are overwritten
// instead of the file extended.
void BM_SaveVoucherEmptyBookCheckpointed(benchmark::State& state)
{
    saveVouchers(state, emptyBooks(), Log::Checkpointed);
}

// The same file, the bare insert alone: a header and 10 rows in one
// transaction, the engine's floor.
void BM_Bare10RowTransaction(benchmark::State& state)
{
    Books& b = emptyBooks();
    bench::createBareInsertTables(*b.c);
    b.c->execute(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    emptyWal(*b.c);
    std::mt19937 random(2);
    qint64 n = 0;
    for (auto _ : state) {
        bench::bareTenRowInsert(*b.c, random);
        ++n;
    }
    state.counters["frames_per_commit"] = double(walFrames(*b.c, b.walFile())) / double(std::max<qint64>(n, 1));
    state.counters["commits_per_s"] = benchmark::Counter(double(n), benchmark::Counter::kIsRate);
    emptyWal(*b.c);
}

void BM_SaveVoucherPostgres(benchmark::State& state)
{
    if (!test::postgresAvailable()) {
        state.SkipWithError("no PostgreSQL cluster (LEDRA_TEST_PG not set)");
        for (auto _ : state) {}
        return;
    }
    static Books b(test::TestEngine::Postgres);
    saveVouchers(state, b);
}

void BM_TrialBalanceLevel2(benchmark::State& state)
{
    Books& b = bigBooks();
    for (auto _ : state) {
        db::ledger::Balances balances(*b.c, 2026);
        benchmark::DoNotOptimize(db::inReadTransaction(*b.c, [&] { return balances.trialBalance(2, db::ledger::Layers::WithUnposted); }));
    }
}

// A first-level account with 50 leaves below it.
void BM_AccountBalance(benchmark::State& state)
{
    Books& b = bigBooks();
    for (auto _ : state) {
        db::ledger::Balances balances(*b.c, 2026);
        benchmark::DoNotOptimize(db::inReadTransaction(*b.c, [&] {
            return balances.balEnd(QStringLiteral("0000100001"), 12, db::ledger::Layers::WithUnposted);
        }));
    }
}

void BM_RebuildCheck(benchmark::State& state)
{
    Books& b = bigBooks();
    for (auto _ : state) {
        const auto differences = db::inReadTransaction(*b.c, [&] { return db::ledger::checkBalances(*b.c, 2026); });
        if (!differences.isEmpty())
            state.SkipWithError("the maintained balances differ from the lines");
    }
    state.counters["lines_per_s"] = benchmark::Counter(double(kBigBook) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// ---- the account books over 100,000 and 1,000,000 lines --------------------
// The trial balance (level 2) and an account's balance at a period's end
// read the balance rows, so their time should not grow with the lines
// (goal: 1,000,000 within 1.5x of 100,000). The detail ledger of one leaf
// for one month reads that leaf's lines of the month, which do grow with
// the book; reported beside them. ledger-cli's balance report over the
// same vouchers is timed in the same run.

void BM_BooksTrialBalanceProcedure(benchmark::State& state)
{
    Books& b = booksWithLines(state.range(0));
    for (auto _ : state) {
        auto call = test::runProcedure(*b.c, QStringLiteral("Pz_HQ_Balctable;1"),
                                       {{QStringLiteral("@prm_SPeriod"), 1},
                                        {QStringLiteral("@prm_EPeriod"), 12},
                                        {QStringLiteral("@prm_Class"), 2},
                                        {QStringLiteral("@prm_Account"), 1},
                                        {QStringLiteral("@prm_Visible"), 1},
                                        {QStringLiteral("@prm_AppCode"), 0}});
        benchmark::DoNotOptimize(call->result().rowCount());
    }
}

// A first-level account with 50 leaves, at the end of June.
void BM_BooksAccountBalanceProcedure(benchmark::State& state)
{
    Books& b = booksWithLines(state.range(0));
    for (auto _ : state) {
        auto call = test::runProcedure(*b.c, QStringLiteral("PZ_HQ_Qctotal;1"),
                                       {{QStringLiteral("@prm_select"), QStringLiteral("ation_pz")},
                                        {QStringLiteral("@prm_acid"), QStringLiteral("0000100001")},
                                        {QStringLiteral("@prm_enddate"), QStringLiteral("2026/06/30")}});
        benchmark::DoNotOptimize(call->value(u"@prm_qicyue"));
    }
}

// The detail ledger's lines of an account for March, with unposted vouchers.
std::unique_ptr<db::ProcedureCall> detailLedgerOfMarch(Books& b, const QString& acid)
{
    return test::runProcedure(*b.c, QStringLiteral("Pz_HQ_KMDiary;1"),
                              {{QStringLiteral("@cMode"), QStringLiteral("D")},
                               {QStringLiteral("@Sacid"), acid},
                               {QStringLiteral("@Eacid"), QStringLiteral("111111111111111111111111111111")},
                               {QStringLiteral("@StartDate"), QStringLiteral("2026-03-01")},
                               {QStringLiteral("@EndDate"), QStringLiteral("2026-03-31")},
                               {QStringLiteral("@laccte"), 1}});
}

// One leaf's detail ledger for March: its lines and its opening.
void BM_BooksDetailLedgerMonth(benchmark::State& state)
{
    Books& b = booksWithLines(state.range(0));
    const QString leaf = b.leaves.first();
    for (auto _ : state) {
        auto lines = detailLedgerOfMarch(b, leaf);
        auto opening = test::runProcedure(*b.c, QStringLiteral("PZ_HQ_Qctotal;1"),
                                          {{QStringLiteral("@prm_select"), QStringLiteral("ation_pz")},
                                           {QStringLiteral("@prm_acid"), leaf},
                                           {QStringLiteral("@prm_enddate"), QStringLiteral("2026/02/28")}});
        benchmark::DoNotOptimize(lines->result().rowCount());
        benchmark::DoNotOptimize(opening->value(u"@prm_qicyue"));
    }
}

// The general ledger of a first-level account (50 leaves): its row of
// openings and the posted movement of each month, and the account list
// of the window ('B', levels 1..2).
void BM_BooksGeneralLedger(benchmark::State& state)
{
    Books& b = booksWithLines(state.range(0));
    for (auto _ : state) {
        auto list = test::runProcedure(*b.c, QStringLiteral("Pz_HQ_KMZZ;1"),
                                       {{QStringLiteral("@cMode"), QStringLiteral("B")},
                                        {QStringLiteral("@lSAtype"), QStringLiteral("")},
                                        {QStringLiteral("@lEAtype"), QStringLiteral("")},
                                        {QStringLiteral("@lSClass"), 1},
                                        {QStringLiteral("@lEClass"), 2},
                                        {QStringLiteral("@lLast"), 0}});
        auto row = test::runProcedure(*b.c, QStringLiteral("Pz_HQ_KMZZ;1"),
                                      {{QStringLiteral("@cMode"), QStringLiteral("C")},
                                       {QStringLiteral("@szacid"), QStringLiteral("0000100001")}});
        benchmark::DoNotOptimize(list->result().rowCount());
        benchmark::DoNotOptimize(row->result().rowCount());
    }
}

// The detail ledger of a first-level account (50 leaves) for March: the
// lines of every account below it, each account one seek.
void BM_BooksDetailLedgerParentMonth(benchmark::State& state)
{
    Books& b = booksWithLines(state.range(0));
    qsizetype shown = 0;
    for (auto _ : state) {
        auto lines = detailLedgerOfMarch(b, QStringLiteral("0000100001"));
        shown = lines->result().rowCount();
    }
    state.counters["rows_shown"] = double(shown);
}

// ledger-cli's balance report over the same vouchers (written once as its
// journal); skipped when the program is not installed.
void BM_LedgerCliBalance(benchmark::State& state)
{
    Books& b = booksWithLines(state.range(0));
    static std::map<qint64, QString> journals;
    QString& path = journals[state.range(0)];
    if (path.isEmpty()) {
        path = b.dir.file(QStringLiteral("book-%1.ledger").arg(state.range(0)));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
            state.SkipWithError("cannot write the journal");
            return;
        }
        QTextStream out(&f);
        db::inReadTransaction(*b.c, [&] {
            db::SqlQuery q(*b.c, QStringLiteral("SELECT dcode, Date, acid, JF_TTotal - DF_TTotal FROM Pz_sd ORDER BY dcode, LineNo"));
            q.exec();
            qint64 current = -1;
            while (q.next()) {
                const qint64 dcode = q.value(0).toLongLong();
                if (dcode != current) {
                    out << "\n" << q.value(1).toString().replace(u'-', u'/') << " * v" << dcode << "\n";
                    current = dcode;
                }
                const qint64 units = q.value(3).toLongLong();
                out << "    A:" << q.value(2).toString() << "  " << (units < 0 ? "-" : "") << std::llabs(units) / 10000 << "."
                    << QStringLiteral("%1").arg(std::llabs(units) % 10000, 4, 10, QLatin1Char('0')) << "\n";
            }
            return 0;
        });
    }
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("ledger"), {QStringLiteral("-f"), path, QStringLiteral("--flat"), QStringLiteral("balance")});
        if (!p.waitForFinished(600000) || p.exitCode() != 0) {
            state.SkipWithError("ledger did not run");
            return;
        }
        benchmark::DoNotOptimize(p.readAllStandardOutput().size());
    }
}

// The voucher search list's first page (500 rows) with an empty condition
// set: the current period's lines, read through the cursor a paging
// client opens (its count and the first page), as the list opens it.
// Beside it (second argument 1) the same rows asked for by the period's
// dates typed in, which the line index counts.
void BM_VoucherSearchFirstPage(benchmark::State& state)
{
    Books& b = booksWithLines(state.range(0));
    const db::ProcedureDef* def = db::catalogues().procedures.find(QStringLiteral("Pz_PzSearch"));
    db::CallerInfo caller;
    caller.operatorId = QStringLiteral("0000000001");
    caller.loggedIn = true;
    caller.isManager = true;
    const db::ledger::Calendar calendar = db::ledger::Calendar::load(*b.c);
    const db::ledger::PeriodRange* period = calendar.period(db::ledger::BookState::load(*b.c, calendar).period);
    if (!period) {
        state.SkipWithError("the books have no current period");
        return;
    }
    const bool typedDates = state.range(1) == 1;
    qsizetype total = 0;
    for (auto _ : state) {
        db::ProcedureCall call(*b.c, *def, caller);
        if (typedDates) {
            call.setValue(u"@prm_STime", db::ledger::dateText(period->begin));
            call.setValue(u"@prm_ETime", db::ledger::dateText(period->end));
        }
        call.acceptRowCursor();
        db::inReadTransaction(*b.c, [&] { def->body(call); });
        db::RowCursor cursor(b.set->engine(), b.set->name(), call.resultQuery(), 60);
        const DataPacket page = cursor.rows(0, 500);
        total = cursor.rowCount();
        benchmark::DoNotOptimize(page.rowCount());
    }
    state.counters["rows"] = double(total);
}

} // namespace

BENCHMARK(BM_BooksTrialBalanceProcedure)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BooksAccountBalanceProcedure)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BooksDetailLedgerMonth)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BooksDetailLedgerParentMonth)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BooksGeneralLedger)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoucherSearchFirstPage)->ArgsProduct({{100000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LedgerCliBalance)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_Bare10RowTransaction)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_SaveVoucherEmptyBook)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_SaveVoucherEmptyBookCheckpointed)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_TrialBalanceLevel2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccountBalance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildCheck)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveVoucherMillionLines)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_SaveVoucherPostgres)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

// The engine's files under power losses and beside readers of other
// processes, with the log write buffer in place: several sessions post
// bills, each on its own connection and thread, as the server runs them.
//
// At random moments of the load a power loss is taken (PowerLossFiles: the
// synced bytes of each file and any subset of its later writes, whole or
// torn). After each, the surviving files are opened again as after a
// restart: they pass SQLite's integrity check, every bill whose posting was
// answered is there, every bill that is there is whole, the balance check
// finds nothing, and the books take the next bill.
//
// LEDRA_POWERLOSS_BILLS (default 1000) and LEDRA_POWERLOSS_LOSSES (default
// 12, at most one in 25 bills) make the run larger: 5000 and 200 take some
// two minutes here, 20000 and 800 for a night.
#include "PowerLossFiles.h"

#include "db/catalogue/Catalogues.h"
#include "common/error/UserError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/posting/BillProcessing.h"
#include "server/execution/ProcedureRunner.h"
#include "support/TenRowBills.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

using namespace ledra;
using namespace ledra::test;

namespace {

int fromEnvironment(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

// What a bill's rows add up to; equal for the same bill in two copies of
// the books only when all its rows are there.
using BillShape = std::tuple<qint64, qint64, qint64>; // rows, sum of qty, sum of total

std::map<qint64, BillShape> billShapes(db::Connection& c)
{
    std::map<qint64, BillShape> shapes;
    db::SqlQuery q(c,
                   QStringLiteral("SELECT h.dcode, COUNT(d.dj_jlid), COALESCE(SUM(d.qty), 0), COALESCE(SUM(d.total), 0) "
                                  "FROM sd_lead h LEFT JOIN dly d ON d.dcode = h.dcode GROUP BY h.dcode"));
    q.exec();
    while (q.next())
        shapes[q.integer(0)] = {q.integer(1), q.integer(2), q.integer(3)};
    return shapes;
}

qint64 rowsWithoutHeader(db::Connection& c)
{
    return db::SqlQuery(c, QStringLiteral("SELECT COUNT(*) FROM dly d WHERE NOT EXISTS (SELECT 1 FROM sd_lead h WHERE h.dcode = d.dcode)"))
        .exec()
        .scalar()
        .toLongLong();
}

QString integrity(db::Connection& c)
{
    return db::SqlQuery(c, QStringLiteral("PRAGMA integrity_check")).exec().scalar().toString();
}

int balanceDifferences(db::Connection& c)
{
    const db::ProcedureDef* def = db::catalogues().procedures.find(u"P_SYS_RebuildBalances;1");
    if (!def)
        return -1;
    db::ProcedureCall call(c, *def, bench::kCaller);
    call.setValue(u"@lMode", 0);
    server::runBody(call);
    return call.returnValue();
}

// A power loss taken during the load: where its files are, and the bills
// answered before it.
struct TakenLoss {
    QString folder;
    powerloss::Loss loss = powerloss::Loss::DropAll;
    bool taken = false;
    std::vector<qint64> answered;
    powerloss::LossReport report;
    std::map<qint64, BillShape> survived; // the bills after the restart
};

const char* lossName(powerloss::Loss l)
{
    switch (l) {
    case powerloss::Loss::DropAll:
        return "every unsynced write dropped";
    case powerloss::Loss::KeepAll:
        return "every unsynced write kept";
    case powerloss::Loss::RandomSubset:
        return "a random subset of the unsynced writes kept";
    case powerloss::Loss::Torn:
        return "unsynced writes kept, dropped or torn";
    }
    return "";
}

// The restart on a loss's files, checked as far as it can be before the
// load ends; the files go afterwards, so a long run keeps a few copies only.
void restartAndCheck(TakenLoss& t, const QString& name, int number)
{
    const std::string label = (QStringLiteral("loss %1 after %2 answered bills, %3 unsynced changes (%4 dropped, %5 torn): ")
                                   .arg(number)
                                   .arg(t.answered.size())
                                   .arg(t.report.unsynced)
                                   .arg(t.report.dropped)
                                   .arg(t.report.torn)
                               + QString::fromLatin1(lossName(t.loss)))
                                  .toStdString();
    SCOPED_TRACE(label);
    std::printf("%s\n", label.c_str());
    {
        auto engine = db::Engine::create(engineSettings(TestEngine::Sqlite, t.folder));
        {
            auto c = engine->connect(name);
            EXPECT_EQ(integrity(*c), QStringLiteral("ok"));
            t.survived = billShapes(*c);
            int lost = 0;
            for (qint64 dcode : t.answered)
                lost += t.survived.contains(dcode) ? 0 : 1;
            EXPECT_EQ(lost, 0) << "answered bills missing after the restart";
            EXPECT_EQ(rowsWithoutHeader(*c), 0);
            EXPECT_EQ(balanceDifferences(*c), 0) << "the balance check found differences";
            // The books go on.
            std::mt19937 more(7);
            EXPECT_GT(db::processBillTransaction(*c, bench::kCaller, 0, false, bench::tenRowBill(true, more, false)).result, 0);
            EXPECT_EQ(balanceDifferences(*c), 0);
        }
        engine->dropAccountSet(name); // holds the checkpoint thread off its files first
    }
    QDir(t.folder).removeRecursively();
}

class PowerLoss : public testing::Test {
protected:
    void SetUp() override
    {
        // Beneath the engine's log write buffer: installed before the first engine.
        powerloss::install();
        m_books = std::make_unique<bench::BenchBooks>();
        m_books->set = std::make_unique<AccountSetFixture>(TestEngine::Sqlite, m_books->dir.path() + QStringLiteral("/sets"));
        m_books->c = m_books->set->engine().connect(m_books->set->name());
        bench::fillBenchBooks(*m_books->c);
        ASSERT_STREQ(sqlite3_vfs_find(nullptr)->zName, "ledra-wal-buffer");
        const std::uint64_t before = powerloss::operations();
        db::inTransaction(*m_books->c, [&] {
            db::writeSysValue(*m_books->c, QStringLiteral("powerloss"), QStringLiteral("1"), db::SysValueSide::Trade);
        });
        ASSERT_GT(powerloss::operations(), before) << "the power-loss layer is not beneath the engine's files";
    }

    QString folder() const { return m_books->dir.path() + QStringLiteral("/sets"); }
    const QString& name() const { return m_books->set->name(); }

    // Posts `bills` bills from `sessions` threads, each on a connection of
    // its own; `afterAnswer(i, dcode)` runs once the i-th posting has been
    // answered.
    template <typename AfterAnswer> void post(int bills, int sessions, AfterAnswer&& afterAnswer)
    {
        std::atomic<int> next{0};
        std::atomic<int> refused{0};
        std::mutex failureMutex;
        QString failure;
        std::vector<std::thread> threads;
        for (int s = 0; s < sessions; ++s) {
            threads.emplace_back([&, s] {
                auto c = m_books->set->engine().connect(name());
                std::mt19937 random(std::uint32_t(1000 + s));
                for (int i = next++; i < bills; i = next++) {
                    const QVariant bill = bench::tenRowBill(i % 2 == 0, random, i % 4 == 1);
                    try {
                        const db::BillOutcome o = db::processBillTransaction(*c, bench::kCaller, 0, false, bill);
                        if (o.result > 0) {
                            afterAnswer(i, qint64(o.result));
                            continue;
                        }
                        std::lock_guard lock(failureMutex);
                        failure = QStringLiteral("refused: %1 %2").arg(o.result).arg(o.message);
                    } catch (const UserError& e) {
                        std::lock_guard lock(failureMutex);
                        failure = e.message();
                    }
                    ++refused;
                }
            });
        }
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(refused.load(), 0) << "postings not answered, the last: " << failure.toStdString();
    }

    std::unique_ptr<bench::BenchBooks> m_books;
};

} // namespace

TEST_F(PowerLoss, EveryAnsweredBillSurvivesWholeAndTheBooksStayBalanced)
{
    const int bills = fromEnvironment("LEDRA_POWERLOSS_BILLS", 1000);
    // At most one loss in 25 postings: each copies the files under the file
    // layer's lock, and denser losses held the sessions past their busy
    // time-out (a moment that passes while a loss waits to strike is taken
    // by the next).
    const int losses = std::max(1, std::min(fromEnvironment("LEDRA_POWERLOSS_LOSSES", 12), bills / 25));
    std::mt19937 random(20261219);

    // The moments: a posting after which a loss is armed, and how many file
    // operations later it strikes (inside a commit, a checkpoint, or between).
    std::vector<int> at;
    for (int k = 0; k < losses; ++k)
        at.push_back(int(random() % std::uint32_t(bills)));
    std::sort(at.begin(), at.end());

    std::vector<TakenLoss> taken(static_cast<std::size_t>(losses));
    // Lock order: the arming (armMutex) before the file layer's lock, the
    // file layer's lock (a loss striking) before the answers' lock.
    std::mutex answeredMutex;
    std::vector<qint64> answered;
    std::condition_variable struck, popped;
    std::vector<std::size_t> toCheck; // guarded by answeredMutex
    bool loadOver = false;            // likewise
    std::mutex armMutex;
    std::atomic<bool> armed{false};
    std::size_t nextLoss = 0;

    // The restarts run beside the load, each as soon as its loss has struck.
    int checked = 0;
    std::thread checker([&] {
        for (;;) {
            std::size_t k = 0;
            {
                std::unique_lock lock(answeredMutex);
                struck.wait(lock, [&] { return loadOver || !toCheck.empty(); });
                if (toCheck.empty())
                    return;
                k = toCheck.front();
                toCheck.erase(toCheck.begin());
            }
            popped.notify_all();
            restartAndCheck(taken[k], name(), checked++);
        }
    });

    post(bills, 4, [&](int, qint64 dcode) {
        int done = 0;
        {
            std::lock_guard lock(answeredMutex);
            answered.push_back(dcode);
            done = int(answered.size());
        }
        std::lock_guard arming(armMutex);
        if (nextLoss >= at.size() || done < at[nextLoss] || armed)
            return;
        // The load waits while two copies wait for their restart: a
        // restart takes longer than the postings between two losses.
        {
            std::unique_lock lock(answeredMutex);
            popped.wait(lock, [&] { return toCheck.size() < 2; });
        }
        const std::size_t k = nextLoss++;
        TakenLoss& t = taken[k];
        t.loss = powerloss::Loss(k % 4);
        t.folder = m_books->dir.path() + QStringLiteral("/loss%1").arg(k);
        QDir().mkpath(t.folder);
        armed = true;
        // Moments that passed while the last loss waited to strike come
        // soon after each other.
        const bool behind = nextLoss < at.size() && at[nextLoss] <= done;
        // Runs under the file layer's lock, in whichever thread's file
        // operation it strikes: the answers so far are all synced.
        powerloss::armLoss(1 + random() % (behind ? 20 : 300), folder().toStdString(), t.folder.toStdString(), t.loss,
                           std::uint32_t(random()), [&, k](const powerloss::LossReport& report) {
                               std::lock_guard inner(answeredMutex);
                               TakenLoss& l = taken[k];
                               l.answered = answered;
                               l.taken = true;
                               l.report = report;
                               toCheck.push_back(k);
                               armed = false;
                               struck.notify_one();
                           });
    });
    powerloss::disarm();
    {
        std::lock_guard lock(answeredMutex);
        loadOver = true;
    }
    struck.notify_one();
    checker.join();

    // Every bill that survived a loss has the rows of the live books.
    const std::map<qint64, BillShape> live = billShapes(*m_books->c);
    EXPECT_EQ(live.size(), std::size_t(bills));
    for (const TakenLoss& t : taken) {
        int broken = 0;
        for (const auto& [dcode, shape] : t.survived)
            broken += live.contains(dcode) && live.at(dcode) == shape ? 0 : 1;
        EXPECT_EQ(broken, 0) << "bills not whole after the restart of the loss after " << t.answered.size() << " bills";
    }
    EXPECT_GE(checked, losses / 2) << "too few losses struck during the load";
    EXPECT_EQ(integrity(*m_books->c), QStringLiteral("ok"));
    EXPECT_EQ(balanceDifferences(*m_books->c), 0);
}

// Readers in other processes, each taking snapshot after snapshot while the
// sessions post: every snapshot is whole (ledra_snapshot_reader says what it
// checks), and so is every quick check among them.
TEST_F(PowerLoss, ReadersInOtherProcessesSeeOnlyWholeSnapshots)
{
    // The log write buffer hands a commit's frames to the file at its sync;
    // under synchronous NORMAL a commit has none, and another process could
    // read its frames before they are there (these readers then saw broken
    // snapshots and I/O errors in every run). Every connection of the engine
    // runs FULL.
    EXPECT_EQ(db::SqlQuery(*m_books->c, QStringLiteral("PRAGMA synchronous")).exec().scalar().toInt(), 2);

    const QString file = folder() + u'/' + db::Engine::physicalName(name()) + QStringLiteral(".db");
    const QString stop = m_books->dir.path() + QStringLiteral("/stop");
    std::vector<std::unique_ptr<QProcess>> readers;
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(LEDRA_SNAPSHOT_READER), {file, stop, QStringLiteral("120")});
        ASSERT_TRUE(p->waitForStarted());
        readers.push_back(std::move(p));
    }
    post(fromEnvironment("LEDRA_POWERLOSS_READER_BILLS", 300), 4, [](int, qint64) {});
    QFile(stop).open(QIODevice::WriteOnly);
    qint64 snapshots = 0;
    for (auto& p : readers) {
        ASSERT_TRUE(p->waitForFinished(60000));
        const QString out = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
        SCOPED_TRACE(out.toStdString());
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QStringList words = out.split(u' ');
        ASSERT_EQ(words.size(), 8);
        EXPECT_EQ(words[5].toLongLong(), 0) << "broken snapshots";
        EXPECT_GT(words[3].toLongLong(), 0) << "no quick check ran";
        snapshots += words[1].toLongLong();
        std::printf("reader: %s\n", qPrintable(out));
    }
    EXPECT_GT(snapshots, 30);
}

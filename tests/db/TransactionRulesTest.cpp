// The engine rules every writer relies on: write transactions hold the
// write lock from their start, a read transaction sees one snapshot,
// advisory locks where the engine has them, schema counters, and the WAL
// folded back on a thread of its own.
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/engine/WalCheckpointer.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>
#include <vector>

using namespace ledra;
using namespace ledra::db;
using ledra::test::TestEngine;

namespace {

class TransactionRules : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        m_set = std::make_unique<test::AccountSetFixture>(GetParam(), m_dir.path());
    }
    std::unique_ptr<Connection> connect() { return m_set->engine().connect(m_set->name()); }
    static QString value(Connection& c)
    {
        return SqlQuery(c, QStringLiteral("SELECT SubValue FROM SysData WHERE SubName = 'VERSION2'")).exec().scalar().toString();
    }
    static void setValue(Connection& c, const QString& v)
    {
        SqlQuery(c, QStringLiteral("UPDATE SysData SET SubValue = :v WHERE SubName = 'VERSION2'")).bind(QStringLiteral("v"), v).exec();
    }

    test::TempDir m_dir;
    std::unique_ptr<test::AccountSetFixture> m_set;
};

} // namespace

TEST_P(TransactionRules, AReadTransactionSeesOneSnapshot)
{
    auto reader = connect();
    auto writer = connect();
    const QString before = value(*reader);
    inReadTransaction(*reader, [&] {
        EXPECT_EQ(value(*reader), before);
        inTransaction(*writer, [&] { setValue(*writer, QStringLiteral("changed")); });
        EXPECT_EQ(value(*reader), before) << "a second statement of the same read saw a later commit";
    });
    EXPECT_EQ(value(*reader), QStringLiteral("changed"));
    // Inside an open transaction the read sees what the transaction wrote.
    reader->beginTransaction();
    setValue(*reader, QStringLiteral("inside"));
    inReadTransaction(*reader, [&] { EXPECT_EQ(value(*reader), QStringLiteral("inside")); });
    EXPECT_EQ(reader->transactionLevel(), 1);
    reader->rollbackTransaction();
    EXPECT_EQ(value(*reader), QStringLiteral("changed"));
}

// A read transaction refuses every write, as PostgreSQL's READ ONLY does,
// also where it opens inside a write transaction, and also a write level
// opened inside it; when it ends the connection writes again.
TEST_P(TransactionRules, AReadTransactionRefusesWrites)
{
    auto c = connect();
    const QString before = value(*c);
    const QStringList writes = {
        QStringLiteral("UPDATE SysData SET SubValue = 'x' WHERE SubName = 'VERSION2'"),
        QStringLiteral("INSERT INTO SysData (SubName, SubValue) VALUES ('ro_test', 'x')"),
        QStringLiteral("DELETE FROM SysData WHERE SubName = 'VERSION2'"),
        QStringLiteral("CREATE TABLE ro_test (id INTEGER)"),
    };
    for (const int outerLevels : {0, 1}) {
        for (const QString& sql : writes) {
            SCOPED_TRACE((QString::number(outerLevels) + u' ' + sql).toStdString());
            for (int i = 0; i < outerLevels; ++i)
                c->beginTransaction();
            EXPECT_THROW(inReadTransaction(*c, [&] { SqlQuery(*c, sql).exec(); }), DbError);
            EXPECT_THROW(inReadTransaction(*c, [&] { inTransaction(*c, [&] { c->execute(sql); }); }), DbError);
            EXPECT_EQ(c->transactionLevel(), outerLevels);
            // The open transaction still works and still writes.
            if (outerLevels > 0) {
                setValue(*c, QStringLiteral("outer"));
                c->rollbackTransaction();
            }
            EXPECT_EQ(value(*c), before);
        }
    }
    inTransaction(*c, [&] { setValue(*c, QStringLiteral("after")); });
    EXPECT_EQ(value(*c), QStringLiteral("after"));
}

// A transaction is one unit from its first statement on, whatever that
// statement is: on PostgreSQL its BEGIN goes with that statement, so one
// that sends none costs no round trip; a read's snapshot is taken at its
// first statement on either engine.
TEST_P(TransactionRules, ATransactionStartsWithItsFirstStatement)
{
    auto c = connect();
    auto other = connect();
    const QString before = value(*c);
    for (const TransactionMode mode : {TransactionMode::Write, TransactionMode::Read})
        for (const bool commit : {true, false}) {
            const qint64 sent = c->statementsStarted();
            c->beginTransaction(mode);
            if (commit)
                c->commitTransaction();
            else
                c->rollbackTransaction();
            if (GetParam() == TestEngine::Postgres)
                EXPECT_EQ(c->statementsStarted(), sent) << "a transaction of no statement sent some";
            EXPECT_EQ(c->transactionLevel(), 0);
        }
    // A savepoint first: the transaction begins with it.
    c->beginTransaction();
    c->beginTransaction();
    setValue(*c, QStringLiteral("inner"));
    c->rollbackTransaction();
    setValue(*c, QStringLiteral("outer"));
    EXPECT_EQ(value(*other), before) << "a write seen before its commit";
    c->commitTransaction();
    EXPECT_EQ(value(*other), QStringLiteral("outer"));
    // A rollback takes back every statement since the first.
    c->beginTransaction();
    setValue(*c, QStringLiteral("one"));
    setValue(*c, QStringLiteral("two"));
    c->rollbackTransaction();
    EXPECT_EQ(value(*other), QStringLiteral("outer"));
    // A read sees what was committed before its first statement, then nothing later.
    c->beginTransaction(TransactionMode::Read);
    inTransaction(*other, [&] { setValue(*other, QStringLiteral("later")); });
    EXPECT_EQ(value(*c), QStringLiteral("later"));
    inTransaction(*other, [&] { setValue(*other, QStringLiteral("latest")); });
    EXPECT_EQ(value(*c), QStringLiteral("later"));
    c->commitTransaction();
    EXPECT_EQ(value(*c), QStringLiteral("latest"));
}

TEST_P(TransactionRules, SchemaCountersOnlyGrow)
{
    auto c = connect();
    c->execute(applyDialect(QStringLiteral("{{SEQUENCE:test_counter}}"), m_set->engine().kind()));
    qint64 first = 0, second = 0, third = 0;
    inTransaction(*c, [&] { first = c->nextSequenceValue(QStringLiteral("test_counter")); });
    c->beginTransaction();
    second = c->nextSequenceValue(QStringLiteral("Test_Counter"));
    c->rollbackTransaction();
    inTransaction(*c, [&] { third = c->nextSequenceValue(QStringLiteral("test_counter")); });
    EXPECT_EQ(first, 1);
    EXPECT_GT(second, first);
    EXPECT_GT(third, first); // a rolled-back draw may be reused (SQLite) or skipped (sequence), never repeated before it
    EXPECT_THROW(inTransaction(*c, [&] { c->nextSequenceValue(QStringLiteral("no_such_counter")); }), DbError);
}

TEST_P(TransactionRules, AdvisoryLocksExcludeExclusiveHolders)
{
    auto a = connect();
    auto b = connect();
    if (!a->hasAdvisoryLocks()) {
        // Engines without them serialise writers by the write lock itself;
        // asking for one anyway is a fault of the caller's code.
        a->beginTransaction();
        EXPECT_THROW(a->advisoryLockShared(1), std::logic_error);
        a->rollbackTransaction();
        return;
    }
    EXPECT_THROW(a->advisoryLockShared(1), DbError) << "a lock outside a transaction would never be released";
    a->beginTransaction();
    a->advisoryLockShared(42);
    b->beginTransaction();
    b->advisoryLockShared(42); // shared holders do not wait for each other
    b->rollbackTransaction();

    a->rollbackTransaction();
    a->beginTransaction();
    a->advisoryLockExclusive(42);
    b->setCommandTimeout(1);
    b->beginTransaction();
    QElapsedTimer t;
    t.start();
    EXPECT_THROW(b->advisoryLockShared(42), DbError);
    EXPECT_GE(t.elapsed(), 900);
    b->rollbackTransaction();
    a->commitTransaction(); // the lock ends with the transaction
    b->beginTransaction();
    b->advisoryLockExclusive(42);
    b->commitTransaction();
}

// SQLite: the write lock is taken by BEGIN, so a second writer waits at its
// start instead of failing half way when it first writes over a stale snapshot.
TEST(SqliteTransactionRules, WritersTakeTheLockWhenTheyBegin)
{
    test::TempDir dir;
    test::AccountSetFixture set(TestEngine::Sqlite, dir.path());
    auto a = set.engine().connect(set.name());
    auto b = set.engine().connect(set.name());
    b->execute(QStringLiteral("PRAGMA busy_timeout = 200"));
    b->setCommandTimeout(1); // how long it waits for its turn
    a->beginTransaction();
    EXPECT_THROW(b->beginTransaction(), DbError);
    EXPECT_EQ(b->transactionLevel(), 0);
    b->beginTransaction(TransactionMode::Read); // readers go on beside a writer
    b->rollbackTransaction();
    a->commitTransaction();
    EXPECT_EQ(b->beginTransaction(), 1);
    b->commitTransaction();
}

// SQLite: writers of the process begin in the order they asked, however
// many wait, so none waits longer than the writers ahead of it.
TEST(SqliteTransactionRules, WritersBeginInTheOrderTheyAsked)
{
    test::TempDir dir;
    test::AccountSetFixture set(TestEngine::Sqlite, dir.path());
    auto holder = set.engine().connect(set.name());
    holder->beginTransaction();
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread> writers;
    for (int i = 0; i < 4; ++i) {
        writers.emplace_back([&, i] {
            auto c = set.engine().connect(set.name());
            inTransaction(*c, [&] {
                const std::lock_guard lock(mutex);
                order.push_back(i);
            });
        });
        QThread::msleep(300); // the next one asks after this one waits
    }
    holder->commitTransaction();
    for (std::thread& t : writers)
        t.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

// SQLite: commits never checkpoint; the checkpoint thread folds the log
// back, after which the log's space is used again from its start.
namespace {

// An SQLite account set with a table of rows of about a page each, written
// in transactions of a given number of rows, with logs folded back from
// 1,000 pages on, so that a few thousand pages show the checkpoints.
struct LogFiller {
    static constexpr int kThreshold = 1000;
    struct SmallLogs {
        SmallLogs() { WalCheckpointer::setThresholdPages(kThreshold); }
        ~SmallLogs() { WalCheckpointer::setThresholdPages(WalCheckpointer::kDefaultThresholdPages); }
    } smallLogs;
    test::TempDir dir;
    test::AccountSetFixture set{TestEngine::Sqlite, dir.path()};
    std::unique_ptr<Connection> c = set.engine().connect(set.name());
    const QString wal = dir.path() + u'/' + Engine::physicalName(set.name()) + QStringLiteral(".db-wal");

    LogFiller() { c->execute(QStringLiteral("CREATE TABLE filler (id INTEGER PRIMARY KEY, body BLOB)")); }
    void write(int rows)
    {
        const QByteArray body(3000, 'x');
        inTransaction(*c, [&] {
            for (int i = 0; i < rows; ++i)
                SqlQuery(*c, QStringLiteral("INSERT INTO filler (body) VALUES (:b)")).bind(QStringLiteral("b"), body).exec();
        });
    }
};

} // namespace

TEST(SqliteTransactionRules, TheLogIsCheckpointedOffTheCommittingThread)
{
    LogFiller log;
    const std::uint64_t before = WalCheckpointer::instance().checkpointsRun();
    {
        const auto paused = WalCheckpointer::instance().pause();
        for (int round = 0; round < 10; ++round)
            log.write(250);
        // 2,500 pages and no commit folded them back (SQLite's own rule would at 1,000).
        EXPECT_GT(QFileInfo(log.wal).size(), qint64(2000) * 4096);
    }
    const qint64 grown = QFileInfo(log.wal).size();
    QElapsedTimer t;
    t.start();
    while (WalCheckpointer::instance().checkpointsRun() == before && t.elapsed() < 20000)
        QThread::msleep(10);
    ASSERT_GT(WalCheckpointer::instance().checkpointsRun(), before);
    for (int round = 0; round < 4; ++round)
        log.write(100);
    EXPECT_EQ(QFileInfo(log.wal).size(), grown) << "the log was not folded back, so it kept growing";
}

// SQLite: a writer that never pauses still gets its log started again, so
// the log stays near the checkpoint threshold instead of growing with every
// commit; a reader that keeps its snapshot meanwhile still reads it whole.
TEST(SqliteTransactionRules, ASteadyWriterKeepsTheLogSmall)
{
    LogFiller log;
    constexpr int kRounds = 300, kRows = 50; // 15 times the threshold
    for (int round = 0; round < kRounds; ++round)
        log.write(kRows);
    EXPECT_LT(QFileInfo(log.wal).size(), qint64(6) * LogFiller::kThreshold * 4200)
        << "the log grew with the writing: it was never started again";

    auto reader = log.set.engine().connect(log.set.name());
    inReadTransaction(*reader, [&] {
        const qint64 seen = SqlQuery(*reader, QStringLiteral("SELECT count(*) FROM filler")).exec().scalar().toLongLong();
        EXPECT_EQ(seen, kRounds * kRows);
        for (int round = 0; round < 60; ++round)
            log.write(kRows);
        EXPECT_EQ(SqlQuery(*reader, QStringLiteral("SELECT count(*) FROM filler")).exec().scalar().toLongLong(), seen);
        EXPECT_EQ(SqlQuery(*reader, QStringLiteral("SELECT sum(length(body)) FROM filler")).exec().scalar().toLongLong(), seen * 3000);
    });
    EXPECT_EQ(SqlQuery(*reader, QStringLiteral("SELECT count(*) FROM filler")).exec().scalar().toLongLong(), (kRounds + 60) * kRows);
}

INSTANTIATE_TEST_SUITE_P(Engines, TransactionRules, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(test::engineLabel(info.param)); });

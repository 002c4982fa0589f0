// The layer under SQLite that gathers a commit's log writes into one call:
// every byte SQLite writes to the log still reaches it, in time for any
// reader of the process and for the recovery after the process has gone.
#include "db/engine/Engine.h"
#include "support/TempDir.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

using namespace ledra;

namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Handle = std::unique_ptr<sqlite3, Closer>;

class WalWriteBuffer : public testing::Test {
protected:
    void SetUp() override
    {
        // The engine installs the layer when it is made, before any file opens.
        db::EngineSettings s;
        s.sqliteFolder = m_dir.path() + QStringLiteral("/sets");
        m_engine = db::Engine::create(s);
        m_file = QFile::encodeName(m_dir.path() + QStringLiteral("/log.db")).toStdString();
        ASSERT_STREQ(sqlite3_vfs_find(nullptr)->zName, "ledra-wal-buffer");
    }

    Handle open(const char* synchronous = "FULL") const
    {
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open_v2(m_file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        Handle h(raw);
        sqlite3_busy_timeout(raw, 10000);
        exec(h, "PRAGMA journal_mode = WAL");
        exec(h, (std::string("PRAGMA synchronous = ") + synchronous).c_str());
        return h;
    }
    static void exec(const Handle& h, const char* sql)
    {
        char* error = nullptr;
        const int rc = sqlite3_exec(h.get(), sql, nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    static sqlite3_int64 number(const Handle& h, const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(h.get(), sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(h.get());
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW) << sql << ": " << sqlite3_errmsg(h.get());
        const sqlite3_int64 v = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return v;
    }
    static std::string text(const Handle& h, const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(h.get(), sql, -1, &st, nullptr), SQLITE_OK);
        std::string v;
        if (sqlite3_step(st) == SQLITE_ROW)
            v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return v;
    }

    test::TempDir m_dir;
    std::unique_ptr<db::Engine> m_engine;
    std::string m_file;
};

} // namespace

// Transactions bigger than the page cache write pages to the log before
// their commit and read them back; bigger than what the layer gathers at
// once they are handed on in parts. Committed they are whole, rolled back
// they leave nothing, both for another connection and after a reopen that
// recovers the log from the file.
TEST_F(WalWriteBuffer, TransactionsBiggerThanTheCacheAndTheGatheringStayWhole)
{
    {
        Handle writer = open();
        exec(writer, "PRAGMA cache_size = 50"); // pages: the transaction spills early
        exec(writer, "CREATE TABLE t (id INTEGER PRIMARY KEY, body BLOB)");
        exec(writer, "BEGIN IMMEDIATE");
        exec(writer,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
             "INSERT INTO t (body) SELECT randomblob(3000) FROM n");
        EXPECT_EQ(number(writer, "SELECT sum(length(body)) FROM t"), 3000 * 3000) << "spilled pages read back";
        exec(writer, "UPDATE t SET body = zeroblob(2000) WHERE id % 7 = 0"); // pages written again
        exec(writer, "COMMIT");

        Handle reader = open();
        EXPECT_EQ(number(reader, "SELECT count(*) FROM t"), 3000);
        EXPECT_EQ(number(reader, "SELECT sum(length(body)) FROM t"), 3000 * 3000 - 428 * 1000);

        exec(writer, "BEGIN IMMEDIATE");
        exec(writer, "INSERT INTO t (body) SELECT randomblob(3000) FROM t");
        EXPECT_EQ(number(writer, "SELECT count(*) FROM t"), 6000);
        exec(writer, "ROLLBACK");
        EXPECT_EQ(number(reader, "SELECT count(*) FROM t"), 3000);
        EXPECT_EQ(number(writer, "SELECT count(*) FROM t"), 3000);
        exec(writer, "INSERT INTO t (body) VALUES (x'01')");

        // The log is left behind for the next open to recover: the reader
        // keeps it from being folded back when the writer closes.
        writer.reset();
        EXPECT_EQ(number(reader, "SELECT count(*) FROM t"), 3001);
    }
    Handle again = open();
    EXPECT_EQ(number(again, "SELECT count(*) FROM t"), 3001);
    EXPECT_EQ(text(again, "PRAGMA integrity_check"), "ok");
}

// Every commit is visible to the next reader of the process at once, also
// where the writer does not sync its commits (synchronous NORMAL), which
// publishes frames without a sync that would hand them on.
TEST_F(WalWriteBuffer, AReaderSeesEveryCommitAtOnceWhateverTheSyncSetting)
{
    for (const char* synchronous : {"FULL", "NORMAL", "OFF"}) {
        SCOPED_TRACE(synchronous);
        QFile::remove(QString::fromStdString(m_file));
        Handle writer = open(synchronous);
        Handle reader = open();
        exec(writer, "CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY, body BLOB)");
        for (int i = 1; i <= 200; ++i) {
            exec(writer, "BEGIN IMMEDIATE");
            exec(writer, "INSERT INTO t (body) VALUES (randomblob(5000))"); // two pages a row
            exec(writer, "COMMIT");
            ASSERT_EQ(number(reader, "SELECT count(*) FROM t"), i);
            ASSERT_EQ(number(reader, "SELECT sum(length(body)) FROM t"), i * 5000);
        }
        EXPECT_EQ(text(reader, "PRAGMA integrity_check"), "ok");
        exec(writer, "DROP TABLE t");
    }
}

// Connections of the log open and close on one thread while another
// commits: each commit hands on the writes of every handle of the log the
// process holds, which must never meet a handle that is still opening.
TEST_F(WalWriteBuffer, LogHandlesOpenAndCloseBesideAWriter)
{
    Handle writer = open();
    exec(writer, "CREATE TABLE t (id INTEGER PRIMARY KEY, body BLOB)");
    std::atomic<bool> done{false};
    std::atomic<int> readerFailures{0};
    std::thread readers([&] {
        while (!done.load()) {
            sqlite3* raw = nullptr;
            if (sqlite3_open_v2(m_file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
                ++readerFailures;
                sqlite3_close_v2(raw);
                continue;
            }
            sqlite3_busy_timeout(raw, 10000);
            // The first read opens the log.
            if (sqlite3_exec(raw, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK)
                ++readerFailures;
            sqlite3_close_v2(raw);
        }
    });
    for (int i = 1; i <= 2000; ++i) {
        exec(writer, "BEGIN IMMEDIATE");
        exec(writer, "INSERT INTO t (body) VALUES (randomblob(100))");
        exec(writer, "COMMIT");
    }
    done = true;
    readers.join();
    EXPECT_EQ(readerFailures.load(), 0);
    EXPECT_EQ(number(writer, "SELECT count(*) FROM t"), 2000);
    EXPECT_EQ(text(writer, "PRAGMA integrity_check"), "ok");
}

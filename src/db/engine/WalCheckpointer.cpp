/*
 * Moves checkpoint work from the committing threads to one background thread. A commit's hook puts
 * the database file's name into a set and wakes the thread, which takes one name at a time and
 * checkpoints it over a connection opened just for that pass. m_mutex guards the queue and the
 * restart state and is not held during the checkpoint calls; m_fileMutex is held for the whole
 * pass, so that pause() keeps the thread off the files.
 */
#include "db/engine/WalCheckpointer.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

namespace ledra::db {

WalCheckpointer& WalCheckpointer::instance()
{
    static WalCheckpointer checkpointer;
    return checkpointer;
}

// m_thread is declared last in the class, so the mutexes, conditions and queue that loop() uses
// exist before the thread starts.
WalCheckpointer::WalCheckpointer()
    : m_thread([this] { loop(); })
{
}

WalCheckpointer::~WalCheckpointer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

int WalCheckpointer::walHook(void*, sqlite3* db, const char* schema, int pages)
{
    if (pages >= thresholdPages()) {
        if (const char* file = sqlite3_db_filename(db, schema); file && *file)
            instance().request(file);
    }
    return SQLITE_OK;
}

void WalCheckpointer::request(const std::string& file)
{
    {
        std::lock_guard lock(m_mutex);
        // A file already queued needs no second wake: the pass still to come covers this commit
        // too.
        if (!m_pending.insert(file).second)
            return;
    }
    m_wake.notify_one();
}

std::uint64_t WalCheckpointer::checkpointsRun() const
{
    std::lock_guard lock(m_mutex);
    return m_done;
}

void WalCheckpointer::loop()
{
    for (;;) {
        std::string file;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_pending.empty(); });
            if (m_stop)
                return;
            file = *m_pending.begin();
            // Taken off the queue before the pass, so that a commit during it can queue the file
            // again.
            m_pending.erase(m_pending.begin());
        }
        checkpoint(file);
        std::lock_guard lock(m_mutex);
        ++m_done;
    }
}

void WalCheckpointer::checkpoint(const std::string& file)
{
    std::lock_guard files(m_fileMutex);
    struct stat st;
    if (::stat(file.c_str(), &st) != 0)
        return;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it must be closed.
        sqlite3_close(h);
        return;
    }
    int log = 0, done = 0;
    // A fresh connection opens the log on its first read. Reading a header
    // value starts that read without parsing the schema, which for an
    // account set is hundreds of tables and would cost more than the
    // checkpoint itself.
    sqlite3_exec(h, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    sqlite3_wal_checkpoint_v2(h, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &done);
    const auto now = std::chrono::steady_clock::now();
    // A file with no entry yet gets the clock's epoch, so its first attempt is not put off.
    if (log >= thresholdPages() && now >= m_noRestartBefore[file]) {
        {
            std::lock_guard lock(m_mutex);
            m_restartFile = file;
            m_restarting.store(true, std::memory_order_release);
        }
        // Waits for the writer of the moment to commit and for the log's
        // readers, in short steps, at most kRestartWaitMs.
        sqlite3_busy_handler(
            h,
            [](void*, int tries) {
                // 100 × 5 gives 500 tries of 200 µs each, about 100 ms of sleeping.
                if (tries >= kRestartWaitMs * 5)
                    return 0;
                ::usleep(200);
                return 1;
            },
            nullptr);
        const int rc = sqlite3_wal_checkpoint_v2(h, nullptr, SQLITE_CHECKPOINT_RESTART, &log, &done);
        {
            std::lock_guard lock(m_mutex);
            m_restarting.store(false, std::memory_order_release);
            m_restartFile.clear();
        }
        m_restarted.notify_all();
        if (rc != SQLITE_OK)
            m_noRestartBefore[file] = now + std::chrono::milliseconds(kRestartBackoffMs);
    }
    sqlite3_close(h);
}

void WalCheckpointer::holdOffWhileRestarting(const char* file)
{
    if (!file)
        return;
    std::unique_lock lock(m_mutex);
    m_restarted.wait_for(lock, std::chrono::milliseconds(kRestartWaitMs),
                         [&] { return !m_restarting.load(std::memory_order_relaxed) || m_restartFile != file; });
}

} // namespace ledra::db

#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>

struct sqlite3;

namespace ledra::db {

// Folds SQLite write-ahead logs back into their database files on a thread
// of its own (PASSIVE checkpoints: never waiting for readers or writers), so
// that no saving commit pays for a checkpoint. Every connection's WAL hook
// reports the log's size after each commit; a log past the threshold is
// queued here. One per process.
//
// SQLite starts a log again from its beginning only when a writer begins
// while the whole log is folded back. Under a steady writer a passive
// checkpoint never catches up (the writer has committed more by the time it
// ends), so the log would grow for as long as the writing goes on, and every
// commit would extend the file. After each passive pass the thread therefore
// folds back the rest while the writers of this process hold off their next
// write transaction and the log's readers leave it (RESTART): the next
// writer starts the log again. The hold-off lasts as long as the frames
// committed during the passive pass take; a reader that keeps the log longer
// than kRestartWaitMs ends the attempt, and the log is not tried again for
// kRestartBackoffMs, so a long report never holds writers up at each commit.
class WalCheckpointer {
public:
    static WalCheckpointer& instance();
    ~WalCheckpointer();

    // The hook installed on each connection (sqlite3_wal_hook).
    static int walHook(void*, sqlite3* db, const char* schema, int pages);

    // Queues a checkpoint of the database file.
    void request(const std::string& file);
    // Holds off checkpoints while files are replaced or removed.
    std::unique_lock<std::mutex> pause() { return std::unique_lock<std::mutex>(m_fileMutex); }
    // Checkpoints run so far (for tests).
    std::uint64_t checkpointsRun() const;

    // Whether a log is being started again (cheap: read before each write
    // transaction).
    bool restarting() const { return m_restarting.load(std::memory_order_acquire); }
    // Waits, at most kRestartWaitMs, while the log of the database file is
    // being started again.
    void holdOffWhileRestarting(const char* file);

    // A log past this many pages is folded back. Each checkpoint writes a
    // page to the file once, however many of the log's commits wrote it, and
    // a posting rewrites the same few pages (stock rows, balances, counters)
    // bill after bill; so the longer the log, the fewer of the file's writes
    // and syncs there are to compete with the commits' own syncs. 16,000
    // pages (64 MB of log at 4 KiB a page) took the posting benchmark from
    // about 570 to about 950 bills/s against 1,000 pages.
    static constexpr int kDefaultThresholdPages = 16000;
    static int thresholdPages() { return s_thresholdPages.load(std::memory_order_relaxed); }
    // For tests that need checkpoints of small logs.
    static void setThresholdPages(int pages) { s_thresholdPages.store(pages, std::memory_order_relaxed); }
    static constexpr int kRestartWaitMs = 100;
    static constexpr int kRestartBackoffMs = 2000;

private:
    WalCheckpointer();
    void loop();
    void checkpoint(const std::string& file);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::set<std::string> m_pending;
    bool m_stop = false;
    std::uint64_t m_done = 0;
    std::atomic<bool> m_restarting{false};
    std::string m_restartFile; // guarded by m_mutex
    std::condition_variable m_restarted;
    std::map<std::string, std::chrono::steady_clock::time_point> m_noRestartBefore; // the thread's own
    std::mutex m_fileMutex;
    static inline std::atomic<int> s_thresholdPages{kDefaultThresholdPages};
    std::thread m_thread;
};

} // namespace ledra::db

#pragma once

#include <condition_variable>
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

    static constexpr int kThresholdPages = 1000;

private:
    WalCheckpointer();
    void loop();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::set<std::string> m_pending;
    bool m_stop = false;
    std::uint64_t m_done = 0;
    std::mutex m_fileMutex;
    std::thread m_thread;
};

} // namespace ledra::db

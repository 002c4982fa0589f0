#include "db/engine/WalCheckpointer.h"

#include <sqlite3.h>

#include <sys/stat.h>

namespace ledra::db {

WalCheckpointer& WalCheckpointer::instance()
{
    static WalCheckpointer checkpointer;
    return checkpointer;
}

WalCheckpointer::WalCheckpointer() : m_thread([this] { loop(); }) {}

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
    if (pages >= kThresholdPages) {
        if (const char* file = sqlite3_db_filename(db, schema); file && *file)
            instance().request(file);
    }
    return SQLITE_OK;
}

void WalCheckpointer::request(const std::string& file)
{
    {
        std::lock_guard lock(m_mutex);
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
            m_pending.erase(m_pending.begin());
        }
        {
            std::lock_guard files(m_fileMutex);
            struct stat st;
            if (::stat(file.c_str(), &st) == 0) {
                sqlite3* h = nullptr;
                if (sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
                    int log = 0, done = 0;
                    // A fresh connection opens the log on its first read. Reading
                    // a header value starts that read without parsing the
                    // schema, which for an account set is hundreds of tables
                    // and would cost more than the checkpoint itself.
                    sqlite3_exec(h, "PRAGMA schema_version", nullptr, nullptr, nullptr);
                    sqlite3_wal_checkpoint_v2(h, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &done);
                }
                sqlite3_close(h);
            }
        }
        std::lock_guard lock(m_mutex);
        ++m_done;
    }
}

} // namespace ledra::db

#pragma once

// Counts the WAL frames (pages) the commits of an SQLite connection write,
// from the log size SQLite reports to the WAL hook after each commit, and
// hands every report on to the engine's checkpoint thread as usual: the
// commits are measured as they run in the server, checkpoints included.
#include "db/engine/Connection.h"
#include "db/engine/SqliteHandle.h"
#include "db/engine/WalCheckpointer.h"

#include <sqlite3.h>

namespace ledra::bench {

class WalFrameCounter {
public:
    explicit WalFrameCounter(db::Connection& c) : m_handle(db::sqliteHandleOf(c.database()))
    {
        if (m_handle)
            sqlite3_wal_hook(m_handle, &WalFrameCounter::hook, this);
    }
    ~WalFrameCounter()
    {
        if (m_handle)
            sqlite3_wal_hook(m_handle, &db::WalCheckpointer::walHook, nullptr);
    }
    WalFrameCounter(const WalFrameCounter&) = delete;
    WalFrameCounter& operator=(const WalFrameCounter&) = delete;

    qint64 frames() const { return m_frames; }
    qint64 commits() const { return m_commits; }
    double framesPerCommit() const { return m_commits ? double(m_frames) / double(m_commits) : 0.0; }

private:
    static int hook(void* self, sqlite3* db, const char* schema, int pages)
    {
        auto* counter = static_cast<WalFrameCounter*>(self);
        // The log grows by the commit's frames, or starts again after a
        // checkpoint. The first report only tells where the log stood: the
        // frames of that commit are not told apart from the log before it.
        if (counter->m_lastPages >= 0) {
            counter->m_frames += pages >= counter->m_lastPages ? pages - counter->m_lastPages : pages;
            ++counter->m_commits;
        }
        counter->m_lastPages = pages;
        return db::WalCheckpointer::walHook(nullptr, db, schema, pages);
    }

    sqlite3* m_handle;
    int m_lastPages = -1;
    qint64 m_frames = 0;
    qint64 m_commits = 0;
};

} // namespace ledra::bench

#pragma once

// Counts the WAL frames (pages) the commits of an SQLite connection write,
// from the log size SQLite reports to the WAL hook after each commit, and
// hands every report on to the engine's checkpoint thread as usual: the
// commits are measured as they run in the server, checkpoints included.
#include "db/engine/Connection.h"
#include "db/engine/SqliteHandle.h"
#include "db/engine/WalCheckpointer.h"

#include <sqlite3.h>

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace ledra::bench {

class WalFrameCounter {
public:
    // With recordPages the page number of every frame a commit wrote is
    // read back from the log, for pagesByTree.
    explicit WalFrameCounter(db::Connection& c, bool recordPages = false)
        : m_handle(db::sqliteHandleOf(c.database()))
        , m_recordPages(recordPages)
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
    // Commits made while aside are counted apart (the bare inserts between
    // the timed postings); their pages are not recorded.
    void setAside(bool aside) { m_aside = aside; }
    double asideFramesPerCommit() const { return m_asideCommits ? double(m_asideFrames) / double(m_asideCommits) : 0.0; }

    struct TreePages {
        QString tree; // table or index; "(page 1)" the file header, "(free list)" pages of no tree
        double leaves = 0;
        double interior = 0; // interior and overflow pages
        double total() const { return leaves + interior; }
    };
    // The recorded pages a commit on average, by the b-tree each belongs to
    // now (dbstat), most first. Call after the commits, on the same connection.
    std::vector<TreePages> pagesByTree() const
    {
        QHash<qint64, std::pair<QString, bool>> owner; // page -> tree, leaf
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_handle, "SELECT name, pageno, pagetype FROM dbstat", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                owner.insert(sqlite3_column_int64(st, 1),
                             {QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                              qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), "leaf") == 0});
        }
        sqlite3_finalize(st);
        std::map<QString, TreePages> byTree;
        for (const auto& [page, count] : m_pageWrites) {
            const auto it = owner.constFind(page);
            const QString tree = page == 1 ? QStringLiteral("(page 1)")
                : it == owner.constEnd()   ? QStringLiteral("(free list)")
                                           : it->first;
            TreePages& t = byTree[tree];
            t.tree = tree;
            (it != owner.constEnd() && it->second ? t.leaves : t.interior) += double(count) / double(std::max<qint64>(1, m_commits));
        }
        std::vector<TreePages> out;
        for (const auto& [tree, t] : byTree)
            out.push_back(t);
        std::sort(out.begin(), out.end(), [](const TreePages& a, const TreePages& b) { return a.total() > b.total(); });
        return out;
    }

    void printPagesByTree(std::FILE* to) const
    {
        std::fprintf(to, "%-32s %8s %8s %8s\n", "b-tree (pages a commit)", "leaves", "interior", "all");
        double all = 0;
        for (const TreePages& t : pagesByTree()) {
            all += t.total();
            if (t.total() < 0.005)
                continue; // less than one page in 200 commits
            std::fprintf(to, "%-32s %8.2f %8.2f %8.2f\n", qPrintable(t.tree), t.leaves, t.interior, t.total());
        }
        std::fprintf(to, "%-32s %8s %8s %8.2f (%lld commits)\n", "all", "", "", all, static_cast<long long>(m_commits));
    }

private:
    static int hook(void* self, sqlite3* db, const char* schema, int pages)
    {
        auto* counter = static_cast<WalFrameCounter*>(self);
        // The first commit seen only tells where the log stands: the frames
        // before it are earlier commits'.
        if (!counter->m_started) {
            counter->m_started = true;
            counter->m_lastPages = pages;
            return db::WalCheckpointer::walHook(nullptr, db, schema, pages);
        }
        // The log grows by the commit's frames, or starts again after a checkpoint.
        const int first = pages >= counter->m_lastPages ? counter->m_lastPages : 0;
        counter->m_lastPages = pages;
        if (counter->m_aside) {
            counter->m_asideFrames += pages - first;
            ++counter->m_asideCommits;
            return db::WalCheckpointer::walHook(nullptr, db, schema, pages);
        }
        counter->m_frames += pages - first;
        if (counter->m_recordPages)
            counter->readPages(db, schema, first, pages);
        ++counter->m_commits;
        return db::WalCheckpointer::walHook(nullptr, db, schema, pages);
    }

    // Frame i of the log: a 24-byte header (its page number first, 4 bytes
    // big-endian) and the page, after the log's 32-byte header.
    void readPages(sqlite3* db, const char* schema, int first, int end)
    {
        QFile wal(QString::fromUtf8(sqlite3_db_filename(db, schema)) + QStringLiteral("-wal"));
        if (!wal.open(QIODevice::ReadOnly))
            return;
        uchar header[32];
        if (wal.read(reinterpret_cast<char*>(header), 32) != 32)
            return;
        const qint64 pageSize = qFromBigEndian<quint32>(header + 8);
        for (int i = first; i < end; ++i) {
            uchar frame[4];
            if (!wal.seek(32 + qint64(i) * (24 + pageSize)) || wal.read(reinterpret_cast<char*>(frame), 4) != 4)
                return;
            ++m_pageWrites[qFromBigEndian<quint32>(frame)];
        }
    }

    sqlite3* m_handle;
    bool m_recordPages = false;
    std::map<qint64, qint64> m_pageWrites; // page -> frames written of it
    bool m_started = false;
    int m_lastPages = 0;
    qint64 m_frames = 0;
    qint64 m_commits = 0;
    bool m_aside = false;
    qint64 m_asideFrames = 0;
    qint64 m_asideCommits = 0;
};

} // namespace ledra::bench

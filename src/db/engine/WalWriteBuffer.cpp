#include "db/engine/WalWriteBuffer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ledra::db {
namespace {

// A write bigger than this goes to the file at once; gathered writes are
// handed on when they reach it (a commit of a few hundred pages stays one
// call).
constexpr std::size_t kGatherLimit = std::size_t(4) << 20;
// The most the underlying file system writes in one call (its write takes
// fewer than 128 KiB at a time).
constexpr std::size_t kLargestWrite = std::size_t(124) << 10;
// What a log handle keeps of its buffer after handing it on.
constexpr std::size_t kKeptCapacity = std::size_t(1) << 20;

struct OpenFile;

// Every handle of this process on one log file: a reader of the log, or a
// connection releasing its database's lock, first writes what any of them
// has gathered. The mutex guards every handle's gathered bytes.
struct LogHandles {
    std::mutex mutex;
    std::vector<OpenFile*> logs;
};

struct FileState {
    bool log = false;
    std::shared_ptr<LogHandles> handles; // a log's own; a database's: the handles of its log
    std::vector<char> gathered;          // guarded by handles->mutex
    sqlite3_int64 gatheredAt = 0;        // file offset of gathered[0]
};

// The file object SQLite allocates for this layer: ours, then the
// underlying file system's right after it.
struct OpenFile {
    sqlite3_file base;
    FileState* state;
};

sqlite3_vfs* g_underlying = nullptr;
sqlite3_vfs g_layer;

sqlite3_file* underlying(sqlite3_file* f)
{
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(OpenFile));
}
FileState& stateOf(sqlite3_file* f)
{
    return *reinterpret_cast<OpenFile*>(f)->state;
}

std::mutex g_registryMutex;
std::map<std::string, std::weak_ptr<LogHandles>> g_registry;

std::shared_ptr<LogHandles> handlesOf(const std::string& logPath)
{
    std::lock_guard lock(g_registryMutex);
    std::weak_ptr<LogHandles>& slot = g_registry[logPath];
    std::shared_ptr<LogHandles> h = slot.lock();
    if (!h) {
        h = std::make_shared<LogHandles>();
        slot = h;
    }
    // Drop the entries of logs no longer open, so the map stays small.
    for (auto it = g_registry.begin(); it != g_registry.end();)
        it = it->second.expired() ? g_registry.erase(it) : std::next(it);
    return h;
}

// Writes the handle's gathered bytes; the caller holds the handles' mutex.
int handOnLocked(OpenFile* f)
{
    FileState& s = *f->state;
    if (s.gathered.empty())
        return SQLITE_OK;
    sqlite3_file* real = underlying(&f->base);
    int rc = SQLITE_OK;
    for (std::size_t done = 0; done < s.gathered.size() && rc == SQLITE_OK; done += kLargestWrite) {
        const std::size_t n = std::min(kLargestWrite, s.gathered.size() - done);
        rc = real->pMethods->xWrite(real, s.gathered.data() + done, int(n), s.gatheredAt + sqlite3_int64(done));
    }
    s.gathered.clear();
    if (s.gathered.capacity() > kKeptCapacity)
        std::vector<char>().swap(s.gathered);
    return rc;
}

int handOnAllLocked(LogHandles& handles)
{
    int rc = SQLITE_OK;
    for (OpenFile* f : handles.logs) {
        const int one = handOnLocked(f);
        if (rc == SQLITE_OK)
            rc = one;
    }
    return rc;
}

int handOnAll(LogHandles& handles)
{
    std::lock_guard lock(handles.mutex);
    return handOnAllLocked(handles);
}

// A log's sizers and truncaters first write what every handle of the log
// has gathered.
int handOnAllIfLog(sqlite3_file* f)
{
    FileState& s = stateOf(f);
    return s.log ? handOnAll(*s.handles) : SQLITE_OK;
}

// A log's reader first writes the gathered bytes of the handles whose
// gathering overlaps what it reads; everything else it reads is in the file
// already. So the checkpoint thread, reading committed frames, never writes
// (and never waits for) a commit that is still gathering its own.
int handOnOverlapping(sqlite3_file* f, int amount, sqlite3_int64 offset)
{
    FileState& s = stateOf(f);
    if (!s.log)
        return SQLITE_OK;
    std::lock_guard lock(s.handles->mutex);
    int rc = SQLITE_OK;
    for (OpenFile* h : s.handles->logs) {
        const FileState& other = *h->state;
        const sqlite3_int64 end = other.gatheredAt + sqlite3_int64(other.gathered.size());
        if (other.gathered.empty() || offset >= end || offset + amount <= other.gatheredAt)
            continue;
        if (const int one = handOnLocked(h); rc == SQLITE_OK)
            rc = one;
    }
    return rc;
}

// --- the file methods --------------------------------------------------

int fileClose(sqlite3_file* f)
{
    FileState* s = &stateOf(f);
    int rc = SQLITE_OK;
    if (s->log) {
        std::lock_guard lock(s->handles->mutex);
        rc = handOnLocked(reinterpret_cast<OpenFile*>(f));
        auto& logs = s->handles->logs;
        logs.erase(std::remove(logs.begin(), logs.end(), reinterpret_cast<OpenFile*>(f)), logs.end());
    }
    sqlite3_file* real = underlying(f);
    const int closed = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    delete s;
    reinterpret_cast<OpenFile*>(f)->state = nullptr;
    return rc != SQLITE_OK ? rc : closed;
}

int fileRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset)
{
    if (const int rc = handOnOverlapping(f, amount, offset); rc != SQLITE_OK)
        return rc;
    sqlite3_file* real = underlying(f);
    return real->pMethods->xRead(real, out, amount, offset);
}

int fileWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    FileState& s = stateOf(f);
    sqlite3_file* real = underlying(f);
    if (!s.log)
        return real->pMethods->xWrite(real, data, amount, offset);
    std::lock_guard lock(s.handles->mutex);
    auto* self = reinterpret_cast<OpenFile*>(f);
    const char* bytes = static_cast<const char*>(data);
    const sqlite3_int64 end = s.gatheredAt + sqlite3_int64(s.gathered.size());
    if (!s.gathered.empty() && offset >= s.gatheredAt && offset + amount <= end) {
        // A frame written again within the same commit.
        std::memcpy(s.gathered.data() + (offset - s.gatheredAt), bytes, std::size_t(amount));
        return SQLITE_OK;
    }
    if (!s.gathered.empty() && offset != end) {
        if (const int rc = handOnLocked(self); rc != SQLITE_OK)
            return rc;
    }
    if (std::size_t(amount) >= kGatherLimit) {
        if (const int rc = handOnLocked(self); rc != SQLITE_OK)
            return rc;
        return real->pMethods->xWrite(real, data, amount, offset);
    }
    if (s.gathered.empty())
        s.gatheredAt = offset;
    s.gathered.insert(s.gathered.end(), bytes, bytes + amount);
    return s.gathered.size() >= kGatherLimit ? handOnLocked(self) : SQLITE_OK;
}

int fileTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    if (const int rc = handOnAllIfLog(f); rc != SQLITE_OK)
        return rc;
    sqlite3_file* real = underlying(f);
    return real->pMethods->xTruncate(real, size);
}

int fileSync(sqlite3_file* f, int flags)
{
    FileState& s = stateOf(f);
    if (s.log) {
        std::lock_guard lock(s.handles->mutex);
        if (const int rc = handOnLocked(reinterpret_cast<OpenFile*>(f)); rc != SQLITE_OK)
            return rc;
    }
    sqlite3_file* real = underlying(f);
    return real->pMethods->xSync(real, flags);
}

int fileSize(sqlite3_file* f, sqlite3_int64* size)
{
    if (const int rc = handOnAllIfLog(f); rc != SQLITE_OK)
        return rc;
    sqlite3_file* real = underlying(f);
    return real->pMethods->xFileSize(real, size);
}

int fileLock(sqlite3_file* f, int level)
{
    return underlying(f)->pMethods->xLock(underlying(f), level);
}
int fileUnlock(sqlite3_file* f, int level)
{
    return underlying(f)->pMethods->xUnlock(underlying(f), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out)
{
    return underlying(f)->pMethods->xCheckReservedLock(underlying(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg)
{
    return underlying(f)->pMethods->xFileControl(underlying(f), op, arg);
}
int fileSectorSize(sqlite3_file* f)
{
    return underlying(f)->pMethods->xSectorSize(underlying(f));
}
int fileDeviceCharacteristics(sqlite3_file* f)
{
    return underlying(f)->pMethods->xDeviceCharacteristics(underlying(f));
}

int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    sqlite3_file* real = underlying(f);
    if (real->pMethods->iVersion < 2 || !real->pMethods->xShmMap)
        return SQLITE_IOERR_SHMMAP;
    return real->pMethods->xShmMap(real, region, size, extend, out);
}

int fileShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    FileState& s = stateOf(f);
    // Whatever this process gathered for the log goes out before the log's
    // write lock (the first of the shared-memory locks) is released, so no
    // one who takes it next can miss a frame. Only the holder of that lock
    // writes the log; the release of a reader's or a checkpoint's lock
    // publishes nothing.
    if ((flags & SQLITE_SHM_UNLOCK) && offset == 0 && s.handles) {
        if (const int rc = handOnAll(*s.handles); rc != SQLITE_OK)
            return rc;
    }
    sqlite3_file* real = underlying(f);
    return real->pMethods->xShmLock(real, offset, n, flags);
}

void fileShmBarrier(sqlite3_file* f)
{
    sqlite3_file* real = underlying(f);
    if (real->pMethods->iVersion >= 2 && real->pMethods->xShmBarrier)
        real->pMethods->xShmBarrier(real);
}

int fileShmUnmap(sqlite3_file* f, int deleteFlag)
{
    sqlite3_file* real = underlying(f);
    if (real->pMethods->iVersion < 2 || !real->pMethods->xShmUnmap)
        return SQLITE_OK;
    return real->pMethods->xShmUnmap(real, deleteFlag);
}

int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    sqlite3_file* real = underlying(f);
    if (stateOf(f).log || real->pMethods->iVersion < 3 || !real->pMethods->xFetch) {
        *out = nullptr; // SQLite then reads the page the ordinary way
        return SQLITE_OK;
    }
    return real->pMethods->xFetch(real, offset, amount, out);
}

int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p)
{
    sqlite3_file* real = underlying(f);
    if (real->pMethods->iVersion < 3 || !real->pMethods->xUnfetch)
        return SQLITE_OK;
    return real->pMethods->xUnfetch(real, offset, p);
}

const sqlite3_io_methods kMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<OpenFile*>(f);
    file->base.pMethods = nullptr;
    file->state = nullptr;
    sqlite3_file* real = underlying(f);
    const int rc = g_underlying->xOpen(g_underlying, name, real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // SQLite closes a file whose open failed only if it has methods.
        if (real->pMethods)
            real->pMethods->xClose(real);
        return rc;
    }
    auto* state = new FileState;
    if (name && (flags & SQLITE_OPEN_WAL)) {
        state->log = true;
        state->handles = handlesOf(name);
    } else if (name && (flags & SQLITE_OPEN_MAIN_DB)) {
        state->handles = handlesOf(std::string(name) + "-wal");
    }
    file->state = state;
    file->base.pMethods = &kMethods;
    // Listed only when whole: another connection of the log (a commit
    // releasing its lock, the checkpoint thread reading) hands on every
    // listed handle's writes at once.
    if (state->log) {
        std::lock_guard lock(state->handles->mutex);
        state->handles->logs.push_back(file);
    }
    return SQLITE_OK;
}

} // namespace

void installWalWriteBuffer()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        g_underlying = sqlite3_vfs_find(nullptr);
        if (!g_underlying)
            return;
        g_layer = *g_underlying;
        g_layer.pNext = nullptr;
        g_layer.zName = "ledra-wal-buffer";
        g_layer.szOsFile = int(sizeof(OpenFile)) + g_underlying->szOsFile;
        g_layer.xOpen = layerOpen;
        sqlite3_vfs_register(&g_layer, 1);
    });
}

} // namespace ledra::db

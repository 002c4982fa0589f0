#include "PowerLossFiles.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

namespace ledra::test::powerloss {
namespace {

namespace fs = std::filesystem;

// One write or truncation since its file's last sync: the bytes it
// replaced (a truncation: the bytes it cut off) and the file's size before,
// to undo it; the bytes it wrote, to make it again.
struct Change {
    bool truncation = false;
    sqlite3_int64 offset = 0; // a truncation: the new size
    std::string before;
    std::string after;
    sqlite3_int64 sizeBefore = 0;
};

struct Armed {
    bool on = false;
    std::uint64_t at = 0;
    std::string folder, target;
    Loss loss = Loss::DropAll;
    std::uint32_t seed = 0;
    std::function<void(const LossReport&)> atLoss;
};

std::mutex g_mutex;                                    // every write, truncation and sync, and the losses
std::map<std::string, std::vector<Change>> g_unsynced; // by the file's canonical path
std::uint64_t g_operations = 0;
Armed g_armed;

sqlite3_vfs* g_underlying = nullptr;
sqlite3_vfs g_layer;

struct OpenFile {
    sqlite3_file base;
    std::string* path; // canonical; nullptr: a file whose loss does not matter (temporary files)
};

sqlite3_file* underlying(sqlite3_file* f)
{
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(OpenFile));
}
std::string* pathOf(sqlite3_file* f)
{
    return reinterpret_cast<OpenFile*>(f)->path;
}

std::string canonical(const std::string& path)
{
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec);
    return ec ? path : p.string();
}

// A surviving copy of a file, changed in place: only the bytes the loss
// touches are written, the rest is the kernel's copy of the file.
class Image {
public:
    explicit Image(const fs::path& file)
        : m_fd(::open(file.c_str(), O_RDWR))
    {
    }
    ~Image()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    void put(sqlite3_int64 offset, const char* bytes, std::size_t n)
    {
        for (std::size_t done = 0; done < n;) {
            const ssize_t w = ::pwrite(m_fd, bytes + done, n - done, off_t(offset + sqlite3_int64(done)));
            if (w <= 0)
                return;
            done += std::size_t(w);
        }
    }
    void resize(sqlite3_int64 size) { (void)::ftruncate(m_fd, off_t(size)); }

private:
    int m_fd;
};

// The file's bytes at its last sync, then each later change kept, dropped
// or torn as the loss says.
void applyLoss(Image& image, const std::vector<Change>& changes, Loss loss, std::mt19937& random, LossReport& report)
{
    report.unsynced += int(changes.size());
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        if (it->truncation)
            image.resize(it->sizeBefore);
        if (!it->before.empty())
            image.put(it->offset, it->before.data(), it->before.size());
        image.resize(it->sizeBefore);
    }
    constexpr sqlite3_int64 kSector = 512;
    for (const Change& c : changes) {
        int fate = 1; // 0 dropped, 1 whole, 2 torn
        switch (loss) {
        case Loss::DropAll:
            fate = 0;
            break;
        case Loss::KeepAll:
            fate = 1;
            break;
        case Loss::RandomSubset:
            fate = int(random() % 2);
            break;
        case Loss::Torn:
            fate = int(random() % 3);
            break;
        }
        if (fate == 0) {
            ++report.dropped;
            continue;
        }
        if (c.truncation) {
            image.resize(c.offset);
            continue;
        }
        if (fate == 1) {
            image.put(c.offset, c.after.data(), c.after.size());
            continue;
        }
        // Torn: some of the sectors the write touched, each whole or not at all.
        ++report.torn;
        const sqlite3_int64 end = c.offset + sqlite3_int64(c.after.size());
        for (sqlite3_int64 from = c.offset; from < end;) {
            const sqlite3_int64 to = std::min(end, (from / kSector + 1) * kSector);
            if (random() % 2)
                image.put(from, c.after.data() + (from - c.offset), std::size_t(to - from));
            from = to;
        }
    }
}

LossReport writeSurvivingLocked(const std::string& folder, const std::string& target, Loss loss, std::uint32_t seed)
{
    LossReport report;
    std::mt19937 random(seed);
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // The wal-index lives in memory as far as a restart is concerned:
        // the first connection after it builds it again from the log.
        if (!e.is_regular_file() || name.ends_with("-shm"))
            continue;
        const fs::path copy = fs::path(target) / name;
        fs::copy_file(e.path(), copy, fs::copy_options::overwrite_existing);
        if (auto it = g_unsynced.find(canonical(e.path().string())); it != g_unsynced.end()) {
            Image image(copy);
            applyLoss(image, it->second, loss, random, report);
        }
    }
    return report;
}

// Counts the operation about to run; a loss armed for it happens first.
void beforeOperationLocked()
{
    ++g_operations;
    if (!g_armed.on || g_operations < g_armed.at)
        return;
    g_armed.on = false;
    const LossReport report = writeSurvivingLocked(g_armed.folder, g_armed.target, g_armed.loss, g_armed.seed);
    if (g_armed.atLoss)
        g_armed.atLoss(report);
}

// Everything but a write, truncation or sync passes straight through.

int fileClose(sqlite3_file* f)
{
    delete pathOf(f);
    sqlite3_file* real = underlying(f);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}

int fileRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset)
{
    return underlying(f)->pMethods->xRead(underlying(f), out, amount, offset);
}

int fileWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    sqlite3_file* real = underlying(f);
    std::string* path = pathOf(f);
    if (!path)
        return real->pMethods->xWrite(real, data, amount, offset);
    std::lock_guard lock(g_mutex);
    beforeOperationLocked();
    Change c;
    c.offset = offset;
    if (const int rc = real->pMethods->xFileSize(real, &c.sizeBefore); rc != SQLITE_OK)
        return rc;
    if (offset < c.sizeBefore) {
        c.before.resize(std::size_t(std::min<sqlite3_int64>(amount, c.sizeBefore - offset)));
        if (const int rc = real->pMethods->xRead(real, c.before.data(), int(c.before.size()), offset); rc != SQLITE_OK)
            return rc;
    }
    const int rc = real->pMethods->xWrite(real, data, amount, offset);
    if (rc == SQLITE_OK) {
        c.after.assign(static_cast<const char*>(data), std::size_t(amount));
        g_unsynced[*path].push_back(std::move(c));
    }
    return rc;
}

int fileTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    sqlite3_file* real = underlying(f);
    std::string* path = pathOf(f);
    if (!path)
        return real->pMethods->xTruncate(real, size);
    std::lock_guard lock(g_mutex);
    beforeOperationLocked();
    Change c;
    c.truncation = true;
    c.offset = size;
    if (const int rc = real->pMethods->xFileSize(real, &c.sizeBefore); rc != SQLITE_OK)
        return rc;
    if (size < c.sizeBefore) {
        c.before.resize(std::size_t(c.sizeBefore - size));
        if (const int rc = real->pMethods->xRead(real, c.before.data(), int(c.before.size()), size); rc != SQLITE_OK)
            return rc;
    }
    const int rc = real->pMethods->xTruncate(real, size);
    if (rc == SQLITE_OK)
        g_unsynced[*path].push_back(std::move(c));
    return rc;
}

// Whatever was written to the file before is now safe: the disk's own sync
// is not needed for that, since the layer decides what a loss keeps.
int fileSync(sqlite3_file* f, int)
{
    std::string* path = pathOf(f);
    if (!path)
        return SQLITE_OK;
    std::lock_guard lock(g_mutex);
    beforeOperationLocked();
    g_unsynced.erase(*path);
    return SQLITE_OK;
}

int fileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return underlying(f)->pMethods->xFileSize(underlying(f), size);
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
    return underlying(f)->pMethods->xShmMap(underlying(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return underlying(f)->pMethods->xShmLock(underlying(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f)
{
    underlying(f)->pMethods->xShmBarrier(underlying(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return underlying(f)->pMethods->xShmUnmap(underlying(f), deleteFlag);
}

// Version 2: no memory-mapped reads, so every write of a page goes
// through fileWrite.
const sqlite3_io_methods kMethods = {
    2,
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
    nullptr,
    nullptr,
};

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<OpenFile*>(f);
    file->base.pMethods = nullptr;
    file->path = nullptr;
    sqlite3_file* real = underlying(f);
    const int rc = g_underlying->xOpen(g_underlying, name, real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (real->pMethods)
            real->pMethods->xClose(real);
        return rc;
    }
    if (name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)))
        file->path = new std::string(canonical(name));
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int layerDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    {
        std::lock_guard lock(g_mutex);
        g_unsynced.erase(canonical(name));
    }
    return g_underlying->xDelete(g_underlying, name, syncDir);
}

} // namespace

void install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        g_underlying = sqlite3_vfs_find(nullptr);
        g_layer = *g_underlying;
        g_layer.pNext = nullptr;
        g_layer.zName = "ledra-power-loss";
        g_layer.szOsFile = int(sizeof(OpenFile)) + g_underlying->szOsFile;
        g_layer.xOpen = layerOpen;
        g_layer.xDelete = layerDelete;
        sqlite3_vfs_register(&g_layer, 1);
    });
}

std::uint64_t operations()
{
    std::lock_guard lock(g_mutex);
    return g_operations;
}

void armLoss(std::uint64_t after, const std::string& folder, const std::string& target, Loss loss, std::uint32_t seed,
             std::function<void(const LossReport&)> atLoss)
{
    std::lock_guard lock(g_mutex);
    g_armed = Armed{true, g_operations + std::max<std::uint64_t>(after, 1), folder, target, loss, seed, std::move(atLoss)};
}

void disarm()
{
    std::lock_guard lock(g_mutex);
    g_armed = Armed{};
}

} // namespace ledra::test::powerloss

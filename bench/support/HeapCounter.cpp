/*
 * Replaces the C allocator for the whole program, forwarding to glibc's __libc_ functions and
 * keeping two atomic totals, the bytes held and their peak. Blocks count at malloc_usable_size,
 * which may exceed the size asked for, both when added and when removed. A measurement calls
 * resetHeapPeak first and reads heapPeak after.
 */
#include "HeapCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <malloc.h>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);
}

namespace {

std::atomic<std::size_t> g_inUse{0};
std::atomic<std::size_t> g_peak{0};

void added(void* p)
{
    if (!p)
        return;
    const std::size_t now = g_inUse.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    std::size_t peak = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once another thread has stored a higher
    // one.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {}
}

void removed(void* p)
{
    if (p)
        g_inUse.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
}

} // namespace

extern "C" {

void* malloc(size_t n)
{
    void* p = __libc_malloc(n);
    added(p);
    return p;
}

void* calloc(size_t n, size_t size)
{
    void* p = __libc_calloc(n, size);
    added(p);
    return p;
}

void* realloc(void* old, size_t n)
{
    // Must precede the call, which may free old and leave its size unreadable.
    removed(old);
    void* p = __libc_realloc(old, n);
    if (p)
        added(p);
    else if (old && n)
        added(old); // the old block stays when realloc fails
    return p;
}

void free(void* p)
{
    removed(p);
    __libc_free(p);
}

void* memalign(size_t alignment, size_t n)
{
    void* p = __libc_memalign(alignment, n);
    added(p);
    return p;
}

void* aligned_alloc(size_t alignment, size_t n)
{
    // memalign already counts the block; adding it here would count it twice.
    return memalign(alignment, n);
}

int posix_memalign(void** out, size_t alignment, size_t n)
{
    void* p = memalign(alignment, n);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

} // extern "C"

namespace ledra::bench {

std::size_t heapInUse()
{
    return g_inUse.load();
}
std::size_t heapPeak()
{
    return g_peak.load();
}
void resetHeapPeak()
{
    // Restarts from the bytes held, not zero: with 1000 held, a passing 200 more gives a peak of
    // 1200.
    g_peak.store(g_inUse.load());
}

} // namespace ledra::bench

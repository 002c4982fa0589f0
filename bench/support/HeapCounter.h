#pragma once

#include <cstddef>

// Counts the heap bytes the process holds, through the C allocator, which
// Qt and the standard library both end in. Linked into a benchmark it
// replaces malloc and friends for the whole program.
namespace ledra::bench {

std::size_t heapInUse();
// Peak since the last resetHeapPeak().
std::size_t heapPeak();
void resetHeapPeak();

} // namespace ledra::bench

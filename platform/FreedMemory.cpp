#include "platform/FreedMemory.h"

#include <malloc.h>

#include <mutex>

namespace rodad {

namespace {

// Two pools for the main thread and the workers: threads beyond them share.
constexpr int kArenas = 2;
// Buffers from here up (a decoded row block, a reduced photo, a PDF stream) are mapped on
// their own and unmapped when freed.
constexpr int kMappedFrom = 512 * 1024;

} // namespace

void limitAllocatorPools()
{
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_ARENA_MAX, kArenas);
        mallopt(M_MMAP_THRESHOLD, kMappedFrom);
    });
}

void returnFreedMemory()
{
    malloc_trim(0);
}

} // namespace rodad

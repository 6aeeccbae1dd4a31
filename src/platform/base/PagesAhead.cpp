#include "platform/base/PagesAhead.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vx {

bool MapPagesWritable(void* begin, std::size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t last = (start + bytes) & ~(pageSize - 1);
    return last > first && madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) == 0;
#else
    (void)begin;
    (void)bytes;
    return false;
#endif
}

CHeapPagesAhead::CHeapPagesAhead(std::size_t bytes) {
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
    constexpr int kHeapBlockLimit = 4 << 20;
    // A sanitizer's allocator refuses the settings: its memory is its own.
    if (bytes == 0 || bytes >= static_cast<std::size_t>(kHeapBlockLimit) ||
        mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit) != 1 || mallopt(M_TRIM_THRESHOLD, 2 * kHeapBlockLimit) != 1)
        return;
    // Freed at once, the block joins the heap's free space at its end, which is kept.
    void* block = std::malloc(bytes);
    if (!block) return;
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    std::free(block);
    m_thread = std::thread([address, bytes] {
        // The call holds the process's memory map while it maps: in steps, the
        // start's own mapping of files and memory goes on between them.
        constexpr std::size_t kStep = 256 << 10;
        for (std::size_t at = 0; at < bytes; at += kStep)
            MapPagesWritable(reinterpret_cast<void*>(address + at), std::min(kStep, bytes - at));
    });
#else
    (void)bytes;
#endif
}

CHeapPagesAhead::~CHeapPagesAhead() {
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace vx

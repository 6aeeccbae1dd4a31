#pragma once
// Memory mapped ahead of its first use.
//
// On a virtual machine the first touch of each fresh page is dear: a fault of the
// system's and one of the machine's beneath it, 12-16 µs a page on ours, so that a
// start which fills a few megabytes spends as much on faults as on its own work.
// The kernel maps a whole range in one call (madvise, MADV_POPULATE_WRITE) at a
// small part of the cost of faulting it page by page, and leaves what the range
// holds as it is; what stays is the processor's first touch of each page, about
// half the cost of a fault, which a read a page on another thread takes too.

#include <cstddef>
#include <thread>

namespace vx {

// Maps the whole pages within [begin, begin + bytes) writable without changing
// their contents. False when the range holds no whole page, or when not all of
// them were mapped (a system without the call, a range not mapped into the process).
bool MapPagesWritable(void* begin, std::size_t bytes);

// The heap the start is about to fill, mapped on a thread beside it. The
// allocator takes blocks of up to 4 MB from its heap and keeps up to 8 MB free
// there (the thresholds its own adaptive ones reach once a block of that size
// has been freed), so that the start's pictures and buffers come from the heap
// too; the heap is grown by the given size at once, and its free space mapped in
// steps while the start goes on, so that the start's allocations find their
// pages mapped. Mapping changes no memory, whoever holds it by then. With the GNU
// C library only (and not where a sanitizer's allocator stands in for it).
class CHeapPagesAhead {
public:
    explicit CHeapPagesAhead(std::size_t bytes);
    ~CHeapPagesAhead();  // waits for the thread
    CHeapPagesAhead(const CHeapPagesAhead&) = delete;
    CHeapPagesAhead& operator=(const CHeapPagesAhead&) = delete;

private:
    std::thread m_thread;
};

}  // namespace vx

#include "platform/base/PagesAhead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

std::size_t PageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

}  // namespace

// Mapping leaves what the memory holds: written pages keep their bytes, the
// untouched ones stay zero, the partial pages at either end are left alone.
TEST(PagesAhead, MappingChangesNoMemoryAndAnUnmappedRangeIsRefused) {
    const std::size_t page = PageSize();
    const std::size_t bytes = 64 * page;
    void* area = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(area, MAP_FAILED);
    auto* bytesAt = static_cast<unsigned char*>(area);
    for (std::size_t p = 0; p < 64; p += 3) std::memset(bytesAt + p * page, static_cast<int>(p + 1), page);

    const bool mapped = vx::MapPagesWritable(bytesAt + 17, bytes - 17);
#if defined(MADV_POPULATE_WRITE)
    EXPECT_TRUE(mapped);
#else
    EXPECT_FALSE(mapped);
#endif
    for (std::size_t p = 0; p < 64; ++p) {
        const unsigned char want = p % 3 == 0 ? static_cast<unsigned char>(p + 1) : 0;
        EXPECT_EQ(bytesAt[p * page], want) << "page " << p;
        EXPECT_EQ(bytesAt[p * page + page - 1], want) << "page " << p;
    }
    // Less than a whole page: nothing to map.
    EXPECT_FALSE(vx::MapPagesWritable(bytesAt + 1, page - 2));

    ASSERT_EQ(munmap(area, bytes), 0);
    EXPECT_FALSE(vx::MapPagesWritable(area, bytes));
}

// The start allocates and fills memory while the heap is mapped beside it: every
// block keeps what was written into it, and the heap serves as before.
TEST(PagesAhead, TheStartsAllocationsKeepTheirContentsWhileTheHeapIsMapped) {
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    std::vector<std::size_t> sizes;
    {
        const vx::CHeapPagesAhead heap(3 << 20);
        for (std::size_t i = 0; i < 400; ++i) {
            const std::size_t size = 64 + (i * 7919) % (48 << 10);
            blocks.emplace_back(new unsigned char[size]);
            std::memset(blocks.back().get(), static_cast<int>(i & 0xff), size);
            sizes.push_back(size);
            if (i % 5 == 4) blocks[i - 2].reset();  // some freed while it maps
        }
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (!blocks[i]) continue;
        const unsigned char want = static_cast<unsigned char>(i & 0xff);
        for (std::size_t at = 0; at < sizes[i]; at += 997) ASSERT_EQ(blocks[i][at], want) << "block " << i;
        ASSERT_EQ(blocks[i][sizes[i] - 1], want) << "block " << i;
    }
    // A large block after it, written whole and read back.
    std::vector<std::uint32_t> large(1 << 20);
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint32_t>(i * 2654435761u);
    for (std::size_t i = 0; i < large.size(); i += 4099) ASSERT_EQ(large[i], static_cast<std::uint32_t>(i * 2654435761u));
}

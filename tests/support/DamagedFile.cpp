/*
 * Reads the whole file into memory, finds the pages holding the marker, flips two bits in each and
 * writes everything back over the file. Page numbers come from byte offsets divided by the page
 * size in the file's own header.
 */
#include "support/DamagedFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace vxtest {

int FlipBitsInDataPages(const std::string& path, const std::string& markerUtf8, int pages) {
    std::vector<char> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (bytes.size() < 100 || markerUtf8.empty()) return 0;
    // The size is stored high byte first: 0x10 0x00 gives 4096, while a stored 1 stands for 65536,
    // which two bytes cannot hold.
    const unsigned field = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    const size_t pageSize = field == 1 ? 65536 : field;
    if (pageSize < 512) return 0;
    std::set<size_t> damaged;
    for (auto at = std::search(bytes.begin(), bytes.end(), markerUtf8.begin(), markerUtf8.end());
         at != bytes.end() && static_cast<int>(damaged.size()) < pages;
         at = std::search(at + 1, bytes.end(), markerUtf8.begin(), markerUtf8.end())) {
        const size_t page = static_cast<size_t>(at - bytes.begin()) / pageSize;
        if (page == 0 || !damaged.insert(page).second) continue;
        const size_t header = page * pageSize;
        // This is the count's high byte, so 5 cells become 4101.
        bytes[header + 3] ^= 0x10;  // the cell count
        bytes[header + 8] ^= 0x08;  // the first cell pointer (leaf page)
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<int>(damaged.size());
}

}  // namespace vxtest

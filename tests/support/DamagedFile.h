#pragma once
// Damage as a failing disk leaves it: a few bits flipped in the pages of a
// closed database file that hold the rows carrying a marker text (each such
// page's cell count and first cell pointer). The file still opens, since its
// first page is untouched; the engine's integrity check finds the damage.

#include <string>

namespace vxtest {

// Flips bits in up to `pages` pages whose bytes hold the UTF-8 marker (never the
// first page); the number of pages damaged.
int FlipBitsInDataPages(const std::string& path, const std::string& markerUtf8, int pages = 2);
inline int FlipBitsInDataPages(const std::string& path, const char8_t* markerUtf8, int pages = 2) {
    return FlipBitsInDataPages(path, std::string(reinterpret_cast<const char*>(markerUtf8)), pages);
}

}  // namespace vxtest

#pragma once
// The code page 936 tables, made at build time from the build machine's iconv
// (tools/codepage-tables) so that no start of the program pays for them.
#include <cstdint>

namespace vx::codepage {

// The character of each pair (lead 0x81-0xFE, trail 0x40-0xFE less 0x7F, by
// lead then trail), 0 where the pair is undefined.
extern const char16_t kPairUnits[126 * 190];
// The code of each BMP character: a byte (< 0x100), a pair (lead << 8 | trail)
// or 0 when the code page lacks it.
extern const std::uint16_t kBmpCodes[0x10000];

}  // namespace vx::codepage

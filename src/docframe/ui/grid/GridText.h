#pragma once
// Small text helpers of the grid view: region names, type words, GBK
// character lengths.

#include <algorithm>
#include <cstring>

#include "platform/base/String.h"

namespace vx::grid {

inline bool Eq(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

inline bool Contains(const CString& text, const char* word) { return text.Find(word) >= 0; }

// Copies a name into a fixed buffer, cut to fit, always ended by a zero.
template <std::size_t N>
inline void CopyRegion(char (&dst)[N], const char* src) {
    std::memset(dst, 0, N);
    if (src) std::memcpy(dst, src, std::min(std::strlen(src), N - 1));
}

// The byte length of the character at the position (1, or 2 for a double-byte character).
inline int CharLength(const CString& text, int pos) {
    return pos + 1 < text.GetLength() && static_cast<unsigned char>(text[pos]) >= 0x80 ? 2 : 1;
}

}  // namespace vx::grid

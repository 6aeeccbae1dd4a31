#pragma once
// Builds .bmp file bytes for the picture tests, and writes them to disk.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace uitest {

// A picture of w x h pixels in one colour (bit count 8 with a one-entry colour
// table, or 24), rows bottom-up and padded to 4 bytes.
inline std::vector<unsigned char> MakeBmp(int w, int h, int bits, unsigned char r, unsigned char g, unsigned char b) {
    const int row = ((w * bits + 31) / 32) * 4;
    const int colors = bits == 8 ? 1 : 0;
    const uint32_t off = 14 + 40 + 4 * colors;
    const uint32_t size = off + static_cast<uint32_t>(row * h);
    std::vector<unsigned char> f(size, 0);
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&f[at], &v, 2); };
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, size);
    put32(10, off);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    put16(26, 1);
    put16(28, static_cast<uint16_t>(bits));
    put32(46, static_cast<uint32_t>(colors));
    if (colors) {
        f[54] = b;
        f[55] = g;
        f[56] = r;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* px = &f[off + static_cast<size_t>(y * row)];
            if (bits == 24) {
                px[3 * x] = b;
                px[3 * x + 1] = g;
                px[3 * x + 2] = r;
            }
        }
    return f;
}

inline void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Offsets of header fields, for damaging files.
constexpr size_t kOffBfSize = 2, kOffBfOffBits = 10, kOffBiSize = 14, kOffBiWidth = 18, kOffBiHeight = 22,
                 kOffBiPlanes = 26, kOffBiBitCount = 28, kOffBiCompression = 30, kOffBiClrUsed = 46;

inline void Put32(std::vector<unsigned char>& f, size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); }
inline void Put16(std::vector<unsigned char>& f, size_t at, uint16_t v) { std::memcpy(&f[at], &v, 2); }

}  // namespace uitest

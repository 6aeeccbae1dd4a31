// Writes the code page 936 tables as constant arrays (a .cpp compiled into the
// base layer), so the program reads them instead of building them with iconv at
// every start. Runs on the build machine:
//
//     vx_make_codepage_tables OUTPUT.cpp
//
// The pairs come from iconv's GB18030, less the positions where the platform's
// code page keeps a private-use character; the reverse table gives each BMP
// character its first pair, ASCII its own byte, and the two single bytes 0x80
// and 0xFF their characters.
#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

constexpr int kPairCount = 126 * 190;  // lead 0x81-0xFE, trail 0x40-0xFE without 0x7F

int PairIndex(unsigned lead, unsigned trail) {
    return static_cast<int>((lead - 0x81) * 190 + (trail - 0x40) - (trail > 0x7F ? 1 : 0));
}

// From `lead`/`trail`, `count` pairs of one lead byte (stepping over trail 0x7F)
// take `unicode`, `unicode`+1, ...
struct PlatformRun {
    unsigned char lead, trail;
    int count;
    char16_t unicode;
};
constexpr PlatformRun kPlatformRuns[] = {
    {0xA2, 0xE3, 1, 0xE76C},  {0xA6, 0xD9, 7, 0xE78D},  {0xA6, 0xEC, 2, 0xE794}, {0xA6, 0xF3, 1, 0xE796},
    {0xA8, 0xBC, 1, 0xE7C7},  {0xA8, 0xBF, 1, 0xE7C8},  {0xA9, 0x89, 13, 0xE7E7}, {0xFE, 0x50, 80, 0xE815},
};

// The character of one pair, 0 when iconv has none or it is outside the basic plane.
char16_t PairFromIconv(iconv_t cd, unsigned lead, unsigned trail) {
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char16_t out[2] = {0, 0};
    char* src = in;
    char* dst = reinterpret_cast<char*>(out);
    size_t srcLeft = 2, dstLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    if (r == static_cast<size_t>(-1) || srcLeft != 0 || dstLeft != sizeof out - 2) return 0;
    if (out[0] >= 0xD800 && out[0] <= 0xDFFF) return 0;
    return out[0];
}

template <typename T, size_t N>
bool WriteArray(std::FILE* f, const char* type, const char* name, const std::array<T, N>& values) {
    if (std::fprintf(f, "const %s %s[%zu] = {\n", type, name, N) < 0) return false;
    for (size_t i = 0; i < N; ++i) {
        const bool endOfLine = i % 16 == 15 || i + 1 == N;
        if (std::fprintf(f, "0x%04X,%s", static_cast<unsigned>(values[i]), endOfLine ? "\n" : " ") < 0) return false;
    }
    return std::fputs("};\n", f) >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    iconv_t cd = iconv_open("UTF-16LE", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::perror("iconv_open GB18030");
        return 1;
    }
    std::array<char16_t, kPairCount> toUnicode{};
    auto fromUnicode = std::make_unique<std::array<std::uint16_t, 0x10000>>();
    fromUnicode->fill(0);
    int defined = 0;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F && (toUnicode[PairIndex(lead, trail)] = PairFromIconv(cd, lead, trail)) != 0) ++defined;
    iconv_close(cd);
    // A GB18030 without its two-byte area would give a program that cannot read its own files.
    if (defined < kPairCount - 200) {
        std::fprintf(stderr, "iconv's GB18030 defines only %d of %d pairs\n", defined, kPairCount);
        return 1;
    }
    for (const PlatformRun& run : kPlatformRuns) {
        unsigned trail = run.trail;
        for (int i = 0; i < run.count; ++i, ++trail) {
            if (trail == 0x7F) ++trail;
            toUnicode[PairIndex(run.lead, trail)] = static_cast<char16_t>(run.unicode + i);
        }
    }
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const char16_t u = toUnicode[PairIndex(lead, trail)];
            if (u != 0 && (*fromUnicode)[u] == 0) (*fromUnicode)[u] = static_cast<std::uint16_t>(lead << 8 | trail);
        }
    for (unsigned b = 0; b < 0x80; ++b) (*fromUnicode)[b] = static_cast<std::uint16_t>(b);
    (*fromUnicode)[0x20AC] = 0x80;
    (*fromUnicode)[0xF8F5] = 0xFF;

    std::FILE* f = std::fopen(argv[1], "w");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    bool ok = std::fputs("// Made by vx_make_codepage_tables at build time; do not edit.\n"
                         "#include \"platform/base/CodePageTables.h\"\n\nnamespace vx::codepage {\n\n",
                         f) >= 0;
    ok = ok && WriteArray(f, "char16_t", "kPairUnits", toUnicode);
    ok = ok && WriteArray(f, "std::uint16_t", "kBmpCodes", *fromUnicode);
    ok = ok && std::fputs("\n}  // namespace vx::codepage\n", f) >= 0;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::perror(argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}

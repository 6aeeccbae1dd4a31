#include "platform/base/CodePage.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <memory>

namespace vx {
namespace {

constexpr int kPairCount = 126 * 190;  // lead 0x81-0xFE, trail 0x40-0xFE without 0x7F
constexpr char32_t kBad = 0xFFFFFFFF;  // marks a byte or sequence that is not a character
constexpr char16_t kReplacement = 0xFFFD;

bool IsTrail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }
int PairIndex(unsigned lead, unsigned trail) {
    return static_cast<int>((lead - 0x81) * 190 + (trail - 0x40) - (trail > 0x7F ? 1 : 0));
}

// Pairs where the platform's code page 936 keeps a private-use character and
// GB18030 has another value (or none): from `first`, `count` pairs of one lead
// byte (stepping over trail 0x7F) take `unicode`, `unicode`+1, ...
struct PlatformRun {
    unsigned char lead, trail;
    int count;
    char16_t unicode;
};
constexpr PlatformRun kPlatformRuns[] = {
    {0xA2, 0xE3, 1, 0xE76C},  {0xA6, 0xD9, 7, 0xE78D},  {0xA6, 0xEC, 2, 0xE794}, {0xA6, 0xF3, 1, 0xE796},
    {0xA8, 0xBC, 1, 0xE7C7},  {0xA8, 0xBF, 1, 0xE7C8},  {0xA9, 0x89, 13, 0xE7E7}, {0xFE, 0x50, 80, 0xE815},
};

class Cp936Table {
public:
    Cp936Table() : m_fromUnicode(std::make_unique<std::array<std::uint16_t, 0x10000>>()) {
        m_toUnicode.fill(0);
        m_fromUnicode->fill(0);
        FillFromGb18030();
        for (const PlatformRun& run : kPlatformRuns) {
            unsigned trail = run.trail;
            for (int i = 0; i < run.count; ++i, ++trail) {
                if (trail == 0x7F) ++trail;
                m_toUnicode[PairIndex(run.lead, trail)] = static_cast<char16_t>(run.unicode + i);
            }
        }
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F) continue;
                char16_t u = m_toUnicode[PairIndex(lead, trail)];
                if (u != 0 && (*m_fromUnicode)[u] == 0) (*m_fromUnicode)[u] = static_cast<std::uint16_t>(lead << 8 | trail);
            }
        for (unsigned b = 0; b < 0x80; ++b) (*m_fromUnicode)[b] = static_cast<std::uint16_t>(b);
        (*m_fromUnicode)[0x20AC] = 0x80;
        (*m_fromUnicode)[0xF8F5] = 0xFF;
    }

    // The character of a pair, 0 when undefined.
    char16_t Pair(unsigned lead, unsigned trail) const { return m_toUnicode[PairIndex(lead, trail)]; }
    // The code of a BMP character: a byte (< 0x100), a pair (lead << 8 | trail) or 0 when none.
    std::uint16_t Code(char16_t u) const { return (*m_fromUnicode)[u]; }

private:
    // Every pair of GB18030's two-byte area is a character of the basic plane, so
    // the 190 pairs of a lead byte go through iconv in one call, one unit out per
    // pair: one call per pair made this table a tenth of the program's start-up.
    // A row that does not come out one unit per pair is read pair by pair.
    void FillFromGb18030() {
        iconv_t cd = iconv_open("UTF-16LE", "GB18030");
        if (cd == reinterpret_cast<iconv_t>(-1)) return;
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
            if (!FillRow(cd, lead))
                for (unsigned trail = 0x40; trail <= 0xFE; ++trail)
                    if (trail != 0x7F) FillPair(cd, lead, trail);
        iconv_close(cd);
    }

    bool FillRow(iconv_t cd, unsigned lead) {
        char in[190 * 2];
        char16_t out[190 + 1] = {};
        int n = 0;
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            in[2 * n] = static_cast<char>(lead);
            in[2 * n + 1] = static_cast<char>(trail);
            ++n;
        }
        char* src = in;
        char* dst = reinterpret_cast<char*>(out);
        size_t srcLeft = sizeof in, dstLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        if (r == static_cast<size_t>(-1) || srcLeft != 0 || dstLeft != sizeof out - 190 * sizeof(char16_t)) return false;
        for (int i = 0; i < 190; ++i)
            if (out[i] >= 0xD800 && out[i] <= 0xDFFF) return false;  // not one unit per pair after all
        for (int i = 0; i < 190; ++i) m_toUnicode[PairIndex(lead, 0x40) + i] = out[i];
        return true;
    }

    void FillPair(iconv_t cd, unsigned lead, unsigned trail) {
        char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        char16_t out[2] = {0, 0};
        char* src = in;
        char* dst = reinterpret_cast<char*>(out);
        size_t srcLeft = 2, dstLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        if (r != static_cast<size_t>(-1) && srcLeft == 0 && dstLeft == sizeof out - 2)
            m_toUnicode[PairIndex(lead, trail)] = out[0];
    }

    std::array<char16_t, kPairCount> m_toUnicode;
    std::unique_ptr<std::array<std::uint16_t, 0x10000>> m_fromUnicode;
};

const Cp936Table& Table() {
    static const Cp936Table table;
    return table;
}

// Reads one character of code page 936 at `p`; `len` receives the bytes used.
char32_t DecodeGbk(const unsigned char* p, size_t n, size_t& len) {
    unsigned char b = p[0];
    len = 1;
    if (b < 0x80) return b;
    if (b == 0x80) return 0x20AC;
    if (b == 0xFF) return 0xF8F5;
    if (n < 2 || !IsTrail(p[1])) return kBad;
    char16_t u = Table().Pair(b, p[1]);
    if (u == 0) return kBad;
    len = 2;
    return u;
}

// Reads one UTF-8 character; a malformed sequence is consumed up to the first
// byte that cannot continue it (the maximal bad part) and gives kBad.
char32_t DecodeUtf8(const unsigned char* p, size_t n, size_t& len) {
    unsigned char b = p[0];
    len = 1;
    if (b < 0x80) return b;
    int need = 0;
    char32_t cp = 0;
    unsigned char lower = 0x80, upper = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        cp = b & 0x0F;
        if (b == 0xE0) lower = 0xA0;
        if (b == 0xED) upper = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        cp = b & 0x07;
        if (b == 0xF0) lower = 0x90;
        if (b == 0xF4) upper = 0x8F;
    } else {
        return kBad;
    }
    for (int k = 0; k < need; ++k) {
        if (len >= n || p[len] < lower || p[len] > upper) return kBad;
        cp = cp << 6 | (p[len] & 0x3F);
        lower = 0x80;
        upper = 0xBF;
        ++len;
    }
    return cp;
}

// Reads one UTF-16 character; a lone surrogate gives kBad.
char32_t DecodeUtf16(const char16_t* p, size_t n, size_t& len) {
    char16_t u = p[0];
    len = 1;
    if (u < 0xD800 || u > 0xDFFF) return u;
    if (u >= 0xDC00 || n < 2 || p[1] < 0xDC00 || p[1] > 0xDFFF) return kBad;
    len = 2;
    return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (p[1] - 0xDC00);
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Appends the code page 936 bytes of a character; false (and "?") when there are none.
bool AppendGbk(std::string& out, char32_t cp) {
    std::uint16_t code = cp < 0x10000 ? Table().Code(static_cast<char16_t>(cp)) : 0;
    if (code == 0 && cp != 0) {
        out += '?';
        return false;
    }
    if (code > 0xFF) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
    return true;
}

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// Walks `in` with `decode` and hands each character (or kBad) to `append`;
// `ok` ends false when either step met something it could not take.
template <typename Unit, typename Decode, typename Append>
void Convert(std::basic_string_view<Unit> in, Decode decode, Append append, bool* ok) {
    bool good = true;
    size_t i = 0;
    while (i < in.size()) {
        size_t len = 1;
        char32_t cp = decode(in.data() + i, in.size() - i, len);
        if (cp == kBad) good = false;
        if (!append(cp)) good = false;
        i += len;
    }
    if (ok) *ok = good;
}

const unsigned char* Bytes(const char* p) { return reinterpret_cast<const unsigned char*>(p); }

}  // namespace

std::string GbkToUtf8(std::string_view gbk, bool* ok) {
    if (IsAscii(gbk)) {
        if (ok) *ok = true;
        return std::string(gbk);
    }
    std::string out;
    out.reserve(gbk.size() * 3 / 2 + 4);
    Convert(gbk, [](const char* p, size_t n, size_t& len) { return DecodeGbk(Bytes(p), n, len); },
            [&out](char32_t cp) {
                AppendUtf8(out, cp == kBad ? kReplacement : cp);
                return true;
            },
            ok);
    return out;
}

std::string Utf8ToGbk(std::string_view utf8, bool* ok) {
    std::string out;
    Utf8ToGbkInto(utf8, out, ok);
    return out;
}

void Utf8ToGbkInto(std::string_view utf8, std::string& out, bool* ok) {
    if (IsAscii(utf8)) {
        if (ok) *ok = true;
        out.assign(utf8);
        return;
    }
    // Written in place: no character takes more bytes in the code page than in UTF-8 (a
    // character it lacks, or a bad sequence, is one "?"), so the text is cut to its length after.
    const Cp936Table& table = Table();
    out.resize(utf8.size());
    char* to = out.data();
    const unsigned char* from = Bytes(utf8.data());
    const size_t n = utf8.size();
    bool good = true;
    for (size_t i = 0; i < n;) {
        const unsigned char b = from[i];
        if (b < 0x80) {
            *to++ = static_cast<char>(b);
            ++i;
            continue;
        }
        size_t len = 1;
        const char32_t cp = DecodeUtf8(from + i, n - i, len);
        i += len;
        const std::uint16_t code = cp < 0x10000 ? table.Code(static_cast<char16_t>(cp)) : 0;
        if (code == 0) {
            *to++ = '?';
            good = false;
            continue;
        }
        if (code > 0xFF) *to++ = static_cast<char>(code >> 8);
        *to++ = static_cast<char>(code & 0xFF);
    }
    out.resize(static_cast<size_t>(to - out.data()));
    if (ok) *ok = good;
}

std::u16string GbkToUtf16(std::string_view gbk, bool* ok) {
    std::u16string out;
    GbkToUtf16Into(gbk, out, ok);
    return out;
}

void GbkToUtf16Into(std::string_view gbk, std::u16string& out, bool* ok) {
    // One unit per byte at most: the units are written in place, then the text is cut to its length.
    out.resize(gbk.size());
    char16_t* units = out.data();
    size_t n = 0;
    bool good = true;
    for (size_t i = 0; i < gbk.size();) {
        const unsigned char b = static_cast<unsigned char>(gbk[i]);
        if (b < 0x80) {
            units[n++] = b;
            ++i;
            continue;
        }
        size_t len = 1;
        const char32_t cp = DecodeGbk(Bytes(gbk.data() + i), gbk.size() - i, len);
        if (cp == kBad) good = false;
        units[n++] = cp == kBad ? kReplacement : static_cast<char16_t>(cp);
        i += len;
    }
    out.resize(n);
    if (ok) *ok = good;
}

std::string Utf16ToGbk(std::u16string_view utf16, bool* ok) {
    std::string out;
    out.reserve(utf16.size() * 2);
    Convert(utf16, DecodeUtf16,
            [&out](char32_t cp) { return cp == kBad ? (out += '?', false) : AppendGbk(out, cp); }, ok);
    return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8, bool* ok) {
    std::u16string out;
    out.reserve(utf8.size());
    Convert(utf8, [](const char* p, size_t n, size_t& len) { return DecodeUtf8(Bytes(p), n, len); },
            [&out](char32_t cp) {
                AppendUtf16(out, cp == kBad ? kReplacement : cp);
                return true;
            },
            ok);
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16, bool* ok) {
    std::string out;
    out.reserve(utf16.size() * 3);
    Convert(utf16, DecodeUtf16,
            [&out](char32_t cp) {
                AppendUtf8(out, cp == kBad ? kReplacement : cp);
                return true;
            },
            ok);
    return out;
}

bool IsValidGbk(std::string_view gbk) {
    bool decoded = true, encoded = true;
    Utf16ToGbk(GbkToUtf16(gbk, &decoded), &encoded);
    return decoded && encoded;
}

int GbkWidth(char16_t unit) {
    if (unit < 0x80) return 1;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return 0;
    if (unit >= 0xD800 && unit <= 0xDBFF) return 1;
    std::uint16_t code = Table().Code(unit);
    return code > 0xFF ? 2 : 1;
}

size_t GbkWidthOfUtf8(std::string_view utf8) {
    size_t width = 0;
    for (size_t i = 0; i < utf8.size();) {
        size_t len = 1;
        char32_t cp = DecodeUtf8(Bytes(utf8.data() + i), utf8.size() - i, len);
        width += cp < 0x80 || cp >= 0x10000 ? 1 : Table().Code(static_cast<char16_t>(cp)) > 0xFF ? 2 : 1;
        i += len;
    }
    return width;
}

}  // namespace vx

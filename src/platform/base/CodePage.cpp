#include "platform/base/CodePage.h"

#include "platform/base/CodePageTables.h"

#include <cstdint>

namespace vx {
namespace {

constexpr char32_t kBad = 0xFFFFFFFF;  // marks a byte or sequence that is not a character
constexpr char16_t kReplacement = 0xFFFD;

bool IsTrail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }
int PairIndex(unsigned lead, unsigned trail) {
    return static_cast<int>((lead - 0x81) * 190 + (trail - 0x40) - (trail > 0x7F ? 1 : 0));
}

// Reads the tables made at build time (CodePageTables.h).
class Cp936Table {
public:
    // The character of a pair, 0 when undefined.
    char16_t Pair(unsigned lead, unsigned trail) const { return codepage::kPairUnits[PairIndex(lead, trail)]; }
    // The code of a BMP character: a byte (< 0x100), a pair (lead << 8 | trail) or 0 when none.
    std::uint16_t Code(char16_t u) const { return codepage::kBmpCodes[u]; }
};

const Cp936Table& Table() {
    static constexpr Cp936Table table;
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

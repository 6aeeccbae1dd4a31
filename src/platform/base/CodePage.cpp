#include "platform/base/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace vx {
namespace {

// One iconv descriptor per direction, reused under a lock (iconv_open is slow).
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in` (bytes); `skipUnit` is the size of one input unit, used to skip
    // an invalid unit (0: UTF-8, skip one whole character); `replacement` is
    // appended (in the output encoding) for each skipped unit.
    std::string Run(const char* in, size_t inLen, size_t skipUnit, std::string_view replacement, bool* ok) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (ok) *ok = true;
        std::string out;
        if (m_cd == reinterpret_cast<iconv_t>(-1)) {
            if (ok) *ok = false;
            return out;
        }
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        out.resize(inLen * 2 + 16);
        char* src = const_cast<char*>(in);
        size_t srcLeft = inLen;
        size_t used = 0;
        while (srcLeft > 0) {
            char* dst = out.data() + used;
            size_t dstLeft = out.size() - used;
            size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (r != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2 + 16);
            } else {
                // EILSEQ or EINVAL (truncated sequence at the end): replace one unit and go on.
                if (ok) *ok = false;
                size_t skip = skipUnit;
                if (skipUnit == 0) {
                    // UTF-8 input: skip the whole malformed or unmappable character.
                    skip = 1;
                    while (skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) ++skip;
                }
                if (skip > srcLeft) skip = srcLeft;
                src += skip;
                srcLeft -= skip;
                if (out.size() - used < replacement.size() + 16) out.resize(out.size() * 2 + replacement.size() + 16);
                std::memcpy(out.data() + used, replacement.data(), replacement.size());
                used += replacement.size();
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        // Flush any shift state.
        for (;;) {
            char* dst = out.data() + used;
            size_t dstLeft = out.size() - used;
            size_t r = iconv(m_cd, nullptr, nullptr, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (r == static_cast<size_t>(-1) && errno == E2BIG) {
                out.resize(out.size() * 2 + 16);
                continue;
            }
            break;
        }
        out.resize(used);
        return out;
    }

private:
    iconv_t m_cd;
    std::mutex m_mutex;
};

// GB18030 is a superset of GBK and decodes every GBK byte pair; towards GBK we
// use CP936 so that a character outside GBK becomes '?' rather than a four-byte
// GB18030 sequence the rest of the program would misread.
Converter& GbkToUtf8Conv() { static Converter c("UTF-8", "GB18030"); return c; }
Converter& Utf8ToGbkConv() { static Converter c("CP936", "UTF-8"); return c; }
Converter& GbkToUtf16Conv() { static Converter c("UTF-16LE", "GB18030"); return c; }
Converter& Utf16ToGbkConv() { static Converter c("CP936", "UTF-16LE"); return c; }

const std::string_view kUtf8Replacement = "\xEF\xBF\xBD";
const char16_t kUtf16Replacement = u'\xFFFD';

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

std::u16string BytesToU16(const std::string& bytes) {
    std::u16string r(bytes.size() / 2, u'\0');
    std::memcpy(r.data(), bytes.data(), r.size() * 2);
    return r;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk, bool* ok) {
    if (IsAscii(gbk)) {
        if (ok) *ok = true;
        return std::string(gbk);
    }
    return GbkToUtf8Conv().Run(gbk.data(), gbk.size(), 1, kUtf8Replacement, ok);
}

std::string Utf8ToGbk(std::string_view utf8, bool* ok) {
    if (IsAscii(utf8)) {
        if (ok) *ok = true;
        return std::string(utf8);
    }
    return Utf8ToGbkConv().Run(utf8.data(), utf8.size(), 0, "?", ok);
}

std::u16string GbkToUtf16(std::string_view gbk, bool* ok) {
    std::string rep(2, '\0');
    std::memcpy(rep.data(), &kUtf16Replacement, 2);
    return BytesToU16(GbkToUtf16Conv().Run(gbk.data(), gbk.size(), 1, rep, ok));
}

std::string Utf16ToGbk(std::u16string_view utf16, bool* ok) {
    return Utf16ToGbkConv().Run(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2, 2, "?", ok);
}

std::u16string Utf8ToUtf16(std::string_view utf8, bool* ok) {
    static Converter conv("UTF-16LE", "UTF-8");
    std::string rep(2, '\0');
    std::memcpy(rep.data(), &kUtf16Replacement, 2);
    return BytesToU16(conv.Run(utf8.data(), utf8.size(), 0, rep, ok));
}

std::string Utf16ToUtf8(std::u16string_view utf16, bool* ok) {
    static Converter conv("UTF-8", "UTF-16LE");
    return conv.Run(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2, 2, kUtf8Replacement, ok);
}

bool IsValidGbk(std::string_view gbk) {
    // Every byte >= 0x80 must begin a two-byte character whose trail byte lies in
    // 0x40..0xFE except 0x7F, and the pair must convert.
    for (size_t i = 0; i < gbk.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(gbk[i]);
        if (c < 0x80) continue;
        if (c == 0x80 || c == 0xFF || i + 1 >= gbk.size()) return false;
        unsigned char t = static_cast<unsigned char>(gbk[i + 1]);
        if (t < 0x40 || t == 0x7F || t == 0xFF) return false;
        ++i;
    }
    bool ok = true;
    Utf8ToGbk(GbkToUtf8(gbk, &ok));
    return ok;
}

}  // namespace vx

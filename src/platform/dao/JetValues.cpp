/*
 * Turns text into numbers and back, rounds doubles into whole numbers, orders texts for the
 * collation and matches Like patterns. Texts are UTF-8 walked by byte offset: Utf8CharLen sizes
 * the character at an offset and DecodeAt steps past it, so the pattern compiler and the matcher
 * both move by whole characters. A LikePattern is compiled once into tokens by its constructor and
 * then only read, so one object can serve many values. The parsers report failure by a return
 * value or give 0, and raise nothing themselves.
 */
#include "platform/dao/JetValues.h"

#include "platform/base/CodePage.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vx::dao {
namespace {

// Reads the character at i and moves i past it; i must lie inside the text. The lead byte keeps
// its low bits and each further byte adds six: E4 B8 AD gives 4, then 0x138, then 0x4E2D. A stray
// byte is returned as its own value, so i still advances by one and a loop over damaged text ends.
char32_t DecodeAt(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = Utf8CharLen(s, i);
    char32_t cp;
    if (len == 1) {
        cp = c;
    } else {
        cp = c & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    i += len;
    return cp;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// The length comes from the lead byte and is then checked against the bytes that follow. A
// sequence cut off by the end of the text or lacking a continuation byte counts as 1, so a caller
// that advances by the result never runs past the end. The offset i must be below s.size().
int Utf8CharLen(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (i + len > s.size()) return 1;
    for (int k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return len;
}

int GbkCharWidth(std::string_view s, size_t i, int len) {
    return len == 1 ? 1 : static_cast<int>(vx::GbkWidthOfUtf8(s.substr(i, static_cast<size_t>(len))));
}

int GbkWidth(std::string_view s) { return static_cast<int>(vx::GbkWidthOfUtf8(s)); }

std::string IntegerToText(long long v) { return std::to_string(v); }

std::string NumberToText(double v) {
    if (std::isnan(v)) return "NaN";
    // Also catches negative zero, which would otherwise be printed as -0.
    if (v == 0) return "0";
    // Whole numbers below 1e15 are written in full; from there on the general form may take an
    // exponent, so 1e15 becomes 1E+15. Fractions are cut to 15 digits, which turns 0.1 + 0.2 into
    // 0.3.
    if (std::fabs(v) < 1e15 && v == std::floor(v)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", v);
    return buf;
}

// Walks blanks, sign, digits and exponent by index and converts only when the whole text has been
// used up, so value is untouched on failure. ".5" and "5." pass; ".", "1.2.3" and "12 34" fail.
bool ParseNumberText(std::string_view t, double& value) {
    size_t i = 0, n = t.size();
    while (i < n && (t[i] == ' ' || t[i] == '\t')) ++i;
    size_t start = i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    bool digits = false, point = false;
    while (i < n && ((t[i] >= '0' && t[i] <= '9') || (t[i] == '.' && !point))) {
        if (t[i] == '.') point = true; else digits = true;
        ++i;
    }
    if (!digits) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (t[j] == '+' || t[j] == '-')) ++j;
        if (j < n && t[j] >= '0' && t[j] <= '9') {
            while (j < n && t[j] >= '0' && t[j] <= '9') ++j;
            i = j;
        } else {
            // An exponent mark without digits spoils the whole text here, whereas ValOfText drops
            // the mark and keeps the number before it.
            return false;
        }
    }
    size_t end = i;
    while (i < n && (t[i] == ' ' || t[i] == '\t')) ++i;
    if (i != n) return false;
    std::string num(t.substr(start, end - start));
    value = std::strtod(num.c_str(), nullptr);
    return true;
}

double ValOfText(std::string_view t) {
    // A run of digits alone (a month "03", a code) is its whole number: read at once.
    if (!t.empty() && t.size() <= 15) {
        // Fifteen digits at most, so the sum cannot overflow and the double holds it exactly. Any
        // other character leaves the loop early and the full reading below starts afresh.
        long long whole = 0;
        size_t k = 0;
        for (; k < t.size() && t[k] >= '0' && t[k] <= '9'; ++k) whole = whole * 10 + (t[k] - '0');
        if (k == t.size()) return static_cast<double>(whole);
    }
    // Blanks, tabs and line feeds are skipped anywhere in the number.
    std::string s;
    for (char c : t)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
    size_t i = 0, n = s.size();
    if (n >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
        long long v = 0;
        for (i = 2; i < n; ++i) {
            int d;
            char c = s[i];
            if (c >= '0' && c <= '9') d = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else break;
            if (d >= base) break;
            // Tested before the multiplication: v is at most 2^40 here, so one more digit cannot
            // overflow 64 bits.
            if (v > (1LL << 40)) break;  // far beyond any width below
            v = v * base + d;
        }
        // Such a number is an Integer when it fits in 16 bits and a Long when it fits
        // in 32, both signed: &HFFFF is -1, &H8000 is -32768, &HFFFFFFFF is -1.
        if (v <= 0xFFFF) return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(v)));
        if (v <= 0xFFFFFFFFLL) return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
        return static_cast<double>(v);
    }
    std::string num;
    if (i < n && (s[i] == '+' || s[i] == '-')) num += s[i++];
    bool point = false, digits = false;
    while (i < n && ((s[i] >= '0' && s[i] <= '9') || (s[i] == '.' && !point))) {
        if (s[i] == '.') point = true; else digits = true;
        num += s[i++];
    }
    if (!digits) return 0;
    // A d marks an exponent just as e does and is rewritten as e for strtod: "1d3" gives 1000. The
    // mark is added only once a digit follows it, so "5e" gives 5.
    if (i < n && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string ex = "e";
        if (j < n && (s[j] == '+' || s[j] == '-')) ex += s[j++];
        if (j < n && s[j] >= '0' && s[j] <= '9') {
            while (j < n && s[j] >= '0' && s[j] <= '9') ex += s[j++];
            num += ex;
        }
    }
    return std::strtod(num.c_str(), nullptr);
}

long long RoundHalfEven(double v) {
    if (std::isnan(v)) return 0;
    double r = std::nearbyint(v);  // default rounding mode: half to even
    // 2^63 is exact as a double; every double below it converts without overflow.
    if (r >= 9223372036854775808.0) return INT64_MAX;
    // The lower end, -2^63, is itself a valid result, so only values strictly below it are
    // saturated.
    if (r < -9223372036854775808.0) return INT64_MIN;
    return static_cast<long long>(r);
}

bool RoundToWhole(double v, long long lo, long long hi, long long& out) {
    // NaN compares false with both bounds and would pass the range test below.
    if (std::isnan(v)) return false;
    double r = std::nearbyint(v);
    if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) return false;
    // When hi is INT64_MAX its double is 2^63, which the test above lets through; the cast below
    // would then be undefined. The range is applied after rounding: with hi at 32767, 32767.4 fits
    // and 32767.5 becomes 32768 and is refused.
    if (r >= 9223372036854775808.0 || r < -9223372036854775808.0) return false;
    long long n = static_cast<long long>(r);
    if (n < lo || n > hi) return false;
    out = n;
    return true;
}

int CompareJetText(const char* a, size_t alen, const char* b, size_t blen) {
    alen = WithoutTrailingBlanks(a, alen);
    blen = WithoutTrailingBlanks(b, blen);
    size_t n = alen < blen ? alen : blen;
    // The equal beginning eight bytes at a time (dates, codes and numbers of
    // one account or month share most of theirs); case is looked at only
    // from the first byte that differs.
    size_t i = 0;
    if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
        for (; i + 8 <= n; i += 8) {
            std::uint64_t x, y;
            __builtin_memcpy(&x, a + i, 8);
            __builtin_memcpy(&y, b + i, 8);
            if (x != y) {
                // The lowest differing bit of the little-endian word lies in the first differing
                // byte. "ABCDEFGH" against "ABCDEFgH" differs at bit 53, and 53 / 8 leads to byte
                // 6. The loop below goes on from there, since the difference may be one of case
                // only.
                i += static_cast<size_t>(__builtin_ctzll(x ^ y) / 8);
                break;
            }
        }
    }
    for (; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return x < y ? -1 : 1;
    }
    // Reached when the shorter text is a beginning of the longer one, or both are equal; the
    // shorter sorts first.
    return alen < blen ? -1 : alen > blen ? 1 : 0;
}

LikePattern::LikePattern(std::string_view p) {
    size_t i = 0;
    bool prefixOpen = true;
    while (i < p.size()) {
        char c = p[i];
        Token t;
        t.kind = Token::Literal;
        if (c == '*') {
            t.kind = Token::AnyRun;
            ++i;
        } else if (c == '?') {
            t.kind = Token::One;
            ++i;
        } else if (c == '#') {
            t.kind = Token::Digit;
            ++i;
        } else if (c == '[') {
            size_t close = p.find(']', i + 1);
            if (close == std::string_view::npos) {
                // An unclosed bracket stands for itself.
                t.ch = '[';
                ++i;
            } else {
                std::string_view body = p.substr(i + 1, close - i - 1);
                i = close + 1;
                size_t k = 0;
                if (!body.empty() && body[0] == '!' ) {
                    t.negated = true;
                    k = 1;
                }
                std::vector<char32_t> chars;
                while (k < body.size()) chars.push_back(DecodeAt(body, k));
                if (!t.negated && chars.size() == 1) {
                    // [*] [?] [#] [[]: a quoted single character.
                    t.kind = Token::Literal;
                    t.ch = chars[0];
                } else {
                    // A range needs a character on both sides of the hyphen, so in "[a-]" the
                    // hyphen stands for itself. "[]" becomes a set without ranges that matches
                    // nothing, and "[!]" one that matches any single character.
                    t.kind = Token::Set;
                    for (size_t m = 0; m < chars.size(); ++m) {
                        if (m + 2 < chars.size() && chars[m + 1] == '-') {
                            t.ranges.emplace_back(chars[m], chars[m + 2]);
                            m += 2;
                        } else {
                            t.ranges.emplace_back(chars[m], chars[m]);
                        }
                    }
                }
            }
        } else {
            t.ch = DecodeAt(p, i);
        }
        // The prefix grows only until the first token that is not a literal: "1001-*" gives the
        // prefix "1001-" and is not exact. A bracketed single character counts as a literal, so
        // "A[*]B" gives the prefix "A*B" and stays exact.
        if (t.kind != Token::Literal) {
            m_exact = false;
            prefixOpen = false;
        } else if (prefixOpen) {
            AppendUtf8(m_prefix, t.ch);
        }
        m_tokens.push_back(std::move(t));
    }
}

bool LikePattern::InSet(const Token& t, char32_t c) const {
    // The character is tried as written, in upper case and in lower case, so 'Q' lies in [a-z].
    // Negation is applied after all three, hence [!a-c] refuses 'B' as well as 'b'.
    char32_t alts[3] = {c, FoldAscii(c), (c >= 'A' && c <= 'Z') ? c + 32 : c};
    bool in = false;
    for (char32_t a : alts)
        for (auto& r : t.ranges)
            if (a >= r.first && a <= r.second) in = true;
    return in != t.negated;
}

// Matches greedily and remembers only the latest * and the place in the value where its run ends.
// On a mismatch that run grows by one character and matching resumes behind the *. With "*ab" and
// "aab", the b fails at the second a, the run becomes "a", and "ab" then matches.
bool LikePattern::MatchFrom(std::string_view v) const {
    size_t ti = 0, vi = 0;
    size_t starT = std::string_view::npos, starV = 0;
    while (vi < v.size()) {
        if (ti < m_tokens.size()) {
            const Token& t = m_tokens[ti];
            if (t.kind == Token::AnyRun) {
                starT = ti++;
                starV = vi;
                continue;
            }
            size_t next = vi;
            char32_t c = DecodeAt(v, next);
            bool ok = false;
            switch (t.kind) {
            case Token::Literal: ok = FoldAscii(c) == FoldAscii(t.ch); break;
            case Token::One: ok = true; break;
            case Token::Digit: ok = c >= '0' && c <= '9'; break;
            case Token::Set: ok = InSet(t, c); break;
            default: break;
            }
            if (ok) {
                ++ti;
                vi = next;
                continue;
            }
        }
        if (starT == std::string_view::npos) return false;
        ti = starT + 1;
        // Called only to move starV one character on; the decoded character is not needed.
        DecodeAt(v, starV);
        vi = starV;
    }
    while (ti < m_tokens.size() && m_tokens[ti].kind == Token::AnyRun) ++ti;
    return ti == m_tokens.size();
}

// The value is tried without its trailing blanks first and then, if it had some, with them. The
// second attempt is needed for patterns that use the blanks up: "A?" fails on "A" but matches "A
// ".
bool LikePattern::Matches(std::string_view v) const {
    size_t n = v.size();
    while (n > 0 && v[n - 1] == ' ') --n;
    if (MatchFrom(v.substr(0, n))) return true;
    return n != v.size() && MatchFrom(v);
}

}  // namespace vx::dao

#pragma once
// Value rules of the Jet dialect that both the translator and the engine
// binding need: text widths counted in GBK bytes, number <-> text conversions
// as the Jet expression service does them, and the Like pattern matcher.
// Texts handled here are UTF-8 (the storage form); widths are GBK bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::dao {

// True when every byte is below 0x80 (eight bytes at a time).
inline bool IsAsciiText(const char* p, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        __builtin_memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ULL) return false;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

// Width of a UTF-8 text in GBK bytes: one byte for ASCII, two for any other character.
int GbkWidth(std::string_view utf8);
// Bytes in code page 936 of the one character of len UTF-8 bytes at i (a
// character the code page lacks, or one beyond its plane, is one "?").
int GbkCharWidth(std::string_view utf8, size_t i, int len);

// Byte length of the UTF-8 character starting at s[i] (1 for a stray byte).
int Utf8CharLen(std::string_view s, size_t i);

// The length of s[0, n) without the blanks that end it, eight bytes at a time: a
// CHAR(200) value of a few characters is mostly blanks, and the collation meets
// such values at every step of an index search, the rows of a query at every
// text column.
inline size_t WithoutTrailingBlanks(const char* s, size_t n) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    if (n == 0 || s[n - 1] != ' ') return n;  // a full CHAR value, a date, a number text
    while (n >= 8) {
        std::uint64_t w;
        __builtin_memcpy(&w, s + n - 8, 8);
        if (w == kBlanks) {
            n -= 8;
            continue;
        }
        // On a little-endian machine the last bytes of the text are the word's highest.
        if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
            return n - static_cast<size_t>(__builtin_clzll(w ^ kBlanks) / 8);
        break;
    }
    while (n > 0 && s[n - 1] == ' ') --n;
    return n;
}

// A number written as the engine writes it when it turns a number into text:
// integers without decimals, doubles with up to 15 significant digits.
std::string NumberToText(double value);
std::string IntegerToText(long long value);

// Strict numeric text: optional blanks, sign, digits with at most one point,
// optional exponent, optional blanks. False for anything else (the empty text too).
bool ParseNumberText(std::string_view text, double& value);

// Val(): reads the longest number at the start of the text, blanks anywhere
// ignored, &H and &O prefixes understood; 0 when there is none.
double ValOfText(std::string_view text);

// Rounds half to even, as the engine does when it stores a double into an integer
// field. Saturates: NaN gives 0, a value beyond the 64-bit range its nearest end.
long long RoundHalfEven(double value);

// Rounds half to even into [lo, hi]; false (out untouched) when the value, NaN
// included, does not fit. Every conversion of a double into a whole number of
// the dialect goes through here, so that none is undefined.
bool RoundToWhole(double value, long long lo, long long hi, long long& out);

// The range of a Long (32 bits), the whole numbers of CLng, Mod and \.
constexpr long long kLongMin = -2147483648LL;
constexpr long long kLongMax = 2147483647LL;

// Compiled Like pattern: * any run, ? one character, # one digit,
// [abc] [a-z] [!abc] one character of (not of) a set; ASCII case ignored.
class LikePattern {
public:
    explicit LikePattern(std::string_view utf8Pattern);
    // Matches the whole value; trailing blanks of the value are optional.
    bool Matches(std::string_view utf8Value) const;
    // The literal text before the first wildcard; `exact` when the pattern has none.
    const std::string& LiteralPrefix(bool& exact) const { exact = m_exact; return m_prefix; }

private:
    struct Token {
        enum Kind : std::uint8_t { Literal, AnyRun, One, Digit, Set } kind = Literal;
        bool negated = false;
        char32_t ch = 0;
        std::vector<std::pair<char32_t, char32_t>> ranges;
    };
    bool MatchFrom(std::string_view value) const;
    bool InSet(const Token& t, char32_t c) const;
    std::vector<Token> m_tokens;
    std::string m_prefix;
    bool m_exact = true;
};

// Folds ASCII letters to upper case (other characters unchanged).
inline char32_t FoldAscii(char32_t c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

// Compares two UTF-8 texts ignoring ASCII case and trailing blanks (the text collation).
int CompareJetText(const char* a, size_t alen, const char* b, size_t blen);

}  // namespace vx::dao

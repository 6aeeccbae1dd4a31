#include "core/util/NumberFormat.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/util/TextHelpers.h"
#include "platform/base/DecimalRounding.h"

namespace {

// The value written as "%.*lf" writes it in the C locale (a negative
// precision means six, as printf has it).
std::string Fixed(double value, int precision) {
    if (precision < 0) precision = 6;
    if (precision > 1100) precision = 1100;  // a double has no more decimals than this
    // Most values fit a small buffer; the largest need 309 digits and the decimals.
    char small[64];
    auto [end, ec] = std::to_chars(small, small + sizeof small, value, std::chars_format::fixed, precision);
    if (ec == std::errc()) return std::string(small, end);
    std::string buf(static_cast<size_t>(precision) + 330, '\0');
    auto [bigEnd, bigEc] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, precision);
    if (bigEc != std::errc()) return "0";
    buf.resize(static_cast<size_t>(bigEnd - buf.data()));
    return buf;
}

// "%*s": right-aligned in the width, left-aligned for a negative width.
std::string Pad(const std::string& s, int width) {
    size_t w = static_cast<size_t>(width < 0 ? -static_cast<long long>(width) : width);
    if (s.size() >= w) return s;
    std::string blanks(w - s.size(), ' ');
    return width < 0 ? s + blanks : blanks + s;
}

// "%lf" over a text known to be a number text; false when nothing is read.
bool ReadDouble(const std::string& s, double& value) {
    const char* first = s.data();
    const char* last = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // Beyond a double: infinity when a digit before the point is not 0, else zero.
        bool negative = s[0] == '-';
        size_t start = negative ? 1 : 0;
        size_t bigDigit = s.find_first_of("123456789", start);
        bool huge = bigDigit != std::string::npos && bigDigit < s.find('.');
        value = huge ? HUGE_VAL : 0.0;
        if (negative) value = -value;
        return true;
    }
    return ec == std::errc() && ptr != first;
}

// "%d": optional white space, an optional sign and digits; the value is held
// to the int range. False when no digit is read.
bool ReadInt(const std::string& s, int& value) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '\v' || s[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    long long v = 0;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        if (v <= static_cast<long long>(INT_MAX) + 1) v = v * 10 + (s[i] - '0');
        ++i;
        ++digits;
    }
    if (digits == 0) return false;
    if (negative) v = -v;
    value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    return true;
}

constexpr std::uint64_t kPowersOfTen[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// Writes the units as "%.*lf" writes the number they stand for (no sign);
// the buffer takes 24 bytes. Returns the end and sets the integer digits.
template <int Decimals>
char* WriteUnitsOf(char* p, std::uint64_t units, int& intDigits) {
    constexpr std::uint64_t scale = kPowersOfTen[Decimals];
    char* const first = p;
    p = std::to_chars(p, p + 24, units / scale).ptr;
    intDigits = static_cast<int>(p - first);
    if constexpr (Decimals > 0) {
        *p++ = '.';
        std::uint64_t rest = units % scale;
        for (int i = Decimals - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        p += Decimals;
    }
    return p;
}

char* WriteUnits(char* p, std::uint64_t units, int decimals, int& intDigits) {
    switch (decimals) {
        case 0: return WriteUnitsOf<0>(p, units, intDigits);
        case 1: return WriteUnitsOf<1>(p, units, intDigits);
        case 2: return WriteUnitsOf<2>(p, units, intDigits);
        case 3: return WriteUnitsOf<3>(p, units, intDigits);
        case 4: return WriteUnitsOf<4>(p, units, intDigits);
        case 5: return WriteUnitsOf<5>(p, units, intDigits);
        default: return WriteUnitsOf<6>(p, units, intDigits);
    }
}

// The last steps of the padded form: asterisks when the digits do not fit,
// no separators when they would not fit, else separators every three
// integer digits; right-aligned in the width (0: no padding).
CString LayOutDigits(const char* digits, int count, int intDigits, bool negative, int width) {
    const int length = count + (negative ? 1 : 0);
    if (width > 0 && length > width) return CString(std::string(static_cast<size_t>(width), '*'));
    const int separators = (intDigits - 1) / 3;
    std::string text;
    if (width > 0 && length + separators > width) {
        text = Pad(std::string(digits, static_cast<size_t>(count)), width);
        if (negative) text[text.size() - static_cast<size_t>(count) - 1] = '-';
        return CString(std::move(text));
    }
    const int total = length + separators;
    text.reserve(static_cast<size_t>(width > total ? width : total));
    if (width > total) text.assign(static_cast<size_t>(width - total), ' ');
    if (negative) text += '-';
    for (int i = 0; i < count; ++i) {
        if (i > 0 && i < intDigits && (intDigits - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return CString(std::move(text));
}

}  // namespace

CString FormatNumberPadded(double value, int width, int minDec, int maxDec, bool showZero) {
    if (showZero && std::fabs(value) < kZeroTolerance) {
        // The value itself with minDec decimals; a minus sign before nothing
        // but zeros is dropped, so a zero never shows as "-0.00".
        std::string zero = Fixed(value, minDec);
        if (zero[0] == '-' && zero.find_first_of("123456789") == std::string::npos) zero.erase(0, 1);
        return CString(width == 0 ? zero : Pad(zero, width));
    }
    if (width < 0) width = -width;
    if (minDec < 0) minDec = 0;
    const int precision = maxDec > minDec ? maxDec : minDec;

    // Up to six decimals the text is written from the rounded units, without
    // a string; a non-zero text then never lies within the zero tolerance.
    std::uint64_t units = 0;
    if (precision <= 6 && vx::RoundedUnits(value, precision, units)) {
        if (units == 0) return CString(Pad("", width));
        char buf[32];
        int intDigits = 0;
        const char* end = WriteUnits(buf, units, precision, intDigits);
        if (precision > 0) {
            int decimals = precision;
            while (decimals > minDec && end[-1] == '0') {
                --end;
                --decimals;
            }
            if (end[-1] == '.') --end;
        }
        return LayOutDigits(buf, static_cast<int>(end - buf), intDigits, value < 0, width);
    }

    if (!std::isfinite(value)) return CString(Pad("", width));
    std::string digits = vx::RoundedFixed(value, precision);
    const bool negative = digits[0] == '-';
    if (negative) digits.erase(0, 1);
    double shown = 0.0;
    if (!ReadDouble(digits, shown) || SignOf(shown) == 0) return CString(Pad("", width));
    size_t point = digits.find('.');
    const int intDigits = static_cast<int>(point == std::string::npos ? digits.size() : point);
    if (point != std::string::npos) {
        while (static_cast<int>(digits.size() - point - 1) > minDec && digits.back() == '0') digits.pop_back();
        if (digits.back() == '.') digits.pop_back();
    }
    return LayOutDigits(digits.data(), static_cast<int>(digits.size()), intDigits, negative, width);
}

CString FormatNumber(double value, int width, int minDec, int maxDec, bool showZero, const CString& prefix) {
    CString text = FormatNumberPadded(value, width, minDec, maxDec, showZero);
    if (prefix.IsEmpty()) return text;
    CString trimmed = TrimChars(text, " \n\t\r\n");
    return trimmed.IsEmpty() ? text : prefix + trimmed;
}

CString FormatInteger(int value, int width, int minDec, int maxDec, bool showZero, const CString& prefix) {
    return FormatNumber(static_cast<double>(value), width, minDec, maxDec, showZero, prefix);
}

CString FormatPlainNumber(double value) {
    // FormatNumber(value, 0, 0, 6, false) without its separators, in one pass:
    // the millionths rounded once, their decimals without trailing zeros.
    if (!std::isfinite(value)) return CString();  // the general form shows nothing either
    char buf[32];
    std::uint64_t micros = 0;
    if (vx::RoundedUnits(value, 6, micros)) {
        if (micros == 0) return CString();
        char* p = buf;
        if (value < 0) *p++ = '-';
        p = std::to_chars(p, buf + sizeof buf, micros / 1000000).ptr;
        std::uint32_t decimals = static_cast<std::uint32_t>(micros % 1000000);
        if (decimals != 0) {
            *p++ = '.';
            int count = 6;
            while (decimals % 10 == 0) {
                decimals /= 10;
                --count;
            }
            for (int i = count - 1; i >= 0; --i) {
                p[i] = static_cast<char>('0' + decimals % 10);
                decimals /= 10;
            }
            p += count;
        }
        return CString(buf, static_cast<int>(p - buf));
    }
    // Beyond 64-bit millionths: the rounded text, trailing zeros dropped.
    std::string text = vx::RoundedFixed(value, 6);
    while (text.back() == '0') text.pop_back();  // stops at the point at the latest
    if (text.back() == '.') text.pop_back();
    return CString(std::move(text));
}

double RoundDouble(double value, int n) { return vx::RoundedValue(value, n); }

CString FixedText(double value, int n) { return CString(vx::RoundedFixed(value, n)); }

bool IsNumberText(const CString& text, int maxInt, int maxDec) {
    std::string s = text.str();
    if (s.find('-', 1) != std::string::npos) return false;
    if (!s.empty() && s[0] == '-') s.erase(0, 1);
    size_t point = s.find('.');
    if (point != std::string::npos && maxDec == 0) return false;
    std::string intPart = s.substr(0, point);
    std::string decPart = point == std::string::npos ? std::string() : s.substr(point + 1);
    for (const std::string* part : {&intPart, &decPart})
        for (char c : *part)
            if (c < '0' || c > '9') return false;
    size_t firstNonZero = intPart.find_first_not_of('0');
    size_t intCount = firstNonZero == std::string::npos ? 0 : intPart.size() - firstNonZero;
    if (maxInt > 0 && intCount > static_cast<size_t>(maxInt)) return false;
    size_t lastNonZero = decPart.find_last_not_of('0');
    size_t decCount = lastNonZero == std::string::npos ? 0 : lastNonZero + 1;
    if (maxDec > 0 && decCount > static_cast<size_t>(maxDec)) return false;
    return true;
}

double TextToDouble(const CString& text) {
    if (!IsNumberText(text, 0, -1)) return 0.0;
    double value = 0.0;
    return ReadDouble(text.str(), value) ? value : 0.0;
}

int TextToInt(const CString& text, int valueIfBlank) {
    if (TrimChars(text, " \n\t\r\n").IsEmpty()) return valueIfBlank;
    if (!IsNumberText(text, 0, -1)) return 0;
    int value = 0;
    return ReadInt(text.str(), value) ? value : 0;
}

int TextToLong(const CString& text, int valueIfBlank) { return TextToInt(text, valueIfBlank); }

int SignOf(double x) {
    if (x > kZeroTolerance) return 1;
    if (x >= -kZeroTolerance) return 0;
    return -1;
}

int Sign(int x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }
double AbsDouble(double x) { return x < 0 ? -x : x; }
int AbsInt(int x) { return x < 0 ? -x : x; }
int MinInt(int a, int b) { return a < b ? a : b; }
int MaxInt(int a, int b) { return a > b ? a : b; }

bool FormatZeroPadded(int value, CString& text, int width, bool zeroAllowed) {
    if (!zeroAllowed && value == 0) {
        text.Empty();
        return false;
    }
    if (width < 0) width = 0;
    long long magnitude = value;
    if (magnitude < 0) magnitude = -magnitude;
    std::string digits = std::to_string(magnitude);
    bool ok = value >= 0;
    if (static_cast<int>(digits.size()) > width) {
        digits = digits.substr(digits.size() - static_cast<size_t>(width));
        ok = false;
    } else {
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    }
    text = digits;
    return ok;
}

bool RepadNumberText(CString& text, int width, bool zeroAllowed) {
    int value = 0;
    if (!ReadInt(text.str(), value)) value = 0;
    return FormatZeroPadded(value, text, width, zeroAllowed);
}

CString ZeroPadded(int value, int width) {
    CString text;
    FormatZeroPadded(value, text, width, true);
    return text;
}

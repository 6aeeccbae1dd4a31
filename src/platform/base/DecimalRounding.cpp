#include "platform/base/DecimalRounding.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace vx {
namespace {

// Note 2: the shift away from zero that absorbs binary forms just below a half.
constexpr double kBias = 1e-10;

constexpr std::uint64_t kPowersOfTen[19] = {1ULL,
                                             10ULL,
                                             100ULL,
                                             1000ULL,
                                             10000ULL,
                                             100000ULL,
                                             1000000ULL,
                                             10000000ULL,
                                             100000000ULL,
                                             1000000000ULL,
                                             10000000000ULL,
                                             100000000000ULL,
                                             1000000000000ULL,
                                             10000000000000ULL,
                                             100000000000000ULL,
                                             1000000000000000ULL,
                                             10000000000000000ULL,
                                             100000000000000000ULL,
                                             1000000000000000000ULL};

// The shortest text of |value| moved away from zero (note 1), split at its
// point. A finite double's text has at most 309 integer digits; moved, its
// magnitude is at least about 1e-10, so its decimals are few.
struct Shortest {
    char text[400];
    const char* intEnd = nullptr;   // the integer digits are [text, intEnd)
    const char* decimals = nullptr;  // the decimals are [decimals, end)
    const char* end = nullptr;

    explicit Shortest(double value) {
        const auto [last, ec] = std::to_chars(text, text + sizeof text, std::fabs(value) + kBias, std::chars_format::fixed);
        end = ec == std::errc() ? last : text;
        intEnd = static_cast<const char*>(std::memchr(text, '.', static_cast<size_t>(end - text)));
        if (!intEnd) intEnd = end;
        decimals = intEnd == end ? end : intEnd + 1;
    }
    int DecimalCount() const { return static_cast<int>(end - decimals); }
    // Whether the first decimal dropped at n decimals makes a half or more.
    bool RoundsUp(int n) const { return DecimalCount() > n && decimals[n] >= '5'; }
};

}  // namespace

bool RoundedUnits(double value, int decimals, std::uint64_t& units) {
    if (!std::isfinite(value) || decimals < 0 || decimals > 18) return false;
    // Below 1e19 units, so that one more still fits 64 bits.
    if (std::fabs(value) + kBias >= 1e19 / static_cast<double>(kPowersOfTen[decimals])) return false;
    const Shortest s(value);
    std::uint64_t u = 0;
    for (const char* p = s.text; p < s.intEnd; ++p) u = u * 10 + static_cast<std::uint64_t>(*p - '0');
    u *= kPowersOfTen[decimals];
    const int count = s.DecimalCount();
    for (int i = 0; i < decimals && i < count; ++i)
        u += static_cast<std::uint64_t>(s.decimals[i] - '0') * kPowersOfTen[decimals - 1 - i];
    if (s.RoundsUp(decimals)) ++u;
    units = u;
    return true;
}

std::string RoundedFixed(double value, int decimals) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (decimals < 0) decimals = 0;
    if (decimals > 340) decimals = 340;
    const Shortest s(value);
    // The digits without the point, cut or filled to the decimals, then rounded.
    std::string digits(s.text, s.intEnd);
    const int count = s.DecimalCount();
    digits.append(s.decimals, s.decimals + (count < decimals ? count : decimals));
    if (count < decimals) digits.append(static_cast<size_t>(decimals - count), '0');
    if (s.RoundsUp(decimals)) {
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) digits.insert(digits.begin(), '1');
        else ++digits[i - 1];
    }
    std::string text;
    text.reserve(digits.size() + 2);
    // Note 3: no minus sign before a text of zeros.
    if (value < 0 && digits.find_first_not_of('0') != std::string::npos) text += '-';
    const size_t integers = digits.size() - static_cast<size_t>(decimals);
    text.append(digits, 0, integers);
    if (decimals > 0) {
        text += '.';
        text.append(digits, integers, std::string::npos);
    }
    return text;
}

double RoundedValue(double value, int decimals) {
    if (decimals < 0 || !std::isfinite(value)) return value;
    std::uint64_t units = 0;
    if (RoundedUnits(value, decimals, units) && units <= (std::uint64_t{1} << 53)) {
        if (units == 0) return 0.0;
        // Both exact doubles, so the one division gives the double nearest to the decimal.
        const double magnitude = static_cast<double>(units) / static_cast<double>(kPowersOfTen[decimals]);
        return value < 0 ? -magnitude : magnitude;
    }
    const std::string text = RoundedFixed(value, decimals);
    double result = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), result, std::chars_format::fixed);
    return ec == std::errc() ? result : value;
}

}  // namespace vx

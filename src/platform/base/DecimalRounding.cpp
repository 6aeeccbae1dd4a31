#include "platform/base/DecimalRounding.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace vx {
namespace {

using rounding::kBias;
using rounding::kPowersOfTen;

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

using U128 = unsigned __int128;
using I128 = __int128;

// A finite double as the decimal of its shortest text: digits * 10^exponent,
// with at most 17 digits.
struct ShortestDecimal {
    std::uint64_t digits = 0;
    int exponent = 0;

    explicit ShortestDecimal(double value) {
        char text[40];
        const auto [last, ec] = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific);
        if (ec != std::errc()) return;
        const char* p = text;
        int count = 0;
        for (; p < last && *p != 'e'; ++p) {
            if (*p == '.') continue;
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
            ++count;
        }
        int power = 0;
        if (p < last) std::from_chars(p + (p[1] == '+' ? 2 : 1), last, power);
        exponent = power - (count - 1);
    }
};

// 10^n for n from 0 to 38, the powers below 2^128.
U128 PowerOfTen(int n) {
    U128 power = 1;
    for (int i = 0; i < n; ++i) power *= 10;
    return power;
}

}  // namespace

bool RoundedProductUnits(double a, double b, double divisor, int decimals, std::uint64_t& units, bool& negative) {
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(divisor) || divisor == 0.0 || decimals < 0 ||
        decimals > 18)
        return false;
    const ShortestDecimal x(a), y(b), d(divisor);
    // a * b / divisor = (x * y / d) * 10^scale units of the last decimal; the
    // digits' product is below 10^34 and d's digits below 10^17.
    const U128 limit = static_cast<U128>(kPowersOfTen[18]) * 10;  // 1e19 units
    const U128 product = static_cast<U128>(x.digits) * y.digits;
    U128 whole = product / d.digits, rest = product % d.digits;
    const int scale = x.exponent + y.exponent - d.exponent + decimals;
    if (scale >= 0) {
        // Long division on, a decimal at a time: the rest stays below d's digits.
        for (int i = 0; i < scale; ++i) {
            if (whole >= limit) return false;
            rest *= 10;
            whole = whole * 10 + rest / d.digits;
            rest %= d.digits;
        }
        if (2 * rest >= d.digits) ++whole;
    } else {
        // The quotient's dropped digits decide alone: with `whole` and the half
        // both whole numbers of the dropped unit, whole + rest / d reaches the
        // half exactly when the dropped digits of whole do.
        const int dropped = -scale;
        if (dropped > 38) {
            whole = 0;  // below 10^34, under half of 10^39
        } else {
            const U128 unit = PowerOfTen(dropped);
            const U128 kept = whole / unit, tail = whole % unit;
            whole = kept + (tail >= unit / 2 ? 1 : 0);
        }
    }
    if (whole >= limit) return false;
    units = static_cast<std::uint64_t>(whole);
    negative = units != 0 && ((a < 0) != (b < 0)) != (divisor < 0);
    return true;
}

double RoundedProduct(double a, double b, int decimals, double divisor) {
    std::uint64_t units = 0;
    bool negative = false;
    if (!RoundedProductUnits(a, b, divisor, decimals, units, negative))
        return RoundedValue(a * b / divisor, decimals);
    // The decimal read back as the double nearest to it.
    const std::uint64_t scale = kPowersOfTen[decimals];
    double magnitude = 0.0;
    if (units <= (std::uint64_t{1} << 53)) {
        // Both exact doubles, so the one division gives the double nearest to the decimal.
        magnitude = static_cast<double>(units) / static_cast<double>(scale);
    } else {
        char text[48];
        char* p = std::to_chars(text, text + sizeof text, units / scale).ptr;
        if (decimals > 0) *p++ = '.';
        std::uint64_t tail = units % scale;
        for (int i = decimals - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + tail % 10);
            tail /= 10;
        }
        p += decimals;
        std::from_chars(text, p, magnitude, std::chars_format::fixed);
    }
    return negative ? -magnitude : magnitude;
}

std::uint64_t rounding::UnitsNearAHalf(std::uint64_t mantissa, int shift, int decimals) {
    // Positions are in quarters of 2^-shift of a unit of the last decimal, from
    // `whole`, the unit below the value: the value lies at `at`, a unit is
    // `unit` long, and the decimals that read back as the same double lie
    // within half an ulp of it, from `low` to `high`; the half between the
    // whole units lies there too.
    //
    // The ends themselves, and the narrower gap below a power of two, decide
    // nothing here. An end is a binary fraction of shift + 1 decimals, and the
    // ulp between the ends holds a decimal of at most shift decimals inside.
    // Within half an ulp of a power of two, no decimal of at most 19 decimals
    // (the text has one more than the 18 kept at most) is shorter than the
    // power itself.
    const std::uint64_t scale = kPowersOfTen[decimals];
    const U128 product = static_cast<U128>(mantissa) * scale;
    const std::uint64_t whole = static_cast<std::uint64_t>(product >> shift);
    const int quarterShift = shift + 2;
    const I128 unit = static_cast<I128>(1) << quarterShift;
    const I128 at = static_cast<I128>(product - (static_cast<U128>(whole) << shift)) << 2;
    const I128 low = at - 2 * static_cast<I128>(scale), high = at + 2 * static_cast<I128>(scale);

    // The whole units from whole + first to whole + last read back as the value.
    const std::int64_t first = static_cast<std::int64_t>(-((-low) >> quarterShift));  // rounded up
    const std::int64_t last = static_cast<std::int64_t>(high >> quarterShift);        // rounded down
    if (first <= last) {
        // The text has no more decimals than are kept, so it is the units: of
        // those that read back, the ones with the fewest decimals (from a to b
        // in steps of 10^dropped units), of them the nearest.
        std::uint64_t a = whole + static_cast<std::uint64_t>(first), b = whole + static_cast<std::uint64_t>(last);
        int dropped = 0;
        while (dropped < decimals && (a + 9) / 10 <= b / 10) {
            a = (a + 9) / 10;
            b /= 10;
            ++dropped;
        }
        if (a == b) return a * kPowersOfTen[dropped];
        // Two or more steps within an ulp: a step is then at most scale units
        // of 2^-shift long, and these products fit. An exact tie goes to the
        // even last digit.
        const std::uint64_t step = kPowersOfTen[dropped];
        const std::uint64_t under = whole / step;
        const U128 twicePast = ((static_cast<U128>(whole - under * step) << shift) + static_cast<U128>(at >> 2)) << 1;
        const U128 stepLength = static_cast<U128>(step) << shift;
        std::uint64_t nearest = under;
        if (twicePast > stepLength || (twicePast == stepLength && (under & 1) != 0)) ++nearest;
        if (nearest < a) nearest = a;
        if (nearest > b) nearest = b;
        return nearest * step;
    }
    // No whole unit reads back as the value, but the half between its whole
    // units does (it is why the value came here): the text has one decimal
    // more, the tenth nearest the value (four tenths read back too when the
    // value lies nearer them than five). So it rounds up beyond 0.45 units,
    // which no double is exactly.
    return whole + (20 * at > 9 * unit ? 1 : 0);
}

bool rounding::UnitsFromShortestText(double value, int decimals, std::uint64_t& units) {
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
    std::uint64_t units = 0;
    if (RoundedUnits(value, decimals, units)) {
        // A sign, 20 digits, the point, and 18 decimals: the units' digits
        // with the point put in (and a 0 before it when they are fewer).
        char buf[48];
        char* p = buf;
        // Note 3: no minus sign before a text of zeros.
        if (value < 0 && units != 0) *p++ = '-';
        const std::uint64_t scale = kPowersOfTen[decimals];
        p = std::to_chars(p, buf + sizeof buf, units / scale).ptr;
        if (decimals > 0) {
            *p++ = '.';
            std::uint64_t rest = units % scale;
            for (int i = decimals - 1; i >= 0; --i) {
                p[i] = static_cast<char>('0' + rest % 10);
                rest /= 10;
            }
            p += decimals;
        }
        return std::string(buf, p);
    }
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

#include "core/util/NumberFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

std::string Printf(const char* format, ...) {
    char buf[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

// The decimal a double reads as, moved by 1e-10 away from zero, rounded to
// `precision` decimals, halves away from zero: found here apart from the
// program's way, with printf's "%.*e" and strtod (the fewest significant
// digits that read back as the same double), then rounded digit by digit.
// The text has a point and its decimals, and no sign.
std::string DecimallyRounded(double value, int precision) {
    const double moved = std::fabs(value) + 1e-10;
    if (moved >= 9007199254740992.0) {  // from 2^53 on every double is a whole number, written whole
        std::string whole = Printf("%.0f", moved);
        return precision > 0 ? whole + "." + std::string(static_cast<size_t>(precision), '0') : whole;
    }
    char buf[64];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, moved);
        if (std::strtod(buf, nullptr) == moved) break;
    }
    const std::string scientific = buf;
    const size_t e = scientific.find('e');
    std::string mantissa = scientific.substr(0, e);
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    const int integers = std::atoi(scientific.c_str() + e + 1) + 1;  // digits before the point
    std::string whole, decimals;
    if (integers <= 0) {
        whole = "0";
        decimals = std::string(static_cast<size_t>(-integers), '0') + mantissa;
    } else if (integers >= static_cast<int>(mantissa.size())) {
        whole = mantissa + std::string(static_cast<size_t>(integers) - mantissa.size(), '0');
    } else {
        whole = mantissa.substr(0, static_cast<size_t>(integers));
        decimals = mantissa.substr(static_cast<size_t>(integers));
    }
    decimals.resize(static_cast<size_t>(precision) + 1, '0');
    std::string kept = whole + decimals.substr(0, static_cast<size_t>(precision));
    if (decimals[static_cast<size_t>(precision)] >= '5') {
        size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0) kept.insert(kept.begin(), '1');
        else ++kept[i - 1];
    }
    const size_t point = kept.size() - static_cast<size_t>(precision);
    return precision > 0 ? kept.substr(0, point) + "." + kept.substr(point) : kept;
}

// The padded form step by step as the program has always laid it out, the
// figure rounded as above; only the minus sign before a shown zero is left out.
std::string PaddedByDecimals(double value, int width, int minDec, int maxDec, bool showZero) {
    if (showZero && std::fabs(value) < 1e-7) {
        std::string zero = Printf("%.*lf", minDec, value);
        if (zero[0] == '-' && zero.find_first_of("123456789") == std::string::npos) zero.erase(0, 1);
        return Printf("%*s", width, zero.c_str());
    }
    if (width < 0) width = -width;
    if (minDec < 0) minDec = 0;
    const int precision = maxDec > minDec ? maxDec : minDec;
    std::string digits = DecimallyRounded(value, precision);
    if (std::strtod(digits.c_str(), nullptr) <= 1e-7) return Printf("%*s", width, "");
    const bool negative = value < 0;
    const size_t point = digits.find('.');
    const int intDigits = static_cast<int>(point == std::string::npos ? digits.size() : point);
    if (point != std::string::npos) {
        while (static_cast<int>(digits.size() - point - 1) > minDec && digits.back() == '0') digits.pop_back();
        if (digits.back() == '.') digits.pop_back();
    }
    const int length = static_cast<int>(digits.size()) + (negative ? 1 : 0);
    if (width > 0 && length > width) return std::string(static_cast<size_t>(width), '*');
    if (width > 0 && length + (intDigits - 1) / 3 > width) {
        std::string text = Printf("%*s", width, digits.c_str());
        if (negative) text[text.size() - digits.size() - 1] = '-';
        return text;
    }
    std::string text = negative ? "-" : "";
    for (int i = 0; i < static_cast<int>(digits.size()); ++i) {
        if (i > 0 && i < intDigits && (intDigits - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return Printf("%*s", width, text.c_str());
}

}  // namespace

TEST(FormatNumberPadded, ZeroDisplay) {
    EXPECT_EQ(FormatNumberPadded(0, 10, 2, 2, false), Blanks(10));
    EXPECT_EQ(FormatNumberPadded(0, 10, 2, 2, true), Blanks(6) + "0.00");
    EXPECT_EQ(FormatNumberPadded(0, 0, 0, 2, true), "0");
    EXPECT_EQ(FormatNumberPadded(0, 0, 2, 2, false), "");
    // Not within the tolerance of zero, but rounds to zero: blanks even with zero shown.
    EXPECT_EQ(FormatNumberPadded(0.004, 10, 2, 2, true), Blanks(10));
    EXPECT_EQ(FormatNumberPadded(-0.004, 0, 2, 2, true), "");
    // A negative zero within the tolerance never shows a minus sign.
    EXPECT_EQ(FormatNumberPadded(-5e-8, 6, 2, 2, true), "  0.00");
    // The value itself is printed, so enough decimals show what is there.
    EXPECT_EQ(FormatNumberPadded(5e-8, 0, 8, 8, true), "0.00000005");
    EXPECT_EQ(FormatNumberPadded(-5e-8, 12, 8, 8, true), " -0.00000005");
}

TEST(FormatNumberPadded, SeparatorsPaddingAndStars) {
    struct Case { double value; int width; int minDec; int maxDec; const char* text; };
    const Case cases[] = {
        {123456.78, 9, 2, 2, "123456.78"},      // no room for the separator
        {123456.78, 10, 2, 2, "123,456.78"},
        {123456.78, 12, 2, 2, "  123,456.78"},
        {123456.78, 8, 2, 2, "********"},
        {-123456.78, 10, 2, 2, "-123456.78"},
        {-123456.78, 11, 2, 2, "-123,456.78"},
        {-123456.78, 9, 2, 2, "*********"},
        {-12.5, 8, 2, 2, "  -12.50"},
        {-1234567.891, 0, 2, 2, "-1,234,567.89"},
        {2.675, 0, 2, 2, "2.68"},
        {-2.675, 0, 2, 2, "-2.68"},
        {1000, 0, 0, 4, "1,000"},
        {0.5, 0, 0, 4, "0.5"},
        {1000.25, 0, 2, 4, "1,000.25"},
        {1.5, 0, 2, 4, "1.50"},
        {1.2345, 0, 2, 4, "1.2345"},
        {3, 0, 2, 4, "3.00"},
        {3, 0, 0, 4, "3"},
        {999.9996, 0, 0, 3, "1,000"},            // rounding adds an integer digit
        {123, -6, 0, 0, "   123"},                // a negative width counts as its size
        {12.345, 0, -1, 1, "12.3"},               // minimum below 0 counts as 0
        {12.5, 0, 3, 1, "12.500"},                // working precision is the larger
        {100, 3, 0, 0, "100"},
        {1000, 4, 0, 0, "1000"},
        {1000, 5, 0, 0, "1,000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumberPadded(c.value, c.width, c.minDec, c.maxDec, false), c.text)
            << c.value << " w" << c.width << " " << c.minDec << ".." << c.maxDec;
}

TEST(FormatNumberPadded, SameTextAsTheDecimalSteps) {
    // Exact halves where the shift away from zero is too small to count still
    // go away from zero (printf takes the even neighbour there).
    EXPECT_EQ(FormatNumberPadded(536870912.125, 0, 2, 2, false), "536,870,912.13");
    EXPECT_EQ(FormatNumberPadded(536870912.375, 0, 2, 2, false), "536,870,912.38");
    EXPECT_EQ(FormatNumberPadded(-536870912.125, 0, 0, 2, false), "-536,870,912.13");

    std::mt19937_64 random(1990);
    for (int i = 0; i < 30000; ++i) {
        double value = static_cast<double>(static_cast<long long>(random() % 2000001) - 1000000) / 1e5 *
                       std::pow(10.0, static_cast<int>(random() % 30) - 12);
        if (random() % 4 == 0)  // decimals that sit on a half of the last shown one
            value = static_cast<double>(static_cast<long long>(random() % 20000001) - 10000000) /
                        std::pow(10.0, static_cast<int>(random() % 8)) + 5e-7;
        const int width = random() % 3 == 0 ? 0 : static_cast<int>(random() % 20);
        const int minDec = static_cast<int>(random() % 9) - 1;
        const int maxDec = static_cast<int>(random() % 9) - 1;
        const bool showZero = (random() & 1) != 0;
        const CString ours = FormatNumberPadded(value, width, minDec, maxDec, showZero);
        const std::string expected = PaddedByDecimals(value, width, minDec, maxDec, showZero);
        if (ours != expected.c_str()) {
            ADD_FAILURE() << "value " << value << " width " << width << " decimals " << minDec << ".." << maxDec
                          << " zero " << showZero << ": " << ours << " but " << expected;
            return;
        }
    }
}

TEST(FormatNumber, PrefixIntegerAndPlain) {
    EXPECT_EQ(FormatNumber(12.5, 10, 2, 2, false, "P"), "P12.50");
    EXPECT_EQ(FormatNumber(0, 10, 2, 2, false, "P"), Blanks(10));
    EXPECT_EQ(FormatNumber(12.5, 10, 2, 2, false), "     12.50");
    EXPECT_EQ(FormatInteger(-1234, 0, 0, 0, false, ""), "-1,234");
    EXPECT_EQ(FormatInteger(7, 4, 1, 1, false, "No."), "No.7.0");

    EXPECT_EQ(FormatPlainNumber(1234.5), "1234.5");
    EXPECT_EQ(FormatPlainNumber(1234567.1234567), "1234567.123457");
    EXPECT_EQ(FormatPlainNumber(-0.1), "-0.1");
    EXPECT_EQ(FormatPlainNumber(0), "");
    EXPECT_EQ(FormatPlainNumber(4e-7), "");
}

TEST(FormatPlainNumber, SameTextAsTheGeneralForm) {
    // The short way of writing formula values must give exactly the text of
    // the padded form: the tolerance, the rounding bias, halves at the
    // seventh decimal, the edge of the short way at a billion and beyond.
    auto general = [](double v) {
        CString text = FormatNumber(v, 0, 0, 6, false);
        text.Remove(',');
        return text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double cases[] = {
        0.0, -0.0, 1e-7, -1e-7, 4.99e-7, 5e-7, -5e-7, 1.5e-6, 0.0000015, 2.675, -2.675, 1.0000005, 0.1 + 0.2,
        123456.1234565, 999999.9999995, 999999999.9999995, 999999999.999999, -999999999.9999999, 1e9 - 1e-7,
        1e9, -1e9, 1e9 + 0.5, 4294967296.0000005, 1e15 + 0.3, 1e300, -1e300, std::numeric_limits<double>::max(),
        std::numeric_limits<double>::denorm_min(), inf, -inf, std::nan(""), 1234.5, 1234567.1234567,
    };
    for (double v : cases) EXPECT_EQ(FormatPlainNumber(v), general(v)) << v;
    // Exact halves of a millionth where the shift away from zero is too small
    // to count: away from zero all the same (1048576.0078125 gives ...813).
    for (double base : {1048576.0, -1048576.0, 33554432.0, 536870912.0})
        for (int k = 1; k < 128; k += 2) {
            const double v = base + (base < 0 ? -k : k) / 128.0;
            EXPECT_EQ(FormatPlainNumber(v), general(v)) << v;
        }
    EXPECT_EQ(FormatPlainNumber(1048576.0078125), "1048576.007813");
    EXPECT_EQ(FormatPlainNumber(-1048576.0078125), "-1048576.007813");

    std::mt19937_64 random(20170105);
    std::uniform_int_distribution<int> digits(1, 16);
    std::uniform_int_distribution<int> exponent(-12, 12);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    for (int i = 0; i < 40000; ++i) {
        // Six-decimal values of every size up to ten billion, ties at the
        // seventh decimal, values of any size and arbitrary bit patterns.
        long long range = 1;
        for (int d = digits(random); d > 0; --d) range *= 10;
        const long long micros = static_cast<long long>(random() % static_cast<unsigned long long>(range));
        const double sixths = static_cast<double>(random() & 1 ? -micros : micros) / 1e6;
        const double tie = sixths + (sixths < 0 ? -5e-7 : 5e-7);
        const double scaled = mantissa(random) * std::pow(10.0, exponent(random));
        const unsigned long long bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        for (double v : {sixths, tie, scaled, any}) {
            const CString fast = FormatPlainNumber(v);
            const CString slow = general(v);
            if (fast != slow) {
                ADD_FAILURE() << "value " << v << ": " << fast << " but " << slow;
                return;
            }
        }
    }
}

// The decimal text one cent up from a text with three decimals whose last is 5
// ("-1048906.125" gives "-1048906.13"), worked on the digits.
std::string HalfCentUp(const std::string& text) {
    std::string kept = text.substr(0, text.size() - 1);  // the 5 goes
    size_t i = kept.size();
    while (i > 0 && (kept[i - 1] == '9' || kept[i - 1] == '.')) {
        if (kept[i - 1] == '9') kept[i - 1] = '0';
        --i;
    }
    if (i == 0 || kept[i - 1] == '-') kept.insert(i, "1");
    else ++kept[i - 1];
    return kept;
}

// With the thousands separators of the shown form.
std::string Separated(const std::string& text) {
    const size_t first = text[0] == '-' ? 1 : 0;
    const size_t point = text.find('.');
    std::string out = text.substr(0, first);
    for (size_t i = first; i < point; ++i) {
        if (i > first && (point - i) % 3 == 0) out += ',';
        out += text[i];
    }
    return out + text.substr(point);
}

TEST(RoundDouble, AHalfCentGoesAwayFromZeroAtEveryMagnitudeStored) {
    // Figures typed with a half cent, on a grid of magnitudes from 1e6 to 1e13
    // (a tenth of the grid's points spread evenly over the decades, the rest at
    // random, and the edges of every binary magnitude): the decimal text is the
    // truth, and what is shown, what is kept and what a save writes all are the
    // text one cent up, away from zero. Below 2^43 every ".ab5" is tried; from
    // there a double is too coarse to tell ".ab5" from ".ab4" or ".ab6", and
    // ".005" is tried (the double nearest it reads as ".006"; the one nearest
    // ".995" reads as ".994" there).
    std::mt19937_64 random(97);
    std::uniform_real_distribution<double> decade(6.0, 13.0);
    std::vector<long long> wholes;
    for (int i = 0; i < 2000; ++i) wholes.push_back(static_cast<long long>(std::pow(10.0, 6.0 + 7.0 * i / 2000)));
    for (int i = 0; i < 18000; ++i) wholes.push_back(static_cast<long long>(std::pow(10.0, decade(random))));
    for (int power = 20; power <= 43; ++power)
        for (long long edge : {(1LL << power) - 1, 1LL << power, (1LL << power) + 1}) wholes.push_back(edge);
    wholes.push_back(9999999999999LL);
    int tried = 0;
    for (const long long whole : wholes) {
        std::vector<int> cents = {0};
        if (whole < (1LL << 43)) {
            cents.push_back(99);
            cents.push_back(static_cast<int>(random() % 100));
        }
        for (const int cent : cents)
            for (const bool negative : {false, true}) {
                const std::string text = Printf("%s%lld.%02d5", negative ? "-" : "", whole, cent);
                const std::string expected = HalfCentUp(text);
                const double value = std::strtod(text.c_str(), nullptr);
                ++tried;
                if (FixedText(value, 2) != expected.c_str() ||
                    RoundDouble(value, 2) != std::strtod(expected.c_str(), nullptr) ||
                    FormatNumberPadded(value, 0, 2, 2, false) != Separated(expected).c_str()) {
                    ADD_FAILURE() << text << ": kept " << Printf("%.3f", RoundDouble(value, 2)) << ", written "
                                  << FixedText(value, 2) << ", shown " << FormatNumberPadded(value, 0, 2, 2, false)
                                  << " but " << expected;
                    return;
                }
            }
    }
    EXPECT_GT(tried, 80000);
    // A half of the sixth decimal, for the formula values, where a double still tells it apart.
    for (int i = 0; i < 20000; ++i) {
        const long long whole = static_cast<long long>(std::pow(10.0, 6.0 + 1.8 * (random() % 1000) / 1000.0));
        const std::string text = Printf("%lld.%06d5", whole, static_cast<int>(random() % 1000000));
        std::string expected = HalfCentUp(text);  // the same carry, a seventh decimal dropped
        while (expected.back() == '0') expected.pop_back();
        if (expected.back() == '.') expected.pop_back();
        ASSERT_EQ(FormatPlainNumber(std::strtod(text.c_str(), nullptr)), expected.c_str()) << text;
    }
    // The largest figure stored, and the interest of a hundred billion less half a cent.
    EXPECT_EQ(FixedText(9999999999999.005, 2), "9999999999999.01");
    EXPECT_EQ(FixedText(-8796093022207.995, 2), "-8796093022208.00");
    EXPECT_EQ(FormatNumberPadded(99999999999.995, 0, 2, 2, false), "100,000,000,000.00");
    EXPECT_EQ(FormatNumberPadded(1048906.125, 0, 2, 2, false), "1,048,906.13");
    EXPECT_EQ(FixedText(-0.004, 2), "0.00");
}

// The shortest text of |value| moved by 1e-10 away from zero, as std::to_chars
// writes it (the fewest decimals that read back as the same double, of those
// the nearest), rounded to n decimals digit by digit, halves up, with the
// value's sign unless only zeros are left: the text every figure form must
// give, written out in full for every value.
class ShortestRounding {
public:
    explicit ShortestRounding(double value) : m_negative(value < 0) {
        char buf[400];
        const double moved = std::fabs(value) + 1e-10;
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, moved, std::chars_format::fixed);
        EXPECT_EQ(ec, std::errc());
        const std::string text(buf, end);
        const size_t point = text.find('.');
        m_whole = text.substr(0, point);
        if (point != std::string::npos) m_decimals = text.substr(point + 1);
    }

    std::string Fixed(int n) const {
        std::string decimals = m_decimals;
        decimals.resize(static_cast<size_t>(n) + 1, '0');
        std::string kept = m_whole + decimals.substr(0, static_cast<size_t>(n));
        if (decimals[static_cast<size_t>(n)] >= '5') {
            size_t i = kept.size();
            while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
            if (i == 0) kept.insert(kept.begin(), '1');
            else ++kept[i - 1];
        }
        const bool zero = kept.find_first_not_of('0') == std::string::npos;
        const size_t point = kept.size() - static_cast<size_t>(n);
        return (m_negative && !zero ? "-" : "") + kept.substr(0, point) + (n > 0 ? "." + kept.substr(point) : "");
    }

    // Six decimals without trailing zeros; empty for zero.
    std::string Plain() const {
        std::string text = Fixed(6);
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        return text == "0" || text == "-0" ? std::string() : text;
    }

private:
    bool m_negative;
    std::string m_whole, m_decimals;
};

TEST(RoundDouble, EveryFormRoundsTheShortestTextOfEveryDouble) {
    // The forms round a double's binary value where that cannot differ from
    // rounding its shortest text, and find the text's units otherwise: doubles
    // next to a half of the last decimal (before and after the shift of 1e-10),
    // short decimals, powers of two (where a double's neighbours are not evenly
    // spaced) and arbitrary doubles, from 1e-11 to 1e13, with both signs.
    std::mt19937_64 random(104);
    auto wholeUpTo = [&](double top) {
        const double decade = std::uniform_real_distribution<double>(-1.0, std::log10(top))(random);
        return static_cast<long long>(std::pow(10.0, decade));
    };
    std::vector<double> values;
    auto withNeighbours = [&](double v, int steps) {
        values.push_back(v);
        double up = v, down = v;
        for (int i = 0; i < steps; ++i) {
            up = std::nextafter(up, HUGE_VAL);
            down = std::nextafter(down, 0.0);
            values.push_back(up);
            values.push_back(down);
        }
    };
    for (int decimals = 0; decimals <= 8; ++decimals)
        for (int i = 0; i < 2500; ++i) {
            std::string text = Printf("%lld.", wholeUpTo(1e13));
            for (int d = 0; d < decimals; ++d) text += static_cast<char>('0' + random() % 10);
            const double half = std::strtod((text + "5").c_str(), nullptr);
            withNeighbours(half, 3);
            withNeighbours(half - 1e-10, 2);
            values.push_back(std::strtod(text.c_str(), nullptr));
        }
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + i % 3;
        const int decimals = static_cast<int>(random() % 1000) % (digits == 1 ? 10 : digits == 2 ? 100 : 1000);
        values.push_back(std::strtod(Printf("%lld.%0*d", wholeUpTo(1e13), digits, decimals).c_str(), nullptr));
    }
    for (int power = -36; power <= 43; ++power) {
        withNeighbours(std::ldexp(1.0, power), 4);
        withNeighbours(std::ldexp(1.0, power) - 1e-10, 2);
        withNeighbours(std::ldexp(1.0, power) * 1.5, 1);
    }
    for (int i = 0; i < 60000; ++i) {
        const double mantissa = std::ldexp(static_cast<double>(random() >> 11), -53);  // [0, 1) in full precision
        values.push_back(std::ldexp(0.5 + mantissa / 2, static_cast<int>(random() % 80) - 36));
    }
    const int decimalCounts[] = {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 18};
    size_t checked = 0;
    for (double value : values) {
        if (!(value <= 1e13)) continue;
        for (const double v : {value, -value}) {
            const ShortestRounding truth(v);
            for (const int n : decimalCounts) {
                if (FixedText(v, n) != truth.Fixed(n).c_str()) {
                    ADD_FAILURE() << Printf("%.17g", v) << " to " << n << " decimals: " << FixedText(v, n) << " but "
                                  << truth.Fixed(n);
                    return;
                }
            }
            const std::string cents = truth.Fixed(2);
            if (FormatPlainNumber(v) != truth.Plain().c_str() ||
                FormatNumberPadded(v, 0, 2, 2, false) !=
                    (std::strtod(cents.c_str(), nullptr) == 0 ? "" : Separated(cents)).c_str()) {
                ADD_FAILURE() << Printf("%.17g", v) << ": " << FormatPlainNumber(v) << " and "
                              << FormatNumberPadded(v, 0, 2, 2, false) << " but " << truth.Plain() << " and " << cents;
                return;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 400000u);
}

TEST(RoundDouble, HalvesAwayFromZero) {
    EXPECT_DOUBLE_EQ(RoundDouble(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(RoundDouble(-2.675, 2), -2.68);
    EXPECT_DOUBLE_EQ(RoundDouble(0.5, 0), 1.0);
    EXPECT_DOUBLE_EQ(RoundDouble(-0.5, 0), -1.0);
    EXPECT_DOUBLE_EQ(RoundDouble(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(RoundDouble(1.23456, -1), 1.23456);
    EXPECT_DOUBLE_EQ(RoundDouble(123.4, 0), 123.0);
}

TEST(NumberTexts, IsNumberText) {
    struct Case { const char* text; int maxInt; int maxDec; bool number; };
    const Case cases[] = {
        {"007.500", 1, 1, true}, {"12.3", 1, -1, false}, {"1.5", 0, 0, false},  {"15", 0, 0, true},
        {"-", 0, -1, true},      {"", 0, -1, true},      {".", 0, -1, true},    {"-.", 0, -1, true},
        {" 1", 0, -1, false},    {"1 ", 0, -1, false},   {"1-2", 0, -1, false}, {"--1", 0, -1, false},
        {"1.2.3", 0, -1, false}, {"+1", 0, -1, false},   {"1,000", 0, -1, false}, {"1e5", 0, -1, false},
        {"-0.25", 0, 2, true},   {"0.125", 0, 2, false}, {"123456", 6, -1, true}, {"1234567", 6, -1, false},
        {"甲", 0, -1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsNumberText(c.text, c.maxInt, c.maxDec), c.number) << "'" << c.text << "'";
}

TEST(NumberTexts, NonNumbersReadAsZero) {
    EXPECT_DOUBLE_EQ(TextToDouble("-12.5"), -12.5);
    EXPECT_DOUBLE_EQ(TextToDouble(".5"), 0.5);
    EXPECT_DOUBLE_EQ(TextToDouble("abc"), 0.0);
    EXPECT_DOUBLE_EQ(TextToDouble("1,000"), 0.0);
    EXPECT_DOUBLE_EQ(TextToDouble(" 5"), 0.0);
    EXPECT_DOUBLE_EQ(TextToDouble("-"), 0.0);
    EXPECT_DOUBLE_EQ(TextToDouble(""), 0.0);

    struct Case { const char* text; int blank; int value; };
    const Case cases[] = {
        {"", 7, 7}, {"  ", 7, 7}, {"\t\r\n", -1, -1}, {" 5", 7, 0}, {"5 ", 7, 0}, {"12.9", 7, 12},
        {"-12.9", 0, -12}, {"abc", 7, 0}, {"-", 7, 0}, {".5", 7, 0}, {"99999999999", 0, 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToInt(c.text, c.blank), c.value) << "'" << c.text << "'";
        EXPECT_EQ(TextToLong(c.text, c.blank), c.value) << "'" << c.text << "'";
    }
}

TEST(NumberTexts, FormsDoNotFollowTheCLocale) {
    // The window toolkit adopts the user's locale; a comma decimal point must not leak in.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    vxtest::TempDir dir;
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        // Not installed: compile it into the test's folder when the locale sources are there.
        std::string cmd = "localedef -i de_DE -f UTF-8 '" + dir.file("de_DE.UTF-8") + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) == 0) {
            setenv("LOCPATH", dir.path().c_str(), 1);
            bool ok = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
            unsetenv("LOCPATH");
            if (!ok) GTEST_SKIP() << "no locale with a comma decimal point";
        } else {
            GTEST_SKIP() << "no locale with a comma decimal point";
        }
    }
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");
    EXPECT_EQ(FormatNumberPadded(1234.5, 0, 2, 2, false), "1,234.50");
    EXPECT_DOUBLE_EQ(TextToDouble("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(RoundDouble(2.675, 2), 2.68);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Signs, ToleranceAndSmallHelpers) {
    EXPECT_EQ(SignOf(5e-8), 0);
    EXPECT_EQ(SignOf(-1e-7), 0);
    EXPECT_EQ(SignOf(-2e-7), -1);
    EXPECT_EQ(SignOf(2e-7), 1);
    EXPECT_EQ(Sign(-3), -1);
    EXPECT_EQ(Sign(0), 0);
    EXPECT_EQ(Sign(9), 1);
    EXPECT_DOUBLE_EQ(AbsDouble(-2.5), 2.5);
    EXPECT_EQ(AbsInt(-4), 4);
    EXPECT_EQ(MinInt(3, -2), -2);
    EXPECT_EQ(MaxInt(3, -2), 3);
}

TEST(ZeroPadding, WidthCutAndSign) {
    struct Case { int value; int width; bool zeroAllowed; const char* text; bool ok; };
    const Case cases[] = {
        {5, 3, false, "005", true}, {12345, 3, false, "345", false}, {0, 3, false, "", false},
        {0, 3, true, "000", true},  {-7, 2, true, "07", false},      {42, 2, true, "42", true},
    };
    for (const Case& c : cases) {
        CString text = "old";
        EXPECT_EQ(FormatZeroPadded(c.value, text, c.width, c.zeroAllowed), c.ok) << c.value;
        EXPECT_EQ(text, c.text) << c.value;
    }
    CString text = "12abc";
    EXPECT_TRUE(RepadNumberText(text, 4, true));
    EXPECT_EQ(text, "0012");
    text = "x";
    EXPECT_FALSE(RepadNumberText(text, 2, false));
    EXPECT_EQ(text, "");
    text = " 7";
    EXPECT_TRUE(RepadNumberText(text, 2, false));
    EXPECT_EQ(text, "07");
    EXPECT_EQ(ZeroPadded(3, 2), "03");
    EXPECT_EQ(ZeroPadded(0, 2), "00");
}

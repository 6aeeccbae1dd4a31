// Figures of the utility layer's number forms: the plain number text that the
// formula evaluator writes for every computed value, and the padded, separated
// amount that lists, grids, books and prints show.
//
// Each form is timed beside its hand twin, the older way of the same form
// (the exact binary value rounded as printf rounds it, after the same shift of
// 1e-10 away from zero), in turns: a batch of values by the program, the same
// batch by the twin, the order swapped every iteration, so that a change of
// load weighs on both alike. The time shown is the program's for a batch of
// 256 values; "ns" is the program's per value, "twin_ns" the twin's, and
// "ratio" the program's time over the twin's, summed over the run.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"

namespace {

// ---- the twin: the forms as they were written before the decimal rounding ----
// (out of line, as the program's forms are called from this file)
namespace older {

constexpr std::uint64_t kPowersOfTen[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// |x| in units of the last of Decimals (0 to 6) decimals, rounded exactly as
// "%.*lf" rounds it. False from a billion on.
template <int Decimals>
bool RoundToUnitsOf(double x, std::uint64_t& units) {
    if (!(std::fabs(x) < 1e9)) return false;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    if (biasedExponent != 0) mantissa |= std::uint64_t{1} << 52;
    const int shift = 1075 - (biasedExponent != 0 ? biasedExponent : 1);
    const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * kPowersOfTen[Decimals];
    if (shift >= 127) {
        units = 0;
        return true;
    }
    unsigned __int128 q = product >> shift;
    const unsigned __int128 rest = product - (q << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    units = static_cast<std::uint64_t>(q);
    return true;
}

bool RoundToUnits(double x, int decimals, std::uint64_t& units) {
    switch (decimals) {
        case 0: return RoundToUnitsOf<0>(x, units);
        case 1: return RoundToUnitsOf<1>(x, units);
        case 2: return RoundToUnitsOf<2>(x, units);
        case 3: return RoundToUnitsOf<3>(x, units);
        case 4: return RoundToUnitsOf<4>(x, units);
        case 5: return RoundToUnitsOf<5>(x, units);
        case 6: return RoundToUnitsOf<6>(x, units);
        default: return false;
    }
}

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

std::string Fixed(double value, int precision) {
    char small[400];
    auto [end, ec] = std::to_chars(small, small + sizeof small, value, std::chars_format::fixed, precision);
    return ec == std::errc() ? std::string(small, end) : std::string("0");
}

std::string Pad(const std::string& s, int width) {
    const size_t w = static_cast<size_t>(width < 0 ? -static_cast<long long>(width) : width);
    if (s.size() >= w) return s;
    std::string blanks(w - s.size(), ' ');
    return width < 0 ? s + blanks : blanks + s;
}

double RoundDouble(double value, int n) {
    const double biased = value + (value < 0 ? -1e-10 : 1e-10);
    const std::string text = Fixed(biased, n);
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result, std::chars_format::fixed);
    return result;
}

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

[[gnu::noinline]] CString FormatNumberPadded(double value, int width, int minDec, int maxDec, bool showZero) {
    if (showZero && std::fabs(value) < kZeroTolerance) {
        std::string zero = Fixed(value, minDec);
        if (zero[0] == '-' && zero.find_first_of("123456789") == std::string::npos) zero.erase(0, 1);
        return CString(width == 0 ? zero : Pad(zero, width));
    }
    if (width < 0) width = -width;
    if (minDec < 0) minDec = 0;
    const int precision = maxDec > minDec ? maxDec : minDec;
    std::uint64_t units = 0;
    if (std::isfinite(value) && RoundToUnits(value + (value < 0 ? -1e-10 : 1e-10), precision, units)) {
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
    const double shown = TextToDouble(CString(Fixed(RoundDouble(value, precision), precision)));
    const int sign = SignOf(shown);
    if (sign == 0) return CString(Pad("", width));
    std::string digits = Fixed(std::fabs(shown), precision);
    const size_t point = digits.find('.');
    const int intDigits = static_cast<int>(point == std::string::npos ? digits.size() : point);
    if (point != std::string::npos) {
        while (static_cast<int>(digits.size() - point - 1) > minDec && digits.back() == '0') digits.pop_back();
        if (digits.back() == '.') digits.pop_back();
    }
    return LayOutDigits(digits.data(), static_cast<int>(digits.size()), intDigits, sign < 0, width);
}

[[gnu::noinline]] CString FormatNumber(double value, int width, int minDec, int maxDec, bool showZero,
                                       const CString& prefix = CString()) {
    CString text = FormatNumberPadded(value, width, minDec, maxDec, showZero);
    if (prefix.IsEmpty()) return text;
    CString trimmed = TrimChars(text, " \n\t\r\n");
    return trimmed.IsEmpty() ? text : prefix + trimmed;
}

[[gnu::noinline]] CString FormatPlainNumber(double value) {
    if (!std::isfinite(value)) return CString();
    const double biased = value + (value < 0 ? -1e-10 : 1e-10);
    char buf[352];
    const char* end = nullptr;
    std::uint64_t micros = 0;
    if (RoundToUnitsOf<6>(biased, micros)) {
        if (micros == 0) return CString();
        char* p = buf;
        if (biased < 0) *p++ = '-';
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
        end = p;
    } else {
        const auto [last, ec] = std::to_chars(buf, buf + sizeof buf, biased, std::chars_format::fixed, 6);
        if (ec != std::errc()) return CString();
        end = last;
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
        const bool negative = buf[0] == '-';
        if (end - buf == (negative ? 2 : 1) && end[-1] == '0') return CString();
    }
    return CString(buf, static_cast<int>(end - buf));
}

}  // namespace older

// ---- values as the forms meet them ----

constexpr size_t kBatch = 256;

// A run of values from `first`, `step` apart.
std::vector<double> Steps(double first, double step) {
    std::vector<double> v;
    for (size_t i = 0; i < kBatch; ++i) v.push_back(first + step * static_cast<double>(i));
    return v;
}

// Values as formulas produce them: amounts with two decimals, results with
// long fractions, integers, negatives, values that round to zero, and zero.
std::vector<double> MixedValues() {
    std::vector<double> v;
    for (int i = 0; i < static_cast<int>(kBatch); ++i) {
        switch (i % 8) {
            case 0: v.push_back(1234.56 + i); break;
            case 1: v.push_back((i + 1) / 7.0); break;
            case 2: v.push_back(-98765.4321 * i); break;
            case 3: v.push_back(i * 1000.0); break;
            case 4: v.push_back(1234567.1234567 + i); break;
            case 5: v.push_back(0.1 + 0.2 * i); break;
            case 6: v.push_back(3e-8 * i); break;
            default: v.push_back(0.0); break;
        }
    }
    return v;
}

// A book's row figures in turn: a quantity (2 to 4 decimals), a price (0 to
// 4) and an amount (2), as a balance table's row shows them. Amounts are
// sums of typed cents from a few yuan to some hundred million, a tenth of
// them negative and a tenth nothing; quantities have up to three decimals;
// prices are amounts over quantities.
struct BookFigure {
    double value;
    int least, most;
};

std::vector<BookFigure> BookFigures() {
    std::mt19937_64 random(2024);
    std::vector<BookFigure> v;
    while (v.size() < kBatch) {
        double amount = 0;
        const int lines = 1 + static_cast<int>(random() % 40);
        const double size = std::pow(10.0, 1.0 + static_cast<double>(random() % 7));
        const auto cents = static_cast<std::uint64_t>(size * 100);
        for (int i = 0; i < lines; ++i) amount += static_cast<double>(random() % cents) / 100.0;
        if (random() % 10 == 0) amount = -amount;
        if (random() % 10 == 0) amount = 0;
        const double quantity = static_cast<double>(1 + random() % 100000) / 1000.0;
        v.push_back({quantity, 2, 4});
        v.push_back({amount / quantity, 0, 4});
        v.push_back({amount, 0, 2});
    }
    v.resize(kBatch);
    return v;
}

// ---- the turns ----

// Runs the program's form and the twin's over the same values in turns and
// reports both (see the head of the file).
template <typename Program, typename Twin>
void InTurns(benchmark::State& state, size_t count, Program program, Twin twin) {
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    bool programFirst = true;
    auto timed = [](auto&& form, size_t n) {
        const auto start = Clock::now();
        for (size_t i = 0; i < n; ++i) benchmark::DoNotOptimize(form(i));
        return Clock::now() - start;
    };
    for (auto _ : state) {
        Clock::duration mine{};
        if (programFirst) {
            mine = timed(program, count);
            theirs += timed(twin, count);
        } else {
            theirs += timed(twin, count);
            mine = timed(program, count);
        }
        programFirst = !programFirst;
        ours += mine;
        state.SetIterationTime(std::chrono::duration<double>(mine).count());
    }
    const double values = static_cast<double>(count * state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(values));
    state.counters["ns"] = std::chrono::duration<double, std::nano>(ours).count() / values;
    state.counters["twin_ns"] = std::chrono::duration<double, std::nano>(theirs).count() / values;
    state.counters["ratio"] =
        theirs.count() > 0 ? static_cast<double>(ours.count()) / static_cast<double>(theirs.count()) : 0;
}

void BM_FormatPlainNumber(benchmark::State& state) {
    const std::vector<double> values = Steps(1234.5678, 0.25);
    InTurns(
        state, values.size(), [&](size_t i) { return FormatPlainNumber(values[i]); },
        [&](size_t i) { return older::FormatPlainNumber(values[i]); });
}

void BM_FormatPlainNumberMixed(benchmark::State& state) {
    const std::vector<double> values = MixedValues();
    InTurns(
        state, values.size(), [&](size_t i) { return FormatPlainNumber(values[i]); },
        [&](size_t i) { return older::FormatPlainNumber(values[i]); });
}

// Beyond ten billion a unit in the last place exceeds a millionth: the
// shortest text decides every value here, and the twin took its general form.
void BM_FormatPlainNumberLarge(benchmark::State& state) {
    const std::vector<double> values = Steps(98765432109.125, 1.5);
    InTurns(
        state, values.size(), [&](size_t i) { return FormatPlainNumber(values[i]); },
        [&](size_t i) { return older::FormatPlainNumber(values[i]); });
}

void BM_FormatNumberPadded(benchmark::State& state) {
    const std::vector<double> values = Steps(-1234567.891, 0.25);
    InTurns(
        state, values.size(), [&](size_t i) { return FormatNumberPadded(values[i], 16, 2, 2, false); },
        [&](size_t i) { return older::FormatNumberPadded(values[i], 16, 2, 2, false); });
}

void BM_FormatNumberBooks(benchmark::State& state) {
    const std::vector<BookFigure> figures = BookFigures();
    InTurns(
        state, figures.size(),
        [&](size_t i) { return FormatNumber(figures[i].value, 0, figures[i].least, figures[i].most, false); },
        [&](size_t i) { return older::FormatNumber(figures[i].value, 0, figures[i].least, figures[i].most, false); });
}

}  // namespace

BENCHMARK(BM_FormatPlainNumber)->UseManualTime();
BENCHMARK(BM_FormatPlainNumberMixed)->UseManualTime();
BENCHMARK(BM_FormatPlainNumberLarge)->UseManualTime();
BENCHMARK(BM_FormatNumberPadded)->UseManualTime();
BENCHMARK(BM_FormatNumberBooks)->UseManualTime();

BENCHMARK_MAIN();

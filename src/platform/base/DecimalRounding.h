#pragma once
// The one rounding of figures to a number of decimals: what a page shows, what
// a save stores and what a computation keeps all round here, so that they
// agree.
//
// Design notes:
//  1. A double stands for the decimal it reads as: its shortest text, the one
//     that reads back as the same double ("1048906.125", "99999999999.995").
//     That decimal is rounded, halves away from zero. Rounding the double's
//     exact binary value instead (as printf does) turns a typed half cent into
//     a little less than half from 2^20 on, where the nearest double to
//     k + 0.005 lies below it, and rounds exact binary halves to the even
//     neighbour.
//  2. Before that the value is moved by 1e-10 away from zero: a computed
//     figure whose binary form lies just below a half (1.005 as 1.00499...,
//     a sum one unit in the last place short) still rounds up where doubles
//     are fine enough to hold the shift (below about 5e5; above it the shift
//     is lost in the value and the shortest text decides alone).
//  3. A text that would read as zero has no minus sign ("0.00", not "-0.00").
//  4. Where doubles are coarser than a thousandth (from 2^43, about 8.8e12,
//     up to the 1e13 a figure may reach), one double stands for two
//     three-decimal texts, and the nearer one is the decimal rounded: k.005
//     still rounds up there (its double reads as k.006), but k.995 reads as
//     k.994 and rounds down. No rule on the double can tell them apart.
//  5. Writing the shortest text costs more than the figure's whole page text,
//     so below 2^53 (and below 1e19 units) no text is written. The shortest
//     text lies within half a unit in the last place (ulp) of the moved value;
//     where no half of the last decimal kept lies that close, the text and
//     the exact binary value lie on the same side of every half, and the
//     binary value is rounded instead, on its mantissa in 128-bit steps.
//     Next to a half, the text's units are found from the decimals that read
//     back as the same double, as the shortest text is chosen (the text with
//     the fewest decimals, of those the nearest, an exact tie to the even
//     last digit): when such a decimal has no more decimals than are kept, it
//     is the units; else the text has one decimal more, and that digit decides
//     (UnitsNearAHalf). A sweep compares every way with the shortest text
//     written and rounded (tests/core/util/NumberFormatTest.cpp).

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

namespace vx {

namespace rounding {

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

// 1e19 units of each count of decimals, in the value's own terms.
constexpr double kUnitLimits[19] = {1e19 / 1e0,  1e19 / 1e1,  1e19 / 1e2,  1e19 / 1e3,  1e19 / 1e4,
                                    1e19 / 1e5,  1e19 / 1e6,  1e19 / 1e7,  1e19 / 1e8,  1e19 / 1e9,
                                    1e19 / 1e10, 1e19 / 1e11, 1e19 / 1e12, 1e19 / 1e13, 1e19 / 1e14,
                                    1e19 / 1e15, 1e19 / 1e16, 1e19 / 1e17, 1e19 / 1e18};

// RoundedUnits from the shortest text itself, for every value.
bool UnitsFromShortestText(double value, int decimals, std::uint64_t& units);

// RoundedUnits of mantissa * 2^-shift (a moved value below 2^53 and below
// kUnitLimits[decimals]) where a half of the last decimal lies within half a
// unit in its last place (note 5).
std::uint64_t UnitsNearAHalf(std::uint64_t mantissa, int shift, int decimals);

}  // namespace rounding

// |value| rounded to `decimals` decimals (0 to 18), in units of the last
// decimal. False for a value that is not finite or whose units do not fit 64
// bits; the sign is the value's.
//
// Note 5: the binary value is rounded here on its mantissa; next to a half,
// the units of the shortest text are found from the mantissa as well.
inline bool RoundedUnits(double value, int decimals, std::uint64_t& units) {
    if (decimals < 0 || decimals > 18) return false;
    const double moved = std::fabs(value) + rounding::kBias;
    // Below 2^53 (where a unit in the last place is at most one half), and
    // below 1e19 units, so that one more still fits 64 bits.
    if (!(moved < 9007199254740992.0 && moved < rounding::kUnitLimits[decimals]))
        return rounding::UnitsFromShortestText(value, decimals, units);
    // moved = mantissa * 2^-shift with shift from 1 (below 2^53) to 86 (from 1e-10).
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(moved);
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int shift = 1075 - static_cast<int>(bits >> 52);
    const std::uint64_t scale = rounding::kPowersOfTen[decimals];
    const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * scale;  // below 2^113
    const unsigned __int128 whole = product >> shift;
    // Twice the rest beside 2^shift, the half: half a unit in the last place
    // of moved is scale / 2 of the rest's steps.
    const unsigned __int128 twiceRest = (product - (whole << shift)) << 1;
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << shift;
    const unsigned __int128 off = twiceRest > half ? twiceRest - half : half - twiceRest;
    units = off <= scale ? rounding::UnitsNearAHalf(mantissa, shift, decimals)
                         : static_cast<std::uint64_t>(whole) + (twiceRest > half ? 1 : 0);
    return true;
}

// The value rounded to `decimals` decimals (0 to 340) as a fixed-point text:
// an optional minus sign, the integer digits, and a point with the decimals
// when there are any ("-1234.50"). "inf", "-inf" or "nan" for a value that is
// not finite.
std::string RoundedFixed(double value, int decimals);

// The value rounded to `decimals` decimals: the double nearest to
// RoundedFixed's decimal. A value that is not finite, or a negative count of
// decimals, gives the value itself.
double RoundedValue(double value, int decimals);

// a * b / divisor rounded once to `decimals` decimals (0 to 18), halves away
// from zero, in units of the last decimal, with negative the result's sign.
// Each operand stands for the decimal its shortest text reads (note 1, without
// the shift of note 2), and the product and the quotient are exact: 3 times
// 490110148.835 is 1470330446.505 and rounds to ...446.51, where the double
// product lies below the half; 1000.01 * 15 / 30 is 500.005 and rounds to
// 500.01, where 1000.01 / 30 has no exact double. False for an operand that is
// not finite, a divisor of 0, or a result of 1e19 units or more.
bool RoundedProductUnits(double a, double b, double divisor, int decimals, std::uint64_t& units, bool& negative);

// RoundedProductUnits as the double nearest to its decimal; where it answers
// false, RoundedValue(a * b / divisor, decimals).
double RoundedProduct(double a, double b, int decimals, double divisor = 1.0);

}  // namespace vx

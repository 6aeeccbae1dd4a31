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

#include <cstdint>
#include <string>

namespace vx {

// |value| rounded to `decimals` decimals (0 to 18), in units of the last
// decimal. False for a value that is not finite or whose units do not fit 64
// bits; the sign is the value's.
bool RoundedUnits(double value, int decimals, std::uint64_t& units);

// The value rounded to `decimals` decimals (0 to 340) as a fixed-point text:
// an optional minus sign, the integer digits, and a point with the decimals
// when there are any ("-1234.50"). "inf", "-inf" or "nan" for a value that is
// not finite.
std::string RoundedFixed(double value, int decimals);

// The value rounded to `decimals` decimals: the double nearest to
// RoundedFixed's decimal. A value that is not finite, or a negative count of
// decimals, gives the value itself.
double RoundedValue(double value, int decimals);

}  // namespace vx

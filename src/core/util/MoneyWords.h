#pragma once
// The amount in capital money words, as cheques, vouchers and reports write
// it: 壹仟零伍元整, 负叁角.
//
// Design notes:
//  1. The amount is rounded to the fen as a page shows it (halves away from
//     zero, platform/base/DecimalRounding.h), whatever the C locale.
//  2. Words reach the 千亿 position: an amount of 10^12 yuan or more has none.
//  3. A run of zeros is written as one 零, never before the first figure; the
//     yuan, 万 and 亿 units stay even after zeros (亿万 is written 亿); an amount
//     without fen ends in 整.

#include "platform/base/String.h"

// The amount in capital money words: 壹拾元零伍分 for 10.05, 零元整 for zero.
// The empty text for an amount of 10^12 yuan or more (or not a number).
CString FormatChineseMoney(double amount);

// Writes the capital figure of the digit (none for 0) followed by the unit of
// the position (-2 fen, -1 jiao, 0 yuan ... 11), or nothing more for a 0
// outside the yuan, wan and yi positions. Empty for a position outside -2..11.
// The buffer takes at least 5 bytes.
void GetChineseMoneyWord(int digit, int position, char* out);

#pragma once
// Column helpers of table documents that module code shares: ranges of
// column variables in formulas, the scaling and normalising of numeric cells,
// and runs of columns under a group header.

#include <initializer_list>

#include "core/util/LongArray.h"
#include "platform/base/String.h"

class CFormTemplate;

// Every range "#cM:N" becomes "(#cM+#c(M+1)+...+#cN)"; the text is taken as it
// is from the first ":" that is not such a range (its right side must be a
// bare number: "#c2:#c5" is left for the engine to reject). A range of more
// than kMaxRangeColumns columns is not expanded.
CString ExpandColumnRanges(const CString& formula);
constexpr int kMaxRangeColumns = 1000;

// A numeric cell as the document keeps it: "," removed, read as a number
// (0 when it is none), times 10^scale, at most maxDecimals decimals with
// trailing zeros dropped, no separators; a value that rounds to zero is the
// empty text.
CString ScaleNumberText(const CString& cell, int scale, int maxDecimals);

// Over the template's shown columns in display order, the ones whose field
// code (mod 100) is one of the codes: their codes as listed go to `found`,
// `first` becomes the display ordinal of the first (-1 when none). Nonzero
// when they stand side by side (or none is shown); 0 for an empty list.
int LocateColumnGroup(const CFormTemplate& form, int& first, CLongArray& found, int count,
                      std::initializer_list<int> codes);
template <class... Codes>
int LocateColumnGroup(const CFormTemplate& form, int& first, CLongArray& found, int count, Codes... codes) {
    return LocateColumnGroup(form, first, found, count, std::initializer_list<int>{static_cast<int>(codes)...});
}

/*
 * Fills string arrays and does small calculations for spreadsheets, display and printing. Column
 * letters and indexes are converted both ways, with LettersOf serving both index functions.
 */
#include "core/util/ValueArrays.h"

#include <cstdlib>
#include <string>

#include "platform/base/SysColor.h"

void FillStrings(CStringArray& array, const CString& text) {
    for (CString& s : array) s = text;
}

int ColumnLettersToIndex(const CString& letters) {
    unsigned long long n = 0;
    for (char ch : letters.str()) {
        unsigned char c = static_cast<unsigned char>(ch);
        unsigned d = c >= 'A' ? (c - 'A') % 26u : 0u;
        // The added 1 makes "A" count as a digit, which keeps "A" and "AA" apart: "BA" gives 2,
        // then 2 * 26 + 1 = 53, and index 52.
        n = n * 26u + d + 1u;
    }
    return static_cast<int>(static_cast<long long>(n) - 1);
}

namespace {

CString LettersOf(long long i) {
    std::string s(1, static_cast<char>('A' + i % 26));
    while (i / 26 >= 1) {
        // The minus 1 undoes that shift: 52 gives "A", then 52 / 26 - 1 = 1 gives "B", so "BA".
        i = i / 26 - 1;
        s.insert(s.begin(), static_cast<char>('A' + i % 26));
    }
    return CString(std::move(s));
}

}  // namespace

CString ColumnIndexToLetters(int index) {
    if (index < 0) return CString();
    return LettersOf(index);
}

// Widened first, since the absolute value of the lowest int does not fit an int.
CString ColumnIndexToLettersAbs(int index) { return LettersOf(std::llabs(static_cast<long long>(index))); }

CString GetNumberFormatPattern(int decimals) {
    CString pattern = "#,##0";
    if (decimals > 0) pattern += "." + CString('0', decimals);
    return pattern;
}

COLORREF InvertStandardColor(COLORREF color, bool keep) {
    if (keep) return color;
    static const COLORREF kPairs[][2] = {
        {RGB(0, 0, 0), RGB(255, 255, 255)},     {RGB(128, 0, 0), RGB(0, 255, 255)},
        {RGB(255, 0, 0), RGB(0, 128, 128)},     {RGB(0, 128, 0), RGB(255, 0, 255)},
        {RGB(128, 128, 0), RGB(0, 0, 255)},     {RGB(0, 255, 0), RGB(128, 0, 128)},
        {RGB(255, 255, 0), RGB(0, 0, 128)},     {RGB(128, 128, 128), RGB(192, 192, 192)},
    };
    for (const auto& pair : kPairs) {
        if (color == pair[0]) return pair[1];
        if (color == pair[1]) return pair[0];
    }
    return vx::SysColor(vx::kSysColorWindowText);
}

int GetPixelsPerQuarterMm(bool printing, int horzSizeMm, int horzResPixels) {
    if (!printing || horzSizeMm <= 0) return 1;
    // Rounds down: 4960 pixels over 210 mm give 4960 / 840 = 5.
    int perQuarter = horzResPixels / (horzSizeMm * 4);
    return perQuarter > 0 ? perQuarter : 1;
}

#pragma once
// The value arrays passed between the data layer and the modules, and the
// spreadsheet and print helpers that go with them: column letters, number
// format patterns, the selection colour map and the printer's quarter-millimetre.
//
// CStringArrayEx, CLongArray and CDoubleArrayEx have a header each; this one
// includes all three. GetPixelsPerQuarterMm is a template over any device
// context, so that the window layer's CDC serves without this layer knowing Qt.

#include "core/util/DoubleArrayEx.h"
#include "core/util/LongArray.h"
#include "core/util/StringArrayEx.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/base/Types.h"

// Every element of the array becomes the text.
void FillStrings(CStringArray& array, const CString& text);

// Spreadsheet column letters, A for column 0 (A 0, Z 25, AA 26, AZ 51, BA 52).
// Letters are not checked: any byte at or above "A" counts (its distance from
// "A") modulo 26, any byte below "A" as "A". The empty text gives -1.
int ColumnLettersToIndex(const CString& letters);
// The letters of a column index; empty for a negative index.
CString ColumnIndexToLetters(int index);
// The letters of the absolute value of the index.
CString ColumnIndexToLettersAbs(int index);

// The spreadsheet number format with thousands separators and n decimals.
CString GetNumberFormatPattern(int decimals);

// Maps each of the sixteen standard colours to its contrasting one (how a
// selection shows); any other colour gives the window-text colour. With keep
// set, the colour itself.
COLORREF InvertStandardColor(COLORREF color, bool keep);

// Pixels per quarter millimetre horizontally, at least 1: the printer's
// resolution over four times its width in millimetres; 1 when not printing.
int GetPixelsPerQuarterMm(bool printing, int horzSizeMm, int horzResPixels);

// The same for a device context (anything with IsPrinting() and GetDeviceCaps(int)).
template <class DC>
int GetPixelsPerQuarterMm(DC* pDC) {
    constexpr int kHorzSize = 4;  // device capability: width in millimetres
    constexpr int kHorzRes = 8;   // device capability: width in pixels
    if (!pDC || !pDC->IsPrinting()) return 1;
    return GetPixelsPerQuarterMm(true, pDC->GetDeviceCaps(kHorzSize), pDC->GetDeviceCaps(kHorzRes));
}

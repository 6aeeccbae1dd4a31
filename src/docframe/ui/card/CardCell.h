#pragma once
// CCardCell: one cell of a card document (a value type): its text ("\" between
// lines), its rectangle in card units, a border per side (0 none, 1 single,
// 2 double line), five values the documents that build cards carry, the
// whole-line flag, the horizontal text alignment (TA_LEFT 0, TA_RIGHT 2,
// TA_CENTER 6) and whether its text is printed when overprinting. By default
// a cell has only its left and top borders, so neighbours share their lines.
//
// Drawing (Draw) on a rectangle already in device pixels:
//  1. Lines are solid black, w pixels wide (w = GetPixelsPerQuarterMm: 1 on
//     the screen); a double line is a second one w further in. When
//     overprinting on a printer no line is drawn and a cell not marked
//     printed-when-overprinting draws no text.
//  2. The text area is the rectangle less 1 on the left per left line and 1
//     at the top per top line (whether drawn or not).
//  3. With the whole-line flag 0 every line that does not begin with four
//     blanks is indented by four, and a line longer than the area holds (its
//     width in "T" less 4, at least 2) is cut at a character boundary, the
//     rest becoming the next line (SplitLines): a double-byte character is
//     never split.
//  4. n lines share the area's height: line i takes the band from
//     top + H*i/n to top + H*(i+1)/n and is written opaque and clipped to it.

#include "platform/base/Gdi.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDC;

class CCardCell {
public:
    CCardCell() = default;

    // Every field, in the order the documents that build cards pass them.
    void Set(const CString& text, int left, int top, int right, int bottom, int borderLeft, int borderTop,
             int borderRight, int borderBottom, int printOverprint, int value1, int value2, int align, int value3,
             int value4, int value5, int wholeLine);
    // The title band: all defaults, the text, bottom = top + height, no
    // borders, the first further value 0, not printed when overprinting.
    void SetTitle(int height, CString text);
    // Draws the cell at its rectangle (device pixels).
    void Draw(CDC* pDC, const LOGFONT& font, COLORREF color, BOOL overprint) const;

    // The lines of the text as drawn in a text area `areaWidth` pixels wide
    // whose "T" is `charWidth` pixels wide (design note 3).
    void SplitLines(int areaWidth, int charWidth, CStringArray& lines) const;

    // Fields, in order.
    CString m_strText;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nRight = 0;
    int m_nBottom = 0;
    int m_nBorderLeft = 1;
    int m_nBorderTop = 1;
    int m_nBorderRight = 0;
    int m_nBorderBottom = 0;
    int m_nValue1 = 1;
    int m_nValue2 = 1;
    int m_nValue3 = 0;
    int m_nValue4 = 2;
    int m_nValue5 = 2;
    int m_nWholeLine = 1;
    int m_nAlign = 6;
    int m_nPrintOverprint = 1;
};

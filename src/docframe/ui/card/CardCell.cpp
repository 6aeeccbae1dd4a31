/*
 * Paints one card cell on a screen or printer device and breaks its text into lines that fit. A
 * cell is filled by Set or SetTitle, and its rectangle must be in device pixels by the time Draw
 * runs. Draw puts down the borders first, then asks SplitLines for the lines and writes each into
 * its own share of the height.
 */
#include "docframe/ui/card/CardCell.h"

#include <algorithm>

#include "core/util/TextHelpers.h"
#include "core/util/ValueArrays.h"
#include "platform/win/DC.h"
#include "platform/win/Font.h"
#include "platform/win/Pen.h"

namespace {

const char* const kIndent = "    ";
constexpr int kIndentLength = 4;

}  // namespace

// The sixteen ints are told apart by position alone, and align sits between value2 and value3, so
// swapped arguments still compile.
void CCardCell::Set(const CString& text, int left, int top, int right, int bottom, int borderLeft, int borderTop,
                    int borderRight, int borderBottom, int printOverprint, int value1, int value2, int align,
                    int value3, int value4, int value5, int wholeLine) {
    m_strText = text;
    m_nLeft = left;
    m_nTop = top;
    m_nRight = right;
    m_nBottom = bottom;
    m_nBorderLeft = borderLeft;
    m_nBorderTop = borderTop;
    m_nBorderRight = borderRight;
    m_nBorderBottom = borderBottom;
    m_nPrintOverprint = printOverprint;
    m_nValue1 = value1;
    m_nValue2 = value2;
    m_nAlign = align;
    m_nValue3 = value3;
    m_nValue4 = value4;
    m_nValue5 = value5;
    m_nWholeLine = wholeLine;
}

// The text comes by value because the reset below clears m_strText; a caller may therefore pass
// this cell's own text.
void CCardCell::SetTitle(int height, CString text) {
    *this = CCardCell();
    m_strText = text;
    m_nBottom = m_nTop + height;
    m_nBorderLeft = m_nBorderTop = m_nBorderRight = m_nBorderBottom = 0;
    m_nValue1 = 0;
    m_nPrintOverprint = 0;
}

void CCardCell::SplitLines(int areaWidth, int charWidth, CStringArray& lines) const {
    lines.RemoveAll();
    const int n = CountFields(m_strText, '\\');
    for (int i = 0; i < n; ++i) lines.Add(GetField(m_strText, i, '\\'));
    if (m_nWholeLine != 0) return;
    // Indenting comes before cutting, so the four blanks count towards the limit and the pieces
    // cut off below start without an indent.
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        if (lines[i].Left(kIndentLength) != kIndent) lines[i] = CString(kIndent) + lines[i];
    // An area of 120 pixels with a "T" of 8 gives 15 - 4 = 11, and a longer single-byte line is
    // cut after 10 bytes. The floor of 2 makes each cut take at least one byte, so the loop ends.
    const int limit = std::max(2, areaWidth / std::max(1, charWidth) - 4);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CString line = lines[i];
        const int length = line.GetLength();
        if (length <= limit) continue;
        int pos = 0;
        while (pos < length - 1 && pos < limit - 1) pos += static_cast<unsigned char>(line[pos]) >= 0x80 ? 2 : 1;
        lines[i] = line.Left(pos);
        lines.InsertAt(i + 1, line.Mid(pos));
    }
}

void CCardCell::Draw(CDC* pDC, const LOGFONT& font, COLORREF color, BOOL overprint) const {
    const int w = GetPixelsPerQuarterMm(pDC);
    const bool overprinting = overprint && pDC->IsPrinting();
    const int l = m_nLeft, t = m_nTop, r = m_nRight, b = m_nBottom;
    CPen pen(PS_SOLID, w, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&pen);
    if (!overprinting) {
        auto line = [pDC](int x1, int y1, int x2, int y2) {
            pDC->MoveTo(x1, y1);
            pDC->LineTo(x2, y2);
        };
        if (m_nBorderLeft > 0) line(l, t, l, b);
        if (m_nBorderLeft == 2) line(l + w, t, l + w, b);
        if (m_nBorderTop > 0) line(l, t, r, t);
        if (m_nBorderTop == 2) line(l, t + w, r, t + w);
        // LineTo leaves out its end point, so the extra w closes the corner with the bottom line.
        if (m_nBorderRight > 0) line(r, t, r, b + w);
        if (m_nBorderRight == 2) line(r + w, t, r + w, b + w);
        if (m_nBorderBottom > 0) line(l, b, r + w, b);
        if (m_nBorderBottom == 2) line(l, b + w, r + w, b + w);
    }
    // Design note 2: one pixel in per line, drawn or not.
    const CRect area(l + std::clamp(m_nBorderLeft, 0, 2), t + std::clamp(m_nBorderTop, 0, 2), r, b);

    CFont cellFont;
    cellFont.CreateFontIndirect(&font);
    CFont* oldFont = pDC->SelectObject(&cellFont);
    const UINT oldAlign = pDC->SetTextAlign(static_cast<UINT>(m_nAlign));
    const COLORREF oldColor = pDC->SetTextColor(color);
    int x = area.left + (area.right - area.left) / 2;
    if (m_nAlign == 0) x = area.left + 2 * w + 3;
    else if (m_nAlign == 2) x = area.right - 5;

    if (!overprinting || m_nPrintOverprint != 0) {
        CStringArray lines;
        SplitLines(area.right - area.left, pDC->GetTextExtent("T").cx, lines);
        const int n = static_cast<int>(lines.GetSize());
        const int h = area.bottom - area.top;
        for (int i = 0; i < n; ++i) {
            // Multiplying before dividing leaves no gaps: 50 pixels for 3 lines give bands 0-16,
            // 16-33 and 33-50.
            const int bandTop = area.top + h * i / n;
            const int bandBottom = area.top + h * (i + 1) / n;
            const int y = bandTop + (bandBottom - font.lfHeight - bandTop) / 2;
            // The opaque fill would wipe out the left and top borders, so the inset grows with w;
            // at w = 1 it is zero.
            const CRect clip(area.left + 2 * w - 2, bandTop + 2 * w - 2, area.right - 2 * w + 2, bandBottom);
            pDC->ExtTextOut(x, y, ETO_CLIPPED | ETO_OPAQUE, &clip, lines[i]);
        }
    }
    // The font and pen are locals, so the old ones must be back in the device context before they
    // are destroyed.
    pDC->SetTextColor(oldColor);
    pDC->SelectObject(oldFont);
    pDC->SetTextAlign(oldAlign);
    pDC->SelectObject(oldPen);
}

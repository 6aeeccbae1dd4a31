// The second grid layer: the layout caches of a drawing pass and the drawing
// of body cells, item texts, column-header blocks and spanned texts.
#include <algorithm>
#include <cstdlib>

#include "core/util/ValueArrays.h"
#include <memory>

#include "docframe/ui/grid/GridText.h"
#include "docframe/ui/grid/QxFormViewWindowDC.h"
#include "docframe/ui/grid/SecondView.h"
#include "platform/win/DC.h"
#include "platform/win/Font.h"
#include "platform/win/Pen.h"

using vx::grid::Eq;

namespace {

// The order matters: PrepareLayout measures these regions into m_unitWidths by index, and
// GetUnitWidth reads 0 for TOPIC, 1 for HEAD, 2 for TEXT and 3 for the rest.
constexpr const char* kUnitWidthRegions[4] = {"TOPIC", "HEAD", "TEXT", "TAIL"};

// Items of these regions have positions of their own, so GetColumnX hands them to the base class
// instead of reading the shared column edges.
bool IsPlacedItemRegion(LPCTSTR region) { return Eq(region, "HEAD") || Eq(region, "FOOT") || Eq(region, "TAIL"); }

// Selects a region's font on a device context for the life of the object.
class SelectedRegionFont {
public:
    SelectedRegionFont(CDC* pDC, const LOGFONT& lf) : m_pDC(pDC) {
        m_font.CreateFontIndirect(&lf);
        m_pOld = pDC->SelectObject(&m_font);
    }
    // The old font goes back before the member m_font is destroyed, because a GDI font must not be
    // deleted while it is still selected.
    ~SelectedRegionFont() { m_pDC->SelectObject(m_pOld); }
    // A copy would put the old font back a second time.
    SelectedRegionFont(const SelectedRegionFont&) = delete;
    SelectedRegionFont& operator=(const SelectedRegionFont&) = delete;

private:
    CDC* m_pDC;
    CFont m_font;
    CFont* m_pOld = nullptr;
};

}  // namespace

// ---------------- the layout pass ----------------

void CSecondView::PrepareLayout(CDC* pDC) {
    const int printing = pDC->IsPrinting() ? 1 : 0;
    // The base class is called by name because the override in this class could answer with the
    // value cached by the pass before.
    m_nLinesPerPage = CQxFormView::GetLinesPerPage(printing);
    for (int i = 0; i < 4; ++i) {
        // The object lives for one round of the loop, so each unit is measured in its own region's
        // font and the former font is back before the next round.
        SelectedRegionFont font(pDC, GetRegionFont(kUnitWidthRegions[i], printing));
        m_unitWidths[i] = pDC->GetTextExtent("T").cx;
    }
    ComputeColumnPositions(printing);
    ComputeBodyMetrics(pDC);
    m_nCachePrinting = printing;
}

// Clearing the first unit width is enough to switch off all four, since GetUnitWidth tests only
// that one. The mode -1 matches neither screen (0) nor printer (1), so the next reader computes
// afresh.
void CSecondView::DropLayoutCaches() {
    m_columnEdges.RemoveAll();
    m_nBodyTop = 0;
    m_nLinesPerPage = 0;
    m_unitWidths[0] = 0;
    m_nCachePrinting = -1;
}

// Fills m_columnEdges with one entry more than there are columns: entry i is the left edge of
// column i and the last entry is the right edge of the last column.
void CSecondView::ComputeColumnPositions(int printing) {
    m_columnEdges.SetSize(m_nCols + 1);
    m_nCachePrinting = printing;
    const long long tw = GetTextWidth("T", "TEXT", printing);
    int l, t, r, b;
    GetMargins(printing, l, t, r, b);
    if (!printing) {
        CSize client, bars;
        if (!GetTrueClientSize(client, bars)) {
            // The array keeps its full size even without a client area, so GetColumnX can still
            // index it.
            for (int i = 0; i <= m_nCols; ++i) m_columnEdges[i] = 0;
            return;
        }
        const long long w = client.cx - bars.cx;
        long long natural = tw;
        for (int i = 0; i < m_nCols; ++i) natural += static_cast<long long>(m_colWidths[i] + 1) * tw;
        // Room left in the window is shared equally. With tw 8, margins of 10, widths 9 and 14 and
        // w 401, natural is 8 + 80 + 120 = 208, extra is 173 and share is 86, so the edges start
        // at 18 and 184. Columns too wide for the window give extra 0 and keep their natural
        // widths.
        const long long extra = std::max(0LL, w - r - l - natural);
        const long long share = m_nCols > 0 ? extra / m_nCols : 0;
        long long x = l + tw;
        m_columnEdges[0] = static_cast<int>(x);
        for (int i = 0; i < m_nCols; ++i) {
            x += static_cast<long long>(m_colWidths[i] + 1) * tw + share;
            m_columnEdges[i + 1] = static_cast<int>(x);
        }
        // The last edge also takes the remainder of the division. In the example above x is 390
        // and 173 - 172 adds 1, giving 391, which is exactly w less the right margin.
        m_columnEdges[m_nCols] = static_cast<int>(x + extra - m_nCols * share);
        return;
    }
    const long long avail = GetGridSize(1).cx - r - l;
    // The count starts at 1 for the blank unit in front of the first column, which the first edge
    // skips by adding tw.
    long long units = 1;
    for (int i = 0; i < m_nCols; ++i) units += m_colWidths[i] + 1;
    long long x = l + tw;
    m_columnEdges[0] = static_cast<int>(x);
    double carry = 0.0;
    for (int i = 0; i < m_nCols; ++i) {
        const double real = static_cast<double>(m_colWidths[i] + 1) * static_cast<double>(avail) /
                            static_cast<double>(units);
        // On paper a column is cut down to whole units and the lost part is carried on to later
        // columns. With tw 30 and four columns of real width 1000, the first three get 990 while
        // carry grows to 10, 20 and 30; at the fourth it reaches 40, so that column gets 1020 and
        // 10 stays in carry.
        long long printed = tw > 0 ? tw * static_cast<long long>(real / static_cast<double>(tw)) : 0;
        carry += real - static_cast<double>(printed);
        if (tw > 0 && carry > static_cast<double>(tw)) {
            carry -= static_cast<double>(tw);
            printed += tw;
        }
        x += printed;
        m_columnEdges[i + 1] = static_cast<int>(x);
    }
    // The last edge is set to the right margin whatever rounding has left over, so the table fills
    // the printable width.
    m_columnEdges[m_nCols] = static_cast<int>(l + avail);
}

void CSecondView::ComputeBodyMetrics(CDC* pDC) {
    const int printing = pDC->IsPrinting() ? 1 : 0;
    int l, t, r, b;
    GetMargins(printing, l, t, r, b);
    const int lh = GetLineHeight(printing);
    m_nFirstShown = -pDC->GetViewportOrg().y;
    m_nBodyPitch = GetRegionFont("TEXT", printing).lfHeight + lh;
    // The top adds up the margin, the topic, the head lines and the column-header rows.
    // m_nFirstShown is added because the viewport origin moves all output up by that same amount.
    m_nBodyTop = t + GetRegionFont("TOPIC", printing).lfHeight + 2 * lh +
                 m_nHeadLines * (GetRegionFont("HEAD", printing).lfHeight + lh) + m_nColHeadRows * m_nBodyPitch +
                 m_nFirstShown;
}

int CSecondView::GetUnitWidth(LPCTSTR region, BOOL printing) {
    // The cached widths count only for the mode they were measured in; a question about the other
    // mode is measured directly.
    if (m_unitWidths[0] > 0 && m_nCachePrinting == (printing ? 1 : 0)) {
        if (Eq(region, "TEXT") || Eq(region, "FORMHEAD") || Eq(region, "FORMFOOT")) return m_unitWidths[2];
        if (Eq(region, "TOPIC")) return m_unitWidths[0];
        if (Eq(region, "HEAD")) return m_unitWidths[1];
        return m_unitWidths[3];
    }
    return GetTextWidth("T", region, printing ? 1 : 0);
}

// ---------------- geometry from the caches ----------------

int CSecondView::GetLinesPerPage(int printing) {
    // Only the screen value is served from the cache; for the printer the base class is asked each
    // time.
    if (!printing && m_nLinesPerPage > 0 && m_nCachePrinting == 0) return m_nLinesPerPage;
    return CQxFormView::GetLinesPerPage(printing);
}

int CSecondView::GetColumnX(int column, int printing, LPCTSTR region, int row, int useItems) {
    if (IsPlacedItemRegion(region)) return CQxFormView::GetColumnX(column, printing, region, row, useItems);
    // A changed number of columns or a switch between screen and printer makes the stored edges
    // stale, so they are computed again before use.
    if (m_columnEdges.GetSize() != m_nCols + 1 || m_nCachePrinting != printing) ComputeColumnPositions(printing);
    // Column m_nCols is a valid argument and gives the right edge of the last column. Numbers
    // outside the range get the nearest edge.
    return m_columnEdges[std::clamp(column, 0, m_nCols)];
}

int CSecondView::GetColumnLineX(int column, int printing, LPCTSTR region, int row) {
    // The line stands about half a unit left of the column edge: with a unit of 9 and an edge at
    // 100 it is drawn at 96.
    return GetColumnX(column, printing, region, row, 1) - (GetUnitWidth(region, printing) - 1) / 2;
}

int CSecondView::GetLineY(int line, CDC* pDC, LPCTSTR region) {
    const int printing = pDC && pDC->IsPrinting() ? 1 : 0;
    if (Eq(region, "TEXT") && m_nBodyTop > 0 && m_nCachePrinting == printing) return m_nBodyTop + (line - m_nFirstShown) * m_nBodyPitch;
    return CQxFormView::GetLineY(line, pDC, region);
}

// ---------------- drawing ----------------

void CSecondView::OnDraw(CDC* pDC) {
    if (!pDC) return;
    PrepareLayout(pDC);
    const int printing = pDC->IsPrinting() ? 1 : 0;
    if (m_nLinesPerPage <= 0) return;
    // On the screen the paint's device context serves every drawing made meanwhile.
    std::unique_ptr<WindowDC> lend;
    if (!printing) lend = std::make_unique<WindowDC>(this, pDC);
    SyncCaretVisibility(FALSE);
    // In overprint mode the printer gets the content alone, without grid lines and fixed parts.
    if (!printing || !m_bOverprint) {
        DrawGridLines(pDC);
        DrawFixedParts(pDC);
    }
    DrawContent(pDC);
}

void CSecondView::DrawBody(CDC* pDC) {
    if (!pDC) return;
    // The layout is prepared here as well, so the body can be drawn without a preceding OnDraw.
    PrepareLayout(pDC);
    const int printing = pDC->IsPrinting() ? 1 : 0;
    const int first = GetFirstVisibleLine(pDC);
    const int n = GetLinesPerPage(printing);
    if (n <= 0) return;
    SyncCaretVisibility(FALSE);
    CRect block(0, 0, 0, 0);
    // A block exists only when both ends of the selection lie in the body; otherwise the rectangle
    // stays empty and nothing is inverted.
    if (Eq(m_szAnchorRegion, "TEXT") && Eq(m_szCurRegion, "TEXT")) {
        const int screenLines = GetLinesPerPage(0);
        const int r0 = std::max(std::min(m_nAnchorRow, m_nCurRow), first);
        const int r1 = std::min(std::max(m_nAnchorRow, m_nCurRow) + 1, first + screenLines);
        const int c0 = std::max(std::min(m_nAnchorCol, m_nCurCol), 0);
        const int c1 = std::min(std::max(m_nAnchorCol, m_nCurCol) + 1, m_nCols);
        if (r0 < r1 && c0 < c1)
            block = CRect(GetColumnLineX(c0, 0, "TEXT", 0), GetLineTop(r0, pDC, "TEXT"),
                          GetColumnLineX(c1, 0, "TEXT", 0), GetLineTop(r1, pDC, "TEXT"));
    }
    const bool anchorIsCurrent = m_nAnchorRow == m_nCurRow && m_nAnchorCol == m_nCurCol &&
                                 Eq(m_szAnchorRegion, m_szCurRegion);
    if (!anchorIsCurrent && !block.IsRectEmpty() && !(printing && m_bOverprint)) DrawGridLines(pDC);
    int c0 = 0, c1 = m_nCols;
    // On the screen, columns wholly outside the client area are skipped on both sides, but at
    // least one column stays in the range if there are any. The printer gets every column.
    if (!printing) {
        CRect client;
        GetClientRect(&client);
        const int sx = GetScrollPosition().x;
        while (c0 + 1 < m_nCols && GetColumnX(c0 + 1, 0, "TEXT", 0, 0) <= client.left + sx) ++c0;
        while (c1 - 1 > c0 && GetColumnX(c1 - 1, 0, "TEXT", 0, 0) >= client.right + sx) --c1;
    }
    for (int r = first; r < first + n && r < m_nRows; ++r)
        for (int c = c0; c < c1; ++c) DrawItem(pDC, r, c, "TEXT");
    if (printing) {
        if (!m_bOverprint) DrawGridLines(pDC);
        return;
    }
    // The block is inverted unless it is no more than the current cell itself.
    if (!block.IsRectEmpty() && !anchorIsCurrent && (m_nAnchorRow != m_nCurRow || m_nAnchorCol != m_nCurCol))
        pDC->InvertRect(&block);
    SyncCaretVisibility(TRUE);
    if (IsLineOnScreen(m_nCurRow, m_szCurRegion, pDC)) {
        // The region name is copied first, so that the argument does not point into m_szCurRegion
        // while the current cell is being set.
        char region[12];
        vx::grid::CopyRegion(region, m_szCurRegion);
        MoveCurrentCell(m_nCurRow, m_nCurCol, m_nCaretPos, region, 0, 0, 0);
    }
    // Zero makes GetLineY go back to the base class for body lines until the next pass, so
    // positions from this drawing are not used after a scroll.
    m_nBodyTop = 0;
}

void CSecondView::DrawCellText(int line, CDC* pDC, const CString& text, LPCTSTR alignment, LPCTSTR region) {
    CQxFormView::DrawCellText(line, pDC, text, alignment, region);
}

void CSecondView::DrawItemText(int line, int item, CDC* pDC, const CString& text, LPCTSTR placement,
                               LPCTSTR region, int yOffset) {
    const int printing = pDC->IsPrinting() ? 1 : 0;
    const int y = GetLineY(line, pDC, region) + yOffset;
    SelectedRegionFont font(pDC, GetRegionFont(region, printing));
    if (!Eq(placement, "PERCENT")) {
        const CRect rc = GetCellRect(line, item, region, pDC);
        const int width = pDC->GetTextExtent(text).cx;
        const int u = GetUnitWidth(region, printing);
        // Text keeps half a unit away from both column lines. With left 104, right 196 and a text
        // 40 wide, MID starts at 130 and RIGHT at 156.
        const int left = rc.left + u / 2, right = rc.right - u / 2;
        int x = left;
        if (Eq(placement, "MID")) x = left + (right - width - left) / 2;
        else if (Eq(placement, "RIGHT")) x = right - width;
        pDC->SetTextColor(GetTextColor(item, line, region));
        // The text keeps its whole advance: the glyphs of the faces here draw
        // up to the end of their advance, and a clip one pixel short of it
        // took the right stroke of a last "0" (drawn as "C").
        const CRect clip(rc.left, rc.top, right, rc.bottom);
        // The opaque flag fills the clip rectangle with the background colour, so the former text
        // goes in the same call.
        pDC->ExtTextOut(x, y, ETO_OPAQUE | ETO_CLIPPED, &clip, text);
        // The half unit beyond the clip is filled separately, since the text must not enter it but
        // old pixels there still have to go.
        const CRect strip(right, rc.top, rc.right, rc.bottom);
        if (strip.right > strip.left) pDC->ExtTextOut(strip.left, y, ETO_OPAQUE, &strip, CString());
    } else {
        // A PERCENT item is not tied to a cell: it starts at its own x and is neither aligned nor
        // clipped.
        pDC->SetTextColor(GetRegionColor(region));
        pDC->TextOut(GetColumnX(item, printing, region, 0, 0), y, text);
    }
    pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
}

// A single backslash ends a line and a double one stands for the character itself: A\B\\C gives
// the lines A and B\C. An empty text still gives one empty line, and DrawBlockText relies on that
// when it divides by the number of lines.
void CSecondView::SplitBlockText(const CString& text, CStringArray& lines) {
    lines.RemoveAll();
    CString t = text;
    // Doubled backslashes are parked as newlines so that the search below meets only separators;
    // each piece gets its backslash back afterwards.
    t.Replace("\\\\", "\n");
    int start = 0;
    for (;;) {
        const int at = t.Find('\\', start);
        CString piece = at < 0 ? t.Mid(start) : t.Mid(start, at - start);
        piece.Replace("\n", "\\");
        lines.Add(piece);
        if (at < 0) break;
        start = at + 1;
    }
}

void CSecondView::DrawHeaderBlocks(CDC* pDC, const CFormTemplate& form, LPCTSTR region, LPCTSTR alignment) {
    const int printing = pDC->IsPrinting() ? 1 : 0;
    CPen pen(PS_SOLID, GetPixelsPerQuarterMm(pDC), m_printFormat.FormLine);
    CPen* oldPen = pDC->SelectObject(&pen);
    const LOGFONT lf = GetRegionFont(region, printing);
    {
        SelectedRegionFont font(pDC, lf);
        pDC->SetTextColor(GetRegionColor(region));
        for (int i = 0; i < form.topWords.GetSize(); ++i) {
            const CFormTopWord& block = form.topWords[i];
            const int top = GetLineTop(block.nRow1 - 1, pDC, region);
            const int bottom = GetLineTop(block.nRow2, pDC, region);
            const int left = GetColumnLineX(block.nCol1 - 1, printing, region, 0);
            const int right = GetColumnLineX(block.nCol2, printing, region, 0);
            // Only the left and top edges are drawn, so an edge shared by two blocks is not drawn
            // twice. An edge at zero or below is left out.
            if (left > 0) {
                pDC->MoveTo(left, top);
                pDC->LineTo(left, bottom);
            }
            if (top > 0) {
                pDC->MoveTo(left, top);
                pDC->LineTo(right, top);
            }
            DrawBlockText(pDC, CRect(left, top, right, bottom), block.sWords, static_cast<int>(lf.lfHeight), region,
                          alignment);
        }
    }
    // The old pen must be back before the local pen is destroyed at the end of the method.
    pDC->SelectObject(oldPen);
    pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
}

void CSecondView::DrawBlockText(CDC* pDC, const CRect& rect, const CString& text, int lineHeight, LPCTSTR region,
                                LPCTSTR alignment) {
    const int printing = pDC->IsPrinting() ? 1 : 0;
    CStringArray lines;
    SplitBlockText(text, lines);
    const int n = static_cast<int>(lines.GetSize());
    const int h = lineHeight;
    // Free height is split into equal gaps above and below each line. Two lines of 20 in a height
    // of 100 give g = 60 / 4 = 15, so the texts start at 15 and 65. If the lines do not fit, g is
    // 0 and they are stacked from the top.
    const int g = n * h <= rect.Height() ? (rect.Height() - n * h) / (2 * n) : 0;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    for (int k = 0; k < n; ++k) {
        CString line = lines[k];
        const int bandTop = rect.top + k * (h + 2 * g);
        const CRect band(rect.left, bandTop, rect.right, bandTop + h + 2 * g);
        int width = GetTextWidth(line, region, printing);
        // A line wider than its band is shown whole: without its leading blanks,
        // then in a font made smaller until it fits.
        std::unique_ptr<SelectedRegionFont> smaller;
        int lowered = 0;  // a smaller font sits in the middle of the line's height
        if (width > rect.Width()) {
            line.TrimLeft();
            width = GetTextWidth(line, region, printing);
        }
        // The width is checked once more on the device context itself before shrinking, so the
        // caller must have selected the region's font.
        if (width > rect.Width() && rect.Width() > 0) width = static_cast<int>(pDC->GetTextExtent(line).cx);
        if (width > rect.Width() && rect.Width() > 0) {
            LOGFONT lf = GetRegionFont(region, printing);
            const int height = std::abs(static_cast<int>(lf.lfHeight));
            // The first guess is proportional: height 20, room 90 and width 120 give 15. From
            // there the size falls by one until the text fits or size 1 has been tried.
            for (int size = height * rect.Width() / width; size >= 1; --size) {
                // The sign is kept because a LOGFONT height means character height when negative
                // and cell height when positive.
                lf.lfHeight = lf.lfHeight < 0 ? -size : size;
                if (lf.lfWidth) lf.lfWidth = std::max(1, static_cast<int>(lf.lfWidth) * size / height);
                // The former small font must go first. If the new one were selected before it, the
                // old object's destructor would put the caller's font back and the new size would
                // never be measured or drawn.
                smaller.reset();
                smaller = std::make_unique<SelectedRegionFont>(pDC, lf);
                width = pDC->GetTextExtent(line).cx;
                lowered = std::max(0, (height - size) / 2);
                if (width <= rect.Width()) break;
            }
        }
        int x = rect.left;
        // With fewer than 5 pixels to spare the alignment is ignored and the line starts at the
        // left edge. Otherwise anything but MID and LEFT is set to the right, 2 pixels inside.
        if (rect.Width() - width >= 5) {
            if (Eq(alignment, "MID")) x = rect.left + (rect.Width() - width) / 2;
            else if (Eq(alignment, "LEFT")) x = rect.left + 2;
            else x = rect.right - width - 2;
        }
        pDC->ExtTextOut(x, bandTop + g + lowered, ETO_CLIPPED, &band, line);
    }
    pDC->SetBkMode(oldMode);
}

void CSecondView::DrawSpanText(CDC* pDC, const CString& text, int firstColumn, int firstLine, int lastColumn,
                               int lastLine, LPCTSTR region, LPCTSTR alignment) {
    const int printing = pDC->IsPrinting() ? 1 : 0;
    const LOGFONT lf = GetRegionFont(region, printing);
    SelectedRegionFont font(pDC, lf);
    pDC->SetTextColor(GetRegionColor(region));
    const int q = GetPixelsPerQuarterMm(pDC);
    CRect rc(GetColumnLineX(firstColumn, printing, region, 0), GetLineTop(firstLine, pDC, region),
             GetColumnLineX(lastColumn + 1, printing, region, 0), GetLineTop(lastLine + 1, pDC, region));
    // Both column and line numbers include the last one, hence the + 1 above. The rectangle then
    // shrinks by a quarter millimetre on each side so that the fill spares the grid lines.
    rc.DeflateRect(q, q);
    // An empty text with the opaque flag just paints the rectangle in the background colour, which
    // removes what stood there.
    pDC->ExtTextOut(rc.left, rc.top, ETO_OPAQUE, &rc, CString());
    // A figure set to the right (a total under its column) ends where the body's figures
    // end, half a unit inside the column line: it never runs into the table's frame.
    CRect inner = rc;
    // The q already taken off and the 2 pixels DrawBlockText keeps are subtracted from the half
    // unit. With a unit of 20 and q 2 this moves the edge by 6, so the figure ends 2 + 6 + 2 = 10
    // pixels inside the line.
    if (Eq(alignment, "RIGHT")) inner.right -= std::max(0, GetUnitWidth(region, printing) / 2 - q - 2);
    DrawBlockText(pDC, inner, text, static_cast<int>(lf.lfHeight), region, alignment);
    pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
}

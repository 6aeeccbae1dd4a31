/*
 * Prints a list control as a paged, ruled table. OnPreparePrinting loads the settings and columns
 * and fixes the rows per page while lengths are still in 0.1 mm; OnBeginPrinting converts the same
 * members in place to device pixels; OnPrint then draws one page from them. The three depend on
 * that order, and on an open m_Database and the print key being set beforehand.
 */
#include "ui/QxListPrintJob.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "core/util/PaperForm.h"
#include "core/util/TextHelpers.h"
#include "core/util/ValueArrays.h"
#include "platform/win/DC.h"
#include "platform/win/Font.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/Pen.h"
#include "platform/win/Prompts.h"
#include "ui/QxPrinterSettings.h"

namespace {

constexpr double kPixelsPerTenthMmPerDpi = 0.003937824;

// A cell shrunk for its text: t + 4 on the left, t at the top, 5 on the right, t + 4 at the bottom.
CRect TextCell(int left, int top, int right, int bottom, int t) {
    // With t = 6, a cell from (100, 50) to (300, 120) shrinks to (110, 56) to (295, 110). Text is
    // drawn with an opaque background, which would paint over the grid lines without this gap.
    return CRect(left + t + 4, top + t, right - 5, bottom - t - 4);
}

}  // namespace

CQxListPrintJob::CQxListPrintJob() = default;

CQxListPrintJob::~CQxListPrintJob() {
    // The caller opens the database, but the job closes it.
    if (m_Database.IsOpen()) m_Database.Close();
}

void CQxListPrintJob::SplitLines(const CString& text, CStringArray& lines) {
    // "A\r\nB\r\n" gives three lines, the last one empty. An empty text gives one line, so head
    // and foot each take up at least one band of the page.
    int start = 0;
    for (;;) {
        const int at = text.Find("\r\n", start);
        if (at < 0) break;
        lines.Add(text.Mid(start, at - start));
        start = at + 2;
    }
    lines.Add(text.Mid(start));
}

// For page 2 of 5, "%0/%1" becomes "2/5". "%%0" gives "2" as well, because the second % starts a
// placeholder of its own; a literal % cannot be printed.
CString CQxListPrintJob::ExpandPageNumbers(const CString& text, int nPage, int nPages) {
    CString out;
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 >= n) break;  // a final % is dropped
        const char next = text[i + 1];
        if (next == '0') {
            out += FormatString("%d", nPage);
            ++i;
        } else if (next == '1') {
            out += FormatString("%d", nPages);
            ++i;
        }
        // any other character: the % is dropped and scanning goes on at that character
    }
    return out;
}

void CQxListPrintJob::ReadColumns() {
    // Has to come first, since the head and foot texts split below are part of the loaded
    // settings.
    m_Set.Load(&m_Database);
    m_Widths.RemoveAll();
    m_Aligns.RemoveAll();
    m_Captions.RemoveAll();
    if (m_pList) {
        // The loop learns the number of columns from the first GetColumn that fails. Captions are
        // cut to fit the buffer.
        for (int i = 0;; ++i) {
            char caption[255] = {};
            LVCOLUMN col;
            col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
            col.pszText = caption;
            col.cchTextMax = sizeof caption;
            if (!m_pList->GetColumn(i, &col)) break;
            m_Widths.Add(col.cx);
            // The low two bits hold the justification; other format flags are dropped so that
            // OnPrint can compare with LVCFMT_RIGHT and LVCFMT_CENTER directly.
            m_Aligns.Add(col.fmt & 3);
            m_Captions.Add(CString(caption));
        }
    }
    m_HeadLines.RemoveAll();
    m_FootLines.RemoveAll();
    SplitLines(m_Set.m_strHead, m_HeadLines);
    SplitLines(m_Set.m_strFoot, m_FootLines);
}

BOOL CQxListPrintJob::OnPreparePrinting(CPrintInfo* pInfo) {
    ReadColumns();
    const CQxListPrintSet& s = m_Set;
    const int hb = s.m_nHeight[CQxListPrintSet::kBody];
    // The last hb is the caption row. For length 2970, margins 200, title 120, one head line, one
    // foot line and a body height of 80, this leaves 2970 - 400 - 360 = 2210, hence 2210 / 80 = 27
    // rows.
    const int free = s.m_nLength - s.m_nMargin[CQxListPrintSet::kTop] - s.m_nMargin[CQxListPrintSet::kBottom] -
                     (static_cast<int>(m_HeadLines.GetSize()) * s.m_nHeight[CQxListPrintSet::kHead] +
                      static_cast<int>(m_FootLines.GetSize()) * s.m_nHeight[CQxListPrintSet::kFoot] +
                      s.m_nHeight[CQxListPrintSet::kTitle] + hb);
    // Also guards the division below: past this point hb is positive and at least one row fits.
    if (hb <= 0 || free < hb) {
        AfxMessageBox("纸张长度太小！", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    m_nRowsPerPage = free / hb;
    const int items = m_pList ? m_pList->GetItemCount() : 0;
    // Rounds up: 25 rows at 10 per page give 24 / 10 + 1 = 3 pages.
    m_nPageCount = (items - 1) / m_nRowsPerPage + 1;
    pInfo->SetMinPage(1);
    pInfo->SetMaxPage(static_cast<UINT>(m_nPageCount));

    PrinterPageRequest request = {s.m_nWidth,
                                  s.m_nLength,
                                  0,
                                  0,
                                  s.m_nMargin[0],
                                  s.m_nMargin[1],
                                  s.m_nMargin[2],
                                  s.m_nMargin[3],
                                  s.m_nLandscape,
                                  0};
    // Load has already exchanged width and length for landscape; the request carries the unturned
    // paper size beside the landscape flag, so the exchange is undone here.
    if (s.m_nLandscape) std::swap(request[0], request[1]);
    if (!Printer().PreparePrinter(request)) return FALSE;
    return DoPreparePrinting(pInfo);
}

// Overwrites the settings with pixel values, so a second call would scale them twice.
void CQxListPrintJob::OnBeginPrinting(CDC* pDC, CPrintInfo*) {
    const int offX = Printer().GetMarginLeft();
    const int offY = Printer().GetMarginTop();
    const int dpiX = pDC->GetDeviceCaps(LOGPIXELSX);
    const int dpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    const double kx = dpiX * kPixelsPerTenthMmPerDpi;
    const double ky = dpiY * kPixelsPerTenthMmPerDpi;
    CQxListPrintSet& s = m_Set;
    // Rounding down means the bands never need more pixels than their share of the paper.
    for (int& h : s.m_nHeight) h = static_cast<int>(h * ky);
    // Device coordinates start at the edge of the printable area, so the unprintable strip is
    // taken off each margin.
    s.m_nMargin[CQxListPrintSet::kLeft] = static_cast<int>((s.m_nMargin[CQxListPrintSet::kLeft] - offX) * kx);
    s.m_nMargin[CQxListPrintSet::kTop] = static_cast<int>((s.m_nMargin[CQxListPrintSet::kTop] - offY) * ky);
    s.m_nMargin[CQxListPrintSet::kRight] = static_cast<int>((s.m_nMargin[CQxListPrintSet::kRight] - offX) * kx);
    s.m_nMargin[CQxListPrintSet::kBottom] = static_cast<int>((s.m_nMargin[CQxListPrintSet::kBottom] - offY) * ky);
    // Font heights are stored in hundredths of an inch: 22 at 600 dpi becomes 132 pixels.
    for (LOGFONT& lf : s.m_Font) lf.lfHeight = static_cast<LONG>(lf.lfHeight * dpiY * 0.01);
    // The unprintable strip is taken as equally wide on both sides. Width less right margin then
    // gives the right table edge measured from the printable origin.
    s.m_nWidth = static_cast<int>((s.m_nWidth - 2 * offX) * kx);
    s.m_nLength = static_cast<int>((s.m_nLength - 2 * offY) * ky);

    // The 64-bit type keeps the product of column width and table width from overflowing.
    const long long tableWidth = s.m_nWidth - s.m_nMargin[CQxListPrintSet::kRight] - s.m_nMargin[CQxListPrintSet::kLeft];
    long long sum = 0;
    for (INT_PTR i = 0; i < m_Widths.GetSize(); ++i) sum += m_Widths[i];
    const long long count = m_Widths.GetSize();
    // List widths 100, 200 and 100 on a table of 4000 pixels become 1000, 2000 and 1000. Without
    // columns the loop does not run, so count is never a zero divisor.
    for (INT_PTR i = 0; i < m_Widths.GetSize(); ++i)
        m_Widths[i] = static_cast<int>(sum > 0 ? m_Widths[i] * tableWidth / sum : tableWidth / count);
}

void CQxListPrintJob::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    const CQxListPrintSet& s = m_Set;
    const int left = s.m_nMargin[CQxListPrintSet::kLeft];
    const int top = s.m_nMargin[CQxListPrintSet::kTop];
    const int right = s.m_nWidth - s.m_nMargin[CQxListPrintSet::kRight];
    const int ht = s.m_nHeight[CQxListPrintSet::kTitle];
    const int hh = s.m_nHeight[CQxListPrintSet::kHead];
    const int hf = s.m_nHeight[CQxListPrintSet::kFoot];
    const int hb = s.m_nHeight[CQxListPrintSet::kBody];
    const int page = static_cast<int>(pInfo->m_nCurPage);
    // This is the maximum that OnPreparePrinting set, so %1 shows the full page count.
    const int pages = static_cast<int>(pInfo->GetMaxPage());
    const int n = m_nRowsPerPage;
    const int items = m_pList ? m_pList->GetItemCount() : 0;

    CFont fonts[CQxListPrintSet::kParts];
    for (int k = 0; k < CQxListPrintSet::kParts; ++k) fonts[k].CreateFontIndirect(&s.m_Font[k]);
    const UINT oldAlign = pDC->GetTextAlign();
    const COLORREF oldColor = pDC->GetTextColor();
    // Selected here mainly to get hold of the previous font, which is put back at the end.
    CFont* oldFont = pDC->SelectObject(&fonts[CQxListPrintSet::kTitle]);
    auto use = [&](int part, UINT align) {
        pDC->SelectObject(&fonts[part]);
        pDC->SetTextColor(s.m_Color[part]);
        pDC->SetTextAlign(align);
    };
    // A negative height (the character height) places the text as its size does.
    auto fontHeight = [&](int part) { return static_cast<int>(std::labs(s.m_Font[part].lfHeight)); };
    auto out = [&](int x, int y, const CRect& band, const CString& text) {
        // The band is both filled and used as the clip, so overlong text is cut off instead of
        // running into its neighbour.
        pDC->ExtTextOut(x, y, ETO_OPAQUE | ETO_CLIPPED, &band, text);
    };

    // Title.
    use(CQxListPrintSet::kTitle, TA_CENTER);
    // Half of the height left over goes above the text: a band of 120 with a font of 40 starts the
    // text 40 below the top.
    out((left + right) / 2, top + (ht - fontHeight(CQxListPrintSet::kTitle)) / 2, CRect(left, top, right, top + ht),
        s.m_strTitle);

    // Head lines.
    use(CQxListPrintSet::kHead, TA_LEFT);
    int band = top + ht;
    for (INT_PTR i = 0; i < m_HeadLines.GetSize(); ++i, band += hh)
        out(left, band + (hh - fontHeight(CQxListPrintSet::kHead)) / 2, CRect(left, band, right, band + hh),
            ExpandPageNumbers(m_HeadLines[i], page, pages));

    // Grid.
    const int a = top + ht + static_cast<int>(m_HeadLines.GetSize()) * hh;
    // One caption row plus n body rows. A last page with fewer rows still gets the full grid, its
    // remaining rows left empty.
    const int g = a + (n + 1) * hb;
    const int t = GetPixelsPerQuarterMm(pDC);
    CPen pen(PS_SOLID, t, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&pen);
    // Without the null brush, Rectangle would fill the frame with the current brush.
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    // The outer frame lies one pen width outside the inner one, which thickens the border.
    pDC->Rectangle(left - t, a - t, right + t, g + t);
    pDC->Rectangle(left, a, right, g);
    for (int i = 1; i <= n; ++i) {
        pDC->MoveTo(left, a + i * hb);
        pDC->LineTo(right, a + i * hb);
    }
    // Holds the column edges: column i runs from xs[i] to xs[i + 1], and the captions and rows
    // below use the same values.
    std::vector<int> xs(static_cast<std::size_t>(m_Widths.GetSize()) + 1, left);
    for (INT_PTR i = 0; i < m_Widths.GetSize(); ++i) {
        xs[static_cast<std::size_t>(i) + 1] = xs[static_cast<std::size_t>(i)] + m_Widths[i];
        pDC->MoveTo(xs[static_cast<std::size_t>(i) + 1], a);
        pDC->LineTo(xs[static_cast<std::size_t>(i) + 1], g);
    }

    // Captions.
    const int bodyFont = fontHeight(CQxListPrintSet::kBody);
    use(CQxListPrintSet::kBody, TA_CENTER);
    for (INT_PTR i = 0; i < m_Widths.GetSize(); ++i) {
        const int x0 = xs[static_cast<std::size_t>(i)], x1 = xs[static_cast<std::size_t>(i) + 1];
        const CRect cell = TextCell(x0, a, x1, a + hb, t);
        out((cell.left + cell.right) / 2, cell.top + (hb - bodyFont) / 2, cell, m_Captions[i]);
    }

    // Rows, column by column.
    const int first = (page - 1) * n;
    // Going by column lets font, colour and alignment be set once for each column.
    for (INT_PTR i = 0; i < m_Widths.GetSize(); ++i) {
        const int x0 = xs[static_cast<std::size_t>(i)], x1 = xs[static_cast<std::size_t>(i) + 1];
        const int align = m_Aligns[i];
        use(CQxListPrintSet::kBody, align == LVCFMT_RIGHT ? TA_RIGHT : align == LVCFMT_CENTER ? TA_CENTER : TA_LEFT);
        for (int r = 0; r < n && first + r < items; ++r) {
            const CRect cell = TextCell(x0, a + (r + 1) * hb, x1, a + (r + 2) * hb, t);
            // The x position has to match the text alignment, as ExtTextOut takes it as the right
            // end, the middle or the left end of the text.
            const int x = align == LVCFMT_RIGHT ? cell.right : align == LVCFMT_CENTER ? (cell.left + cell.right) / 2 : cell.left;
            out(x, cell.top + (hb - bodyFont) / 2, cell, m_pList->GetItemText(first + r, static_cast<int>(i)));
        }
    }

    // Foot lines, at the same place on every page.
    use(CQxListPrintSet::kFoot, TA_LEFT);
    // Starts below the outer frame, so the opaque fill does not erase its lower edge.
    band = g + 2 * t;
    for (INT_PTR i = 0; i < m_FootLines.GetSize(); ++i, band += hf)
        out(left, band + (hf - fontHeight(CQxListPrintSet::kFoot)) / 2, CRect(left, band, right, band + hf),
            ExpandPageNumbers(m_FootLines[i], page, pages));

    // The local fonts and pen are destroyed on return, and GDI cannot delete an object still
    // selected into a device context, so the old ones go back first.
    pDC->SetTextAlign(oldAlign);
    pDC->SetTextColor(oldColor);
    pDC->SelectObject(oldFont);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(dynamic_cast<CBrush*>(oldBrush));
}

// The grid engine: painting, scrolling, printing and page setup.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/OperationLog.h"
#include "core/util/PaperForm.h"
#include "core/util/ValueArrays.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/grid/FormPageSetupDlg.h"
#include "docframe/ui/grid/QxFormView.h"
#include "docframe/ui/grid/QxFormViewWindowDC.h"
#include "platform/win/Brush.h"
#include "platform/win/DC.h"
#include "platform/win/Font.h"
#include "platform/win/Pen.h"
#include "platform/win/PrintInfo.h"
#include "platform/win/Prompts.h"
#include "ui/QxPrinterSettings.h"
#include "ui/QxWaitDlg.h"

namespace {
// Close to 1/254, the share of an inch in a tenth of a millimetre, so multiplying by a resolution
// gives dots per tenth of a millimetre: 600 dpi gives about 2.363.
constexpr double kDotsPerTenthMmPerDpi = 0.003937824;
constexpr const char* kPageTooSmall = "行距太大，或纸张太小！";
}  // namespace

// Returns null while there is no window, so callers must test it. OnPrepareDC has already applied
// the scroll origin, and a non-null result has to go back through CloseWindowDC.
CDC* CQxFormView::OpenWindowDC() {
    CDC* dc = GetSafeHwnd() ? GetDC() : nullptr;
    if (dc) OnPrepareDC(dc);
    return dc;
}

void CQxFormView::CloseWindowDC(CDC* pDC) { ReleaseDC(pDC); }

// ---------------- painting ----------------

void CQxFormView::OnDraw(CDC* pDC) {
    if (!pDC) return;
    const int printing = pDC->IsPrinting() ? 1 : 0;
    // Zero lines means no body row fits. Leaving here, before the caret is touched, keeps the hide
    // and show calls below paired.
    if (GetLinesPerPage(printing) == 0) return;
    // On the screen the paint's device context serves every drawing made meanwhile.
    std::unique_ptr<WindowDC> lend;
    if (!printing) lend = std::make_unique<WindowDC>(this, pDC);
    // The caret is drawn by inverting pixels, so painting over a visible one would leave marks.
    // DrawContent brings it back once the head items are done.
    SyncCaretVisibility(FALSE);
    DrawGridLines(pDC);
    DrawContent(pDC);
}

// Expects the grid to be ruled already, since the items go on top of it. Extras come first, then
// head, body and foot, with the caret hidden around the item loops; DrawBody does its own hiding.
void CQxFormView::DrawContent(CDC* pDC) {
    DrawExtras(pDC);
    for (int line = 0; line < m_nHeadLines; ++line)
        for (int item = 0; item < GetItemCount(line, "HEAD"); ++item) DrawItem(pDC, line, item, "HEAD");
    SyncCaretVisibility(TRUE);
    DrawBody(pDC);
    SyncCaretVisibility(FALSE);
    for (int line = 0; line < m_nFootLines; ++line)
        for (int item = 0; item < GetItemCount(line, "FOOT"); ++item) DrawItem(pDC, line, item, "FOOT");
    SyncCaretVisibility(TRUE);
}

void CQxFormView::DrawGridLines(CDC* pDC) {
    const int printing = pDC->IsPrinting() ? 1 : 0;
    const int lines = GetLinesPerPage(printing);
    if (lines == 0) return;
    const int pw = std::max(1, GetPixelsPerQuarterMm(pDC));
    CPen thin(PS_SOLID, pw, m_printFormat.FormLine);
    CPen* oldPen = pDC->SelectObject(&thin);
    const int first = GetFirstVisibleLine(pDC);
    const int x0 = GetColumnLineX(0, printing, "TEXT", 0);
    const int x1 = GetColumnLineX(m_nCols, printing, "TEXT", 0);
    // Runs to first + lines inclusive because n rows need n + 1 rules: 20 rows take 21. It isn't
    // limited by m_nRows, so a page with few rows is still ruled to its full height.
    for (int r = first; r <= first + lines; ++r) {
        const int y = GetLineTop(r, pDC, "TEXT");
        pDC->MoveTo(x0, y);
        pDC->LineTo(x1, y);
    }
    const int headTop = GetLineTop(0, pDC, "FORMHEAD");
    const int footTop = GetLineTop(0, pDC, "FOOT");
    // Column lines either run through from FORMHEAD to FOOT or cover just the body rows, depending
    // on m_bFullColumnLines. The two outer edges are drawn at full height below in both cases.
    const int y0 = m_bFullColumnLines ? headTop : GetLineTop(first, pDC, "TEXT");
    const int y1 = m_bFullColumnLines ? footTop : GetLineTop(0, pDC, "FORMFOOT");
    for (int c = 0; c <= m_nCols; ++c) {
        const int x = GetColumnLineX(c, printing, "TEXT", 0);
        pDC->MoveTo(x, y0);
        pDC->LineTo(x, y1);
    }
    pDC->MoveTo(x0, headTop);
    pDC->LineTo(x0, footTop);
    pDC->MoveTo(x1, headTop);
    pDC->LineTo(x1, footTop);
    pDC->MoveTo(x0, footTop);
    pDC->LineTo(x1, footTop);
    // With pw = 2 this pen is 6 wide and centred 2 outside the table edge, so it reaches about 1
    // inside it, just as the 2-wide thin line centred on the edge does.
    CPen thick(PS_SOLID, 3 * pw, m_printFormat.OutBox);
    pDC->SelectObject(&thick);
    // The frame stands outside the table by as much on every side: its inner edge lies
    // where a thin line's would, so the last column's figures keep their room before it.
    const int left = x0 - pw, top = headTop - pw, right = x1 + pw, bottom = footTop + pw;
    pDC->MoveTo(left, top);
    pDC->LineTo(left, bottom);
    pDC->MoveTo(right, top);
    pDC->LineTo(right, bottom);
    pDC->MoveTo(left, top);
    pDC->LineTo(right, top);
    pDC->MoveTo(left, bottom);
    pDC->LineTo(right, bottom);
    // Both pens are destroyed on return, and GDI can't properly delete a pen that is still
    // selected, so the caller's pen goes back first.
    pDC->SelectObject(oldPen);
}

// Inverting twice restores the original pixels, so the cell must be freshly drawn before each
// call. A cell outside the selection has an empty intersection and is left alone.
void CQxFormView::InvertCellPart(CDC* pDC, int row, int column, const CRect& sel) {
    CRect part;
    if (part.IntersectRect(GetCellRect(row, column, "TEXT", pDC), &sel)) pDC->InvertRect(&part);
}

void CQxFormView::DrawBody(CDC* pDC) {
    const int printing = pDC->IsPrinting() ? 1 : 0;
    const int first = GetFirstVisibleLine(pDC);
    const int lines = GetLinesPerPage(printing);
    if (lines == 0) return;
    SyncCaretVisibility(FALSE);
    // A printed page gets an empty rectangle, which turns off all selection drawing below.
    const CRect sel = printing ? CRect(0, 0, 0, 0)
                               : GetSelectionRect(m_nAnchorRow, m_nCurRow, m_nAnchorCol, m_nCurCol, m_nAnchorPos,
                                                  m_nCaretPos, m_szAnchorRegion, m_szCurRegion);
    const bool block = !sel.IsRectEmpty();
    // Inversion flips whatever pixels it finds, so any grid lines within the selected cells are
    // laid down afresh before the cells are inverted again.
    if (!printing && !AnchorIsCurrentCell() && block) DrawGridLines(pDC);
    // Stops at the last real row: with 100 rows and 20 lines from row 90, rows 90 to 99 are drawn
    // and the other ten lines stay empty.
    const int last = std::min(first + lines, m_nRows);
    for (int r = first; r < last; ++r)
        for (int c = 0; c < m_nCols; ++c) {
            DrawItem(pDC, r, c, "TEXT");
            // The item is drawn first and then inverted. The current cell is excluded here and
            // handled by the MoveCurrentCell call after the loop.
            if (!printing && block && !IsCurrentCell(r, c, "TEXT")) InvertCellPart(pDC, r, c, sel);
        }
    SyncCaretVisibility(TRUE);
    if (printing) return;
    if (IsLineOnScreen(m_nCurRow, m_szCurRegion, pDC) && CellExists(m_nCurRow, m_nCurCol, m_szCurRegion)) {
        char region[12];
        // The region is passed as a copy so that the argument keeps its value even if
        // m_szCurRegion is written during the call. Twelve bytes are read, so the member must be
        // at least that long.
        std::memcpy(region, m_szCurRegion, sizeof region);
        MoveCurrentCell(m_nCurRow, m_nCurCol, m_nCaretPos, region, 0, 0, 0);
    }
}

void CQxFormView::DrawCellText(int line, CDC* pDC, const CString& text, LPCTSTR alignment, LPCTSTR region) {
    const int printing = pDC->IsPrinting() ? 1 : 0;
    const LOGFONT lf = GetRegionFont(region, printing);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = pDC->SelectObject(&font);
    pDC->SetTextColor(GetRegionColor(region));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    int l, t, r, b;
    GetMargins(printing, l, t, r, b);
    const int width = pDC->GetTextExtent(text).cx;
    const int body = GetBodyWidth(printing);
    int x = l;
    // With a left margin of 50, a body 600 wide and text 200 wide, MID starts at 250, LEFT at 50
    // and anything else is right-aligned at 450. Text wider than the body starts left of the
    // margin unless it is LEFT.
    if (IsRegion(alignment, "MID")) x += (body - width) / 2;
    else if (!IsRegion(alignment, "LEFT")) x += body - width;
    pDC->TextOut(x, GetLineY(line, pDC, region), text);
    // The text colour is set to the system window text colour, not to the value found on entry;
    // the background mode and the font are restored to what they were.
    pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

// Passing FALSE for on removes a frame by painting it over in the window colour. pDC may be null,
// in which case a window device context is used; printed pages never get a frame.
void CQxFormView::DrawCellFrame(int row, int column, LPCTSTR region, CDC* pDC, BOOL on) {
    if (pDC && pDC->IsPrinting()) return;
    if (!CellExists(row, column, region)) return;
    WindowDC window(this);
    CDC* dc = pDC ? pDC : window.get();
    if (!dc) return;
    if (!IsLineOnScreen(row, region, dc)) return;
    const CRect rc = GetCellRect(row, column, region, dc);
    CBrush brush(on ? m_printFormat.OutBox : GetSysColor(COLOR_WINDOW));
    dc->FrameRect(&rc, &brush);
}

void CQxFormView::SyncCaretVisibility(BOOL show) {
    // The caret belongs to the window with the focus, so without focus or edit mode it is left
    // untouched.
    if (!m_bEditMode || !m_bHasFocus) return;
    bool wanted = false;
    // TRUE is only a request: the caret must lie inside the client area and, for a body cell, its
    // row must be on screen. With first row 10 and 20 lines, that is rows 10 to 29.
    if (show) {
        CRect client;
        GetClientRect(&client);
        const CPoint at = GetCaretPos();
        const int first = GetScrollPosition().y;
        const bool rowShown = !IsRegion(m_szCurRegion, "TEXT") ||
                              (m_nCurRow >= first && m_nCurRow < first + GetLinesPerPage(0));
        wanted = client.PtInRect(at) && rowShown;
    }
    if (wanted) {
        // Windows counts HideCaret calls and needs as many ShowCaret calls to undo them.
        // m_bCaretShown lets each through only on a real change, so repeated requests can't
        // unbalance the count.
        if (!m_bCaretShown) ShowCaret();
        m_bCaretShown = 1;
        SetCaretPos(GetCaretPos());
    } else if (m_bCaretShown) {
        HideCaret();
        m_bCaretShown = 0;
    }
}

// A new caret starts hidden, which matches the cleared m_bCaretShown; the caller has to show it.
// Its height follows the region's screen font, so it must be made again when that font changes.
void CQxFormView::MakeCaret(LPCTSTR region) {
    if (m_bCaretShown) HideCaret();
    m_bCaretShown = 0;
    CreateSolidCaret(2, static_cast<int>(GetRegionFont(region, 0).lfHeight));
}

// ---------------- scrolling ----------------

void CQxFormView::UpdateScrollSizes(BOOL repaint) {
    const int lines = std::max(GetLinesPerPage(0), 1);
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const CSize grid = GetGridSize(0);
    // Vertically the view scrolls by body rows: the bar's position is the first
    // row shown, its page the rows that fit and its range the rows beyond them.
    SetVerticalUnits(m_nRows, lines);
    // The height grows by one unit for each row beyond the page: 100 rows with 20 lines add 80.
    SetScrollSizes(MM_TEXT, CSize(grid.cx, grid.cy + m_nRows - lines), CSize(w / 4, lines), CSize(3 * w / 4, 1));
    if (repaint) Invalidate(TRUE);
}

void CQxFormView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    const int lines = GetLinesPerPage(0);
    if (lines == 0) return;
    const int page = std::max(1, lines);
    const int current = GetScrollPosition().y;
    int first = current;
    switch (nSBCode) {
    case SB_LINEUP: first -= 1; break;
    case SB_LINEDOWN: first += 1; break;
    case SB_PAGEUP: first -= page; break;
    case SB_PAGEDOWN: first += page; break;
    case SB_TOP: first = 0; break;
    case SB_BOTTOM: first = m_nRows - page; break;
    case SB_THUMBPOSITION:
    // The thumb position is already a row number, which also lets ScrollToFirstRow use this code
    // to jump to a row.
    case SB_THUMBTRACK: first = static_cast<int>(nPos); break;
    default: return;
    }
    // The last page stays full: with 100 rows and 20 per page, paging down from 75 asks for 95 and
    // gets 80. If all rows fit, the result is 0.
    first = std::clamp(first, 0, std::max(0, m_nRows - page));
    if (first == current) return;
    // This moves only the bar, not the window's contents, so the body is drawn directly at the new
    // position below.
    SetScrollPos(SB_VERT, first);
    {
        WindowDC window(this);
        if (CDC* dc = window.get()) {
            // The device context was made at the old position.
            dc->SetViewportOrg(-GetScrollPosition().x, -GetScrollPosition().y);
            // DrawBody rules the grid only if the selection rectangle isn't empty; this covers a
            // body selection whatever its rectangle is after the move.
            if (!AnchorIsCurrentCell() && IsRegion(m_szAnchorRegion, "TEXT") && IsRegion(m_szCurRegion, "TEXT"))
                DrawGridLines(dc);
            DrawBody(dc);
            // Comes after DrawBody, which would otherwise paint over the frame.
            DrawCellFrame(m_nCurRow, m_nCurCol, m_szCurRegion, dc, TRUE);
        }
    }
    // What the window keeps of direct drawing belongs to the old position.
    Invalidate(FALSE);
}

BOOL CQxFormView::OnMouseWheel(UINT, short zDelta, CPoint) {
    // Each wheel message moves one row, however large zDelta is.
    OnVScroll(zDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
    return TRUE;
}

void CQxFormView::ScrollToFirstRow(int first) { OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(std::max(0, first)), nullptr); }

void CQxFormView::ScrollHorizontally(int x) { ScrollToPosition(CPoint(std::max(0, x), GetScrollPosition().y)); }

void CQxFormView::EnsureCurrentVisible() {
    const int lines = GetLinesPerPage(0);
    if (lines == 0) return;
    if (IsRegion(m_szCurRegion, "TEXT")) {
        const int first = GetScrollPosition().y;
        if (m_nCurRow < first || m_nCurRow >= first + lines) {
            // Leaves two rows of context below the current one when more than three fit: row 50
            // with 20 lines gives first row 33, showing 33 to 52. Smaller pages put the current
            // row last. The same formula serves upward moves.
            int target = lines > 3 ? m_nCurRow - lines + 3 : m_nCurRow - lines + 1;
            target = std::max(0, std::min(target, m_nRows - lines));
            ScrollToFirstRow(target);
        }
    }
    if (!IsRegion(m_szCurRegion, "TEXT") && !IsRegion(m_szCurRegion, "HEAD") && !IsRegion(m_szCurRegion, "FOOT")) return;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int s = GetScrollPosition().x;
    if (IsRegion(m_szCurRegion, "TEXT")) {
        // The outer columns scroll fully to their end, so the table's edge comes into view along
        // with the cell.
        if (m_nCurCol == m_nCols - 1 && w + s < GetGridSize(0).cx) {
            ScrollHorizontally(GetScrollLimit(SB_HORZ));
            return;
        }
        if (m_nCurCol == 0 && s > 0) {
            ScrollHorizontally(0);
            return;
        }
    }
    const CRect cell = GetCellRect(m_nCurRow, m_nCurCol, m_szCurRegion, nullptr);
    const int tw = GetCharWidth("TEXT", 0);
    // Only the cell's left edge decides. With a client 800 wide at scroll 0, a cell at 900, a
    // character width of 10 and a margin of 20, the view scrolls to 870.
    if (w + s < cell.left || s > cell.left) {
        const int x = cell.left - tw - m_nMarginLeft;
        // A negative target leaves the horizontal position as it is.
        if (x >= 0) ScrollHorizontally(x);
    }
}

void CQxFormView::OnSize(UINT nType, int cx, int cy) {
    CScrollView::OnSize(nType, cx, cy);
    // Must precede the caret placement below, which depends on the new sizes and scroll position.
    UpdateScrollSizes(TRUE);
    // Columns and head items share the client width and the scroll position may
    // have moved, so the caret is placed again in its cell; otherwise it stays
    // where the old layout had the cell.
    if (m_bEditMode && m_bHasFocus && CellExists(m_nCurRow, m_nCurCol, m_szCurRegion)) {
        int position = m_nCaretPos;
        SetCaretPos(PlaceCaret(nullptr, m_nCurRow, m_nCurCol, m_szCurRegion, position, 0, 0, 0, false));
    }
    SyncCaretVisibility(TRUE);
}

// ---------------- printing ----------------

void CQxFormView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    if (pDC && pDC->IsPrinting()) {
        const int page = pInfo ? static_cast<int>(pInfo->m_nCurPage) : 1;
        // The vertical origin counts rows, not dots, as the screen's scroll position does: page 3
        // with 40 lines per page gives -80.
        pDC->SetViewportOrg(0, (1 - page) * GetLinesPerPage(1));
        // Skips CScrollView's version, which would set the viewport origin again and lose the page
        // offset.
        CView::OnPrepareDC(pDC, pInfo);
        return;
    }
    CScrollView::OnPrepareDC(pDC, pInfo);
}

BOOL CQxFormView::OnPreparePrinting(CPrintInfo* pInfo) {
    {
        // The inner scope destroys the wait dialog before PreparePrintRun is called at the end.
        CQxWaitDlg wait;
        if (m_nCommand == ID_FILE_PRINT_DIRECT) pInfo->m_bDirect = TRUE;
        const CQxPrintFormat& f = m_printFormat;
        // PageCopies serves as the orientation flag here: 0 means landscape, which swaps width and
        // length, so a 2100 by 2970 page is requested as 2970 by 2100.
        const bool landscape = f.PageCopies == 0;
        PrinterPageRequest request = {landscape ? f.PageLength : f.PageWidth,
                                      landscape ? f.PageWidth : f.PageLength,
                                      0,
                                      0,
                                      f.PageLeft,
                                      f.PageTop,
                                      f.PageRight,
                                      f.PageBottom,
                                      landscape ? 1 : 0,
                                      0};
        CQxPrinterSettings& printer = CQxPrinterSettings::Current();
        if (!printer.PreparePrinter(request)) return FALSE;
        // Slots 8 and 9 went in as the landscape flag and 0; after PreparePrinter they are read as
        // the horizontal and vertical resolution. At 600 dpi the scale is about 2.363 and the font
        // scale 6.
        m_dScaleX = request[8] * kDotsPerTenthMmPerDpi;
        m_dScaleY = request[9] * kDotsPerTenthMmPerDpi;
        m_dFontScale = request[9] * 0.01;
        m_nPrintOffsetX = printer.GetMarginLeft();
        m_nPrintOffsetY = printer.GetMarginTop();
        OnPrinterScaled();
        // Pages can be counted only now, since the layout needs the scales and offsets set above.
        const int pages = GetPageCount(1);
        if (pages <= 0) {
            // Hidden first so that the wait dialog doesn't stand in the way of the message.
            wait.Hide();
            AfxMessageBox(kPageTooSmall, MB_ICONERROR);
            return FALSE;
        }
        pInfo->SetMaxPage(static_cast<UINT>(pages));
    }
    // The run's printer is the one just prepared for the page (the application's).
    return CQxPrinterSettings::Current().PreparePrintRun(pInfo);
}

// ---------------- page setup ----------------

INT_PTR CQxFormView::RunPageSetup(CQxPrintFormat& format) {
    CFormPageSetupDlg dlg(&format, m_nFlag, AfxGetMainWnd());
    return dlg.DoModal();
}

void CQxFormView::CmdPageSetup() { OnPageSetup(); }

INT_PTR CQxFormView::OnPageSetup() {
    // Widths changed in the grid live in m_colWidths, so they are copied into the format before
    // the dialog gets its copy; otherwise it would start from old values.
    m_printFormat.SetFieldWidthArray(m_nCols, m_colWidths.GetData(), m_nCols);
    // The dialog edits a copy, so cancelling leaves m_printFormat as it was.
    CQxPrintFormat format = m_printFormat;
    const INT_PTR result = RunPageSetup(format);
    if (result == IDOK && format != m_printFormat) {
        m_printFormat = format;
        UpdateScrollSizes(TRUE);
    }
    // Runs after Cancel too. MakeCaret leaves the caret hidden, so it is shown and flagged here by
    // hand to keep m_bCaretShown true to the real state.
    if (m_bEditMode && m_bHasFocus) {
        MakeCaret(m_szCurRegion);
        ShowCaret();
        m_bCaretShown = 1;
    }
    // Every result other than IDOK is reported to the caller as IDCANCEL.
    if (result != IDOK) return IDCANCEL;
    m_printFormat = format;
    SyncColumnWidths();
    // Without an open database the new format still applies to this view but isn't saved.
    if (m_pDatabase && m_pDatabase->IsOpen())
        m_printFormat.Save(m_pDatabase, m_nFlag, m_printFormat.m_strFieldMode);
    if (CDocument* doc = GetDocument()) {
        auto* table = dynamic_cast<CQxDoc*>(doc);
        const CString title = table ? table->docEntry.sTitle : doc->GetTitle();
        COperationLog(16, "设置了“" + title + "”的页面属性");
    }
    return IDOK;
}

/*
 * Lays out and draws pay slips, several to a page, on the screen and on the printer. ComputeLayout
 * turns the page format, the fonts and the document's texts into one set of measures; DrawPage
 * picks a page's employees, SlipOrigin places each slip and DrawSlip paints it. The screen keeps
 * its layout in m_screen, renewed by Relayout, while printing computes its own from the scales
 * that OnPreparePrinting sets, so that step must come before OnPrint. The measures in
 * ComputeLayout and the positions in DrawSlip describe the same slip and have to be changed
 * together.
 */
#include "payroll/ui/GzSheetView.h"

#include <algorithm>

#include "app/QxWinApp.h"
#include "payroll/ui/GzSheetDoc.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DC.h"
#include "platform/win/Font.h"
#include "platform/win/Pen.h"
#include "platform/win/PrintInfo.h"
#include "platform/win/Prompts.h"
#include "res/ModuleIds.h"
#include "res/ResourceIds.h"
#include "ui/QxPrinterSettings.h"
#include "ui/QxWaitDlg.h"

namespace {
// Turns a printer resolution into dots per tenth of a millimetre: 600 gives about 2.3627, so a
// page 2100 wide measures 4961 dots before margins are taken off.
constexpr double kDotsPerTenthMmPerDpi = 0.003937824;
constexpr double kScreenGap = 0.2;
constexpr double kScreenFontScale = 1.8;
}  // namespace

IMPLEMENT_DYNCREATE(CGzSheetView, CForthView)

BEGIN_MESSAGE_MAP(CGzSheetView, CForthView)
    ON_COMMAND(vxres::ID_MOVE_UP, OnPreviousPage)
    ON_COMMAND(vxres::ID_MOVE_DOWN, OnNextPage)
    ON_COMMAND(ID_FILE_PAGE_SETUP, OnSheetPageSetup)
    ON_UPDATE_COMMAND_UI(vxres::ID_MOVE_UP, OnUpdatePreviousPage)
    ON_UPDATE_COMMAND_UI(vxres::ID_MOVE_DOWN, OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REPEAT, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(vxres::ID_EDIT_REPLACE, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(vxres::ID_EDIT_UNDO, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(vxres::ID_EDIT_REDO, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(vxres::ID_INSERT_LINE_BEFORE, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(vxres::ID_INSERT_LINE_AFTER, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(vxres::ID_PASTE_OVER_CELLS, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(vxres::ID_PASTE_DOWN_COLUMN, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(vxres::ID_DELETE, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(vxres::ID_OVERPRINT_PREVIEW, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(vxres::ID_OVERPRINT, OnUpdateDisabled)
END_MESSAGE_MAP()

CGzSheetView::CGzSheetView() = default;
CGzSheetView::~CGzSheetView() = default;

// Null when the view has no document or one of another type; the callers test for it.
CGzSheetDoc* CGzSheetView::GetSheetDoc() const { return dynamic_cast<CGzSheetDoc*>(GetDocument()); }

void CGzSheetView::OnInitialUpdate() {
    CForthView::OnInitialUpdate();
    m_dScreenGap = kScreenGap;
    m_dFontScale = kScreenFontScale;
    if (CGzSheetDoc* doc = GetSheetDoc()) {
        m_nFlag = doc->nFlag;
        // The document's number, set from the chosen format in QueryOpen, selects the stored print
        // format. Without an open database m_printFormat keeps the values it has.
        m_printFormat.m_strFieldMode.Format("%d", doc->docEntry.nNumber);
        if (doc->pDatabase && doc->pDatabase->IsOpen())
            m_printFormat.Load(doc->pDatabase, doc->nFlag, m_printFormat.m_strFieldMode);
    }
    m_nPage = 0;
    Relayout();
}

// Measures one slip and counts how many fit on a page. Without a document, or when no slip fits or
// there are no employees, the page count does not become positive and nothing is drawn.
CGzSheetView::Layout CGzSheetView::ComputeLayout(int printing) {
    Layout l;
    CGzSheetDoc* doc = GetSheetDoc();
    if (!doc) return l;
    const double sx = printing ? m_dScaleX : m_screenX;
    const double sy = printing ? m_dScaleY : m_screenY;
    const CQxPrinterSettings& printer = CQxPrinterSettings::Current();
    const int ox = printer.GetMarginLeft(), oy = printer.GetMarginTop();
    const CQxPrintFormat& f = m_printFormat;
    // The format measures from the paper's edge, but drawing starts at the printer's margin, so
    // the margin is taken off both sides and off each border. With width 2100, margin 50 and
    // borders of 100, the page is 2000, left and right are 50, and 1900 stay usable.
    l.pageWidth = static_cast<int>((f.PageWidth - 2 * ox) * sx);
    l.pageHeight = static_cast<int>((f.PageLength - 2 * oy) * sy);
    l.left = static_cast<int>((f.PageLeft - ox) * sx);
    l.top = static_cast<int>((f.PageTop - oy) * sy);
    const int right = static_cast<int>((f.PageRight - ox) * sx);
    const int bottom = static_cast<int>((f.PageBottom - oy) * sy);
    l.usableWidth = l.pageWidth - right - l.left;
    l.usableHeight = l.pageHeight - bottom - l.top;
    l.c = GetCharWidth("TEXT", printing);
    const int k = doc->m_nPairs;
    // Two extra characters per pair: one between name and amount, one between the amount and the
    // next pair. The c added to the slip's width below closes the last pair.
    l.pairWidth = (doc->m_nNameWidth + doc->m_nAmountWidth + 2) * l.c;
    l.slipWidth = k * l.pairWidth + l.c;
    // Room for the title and the widest code and name line, c inside each side (invariant 2).
    l.slipWidth = std::max(l.slipWidth, GetTextWidth(SlipTitle(), "TOPIC", printing) + 2 * l.c);
    int head = 0;
    // All employees are measured, not just those of one page, so every slip has the same width and
    // the page count holds for the whole run.
    for (int e = 0; e < doc->GetEmployeeCount(); ++e) {
        const CGzMenRecord& man = doc->m_employees[e];
        head = std::max(head, GetTextWidth("代码：" + man.KNO, "HEAD", printing) +
                                  GetTextWidth("姓名：" + man.NA, "HEAD", printing));
    }
    // Three characters: one inside each side and one between code and name, which DrawSlip splits
    // between their two cells.
    l.slipWidth = std::max(l.slipWidth, head + 3 * l.c);
    // The room a wider title or head line gives the slip goes to the amount
    // cells, so that the cells fill the frame and a long text item uses it.
    l.amountWidth = doc->m_nAmountWidth * l.c;
    if (k > 0) {
        // With c 10, two pairs of 160 and a slip widened from 330 to 400, each pair gains 35. A
        // remainder of the division goes to the last amount cell through amountRight in DrawSlip.
        const int extra = (l.slipWidth - (k * l.pairWidth + l.c)) / k;
        l.amountWidth += extra;
        l.pairWidth += extra;
    }
    const int items = static_cast<int>(doc->m_items.GetSize());
    // Rounds up: 7 items in 2 pairs per line take (7 - 1) / 2 + 1 = 4 rows.
    l.itemRows = items > 0 ? (items - 1) / k + 1 : 0;
    l.gap = GetLineHeight(printing);
    // A font's height, or the height its characters take when drawn if that is more.
    auto height = [&](LPCTSTR region) {
        const LOGFONT lf = GetRegionFont(region, printing);
        CFont font;
        font.CreateFontIndirect(&lf);
        // Declared after the font, so the device context is destroyed first and the font is no
        // longer in use when it goes.
        CDC dc;
        dc.SelectObject(&font);
        return std::max(static_cast<int>(lf.lfHeight), static_cast<int>(dc.GetTextExtent("工资T").cy));
    };
    l.topicHeight = height("TOPIC");
    l.headHeight = height("HEAD");
    l.textHeight = height("TEXT");
    // One caption row plus the item rows, the two head lines and the gaps. With heights 30, 20 and
    // 16, gap 10 and 3 rows this is 64 + 20 + 30 + 50 + 8 = 172; the box drawn by DrawSlip then
    // ends at 170, leaving room for its thick line.
    l.slipHeight = l.textHeight * (l.itemRows + 1) + l.headHeight + l.topicHeight + (l.itemRows + 2) * l.gap +
                   FrameBelowText(l.gap);
    l.across = l.slipWidth > 0 && l.usableWidth > 0 ? l.usableWidth / l.slipWidth : 0;
    l.down = l.slipHeight > 0 && l.usableHeight > 0 ? l.usableHeight / l.slipHeight : 0;
    const int perPage = l.across * l.down;
    const int employees = doc->GetEmployeeCount();
    // Rounds up: 13 employees at 6 per page make 3 pages.
    l.pages = perPage > 0 && employees > 0 ? (employees - 1) / perPage + 1 : 0;
    return l;
}

// The box's bottom line lies gap / 2 + 1 under the last row's text; the other 2 keep the thickness
// of that line inside the slip.
int CGzSheetView::FrameBelowText(int gap) { return gap / 2 + 3; }

CString CGzSheetView::SlipTitle() const {
    const CGzSheetDoc* doc = GetSheetDoc();
    CQxWinApp* app = GetTheApp();
    CString title;
    title.Format("%d年%s月工资单", app ? app->GetYearFileSession().GetYear() : 0,
                 doc ? doc->m_strMonth.GetString() : "");
    return title;
}

// Places slips line by line from the top left and spreads the unused room between them, not at the
// edges. With 1900 usable and three slips of 600, the space between is 50; slip 4 stands in column
// 1 of row 1. A single column or row gets no spacing, which also avoids a division by zero.
CPoint CGzSheetView::SlipOrigin(const Layout& l, int slip) {
    const int column = l.across > 0 ? slip % l.across : 0;
    const int row = l.across > 0 ? slip / l.across : 0;
    const int spaceX = l.across > 1 ? (l.usableWidth - l.across * l.slipWidth) / (l.across - 1) : 0;
    const int spaceY = l.down > 1 ? (l.usableHeight - l.down * l.slipHeight) / (l.down - 1) : 0;
    return CPoint(l.left + column * (l.slipWidth + spaceX), l.top + row * (l.slipHeight + spaceY));
}

void CGzSheetView::Relayout() {
    m_screen = ComputeLayout(0);
    // A new format may leave fewer pages, so the current one is pulled back to the last that
    // exists.
    if (m_nPage >= m_screen.pages) m_nPage = m_screen.pages > 0 ? m_screen.pages - 1 : 0;
    if (GetSafeHwnd()) {
        // The scroll sizes are kept at 1 or more even when the layout is empty.
        SetScrollSizes(MM_TEXT, CSize(m_screen.pageWidth > 0 ? m_screen.pageWidth : 1,
                                      m_screen.pageHeight > 0 ? m_screen.pageHeight : 1));
        Invalidate(TRUE);
    }
}

void CGzSheetView::OnDraw(CDC* pDC) {
    // Printed pages are drawn by OnPrint with their own layout; m_screen holds screen measures.
    if (!pDC || pDC->IsPrinting()) return;
    if (m_nPage >= m_screen.pages) m_nPage = m_screen.pages - 1;
    if (m_nPage < 0) m_nPage = 0;
    if (m_screen.pages > 0) DrawPage(pDC, m_nPage, m_screen, 0);
}

void CGzSheetView::DrawPage(CDC* pDC, int page, const Layout& layout, int printing) {
    CGzSheetDoc* doc = GetSheetDoc();
    const int perPage = layout.across * layout.down;
    if (!doc || perPage <= 0) return;
    // Page numbers start at 0: with 6 slips per page, page 1 draws employees 6 to 11, and the
    // remainder gives the place on the page.
    for (int e = perPage * page; e < doc->GetEmployeeCount() && e < perPage * (page + 1); ++e)
        DrawSlip(pDC, e, SlipOrigin(layout, e % perPage), layout, printing);
}

void CGzSheetView::DrawText(CDC* pDC, const CString& text, const CRect& cell, const CString& align, LPCTSTR region,
                            int printing) {
    CFont font;
    const LOGFONT lf = GetRegionFont(region, printing);
    font.CreateFontIndirect(&lf);
    CFont* old = pDC->SelectObject(&font);
    pDC->SetTextColor(GetRegionColor(region));
    const int width = pDC->GetTextExtent(text).cx;
    // A text wider than its cell shows its beginning, whatever the alignment.
    int x = cell.left;
    if (width <= cell.Width()) {
        if (align == "MID") x = cell.left + (cell.Width() - width) / 2;
        else if (align == "RIGHT") x = cell.right - width;
    }
    // The opaque fill paints the whole cell, not just the letters, so a cell must not overlap
    // another cell or a frame line, or it would erase what is already there.
    pDC->ExtTextOut(x, cell.top, ETO_CLIPPED | ETO_OPAQUE, &cell, text);
    // The old font goes back before the local one is destroyed, since a selected font must not be
    // deleted.
    pDC->SelectObject(old);
    pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
}

void CGzSheetView::DrawSlip(CDC* pDC, int employee, CPoint o, const Layout& l, int printing) {
    CGzSheetDoc* doc = GetSheetDoc();
    if (!doc || employee < 0 || employee >= doc->GetEmployeeCount()) return;
    const CGzMenRecord& man = doc->m_employees[employee];
    const CStringArray& texts = doc->GetSlipTexts(employee);
    const int c = l.c, g = l.gap, k = doc->m_nPairs, R = l.itemRows;
    const int N = doc->m_nNameWidth * c;
    // The amount cell of pair j; the last one ends c inside the slip's right side.
    auto amountRight = [&](int j, int amountLeft) {
        return j == k - 1 ? o.x + l.slipWidth - c : amountLeft + l.amountWidth;
    };

    // The frame: the box, lines under the caption and the item rows, lines between the cells.
    const int boxLeft = o.x + c / 2 - 1;
    // The text rows start gap / 2 + 1 below this line, and the last one ends the same distance
    // above the bottom line, so the text stands centred between the lines.
    const int boxTop = o.y + l.topicHeight + g / 2 + l.headHeight + g - 1;
    const int boxRight = boxLeft + l.slipWidth - c + 2;
    const int boxBottom = boxTop + (g + l.textHeight) * (R + 1) + 2;
    CPen outer(PS_SOLID, 2, m_printFormat.OutBox);
    CPen* oldPen = pDC->SelectObject(&outer);
    pDC->MoveTo(boxLeft, boxTop);
    pDC->LineTo(boxRight, boxTop);
    pDC->LineTo(boxRight, boxBottom);
    pDC->LineTo(boxLeft, boxBottom);
    pDC->LineTo(boxLeft, boxTop);
    CPen inner(PS_SOLID, 1, m_printFormat.FormLine);
    pDC->SelectObject(&inner);
    // R lines separate R + 1 rows: one under the caption and one under each item row but the last,
    // which the box closes.
    for (int r = 0; r < R; ++r) {
        const int y = boxTop + g + l.textHeight + 1 + r * (g + l.textHeight);
        pDC->MoveTo(boxLeft + 2, y);
        pDC->LineTo(boxLeft + l.slipWidth - c + 2, y);
    }
    const int lineTop = boxTop + 2, lineBottom = boxTop + (g + l.textHeight) * (R + 1) + 1;
    for (int i = 0; i < k; ++i) {
        if (i > 0) {
            pDC->MoveTo(boxLeft + 1 + i * l.pairWidth, lineTop);
            pDC->LineTo(boxLeft + 1 + i * l.pairWidth, lineBottom);
        }
        // Runs through the middle of the one-character gap between the name and the amount cell,
        // half a character clear of both.
        const int between = boxLeft + 1 + i * l.pairWidth + N + c;
        pDC->MoveTo(between, lineTop);
        pDC->LineTo(between, lineBottom);
    }
    // Both pens are local, so the previous one is selected again before they are destroyed.
    pDC->SelectObject(oldPen);

    // Title, code and name c inside the slip's sides (invariant 2); the code's
    // cell ends where the name's begins, so neither covers the other.
    const int textLeft = o.x + c, textRight = o.x + l.slipWidth - c;
    DrawText(pDC, SlipTitle(), CRect(textLeft, o.y, textRight, o.y + l.topicHeight), "MID", "TOPIC", printing);
    const int headTop = o.y + l.topicHeight + g;
    const CString code = "代码：" + man.KNO;
    // The slip's width guarantees at least the name's width plus half a character to the right of
    // this point, so the name is not cut.
    const int split = textLeft + GetTextWidth(code, "HEAD", printing) + c / 2;
    DrawText(pDC, code, CRect(textLeft, headTop, split, headTop + l.headHeight), "LEFT", "HEAD", printing);
    DrawText(pDC, "姓名：" + man.NA, CRect(split, headTop, textRight, headTop + l.headHeight), "RIGHT", "HEAD",
             printing);
    const int captionTop = headTop + l.headHeight + g;
    for (int j = 0; j < k; ++j) {
        const int nameLeft = o.x + j * l.pairWidth + c;
        const int amountLeft = nameLeft + N + c;
        DrawText(pDC, doc->m_strNameCaption, CRect(nameLeft, captionTop, nameLeft + N, captionTop + l.textHeight),
                 "MID", "TEXT", printing);
        DrawText(pDC, doc->m_strAmountCaption,
                 CRect(amountLeft, captionTop, amountRight(j, amountLeft), captionTop + l.textHeight), "MID", "TEXT",
                 printing);
    }
    const int items = static_cast<int>(doc->m_items.GetSize());
    for (int r = 0; r < R; ++r) {
        const int rowTop = captionTop + (r + 1) * (l.textHeight + g);
        for (int j = 0; j < k; ++j) {
            // Items run across the pairs first: with two pairs, row 1 shows items 2 and 3.
            const int item = k * r + j;
            // In the last row the pairs left over stay blank inside their frame.
            if (item >= items) break;
            const int nameLeft = o.x + j * l.pairWidth + c;
            const int amountLeft = nameLeft + N + c;
            DrawText(pDC, doc->m_items[item].NA, CRect(nameLeft, rowTop, nameLeft + N, rowTop + l.textHeight),
                     doc->m_strNameAlign, "TEXT", printing);
            DrawText(pDC, item < texts.GetSize() ? texts[item] : CString(),
                     CRect(amountLeft, rowTop, amountRight(j, amountLeft), rowTop + l.textHeight),
                     doc->m_strAmountAlign, "TEXT", printing);
        }
    }
}

// Readies the printer, derives the printing scales from it and counts the pages before the run
// starts. FALSE cancels printing, either because the printer could not be prepared or because
// nothing fits or exists to print.
BOOL CGzSheetView::OnPreparePrinting(CPrintInfo* pInfo) {
    Layout printed;
    {
        CQxWaitDlg wait;
        const CQxPrintFormat& f = m_printFormat;
        // The format holds the page as printed; the printer is asked for the portrait paper and the turn.
        const bool landscape = f.PageCopies == 0;
        // A landscape page of 2970 by 2100 is asked for as 2100 by 2970 with the turn flag set.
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
        // PreparePrinter works on the request in place: element 8 carries the turn flag in, and
        // elements 8 and 9 are read afterwards as the horizontal and vertical resolution.
        m_dScaleX = request[8] * kDotsPerTenthMmPerDpi;
        m_dScaleY = request[9] * kDotsPerTenthMmPerDpi;
        m_dFontScale = request[9] * 0.01;
        // Needs the scales set just above, because the printing layout is measured with them.
        printed = ComputeLayout(1);
        if (printed.pages <= 0) {
            wait.Hide();
            AfxMessageBox("纸张太小，或无打印内容！", MB_ICONERROR);
            return FALSE;
        }
    }
    pInfo->SetMaxPage(static_cast<UINT>(printed.pages));
    return CQxPrinterSettings::Current().PreparePrintRun(pInfo);
}

// CScrollView moves the origin by the scroll position, which suits the screen only; a printed page
// goes to CView so that its slips count from the page's corner.
void CGzSheetView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    if (pDC && pDC->IsPrinting()) {
        CView::OnPrepareDC(pDC, pInfo);
        return;
    }
    CScrollView::OnPrepareDC(pDC, pInfo);
}

void CGzSheetView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    const Layout printed = ComputeLayout(1);
    if (printed.pages <= 0 || !pInfo) return;
    // The print framework counts pages from 1, DrawPage from 0; a number outside the layout is
    // brought to the nearest page.
    int page = static_cast<int>(pInfo->m_nCurPage) - 1;
    if (page >= printed.pages) page = printed.pages - 1;
    if (page < 0) page = 0;
    DrawPage(pDC, page, printed, 1);
}

// Repainting is enough here and in OnNextPage, because all pages share the measures in m_screen.
void CGzSheetView::OnPreviousPage() {
    if (m_nPage <= 0) return;
    --m_nPage;
    if (GetSafeHwnd()) Invalidate(TRUE);
}

void CGzSheetView::OnNextPage() {
    if (m_nPage + 1 >= m_screen.pages) return;
    ++m_nPage;
    if (GetSafeHwnd()) Invalidate(TRUE);
}

void CGzSheetView::OnUpdatePreviousPage(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nPage > 0); }

void CGzSheetView::OnUpdateNextPage(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nPage + 1 < m_screen.pages); }

// Serves the editing, searching and overprint commands, for which the slips have no grid cells to
// work on.
void CGzSheetView::OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void CGzSheetView::OnSheetPageSetup() {
    // Only a confirmed set-up can change the page, and with it the number of slips that fit.
    if (OnPageSetup() == IDOK) Relayout();
}

// Keyboard, mouse and focus messages from here on go straight to CScrollView, past the handlers of
// CForthView, since this view shows drawn slips and no grid to edit.
void CGzSheetView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { CScrollView::OnKeyDown(nChar, nRepCnt, nFlags); }
void CGzSheetView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) { CScrollView::OnChar(nChar, nRepCnt, nFlags); }
void CGzSheetView::OnLButtonDown(UINT nFlags, CPoint point) { CScrollView::OnLButtonDown(nFlags, point); }
void CGzSheetView::OnLButtonUp(UINT nFlags, CPoint point) { CScrollView::OnLButtonUp(nFlags, point); }
void CGzSheetView::OnMouseMove(UINT nFlags, CPoint point) { CScrollView::OnMouseMove(nFlags, point); }
void CGzSheetView::OnRButtonDown(UINT nFlags, CPoint point) { CScrollView::OnRButtonDown(nFlags, point); }
void CGzSheetView::OnSetFocus(CWnd* pOldWnd) { CScrollView::OnSetFocus(pOldWnd); }
void CGzSheetView::OnKillFocus(CWnd* pNewWnd) { CScrollView::OnKillFocus(pNewWnd); }

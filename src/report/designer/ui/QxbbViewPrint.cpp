// CQxbbView: printing and print preview of a report through the framework's
// print steps. The page plan (CBbPagePlan) cuts the grid into pages and each
// page into blocks of cells with their places on the paper; the view draws
// each block with its ordinary cell drawing, moved by the device's origin so
// that the block's first cell lands on its place.
//
//  1. The printer is asked for the report's paper as for portrait with the
//     turn beside it; the page count does not depend on the printer's scale,
//     the places on the page do: they are taken at the beginning of the run
//     from the device itself.
//  2. A report with no body (fixed rows and columns fill the grid) or whose
//     margins leave no room prints nothing, and no print dialog is shown.
//  3. While a page prints, the view's page and page count stand for the
//     page placeholders of the cell texts.
//  4. A span (cells joined across columns or rows) that a page cuts prints
//     on each page the part that lies there: its text is laid out over the
//     whole span once per block, clipped to the span's cells in the block,
//     and only the characters that show there go onto the paper.
#include <algorithm>
#include <set>
#include <utility>

#include "app/QxWinApp.h"
#include "core/util/PaperForm.h"
#include "platform/win/CmdUI.h"
#include "platform/win/ControlBar.h"
#include "platform/win/DC.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/PrintInfo.h"
#include "report/designer/BbPagePlan.h"
#include "report/designer/BbViewCommands.h"
#include "report/designer/ui/QxbbDoc.h"
#include "report/designer/ui/QxbbView.h"
#include "ui/QxPrinterSettings.h"

namespace {

CQxPrinterSettings& ProgramPrinter() {
    CQxWinApp* app = GetTheApp();
    return app ? app->GetPrinterSettings() : CQxPrinterSettings::Current();
}

constexpr UINT kFormatBarId = 43306;  // the report frame's format toolbar

int LinePixels(int size, int zoom, double scale) {
    const double pixels = size * static_cast<double>(zoom) * scale * 0.01;
    return pixels > 0 && pixels < 1e7 ? static_cast<int>(pixels) : 0;
}

}  // namespace

BOOL CQxbbView::OnPreparePrinting(CPrintInfo* pInfo) {
    CQxbbDoc* doc = GetDocument();
    if (!doc || !pInfo || !IsToolCommandEnabled(ID_FILE_PRINT)) return FALSE;
    const CQxbbData& g = doc->Grid();
    const BOOL landscape = g.bIsRowFirst / 2 != 0;
    PrinterPageRequest request = {g.sizePaper.first,   g.sizePaper.second, 0, 0, g.rectBound.left,
                                  g.rectBound.top,     g.rectBound.right,  g.rectBound.bottom,
                                  landscape ? 1 : 0,   0};
    CQxWinApp* app = GetTheApp();
    const BOOL prepared = app ? app->PreparePrinter(request) : CQxPrinterSettings::Current().PreparePrinter(request);
    if (!prepared) return FALSE;
    m_nPrintOffsetLeft = ProgramPrinter().GetMarginLeft();
    m_nPrintOffsetTop = ProgramPrinter().GetMarginTop();

    // The count is the same at any scale: lengths are compared in tenths of a millimetre.
    const CBbPagePlan plan(doc->m_core, 1.0, 1.0);
    const int pages = plan.PageCount();
    if (pages <= 0) return FALSE;
    m_nPageCount = pages;
    pInfo->SetMinPage(1);
    pInfo->SetMaxPage(static_cast<UINT>(pages));
    return DoPreparePrinting(pInfo);
}

void CQxbbView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    CQxbbDoc* doc = GetDocument();
    if (!doc || !pDC) return;
    if (pInfo && pInfo->m_bPreview) ShowFormatBar(FALSE);
    SetScreenScale(pDC);  // on a printing device: the printer's pixels per 0.1 mm
    m_pPrintPlan = std::make_unique<CBbPagePlan>(doc->m_core, doc->m_dPrinterScaleX, doc->m_dPrinterScaleY);
    m_nPageCount = m_pPrintPlan->PageCount();
    m_nPage = 0;
}

void CQxbbView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    if (!pDC || !pInfo || !m_pPrintPlan) return;
    CQxbbData::Area printable;
    if (!m_pPrintPlan->GetPrintableRect(m_nPrintOffsetLeft, m_nPrintOffsetTop, printable)) return;
    const int page = static_cast<int>(pInfo->m_nCurPage);
    const std::vector<CBbPagePlan::Block> blocks = m_pPrintPlan->ComposePage(page, printable.left, printable.top);
    if (blocks.empty()) return;
    m_nPage = page;
    m_nPageCount = m_pPrintPlan->PageCount();
    const CPoint saved = pDC->GetViewportOrg();
    for (const CBbPagePlan::Block& b : blocks) {
        const CPoint origin = GetCellOrigin(b.firstColumn, b.firstRow, pDC);
        pDC->SetViewportOrg(saved.x + b.x - origin.x, saved.y + b.y - origin.y);
        DrawCellBlock(b.firstColumn, b.firstRow, b.endColumn, b.endRow, pDC, b.closeRight, b.closeBottom);
    }
    pDC->SetViewportOrg(saved);
}

void CQxbbView::OnEndPrinting(CDC*, CPrintInfo*) {
    m_pPrintPlan.reset();
    m_nPage = 0;
    ShowFormatBar(TRUE);
}

void CQxbbView::ShowFormatBar(BOOL bShow) {
    CFrameWnd* frame = GetParentFrame();
    CControlBar* bar = frame ? frame->GetControlBar(kFormatBarId) : nullptr;
    if (!bar) return;
    if (!bShow) {
        // Only a bar that shows is hidden, and only that one comes back at the end.
        if (!bar->IsVisible()) return;
        frame->ShowControlBar(bar, FALSE, FALSE);
        m_bFormatBarHidden = TRUE;
    } else if (m_bFormatBarHidden) {
        frame->ShowControlBar(bar, TRUE, FALSE);
        m_bFormatBarHidden = FALSE;
    }
}

BOOL CQxbbView::GetPrintableRect(CRect& rect) const {
    const CQxbbDoc* doc = GetDocument();
    if (!doc) return FALSE;
    CQxbbData::Area area;
    const BOOL ok = m_pPrintPlan
                        ? m_pPrintPlan->GetPrintableRect(m_nPrintOffsetLeft, m_nPrintOffsetTop, area)
                        : CBbPagePlan(doc->m_core, doc->m_dPrinterScaleX, doc->m_dPrinterScaleY)
                              .GetPrintableRect(m_nPrintOffsetLeft, m_nPrintOffsetTop, area);
    if (!ok) return FALSE;
    rect.SetRect(area.left, area.top, area.right, area.bottom);
    return TRUE;
}

CSize CQxbbView::MeasureSizes(int firstColumn, int firstRow, int endColumn, int endRow, BOOL bPrinter) const {
    const CQxbbDoc* doc = GetDocument();
    CSize size(0, 0);
    if (!doc) return size;
    const CQxbbData& g = doc->Grid();
    const int zoom = bPrinter ? g.nLpFact : g.nScrFact;
    const double scaleX = bPrinter ? doc->m_dPrinterScaleX : doc->m_core.m_dScreenScaleX;
    const double scaleY = bPrinter ? doc->m_dPrinterScaleY : doc->m_core.m_dScreenScaleY;
    const int columns = std::min<int>(endColumn, static_cast<int>(g.arColWidth.GetSize()));
    const int rows = std::min<int>(endRow, static_cast<int>(g.arRowHeight.GetSize()));
    for (int c = std::max(firstColumn, 0); c < columns; ++c) size.cx += LinePixels(g.arColWidth[c], zoom, scaleX);
    for (int r = std::max(firstRow, 0); r < rows; ++r) size.cy += LinePixels(g.arRowHeight[r], zoom, scaleY);
    return size;
}

void CQxbbView::DrawCellBlock(int firstColumn, int firstRow, int endColumn, int endRow, CDC* pDC, BOOL bCloseRight,
                              BOOL bCloseBottom) {
    CQxbbDoc* doc = GetDocument();
    if (!doc || !pDC) return;
    const CQxbbData& g = doc->Grid();
    endColumn = std::min(endColumn, g.nColNum);
    endRow = std::min(endRow, g.nRowNum);
    // The closing column and row draw their right and bottom lines; other blocks leave them
    // to the block that follows.
    const int lastColumn = bCloseRight ? endColumn - 1 : -1;
    const int lastRow = bCloseBottom ? endRow - 1 : -1;
    // Spans drawn in this block, by their anchor (note 4).
    std::set<std::pair<int, int>> spansDrawn;
    for (int r = std::max(firstRow, 0); r < endRow; ++r) {
        if (RowPixels(r, pDC) == 0) continue;
        for (int c = std::max(firstColumn, 0); c < endColumn; ++c) {
            if (ColumnPixels(c, pDC) == 0) continue;
            const CQxbbDoc::CellAttributes a = doc->GetCellAttributes(c, r);
            const CRect rect = GetCellRect(c, r, pDC);
            const bool across = a.align.first > 3, down = a.align.second == 4;
            if (across || down) {
                // The first shown cell of the span's part in the block draws the part.
                if (spansDrawn.insert({across ? a.spanStart.first : c, down ? a.spanStart.second : r}).second) {
                    const int partRight = std::min(across ? a.spanEnd.first : c, endColumn - 1);
                    const int partBottom = std::min(down ? a.spanEnd.second : r, endRow - 1);
                    const CRect end = GetCellRect(partRight, partBottom, pDC);
                    const CRect part(rect.left, rect.top, std::max(rect.right, end.right),
                                     std::max(rect.bottom, end.bottom));
                    DrawCellText(pDC, c, r, part, a.back, a.align, a.spanStart, a.spanEnd, a.lineStyle[0],
                                 a.lineStyle[1], CString());
                }
            } else {
                const CString text = doc->m_core.GetCellDisplayText(c, r, TRUE, TRUE);
                DrawCellText(pDC, c, r, rect, a.back, a.align, a.spanStart, a.spanEnd, a.lineStyle[0], a.lineStyle[1],
                             text);
            }
            DrawCellLines(pDC, c, r, rect, lastColumn, lastRow, a.lineStyle, a.lineColor, a.align, a.spanStart);
        }
    }
}

void CQxbbView::OnUpdatePrint(CCmdUI* pCmdUI) { pCmdUI->Enable(IsToolCommandEnabled(pCmdUI->m_nID)); }

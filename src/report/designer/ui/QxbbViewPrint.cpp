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
//  4. A span (cells joined across columns or rows) is written onto a page
//     once for each piece of it that lies there in one: the page's blocks
//     that put the grid at the same place on the paper (a fixed band and the
//     body beside it that goes on from it, as on the first page) make one
//     piece, so a text across them is one text on the paper, each character
//     once. A span that a page or a strip cuts prints on each page (each
//     strip) the part that lies there: its text is laid out over the whole
//     span, clipped to the span's cells there, and only the characters that
//     show there go onto the paper.
#include <algorithm>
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
    // Where each block puts the grid on the paper (note 4).
    std::vector<CPoint> places;
    for (const CBbPagePlan::Block& b : blocks) {
        const CPoint origin = GetCellOrigin(b.firstColumn, b.firstRow, pDC);
        places.emplace_back(b.x - origin.x, b.y - origin.y);
    }
    std::vector<SpanWritten> written;
    for (size_t i = 0; i < blocks.size(); ++i) {
        std::vector<CQxbbData::Area> sheet;
        for (size_t j = 0; j < blocks.size(); ++j) {
            const CBbPagePlan::Block& b = blocks[j];
            if (places[j] == places[i]) sheet.push_back({b.firstColumn, b.firstRow, b.endColumn - 1, b.endRow - 1});
        }
        pDC->SetViewportOrg(saved.x + places[i].x, saved.y + places[i].y);
        DrawPageBlock(blocks[i], pDC, sheet, places[i], written);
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
    CBbPagePlan::Block block;
    block.firstColumn = firstColumn;
    block.firstRow = firstRow;
    block.endColumn = endColumn;
    block.endRow = endRow;
    block.closeRight = bCloseRight;
    block.closeBottom = bCloseBottom;
    std::vector<SpanWritten> written;
    DrawPageBlock(block, pDC, {{firstColumn, firstRow, endColumn - 1, endRow - 1}}, CPoint(0, 0), written);
}

namespace {

// The cells two blocks of cells (ends included) have in common; false when none.
bool Meet(const CQxbbData::Area& a, const CQxbbData::Area& b, CQxbbData::Area& common) {
    common = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
    return common.left <= common.right && common.top <= common.bottom;
}

long long CellCount(const CQxbbData::Area& a) {
    return static_cast<long long>(a.right - a.left + 1) * (a.bottom - a.top + 1);
}

}  // namespace

void CQxbbView::DrawPageBlock(const CBbPagePlan::Block& block, CDC* pDC, const std::vector<CQxbbData::Area>& sheet,
                              CPoint at, std::vector<SpanWritten>& written) {
    CQxbbDoc* doc = GetDocument();
    if (!doc || !pDC) return;
    const CQxbbData& g = doc->Grid();
    const int endColumn = std::min(block.endColumn, g.nColNum);
    const int endRow = std::min(block.endRow, g.nRowNum);
    // The closing column and row draw their right and bottom lines; other blocks leave them
    // to the block that follows.
    const int lastColumn = block.closeRight ? endColumn - 1 : -1;
    const int lastRow = block.closeBottom ? endRow - 1 : -1;
    const CQxbbData::Area own{block.firstColumn, block.firstRow, endColumn - 1, endRow - 1};
    for (int r = std::max(block.firstRow, 0); r < endRow; ++r) {
        if (RowPixels(r, pDC) == 0) continue;
        for (int c = std::max(block.firstColumn, 0); c < endColumn; ++c) {
            if (ColumnPixels(c, pDC) == 0) continue;
            const CQxbbDoc::CellAttributes a = doc->GetCellAttributes(c, r);
            const CRect rect = GetCellRect(c, r, pDC);
            if (CQxbbData::Area span; GetSpanCells(c, r, a.align, a.spanStart, a.spanEnd, span)) {
                // The span's piece on the paper: its cells in the blocks placed as this one, when
                // they make one rectangle (they do, as pages are composed), else in this block.
                CQxbbData::Area part, piece, box;
                long long cells = 0;
                bool any = false;
                for (const CQxbbData::Area& b : sheet) {
                    if (!Meet(span, b, piece)) continue;
                    cells += CellCount(piece);
                    box = any ? CQxbbData::Area{std::min(box.left, piece.left), std::min(box.top, piece.top),
                                                std::max(box.right, piece.right), std::max(box.bottom, piece.bottom)}
                              : piece;
                    any = true;
                }
                bool shown = any && cells == CellCount(box);
                if (shown) part = box;
                else shown = Meet(span, own, part);
                if (shown && FirstWriting(written, SpanWritten{span, part, at}))
                    DrawSpanPart(pDC, span, part, c, r);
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

#pragma once
// CBbPagePlan: how a report grid is cut into printed pages — the page count,
// which page of the page grid a page number is, and the blocks of cells that
// make up one page with their places on the paper. The view draws the blocks;
// nothing here draws. No Qt.
//
//  1. Lengths are printer pixels: each row height and column width is
//     stored size x print zoom x printer scale x 0.01, truncated per line
//     before it is added, so a block is exactly as wide as its lines drawn
//     one after the other.
//  2. A page has three column bands (fixed left columns, the page's body
//     columns, fixed right columns) and three row bands (fixed top rows,
//     body rows, fixed bottom rows); the fixed bands are on every page.
//  3. With columns first (print-flags bit 1) pages are numbered along a row
//     of pages first, otherwise down a column of pages first; landscape does
//     not change the order.
//  4. Printing by row gives every body row of the page its own strip with
//     the fixed top and bottom rows around it, strips one below the other;
//     printing by column likewise with columns, side by side.
//  5. In landscape the paper is turned: the page area, the page count and
//     each page's range are those of the paper's length across, although the
//     grid keeps the paper as for portrait.
//  6. Bytes 20 and 21 in a cell text stand for the page number and the page
//     count; printing writes them in decimal.

#include <vector>

#include "platform/base/String.h"
#include "report/designer/QxbbDocCore.h"
#include "report/grid/QxbbData.h"

class CBbPagePlan {
public:
    // One block of cells drawn at (x, y): columns first..end-1, rows
    // first..end-1; closeRight and closeBottom draw the closing lines.
    struct Block {
        int firstColumn = 0;
        int firstRow = 0;
        int endColumn = 0;
        int endRow = 0;
        int x = 0;
        int y = 0;
        BOOL closeRight = FALSE;
        BOOL closeBottom = FALSE;
        bool operator==(const Block&) const = default;
    };

    // scaleX, scaleY: printer pixels per 0.1 mm. The plan works on its own
    // copy of the grid and the print states, taken here.
    CBbPagePlan(const CQxbbDocCore& core, double scaleX, double scaleY);
    CBbPagePlan(const CBbPagePlan&) = delete;
    CBbPagePlan& operator=(const CBbPagePlan&) = delete;

    // The pages across and down at the print zoom; their product is the page
    // count, 0 when nothing is printed.
    void CountPages(int& across, int& down) const;
    int PageCount() const;
    // The page grid's column and row of page n (from 1), note 3.
    void PagePosition(int page, int across, int down, int& column, int& row) const;
    // The paper as the printer is asked for it: width and length exchanged in landscape.
    CQxbbData::Pair PrinterPaper() const;
    // The page area inside the margins in printer pixels, moved by the
    // printer's unprintable offsets (0.1 mm); FALSE when the margins leave no room.
    BOOL GetPrintableRect(int offsetLeft, int offsetTop, CQxbbData::Area& rect) const;
    // The blocks of page n with the printable rectangle's top-left at
    // (left, top); empty when the grid has no body or the page area no room.
    std::vector<Block> ComposePage(int page, int left, int top) const;
    // The widths of columns first..end-1 and heights of rows first..end-1 (note 1).
    int MeasureWidth(int first, int end) const;
    int MeasureHeight(int first, int end) const;
    // The text with bytes 20 and 21 replaced (note 6).
    static CString ReplacePagePlaceholders(const CString& text, int page, int count);

private:
    CQxbbDocCore m_core;          // the grid with the paper as it lies on the printer
    CQxbbData::Pair m_printerPaper;
    double m_scaleX;
    double m_scaleY;
};

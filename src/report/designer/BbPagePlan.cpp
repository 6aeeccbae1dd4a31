// CBbPagePlan: the pages of a printed report.
#include "report/designer/BbPagePlan.h"

#include <algorithm>
#include <utility>

namespace {

using Area = CQxbbData::Area;

// An index outside the size array counts as length 0, so callers may measure bands that reach past
// the stored sizes.
int Line(const CArray<int, int>& sizes, int i, int zoom, double scale) {
    if (i < 0 || i >= sizes.GetSize()) return 0;
    // The cast drops the fraction of each line on its own. With size 55, zoom 100 and scale 1.181
    // one line is 64.955, so 64, and two lines are 128, not the 129 that truncating their sum
    // would give.
    return static_cast<int>(sizes[i] * static_cast<double>(zoom) * scale * 0.01);
}

}  // namespace

// Only the grid and the two print states are copied; the rest of m_core keeps its defaults, so
// code here must not rely on its edit state.
CBbPagePlan::CBbPagePlan(const CQxbbDocCore& core, double scaleX, double scaleY)
    : m_scaleX(scaleX), m_scaleY(scaleY) {
    m_core.m_grid = core.m_grid;
    m_core.m_bPrintByRow = core.m_bPrintByRow;
    m_core.m_bPrintByColumn = core.m_bPrintByColumn;
    CQxbbData::Pair& paper = m_core.m_grid.sizePaper;
    // Flag values 2 and 3 mean landscape. The reference points into the copied grid, so the swap
    // turns the paper for the counts and ranges m_core works out later, while the caller's grid
    // stays as it was.
    if (core.m_grid.bIsRowFirst / 2 != 0) std::swap(paper.first, paper.second);
    m_printerPaper = paper;
}

void CBbPagePlan::CountPages(int& across, int& down) const {
    m_core.CountPages(m_core.m_grid.nLpFact, across, down);
    // Clearing both counts when either is not positive keeps their product at 0; two negative
    // counts would otherwise multiply to a positive page count.
    if (across <= 0 || down <= 0) across = down = 0;
}

int CBbPagePlan::PageCount() const {
    int across = 0, down = 0;
    CountPages(across, down);
    return across * down;
}

// With 3 pages across and 2 down, page 4 is column 0, row 1 when columns go first, and column 1,
// row 1 otherwise. A page past the last is not refused here; ComposePage tests for that before it
// calls.
void CBbPagePlan::PagePosition(int page, int across, int down, int& column, int& row) const {
    column = row = 0;
    if (page < 1 || across <= 0 || down <= 0) return;
    if (m_core.m_grid.bIsRowFirst & 1) {
        column = (page - 1) % across;
        row = (page - 1) / across;
    } else {
        column = (page - 1) / down;
        row = (page - 1) % down;
    }
}

CQxbbData::Pair CBbPagePlan::PrinterPaper() const { return m_printerPaper; }

BOOL CBbPagePlan::GetPrintableRect(int offsetLeft, int offsetTop, Area& rect) const {
    const CQxbbData& g = m_core.m_grid;
    const CQxbbData::Pair paper = PrinterPaper();
    // Widening the first operand makes both subtractions 64-bit, so large margins cannot overflow
    // before the test for room.
    const long long width = static_cast<long long>(paper.first) - g.rectBound.left - g.rectBound.right;
    const long long height = static_cast<long long>(paper.second) - g.rectBound.top - g.rectBound.bottom;
    if (width <= 0 || height <= 0) return FALSE;
    const int dx = static_cast<int>((g.rectBound.left - offsetLeft) * m_scaleX);
    const int dy = static_cast<int>((g.rectBound.top - offsetTop) * m_scaleY);
    // The size is truncated apart from the origin, so the offsets move the rectangle without
    // resizing it. With paper width 2100, side margins 100, offset 40 and scale 2 it runs from 120
    // to 3920.
    rect = Area{dx, dy, dx + static_cast<int>(width * m_scaleX), dy + static_cast<int>(height * m_scaleY)};
    return TRUE;
}

int CBbPagePlan::MeasureWidth(int first, int end) const {
    int sum = 0;
    for (int c = std::max(first, 0); c < end; ++c)
        sum += Line(m_core.m_grid.arColWidth, c, m_core.m_grid.nLpFact, m_scaleX);
    return sum;
}

int CBbPagePlan::MeasureHeight(int first, int end) const {
    int sum = 0;
    for (int r = std::max(first, 0); r < end; ++r)
        sum += Line(m_core.m_grid.arRowHeight, r, m_core.m_grid.nLpFact, m_scaleY);
    return sum;
}

std::vector<CBbPagePlan::Block> CBbPagePlan::ComposePage(int page, int left, int top) const {
    std::vector<Block> blocks;
    const CQxbbData& g = m_core.m_grid;
    Area body;
    Area printable;
    // The rectangle is needed only as proof that the margins leave room; the blocks are placed
    // from left and top.
    if (!GetPrintableRect(0, 0, printable) || !m_core.GetBodyRange(body)) return blocks;
    int across = 0, down = 0;
    CountPages(across, down);
    if (page < 1 || page > across * down) return blocks;
    int pageColumn = 0, pageRow = 0;
    PagePosition(page, across, down, pageColumn, pageRow);
    const Area range = m_core.GetPageRange(pageColumn, pageRow);
    // Band limits: [start, end) of columns and rows for bands 0, 1, 2.
    const int colStart[3] = {0, range.left, body.right};
    const int colEnd[3] = {body.left, range.right, g.nColNum};
    const int rowStart[3] = {0, range.top, body.bottom};
    const int rowEnd[3] = {body.top, range.bottom, g.nRowNum};
    const bool rightFixed = colEnd[2] > colStart[2];
    const bool bottomFixed = rowEnd[2] > rowStart[2];
    // Each band starts where the one before it ends, so the fixed right columns follow the page's
    // last body column directly, even on a page that is not full.
    int x[3], y[3];
    x[0] = left;
    x[1] = x[0] + MeasureWidth(colStart[0], colEnd[0]);
    x[2] = x[1] + MeasureWidth(colStart[1], colEnd[1]);
    y[0] = top;
    y[1] = y[0] + MeasureHeight(rowStart[0], rowEnd[0]);
    y[2] = y[1] + MeasureHeight(rowStart[1], rowEnd[1]);
    // The closing line belongs to the last band that holds any lines: band 2, or band 1 when there
    // are no fixed lines after the body.
    auto closesRight = [&](int band) { return band == 2 || (band == 1 && !rightFixed); };
    auto closesBottom = [&](int band) { return band == 2 || (band == 1 && !bottomFixed); };
    auto add = [&](int c0, int r0, int c1, int r1, int px, int py, bool right, bool bottom) {
        // A band may be empty, for instance without fixed rows, and then yields no block.
        if (c0 >= c1 || r0 >= r1) return;
        blocks.push_back(Block{c0, r0, c1, r1, px, py, right, bottom});
    };
    if (m_core.m_bPrintByRow) {
        const int fixedHeight = MeasureHeight(rowStart[0], rowEnd[0]) + MeasureHeight(rowStart[2], rowEnd[2]);
        // Strips replace the y positions here. With 30 pixels of top rows, 20 of bottom rows and
        // body rows of 10, each strip takes 60: its body row lies at offset + 30, its bottom rows
        // at offset + 40.
        for (int a = 0; a < 3; ++a) {
            int offset = top;
            for (int r = range.top; r < range.bottom; ++r) {
                const int head = MeasureHeight(rowStart[0], rowEnd[0]);
                const int row = MeasureHeight(r, r + 1);
                add(colStart[a], rowStart[0], colEnd[a], rowEnd[0], x[a], offset, closesRight(a), false);
                add(colStart[a], r, colEnd[a], r + 1, x[a], offset + head, closesRight(a), !bottomFixed);
                add(colStart[a], rowStart[2], colEnd[a], rowEnd[2], x[a], offset + head + row, closesRight(a), true);
                offset += row + fixedHeight;
            }
        }
    } else if (m_core.m_bPrintByColumn) {
        // This mirrors the branch above with the axes exchanged: the offset runs rightwards from
        // left, and x goes unused.
        const int fixedWidth = MeasureWidth(colStart[0], colEnd[0]) + MeasureWidth(colStart[2], colEnd[2]);
        for (int b = 0; b < 3; ++b) {
            int offset = left;
            for (int c = range.left; c < range.right; ++c) {
                const int head = MeasureWidth(colStart[0], colEnd[0]);
                const int column = MeasureWidth(c, c + 1);
                add(colStart[0], rowStart[b], colEnd[0], rowEnd[b], offset, y[b], false, closesBottom(b));
                add(c, rowStart[b], c + 1, rowEnd[b], offset + head, y[b], !rightFixed, closesBottom(b));
                add(colStart[2], rowStart[b], colEnd[2], rowEnd[b], offset + head + column, y[b], true,
                    closesBottom(b));
                offset += column + fixedWidth;
            }
        }
    } else {
        for (int b = 0; b < 3; ++b)
            for (int a = 0; a < 3; ++a)
                add(colStart[a], rowStart[b], colEnd[a], rowEnd[b], x[a], y[b], closesRight(a), closesBottom(b));
    }
    return blocks;
}

CString CBbPagePlan::ReplacePagePlaceholders(const CString& text, int page, int count) {
    if (text.Find('\x14') < 0 && text.Find('\x15') < 0) return text;
    CString pageText, countText, result;
    pageText.Format("%d", page);
    countText.Format("%d", count);
    // The result is built in one pass from the original text, so inserted digits are not scanned
    // again.
    for (int i = 0; i < text.GetLength(); ++i) {
        const char ch = text[i];
        if (ch == '\x14') result += pageText;
        else if (ch == '\x15') result += countText;
        else result += ch;
    }
    return result;
}

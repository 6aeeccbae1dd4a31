// CQxbbDocCore: alignment and spans, lines and backgrounds, sizes, inserting
// and deleting rows and columns, and the cutting of the grid into pages.
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/base/SysColor.h"
#include "report/designer/QxbbDocCore.h"

namespace {

using Pair = CQxbbData::Pair;
using Area = CQxbbData::Area;

// Changes the grid's flat arrays for alignment, lines, sizes and whole rows or columns, and works
// out where printed pages end. Cell arrays hold rows * columns entries and line arrays (rows + 1)
// * (columns + 1) points, so an operation has to keep the counts and the arrays in step;
// NormaliseArrays sets this right before the structural changes. Selection methods take their
// target from the current cell or rcSel plus arSelAreas. The page methods only read: GetBodyRange
// and GetPrintableSize feed PageEnds, which serves both the page count and the range of one page.
constexpr Pair kAddedLineStyle{1, 1};
constexpr Pair kAddedLineColor{0xC0C0C0, 0xC0C0C0};
constexpr Pair kAddedNumFormat{2, 2};
constexpr int kAddedRowHeight = 70;
constexpr int kAddedColumnWidth = 300;

// Also cuts an array that is too long. The fallback goes into the new entries only; existing ones
// keep their values.
template <typename T, typename A>
void Resize(CArray<T, A>& items, long long size, const T& fallback) {
    const INT_PTR old = items.GetSize();
    items.SetSize(static_cast<INT_PTR>(size));
    for (INT_PTR i = old; i < items.GetSize(); ++i) items[i] = fallback;
}

// Never shortens, and fills the gap up to index with the fallback as well.
template <typename T, typename A>
void Grow(CArray<T, A>& items, long long index, const T& fallback) {
    if (index >= items.GetSize()) Resize(items, index + 1, fallback);
}

// Lets the const methods read a grid whose arrays are too short, since they can't call
// NormaliseArrays.
template <typename T, typename A>
T At(const CArray<T, A>& items, long long index, const T& fallback) {
    return index >= 0 && index < items.GetSize() ? items[static_cast<INT_PTR>(index)] : fallback;
}

Area Normalised(Area a) {
    OrderPair(a.left, a.right);
    OrderPair(a.top, a.bottom);
    return a;
}

// Inserts n copies of value at index.
template <typename T, typename A>
void InsertAt(CArray<T, A>& items, INT_PTR index, const T& value, int n) {
    for (int k = 0; k < n; ++k) items.InsertAt(index, value);
}

// Converting a double outside the int range is undefined in C++, so the value is clamped first;
// infinities and NaN become 0.
int Truncated(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

void CQxbbDocCore::NormaliseArrays() {
    CQxbbData& g = m_grid;
    g.nRowNum = std::max(g.nRowNum, 0);
    g.nColNum = std::max(g.nColNum, 0);
    const long long cells = static_cast<long long>(g.nRowNum) * g.nColNum;
    // A point holds the vertical line down from it (first) and the horizontal line to its right
    // (second). The extra row and column of points carry the closing edges: 2 rows and 3 columns
    // make 6 cells but 12 points.
    const long long points = (g.nRowNum + 1LL) * (g.nColNum + 1LL);
    const COLORREF window = vx::SysColor(vx::kSysColorWindow);
    Resize(g.arCellText, cells, CString());
    Resize(g.arBackColor, cells, static_cast<int>(window));
    Resize(g.arAlign, cells, Pair{});
    Resize(g.arSpanStart, cells, Pair{});
    Resize(g.arSpanEnd, cells, Pair{});
    Resize(g.arNumFormat, cells, kAddedNumFormat);
    Resize(g.arLineStyle, points, kAddedLineStyle);
    Resize(g.arLineColor, points, kAddedLineColor);
    Resize(g.arRowHeight, g.nRowNum, kAddedRowHeight);
    Resize(g.arColWidth, g.nColNum, kAddedColumnWidth);
}

// The block isn't checked against the grid; the current cell or rcSel may lie outside it, so the
// line methods test the bounds themselves before indexing.
Area CQxbbDocCore::SelectionBlock() const {
    if (m_grid.nSelMode >= 2) return Normalised(m_grid.rcSel);
    return Area{m_grid.nCurCol, m_grid.nCurRow, m_grid.nCurCol, m_grid.nCurRow};
}

// In mode 2 the areas in arSelAreas come in addition to rcSel, so a single entry already means two
// areas.
BOOL CQxbbDocCore::IsMultiArea() const { return m_grid.nSelMode == 2 && m_grid.arSelAreas.GetSize() > 0; }

// An area counts for a whole row only when it reaches from the first to the last column, and
// likewise for a whole column. In a grid of 4 columns and 5 rows, columns 0 to 3 of rows 1 to 2
// select row 1 (-1, 1) but not column 0 (0, -1).
BOOL CQxbbDocCore::IsSelected(int column, int row) const {
    const CQxbbData& g = m_grid;
    if (g.nSelMode != 2) return FALSE;
    auto in = [&](Area a) {
        a = Normalised(a);
        const bool allRows = a.top <= 0 && a.bottom >= g.nRowNum - 1;
        const bool allColumns = a.left <= 0 && a.right >= g.nColNum - 1;
        if (column >= 0 && row >= 0) return column >= a.left && column <= a.right && row >= a.top && row <= a.bottom;
        if (row < 0 && column >= 0) return column >= a.left && column <= a.right && allRows;
        if (column < 0 && row >= 0) return row >= a.top && row <= a.bottom && allColumns;
        return allRows && allColumns;
    };
    for (INT_PTR i = 0; i < g.arSelAreas.GetSize(); ++i)
        if (in(g.arSelAreas[i])) return TRUE;
    return in(g.rcSel);
}

// ---- alignment and spans ----

void CQxbbDocCore::GetSelectionAlignment(Pair& pair, BOOL& sameHorizontal, BOOL& sameVertical,
                                         BOOL& multiArea) const {
    const CQxbbData& g = m_grid;
    pair = Pair{};
    sameHorizontal = sameVertical = TRUE;
    multiArea = FALSE;
    if (g.nRowNum <= 0 || g.nColNum <= 0) return;
    multiArea = IsMultiArea();
    auto at = [&](int c, int r, Pair& out) {
        const long long i = static_cast<long long>(r) * g.nColNum + c;
        if (c < 0 || r < 0 || c >= g.nColNum || r >= g.nRowNum || i >= g.arAlign.GetSize()) return false;
        out = g.arAlign[static_cast<INT_PTR>(i)];
        return true;
    };
    // For a single cell, a code above 3 marks a span, which is reported as not uniform although
    // only one cell was read.
    if (g.nSelMode < 2) {
        at(g.nCurCol, g.nCurRow, pair);
        if (pair.first > 3) sameHorizontal = FALSE;
        if (pair.second > 3) sameVertical = FALSE;
        return;
    }
    // The corner of rcSel as stored supplies the values to compare with. When it lies outside the
    // grid, the pair stays 0, 0.
    at(g.rcSel.left, g.rcSel.top, pair);
    auto scan = [&](Area a) {
        a = Normalised(a);
        for (int r = a.top; r <= a.bottom; ++r)
            for (int c = a.left; c <= a.right; ++c) {
                // Once both directions differ, further cells can't change the answer; the scans of
                // the remaining areas then end at their first cell too.
                if (!sameHorizontal && !sameVertical) return;
                Pair p;
                if (!at(c, r, p)) continue;
                if (p.first != pair.first) sameHorizontal = FALSE;
                if (p.second != pair.second) sameVertical = FALSE;
            }
    };
    for (INT_PTR i = 0; i < g.arSelAreas.GetSize(); ++i) scan(g.arSelAreas[i]);
    scan(g.rcSel);
}

BOOL CQxbbDocCore::SetSelectionAlignment(int horizontal, int vertical, BOOL applyHorizontal, BOOL applyVertical) {
    CQxbbData& g = m_grid;
    if (g.nRowNum <= 0 || g.nColNum <= 0) return FALSE;
    NormaliseArrays();
    if (g.nSelMode < 2) {
        if (g.nCurCol < 0 || g.nCurRow < 0 || g.nCurCol >= g.nColNum || g.nCurRow >= g.nRowNum) return FALSE;
        const INT_PTR i = static_cast<INT_PTR>(g.nCurRow) * g.nColNum + g.nCurCol;
        const Pair old = g.arAlign[i];
        // One cell can't form a span, so a span code is reduced to its plain alignment: 5 becomes
        // 1. The direction not applied keeps its old code.
        const Pair next{applyHorizontal ? horizontal % 4 : old.first, applyVertical ? vertical % 4 : old.second};
        if (next == old) return FALSE;
        // The old span has to go before the new code is stored, because ClearSpan sets this cell's
        // code to 0 as well.
        ClearSpan(g.nCurCol, g.nCurRow, applyHorizontal, applyVertical);
        g.arAlign[i] = next;
        return TRUE;
    }
    const Area block = Normalised(g.rcSel);
    // Span codes are refused with several areas, before any cell has changed. This also makes
    // overlapping areas harmless: plain codes write the same values twice.
    if (g.arSelAreas.GetSize() > 0 && ((applyHorizontal && horizontal > 3) || (applyVertical && vertical > 3)))
        return FALSE;
    auto apply = [&](Area a) {
        a = Normalised(a);
        // Clearing comes first; afterwards it would wipe out the span codes just written.
        ClearSpansInRect(a, applyHorizontal, applyVertical);
        SetAlignmentInRect(horizontal, vertical, a.left, a.top, a.right, a.bottom, applyHorizontal, applyVertical);
    };
    for (INT_PTR i = 0; i < g.arSelAreas.GetSize(); ++i) apply(g.arSelAreas[i]);
    apply(block);
    return TRUE;
}

void CQxbbDocCore::ClearSpansInRect(const Area& rect, BOOL applyHorizontal, BOOL applyVertical) {
    const CQxbbData& g = m_grid;
    const Area a = Normalised(rect);
    for (int r = std::max(a.top, 0); r <= a.bottom && r < g.nRowNum; ++r)
        for (int c = std::max(a.left, 0); c <= a.right && c < g.nColNum; ++c) {
            const INT_PTR i = static_cast<INT_PTR>(r) * g.nColNum + c;
            if (i >= g.arAlign.GetSize()) continue;
            // The code is read afresh for each cell. ClearSpan at the first cell of a span resets
            // the others too, so they are passed over here and the span isn't cleared again.
            const Pair code = g.arAlign[i];
            if ((applyHorizontal && code.first > 3) || (applyVertical && code.second > 3))
                ClearSpan(c, r, applyHorizontal, applyVertical);
        }
}

void CQxbbDocCore::ClearSpan(int column, int row, BOOL applyHorizontal, BOOL applyVertical) {
    CQxbbData& g = m_grid;
    NormaliseArrays();
    if (column < 0 || row < 0 || column >= g.nColNum || row >= g.nRowNum) return;
    const INT_PTR i = static_cast<INT_PTR>(row) * g.nColNum + column;
    // A copy, since the loop below overwrites this cell's own entry.
    const Pair code = g.arAlign[i];
    // A span over rows alone is cleared over its rows as well.
    if ((code.first < 4 && code.second < 4) || (!applyHorizontal && !applyVertical)) return;
    // The rectangle starts as the cell itself and widens only in a direction that has a span code.
    // A cell in column 2 with horizontal code 5, start 1 and end 3 gives columns 1 to 3 of its
    // row. The flags don't shape the rectangle; they choose which direction is reset in it.
    int left = column, right = column, top = row, bottom = row;
    if (code.first >= 4) {
        left = g.arSpanStart[i].first;
        right = g.arSpanEnd[i].first;
    }
    if (code.second >= 4) {
        top = g.arSpanStart[i].second;
        bottom = g.arSpanEnd[i].second;
    }
    // Stored span ends are data of the grid and may point outside it, so the walk is held to the
    // grid's bounds.
    for (int r = std::max(top, 0); r <= bottom && r < g.nRowNum; ++r)
        for (int c = std::max(left, 0); c <= right && c < g.nColNum; ++c) {
            const INT_PTR k = static_cast<INT_PTR>(r) * g.nColNum + c;
            if (applyHorizontal) {
                g.arAlign[k].first = 0;
                g.arSpanStart[k].first = g.arSpanEnd[k].first = 0;
            }
            if (applyVertical) {
                g.arAlign[k].second = 0;
                g.arSpanStart[k].second = g.arSpanEnd[k].second = 0;
            }
        }
}

// Every cell of a span carries the code and the full range, so it can be found from any of them:
// code 5 over columns 1 to 3 stores 5, start 1, end 3 in each. Codes below 4 store 0, 0. Old spans
// that reach out of the rectangle must be cleared beforehand, or their outer cells keep a range
// that covers cells no longer belonging to it.
void CQxbbDocCore::SetAlignmentInRect(int horizontal, int vertical, int left, int top, int right, int bottom,
                                      BOOL applyHorizontal, BOOL applyVertical) {
    CQxbbData& g = m_grid;
    NormaliseArrays();
    for (int r = std::max(top, 0); r <= bottom && r < g.nRowNum; ++r)
        for (int c = std::max(left, 0); c <= right && c < g.nColNum; ++c) {
            const INT_PTR k = static_cast<INT_PTR>(r) * g.nColNum + c;
            if (applyHorizontal) {
                g.arAlign[k].first = horizontal;
                g.arSpanStart[k].first = horizontal >= 4 ? left : 0;
                g.arSpanEnd[k].first = horizontal >= 4 ? right : 0;
            }
            if (applyVertical) {
                g.arAlign[k].second = vertical;
                g.arSpanStart[k].second = vertical >= 4 ? top : 0;
                g.arSpanEnd[k].second = vertical >= 4 ? bottom : 0;
            }
        }
}

// ---- lines and background ----

BOOL CQxbbDocCore::GetSelectionLines(SelectionLines& out) const {
    const CQxbbData& g = m_grid;
    out = SelectionLines{};
    if (g.nRowNum <= 0 || g.nColNum <= 0 || IsMultiArea()) return FALSE;
    const Area b = SelectionBlock();
    // Within these bounds right + 1 and bottom + 1 are still valid points, because there is one
    // more point than cells each way.
    if (b.left < 0 || b.top < 0 || b.right >= g.nColNum || b.bottom >= g.nRowNum) return FALSE;
    const int width = g.nColNum + 1;
    auto style = [&](int c, int r) { return At(g.arLineStyle, static_cast<long long>(r) * width + c, kAddedLineStyle); };
    auto color = [&](int c, int r) { return At(g.arLineColor, static_cast<long long>(r) * width + c, kAddedLineColor); };
    auto back = [&](int c, int r) {
        return static_cast<COLORREF>(At(g.arBackColor, static_cast<long long>(r) * g.nColNum + c, 0xFFFFFF));
    };
    // The first piece of each edge is the value the rest is compared with. The right edge belongs
    // to the points of column right + 1 and the bottom edge to those of row bottom + 1.
    out.style[0] = style(b.left, b.top).first;
    out.style[1] = style(b.left, b.top).second;
    out.style[2] = style(b.right + 1, b.top).first;
    out.style[3] = style(b.left, b.bottom + 1).second;
    out.color[0] = static_cast<COLORREF>(color(b.left, b.top).first);
    out.color[1] = static_cast<COLORREF>(color(b.left, b.top).second);
    out.color[2] = static_cast<COLORREF>(color(b.right + 1, b.top).first);
    out.color[3] = static_cast<COLORREF>(color(b.left, b.bottom + 1).second);
    // Inner horizontal and vertical lines share one reported value. It comes from the first inner
    // horizontal line when the block has several rows, else from the first inner vertical one.
    if (b.bottom > b.top) {
        out.innerStyle = style(b.left, b.top + 1).second;
        out.innerColor = static_cast<COLORREF>(color(b.left, b.top + 1).second);
    } else if (b.right > b.left) {
        out.innerStyle = style(b.left + 1, b.top).first;
        out.innerColor = static_cast<COLORREF>(color(b.left + 1, b.top).first);
    } else {
        // A single cell has no inner lines, so there is no value to report or to apply.
        out.innerStyleSame = out.innerColorSame = FALSE;
    }
    out.back = back(b.left, b.top);
    // The walk goes one point beyond the cells to reach the closing edges. For columns 1 to 2 of
    // row 1 it visits points 1 to 3 in rows 1 and 2.
    for (int r = b.top; r <= b.bottom + 1; ++r)
        for (int c = b.left; c <= b.right + 1; ++c) {
            // Both lines of the bottom right corner point lead out of the block.
            if (c == b.right + 1 && r == b.bottom + 1) continue;
            const Pair s = style(c, r), k = color(c, r);
            if (r <= b.bottom) {
                // The vertical line down from the point.
                const int edge = c == b.left ? 0 : c == b.right + 1 ? 2 : -1;
                if (edge >= 0) {
                    if (s.first != out.style[edge]) out.styleSame[edge] = FALSE;
                    if (static_cast<COLORREF>(k.first) != out.color[edge]) out.colorSame[edge] = FALSE;
                } else {
                    if (s.first != out.innerStyle) out.innerStyleSame = FALSE;
                    if (static_cast<COLORREF>(k.first) != out.innerColor) out.innerColorSame = FALSE;
                }
            }
            if (c <= b.right) {
                // The horizontal line right from the point.
                const int edge = r == b.top ? 1 : r == b.bottom + 1 ? 3 : -1;
                if (edge >= 0) {
                    if (s.second != out.style[edge]) out.styleSame[edge] = FALSE;
                    if (static_cast<COLORREF>(k.second) != out.color[edge]) out.colorSame[edge] = FALSE;
                } else {
                    if (s.second != out.innerStyle) out.innerStyleSame = FALSE;
                    if (static_cast<COLORREF>(k.second) != out.innerColor) out.innerColorSame = FALSE;
                }
                // The row of points below the block has no cells of the block, so the background
                // is compared only up to the bottom row.
                if (r <= b.bottom && back(c, r) != out.back) out.backSame = FALSE;
            }
        }
    return TRUE;
}

// Walks the points just as GetSelectionLines does, with the same choice of edges. Its result can
// therefore be handed back: an attribute reported as mixed has its flag off and stays as it was,
// piece by piece.
void CQxbbDocCore::SetSelectionLines(const SelectionLines& in) {
    CQxbbData& g = m_grid;
    if (g.nRowNum <= 0 || g.nColNum <= 0 || IsMultiArea()) return;
    const Area b = SelectionBlock();
    if (b.left < 0 || b.top < 0 || b.right >= g.nColNum || b.bottom >= g.nRowNum) return;
    // From here on the arrays are indexed directly; the block is inside the grid and the arrays
    // now have their full size.
    NormaliseArrays();
    const int width = g.nColNum + 1;
    for (int r = b.top; r <= b.bottom + 1; ++r)
        for (int c = b.left; c <= b.right + 1; ++c) {
            if (c == b.right + 1 && r == b.bottom + 1) continue;
            const INT_PTR p = static_cast<INT_PTR>(r) * width + c;
            if (r <= b.bottom) {
                // An edge is stored once and shared with the neighbouring cell, so setting the
                // right edge of column 2 writes to the points of column 3, which is also the left
                // edge of that column.
                const int edge = c == b.left ? 0 : c == b.right + 1 ? 2 : -1;
                const BOOL applyStyle = edge >= 0 ? in.styleSame[edge] : in.innerStyleSame;
                const BOOL applyColor = edge >= 0 ? in.colorSame[edge] : in.innerColorSame;
                if (applyStyle) g.arLineStyle[p].first = edge >= 0 ? in.style[edge] : in.innerStyle;
                if (applyColor)
                    g.arLineColor[p].first = static_cast<int>(edge >= 0 ? in.color[edge] : in.innerColor);
            }
            if (c <= b.right) {
                const int edge = r == b.top ? 1 : r == b.bottom + 1 ? 3 : -1;
                const BOOL applyStyle = edge >= 0 ? in.styleSame[edge] : in.innerStyleSame;
                const BOOL applyColor = edge >= 0 ? in.colorSame[edge] : in.innerColorSame;
                if (applyStyle) g.arLineStyle[p].second = edge >= 0 ? in.style[edge] : in.innerStyle;
                if (applyColor)
                    g.arLineColor[p].second = static_cast<int>(edge >= 0 ? in.color[edge] : in.innerColor);
                if (r <= b.bottom && in.backSame)
                    g.arBackColor[static_cast<INT_PTR>(r) * g.nColNum + c] = static_cast<int>(in.back);
            }
        }
}

// ---- sizes ----

void CQxbbDocCore::SetColumnWidthFromPixels(int column, int pixels) {
    // The product is screen pixels per stored unit at the current nScrFact. With 100 and the
    // default scale it is 0.379147, and 100 pixels give 263.75, stored as 263; with 200 they give
    // 131.
    const double factor = m_grid.nScrFact * m_dScreenScaleX * 0.01;
    // Written as a negation so that NaN is turned away along with zero and negative factors before
    // the division.
    if (column < 0 || !(factor > 0)) return;
    // A column beyond the array makes it longer; the columns skipped over get width 0, not the
    // default width of added columns.
    Grow(m_grid.arColWidth, column, 0);
    m_grid.arColWidth[column] = Truncated(pixels / factor);
}

void CQxbbDocCore::SetRowHeightFromPixels(int row, int pixels) {
    const double factor = m_grid.nScrFact * m_dScreenScaleY * 0.01;
    if (row < 0 || !(factor > 0)) return;
    Grow(m_grid.arRowHeight, row, 0);
    m_grid.arRowHeight[row] = Truncated(pixels / factor);
}

void CQxbbDocCore::ResizeSelectedLines(int column, int row, int pixels) {
    // Works on one area only, and only when the given line itself is in the selection; for a row
    // (column -1) or a column (row -1) that means selected over its full length.
    if (m_grid.nSelMode != 2 || m_grid.arSelAreas.GetSize() > 0 || !IsSelected(column, row)) return;
    const Area a = Normalised(m_grid.rcSel);
    if (column < 0) {
        for (int r = std::max(a.top, 0); r <= a.bottom && r < m_grid.nRowNum; ++r) SetRowHeightFromPixels(r, pixels);
    } else {
        for (int c = std::max(a.left, 0); c <= a.right && c < m_grid.nColNum; ++c) SetColumnWidthFromPixels(c, pixels);
    }
}

void CQxbbDocCore::GetSelectionSizes(Area& block, int& width, int& height, BOOL& sameWidth, BOOL& sameHeight) const {
    const CQxbbData& g = m_grid;
    block = SelectionBlock();
    // The first column and row give the values to compare with. A size missing from the arrays
    // counts as 0, here and in the loops.
    width = At(g.arColWidth, block.left, 0);
    height = At(g.arRowHeight, block.top, 0);
    sameWidth = sameHeight = TRUE;
    for (int c = block.left; c <= block.right && c < g.nColNum; ++c)
        if (At(g.arColWidth, c, 0) != width) sameWidth = FALSE;
    for (int r = block.top; r <= block.bottom && r < g.nRowNum; ++r)
        if (At(g.arRowHeight, r, 0) != height) sameHeight = FALSE;
}

// The sizes are taken as stored units, without the pixel conversion, and the block comes from the
// caller, so the selection plays no part. Lines of the block outside the grid are left out.
void CQxbbDocCore::SetSelectionSizes(Area block, int width, int height, BOOL applyWidth, BOOL applyHeight) {
    CQxbbData& g = m_grid;
    block = Normalised(block);
    if (applyHeight)
        for (int r = std::max(block.top, 0); r <= block.bottom && r < g.nRowNum; ++r) {
            Grow(g.arRowHeight, r, 0);
            g.arRowHeight[r] = height;
        }
    if (applyWidth)
        for (int c = std::max(block.left, 0); c <= block.right && c < g.nColNum; ++c) {
            Grow(g.arColWidth, c, 0);
            g.arColWidth[c] = width;
        }
}

// ---- rows and columns ----

void CQxbbDocCore::InsertRows(int s, int n) {
    if (n <= 0) return;
    CQxbbData& g = m_grid;
    NormaliseArrays();
    // An invalid start appends.
    if (s < 0 || s > g.nRowNum) s = g.nRowNum;
    const int columns = g.nColNum, points = columns + 1;
    const bool hasTemplate = g.nRowNum > 0;
    // The new rows copy this template: the row now at s, or the last one when appending. It is -1
    // in a grid without rows, where the defaults are used instead.
    const int t = s < g.nRowNum ? s : g.nRowNum - 1;
    if (hasTemplate) {
        for (INT_PTR i = 0; i < g.arAlign.GetSize(); ++i) {
            if (g.arAlign[i].second <= 3) continue;
            // A span behind the template moves down, one that contains it grows. With one row
            // inserted at 2, rows 2 to 4 become 2 to 5 and rows 3 to 4 become 4 to 5. This runs
            // before the template is copied so that the copies carry the new range.
            if (g.arSpanStart[i].second > t) g.arSpanStart[i].second += n;
            if (g.arSpanEnd[i].second >= t) g.arSpanEnd[i].second += n;
        }
    }
    const COLORREF window = vx::SysColor(vx::kSysColorWindow);
    // The template row's values, taken before anything moves.
    std::vector<Pair> styles(points, kAddedLineStyle), colors(points, kAddedLineColor);
    std::vector<int> backs(static_cast<size_t>(columns), static_cast<int>(window));
    std::vector<Pair> aligns(static_cast<size_t>(columns)), starts(static_cast<size_t>(columns)),
        ends(static_cast<size_t>(columns));
    int height = kAddedRowHeight;
    if (hasTemplate) {
        height = g.arRowHeight[t];
        for (int c = 0; c < points; ++c) {
            styles[static_cast<size_t>(c)] = g.arLineStyle[static_cast<INT_PTR>(t) * points + c];
            colors[static_cast<size_t>(c)] = g.arLineColor[static_cast<INT_PTR>(t) * points + c];
        }
        for (int c = 0; c < columns; ++c) {
            const INT_PTR i = static_cast<INT_PTR>(t) * columns + c;
            backs[static_cast<size_t>(c)] = g.arBackColor[i];
            aligns[static_cast<size_t>(c)] = g.arAlign[i];
            starts[static_cast<size_t>(c)] = g.arSpanStart[i];
            ends[static_cast<size_t>(c)] = g.arSpanEnd[i];
        }
    }
    // All insertions go to the start of row s and push earlier ones to the right, so the columns
    // are taken from last to first to come out in order. When appending, the new points land
    // before the closing row of points, which stays last.
    for (int k = n - 1; k >= 0; --k) {
        g.arRowHeight.InsertAt(s, height);
        for (int c = points - 1; c >= 0; --c) {
            g.arLineStyle.InsertAt(static_cast<INT_PTR>(s) * points, styles[static_cast<size_t>(c)]);
            g.arLineColor.InsertAt(static_cast<INT_PTR>(s) * points, colors[static_cast<size_t>(c)]);
        }
        for (int c = columns - 1; c >= 0; --c) {
            const INT_PTR at = static_cast<INT_PTR>(s) * columns;
            // Text and number format aren't copied from the template: new cells start empty and
            // with the default format.
            g.arCellText.InsertAt(at, CString());
            g.arBackColor.InsertAt(at, backs[static_cast<size_t>(c)]);
            g.arAlign.InsertAt(at, aligns[static_cast<size_t>(c)]);
            g.arSpanStart.InsertAt(at, starts[static_cast<size_t>(c)]);
            g.arSpanEnd.InsertAt(at, ends[static_cast<size_t>(c)]);
            g.arNumFormat.InsertAt(at, kAddedNumFormat);
        }
    }
    // The count follows only when the arrays have grown.
    g.nRowNum += n;
}

void CQxbbDocCore::InsertColumns(int s, int n) {
    if (n <= 0) return;
    CQxbbData& g = m_grid;
    NormaliseArrays();
    if (s < 0 || s > g.nColNum) s = g.nColNum;
    const int rows = g.nRowNum, columns = g.nColNum, points = columns + 1;
    const bool hasTemplate = columns > 0;
    // The template column follows the same rule as the template row in InsertRows, and so do the
    // horizontal spans below.
    const int t = s < columns ? s : columns - 1;
    if (hasTemplate) {
        for (INT_PTR i = 0; i < g.arAlign.GetSize(); ++i) {
            if (g.arAlign[i].first <= 3) continue;
            if (g.arSpanStart[i].first > t) g.arSpanStart[i].first += n;
            if (g.arSpanEnd[i].first >= t) g.arSpanEnd[i].first += n;
        }
    }
    const COLORREF window = vx::SysColor(vx::kSysColorWindow);
    const int width = hasTemplate ? g.arColWidth[t] : kAddedColumnWidth;
    // New point arrays: old points with the template column's copies inserted.
    CArray<Pair, const Pair&> styles, colors;
    const int newColumns = columns + n, newPoints = newColumns + 1;
    styles.SetSize(static_cast<INT_PTR>(rows + 1) * newPoints);
    colors.SetSize(static_cast<INT_PTR>(rows + 1) * newPoints);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c < newPoints; ++c) {
            // Maps a new point column to its old one, -1 for an added one. With 3 columns, s = 1
            // and n = 2, the new points 0 to 5 map to 0, -1, -1, 1, 2, 3.
            const int old = c < s ? c : c < s + n ? -1 : c - n;
            const INT_PTR to = static_cast<INT_PTR>(r) * newPoints + c;
            if (old >= 0) {
                styles[to] = g.arLineStyle[static_cast<INT_PTR>(r) * points + old];
                colors[to] = g.arLineColor[static_cast<INT_PTR>(r) * points + old];
            } else if (hasTemplate) {
                styles[to] = g.arLineStyle[static_cast<INT_PTR>(r) * points + t];
                colors[to] = g.arLineColor[static_cast<INT_PTR>(r) * points + t];
            } else {
                styles[to] = kAddedLineStyle;
                colors[to] = kAddedLineColor;
            }
        }
    g.arLineStyle = styles;
    g.arLineColor = colors;
    // From the last row up, because an insertion shifts everything behind it; the offsets of the
    // rows above, counted with the old number of columns, stay valid.
    for (int r = rows - 1; r >= 0; --r) {
        const INT_PTR at = static_cast<INT_PTR>(r) * columns + s;
        const INT_PTR from = static_cast<INT_PTR>(r) * columns + t;
        // The template's values are held in locals, since inserting moves the entries they come
        // from.
        const int back = hasTemplate ? g.arBackColor[from] : static_cast<int>(window);
        const Pair align = hasTemplate ? g.arAlign[from] : Pair{};
        const Pair start = hasTemplate ? g.arSpanStart[from] : Pair{};
        const Pair end = hasTemplate ? g.arSpanEnd[from] : Pair{};
        InsertAt(g.arCellText, at, CString(), n);
        InsertAt(g.arBackColor, at, back, n);
        InsertAt(g.arAlign, at, align, n);
        InsertAt(g.arSpanStart, at, start, n);
        InsertAt(g.arSpanEnd, at, end, n);
        InsertAt(g.arNumFormat, at, kAddedNumFormat, n);
    }
    InsertAt(g.arColWidth, s, width, n);
    g.nColNum += n;
}

void CQxbbDocCore::DeleteRowsColumns(int c, int r, int m, int n) {
    CQxbbData& g = m_grid;
    if (m < 0 || n < 0 || (m == 0 && n == 0) || c < 0 || r < 0) return;
    if (c >= g.nColNum && r >= g.nRowNum) return;
    // Added as long long so that a huge count can't overflow and pass the test. A range that
    // reaches beyond the grid is refused as a whole, not shortened.
    if (static_cast<long long>(c) + m > g.nColNum || static_cast<long long>(r) + n > g.nRowNum) return;
    NormaliseArrays();
    int columns = g.nColNum;
    if (n > 0) {
        const INT_PTR points = columns + 1;
        // Rows lie together in the arrays, so one call takes them out. They go first; the column
        // pass below then works with the reduced row count.
        g.arCellText.RemoveAt(static_cast<INT_PTR>(r) * columns, static_cast<INT_PTR>(n) * columns);
        g.arBackColor.RemoveAt(static_cast<INT_PTR>(r) * columns, static_cast<INT_PTR>(n) * columns);
        g.arAlign.RemoveAt(static_cast<INT_PTR>(r) * columns, static_cast<INT_PTR>(n) * columns);
        g.arSpanStart.RemoveAt(static_cast<INT_PTR>(r) * columns, static_cast<INT_PTR>(n) * columns);
        g.arSpanEnd.RemoveAt(static_cast<INT_PTR>(r) * columns, static_cast<INT_PTR>(n) * columns);
        g.arNumFormat.RemoveAt(static_cast<INT_PTR>(r) * columns, static_cast<INT_PTR>(n) * columns);
        // The points above the deleted rows go with them. The closing row of points remains.
        g.arLineStyle.RemoveAt(static_cast<INT_PTR>(r) * points, static_cast<INT_PTR>(n) * points);
        g.arLineColor.RemoveAt(static_cast<INT_PTR>(r) * points, static_cast<INT_PTR>(n) * points);
        g.arRowHeight.RemoveAt(r, n);
        g.nRowNum -= n;
    }
    if (m > 0) {
        const int rows = g.nRowNum, points = columns + 1;
        // From the last row up, so that a removal doesn't shift the offsets still to be used. The
        // second loop starts at rows, not rows - 1, as there is one more row of points.
        for (int row = rows - 1; row >= 0; --row) {
            const INT_PTR at = static_cast<INT_PTR>(row) * columns + c;
            g.arCellText.RemoveAt(at, m);
            g.arBackColor.RemoveAt(at, m);
            g.arAlign.RemoveAt(at, m);
            g.arSpanStart.RemoveAt(at, m);
            g.arSpanEnd.RemoveAt(at, m);
            g.arNumFormat.RemoveAt(at, m);
        }
        for (int row = rows; row >= 0; --row) {
            g.arLineStyle.RemoveAt(static_cast<INT_PTR>(row) * points + c, m);
            g.arLineColor.RemoveAt(static_cast<INT_PTR>(row) * points + c, m);
        }
        g.arColWidth.RemoveAt(c, m);
        g.nColNum -= m;
        columns = g.nColNum;
    }
    // Spans mended: ends inside the deleted lines come back to the line before them.
    auto mend = [](int& code, int& start, int& end, int first, int count) {
        // Plain codes have no range to mend, and with count 0 this direction lost no lines.
        if (code <= 3 || count <= 0) return;
        // Example with columns 3 and 4 deleted: a span over 2 to 5 keeps its start and its end
        // moves to 3; for one over 1 to 3 the end falls inside and becomes 2.
        if (start >= first + count) start -= count;
        if (end >= first + count) end -= count;
        else if (end >= first) end = first - 1;
        // A range of one line or less is no span any more; the code falls back to its plain
        // alignment, 5 to 1.
        if (start >= end) {
            code %= 4;
            start = end = 0;
        }
    };
    for (INT_PTR i = 0; i < g.arAlign.GetSize(); ++i) {
        mend(g.arAlign[i].first, g.arSpanStart[i].first, g.arSpanEnd[i].first, c, m);
        mend(g.arAlign[i].second, g.arSpanStart[i].second, g.arSpanEnd[i].second, r, n);
    }
    // These calls clamp to the grid's counts, so they must come after the counts were lowered.
    AdjustCellAfterDelete(g.nCurCol, g.nCurRow, c, r, m, n);
    AdjustCellAfterDelete(g.rcSel.left, g.rcSel.top, c, r, m, n);
    AdjustCellAfterDelete(g.rcSel.right, g.rcSel.bottom, c, r, m, n);
    // The selection falls back to the current cell.
    g.nSelMode = 0;
}

void CQxbbDocCore::AdjustCellAfterDelete(int& column, int& row, int c, int r, int m, int n) const {
    auto adjust = [](int& x, int first, int count, int limit) {
        // A position inside the deleted lines moves to their start, one behind them moves up by
        // count. The clamp then handles a deletion at the end: with columns 3 and 4 of 5 deleted,
        // column 4 becomes 3 and then 2, the new last one. An empty grid gives 0.
        if (x > first && x < first + count) x = first;
        else if (x >= first + count) x -= count;
        x = std::clamp(x, 0, std::max(limit - 1, 0));
    };
    adjust(column, c, m, m_grid.nColNum);
    adjust(row, r, n, m_grid.nRowNum);
}

// ---- pages ----

void CQxbbDocCore::SumSizes(int firstColumn, int firstRow, int endColumn, int endRow, long long& width,
                            long long& height) const {
    width = height = 0;
    // A negative start is raised to 0, and an end beyond the array adds nothing, as missing sizes
    // count as 0.
    for (int c = std::max(firstColumn, 0); c < endColumn; ++c) width += At(m_grid.arColWidth, c, 0);
    for (int r = std::max(firstRow, 0); r < endRow; ++r) height += At(m_grid.arRowHeight, r, 0);
}

BOOL CQxbbDocCore::GetBodyRange(Area& body) const {
    // rectStatic holds the number of fixed lines on each side, and the right and bottom of the
    // body are exclusive. With 10 columns, 1 fixed on the left and 2 on the right, the body runs
    // from 1 to 8, that is columns 1 to 7.
    body = Area{m_grid.rectStatic.left, m_grid.rectStatic.top, m_grid.nColNum - m_grid.rectStatic.right,
                m_grid.nRowNum - m_grid.rectStatic.bottom};
    return body.left >= 0 && body.top >= 0 && body.left < body.right && body.top < body.bottom;
}

BOOL CQxbbDocCore::GetPrintableSize(int zoom, long long& width, long long& height) const {
    const CQxbbData& g = m_grid;
    width = height = 0;
    if (zoom <= 0) return FALSE;
    // Dividing by the zoom expresses the paper in grid units: 2100 less bounds of 100 on both
    // sides leaves 1900, which at zoom 50 holds 3800. Multiplying first keeps the precision of the
    // integer division.
    width = (static_cast<long long>(g.sizePaper.first) - g.rectBound.right - g.rectBound.left) * 100 / zoom;
    height = (static_cast<long long>(g.sizePaper.second) - g.rectBound.top - g.rectBound.bottom) * 100 / zoom;
    Area body;
    if (!GetBodyRange(body)) return FALSE;
    long long w = 0, h = 0;
    // The fixed lines before and after the body take their room off the page, so what remains is
    // for body lines alone. FALSE means that nothing remains.
    SumSizes(0, 0, body.left, body.top, w, h);
    width -= w;
    height -= h;
    SumSizes(body.right, body.bottom, g.nColNum, g.nRowNum, w, h);
    width -= w;
    height -= h;
    return width > 0 && height > 0;
}

std::vector<int> CQxbbDocCore::PageEnds(bool columns, int zoom) const {
    std::vector<int> ends;
    long long width = 0, height = 0;
    Area body;
    // An empty list means that nothing can be printed; otherwise the list has at least one end.
    if (!GetPrintableSize(zoom, width, height) || !GetBodyRange(body)) return ends;
    const CQxbbData& g = m_grid;
    long long fixedWidth = 0, fixedHeight = 0, w = 0, h = 0;
    SumSizes(0, 0, body.left, body.top, fixedWidth, fixedHeight);
    SumSizes(body.right, body.bottom, g.nColNum, g.nRowNum, w, h);
    fixedWidth += w;
    fixedHeight += h;
    const int first = columns ? body.left : body.top;
    const int end = columns ? body.right : body.bottom;
    const long long limit = columns ? width : height;
    // When printing by column (or by row), each body line is counted together with the size of the
    // fixed lines.
    const long long fixed = (columns ? m_bPrintByColumn : m_bPrintByRow) ? (columns ? fixedWidth : fixedHeight) : 0;
    const BOOL byLine = columns ? m_bPrintByColumn : m_bPrintByRow;
    auto size = [&](int i) {
        return static_cast<long long>(columns ? At(g.arColWidth, i, 0) : At(g.arRowHeight, i, 0));
    };
    long long sum = 0;
    for (int i = first; i < end; ++i) {
        sum += size(i) + fixed;
        const bool next = i + 1 < end;
        const bool brk = i > 0 && !byLine && (columns ? IsColumnBreak(i - 1) : IsRowBreak(i - 1));
        // Lines that fill the printable size exactly still fit on the page.
        if ((next && sum + size(i + 1) + fixed > limit) || sum > limit || brk) {
            // A page end after the last body line opens no further page.
            if (next) ends.push_back(i + 1);
            sum = 0;
        }
    }
    // Closes the last page, which the loop leaves open.
    ends.push_back(end);
    return ends;
}

// The zoom is the caller's, while GetPageRange uses nLpFact; the page numbers fit together only
// when both are the same.
void CQxbbDocCore::CountPages(int zoom, int& across, int& down) const {
    across = static_cast<int>(PageEnds(true, zoom).size());
    down = static_cast<int>(PageEnds(false, zoom).size());
    if (across == 0 || down == 0) across = down = 0;
}

Area CQxbbDocCore::GetPageRange(int columnPage, int rowPage) const {
    const std::vector<int> across = PageEnds(true, m_grid.nLpFact);
    const std::vector<int> down = PageEnds(false, m_grid.nLpFact);
    Area body;
    if (across.empty() || down.empty() || !GetBodyRange(body)) return Area{};
    auto range = [](const std::vector<int>& ends, int page, int first, int& from, int& to) {
        const int last = static_cast<int>(ends.size()) - 1;
        page = std::clamp(page, 0, last + 1);
        from = page == 0 ? first : ends[static_cast<size_t>(std::min(page, last + 1) - 1)];
        to = page <= last ? ends[static_cast<size_t>(page)] : from;
    };
    Area a;
    range(across, columnPage, body.left, a.left, a.right);
    range(down, rowPage, body.top, a.top, a.bottom);
    return a;
}

BOOL CQxbbDocCore::IsColumnBreak(int column) const {
    // Compares with each entry in turn, so the list of breaks needs no order and may hold
    // duplicates.
    for (INT_PTR i = 0; i < m_grid.arColBreak.GetSize(); ++i)
        if (m_grid.arColBreak[i] == column) return TRUE;
    return FALSE;
}

BOOL CQxbbDocCore::IsRowBreak(int row) const {
    for (INT_PTR i = 0; i < m_grid.arRowBreak.GetSize(); ++i)
        if (m_grid.arRowBreak[i] == row) return TRUE;
    return FALSE;
}

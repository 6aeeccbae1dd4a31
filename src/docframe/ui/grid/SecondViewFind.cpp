// Find, find next and replace over the body cells of the second grid layer
// (design notes 7 and 8 of SecondView.h).
#include <algorithm>

#include "core/util/InputType.h"
#include "core/util/TextHelpers.h"
#include "docframe/ui/grid/FormFindReplaceDlg.h"
#include "docframe/ui/grid/GridText.h"
#include "docframe/ui/grid/SecondView.h"
#include "platform/win/CmdUI.h"

using vx::grid::Eq;

namespace {

// The block cut to the body as it is now: left > right or top > bottom when
// nothing of it is left.
CRect CutToBody(const CRect& block, int columns, int rows) {
    // Edges are inclusive, hence the last index is the count less one. A block of rows 2 to 9 over
    // a body of five rows becomes 2 to 4; over two rows it becomes 2 to 1, which IsEmptyBlock
    // recognises.
    return CRect(std::max(0, static_cast<int>(block.left)), std::max(0, static_cast<int>(block.top)),
                 std::min(columns - 1, static_cast<int>(block.right)), std::min(rows - 1, static_cast<int>(block.bottom)));
}

bool IsEmptyBlock(const CRect& block) { return block.left > block.right || block.top > block.bottom; }

// Callers rule out an empty block first, because two negative spans would multiply to a positive
// count. The cast on the first factor makes the whole product 64-bit. Columns 1 to 3 and rows 0 to
// 4 give 15.
long long CellCount(const CRect& block) {
    return static_cast<long long>(block.right - block.left + 1) * (block.bottom - block.top + 1);
}

}  // namespace

int CSecondView::GetSelectedBlock(CRect& block) {
    const bool body = Eq(m_szAnchorRegion, "TEXT") && Eq(m_szCurRegion, "TEXT");
    if (body && (m_nAnchorRow != m_nCurRow || m_nAnchorCol != m_nCurCol)) {
        block = CRect(std::min(m_nAnchorCol, m_nCurCol), std::min(m_nAnchorRow, m_nCurRow),
                      std::max(m_nAnchorCol, m_nCurCol), std::max(m_nAnchorRow, m_nCurRow));
        return 1;
    }
    // With no columns or rows the right or bottom edge is -1, so the block counts as empty.
    block = CRect(0, 0, m_nCols - 1, m_nRows - 1);
    return 0;
}

void CSecondView::NextSearchCell(int& column, int& row, const CRect& block) {
    // A cell above or below the block reaches the block first at its top-left
    // cell (from below by wrapping), a cell left of it at the first cell of its row.
    if (row < block.top || row > block.bottom) {
        column = block.left;
        row = block.top;
    } else if (column < block.left) {
        column = block.left;
    } else if (column < block.right) {
        ++column;
    } else {
        // At or past the right edge the walk goes to the next row, or from the last row back to
        // the top. For columns 1 to 3 and rows 2 to 4, column 3 of row 2 leads to column 1 of row
        // 3, and column 3 of row 4 to column 1 of row 2.
        column = block.left;
        row = row < block.bottom ? row + 1 : static_cast<int>(block.top);
    }
}

int CSecondView::MatchesSearch(const CString& text, const CString& sought, int wholeMatch) {
    if (wholeMatch) return text == sought ? 1 : 0;
    return text.Find(sought) >= 0 ? 1 : 0;
}

void CSecondView::FindInGrid(int withDialog) {
    CRect block;
    const int selected = GetSelectedBlock(block);
    int startColumn = m_nCurCol, startRow = m_nCurRow;
    if (withDialog) {
        CFormFindReplaceDlg dlg(this, 1, this);
        if (dlg.DoModal() != IDOK) return;
        // Stored only after OK, so a cancelled dialog leaves the earlier block in place for Find
        // next.
        m_findBlock[0] = block.left;
        m_findBlock[1] = block.top;
        m_findBlock[2] = block.right;
        m_findBlock[3] = block.bottom;
        if (selected) {
            // Starting on the last cell of a marked block makes the first step wrap to its
            // top-left cell, so the search begins there.
            startColumn = block.right;
            startRow = block.bottom;
        }
    }
    if (m_strFind.IsEmpty()) return;
    const CRect searched =
        CutToBody(CRect(m_findBlock[0], m_findBlock[1], m_findBlock[2], m_findBlock[3]), m_nCols, m_nRows);
    if (IsEmptyBlock(searched)) return;
    int column = startColumn, row = startRow;
    // The count bounds the walk when the start cell lies outside the block and is therefore never
    // met again.
    for (long long n = CellCount(searched); n > 0; --n) {
        NextSearchCell(column, row, searched);
        if (column == startColumn && row == startRow) return;
        CString text, type;
        int width = 0, decimals = 0;
        GetCell(row, column, "TEXT", text, type, width, decimals, 0);
        if (!MatchesSearch(text, m_strFind, m_bWholeMatch)) continue;
        // Find next starts from the current cell, so moving there on a hit lets the next search go
        // on behind it.
        MoveCurrentCell(row, column, 0, "TEXT", 0, 0, 1);
        EnsureCurrentVisible();
        Invalidate(TRUE);
        return;
    }
}

void CSecondView::OnFind() { FindInGrid(1); }

void CSecondView::OnFindNext() { FindInGrid(0); }

// Replaces in the marked block, or in the whole body when no block is marked. Protected cells and
// results that fail validation are passed over, and the walk goes on.
void CSecondView::OnReplace() {
    if (!m_bEditMode || !Eq(m_szCurRegion, "TEXT")) return;
    CRect block;
    GetSelectedBlock(block);
    {
        CFormFindReplaceDlg dlg(this, 0, this);
        if (dlg.DoModal() != IDOK) return;
    }
    if (m_strReplaceFind.IsEmpty()) return;
    block = CutToBody(block, m_nCols, m_nRows);
    if (IsEmptyBlock(block)) return;
    // The walk starts on the block's top-left cell and meets every cell once.
    int column = block.left, row = block.top, replaced = 0;
    // The step sits in the loop header so that every continue still advances to the next cell.
    for (long long n = CellCount(block); n > 0; --n, NextSearchCell(column, row, block)) {
        if (!IsCellEditable(row, column, "TEXT")) continue;
        CString text, type;
        int width = 0, decimals = 0;
        GetCell(row, column, "TEXT", text, type, width, decimals, 0);
        if (!MatchesSearch(text, m_strReplaceFind, m_bWholeMatch)) continue;
        // Each cell is read once, so a replacement that contains the sought text, such as "a" to
        // "aa", is not found again in a later step.
        const CString changed = ReplaceAll(text, m_strReplaceFind, m_strReplaceWith);
        if (!ValidateText(changed, CString(), 0, type, width, decimals)) continue;
        SetCell(row, column, "TEXT", changed);
        OnCellChanged(changed, row, column, "TEXT");
        ++replaced;
    }
    // Without a single replacement the caret, the display and the modified flag stay as they were.
    if (replaced == 0) return;
    m_nCaretPos = m_nAnchorPos = 0;
    Invalidate(TRUE);
    m_bModified = 1;
}

// The search text alone decides, since finding does not need edit mode and uses the stored block.
void CSecondView::OnUpdateFindNext(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_strFind.IsEmpty()); }

void CSecondView::OnUpdateReplace(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEditMode && Eq(m_szCurRegion, "TEXT")); }

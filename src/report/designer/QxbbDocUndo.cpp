// CQxbbDocCore: undo steps, their texts, the change counters, undo and redo,
// and the font change of the selection, which records one step.
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "report/designer/QxbbDocCore.h"

namespace {

using Pair = CQxbbData::Pair;
using Area = CQxbbData::Area;

// No record line may grow an array beyond the largest grid.
constexpr long long kMaxPoints = (CQxbbData::kMaxRows + 1LL) * (CQxbbData::kMaxColumns + 1LL);

// An index outside the array gives the fallback instead of failing, so two grids whose arrays
// differ in length can still be compared; in DiffSizes a width missing from the older grid counts
// as 0.
template <typename T, typename A>
T At(const CArray<T, A>& items, long long index, const T& fallback) {
    return index >= 0 && index < items.GetSize() ? items[static_cast<INT_PTR>(index)] : fallback;
}

// The element at the index, the array grown to hold it; null for an index
// no grid can have.
template <typename T, typename A>
T* Slot(CArray<T, A>& items, long long index, const T& fallback) {
    if (index < 0 || index >= kMaxPoints) return nullptr;
    if (index >= items.GetSize()) {
        const INT_PTR old = items.GetSize();
        items.SetSize(static_cast<INT_PTR>(index + 1));
        // Growing an array of 4 to hold index 9 fills 4 to 9 with the fallback, so the elements in
        // between read as the caller's default. The pointer returned holds only until the array
        // grows again.
        for (INT_PTR i = old; i < items.GetSize(); ++i) items[i] = fallback;
    }
    return &items[static_cast<INT_PTR>(index)];
}

// The lines of a record text, each as its numbers.
std::vector<std::vector<long long>> Lines(const CString& text) {
    std::vector<std::vector<long long>> lines;
    std::istringstream in(text.str());
    std::string line;
    while (std::getline(in, line)) {
        std::vector<long long> numbers;
        const char* p = line.c_str();
        // strtoll skips leading blanks and leaves end at p when no number follows, which ends the
        // line: "0 3 80" gives {0, 3, 80}. A blank line gives an empty entry, so users of the
        // result must check its size before indexing.
        while (true) {
            char* end = nullptr;
            const long long v = std::strtoll(p, &end, 10);
            if (end == p) break;
            numbers.push_back(v);
            p = end;
        }
        lines.push_back(std::move(numbers));
    }
    return lines;
}

// Values too large for an int stop at its limits instead of wrapping round: 3000000000 becomes
// 2147483647.
int Int(long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); }

// Loops over an area run from left to right and from top to bottom, so they would skip one whose
// edges are stored the other way round.
Area Normalised(Area a) {
    OrderPair(a.left, a.right);
    OrderPair(a.top, a.bottom);
    return a;
}

}  // namespace

// ---- recording ----

void CQxbbDocCore::AddUndoRecord(CBbUndoRecord record, BOOL takeCurrentCell, BOOL toUndoList, BOOL clearRedo) {
    // The redo steps belong to a grid that a new edit has just left behind, so they go together
    // with their snapshots. UndoRedo passes FALSE for clearRedo, which keeps the steps still
    // waiting to be redone.
    if (toUndoList && clearRedo) {
        m_redo.clear();
        m_redoSnapshots.clear();
    }
    // The stamp is taken from the grid as it stands now, so a caller must set the cell and caret
    // before the call. Block records pass FALSE and bring the block's top left cell themselves.
    if (takeCurrentCell) {
        record.caret = m_grid.nCaretPos;
        record.column = m_grid.nCurCol;
        record.row = m_grid.nCurRow;
    }
    record.editState = m_nEditState;
    if (toUndoList) {
        if (static_cast<int>(m_undo.size()) >= kMaxUndo) {
            // Snapshots pair with kStructure records by order alone. The oldest snapshot must go
            // with the oldest structure record and stay when a record of another kind is dropped;
            // otherwise a grid copy is kept for no step, or a later undo finds none.
            if (m_undo.front().kind == kStructure && !m_undoSnapshots.empty())
                m_undoSnapshots.erase(m_undoSnapshots.begin());
            m_undo.erase(m_undo.begin());
        }
        m_undo.push_back(record);
    } else {
        m_redo.push_back(record);
    }
    // Entering the undo list counts up and entering the redo list counts down, so an edit and its
    // undo cancel out when kind and edit state are the same. Structure steps are followed in
    // m_structureChanges instead.
    if (record.kind != kStructure) CountChange(toUndoList, record.editState, record.kind);
}

// An empty list leaves the caller's record untouched. For kStructure the matching snapshot is
// still in its own list, and UndoRedo has to take it from there.
BOOL CQxbbDocCore::TakeUndoRecord(CBbUndoRecord& record, BOOL fromUndoList) {
    std::vector<CBbUndoRecord>& list = fromUndoList ? m_undo : m_redo;
    if (list.empty()) return FALSE;
    record = list.back();
    list.pop_back();
    return TRUE;
}

// Only the newest record is looked at. Its text, caret and cell stay as recorded, since UndoRedo
// handles both kinds in the same branch.
void CQxbbDocCore::CloseTypingRecord() {
    if (!m_undo.empty() && m_undo.back().kind == kTyping) m_undo.back().kind = kCellText;
}

// One step can move several counters: a kCellText record made in edit state 0 moves counter 0,
// counter 3 and counter kind + 1. A read-only document counts nothing.
void CQxbbDocCore::CountChange(BOOL added, int editState, int kind) {
    if (m_bReadOnly) return;
    const int d = added ? 1 : -1;
    auto add = [&](int counter) {
        // Numbers outside 0 to 9 are ignored, so an edit state without a counter cannot write past
        // the array.
        if (counter >= 0 && counter < 10) m_nChanges[counter] += d;
    };
    switch (kind) {
    case kCellText: case kTyping: case kCellBlock:
        add(editState);
        if (editState == 0) add(3);
        add(kind + 1);
        break;
    case kCalculation:
        add(1);
        add(m_bChildTable ? 3 : 0);
        break;
    case kAudit: add(2); break;
    case kSizes: case kFormats: case kLines: case kNumberFormats: add(kind + 1); break;
    default: break;
    }
}

// The test is for nonzero, not for above zero: undoing a step while its counters stand at 0 takes
// them to -1, and that is a change as well.
BOOL CQxbbDocCore::IsModified() const {
    for (int c : m_nChanges)
        if (c != 0) return TRUE;
    return FALSE;
}

// ---- record texts ----

BOOL CQxbbDocCore::DiffSizes(const CQxbbData& before, CBbUndoRecord& record) const {
    // The lines hold the old values, not the new ones: if column 2 went from 80 to 100, the line
    // is "0 2 80"; a row height starts with 1 instead. FALSE means that no size differs and the
    // text is empty.
    record.kind = kSizes;
    CString text, line;
    for (INT_PTR c = 0; c < m_grid.arColWidth.GetSize(); ++c) {
        const int old = At(before.arColWidth, c, 0);
        if (old == m_grid.arColWidth[c]) continue;
        line.Format("0 %d %d\n", static_cast<int>(c), old);
        text += line;
    }
    for (INT_PTR r = 0; r < m_grid.arRowHeight.GetSize(); ++r) {
        const int old = At(before.arRowHeight, r, 0);
        if (old == m_grid.arRowHeight[r]) continue;
        line.Format("1 %d %d\n", static_cast<int>(r), old);
        text += line;
    }
    record.text = text;
    return !text.IsEmpty();
}

void CQxbbDocCore::ApplySizes(const CString& text) {
    for (const auto& n : Lines(text)) {
        // A line that is too short, or whose index Slot refuses, is skipped, and the remaining
        // lines still apply.
        if (n.size() < 3) continue;
        int* slot = n[0] == 0 ? Slot(m_grid.arColWidth, n[1], 0) : Slot(m_grid.arRowHeight, n[1], 0);
        if (slot) *slot = Int(n[2]);
    }
}

BOOL CQxbbDocCore::DiffFormats(const CQxbbData& before, CBbUndoRecord& record) const {
    record.kind = kFormats;
    CString text, line;
    // The position in these two lists is the first number of each line, and ApplyFormats picks the
    // array by it, so the order here and there must agree.
    const CArray<Pair, const Pair&>* now[3] = {&m_grid.arAlign, &m_grid.arSpanStart, &m_grid.arSpanEnd};
    const CArray<Pair, const Pair&>* old[3] = {&before.arAlign, &before.arSpanStart, &before.arSpanEnd};
    // The three arrays can differ in length, so the loop runs to the end of the longest and At
    // supplies a default pair for the others.
    const INT_PTR cells = std::max({now[0]->GetSize(), now[1]->GetSize(), now[2]->GetSize()});
    for (INT_PTR i = 0; i < cells; ++i)
        for (int k = 0; k < 3; ++k) {
            const Pair was = At(*old[k], i, Pair{}), is = At(*now[k], i, Pair{});
            if (was == is) continue;
            line.Format("%d %d %d %d\n", k, static_cast<int>(i), was.first, was.second);
            text += line;
        }
    record.text = text;
    return !text.IsEmpty();
}

void CQxbbDocCore::ApplyFormats(const CString& text) {
    for (const auto& n : Lines(text)) {
        if (n.size() < 4 || n[0] < 0 || n[0] > 2) continue;
        CArray<Pair, const Pair&>& items = n[0] == 0 ? m_grid.arAlign : n[0] == 1 ? m_grid.arSpanStart : m_grid.arSpanEnd;
        if (Pair* slot = Slot(items, n[1], Pair{})) *slot = Pair{Int(n[2]), Int(n[3])};
    }
}

BOOL CQxbbDocCore::DiffLines(const CQxbbData& before, CBbUndoRecord& record) const {
    record.kind = kLines;
    CString text, line;
    const int rows = std::max(m_grid.nRowNum, 0), columns = std::max(m_grid.nColNum, 0);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            // Line styles and colours are numbered by grid point, one more per row than there are
            // cells, and back colours by cell. With 3 columns, row 1 and column 2 is point 1 * 4 +
            // 2 = 6 but cell 1 * 3 + 2 = 5. Both grids are read with the present column count, so
            // they must have the same one.
            const long long p = static_cast<long long>(r) * (columns + 1) + c;
            const Pair style = At(m_grid.arLineStyle, p, Pair{1, 1}), oldStyle = At(before.arLineStyle, p, Pair{1, 1});
            if (!(style == oldStyle)) {
                line.Format("0 %lld %d %d\n", p, oldStyle.first, oldStyle.second);
                text += line;
            }
            const Pair color = At(m_grid.arLineColor, p, Pair{}), oldColor = At(before.arLineColor, p, Pair{});
            if (!(color == oldColor)) {
                line.Format("1 %lld %ld %ld\n", p, static_cast<long>(oldColor.first), static_cast<long>(oldColor.second));
                text += line;
            }
            // The last row and the last column of points have no cell of their own.
            if (r < rows && c < columns) {
                const long long cell = static_cast<long long>(r) * columns + c;
                const int back = At(m_grid.arBackColor, cell, 0), oldBack = At(before.arBackColor, cell, 0);
                if (back != oldBack) {
                    // The closing 0 only fills the line up to four numbers; ApplyLines reads the
                    // first three.
                    line.Format("2 %lld %ld 0\n", cell, static_cast<long>(oldBack));
                    text += line;
                }
            }
        }
    record.text = text;
    return !text.IsEmpty();
}

void CQxbbDocCore::ApplyLines(const CString& text) {
    for (const auto& n : Lines(text)) {
        if (n.size() < 3) continue;
        if (n[0] == 2) {
            if (int* slot = Slot(m_grid.arBackColor, n[1], 0)) *slot = Int(n[2]);
        } else if (n.size() >= 4 && (n[0] == 0 || n[0] == 1)) {
            CArray<Pair, const Pair&>& items = n[0] == 0 ? m_grid.arLineStyle : m_grid.arLineColor;
            if (Pair* slot = Slot(items, n[1], Pair{})) *slot = Pair{Int(n[2]), Int(n[3])};
        }
    }
}

// Returns what it replaced as text of the same form, so passing the result back reverses the swap.
// Given "1 0 2 3" for a cell holding {2, 2}, the cell takes {2, 3} and the line returned is "1 0 2
// 2". Entries outside the grid, or equal to what is there, leave no line.
CString CQxbbDocCore::SwapNumberFormats(const CString& text) {
    CString inverse, line;
    for (const auto& n : Lines(text)) {
        if (n.size() < 4 || n[0] < 0 || n[1] < 0 || n[0] >= m_grid.nColNum || n[1] >= m_grid.nRowNum) continue;
        Pair* slot = Slot(m_grid.arNumFormat, n[1] * m_grid.nColNum + n[0], Pair{2, 2});
        const Pair next{Int(n[2]), Int(n[3])};
        if (!slot || *slot == next) continue;
        line.Format("%d %d %d %d\n", Int(n[0]), Int(n[1]), slot->first, slot->second);
        inverse += line;
        *slot = next;
    }
    return inverse;
}

// The caller must copy the grid before changing it and pass that copy. Undo restores the whole
// snapshot; the record's text holds just the start and the counts, which UndoRedo needs to keep
// m_structureChanges in step.
void CQxbbDocCore::RecordStructureStep(const CQxbbData& before, int column, int row, int columns, int rows) {
    m_undoSnapshots.push_back(std::make_unique<CQxbbData>(before));
    m_structureChanges.push_back({column, row, columns, rows});
    CBbUndoRecord record;
    record.kind = kStructure;
    record.text.Format("%d %d %d %d ", column, row, columns, rows);
    AddUndoRecord(record, TRUE, TRUE, TRUE);
}

// ---- undo and redo ----

BOOL CQxbbDocCore::UndoRedo(BOOL isUndo) {
    CBbUndoRecord record;
    if (!TakeUndoRecord(record, isUndo)) return FALSE;
    // Must come before AddUndoRecord, which copies the edit state into the inverse and chooses the
    // counters by it.
    m_nEditState = record.editState;
    const BOOL toUndo = !isUndo;
    CQxbbData& g = m_grid;
    switch (record.kind) {
    case kCellText:
    case kTyping: {
        const long long index = static_cast<long long>(record.row) * g.nColNum + record.column;
        // The column is checked on its own because one beyond the row's end would still give a
        // valid index, that of a cell in the next row.
        if (record.column < 0 || record.row < 0 || record.column >= g.nColNum || index >= g.arCellText.GetSize())
            return FALSE;
        CBbUndoRecord inverse;
        inverse.kind = record.kind;
        inverse.text = g.arCellText[static_cast<INT_PTR>(index)];
        g.arCellText[static_cast<INT_PTR>(index)] = record.text;
        g.nCaretPos = record.caret;
        g.nCurCol = record.column;
        g.nCurRow = record.row;
        AddUndoRecord(inverse, TRUE, toUndo, FALSE);
        return TRUE;
    }
    case kCellBlock:
    case kCalculation:
    case kAudit: {
        // What PasteBlock returns becomes the text of the inverse, to be pasted at the same cell
        // by the opposite step. When it is empty, no inverse is recorded and the selection stays.
        const CString replaced = g.PasteBlock(record.text, record.column, record.row);
        if (replaced.IsEmpty()) return TRUE;
        g.nCurCol = record.column;
        g.nCurRow = record.row;
        g.arSelAreas.RemoveAll();
        g.rcSel = Area{};
        g.nCaretPos = g.nTextSelAnchor = g.nTextSelEnd = 0;
        g.nSelMode = 0;
        CBbUndoRecord inverse;
        inverse.kind = record.kind;
        inverse.column = record.column;
        inverse.row = record.row;
        inverse.text = replaced;
        AddUndoRecord(inverse, FALSE, toUndo, FALSE);
        return TRUE;
    }
    case kSizes:
    case kFormats:
    case kLines: {
        // The inverse comes from comparison: the record is applied, then the matching Diff method
        // compares the grid with this copy. Undoing "0 2 80" on a width of 100 so yields "0 2 100"
        // for the redo.
        const CQxbbData before = g;
        if (record.kind == kSizes) ApplySizes(record.text);
        else if (record.kind == kFormats) ApplyFormats(record.text);
        else ApplyLines(record.text);
        g.nCaretPos = record.caret;
        g.nCurCol = record.column;
        g.nCurRow = record.row;
        CBbUndoRecord inverse;
        if (record.kind == kSizes) DiffSizes(before, inverse);
        else if (record.kind == kFormats) DiffFormats(before, inverse);
        else DiffLines(before, inverse);
        AddUndoRecord(inverse, TRUE, toUndo, FALSE);
        return TRUE;
    }
    case kNumberFormats: {
        CBbUndoRecord inverse;
        inverse.kind = kNumberFormats;
        inverse.text = SwapNumberFormats(record.text);
        if (!inverse.text.IsEmpty()) AddUndoRecord(inverse, TRUE, toUndo, FALSE);
        return TRUE;
    }
    case kStructure: {
        const auto n = Lines(record.text);
        if (n.empty() || n[0].size() < 4) return FALSE;
        const int c = Int(n[0][0]), r = Int(n[0][1]), m = Int(n[0][2]), k = Int(n[0][3]);
        std::unique_ptr<CQxbbData> snapshot;
        if (isUndo) {
            if (m_undoSnapshots.empty()) return FALSE;
            snapshot = std::move(m_undoSnapshots.back());
            m_undoSnapshots.pop_back();
            // Undo takes the step's entry off the list. With the list empty there is none to take
            // back, so the opposite change is entered: {3, 0, 2, 0}, two columns inserted at
            // column 3, becomes {3, 0, -2, 0}, a deletion.
            if (!m_structureChanges.empty()) m_structureChanges.pop_back();
            else m_structureChanges.push_back({c, r, -m, -k});
            m_redoSnapshots.push_back(std::make_unique<CQxbbData>(g));
        } else {
            if (m_redoSnapshots.empty()) return FALSE;
            snapshot = std::move(m_redoSnapshots.back());
            m_redoSnapshots.pop_back();
            m_structureChanges.push_back({c, r, m, k});
            m_undoSnapshots.push_back(std::make_unique<CQxbbData>(g));
        }
        // The present grid must already be in the other snapshot list, since this line overwrites
        // it.
        g = *snapshot;
        CBbUndoRecord inverse;
        inverse.kind = kStructure;
        // The text is the same in both directions, signs included; isUndo alone decides how the
        // counts are used.
        inverse.text = record.text;
        AddUndoRecord(inverse, TRUE, toUndo, FALSE);
        return TRUE;
    }
    default: return FALSE;
    }
}

// ---- the font of the selection ----

BOOL CQxbbDocCore::ApplyFontToSelection(const CellFont& requested, const CString& requests) {
    CQxbbData& g = m_grid;
    if (g.nSelMode == 2) {
        // One step: the whole strings of the block around every selected area.
        Area block = Normalised(g.rcSel);
        // The block is the smallest rectangle around all areas: columns 1 to 2 in row 0 together
        // with column 4 in row 3 give columns 1 to 4 and rows 0 to 3.
        for (INT_PTR i = 0; i < g.arSelAreas.GetSize(); ++i) {
            const Area a = Normalised(g.arSelAreas[i]);
            block.left = std::min(block.left, a.left);
            block.top = std::min(block.top, a.top);
            block.right = std::max(block.right, a.right);
            block.bottom = std::max(block.bottom, a.bottom);
        }
        block.left = std::max(block.left, 0);
        block.top = std::max(block.top, 0);
        block.right = std::min(block.right, g.nColNum - 1);
        block.bottom = std::min(block.bottom, g.nRowNum - 1);
        CBbUndoRecord record;
        record.kind = kCellBlock;
        record.column = block.left;
        record.row = block.top;
        for (int r = block.top; r <= block.bottom; ++r)
            for (int c = block.left; c <= block.right; ++c) {
                // The whole stored string is taken, not just the layer being edited, because undo
                // pastes whole strings. Unselected cells inside the block are included to keep the
                // rectangle complete.
                record.text += At(g.arCellText, static_cast<long long>(r) * g.nColNum + c, CString());
                record.text += c == block.right ? '\n' : '\t';
            }
        // Recorded before any cell changes, or undo would bring back the new font.
        AddUndoRecord(record, FALSE, TRUE, TRUE);
        auto apply = [&](Area a) {
            a = Normalised(a);
            for (int r = std::max(a.top, 0); r <= a.bottom && r < g.nRowNum; ++r)
                for (int c = std::max(a.left, 0); c <= a.right && c < g.nColNum; ++c) {
                    const CString text = GetCellLayerWithCodes(c, r, m_nEditState);
                    SetCellLayer(c, r, ApplyFontToRange(text, 0, text.GetLength(), requested, requests));
                }
        };
        for (INT_PTR i = 0; i < g.arSelAreas.GetSize(); ++i) apply(g.arSelAreas[i]);
        apply(g.rcSel);
        return TRUE;
    }
    CBbUndoRecord record;
    record.kind = kCellText;
    record.text = At(g.arCellText, static_cast<long long>(g.nCurRow) * g.nColNum + g.nCurCol, CString());
    AddUndoRecord(record, TRUE, TRUE, TRUE);
    // Without selected text the range is empty and lies at the caret.
    int s = g.nCaretPos, e = g.nCaretPos;
    if (g.nSelMode == 1) {
        s = g.nTextSelAnchor;
        e = g.nTextSelEnd;
    }
    const CString text = GetCellLayerWithCodes(g.nCurCol, g.nCurRow, m_nEditState);
    SetCellLayer(g.nCurCol, g.nCurRow, ApplyFontToRange(text, s, e, requested, requests));
    return FALSE;
}

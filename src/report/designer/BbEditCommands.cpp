// CBbEditCommands: clipboard, selection, structure, size, number-format and
// alignment commands of the report view, without a window.
#include "report/designer/BbEditCommands.h"

#include <algorithm>
#include <cmath>

#include "core/util/ValueArrays.h"

namespace {

using Area = CQxbbData::Area;
using Pair = CQxbbData::Pair;

// Commands test this before they clamp or index: in a grid without rows or columns ClampSelection
// still yields cell 0, which does not exist.
bool HasGrid(const CQxbbData& g) { return g.nRowNum > 0 && g.nColNum > 0; }

// Clicks and drags move only the right and bottom of rcSel, so a selection made upwards or to the
// left has its corners reversed until it passes through here.
Area Normalised(Area a) {
    OrderPair(a.left, a.right);
    OrderPair(a.top, a.bottom);
    return a;
}

// The rectangle held inside the grid (an empty result when it lies wholly outside).
Area Inside(const CQxbbData& g, Area a) {
    // The corners are ordered first, since each side is clamped against one limit only. Columns 7
    // to 9 in a grid of 5 become left 7, right 4, and a loop from left to right then runs no
    // times.
    a = Normalised(a);
    a.left = std::max(a.left, 0);
    a.top = std::max(a.top, 0);
    a.right = std::min(a.right, g.nColNum - 1);
    a.bottom = std::min(a.bottom, g.nRowNum - 1);
    return a;
}

// Cells are stored row after row. With 5 columns, column 2 of row 3 has index 17.
long long CellIndex(const CQxbbData& g, int column, int row) {
    return static_cast<long long>(row) * g.nColNum + column;
}

// The areas whose cells a number-format command works on: every extra area,
// then the rectangle in a cell range or else the current cell.
std::vector<Area> SelectedAreas(const CQxbbData& g) {
    // The areas may overlap, so a cell can be visited twice. SetSelectionNumberFormat tolerates
    // this because the second visit finds the new format already set and skips the cell.
    std::vector<Area> areas;
    for (INT_PTR i = 0; i < g.arSelAreas.GetSize(); ++i) areas.push_back(Inside(g, g.arSelAreas[i]));
    if (g.nSelMode == 2) areas.push_back(Inside(g, g.rcSel));
    else areas.push_back(Inside(g, Area{g.nCurCol, g.nCurRow, g.nCurCol, g.nCurRow}));
    return areas;
}

Pair NumberFormatAt(const CQxbbData& g, long long index) {
    // Cells beyond the end of the array count as {2, 2}. SetSelectionNumberFormat fills the array
    // up with the same pair, so growing it changes no cell's format.
    if (index < 0 || index >= g.arNumFormat.GetSize()) return Pair{2, 2};
    return g.arNumFormat[static_cast<INT_PTR>(index)];
}

// Whether every selected cell has horizontal (first) or vertical (second) code `code`.
bool SelectionHasCode(const CQxbbDocCore& core, bool horizontal, int code) {
    Pair pair;
    BOOL sameH = TRUE, sameV = TRUE, multi = FALSE;
    core.GetSelectionAlignment(pair, sameH, sameV, multi);
    return horizontal ? (sameH && pair.first == code) : (sameV && pair.second == code);
}

// A kind-2 step for what changed since `before`; TRUE when something did.
BOOL RecordBlock(CQxbbDocCore& core, const CQxbbData& before, int kind) {
    // Call it after the change, with a copy of the grid taken before it: the step is made from the
    // difference. Without a difference nothing is recorded.
    Area rect;
    const CString block = core.m_grid.DiffBlock(before, rect);
    if (block.IsEmpty()) return FALSE;
    CBbUndoRecord record;
    record.kind = kind;
    record.column = rect.left;
    record.row = rect.top;
    record.text = block;
    core.AddUndoRecord(record, FALSE, TRUE, TRUE);
    return TRUE;
}

// A kind-0 step holding the current cell's whole text.
void RecordCurrentCell(CQxbbDocCore& core) {
    // This must run before the cell is changed, because it takes the text from the grid as it
    // stands and not from an earlier copy.
    const CQxbbData& g = core.m_grid;
    const long long index = CellIndex(g, g.nCurCol, g.nCurRow);
    CBbUndoRecord record;
    record.kind = CQxbbDocCore::kCellText;
    if (index >= 0 && index < g.arCellText.GetSize()) record.text = g.arCellText[static_cast<INT_PTR>(index)];
    core.AddUndoRecord(record, TRUE, TRUE, TRUE);
}

BOOL RecordSizes(CQxbbDocCore& core, const CQxbbData& before) {
    // Works from a copy made before the sizes were set. An unchanged grid adds no step, and the
    // FALSE is passed on to the command's caller.
    CBbUndoRecord record;
    if (!core.DiffSizes(before, record)) return FALSE;
    core.AddUndoRecord(record, TRUE, TRUE, TRUE);
    return TRUE;
}

BOOL AlignSelection(CQxbbDocCore& core, int horizontal, int vertical, BOOL applyHorizontal, BOOL applyVertical) {
    if (!HasGrid(core.m_grid)) return FALSE;
    CBbEditCommands::ClampSelection(core.m_grid);
    // The copy is taken after the clamp and before the new codes are set, so the difference holds
    // the format change alone.
    const CQxbbData before = core.m_grid;
    core.SetSelectionAlignment(horizontal, vertical, applyHorizontal, applyVertical);
    CBbUndoRecord record;
    if (!core.DiffFormats(before, record)) return FALSE;
    core.AddUndoRecord(record, TRUE, TRUE, TRUE);
    return TRUE;
}

// The text with every line end ("\r\n", "\n\r", a lone "\r") as "\n".
std::string UnixLineEnds(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        if (ch != '\r' && ch != '\n') {
            out += ch;
            continue;
        }
        // Only two different characters make a pair, so empty lines survive: "a\r\n\r\nb" becomes
        // "a\n\nb", and "\n\n" stays two line ends.
        if (i + 1 < s.size() && (s[i + 1] == '\r' || s[i + 1] == '\n') && s[i + 1] != ch) ++i;
        out += '\n';
    }
    return out;
}

int Pixels(int stored, int zoom, double scale) {
    // The zoom is a percentage. A stored size of 200 at zoom 100 and scale 0.5 gives 100 pixels;
    // fractions are cut off. Converting the zoom to double first keeps the product out of int
    // arithmetic.
    return static_cast<int>(stored * static_cast<double>(zoom) * scale * 0.01);
}

}  // namespace

// ---- clipboard ----

CString CBbEditCommands::Copy(CQxbbDocCore& core, CString& copyText) {
    CQxbbData& g = core.m_grid;
    if (!HasGrid(g)) return CString();
    ClampSelection(g);
    // A selection of several areas is not copied, as the text form below can hold one rectangle
    // only.
    if (g.nSelMode == 0 || g.arSelAreas.GetSize() > 0) return CString();
    if (g.nSelMode == 1) {
        if (g.nTextSelAnchor == g.nTextSelEnd) return CString();
        // CutRange takes the characters out of this local text and returns them; the cell itself
        // is not written. The caller's copyText keeps its earlier content in this mode.
        CString text = core.GetCellLayerWithCodes(g.nCurCol, g.nCurRow, core.m_nEditState);
        return CQxbbDocCore::CutRange(text, g.nTextSelAnchor, g.nTextSelEnd);
    }
    copyText.Empty();
    CString clipboard;
    const Area a = Normalised(g.rcSel);
    for (int r = a.top; r <= a.bottom; ++r) {
        for (int c = a.left; c <= a.right; ++c) {
            const CString text = core.GetCellLayerWithCodes(c, r, core.m_nEditState);
            // Every row ends in a line end, the last one included: two by two cells give
            // "a\tb\nc\td\n". Both texts get the same separators, which lets Paste recognise its
            // own copy by stripping the codes from copyText and comparing.
            const char end = c == a.right ? '\n' : '\t';
            copyText += text;
            copyText += end;
            clipboard += CQxbbDocCore::StripCodes(text);
            clipboard += end;
        }
    }
    return clipboard;
}

CString CBbEditCommands::Cut(CQxbbDocCore& core, CString& copyText) {
    const CString text = Copy(core, copyText);
    // In a read-only report Cut acts as Copy. A block of empty cells still yields separators, so
    // its text is not empty and the clearing runs.
    if (!text.IsEmpty() && !core.m_bReadOnly) ClearSelection(core);
    return text;
}

// TRUE means whole cells were cleared and the selection reduced to the first of them; FALSE is
// returned for characters cut within the current cell, and when there is no grid.
BOOL CBbEditCommands::ClearSelection(CQxbbDocCore& core) {
    CQxbbData& g = core.m_grid;
    if (!HasGrid(g)) return FALSE;
    ClampSelection(g);
    if (g.nSelMode == 1) {
        // Recorded before the cut, while the cell still holds the old text.
        RecordCurrentCell(core);
        CString text = core.GetCellLayerWithCodes(g.nCurCol, g.nCurRow, core.m_nEditState);
        CQxbbDocCore::CutRange(text, g.nTextSelAnchor, g.nTextSelEnd);
        // The anchor may lie on either side of the end. The lower of the two is the place where
        // the removed characters stood, and it stays valid in the shortened text.
        g.nCaretPos = std::min(g.nTextSelAnchor, g.nTextSelEnd);
        g.nTextSelAnchor = g.nTextSelEnd = g.nCaretPos;
        core.SetCellLayer(g.nCurCol, g.nCurRow, text);
        return FALSE;
    }
    const CQxbbData before = g;
    // Without a cell range the current cell is the block, and its whole layer text is emptied.
    const Area a = g.nSelMode == 2 ? Normalised(g.rcSel) : Area{g.nCurCol, g.nCurRow, g.nCurCol, g.nCurRow};
    for (int r = a.top; r <= a.bottom; ++r)
        for (int c = a.left; c <= a.right; ++c) core.SetCellLayer(c, r, CString());
    g.nCurCol = a.left;
    g.nCurRow = a.top;
    g.rcSel = Area{a.left, a.top, a.left, a.top};
    g.nCaretPos = g.nTextSelAnchor = g.nTextSelEnd = 0;
    g.nSelMode = 0;
    RecordBlock(core, before, CQxbbDocCore::kCellBlock);
    return TRUE;
}

void CBbEditCommands::CancelSelection(CQxbbDocCore& core) {
    CQxbbData& g = core.m_grid;
    g.arSelAreas.RemoveAll();
    // The caret and the current cell stay where they are; only what was spanned from them is given
    // up.
    g.nTextSelAnchor = g.nTextSelEnd = g.nCaretPos;
    g.rcSel = Area{g.nCurCol, g.nCurRow, g.nCurCol, g.nCurRow};
    g.nSelMode = 0;
}

CString CBbEditCommands::PlainForeignText(const CString& text) {
    return CleanValue(text, TRUE);
}

CString CBbEditCommands::CleanValue(const CString& text, BOOL foreign) {
    std::string s = text.str();
    // The text ends at the first zero byte; whatever follows it is dropped.
    const size_t zero = s.find('\0');
    if (zero != std::string::npos) s.resize(zero);
    // Byte by byte: a separator after a lead byte would still split the cell.
    std::erase_if(s, [foreign](char ch) {
        // Bytes 0x1b and 0x1c are removed from foreign text only. In the program's own copy they
        // stay, so that a pasted block keeps them.
        return ch == CQxbbData::kLayerSeparator || (foreign && (ch == '\x1b' || ch == '\x1c'));
    });
    // A lead byte without its second byte would swallow what follows the text.
    size_t i = 0;
    while (i < s.size()) i += static_cast<unsigned char>(s[i]) >= 0x80 ? 2 : 1;
    // The walk steps over two bytes at each lead byte, so it overshoots the size only when the
    // last byte is a lead byte alone: for 'A', 0xD6 it goes 0, 1, 3 with a size of 2. It has to
    // follow the removals above, which can leave such a byte at the end.
    if (i > s.size()) s.pop_back();
    return CString(std::move(s));
}

CBbEditCommands::Shape CBbEditCommands::SplitText(const CString& text, int maxRows) {
    // Rows are counted through the whole text, but only the first maxRows lines are stored. Paste
    // uses this to measure a large clipboard with a limit of 1 before it splits what it needs.
    Shape shape;
    const std::string& s = text.str();
    const size_t n = s.size();
    int lineEnds = 0;
    bool lastLineOpen = false;  // bytes after the last line end: a last line without one
    std::vector<CString> fields;
    std::string field;
    auto endField = [&] {
        if (static_cast<int>(shape.lines.size()) < maxRows) fields.emplace_back(field);
        field.clear();
    };
    auto endLine = [&] {
        endField();
        if (static_cast<int>(shape.lines.size()) < maxRows) shape.lines.push_back(std::move(fields));
        fields.clear();
    };
    for (size_t i = 0; i < n; ++i) {
        const char ch = s[i];
        if (ch == '\r' || ch == '\n') {
            // "\r\n" and "\n\r" are one line end, like a lone "\r" or "\n".
            if (i + 1 < n && (s[i + 1] == '\r' || s[i + 1] == '\n') && s[i + 1] != ch) ++i;
            ++lineEnds;
            lastLineOpen = false;
            endLine();
            continue;
        }
        lastLineOpen = true;
        if (ch == '\t') endField();
        else if (static_cast<int>(shape.lines.size()) < maxRows) field += ch;
    }
    // Closes a last line that has no line end. An empty text also gets one line with one empty
    // field, so with a maxRows of at least 1 the caller may take the first line and its first
    // field.
    if (!field.empty() || !fields.empty() || shape.lines.empty()) endLine();
    // A last line without a line end is a row too: a block copied without its final line end
    // keeps its last line.
    shape.rows = std::max(lineEnds + (lastLineOpen ? 1 : 0), 1);
    // The first line alone sets the width, whatever the length of the others.
    shape.columns = shape.lines.empty() ? 1 : std::max(static_cast<int>(shape.lines.front().size()), 1);
    return shape;
}

CBbEditCommands::PasteResult CBbEditCommands::Paste(CQxbbDocCore& core, const CString& clipboard,
                                                    CString& copyText) {
    CQxbbData& g = core.m_grid;
    if (core.m_bReadOnly || !HasGrid(g) || clipboard.IsEmpty()) return kPastedNothing;
    ClampSelection(g);
    // With a cell range selected nothing is pasted: the range is dropped, the cells stay as they
    // are, and the result tells the caller so.
    if (g.nSelMode == 2) {
        CancelSelection(core);
        return kPasteCancelled;
    }
    if (g.nSelMode == 1) ClearSelection(core);
    const Shape measured = SplitText(clipboard, 1);
    // A single value goes into the current cell's text at the caret and leaves the rest of it;
    // anything larger replaces whole cells.
    if (measured.rows == 1 && measured.columns == 1) {
        RecordCurrentCell(core);
        const CString value = PlainForeignText(measured.lines.front().front());
        CString text = core.GetCellLayerWithCodes(g.nCurCol, g.nCurRow, core.m_nEditState);
        int caret = g.nCaretPos;
        CQxbbDocCore::InsertAtCaret(text, value, caret);
        g.nCaretPos = caret;
        core.SetCellLayer(g.nCurCol, g.nCurRow, text);
        g.nTextSelAnchor = g.nTextSelEnd = g.nCaretPos;
        g.nSelMode = 0;
        return kPastedValue;
    }
    const CQxbbData before = g;
    // The clipboard may have turned the line ends into another form on the way.
    const bool own = !copyText.IsEmpty() &&
                     UnixLineEnds(CQxbbDocCore::StripCodes(copyText).str()) == UnixLineEnds(clipboard.str());
    if (!own) copyText.Empty();
    // Only the lines that land inside the grid are split.
    const int room = g.nRowNum - g.nCurRow;
    const Shape block = SplitText(own ? copyText : clipboard, std::min(measured.rows, room));
    for (int i = 0; i < static_cast<int>(block.lines.size()); ++i) {
        const std::vector<CString>& line = block.lines[static_cast<size_t>(i)];
        // Each row is written to the width of the first line: longer lines are cut, shorter ones
        // filled with empty cells. "a\tb\nc" therefore empties the second cell of the second row.
        // Columns past the grid's edge are dropped.
        for (int j = 0; j < measured.columns && g.nCurCol + j < g.nColNum; ++j) {
            CString value = j < static_cast<int>(line.size()) ? line[static_cast<size_t>(j)] : CString();
            // A layer text never holds the layer separator, whoever made the copy.
            value = CleanValue(value, !own);
            core.SetCellLayer(g.nCurCol + j, g.nCurRow + i, value);
        }
    }
    g.rcSel = Area{g.nCurCol, g.nCurRow, g.nCurCol, g.nCurRow};
    g.nCaretPos = g.nTextSelAnchor = g.nTextSelEnd = 0;
    g.nSelMode = 0;
    RecordBlock(core, before, CQxbbDocCore::kCellBlock);
    return kPastedBlock;
}

// ---- selection ----

void CBbEditCommands::ClampSelection(CQxbbData& g) {
    // The lower bound is applied last, so a count of 0 gives 0 and not -1. Only rcSel is held in;
    // the current cell, the extra areas and the order of the corners are not touched.
    auto clamp = [](int& v, int count) { v = std::max(std::min(v, count - 1), 0); };
    clamp(g.rcSel.left, g.nColNum);
    clamp(g.rcSel.right, g.nColNum);
    clamp(g.rcSel.top, g.nRowNum);
    clamp(g.rcSel.bottom, g.nRowNum);
}

BOOL CBbEditCommands::BeginSelectionArea(CQxbbDocCore& core, int column, int row, BOOL shift, BOOL ctrl) {
    CQxbbData& g = core.m_grid;
    if (!shift && !ctrl) {
        // A plain click gives up the extra areas, and the result tells whether there were any.
        const BOOL had = g.arSelAreas.GetSize() > 0;
        g.arSelAreas.RemoveAll();
        return had;
    }
    if (ctrl && !shift) {
        g.nSelMode = 2;
        // Ctrl puts the present rectangle among the extra areas and starts a new one at the
        // clicked cell. Only its left and top are set here; ClickSelection sets right and bottom
        // afterwards. With Shift held nothing changes, and the present rectangle is extended
        // instead.
        g.arSelAreas.Add(Normalised(g.rcSel));
        g.rcSel.left = column;
        g.rcSel.top = row;
    }
    return FALSE;
}

BOOL CBbEditCommands::ClickSelection(CQxbbDocCore& core, int kind, int column, int row, BOOL shift, BOOL ctrl) {
    CQxbbData& g = core.m_grid;
    if (!HasGrid(g)) return FALSE;
    BeginSelectionArea(core, column, row, shift, ctrl);
    if (!shift && !ctrl) {
        if (kind == kHitHeader) {
            g.nSelMode = 2;
            // A negative index means the click was on the header of the other direction: column -1
            // with row 3 selects all of row 3, and both negative select the whole grid.
            g.rcSel = Area{column < 0 ? 0 : column, row < 0 ? 0 : row, column < 0 ? g.nColNum - 1 : column,
                           row < 0 ? g.nRowNum - 1 : row};
            g.nCurCol = std::max(column, 0);
            g.nCurRow = std::max(row, 0);
            g.nCaretPos = 0;
            ClampSelection(g);
            return TRUE;
        }
        g.rcSel = Area{column, row, column, row};
        ClampSelection(g);
        // Read before the mode is reset, since the result tells the caller whether a cell range
        // has just disappeared.
        const BOOL hadRange = g.nSelMode == 2;
        g.nSelMode = 0;
        g.nCurCol = g.rcSel.left;
        g.nCurRow = g.rcSel.top;
        if (kind == kHitCurrentCell && !hadRange) g.nTextSelAnchor = g.nTextSelEnd = g.nCaretPos;
        return hadRange;
    }
    if (kind == kHitHeader) {
        g.nSelMode = 2;
        // Left and top stay as the anchor while right and bottom follow the click. On the header
        // of the other direction the rectangle is widened to the grid's full width or height.
        if (column >= 0) {
            g.rcSel.right = column;
        } else {
            g.rcSel.left = 0;
            g.rcSel.right = g.nColNum - 1;
            g.nCurCol = 0;
        }
        if (row >= 0) {
            g.rcSel.bottom = row;
        } else {
            g.rcSel.top = 0;
            g.rcSel.bottom = g.nRowNum - 1;
            g.nCurRow = 0;
        }
        g.nCaretPos = 0;
    } else if (kind == kHitCurrentCell && g.nSelMode != 2) {
        // Characters of the current cell: the view moves the caret and the selection's end.
        g.nSelMode = 1;
        // Only Shift leads here: Ctrl alone has already set mode 2 in BeginSelectionArea.
        g.nCurCol = column;
        g.nCurRow = row;
        return FALSE;
    } else {
        g.nSelMode = 2;
        g.rcSel.right = column;
        g.rcSel.bottom = row;
    }
    ClampSelection(g);
    return TRUE;
}

CBbEditCommands::DragAction CBbEditCommands::DragSelection(CQxbbDocCore& core, int kind, int column, int row,
                                                           BOOL fromHeader, int fromColumn, int fromRow,
                                                           int& modeBefore) {
    CQxbbData& g = core.m_grid;
    // The caller keeps this for SettleCaretDrag, which needs the mode from before the drag changed
    // it.
    modeBefore = g.nSelMode;
    if (!HasGrid(g)) return kDragNothing;
    if (kind == kHitCurrentCell) {
        // A drag that returns to the current cell shrinks the range onto it and asks for a
        // repaint. The next move finds mode 1 and continues as a caret drag.
        const BOOL hadRange = g.nSelMode == 2;
        g.nSelMode = 1;
        if (!hadRange) return kDragCaret;
        g.rcSel.right = column;
        g.rcSel.bottom = row;
        ClampSelection(g);
        return kDragRepaint;
    }
    if (kind == kHitCell && !fromHeader) {
        // The pointer is still over the same cell, so there is nothing to repaint.
        if (g.rcSel.right == column && g.rcSel.bottom == row) return kDragNothing;
        g.nSelMode = 2;
        g.rcSel.right = column;
        g.rcSel.bottom = row;
        ClampSelection(g);
        return kDragRepaint;
    }
    g.nSelMode = 2;
    const bool rowInside = row >= 0 && row < g.nRowNum;
    const bool columnInside = column >= 0 && column < g.nColNum;
    if (fromHeader) {
        if (fromColumn < 0 && fromRow < 0 && column < 0 && row < 0) return kDragNothing;
        // A drag begun on a row header moves only the bottom edge, and one begun on a column
        // header only the right edge, so the full width or height selected by the click remains.
        if (fromColumn < 0 && rowInside) {
            if (g.rcSel.bottom == row) return kDragNothing;
            g.rcSel.bottom = row;
            ClampSelection(g);
            return kDragRepaint;
        }
        if (fromRow < 0 && columnInside) {
            if (g.rcSel.right == column) return kDragNothing;
            g.rcSel.right = column;
            ClampSelection(g);
            return kDragRepaint;
        }
    }
    // The pointer has left the cells. The rectangle is not changed here; the result names the
    // direction in which the caller is to extend. Up and down are tested first, so beyond a corner
    // the vertical direction wins.
    if (row < 0) return kDragExtendUp;
    if (row >= g.nRowNum) return kDragExtendDown;
    if (column < 0) return kDragExtendLeft;
    if (column >= g.nColNum) return kDragExtendRight;
    return kDragNothing;
}

void CBbEditCommands::SettleCaretDrag(CQxbbDocCore& core, int modeBefore) {
    CQxbbData& g = core.m_grid;
    // A drag that selected no characters goes back to no selection. Left in mode 1 it would keep
    // Copy and Cut enabled with nothing to copy.
    if (modeBefore == 0 && g.nTextSelAnchor == g.nTextSelEnd) g.nSelMode = 0;
}

// ---- rows and columns ----

void CBbEditCommands::InsertRowsColumns(CQxbbDocCore& core, int column, int row, int columns, int rows) {
    const CQxbbData before = core.m_grid;
    // The step is recorded from the untouched copy before anything moves. Positive counts stand
    // for an insertion, negative ones for a deletion, as in DeleteRowsColumns.
    core.RecordStructureStep(before, column, row, columns, rows);
    core.InsertColumns(column, columns);
    core.InsertRows(row, rows);
}

void CBbEditCommands::DeleteRowsColumns(CQxbbDocCore& core, int column, int row, int columns, int rows) {
    const CQxbbData before = core.m_grid;
    // The cells about to be deleted exist afterwards only in the copy, so the step is made from
    // it.
    core.RecordStructureStep(before, column, row, -columns, -rows);
    core.DeleteRowsColumns(column, row, columns, rows);
}

// ---- sizes ----

BOOL CBbEditCommands::ApplySizes(CQxbbDocCore& core, Area block, int width, int height, BOOL applyWidth,
                                 BOOL applyHeight) {
    if (!HasGrid(core.m_grid)) return FALSE;
    const CQxbbData before = core.m_grid;
    // The block is ordered and held inside the grid first, so the sizes are set on existing lines
    // only.
    block = Inside(core.m_grid, block);
    core.SetSelectionSizes(block, width, height, applyWidth, applyHeight);
    return RecordSizes(core, before);
}

int CBbEditCommands::RowPixels(const CQxbbDocCore& core, int row) {
    // An index without a stored height gives 0 pixels.
    const CQxbbData& g = core.m_grid;
    if (row < 0 || row >= g.arRowHeight.GetSize()) return 0;
    return Pixels(g.arRowHeight[row], g.nScrFact, core.m_dScreenScaleY);
}

int CBbEditCommands::ColumnPixels(const CQxbbDocCore& core, int column) {
    const CQxbbData& g = core.m_grid;
    if (column < 0 || column >= g.arColWidth.GetSize()) return 0;
    return Pixels(g.arColWidth[column], g.nScrFact, core.m_dScreenScaleX);
}

BOOL CBbEditCommands::EndBorderDrag(CQxbbDocCore& core, BOOL isRow, int index, int distance) {
    CQxbbData& g = core.m_grid;
    const int count = isRow ? g.nRowNum : g.nColNum;
    if (!HasGrid(g) || index < 0 || index >= count) return FALSE;
    // One walk serves rows and columns: these two helpers choose the direction, so the loop below
    // deals in pixels only.
    auto pixels = [&](int i) { return isRow ? RowPixels(core, i) : ColumnPixels(core, i); };
    auto store = [&](int i, int px) {
        if (isRow) core.SetRowHeightFromPixels(i, px);
        else core.SetColumnWidthFromPixels(i, px);
    };
    // A drag that ends on the line's own edge changes nothing.
    if (pixels(index) == distance) return FALSE;
    const CQxbbData before = g;
    int newSize = 0;
    int d = distance;
    for (int i = index; i >= 0; --i) {
        if (i != index && pixels(i) == d) break;  // the walk reached an edge it keeps
        // A distance of zero or more is the line's new size and ends the walk. A negative one
        // means the border was dragged past the line's own start: the line goes to 0 and the rest
        // is taken from the one before. With rows of 30 and 20 pixels, dragging the second to -10
        // sets it to 0 and the first to 30 - 10 = 20.
        if (d >= 0) {
            store(i, d);
            if (i == index) newSize = d;
            break;
        }
        store(i, 0);
        if (i > 0) d += pixels(i - 1);
    }
    // The unused direction is passed as -1. newSize is still 0 when the walk went past the dragged
    // line, which matches the size that line was given.
    core.ResizeSelectedLines(isRow ? -1 : index, isRow ? index : -1, newSize);
    return RecordSizes(core, before);
}

CString CBbEditCommands::ResizeStatusText(const CQxbbDocCore& core, BOOL isRow, int index, int distance) {
    const CQxbbData& g = core.m_grid;
    const double scale = isRow ? core.m_dScreenScaleY : core.m_dScreenScaleX;
    // Pixels per millimetre: the pixel rule applied to 10 tenths. Zoom 100 and scale 0.5 give 5,
    // so a distance of 25 pixels shows 5.0. A zoom or scale of 0 would divide by zero, hence the
    // test below.
    const double unit = g.nScrFact * scale * 0.01 * 10;
    const double mm = unit > 0 ? distance / unit : 0.0;
    CString text;
    if (isRow) text.Format("%d 行高：%.1lf毫米", index + 1, mm);
    else text.Format("%s 栏宽：%.1lf毫米", ColumnIndexToLetters(index).GetString(), mm);
    return text;
}

// ---- number formats ----

void CBbEditCommands::GetSelectionNumberFormat(const CQxbbDocCore& core, Pair& pair, BOOL& same) {
    const CQxbbData& g = core.m_grid;
    // The current cell supplies the format that is reported, even when it lies outside the
    // selected areas; every selected cell is compared with it.
    pair = NumberFormatAt(g, CellIndex(g, g.nCurCol, g.nCurRow));
    same = TRUE;
    if (!HasGrid(g)) return;
    for (const Area& a : SelectedAreas(g))
        for (int r = a.top; r <= a.bottom; ++r)
            for (int c = a.left; c <= a.right; ++c)
                if (!(NumberFormatAt(g, CellIndex(g, c, r)) == pair)) {
                    same = FALSE;
                    return;
                }
}

CString CBbEditCommands::SetSelectionNumberFormat(CQxbbDocCore& core, Pair pair) {
    CQxbbData& g = core.m_grid;
    CString lines;
    if (!HasGrid(g)) return lines;
    for (const Area& a : SelectedAreas(g)) {
        for (int r = a.top; r <= a.bottom; ++r) {
            for (int c = a.left; c <= a.right; ++c) {
                const long long index = CellIndex(g, c, r);
                const Pair old = NumberFormatAt(g, index);
                // Cells that already have the format get no line, so an empty result means that
                // nothing changed.
                if (old == pair) continue;
                while (g.arNumFormat.GetSize() <= index) g.arNumFormat.Add(Pair{2, 2});
                g.arNumFormat[static_cast<INT_PTR>(index)] = pair;
                // Each line holds column, row and the old pair: "2 0 2 2" says that the cell in
                // column 2 of row 0 had {2, 2}. ApplyNumberFormat stores these lines as its undo
                // text.
                lines.AppendFormat("%d %d %d %d\n", c, r, old.first, old.second);
            }
        }
    }
    return lines;
}

BOOL CBbEditCommands::ApplyNumberFormat(CQxbbDocCore& core, Pair pair) {
    CBbUndoRecord record;
    record.kind = CQxbbDocCore::kNumberFormats;
    // The formats are set here, and the text comes back with the old values. No copy of the grid
    // is needed, unlike for sizes and alignment.
    record.text = SetSelectionNumberFormat(core, pair);
    if (record.text.IsEmpty()) return FALSE;
    core.AddUndoRecord(record, TRUE, TRUE, TRUE);
    return TRUE;
}

// ---- alignment ----

BOOL CBbEditCommands::ApplyAlignmentCode(CQxbbDocCore& core, int argument, int& currentHorizontal,
                                         int& currentVertical) {
    if (!HasGrid(core.m_grid) || argument < 0) return FALSE;
    // One number carries both directions: 0 to 9 is a horizontal code, 10 and above a vertical
    // code plus 10. So 14 means vertical code 4.
    const bool horizontal = argument < 10;
    const int code = horizontal ? argument : argument - 10;
    // When the whole selection already has the code there is nothing to do, and the remembered
    // current codes stay as they are.
    if (SelectionHasCode(core, horizontal, code)) return FALSE;
    if (horizontal) currentHorizontal = code;
    else currentVertical = code;
    // The 0 for the other direction is a filler; its apply flag is FALSE.
    return AlignSelection(core, horizontal ? code : 0, horizontal ? 0 : code, horizontal, !horizontal);
}

BOOL CBbEditCommands::ApplyAlignmentChoice(CQxbbDocCore& core, int horizontal, int vertical, BOOL applyHorizontal,
                                           BOOL applyVertical) {
    if (!applyHorizontal && !applyVertical) return FALSE;
    return AlignSelection(core, horizontal, vertical, applyHorizontal, applyVertical);
}

// Gives the combined number that ApplyAlignmentCode takes apart again. The -1 marks a command that
// is no alignment, which UpdateCommand relies on to go on to its own cases.
int CBbEditCommands::AlignmentArgument(UINT id) {
    switch (id) {
    case kAlignLeft: return 0;
    case kAlignRight: return 1;
    case kAlignCentre: return 2;
    case kAlignDistributed: return 3;
    case kAcrossLeft: return 4;
    case kAcrossRight: return 5;
    case kAcrossCentre: return 6;
    case kAcrossDistributed: return 7;
    case kVertCentre: return 10;
    case kVertBottom: return 11;
    case kVertTop: return 12;
    case kVertAcrossRows: return 14;
    default: return -1;
    }
}

// ---- enabling ----

BOOL CBbEditCommands::UpdateCommand(const CQxbbDocCore& core, UINT id, BOOL clipboardHasText,
                                    int currentHorizontal, int currentVertical, BOOL& enabled, int& check) {
    const CQxbbData& g = core.m_grid;
    const bool grid = HasGrid(g);
    const bool writable = !core.m_bReadOnly;
    // The same conditions under which Copy gives up, apart from an empty character selection,
    // which leaves the command enabled.
    const bool canCopy = grid && (g.nSelMode == 1 || g.nSelMode == 2) && g.arSelAreas.GetSize() == 0;
    check = 0;
    const int argument = AlignmentArgument(id);
    if (argument >= 0) {
        enabled = TRUE;
        // The check mark follows the codes the caller remembers, not the alignment of the selected
        // cells.
        check = argument < 10 ? currentHorizontal == argument : currentVertical == argument - 10;
        return TRUE;
    }
    switch (id) {
    case kInsert:
        // No grid is required, so the first rows and columns can be inserted into an empty report.
        // Either limit reached disables the command for both directions.
        enabled = g.nRowNum < CQxbbData::kMaxRows && g.nColNum < CQxbbData::kMaxColumns && writable;
        return TRUE;
    case kDelete: case kCellLayout: case kNumberFormat: case kLines: case kFont: case kVariables: case kPasswords:
        enabled = grid && writable;
        return TRUE;
    // Sizes stay available in a read-only report, unlike the other layout commands.
    case kSizes: enabled = grid; return TRUE;
    case kCopy: enabled = canCopy; return TRUE;
    case kCut: enabled = canCopy && writable; return TRUE;
    case kPaste: enabled = grid && writable && clipboardHasText; return TRUE;
    case kUndo: enabled = grid && !core.m_undo.empty() && writable; return TRUE;
    case kRedo: enabled = !core.m_redo.empty() && writable; return TRUE;
    // The command does not belong here: enabled is left untouched and the FALSE leaves the
    // decision to the caller.
    default: return FALSE;
    }
}

CBbEditCommands::ContextMenu CBbEditCommands::ContextMenuState(const CQxbbDocCore& core, BOOL clipboardHasText,
                                                               BOOL calculateEnabled) {
    const CQxbbData& g = core.m_grid;
    const BOOL readOnly = core.m_bReadOnly;
    const BOOL nothing = g.nSelMode == 0;
    const BOOL areas = g.arSelAreas.GetSize() > 0;
    ContextMenu menu;
    menu.undoGrey = readOnly || core.m_undo.empty();
    menu.redoGrey = readOnly || core.m_redo.empty();
    menu.cutGrey = readOnly || nothing || areas;
    menu.copyGrey = nothing || areas;
    menu.pasteGrey = readOnly || !clipboardHasText;
    menu.calculateGrey = !calculateEnabled;
    // Editing the text is offered only while neither characters nor cells are selected.
    menu.editTextGrey = readOnly || !nothing;
    return menu;
}

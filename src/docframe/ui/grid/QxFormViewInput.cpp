// The grid engine: the current cell, the caret in its text, typing, keys,
// mouse, header clicks, cursors and grid-line drags.
#include <algorithm>
#include <climits>
#include <cstring>

#include "core/util/InputType.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "docframe/ui/grid/GridText.h"
#include "docframe/ui/grid/QxFormView.h"
#include "docframe/ui/grid/QxFormViewWindowDC.h"
#include "platform/win/Cursor.h"
#include "platform/win/System.h"
#include "platform/win/DC.h"
#include "platform/win/Font.h"
#include "platform/win/FrameWnd.h"
#include "res/ModuleIds.h"

using vx::grid::CharLength;
using vx::grid::Contains;
using vx::grid::CopyRegion;

// Turns keys and mouse events into moves of the current cell and its caret, nearly all of them
// through MoveCurrentCell. That reports the text typed into the cell being left, redraws it, lets
// PlaceCaret paint the new cell and work out the caret, and only then stores the new current cell.
// A selection is the stretch between the anchor and the caret, and Extending decides whether a
// move leaves the anchor behind. Typing and deleting write the cell at once, but OnCellChanged
// waits until another cell is entered. A mouse press sets m_nMouseState to 1 for selecting or 2
// for dragging a grid line until the button is released.
BOOL CQxFormView::IsCurrentCell(int row, int column, LPCTSTR region) const {
    return row == m_nCurRow && column == m_nCurCol && IsRegion(region, m_szCurRegion);
}

// Also true when part of the cell's text is selected, as the positions in the text are not
// compared. False means a block of cells or an anchor in another region.
BOOL CQxFormView::AnchorIsCurrentCell() const {
    return m_nAnchorRow == m_nCurRow && m_nAnchorCol == m_nCurCol && IsRegion(m_szAnchorRegion, m_szCurRegion);
}

// Either two different cells of one region or two different positions in the same cell. Ends in
// different regions never make a selection.
BOOL CQxFormView::HasSelection() const {
    if (!IsRegion(m_szAnchorRegion, m_szCurRegion)) return FALSE;
    return !AnchorIsCurrentCell() || m_nAnchorPos != m_nCaretPos;
}

// Tells whether a move keeps the anchor and so stretches the selection. Stepping is tested first,
// or Shift with Tab would select cells on its way back.
bool CQxFormView::Extending() const {
    if (m_bStepping) return false;  // design note 13
    return m_bExtending || m_nMouseState == 1 || (GetKeyState(VK_SHIFT) & 0x8000);
}

BOOL CQxFormView::IsInSelection(int row, int column, LPCTSTR region) {
    if (!HasSelection()) return FALSE;
    // A selection inside one cell counts for the whole cell, whatever part of its text is
    // selected. Blocks of cells are recognised in the body only.
    if (AnchorIsCurrentCell()) return IsCurrentCell(row, column, region);
    if (!IsRegion(region, "TEXT") || !IsRegion(m_szCurRegion, "TEXT")) return FALSE;
    return row >= std::min(m_nAnchorRow, m_nCurRow) && row <= std::max(m_nAnchorRow, m_nCurRow) &&
           column >= std::min(m_nAnchorCol, m_nCurCol) && column <= std::max(m_nAnchorCol, m_nCurCol);
}

// Brings a position into the text and off the second byte of a character. In a text of one
// single-byte and one double-byte character, position 2 becomes 3.
void CQxFormView::ClipPosition(const CString& text, int& pos) const {
    pos = std::clamp(pos, 0, text.GetLength());
    // Inside a double-byte character: to its end.
    if (GetByteKind(text, pos) == 2) ++pos;
}

// Finds the first character whose right edge lies beyond x, so a click anywhere on a character
// puts the caret before it. With characters 8 wide, x = 20 gives index 2, as 24 is the first edge
// past it; x behind the text gives its length.
int CQxFormView::CharIndexAtX(int x, const CString& text, LPCTSTR region) {
    const int n = text.GetLength();
    for (int i = 0; i < n;) {
        const int len = CharLength(text, i);
        if (GetTextWidth(text.Left(i + len), region, 0) > x) return i;
        i += len;
    }
    return std::max(0, n);
}

// ---------------- the current cell ----------------

void CQxFormView::SyncCurrentCell() {
    m_nEditRow = m_nCurRow;
    m_nEditCol = m_nCurCol;
    CopyRegion(m_szEditRegion, m_szCurRegion);
    m_strEntryText.Empty();
    if (GetSafeHwnd() && CellExists(m_nCurRow, m_nCurCol, m_szCurRegion))
        m_strEntryText = ReadCell(m_nCurRow, m_nCurCol, m_szCurRegion);
    m_nAnchorPos = m_nCaretPos;
    m_nAnchorRow = m_nCurRow;
    m_nAnchorCol = m_nCurCol;
    CopyRegion(m_szAnchorRegion, m_szCurRegion);
}

// A nonzero x or y sets the caret from that point, otherwise position counts. With update 0 the
// anchor and the marked selection are left alone. Hits beside the cells, such as "TEXTL", are
// ignored, so mouse handlers can pass on what HitTest found.
void CQxFormView::MoveCurrentCell(int row, int column, int position, LPCTSTR region, int x, int y, int update) {
    if (!IsRegion(region, "TEXT") && !IsRegion(region, "HEAD") && !IsRegion(region, "FOOT")) return;
    if (!CellExists(row, column, region)) return;
    // Callers may pass m_szCurRegion itself, so the target is copied before the calls and
    // assignments below can change it.
    char target[12];
    CopyRegion(target, region);
    // Compared with the entered cell, not the current one: typed text is reported when another
    // cell is entered, and a move inside the cell must not report it.
    const bool entered = row == m_nEditRow && column == m_nEditCol && IsRegion(target, m_szEditRegion);
    if (m_bEditMode && !entered) {
        if (CellExists(m_nEditRow, m_nEditCol, m_szEditRegion)) {
            const CString text = ReadCell(m_nEditRow, m_nEditCol, m_szEditRegion);
            if (text != m_strEntryText) OnCellChanged(text, m_nEditRow, m_nEditCol, m_szEditRegion);
        }
        m_nEditRow = row;
        m_nEditCol = column;
        CopyRegion(m_szEditRegion, target);
        // Read after OnCellChanged, so a text that the report put into this cell counts as its
        // starting text and not as typed.
        m_strEntryText = ReadCell(row, column, target, 1);
    }
    const bool caretWork = m_bEditMode && m_bHasFocus && update;
    if (caretWork) {
        // The caret is hidden before any drawing, since painting under a visible caret leaves
        // traces of it on the screen.
        if (m_bCaretShown) HideCaret();
        m_bCaretShown = 0;
        if (!IsRegion(target, m_szCurRegion)) MakeCaret(target);
    }
    WindowDC window(this);
    CDC* dc = window.get();
    const bool differs = !IsCurrentCell(row, column, target);
    if (differs) {
        OnCellLeaving(m_nCurRow, m_nCurCol, m_szCurRegion);
        if (dc && CellExists(m_nCurRow, m_nCurCol, m_szCurRegion)) {
            // PlaceCaret had painted the old cell as plain text; DrawItem gives it back its usual
            // look before its frame is taken off.
            if (IsLineOnScreen(m_nCurRow, m_szCurRegion, dc)) DrawItem(dc, m_nCurRow, m_nCurCol, m_szCurRegion);
            DrawCellFrame(m_nCurRow, m_nCurCol, m_szCurRegion, dc, FALSE);
        }
    }
    // The current cell members must still name the old cell here: PlaceCaret and UpdateSelection
    // compare the old selection with the new one. They are changed further down for that reason.
    const CPoint caret = PlaceCaret(dc, row, column, target, position, x, y, update, false);
    if (dc) DrawCellFrame(row, column, target, dc, TRUE);
    if (differs) OnCellEntered(row, column, target);
    m_nCurRow = row;
    m_nCurCol = column;
    CopyRegion(m_szCurRegion, target);
    if (caretWork) {
        SetCaretPos(caret);
        SyncCaretVisibility(TRUE);
    } else if (m_bEditMode && m_bHasFocus && GetSafeHwnd()) {
        // A redraw of the current cell takes the caret along (design note 12).
        SetCaretPos(caret);
    }
}

// Paints the cell's text so that the caret is in view, updates the selection and returns the
// caret's place in client coordinates. The position is both input and result: it comes back
// clipped, or set from the point when x or y is given.
CPoint CQxFormView::PlaceCaret(CDC* pDC, int row, int column, LPCTSTR region, int& position, int x, int y,
                               int update, bool) {
    const CString text = ReadCell(row, column, region);
    const int inner = GetItemWidth(column, 0, region, row);
    const int x0 = GetColumnX(column, 0, region, row, 1);
    const int top = pDC ? GetLineY(row, pDC, region) : GetLineY(row, nullptr, region);
    const bool point = x != 0 || y != 0;
    const bool current = IsCurrentCell(row, column, region);
    // In a cell just being entered the point is measured against the text from its first byte on.
    if (point && !current) position = CharIndexAtX(x - x0, text, region);
    ClipPosition(text, position);
    // The first shown byte: whole characters dropped from the front until the
    // text up to the caret fits.
    int first = 0;
    // With characters 8 wide, an inner width of 80 and the caret at 15, five characters go from
    // the front, as the ten before the caret then just fit. The loop after this cuts the end of
    // the text to the same width.
    while (first < position && GetTextWidth(text.Mid(first, position - first), region, 0) > inner)
        first += CharLength(text, first);
    CString shown = text.Mid(first);
    while (!shown.IsEmpty() && GetTextWidth(shown, region, 0) > inner) {
        int cut = shown.GetLength() - 1;
        // A cut that would fall between the two bytes of a character moves one byte back and takes
        // the whole character off.
        if (GetByteKind(shown, cut) == 2) --cut;
        shown = shown.Left(cut);
    }
    if (point && current) {
        // The index found counts from the first shown byte, so first is added to make it a
        // position in the whole text.
        position = first + CharIndexAtX(x - x0, shown, region);
        ClipPosition(text, position);
    }
    const LOGFONT lf = GetRegionFont(region, 0);
    // Where no caret works (design note 10), the cell stays as DrawItem drew it.
    if (pDC && m_bEditMode && (update || IsWorkedIn())) {
        // The cell's own text alone: what a view drew there (a name for a code, a figure
        // aligned right up to the frame) goes first, all of it inside the frame.
        const int right = std::max(x0 + inner, GetCellRect(row, column, region, pDC).right - 1);
        const CRect clear(x0, top, right, top + lf.lfHeight);
        if (!clear.IsRectEmpty()) pDC->FillSolidRect(&clear, GetSysColor(COLOR_WINDOW));
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* oldFont = pDC->SelectObject(&font);
        pDC->SetTextColor(GetRegionColor(region));
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        pDC->TextOut(x0, top, shown);
        pDC->SetBkMode(oldMode);
        // The old font goes back before the block ends, because a font must not be selected in a
        // device context when it is destroyed.
        pDC->SelectObject(oldFont);
    }
    const int upTo = std::clamp(position - first, 0, shown.GetLength());
    const CPoint scroll = GetScrollPosition();
    // Drawing uses coordinates with the scroll position in them, while SetCaretPos expects client
    // coordinates, hence the subtraction.
    const CPoint caret(x0 + GetTextWidth(shown.Left(upTo), region, 0) - scroll.x, top - scroll.y);
    const bool sameCell = AnchorIsCurrentCell() && current;
    // A selection growing inside the cell is inverted from scratch, as the text was just painted
    // anew. An anchor left of the shown part is clamped to its start.
    if (Extending() && sameCell) {
        if (pDC && update) {
            const int a = std::clamp(m_nAnchorPos - first, 0, shown.GetLength());
            const int lo = std::min(a, upTo), hi = std::max(a, upTo);
            if (lo != hi) {
                CRect part(x0 + GetTextWidth(shown.Left(lo), region, 0), top,
                           x0 + GetTextWidth(shown.Left(hi), region, 0), top + lf.lfHeight);
                pDC->InvertRect(&part);
            }
        }
    } else if (update) {
        // Must run before the anchor moves, since UpdateSelection works out the old selection from
        // the anchor and caret members. The caret position is stored last for the same reason.
        if (pDC) UpdateSelection(pDC, row, column, region);
        if (!Extending()) {
            m_nAnchorPos = position;
            m_nAnchorRow = row;
            m_nAnchorCol = column;
            CopyRegion(m_szAnchorRegion, region);
        }
    }
    m_nCaretPos = position;
    return caret;
}

// False only when the frame's active view is another view of the same document; without a frame or
// an active view it is true. PlaceCaret uses it to leave the cell as drawn on a mere repaint.
bool CQxFormView::IsWorkedIn() {
    CFrameWnd* frame = GetParentFrame();
    CView* active = frame ? frame->GetActiveView() : nullptr;
    // Another view of this document, active in the same frame, is the one worked in.
    const bool other = active && active != this && GetDocument() && active->GetDocument() == GetDocument() &&
                       active->GetParentFrame() == frame;
    return !other;
}

// Inverts just the cells whose state changes, since inverting a cell twice would clear its mark.
// The current cell is never inverted: when a selection of rows 1 to 3 grows to row 4, row 3 gets
// inverted and row 4 stays plain.
void CQxFormView::UpdateSelection(CDC* pDC, int row, int column, LPCTSTR region) {
    const bool keep = Extending();
    const CRect oldSel = GetSelectionRect(m_nAnchorRow, m_nCurRow, m_nAnchorCol, m_nCurCol, m_nAnchorPos, m_nCaretPos,
                                          m_szAnchorRegion, m_szCurRegion);
    const int aRow = keep ? m_nAnchorRow : row, aCol = keep ? m_nAnchorCol : column;
    const LPCTSTR aRegion = keep ? static_cast<LPCTSTR>(m_szAnchorRegion) : region;
    const CRect newSel = GetSelectionRect(aRow, row, aCol, column, 0, 0, aRegion, region);
    if (oldSel.IsRectEmpty() && newSel.IsRectEmpty()) return;
    // The smallest rectangle around both selections serves only to skip cells that neither can
    // touch.
    CRect all = oldSel.IsRectEmpty() ? newSel : oldSel;
    if (!oldSel.IsRectEmpty() && !newSel.IsRectEmpty())
        all = CRect(std::min(oldSel.left, newSel.left), std::min(oldSel.top, newSel.top),
                    std::max(oldSel.right, newSel.right), std::max(oldSel.bottom, newSel.bottom));
    const int first = GetFirstVisibleLine(nullptr);
    const int last = std::min(m_nRows, first + GetLinesPerPage(0));
    for (int r = first; r < last; ++r)
        for (int c = 0; c < m_nCols; ++c) {
            const CRect cell = GetCellRect(r, c, "TEXT", nullptr);
            CRect probe;
            if (!probe.IntersectRect(&cell, &all)) continue;
            // This relies on the current cell members still naming the old cell, while the next
            // line takes the new one from the parameters.
            const bool was = probe.IntersectRect(&cell, &oldSel) && !IsCurrentCell(r, c, "TEXT");
            const bool now = probe.IntersectRect(&cell, &newSel) && !(r == row && c == column && IsRegion(region, "TEXT"));
            if (was != now) InvertCellPart(pDC, r, c, was ? oldSel : newSel);
        }
}

// ---------------- typing ----------------

void CQxFormView::OnChar(UINT nChar, UINT, UINT) {
    if (!m_bEditMode || GetLinesPerPage(0) == 0) return;
    if (!CellExists(m_nCurRow, m_nCurCol, m_szCurRegion)) return;
    // GetTypedChar changes the pending byte, so it is written back even when no character came of
    // this call. A double-byte character may take two messages.
    BYTE pending = static_cast<BYTE>(m_nPendingLead);
    CString ch = GetTypedChar(pending, nChar);
    m_nPendingLead = pending;
    if (ch.IsEmpty()) return;
    // Design note 14: a character that no cell takes is heard, not dropped in silence.
    if (!IsCellEditable(m_nCurRow, m_nCurCol, m_szCurRegion)) {
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    // With a block of cells selected, typing is refused rather than replacing the block; the view
    // scrolls to the current cell.
    if (!AnchorIsCurrentCell()) {
        MessageBeep(static_cast<UINT>(-1));
        EnsureCurrentVisible();
        return;
    }
    // The character replaces text selected in the cell. This deletion is an undo step of its own,
    // and the cell is read again after it.
    if (m_nAnchorPos != m_nCaretPos) OnDelete();
    CString text = ReadCell(m_nCurRow, m_nCurCol, m_szCurRegion);
    ClipPosition(text, m_nCaretPos);
    const CGridUndoStep before(m_nCaretPos, m_nCurRow, m_nCurCol, m_szCurRegion, text);
    // A Chinese full stop typed into a number cell is taken as the decimal point. This comes
    // before the check and before the length of ch is used, as the two differ in bytes.
    if (Contains(m_strCellType, "NUMBER") && ch == "。") ch = ".";
    if (!ValidateText(ch, text, m_nCaretPos, m_strCellType, m_nEditWidth, m_nMaxDecimals)) {
        // A refused character (past the cell's width, not of its type) is never lost silently.
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    text.Insert(m_nCaretPos, ch);
    const int pos = m_nCaretPos + ch.GetLength();
    // Shift is often down while typing, for capitals, and PlaceCaret then keeps the anchor.
    // Without this line such a character would come out selected.
    m_nAnchorPos = pos;
    SetCell(m_nCurRow, m_nCurCol, m_szCurRegion, text);
    MoveCurrentCell(m_nCurRow, m_nCurCol, pos, m_szCurRegion, 0, 0, 1);
    EnsureCurrentVisible();
    m_bModified = 1;
    PushUndoStep(before);
}

// Backspace removes the character before the caret, any other key the one after it. At the start
// or the end of the text there is nothing to remove, and no step is recorded.
void CQxFormView::DeleteChar(UINT nChar) {
    if (!m_bEditMode) return;
    if (!CellExists(m_nCurRow, m_nCurCol, m_szCurRegion) || !IsCellEditable(m_nCurRow, m_nCurCol, m_szCurRegion))
        return;
    CString text = ReadCell(m_nCurRow, m_nCurCol, m_szCurRegion);
    int pos = m_nCaretPos;
    ClipPosition(text, pos);
    const CGridUndoStep before(pos, m_nCurRow, m_nCurCol, m_szCurRegion, text);
    if (nChar == VK_BACK) {
        if (pos == 0) return;
        // A second byte before the caret means a double-byte character, so both bytes go: from
        // position 3 the caret moves to 1.
        const int n = GetByteKind(text, pos - 1) == 2 ? 2 : 1;
        text.Delete(pos - n, n);
        pos -= n;
    } else {
        if (pos >= text.GetLength()) return;
        text.Delete(pos, CharLength(text, pos));
    }
    m_nCaretPos = pos;
    SetCell(m_nCurRow, m_nCurCol, m_szCurRegion, text);
    MoveCurrentCell(m_nCurRow, m_nCurCol, pos, m_szCurRegion, 0, 0, 1);
    m_bModified = 1;
    PushUndoStep(before);
}

void CQxFormView::AppendRowIfUsed() { AppendRowIfRowUsed(m_nCurRow); }

// Adds one row at the end if the given row holds something, so that an empty row does not bring
// another. Number cells count when not zero and text cells when not empty; other types never
// count. "0.00" leaves the row unused, "1,200" makes it used.
void CQxFormView::AppendRowIfRowUsed(int row) {
    if (!CanEdit() || !m_bEditMode || row < 0 || row >= m_nRows) return;
    for (int c = 0; c < m_nCols; ++c) {
        const CString text = ReadCell(row, c, "TEXT");
        bool used = false;
        // Totals and amounts show thousands separators: they are read without them.
        if (Contains(m_strCellType, "NUMBER")) used = SignOf(TextToDouble(ReplaceAll(text, ",", ""))) != 0;
        else if (Contains(m_strCellType, "STRING")) used = !text.IsEmpty();
        if (!used) continue;
        // AppendRows leaves the count to the caller, and the scroll range is worked out from the
        // new count. One used cell is enough, hence the return.
        AppendRows(1);
        ++m_nRows;
        UpdateScrollSizes(FALSE);
        return;
    }
}

// ---------------- keys ----------------

void CQxFormView::OnKeyDown(UINT nChar, UINT, UINT) {
    // With no room for a single body line there is nowhere to move, so keys are ignored.
    const int lines = GetLinesPerPage(0);
    if (lines == 0) return;
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (nChar) {
    case VK_BACK:
    case VK_DELETE: DeleteChar(nChar); break;
    case VK_TAB:
    case VK_RETURN: {
        // Steps, not selections (design note 13); the flag goes back however the move ends.
        struct Stepping {
            bool& flag;
            const bool was;
            ~Stepping() { flag = was; }
        } stepping{m_bStepping, m_bStepping};
        // Set only once the guard has saved the old value, which its destructor puts back when the
        // case is left.
        m_bStepping = true;
        if (nChar == VK_RETURN) MoveRight(VK_RETURN);
        else if (shift) MoveLeft(VK_TAB);
        else MoveRight(VK_TAB);
        break;
    }
    // Pressing a modifier alone must not scroll the view back to the current cell, so these return
    // before the last line.
    case VK_SHIFT:
    case VK_CONTROL: return;
    case VK_PRIOR:
        if (!IsRegion(m_szCurRegion, "TEXT")) break;
        // The view scrolls by a page and the cell moves by the same number of lines, so it keeps
        // about the same place on the screen. The row stops at 0.
        OnVScroll(SB_PAGEUP, 0, nullptr);
        MoveCurrentCell(std::max(m_nCurRow - lines, 0), m_nCurCol, m_nCaretPos, "TEXT", 0, 0, 1);
        break;
    case VK_NEXT:
        if (!IsRegion(m_szCurRegion, "TEXT")) break;
        OnVScroll(SB_PAGEDOWN, 0, nullptr);
        MoveCurrentCell(std::min(m_nCurRow + lines, m_nRows - 1), m_nCurCol, m_nCaretPos, "TEXT", 0, 0, 1);
        break;
    case VK_HOME:
    case VK_END: MoveHomeEnd(nChar, ctrl); break;
    case VK_LEFT: MoveLeft(VK_LEFT); break;
    case VK_UP: MoveUp(); break;
    case VK_RIGHT: MoveRight(VK_RIGHT); break;
    case VK_DOWN: MoveDown(); break;
    default: return;
    }
    EnsureCurrentVisible();
}

void CQxFormView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) { CScrollView::OnKeyUp(nChar, nRepCnt, nFlags); }

// With Ctrl the keys go to the first or last body cell. In edit mode they go to the ends of the
// cell's text, otherwise to the ends of the line. MoveRight passes VK_RETURN to reach the start of
// the line even in edit mode.
void CQxFormView::MoveHomeEnd(UINT nChar, bool ctrl) {
    if (ctrl && nChar != VK_RETURN) {
        if (nChar == VK_HOME) {
            ScrollToPosition(CPoint(0, 0));
            MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
        } else {
            // Scrolled first, so that the last cell is in view when MoveCurrentCell draws it.
            ScrollToPosition(CPoint(GetScrollLimit(SB_HORZ), GetScrollLimit(SB_VERT)));
            MoveCurrentCell(m_nRows - 1, m_nCols - 1, 0, "TEXT", 0, 0, 1);
        }
        return;
    }
    char region[12];
    std::memcpy(region, m_szCurRegion, sizeof region);
    if (!m_bEditMode || nChar == VK_RETURN) {
        const int column = nChar == VK_END ? GetItemCount(m_nCurRow, region) - 1 : 0;
        // A line without items gives -1 here, which becomes 0.
        MoveCurrentCell(m_nCurRow, std::max(0, column), 0, region, 0, 0, 1);
        return;
    }
    const int pos = nChar == VK_END ? ReadCell(m_nCurRow, m_nCurCol, region).GetLength() : 0;
    MoveCurrentCell(m_nCurRow, m_nCurCol, pos, region, 0, 0, 1);
}

void CQxFormView::MoveRight(UINT nChar) {
    char region[12];
    std::memcpy(region, m_szCurRegion, sizeof region);
    // The arrow steps through the text a whole character at a time; at its end it goes on to the
    // next cell, like Tab.
    if (m_bEditMode && nChar == VK_RIGHT) {
        const CString text = ReadCell(m_nCurRow, m_nCurCol, region);
        if (m_nCaretPos < text.GetLength()) {
            MoveCurrentCell(m_nCurRow, m_nCurCol, m_nCaretPos + CharLength(text, m_nCaretPos), region, 0, 0, 1);
            return;
        }
    }
    const int count = GetItemCount(m_nCurRow, region);
    const int column = std::min(m_nCurCol + 1, count - 1);
    // At the last item Enter goes to the start of the line and then one line down, while Tab and
    // the arrow stay where they are.
    if (column <= m_nCurCol) {
        if (nChar == VK_RETURN) {
            MoveHomeEnd(VK_RETURN, false);
            MoveDown();
        }
        return;
    }
    CRect client;
    GetClientRect(&client);
    const CRect cell = GetCellRect(m_nCurRow, column, region, nullptr);
    const CPoint scroll = GetScrollPosition();
    // The view scrolls just far enough to show the cell's right edge, before the cell is drawn: an
    // edge at 900 in a window 800 wide scrolls to 100. The last body column goes to the very end
    // of the range.
    if (cell.right - scroll.x > client.Width()) {
        if (IsRegion(region, "TEXT") && column == m_nCols - 1) ScrollHorizontally(GetScrollLimit(SB_HORZ));
        else ScrollHorizontally(cell.right - client.Width());
    }
    MoveCurrentCell(m_nCurRow, column, 0, region, 0, 0, 1);
}

void CQxFormView::MoveLeft(UINT nChar) {
    char region[12];
    std::memcpy(region, m_szCurRegion, sizeof region);
    if (m_bEditMode && nChar == VK_LEFT && m_nCaretPos > 0) {
        const CString text = ReadCell(m_nCurRow, m_nCurCol, region);
        // The stored caret may lie behind the end of the text as it now reads, so it is limited
        // before the bytes before it are looked at.
        int pos = std::min(m_nCaretPos, text.GetLength());
        if (pos > 0) {
            pos -= GetByteKind(text, pos - 1) == 2 ? 2 : 1;
            MoveCurrentCell(m_nCurRow, m_nCurCol, std::max(0, pos), region, 0, 0, 1);
            return;
        }
    }
    const int column = std::max(m_nCurCol - 1, 0);
    if (column == m_nCurCol) return;
    const CRect cell = GetCellRect(m_nCurRow, column, region, nullptr);
    // The first column scrolls fully back, which also shows what stands to the left of it.
    if (column == 0) ScrollHorizontally(0);
    else if (cell.left < GetScrollPosition().x) ScrollHorizontally(cell.left);
    MoveCurrentCell(m_nCurRow, column, 0, region, 0, 0, 1);
}

// Keeps the column and the caret position across lines as far as the target line has items;
// PlaceCaret clips the position to the new text. A line without items is not entered.
void CQxFormView::MoveToLine(int row, LPCTSTR region) {
    const int count = GetItemCount(row, region);
    if (count < 1) return;
    MoveCurrentCell(row, std::min(m_nCurCol, count - 1), m_nCaretPos, region, 0, 0, 1);
}

// Goes from the foot to the body and from the body to the head, passing over lines that hold no
// items. The vertical scroll position counts rows, so it can be compared with a row number.
void CQxFormView::MoveUp() {
    const int first = GetScrollPosition().y;
    const int lines = GetLinesPerPage(0);
    auto previousWithItems = [&](LPCTSTR region, int from) {
        for (int i = from; i >= 0; --i)
            if (GetItemCount(i, region) > 0) return i;
        return -1;
    };
    if (IsRegion(m_szCurRegion, "TEXT")) {
        if (m_nCurRow > 0) {
            if (m_nCurRow - 1 < first) OnVScroll(SB_LINEUP, 0, nullptr);
            MoveToLine(m_nCurRow - 1, "TEXT");
            return;
        }
        const int h = previousWithItems("HEAD", m_nHeadLines - 1);
        if (h >= 0) MoveToLine(h, "HEAD");
        return;
    }
    if (IsRegion(m_szCurRegion, "HEAD")) {
        const int h = previousWithItems("HEAD", m_nCurRow - 1);
        if (h >= 0) MoveToLine(h, "HEAD");
        return;
    }
    const int f = previousWithItems("FOOT", m_nCurRow - 1);
    // From the foot the caret enters the last body row in view: with row 10 first, 20 lines to a
    // page and 25 rows, that is row 24.
    if (f >= 0) MoveToLine(f, "FOOT");
    else MoveToLine(std::min(first + lines, m_nRows) - 1, "TEXT");
}

void CQxFormView::MoveDown() {
    const int first = GetScrollPosition().y;
    const int lines = GetLinesPerPage(0);
    auto nextWithItems = [&](LPCTSTR region, int from) {
        for (int i = from; i < LineCount(region); ++i)
            if (GetItemCount(i, region) > 0) return i;
        return -1;
    };
    if (IsRegion(m_szCurRegion, "HEAD")) {
        const int h = nextWithItems("HEAD", m_nCurRow + 1);
        // From the head the caret enters the first body row in view, not row 0, so the view need
        // not scroll.
        if (h >= 0) MoveToLine(h, "HEAD");
        else MoveToLine(first, "TEXT");
        return;
    }
    if (IsRegion(m_szCurRegion, "TEXT")) {
        // Done before the test for a next row, so that a row added here is entered at once. If the
        // last row is empty none is added and the caret goes on to the foot.
        if (m_nCurRow == m_nRows - 1) AppendRowIfUsed();
        if (m_nCurRow + 1 < m_nRows) {
            if (m_nCurRow + 1 >= first + lines) OnVScroll(SB_LINEDOWN, 0, nullptr);
            MoveToLine(m_nCurRow + 1, "TEXT");
            return;
        }
        const int f = nextWithItems("FOOT", 0);
        if (f >= 0) MoveToLine(f, "FOOT");
        return;
    }
    const int f = nextWithItems("FOOT", m_nCurRow + 1);
    if (f >= 0) MoveToLine(f, "FOOT");
}

// ---------------- the mouse ----------------

void CQxFormView::HitTest(int x, int y, int& row, int& column, CString& region) {
    row = -1;
    column = -1;
    region = "OUTCLIENT";
    if (y < GetLineTop(0, nullptr, "HEAD") || y >= GetLineTop(m_nFootLines, nullptr, "FOOT")) return;
    const CPoint pt(x, y);
    auto items = [&](LPCTSTR name, int lines) {
        for (int line = 0; line < lines; ++line)
            for (int item = 0; item < GetItemCount(line, name); ++item)
                if (GetCellRect(line, item, name, nullptr).PtInRect(pt)) {
                    row = line;
                    column = item;
                    region = name;
                    return;
                }
    };
    if (y < GetLineTop(0, nullptr, "FORMHEAD")) {
        items("HEAD", m_nHeadLines);
        return;
    }
    const int footTop = GetLineTop(0, nullptr, "FOOT");
    if (y >= footTop) {
        items("FOOT", m_nFootLines);
        return;
    }
    const int first = GetScrollPosition().y;
    const int lines = GetLinesPerPage(0);
    // The empty slot after the last row: a row may be added for the click to land in.
    if (m_bEditMode && m_nRows < first + lines && y >= GetLineTop(m_nRows, nullptr, "TEXT") &&
        y < GetLineTop(m_nRows + 1, nullptr, "TEXT"))
        AppendRowIfRowUsed(m_nRows - 1);
    // The columns are tried from left to right, so a point left of a cell lies behind the column
    // before it. Between columns 0 and 1 the result is column 1 with "H", which is why EndLineDrag
    // takes one off. Right of all cells the column is m_nCols.
    auto band = [&](LPCTSTR name, int r) {
        if (y < GetLineTop(r, nullptr, name) || y >= GetLineTop(r + 1, nullptr, name)) return false;
        row = r;
        for (int c = 0; c < m_nCols; ++c) {
            const CRect cell = GetCellRect(r, c, name, nullptr);
            if (cell.PtInRect(pt)) {
                column = c;
                region = name;
                return true;
            }
            if (x < cell.left) {
                column = c;
                region = CString(name) + (c == 0 ? "L" : "H");
                return true;
            }
            if (y < cell.top && x < cell.right) {
                column = c;
                region = CString(name) + "V";
                return true;
            }
        }
        column = m_nCols;
        region = CString(name) + "H";
        return true;
    };
    for (int i = 0; i < m_nColHeadRows; ++i)
        if (band("FORMHEAD", i)) return;
    for (int r = first; r < std::min(m_nRows, first + lines); ++r)
        if (band("TEXT", r)) return;
    for (int i = 0; i < m_nTotalRows; ++i)
        if (band("FORMFOOT", i)) return;
    if (y >= GetLineTop(m_nTotalRows, nullptr, "FORMFOOT")) {
        row = m_nTotalRows;
        column = 0;
        region = "FORMFOOTV";
        return;
    }
    // The empty space between the last body row and the totals ends up here. The region is still
    // "OUTCLIENT", which makes OnLButtonDown ask FreeRowAt.
    row = -1;
    column = -1;
}

// Selects a row, a column or the whole body after a click on a header, and returns 1 if the hit
// was such a header. The far end becomes the anchor and the near end the current cell: row 2 of a
// grid with four columns gives anchor column 3 and current column 0.
int CQxFormView::SelectByHeader(int row, int column, const CString& hit) {
    int farRow, farCol, nearRow, nearCol;
    if (hit == "TEXTL") {
        if (row < 0 || row >= m_nRows) return 0;
        farRow = row, farCol = m_nCols - 1, nearRow = row, nearCol = 0;
    } else if (hit == "FORMHEAD") {
        if (column < 0 || column >= m_nCols) return 0;
        farRow = m_nRows - 1, farCol = column, nearRow = 0, nearCol = column;
    } else if (hit == "FORMHEADL") {
        farRow = m_nRows - 1, farCol = m_nCols - 1, nearRow = 0, nearCol = 0;
    } else {
        return 0;
    }
    if (m_nCols < 1) return 1;
    const bool scrolledDown = GetScrollPosition().y > 0;
    // With Shift down the anchor stays, so the selection grows from where it began. Otherwise this
    // move sets it, and the flag makes the next move keep it.
    if (!Extending()) MoveCurrentCell(farRow, farCol, 0, "TEXT", 0, 0, 1);
    m_bExtending = 1;
    MoveCurrentCell(nearRow, nearCol, 0, "TEXT", 0, 0, 1);
    m_bExtending = 0;
    EnsureCurrentVisible();
    // UpdateSelection inverts only the rows in view when the cell moves, and the current cell is
    // now in row 0, so the scrolled rows are drawn anew.
    if (hit == "FORMHEAD" && scrolledDown) Invalidate(TRUE);
    return 1;
}

// Lets a click in the free space below the last row land in the grid. The result is the last row,
// new if the one before it was used, and not the slot under the mouse: with 3 used rows a click on
// the seventh slot gives row index 3.
bool CQxFormView::FreeRowAt(CPoint pt, int& row, int& column) {
    if (!m_bEditMode || !CanEdit() || m_nRows < 1 || m_nCols < 1) return false;
    const int first = GetScrollPosition().y;
    const int lines = GetLinesPerPage(0);
    if (m_nRows >= first + lines) return false;
    if (pt.y < GetLineTop(m_nRows, nullptr, "TEXT") || pt.y >= GetLineTop(first + lines, nullptr, "TEXT")) return false;
    AppendRowIfRowUsed(m_nRows - 1);
    row = m_nRows - 1;
    // The current column stands in when the point lies beside all columns.
    column = std::clamp(m_nCurCol, 0, m_nCols - 1);
    for (int c = 0; c < m_nCols; ++c)
        if (pt.x >= GetColumnLineX(c, 0, "TEXT", row) && pt.x < GetColumnLineX(c + 1, 0, "TEXT", row)) column = c;
    return true;
}

void CQxFormView::OnLButtonDown(UINT, CPoint point) {
    if (GetLinesPerPage(0) == 0) return;
    const CPoint pt = point + GetScrollPosition();
    int row, column;
    CString hit;
    HitTest(pt.x, pt.y, row, column, hit);
    if (hit == "OUTCLIENT" && FreeRowAt(pt, row, column)) {
        MoveCurrentCell(row, column, 0, "TEXT", 0, 0, 1);
        EnsureCurrentVisible();
    } else if (!SelectByHeader(row, column, hit)) {
        MoveCurrentCell(row, column, 0, hit, pt.x, pt.y, 1);
    }
    SetCapture();
    // Set after the move above, because state 1 makes Extending true: the press starts a new
    // selection and the mouse moves that follow stretch it.
    m_nMouseState = 1;
    if (hit == "TEXTH" || hit == "TEXTV") {
        // State 2 does not count as extending, so dragging a line leaves the selection alone.
        // MoveCurrentCell above has ignored the hit, as it names no cell.
        m_nMouseState = 2;
        m_nDragRow = row;
        m_nDragCol = column;
        m_nDragStartX = m_nDragLastX = pt.x;
        m_nDragStartY = m_nDragLastY = pt.y;
        CopyRegion(m_szDragRegion, hit);
        m_bDragLineShown = false;
    }
}

void CQxFormView::OnMouseMove(UINT, CPoint point) {
    if (GetLinesPerPage(0) == 0) return;
    const CPoint pt = point + GetScrollPosition();
    if (m_nMouseState == 2) {
        TrackLineDrag(pt, false);
        return;
    }
    int row, column;
    CString hit;
    HitTest(pt.x, pt.y, row, column, hit);
    if (m_nMouseState == 0) {
        SetCursorForHit(hit, row, column);
        return;
    }
    // Over a header the selection stretches to the edge of the body next to it: column 0 beside a
    // row, row 0 below the column heads.
    if (hit == "TEXTL") MoveCurrentCell(row, 0, 0, "TEXT", 0, 0, 1);
    else if (hit == "FORMHEAD") MoveCurrentCell(0, column, 0, "TEXT", 0, 0, 1);
    else if (hit == "FORMHEADL") MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    else MoveCurrentCell(row, column, 0, hit, pt.x, pt.y, 1);
}

void CQxFormView::OnLButtonUp(UINT, CPoint point) {
    if (GetCapture() == this) ReleaseCapture();
    // The state is cleared last, after a line drag has been applied to the layout.
    if (m_nMouseState == 2) EndLineDrag(point + GetScrollPosition());
    m_nMouseState = 0;
}

// An existing selection stays for the context menu to act on. Without one the press moves the
// current cell like a left click, and the release follows at once so that neither the capture nor
// the mouse state is left set.
void CQxFormView::OnRButtonDown(UINT nFlags, CPoint point) {
    if (HasSelection()) return;
    OnLButtonDown(nFlags, point);
    OnLButtonUp(nFlags, point);
}

void CQxFormView::SetCursorForHit(const CString& hit, int row, int column) {
    HCURSOR cursor = nullptr;
    // Tested first, so selected text shows the arrow and not the text cursor.
    if (IsInSelection(row, column, hit)) cursor = AfxLoadStandardCursor(IDC_ARROW);
    else if (hit == "TEXTH") cursor = AfxLoadCursor(vxres::IDC_GRID_COLUMN_WIDTH);
    else if (hit == "TEXTV") cursor = AfxLoadCursor(vxres::IDC_GRID_LINE_SPACING);
    else if (hit == "TEXTL") cursor = AfxLoadCursor(vxres::IDC_GRID_ROW);
    else if (hit == "FORMHEAD") cursor = AfxLoadCursor(vxres::IDC_GRID_COLUMN);
    else if (hit == "FORMHEADL") cursor = AfxLoadCursor(vxres::IDC_GRID_ALL);
    else if (hit == "TEXT" || hit == "HEAD" || hit == "FOOT") cursor = AfxLoadStandardCursor(IDC_IBEAM);
    else cursor = AfxLoadStandardCursor(IDC_ARROW);
    SetCursor(cursor);
}

// Inverting the same strip twice restores the screen, so the old line is removed by drawing it
// again at its last place before the new place is stored. With finish set the line is only
// removed, and the limited end point stays for EndLineDrag.
void CQxFormView::TrackLineDrag(CPoint pt, bool finish) {
    WindowDC window(this);
    CDC* dc = window.get();
    const int x0 = GetColumnLineX(0, 0, "TEXT", 0), x1 = GetColumnLineX(m_nCols, 0, "TEXT", 0);
    const int top = GetLineTop(0, nullptr, "FORMHEAD"), bottom = GetLineTop(0, nullptr, "FOOT");
    const bool columnLine = IsRegion(m_szDragRegion, "TEXTH");
    auto line = [&](int x, int y) {
        if (!dc) return;
        const CRect rc = columnLine ? CRect(x, top, x + 1, bottom) : CRect(x0, y, x1, y + 1);
        dc->InvertRect(&rc);
    };
    if (m_bDragLineShown) line(m_nDragLastX, m_nDragLastY);
    m_bDragLineShown = false;
    m_nDragLastX = std::max(pt.x, x0);
    m_nDragLastY = std::clamp<int>(pt.y, top, std::max(top, bottom));
    if (finish) return;
    line(m_nDragLastX, m_nDragLastY);
    m_bDragLineShown = true;
}

void CQxFormView::EndLineDrag(CPoint pt) {
    TrackLineDrag(pt, true);
    if (IsRegion(m_szDragRegion, "TEXTH")) {
        const int x = m_nDragLastX;
        if (x == m_nDragStartX || m_nCols < 1) return;
        // HitTest gives the column to the right of the line, while the drag changes the one to its
        // left.
        const int c = std::clamp(m_nDragCol - 1, 0, m_nCols - 1);
        const int tw = std::max(1, GetCharWidth("TEXT", 0));
        // Widths are stored in characters. With characters 8 wide, a column of 10 dragged 20 to
        // the right gives (20 + 80) / 8 = 12, the rest being dropped. Dragging past the column's
        // left side gives 0.
        m_colWidths[c] = std::max(0, x - m_nDragStartX + m_colWidths[c] * tw) / tw;
        UpdateScrollSizes(TRUE);
        return;
    }
    if (!IsRegion(m_szDragRegion, "TEXTV")) return;
    const int before = GetLineHeight(0);
    const int gap = std::max(3, before + m_nDragLastY - m_nDragStartY);
    // A reference, so each assignment below already shows in what GetLineHeight and
    // GetLinesPerPage return. A height of 20 dragged down by 5 gives a gap of 25, stored divided
    // by m_dScreenGap. The loops then lower the value until at least one line fits in both page
    // measures, or the height falls under 3.
    int& pageRow = m_printFormat.PageRow;
    pageRow = static_cast<int>(gap / m_dScreenGap);
    if (GetLineHeight(0) < 3) pageRow = static_cast<int>(3 / m_dScreenGap);
    while (pageRow > 0 && GetLineHeight(0) >= 3 && GetLinesPerPage(0) == 0) --pageRow;
    while (pageRow > 0 && GetLineHeight(0) >= 3 && GetLinesPerPage(1) == 0) --pageRow;
    if (GetLineHeight(0) != before) {
        UpdateScrollSizes(TRUE);
        // Other rows fit at the new height, so the body starts again from row 0; the horizontal
        // position is kept.
        ScrollToPosition(CPoint(GetScrollPosition().x, 0));
        UpdateScrollSizes(TRUE);
    }
}

// ---------------- focus ----------------

void CQxFormView::OnSetFocus(CWnd* pOldWnd) {
    CScrollView::OnSetFocus(pOldWnd);
    // Windows has one caret for the window with the focus, so it is made again each time the focus
    // comes.
    if (m_bEditMode) MakeCaret(m_szCurRegion);
    // Set before MoveCurrentCell, which places the caret only when this flag is on.
    m_bHasFocus = 1;
    SyncCaretVisibility(TRUE);
    // A current row scrolled out of sight is entered again when a paint of the body
    // shows it; entered now, its text would be painted over the lines above the body.
    if (m_bEditMode && CellExists(m_nCurRow, m_nCurCol, m_szCurRegion) &&
        IsLineOnScreen(m_nCurRow, m_szCurRegion, nullptr)) {
        char region[12];
        std::memcpy(region, m_szCurRegion, sizeof region);
        MoveCurrentCell(m_nCurRow, m_nCurCol, m_nCaretPos, region, 0, 0, 1);
    }
}

// Typed text is not reported here: the entered cell stays the same, and MoveCurrentCell compares
// it with the entry text when another cell is entered.
void CQxFormView::OnKillFocus(CWnd* pNewWnd) {
    CScrollView::OnKillFocus(pNewWnd);
    if (m_bCaretShown) HideCaret();
    m_bCaretShown = 0;
    m_bHasFocus = 0;
}

// Gives the current cell's text and the caret as a byte offset in it. FALSE leaves both outputs
// untouched.
BOOL CQxFormView::GetImeSurroundingText(CString& text, int& caretByte) const {
    if (!m_bEditMode) return FALSE;
    auto* self = const_cast<CQxFormView*>(this);
    if (!self->CellExists(m_nCurRow, m_nCurCol, m_szCurRegion)) return FALSE;
    CString t, type;
    int w = 0, d = 0;
    // GetCell fills locals, so a query from an input method does not disturb the cell type and
    // width members that an edit may be using.
    self->GetCell(m_nCurRow, m_nCurCol, m_szCurRegion, t, type, w, d, 0);
    text = t;
    caretByte = std::clamp(m_nCaretPos, 0, t.GetLength());
    return TRUE;
}

// The report view's editing of the current cell: its edit display with the
// in-cell scroll, the caret, the keys, typing, Delete and Backspace, the cell
// text dialog and the help keyword.
//
//  1. Typing, Delete and Backspace go through the document's editing core at
//     plain positions: a double-byte character arrives as two OnChar bytes
//     and is inserted whole after the second; no step ever splits one.
//  2. A read-only report draws the current cell but has no caret and takes
//     no typing, deletion or dialog text.
//  3. Every move of the current cell skips columns and rows that take no
//     room; a grid without rows or columns ignores every key.
#include <algorithm>
#include <cctype>

#include "core/util/TextHelpers.h"
#include "core/util/ValueArrays.h"
#include "platform/win/ClientDC.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DC.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/StatusBar.h"
#include "platform/win/System.h"
#include "platform/win/WinApp.h"
#include "report/designer/ui/BbFormulaDlg.h"
#include "report/designer/ui/QxbbDoc.h"
#include "report/designer/ui/QxbbView.h"

namespace {

// The cast matters where char is signed: without it no byte would compare as 0x80 or more, and a
// double-byte character would be taken for two single ones.
bool IsLeadByteOf(char c) { return static_cast<unsigned char>(c) >= 0x80; }
// The high bit says that the key is held; the low bit is only the toggle state, so the value is
// masked and not tested against zero.
bool IsKeyDown(int vk) { return (CWnd::GetKeyState(vk) & 0x8000) != 0; }

// The byte length of the character at the plain position (1 past the end).
int CharLengthAt(const CString& plain, int pos) {
    // Returning 1 outside the text keeps every loop that adds this length moving forward.
    if (pos < 0 || pos >= plain.GetLength()) return 1;
    // A high byte that is the last of the text has no second byte and counts as 1, so that a step
    // does not run past the end.
    return IsLeadByteOf(plain[pos]) && pos + 1 < plain.GetLength() ? 2 : 1;
}

// The plain position of the character before pos.
int PreviousCharStart(const CString& plain, int pos) {
    // The walk starts at the front because a second byte can also be 0x80 or more, so looking back
    // from pos could not tell which half it sees. With the bytes 61 B0 A1 (hex) and pos 3, i goes
    // 0, 1, 3 and the result is 1. Position 0 gives 0.
    int i = 0, last = 0;
    while (i < pos && i < plain.GetLength()) {
        last = i;
        i += CharLengthAt(plain, i);
    }
    return last;
}

bool IsHelpOperator(char c) { return c == '(' || c == ')' || c == '*' || c == '+' || c == '-' || c == '/'; }
// isalpha is undefined for negative values other than EOF, hence the cast of a char that may be
// signed.
bool IsHelpLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// Callers test this before they clamp to nColNum - 1 or nRowNum - 1: std::clamp needs a lower
// bound that is not above the upper one, which an empty grid would break.
BOOL CQxbbView::HasGrid() const {
    const CQxbbDoc* doc = GetDocument();
    return doc && doc->Grid().nColNum > 0 && doc->Grid().nRowNum > 0;
}

CString CQxbbView::GetEditedText() const {
    // The layer is the one m_nEditState selects, still with its codes. Caret and text selection
    // positions count plain characters, so callers pass the result through StripCodes before they
    // compare it with them.
    const CQxbbDoc* doc = GetDocument();
    const CQxbbData& g = doc->Grid();
    return doc->m_core.GetCellLayerWithCodes(g.nCurCol, g.nCurRow, doc->m_core.m_nEditState);
}

// ---- the current cell's display and the caret ----

void CQxbbView::DrawCurrentCell(CDC* pDC, int column, int row, const CRect* pRect, BOOL bEdit) {
    // With bEdit the cell gets its frame and the edited layer, scrolled so that the caret shows;
    // without it the cell is put back as a normal paint shows it. The device must already be
    // shifted by the pane's scroll position, as SetCurrentCell does.
    CQxbbDoc* doc = GetDocument();
    if (!HasGrid() || column < m_nFirstColumn || row < m_nFirstRow) return;
    CQxbbData& g = doc->Grid();
    if (column >= g.nColNum || row >= g.nRowNum) return;
    const CRect R = pRect ? *pRect : GetCellRect(column, row, pDC);
    const bool selected = doc->m_core.IsSelected(column, row) != FALSE;
    COLORREF frame = GetSysColor(bEdit ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    // A selected cell is shown with swapped colours, so the frame is swapped too and keeps
    // standing out from the background.
    if (selected) frame = InvertStandardColor(frame, false);
    // Four filled strips one pixel wide, with right and bottom exclusive. The early return keeps a
    // cell that is too small for the deflated rectangle from getting strips outside itself.
    const auto frameRect = [&](CRect r, COLORREF color) {
        if (r.Width() <= 0 || r.Height() <= 0) return;
        pDC->FillSolidRect(CRect(r.left, r.top, r.right, r.top + 1), color);
        pDC->FillSolidRect(CRect(r.left, r.bottom - 1, r.right, r.bottom), color);
        pDC->FillSolidRect(CRect(r.left, r.top, r.left + 1, r.bottom), color);
        pDC->FillSolidRect(CRect(r.right - 1, r.top, r.right, r.bottom), color);
    };
    CRect inner = R;
    inner.DeflateRect(2, 2);
    if (!bEdit) {
        // The old highlight frame is painted over first, in the window colour; the cell's own
        // drawing then goes on top of it.
        frameRect(inner, frame);
        const CQxbbDoc::CellAttributes a = doc->GetCellAttributes(column, row);
        // The text of a joined cell belongs to the whole span, so redrawing one cell would cut it.
        // The part starts at the first shown column and row, since the span may begin in the
        // scrolled-off area.
        if (CQxbbData::Area span; GetSpanCells(column, row, a.align, a.spanStart, a.spanEnd, span)) {
            // The span's text again, once over the part the pane shows, as a repaint writes
            // it; then the lines of its cells that show.
            const CQxbbData::Area part{std::max(span.left, m_nFirstColumn), std::max(span.top, m_nFirstRow),
                                       span.right, span.bottom};
            DrawSpanPart(pDC, span, part, column, row);
            const CRect area = GetCellArea(FALSE);
            for (int r = part.top; r <= part.bottom; ++r) {
                // Rows only go further down from here, so the first one below the cell area ends
                // the loop; the same holds for columns at the right edge below.
                if (GetCellOrigin(part.left, r, pDC).y > area.bottom) break;
                for (int c = part.left; c <= part.right; ++c) {
                    const CRect cell = GetCellRect(c, r, pDC);
                    if (cell.left > area.right) break;
                    const CQxbbDoc::CellAttributes lines = doc->GetCellAttributes(c, r);
                    DrawCellLines(pDC, c, r, cell, g.nColNum - 1, g.nRowNum - 1, lines.lineStyle, lines.lineColor,
                                  lines.align, lines.spanStart);
                }
            }
        } else {
            DrawCell(pDC, column, row);
        }
        DrawSpanLines(pDC, column, row);
        return;
    }
    const CQxbbDoc::CellAttributes a = doc->GetCellAttributes(column, row);
    COLORREF back = a.back;
    if (selected) back = InvertStandardColor(back, false);
    // True while a text selection is pulled with the mouse button held; the two outer pixel rings
    // are then not filled again on each move.
    const bool dragging = g.nSelMode == 1 && m_bCapture;
    if (!dragging) {
        frameRect(R, back);
        CRect r1 = R;
        r1.DeflateRect(1, 1);
        frameRect(r1, back);
    }
    // The order counts: the rings cover the cell's edges, so the lines come after them, and the
    // frame comes last because a thick line may reach into it.
    DrawCellLines(pDC, column, row, R, g.nColNum - 1, g.nRowNum - 1, a.lineStyle, a.lineColor, a.align, a.spanStart);
    frameRect(inner, frame);
    CRect area = R;
    // Two rings and the frame take 3 pixels on each side: a cell from 0 to 60 leaves 3 to 57 for
    // the text. GetCaretGeometry uses the same 3 pixels, so both must change together.
    area.DeflateRect(3, 3);
    if (area.Width() <= 0 || area.Height() <= 0) return;
    CString text = doc->m_core.GetCellLayerWithCodes(column, row, doc->m_core.m_nEditState);
    pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    pDC->SetBkColor(back);
    // A text that holds only codes, or nothing, has no glyphs to lay out, so the area is just
    // cleared to the background.
    if (CQxbbDocCore::StripCodes(text).IsEmpty()) {
        pDC->FillSolidRect(area, back);
        return;
    }
    // nEditFirst is the plain position of the first character shown. A caret to the left of it
    // would be out of sight, so the display starts from the beginning again.
    if (g.nCaretPos < g.nEditFirst) g.nEditFirst = 0;
    // LayoutCellText takes its text by non-const reference; the measuring passes work on copies so
    // that the drawing pass below still gets the text with its codes.
    CString measured = text;
    const CSize q = LayoutCellText(pDC, column, row, nullptr, nullptr, measured, 0, g.nEditFirst, g.nCaretPos);
    // The caret would fall at or past the right edge, so leading characters are dropped. With 80
    // pixels up to the caret and an area of 50, the character at pixel 30 is looked up; its plain
    // position comes back in hit.y.
    if (q.cx >= area.Width()) {
        CString probe = text;
        CPoint hit(q.cx - area.Width(), 0);
        LayoutCellText(pDC, column, row, nullptr, nullptr, probe, 0, g.nEditFirst, -1, &hit);
        int first = hit.y;
        const CString plain = CQxbbDocCore::StripCodes(text);
        // The character at the cut is dropped whole, otherwise its remaining part could still push
        // the caret over the edge. CharLengthAt keeps the new start off the middle of a
        // double-byte character.
        if (first < g.nCaretPos) first += CharLengthAt(plain, first);
        g.nEditFirst = std::clamp(first, 0, plain.GetLength());
    }
    // The origin is the bottom left of the area, so the text must be aligned to its bottom; the
    // old alignment is put back for whoever draws on this device next.
    const UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_BOTTOM);
    const CPoint origin(area.left, area.bottom);
    LayoutCellText(pDC, column, row, &origin, &area, text, 0, g.nEditFirst);
    pDC->SetTextAlign(oldAlign);
}

// On entry by point, caret.x holds the clicked x and caretPos is worked out from it; otherwise
// caretPos is taken as given and corrected. Both end as a caret point in the coordinates of cell.
// firstPos must be the nEditFirst the cell was last drawn with, or the caret stands beside the
// wrong character.
CSize CQxbbView::GetCaretGeometry(int column, int row, const CRect& cell, int firstPos, int& caretPos, CPoint& caret,
                                  BOOL bByPoint) {
    CQxbbDoc* doc = GetDocument();
    CClientDC dc(this);
    const CString text = doc->m_core.GetCellLayerWithCodes(column, row, doc->m_core.m_nEditState);
    CString whole = text;
    // The height comes from the whole text, not from the part up to the caret, so the caret keeps
    // one height throughout the cell.
    const int h = LayoutCellText(&dc, column, row, nullptr, nullptr, whole).cy;
    // The caret thickens with the text: a height of 15 gives a width of 2, 30 gives 3, and a
    // height of 0 still gives 1.
    const CSize size(h / 15 + 1, h);
    caret.y = cell.bottom - h - 3;
    const CString plain = CQxbbDocCore::StripCodes(text);
    if (bByPoint) {
        CString probe = text;
        // A click on the frame left of the text would give a negative offset; it counts as the
        // start of the shown text.
        CPoint hit(std::max<int>(0, caret.x - cell.left - 3), 0);
        LayoutCellText(&dc, column, row, nullptr, nullptr, probe, 0, firstPos, -1, &hit);
        caretPos = hit.y;
    }
    // The caret may come from a cell with a longer text: position 5 in a text of 3 characters
    // becomes 3.
    caretPos = std::clamp(caretPos, 0, plain.GetLength());
    // A position inside a double-byte character goes to its end.
    int walk = 0;
    while (walk < caretPos) walk += CharLengthAt(plain, walk);
    caretPos = std::min(walk, plain.GetLength());
    int width = 0;
    // At or before the first shown character there is nothing to measure, and the caret stands at
    // the left edge of the text.
    if (caretPos > firstPos) {
        CString measured = text;
        width = LayoutCellText(&dc, column, row, nullptr, nullptr, measured, 0, firstPos, caretPos).cx;
    }
    caret.x = cell.left + width + 3;
    return size;
}

// The steps are: erase the old cell's display in every pane, set the new cell, draw its edit
// display in every pane, then place the caret. The erase reads nCurCol and nCurRow, so a caller
// that has already overwritten them must pass mode 1.
void CQxbbView::SetCurrentCell(int columnOrX, int rowOrY, BOOL bByPoint, int mode) {
    if (!HasGrid()) return;
    CQxbbDoc* doc = GetDocument();
    CQxbbData& g = doc->Grid();
    const BOOL readOnly = doc->IsReadOnly();
    const bool focused = CWnd::GetFocus() == this;
    // Windows counts the hides, so this must be matched by the ShowCaret further down under the
    // same condition. The hide keeps the caret from being mixed into the pixels while the old cell
    // is redrawn.
    if (!readOnly && focused) HideCaret();
    if (mode != 1) {
        for (CQxbbView* pane : Panes()) {
            if (!pane->GetSafeHwnd()) continue;
            CClientDC dc(pane);
            const CPoint scroll = pane->GetScrollPosition();
            // Cell rectangles are in scrolled logical coordinates; moving the origin by each
            // pane's own scroll position brings them to the right client pixels.
            dc.SetViewportOrg(-scroll.x, -scroll.y);
            pane->DrawCurrentCell(&dc, g.nCurCol, g.nCurRow, nullptr, FALSE);
        }
    }
    CPoint caret(0, 0);
    if (bByPoint) {
        const CPoint scroll = GetScrollPosition();
        caret = CPoint(columnOrX + scroll.x, rowOrY + scroll.y);
        g.nCurCol = FindColumnAt(caret.x);
        g.nCurRow = FindRowAt(caret.y);
        // The hit cell is set to the clicked one here; PreKeyStep sets it to the current cell
        // before a key acts.
        m_nHitColumn = g.nCurCol;
        m_nHitRow = g.nCurRow;
    } else {
        g.nCurCol = std::clamp(columnOrX, 0, g.nColNum - 1);
        g.nCurRow = std::clamp(rowOrY, 0, g.nRowNum - 1);
    }
    const CRect cell = GetCellRect(g.nCurCol, g.nCurRow);
    if (!readOnly && focused) ShowCaret();
    // Mode 2 leaves here with the old display erased and the new cell set, but with no edit
    // display, caret position or format state brought up to date.
    if (mode == 2) return;
    // This drawing must come before GetCaretGeometry, because DrawCurrentCell may change
    // nEditFirst, from which the caret's x is measured.
    for (CQxbbView* pane : Panes()) {
        if (!pane->GetSafeHwnd()) continue;
        CClientDC dc(pane);
        const CPoint scroll = pane->GetScrollPosition();
        dc.SetViewportOrg(-scroll.x, -scroll.y);
        pane->DrawCurrentCell(&dc, g.nCurCol, g.nCurRow, nullptr, TRUE);
    }
    int caretPos = g.nCaretPos;
    m_caretSize = GetCaretGeometry(g.nCurCol, g.nCurRow, cell, g.nEditFirst, caretPos, caret, bByPoint);
    g.nCaretPos = caretPos;
    // Without a selection both ends follow the caret, so the text selection stays empty. Code that
    // extends a selection must therefore set nSelMode to 1 before it calls this method.
    if (g.nSelMode == 0) {
        g.nTextSelAnchor = g.nTextSelEnd = g.nCaretPos;
    } else if (g.nSelMode == 1 && bByPoint) {
        g.nTextSelEnd = g.nCaretPos;
        // The selection's end was only known after the geometry step, so the cell is drawn again
        // in this pane with the new end.
        CClientDC dc(this);
        const CPoint scroll = GetScrollPosition();
        dc.SetViewportOrg(-scroll.x, -scroll.y);
        DrawCurrentCell(&dc, g.nCurCol, g.nCurRow, nullptr, TRUE);
    }
    if (readOnly) return;
    RefreshFormatState();
    const CRect area = GetCellArea(FALSE);
    const CPoint scroll = GetScrollPosition();
    // A caret outside its cell or the visible cell area is parked at -100, -100, off the client
    // area. The place is kept in client coordinates even without focus, so that it is there when
    // the focus returns.
    m_savedCaret = cell.PtInRect(caret) && area.PtInRect(caret) ? CPoint(caret.x - scroll.x, caret.y - scroll.y)
                                                                 : CPoint(-100, -100);
    if (focused) {
        // A newly created caret is hidden until ShowCaret, and creating it replaces the earlier
        // one, so the size can change with each cell.
        CreateSolidCaret(m_caretSize.cx, m_caretSize.cy);
        SetCaretPos(m_savedCaret);
        ShowCaret();
    }
}

// ---- keys ----

void CQxbbView::BeginSelectionArea() {
    // Ctrl alone keeps the areas already selected and adds the present block to them; no modifier
    // drops them all; with Shift the list is left as it is, since the present block is being
    // extended.
    CQxbbData& g = GetDocument()->Grid();
    const bool shift = IsKeyDown(VK_SHIFT), ctrl = IsKeyDown(VK_CONTROL);
    if (ctrl && !shift) {
        if (g.nSelMode == 2) g.arSelAreas.Add(g.rcSel);
    } else if (!ctrl && !shift) {
        g.arSelAreas.RemoveAll();
    }
}

void CQxbbView::PreKeyStep(UINT nChar) {
    // Delete and Backspace still need the selection they are to clear, and a modifier pressed by
    // itself must not collapse it.
    if (nChar == VK_BACK || nChar == VK_SHIFT || nChar == VK_CONTROL || nChar == VK_DELETE) return;
    if (m_bCapture || !HasGrid()) return;
    CQxbbData& g = GetDocument()->Grid();
    m_nHitColumn = g.nCurCol;
    m_nHitRow = g.nCurRow;
    // Read before BeginSelectionArea, which may empty the list; otherwise areas that vanish would
    // not lead to a repaint.
    const bool hadAreas = g.arSelAreas.GetSize() > 0;
    BeginSelectionArea();
    const bool shift = IsKeyDown(VK_SHIFT);
    BOOL repaint = FALSE;
    // Without Shift the selection collapses to the current cell. With Shift this happens only when
    // nothing is selected yet: anchor and block then start at the place the key moves away from.
    if (!shift || g.nSelMode == 0) {
        const bool hadSelection =
            g.nSelMode != 0 || hadAreas || g.nTextSelAnchor != g.nTextSelEnd;
        g.nTextSelAnchor = g.nTextSelEnd = g.nCaretPos;
        g.rcSel = CQxbbData::Area{g.nCurCol, g.nCurRow, g.nCurCol, g.nCurRow};
        g.nSelMode = 0;
        if (hadSelection && !shift) repaint = TRUE;
    }
    // VK_PRIOR to VK_DOWN is one unbroken run of codes: Page Up, Page Down, End, Home and the four
    // arrows.
    const bool navigation = nChar == VK_TAB || nChar == VK_RETURN || nChar == VK_SHIFT || nChar == VK_CONTROL ||
                            (nChar >= VK_PRIOR && nChar <= VK_DOWN);
    // A Shift move extends the far corner of rcSel, which may be well away from the current cell;
    // showing the current cell here would pull the pane back at every key.
    if ((shift || m_bCapture) && navigation) return;
    EnsureCellVisible(repaint);
}

void CQxbbView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!HasGrid()) return;
    CQxbbDoc* doc = GetDocument();
    // Most keys call PreKeyStep before they move, so that a Shift move is anchored at the old
    // place. Tab moves first, so without Shift the selection collapses onto the new cell.
    switch (nChar) {
    case VK_BACK:
    case VK_DELETE: DeleteStep(nChar); break;
    case VK_TAB:
        ColumnMove(nChar);
        PreKeyStep(nChar);
        break;
    case VK_RETURN:
    case VK_UP:
    case VK_DOWN:
        PreKeyStep(nChar);
        RowMove(nChar);
        break;
    case VK_ESCAPE: PreKeyStep(nChar); break;
    case VK_PRIOR:
    case VK_NEXT:
        PreKeyStep(nChar);
        PageMove(nChar);
        break;
    case VK_END:
    case VK_HOME:
        PreKeyStep(nChar);
        HomeEndStep(nChar);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        PreKeyStep(nChar);
        ColumnMove(nChar);
        break;
    // Character keys leave here without closing the typing record, so OnChar can go on with the
    // same undo step; the keys handled above close it.
    default: return;
    }
    doc->m_core.CloseTypingRecord();
    CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CQxbbView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Shift moves that extend a block do not pass through SetCurrentCell, so the format state is
    // refreshed when the key is released.
    if (HasGrid() && GetDocument()->Grid().nSelMode > 0) RefreshFormatState();
    CScrollView::OnKeyUp(nChar, nRepCnt, nFlags);
}

// Serves Up, Down and Return, which counts as Down. With Shift, or with the mouse button held, the
// moving end is the right bottom corner of rcSel and the current cell stays where it is.
void CQxbbView::RowMove(UINT nChar) {
    CQxbbData& g = GetDocument()->Grid();
    const bool shift = IsKeyDown(VK_SHIFT) || m_bCapture, ctrl = IsKeyDown(VK_CONTROL);
    const int column = shift ? g.rcSel.right : g.nCurCol;
    const int start = shift ? g.rcSel.bottom : g.nCurRow;
    // Stays -1 when no row in that direction has any height, and the key then does nothing. With
    // row heights 20, 0 and 18, Down from row 0 gives row 2.
    int target = -1;
    if (nChar == VK_UP) {
        if (ctrl) {
            for (int r = 0; r < g.nRowNum && target < 0; ++r)
                if (RowPixels(r) > 0) target = r;
        } else {
            for (int r = start - 1; r >= 0 && target < 0; --r)
                if (RowPixels(r) > 0) target = r;
        }
    } else if (ctrl) {
        for (int r = g.nRowNum - 1; r >= 0 && target < 0; --r)
            if (RowPixels(r) > 0) target = r;
    } else {
        for (int r = start + 1; r < g.nRowNum && target < 0; ++r)
            if (RowPixels(r) >= 1) target = r;
    }
    if (target < 0) return;
    if (shift) {
        g.nSelMode = 2;
        g.rcSel.bottom = target;
    } else if (nChar == VK_RETURN) {
        g.nCaretPos = 0;
    }
    const CRect area = GetCellArea(FALSE);
    const CRect cell = GetCellRect(column, target);
    // The row must fit whole; one that is cut by an edge is scrolled.
    const bool inside = cell.top >= area.top && cell.bottom <= area.bottom;
    if (!inside) {
        if (!shift) {
            // The new cell is stored before the scroll, so that what is repainted shows it as the
            // current one. SetCurrentCell below is then called with mode 1, as the old indexes are
            // gone.
            g.nCurRow = target;
            g.nCurCol = column;
        }
        // A Ctrl jump can end any distance away, so the target itself is brought into view; a
        // plain step scrolls by one line.
        if (ctrl) EnsureCellVisible(TRUE, column, target);
        else ScrollPanesVert(nChar == VK_UP ? SB_LINEUP : SB_LINEDOWN, 0);
        if (!shift) SetCurrentCell(g.nCurCol, g.nCurRow, FALSE, 1);
    } else if (shift) {
        RefreshAllPanes(FALSE);
    } else {
        SetCurrentCell(column, target, FALSE, 0);
    }
}

// FALSE means that the caret stood at the end of the text or may not move there at all; ColumnMove
// then goes on to the next cell, so an arrow key runs through the text and out of it.
BOOL CQxbbView::CaretStep(BOOL bRight) {
    CQxbbDoc* doc = GetDocument();
    CQxbbData& g = doc->Grid();
    if (doc->IsReadOnly() || IsKeyDown(VK_CONTROL) || g.nSelMode == 2) return FALSE;
    const CString plain = CQxbbDocCore::StripCodes(GetEditedText());
    const int before = g.nCaretPos;
    if (bRight) {
        if (g.nCaretPos < plain.GetLength())
            g.nCaretPos = std::min(plain.GetLength(), g.nCaretPos + CharLengthAt(plain, g.nCaretPos));
    } else if (g.nCaretPos > 0) {
        // nCaretPos can lie past the end of the text, so it is cut to the length before the
        // character in front of it is looked for.
        g.nCaretPos = PreviousCharStart(plain, std::min(g.nCaretPos, plain.GetLength()));
    }
    if (g.nCaretPos == before) return FALSE;
    if (IsKeyDown(VK_SHIFT)) {
        // The anchor was set by PreKeyStep when the selection began; only the end moves. The mode
        // must be 1 before SetCurrentCell, which would otherwise collapse both ends to the caret.
        g.nSelMode = 1;
        g.nTextSelEnd = g.nCaretPos;
    }
    SetCurrentCell(g.nCurCol, g.nCurRow, FALSE, 1);
    return TRUE;
}

void CQxbbView::ColumnMove(UINT nChar) {
    // Only the arrows try the caret first. Tab goes straight to the cell move and, not being
    // VK_LEFT, moves right.
    if (nChar == VK_RIGHT && CaretStep(TRUE)) return;
    if (nChar == VK_LEFT && CaretStep(FALSE)) return;
    CQxbbData& g = GetDocument()->Grid();
    const bool shift = IsKeyDown(VK_SHIFT) || m_bCapture, ctrl = IsKeyDown(VK_CONTROL);
    const int start = shift ? g.rcSel.right : g.nCurCol;
    const int row = shift ? g.rcSel.bottom : g.nCurRow;
    int target = -1;
    if (nChar == VK_LEFT) {
        if (ctrl) {
            for (int c = 0; c < g.nColNum && target < 0; ++c)
                if (ColumnPixels(c) > 0) target = c;
        } else {
            for (int c = start - 1; c >= 0 && target < 0; --c)
                if (ColumnPixels(c) > 0) target = c;
        }
    } else if (ctrl) {
        for (int c = g.nColNum - 1; c >= 0 && target < 0; --c)
            if (ColumnPixels(c) > 0) target = c;
    } else {
        for (int c = start + 1; c < g.nColNum && target < 0; ++c)
            if (ColumnPixels(c) >= 1) target = c;
    }
    if (target < 0) return;
    if (shift) {
        g.nSelMode = 2;
        g.rcSel.right = target;
    }
    const CRect area = GetCellArea(FALSE);
    const CRect cell = GetCellRect(target, row);
    const bool inside = cell.left >= area.left && cell.right <= area.right;
    if (!inside) {
        if (!shift) {
            g.nCurCol = target;
            g.nCurRow = row;
        }
        if (ctrl) EnsureCellVisible(TRUE, target, row);
        else ScrollPanesHorz(nChar == VK_LEFT ? SB_LINEUP : SB_LINEDOWN, 0);
        if (!shift) SetCurrentCell(g.nCurCol, g.nCurRow, FALSE, 1);
    } else if (shift) {
        RefreshAllPanes(FALSE);
    } else {
        SetCurrentCell(target, row, FALSE, 0);
    }
}

void CQxbbView::PageMove(UINT nChar) {
    CQxbbData& g = GetDocument()->Grid();
    // With the pane already at its end, the key changes neither the scroll position nor the
    // current row.
    if (nChar == VK_PRIOR && m_nFirstRow == 0) return;
    if (nChar == VK_NEXT && m_nFirstRow >= g.nRowNum - 1) return;
    const bool shift = IsKeyDown(VK_SHIFT);
    const int start = shift ? g.rcSel.bottom : g.nCurRow;
    // At least 1, so that an area without height still makes a step.
    const int page = std::max<int>(1, GetCellArea(TRUE).Height());
    const int top = GetCellRect(0, start).top;
    int target = start;
    if (nChar == VK_NEXT) {
        // The last row is the answer when the grid ends within the page. With a page of 100 and
        // rows of 20, going down from row 0 gives row 4, the first whose bottom reaches 100 below
        // the start.
        target = g.nRowNum - 1;
        for (int r = start + 1; r < g.nRowNum; ++r)
            if (GetCellRect(0, r).bottom >= top + page) {
                target = r;
                break;
            }
    } else {
        // At least one row up, however tall it is, then on while the row's top lies within a page.
        // With a page of 100 and rows of 20, row 10 leads to row 5. From row 0 the target stays 0
        // and only the pane scrolls.
        target = std::max(0, start - 1);
        for (int r = target - 1; r >= 0; --r) {
            if (GetCellRect(0, r).top < top - page) break;
            target = r;
        }
    }
    if (target != start) {
        if (shift) {
            g.nSelMode = 2;
            g.rcSel.bottom = target;
        } else {
            g.nCurRow = target;
        }
    }
    ScrollPanesVert(nChar == VK_NEXT ? SB_PAGEDOWN : SB_PAGEUP, 0);
    if (!shift) SetCurrentCell(g.nCurCol, g.nCurRow, FALSE, 1);
}

void CQxbbView::HomeEndStep(UINT nChar) {
    CQxbbDoc* doc = GetDocument();
    CQxbbData& g = doc->Grid();
    const bool ctrl = IsKeyDown(VK_CONTROL), shift = IsKeyDown(VK_SHIFT);
    // These are the cases in which CaretStep refuses to move, so the ColumnMove calls below change
    // the cell and not the caret.
    if (doc->IsReadOnly() || ctrl || g.nSelMode == 2) {
        if (ctrl) {
            // RowMove and ColumnMove read Ctrl for themselves, so with it held the two calls go to
            // the first or last row and then column that takes room.
            RowMove(nChar == VK_HOME ? VK_UP : VK_DOWN);
            ColumnMove(nChar == VK_HOME ? VK_LEFT : VK_RIGHT);
        } else {
            ColumnMove(nChar == VK_HOME ? VK_LEFT : VK_RIGHT);
        }
        return;
    }
    if (shift) g.nSelMode = 1;
    if (nChar == VK_HOME) {
        g.nCaretPos = 0;
        g.nEditFirst = 0;
    } else {
        // nEditFirst needs no change here: DrawCurrentCell moves it on when the end of the text
        // does not fit.
        g.nCaretPos = CQxbbDocCore::StripCodes(GetEditedText()).GetLength();
    }
    if (shift) g.nTextSelEnd = g.nCaretPos;
    SetCurrentCell(g.nCurCol, g.nCurRow, FALSE, 1);
}

// ---- typing and deleting ----

void CQxbbView::OnChar(UINT nChar, UINT, UINT) {
    CQxbbDoc* doc = GetDocument();
    if (!HasGrid() || doc->IsReadOnly()) return;
    // Enter, Tab and Backspace also arrive here as control characters; OnKeyDown has dealt with
    // them, so they must not be inserted as text.
    if (nChar < 128 && (nChar < 32 || nChar == 127)) return;
    if (nChar > 255) return;
    m_strPending += static_cast<char>(nChar);
    // The first byte waits in m_strPending for the next call. Bytes B0 and then A1 (hex) go in
    // together at the second, when the length is 2, whatever the value of that byte.
    if (m_strPending.GetLength() == 1 && nChar >= 128) return;  // the first byte of a double-byte character
    CQxbbDocCore& core = doc->m_core;
    CQxbbData& g = core.m_grid;
    // Typing replaces a selected text. This must precede GetEditedText below, or the removed
    // characters would be written back.
    if (g.nSelMode == 1) ClearSelection();
    // Kept before PreKeyStep, which may set nSelMode to 0. With a block of cells selected the
    // typed character is dropped and no cell text changes.
    const int mode = g.nSelMode;
    PreKeyStep(nChar);
    if (mode == 2) {
        m_strPending.Empty();
        return;
    }
    CString text = GetEditedText();
    // Characters typed one after another into the same cell and layer share one undo record, which
    // holds the text from before the first of them.
    const bool sameTyping = !core.m_undo.empty() && core.m_undo.back().kind == CQxbbDocCore::kTyping &&
                            core.m_undo.back().column == g.nCurCol && core.m_undo.back().row == g.nCurRow &&
                            core.m_undo.back().editState == core.m_nEditState;
    if (!sameTyping) {
        // Cells are stored row by row: in a grid of 5 columns, column 1 of row 2 has index 11. The
        // cast comes before the product so that it is not computed in int on 64-bit builds.
        const INT_PTR index = static_cast<INT_PTR>(g.nCurRow) * g.nColNum + g.nCurCol;
        CBbUndoRecord record;
        record.kind = CQxbbDocCore::kTyping;
        // The text array may be shorter than the grid; a cell beyond its end counts as empty.
        record.text = index < g.arCellText.GetSize() ? g.arCellText[index] : CString();
        core.AddUndoRecord(record, TRUE, TRUE, TRUE);
    }
    CQxbbDocCore::InsertAtCaret(text, m_strPending, g.nCaretPos);
    core.SetCellLayer(g.nCurCol, g.nCurRow, text);
    m_strPending.Empty();
    SetCurrentCell(g.nCurCol, g.nCurRow, FALSE, 1);
}

void CQxbbView::DeleteStep(UINT nChar) {
    CQxbbDoc* doc = GetDocument();
    if (doc->IsReadOnly()) return;
    CQxbbDocCore& core = doc->m_core;
    CQxbbData& g = core.m_grid;
    if (g.nSelMode != 0) {
        ClearSelection();
        return;
    }
    const INT_PTR index = static_cast<INT_PTR>(g.nCurRow) * g.nColNum + g.nCurCol;
    if (index >= g.arCellText.GetSize()) return;
    // The whole cell text with all its layers, both for the undo record and for telling whether
    // the deletion changed anything.
    const CString old = g.arCellText[index];
    CString text = GetEditedText();
    const int before = g.nCaretPos;
    int caret = g.nCaretPos;
    CQxbbDocCore::DeleteChars(text, caret, nChar == VK_BACK ? -1 : 1);
    core.SetCellLayer(g.nCurCol, g.nCurRow, text);
    // Backspace at the start or Delete at the end of the text changes nothing and must not leave
    // an empty undo step.
    if (g.arCellText[index] == old) return;
    // The record is added while the grid still holds the caret from before the deletion; the new
    // position is set only afterwards.
    g.nCaretPos = before;
    CBbUndoRecord record;
    record.kind = CQxbbDocCore::kCellText;
    record.text = old;
    core.AddUndoRecord(record, TRUE, TRUE, TRUE);
    g.nCaretPos = caret;
    SetCurrentCell(g.nCurCol, g.nCurRow, FALSE, 1);
}

// ---- the cell text dialog ----

void CQxbbView::OnUpdateEditCellText(CCmdUI* pCmdUI) {
    const CQxbbDoc* doc = GetDocument();
    // HasGrid comes first because it also covers a null document, which the tests after it would
    // dereference.
    pCmdUI->Enable(HasGrid() && !doc->IsReadOnly() && doc->Grid().nSelMode == 0);
}

void CQxbbView::OnEditCellText() {
    CQxbbDoc* doc = GetDocument();
    // The same conditions as in the update handler, tested again because the command can be sent
    // without its menu item having been updated.
    if (!HasGrid() || doc->IsReadOnly() || doc->Grid().nSelMode != 0) return;
    CBbFormulaDlg dlg(doc, this);
    if (dlg.DoModal() != IDOK) return;
    CQxbbDocCore& core = doc->m_core;
    CQxbbData& g = core.m_grid;
    const INT_PTR index = static_cast<INT_PTR>(g.nCurRow) * g.nColNum + g.nCurCol;
    if (index >= g.arCellText.GetSize()) return;
    // The same test as in OnChar: a dialog change right after typing in this cell joins that undo
    // step, whose record already holds the older text.
    const bool sameTyping = !core.m_undo.empty() && core.m_undo.back().kind == CQxbbDocCore::kTyping &&
                            core.m_undo.back().column == g.nCurCol && core.m_undo.back().row == g.nCurRow &&
                            core.m_undo.back().editState == core.m_nEditState;
    if (!sameTyping) {
        CBbUndoRecord record;
        record.kind = CQxbbDocCore::kTyping;
        record.text = g.arCellText[index];
        core.AddUndoRecord(record, TRUE, TRUE, TRUE);
    }
    // The dialog edits the fetch formula: it goes back where it came from.
    CString cell = g.arCellText[index];
    CQxbbDocCore::ReplaceLayer(cell, dlg.m_strFormula, CQxbbDocCore::kFetchFormula);
    // The layer is replaced in a copy of the cell text and the whole is stored back, so the cell's
    // other layers stay with it.
    g.arCellText[index] = cell;
    SetCurrentCell(g.nCurCol, g.nCurRow, FALSE, 1);
}

// ---- help ----

CString CQxbbView::GetHelpKeyword() const {
    // Finds the name around the caret, such as a function name in a formula. In A+SUM(B) with the
    // caret at 4 or at 6, the scan back stops at the plus sign and the scan forward at the
    // bracket, giving SUM.
    const CQxbbDoc* doc = GetDocument();
    if (!HasGrid()) return CString();
    const CQxbbData& g = doc->Grid();
    if (g.nSelMode == 2) return CString();
    CString text = CQxbbDocCore::StripCodes(GetEditedText());
    int at = g.nCaretPos;
    if (g.nSelMode == 1) {
        // The selection may have been made backwards, so its ends are ordered first. Only the
        // selected text is searched, and the caret is made relative to it.
        const int s = std::clamp(std::min(g.nTextSelAnchor, g.nTextSelEnd), 0, text.GetLength());
        const int e = std::clamp(std::max(g.nTextSelAnchor, g.nTextSelEnd), s, text.GetLength());
        text = text.Mid(s, e - s);
        at -= s;
    }
    const int n = text.GetLength();
    at = std::clamp(at, 0, n);
    // Backwards from the caret to the start of the name it stands in.
    int start = -1;
    // The caret may stand behind the last character, hence n - 1; for an empty text the loop does
    // not run at all.
    for (int i = std::min(at, n - 1); i >= 0; --i) {
        const char c = text[i];
        if (c == '#') return "#";
        // An opening bracket is passed over, so that a caret among the arguments finds the name in
        // front of the bracket. The other operators count only when a letter follows.
        if (c != '(' && IsHelpOperator(c) && i + 1 < n && IsHelpLetter(text[i + 1])) {
            start = i + 1;
            break;
        }
    }
    // No operator with a name behind it lies before the caret, so the first letter of the text
    // starts the name. An operator met earlier, as in 12+A with the caret at 0, means there is no
    // keyword.
    if (start < 0) {
        for (int i = 0; i < n; ++i) {
            if (IsHelpOperator(text[i])) return CString();
            if (IsHelpLetter(text[i])) {
                start = i;
                break;
            }
        }
        if (start < 0) return CString();
    }
    CString keyword;
    for (int i = start; i < n; ++i) {
        const char c = text[i];
        if (c == '#') return "#";
        if (IsHelpOperator(c)) break;
        keyword += c;
    }
    return keyword;
}

void CQxbbView::OnHelp() {
    CFrameWnd* frame = GetParentFrame();
    // Without an application object or a main frame this is null, which the test below allows for.
    auto* main = dynamic_cast<CFrameWnd*>(AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr);
    if ((frame && frame->IsInHelpMode()) || (main && main->IsInHelpMode())) {
        WinHelp(0, HELP_CONTEXT);
        return;
    }
    const CString keyword = HasGrid() ? GetHelpKeyword() : CString();
    if (keyword.IsEmpty()) {
        WinHelp(0, HELP_FINDER);
        return;
    }
    // Only the address is handed over, so keyword has to stay alive until the call returns.
    WinHelp(reinterpret_cast<DWORD_PTR>(keyword.GetString()), HELP_KEY);
}

// ---- the toolbar and status refresh ----

void CQxbbView::SetStatusText(int nPane, const CString& text) {
    // The text is silently dropped without a grid, a parent frame or a status bar, so callers need
    // not test for them.
    if (!HasGrid()) return;
    CFrameWnd* frame = GetParentFrame();
    if (!frame) return;
    if (auto* bar = dynamic_cast<CStatusBar*>(frame->GetControlBar(AFX_IDW_STATUS_BAR))) bar->SetPaneText(nPane, text);
}


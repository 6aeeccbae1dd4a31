// The report view's mouse: hit tests over cells and headers, selection by
// clicking and dragging, border drags of widths and heights, the right button
// and the context menu.
#include <QWidget>

#include <algorithm>

#include "core/util/ValueArrays.h"
#include "platform/win/ClientDC.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Cursor.h"
#include "platform/win/DC.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/Menu.h"
#include "platform/win/SplitterWnd.h"
#include "platform/win/StatusBar.h"
#include "report/designer/BbEditCommands.h"
#include "report/designer/ui/QxbbDoc.h"
#include "report/designer/ui/QxbbView.h"
#include "res/ReportViewResources.h"

namespace {

// Both ends count: a border at 120 is grabbed from 117 to 123.
constexpr int kBorderSlack = 3;     // pixels either side of a border that still grab it
constexpr int kDragOvershoot = 100;  // how far off the client area the remembered point may lie
constexpr UINT kCalculate = 43319;

// The mouse handlers test this before they touch a cell, so the hit tests and selection code start
// with at least one column and one row.
BOOL MouseHasGrid(const CQxbbData& g) { return g.nRowNum > 0 && g.nColNum > 0; }

void UseCursor(unsigned id) {
    vxres::InstallReportViewResources();
    SetCursor(AfxLoadCursor(id));
}

// Records the enabling an update handler gives, without a menu or control.
class CEnableProbe : public CCmdUI {
public:
    // A handler that answers without calling Enable leaves this TRUE, so the command then counts
    // as enabled.
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override { m_bEnabled = bOn; }
    void SetCheck(int) override {}
    void SetText(const char*) override {}
};

}  // namespace

void CQxbbView::OnWidgetAttached() {
    CScrollView::OnWidgetAttached();
    // Qt sends move events without a pressed button only when tracking is on; without it
    // OnMouseMove could not change the cursor while the mouse hovers.
    if (QWidget* w = GetWidget()) w->setMouseTracking(true);
}

// ---- hit tests ----

int CQxbbView::HitTestCells(CPoint point, int& column, int& row, CRect& cell) {
    // Left of or above the cells the index stays -1, beyond the other edge it becomes the count.
    // With 5 columns a drag to the left gives -1 and one to the right gives 5. Callers must look
    // at the result before using these as indices.
    column = row = -1;
    cell.SetRectEmpty();
    CQxbbDoc* doc = GetDocument();
    if (!doc) return CBbEditCommands::kHitNone;
    const CQxbbData& g = doc->Grid();
    const CRect area = GetCellArea(FALSE);
    // Cell places are kept in scrolled coordinates, so the client point is moved by the scroll
    // position before it is compared.
    const CPoint p = point + GetScrollPosition();
    const BOOL inside = area.PtInRect(p);
    if (!m_bCapture && !inside) return CBbEditCommands::kHitNone;
    // Past the area's edge (button held) stands the column or row beyond it.
    if (p.x >= area.left) {
        column = g.nColNum;
        if (p.x < area.right) {
            int x = area.left;
            // The walk starts at the first shown column because that one begins at area.left. With
            // area.left 30 and widths 40, 0 and 60 the right edges are 70, 70 and 130: a point at
            // 70 passes the hidden column and gives the third.
            for (int c = std::max(m_nFirstColumn, 0); c < g.nColNum; ++c) {
                x += ColumnPixels(c);
                if (p.x < x) {
                    column = c;
                    break;
                }
            }
        }
    }
    if (p.y >= area.top) {
        row = g.nRowNum;
        if (p.y < area.bottom) {
            int y = area.top;
            for (int r = std::max(m_nFirstRow, 0); r < g.nRowNum; ++r) {
                y += RowPixels(r);
                if (p.y < y) {
                    row = r;
                    break;
                }
            }
        }
    }
    const BOOL inGrid = column >= 0 && row >= 0 && column < g.nColNum && row < g.nRowNum;
    if (!m_bCapture && !inGrid) return CBbEditCommands::kHitNone;
    if (inGrid) cell = GetCellRect(column, row);
    // The current cell is told apart from the others because a click in it places the caret in its
    // text, while a click in another cell moves the current cell.
    if (inGrid && column == g.nCurCol && row == g.nCurRow) {
        SetCursor(AfxLoadStandardCursor(IDC_IBEAM));
        return CBbEditCommands::kHitCurrentCell;
    }
    // Reached with the button held and the point off the cells: there is no hit, but column and
    // row still say on which side the mouse is, and DragSelection passes them on.
    if (!inside) return CBbEditCommands::kHitNone;
    UseCursor(vxres::IDC_REPORT_CELLS);
    return CBbEditCommands::kHitCell;
}

// On a column header or border only column is set, on a row only row; the other stays -1. The
// border drag relies on this and takes m_nHitColumn < 0 to mean a row. The corner gives kHitHeader
// with both at -1.
int CQxbbView::HitTestHeaders(CPoint point, int& column, int& row, CPoint& border) {
    column = row = -1;
    CQxbbDoc* doc = GetDocument();
    if (!doc) return CBbEditCommands::kHitNone;
    const CQxbbData& g = doc->Grid();
    const CPoint scroll = GetScrollPosition();
    const CPoint p = point + scroll;
    const CSize header = GetHeaderSize();
    CRect client;
    GetClientRect(&client);
    client.OffsetRect(scroll);
    // The headers do not scroll away, so in scrolled coordinates their corner starts at the scroll
    // position.
    const CRect corner(scroll.x, scroll.y, scroll.x + header.cx, scroll.y + header.cy);
    if (corner.PtInRect(p)) {
        UseCursor(vxres::IDC_REPORT_CELLS);
        return CBbEditCommands::kHitHeader;
    }
    const auto walk = [&](bool columns) -> int {
        const int count = columns ? g.nColNum : g.nRowNum;
        const int at = columns ? p.x : p.y;
        int edge = columns ? corner.right : corner.bottom;
        for (int i = std::max(columns ? m_nFirstColumn : m_nFirstRow, 0); i < count; ++i) {
            edge += columns ? ColumnPixels(i) : RowPixels(i);
            // The border is tested before the header, since its slack reaches into the cells on
            // both sides. With the corner ending at 30 and widths 40 and 50 the edges are 70 and
            // 120: 68 grabs the border of column 0, 74 is the header of column 1.
            if (at >= edge - kBorderSlack && at <= edge + kBorderSlack) {
                border = columns ? CPoint(edge, 0) : CPoint(0, edge);
                // The distance between mouse and border at the press. DrawDragLine subtracts it,
                // so the line starts on the border itself and does not jump to the mouse.
                m_nGrabOffset = at - edge;
                const int next = columns ? ColumnPixels(i + 1) : RowPixels(i + 1);
                // A hidden neighbour shares this edge, so the two halves of the slack are divided:
                // with the edge at 70, a point at 68 takes the shown column and one at 71 the
                // hidden one after it.
                if (i + 1 < count && next == 0 && at >= edge) {
                    (columns ? column : row) = i + 1;
                    UseCursor(columns ? vxres::IDC_REPORT_HIDDEN_COLUMN : vxres::IDC_REPORT_HIDDEN_ROW);
                    return CBbEditCommands::kHitHiddenBorder;
                }
                (columns ? column : row) = i;
                UseCursor(columns ? vxres::IDC_REPORT_COLUMN_BORDER : vxres::IDC_REPORT_ROW_BORDER);
                return CBbEditCommands::kHitBorder;
            }
            if (at < edge) {
                (columns ? column : row) = i;
                UseCursor(vxres::IDC_REPORT_CELLS);
                return CBbEditCommands::kHitHeader;
            }
        }
        return CBbEditCommands::kHitNone;
    };
    // The corner was dealt with above, so the strip to its right holds the column headers and the
    // strip below it the row headers.
    if (p.x >= corner.right && p.x < client.right && p.y >= corner.top && p.y < corner.bottom) return walk(true);
    if (p.y >= corner.bottom && p.y < client.bottom && p.x >= corner.left && p.x < corner.right) return walk(false);
    return CBbEditCommands::kHitNone;
}

// Gives the caret position in the current cell for a client point by laying out the cell's text.
// The document must exist; the callers have tested it.
int CQxbbView::CaretPositionAt(CPoint point) {
    CQxbbDoc* doc = GetDocument();
    const CQxbbData& g = doc->Grid();
    if (g.nCurCol < 0 || g.nCurRow < 0 || g.nCurCol >= g.nColNum || g.nCurRow >= g.nRowNum) return 0;
    // The edit display shows the edited layer from its first shown position, 3 pixels in.
    CString text = doc->m_core.GetCellLayerWithCodes(g.nCurCol, g.nCurRow, doc->m_core.m_nEditState);
    const CRect cell = GetCellRect(g.nCurCol, g.nCurRow);
    // The x goes in as the distance from the start of the text, and the position is read back from
    // y. Point 50, scroll 100 and cell left 120 give 50 + 100 - 120 - 3 = 27.
    CPoint hit(point.x + GetScrollPosition().x - cell.left - 3, 0);
    CClientDC dc(this);
    LayoutCellText(&dc, g.nCurCol, g.nCurRow, nullptr, nullptr, text, 0, std::max(g.nEditFirst, 0), -1, &hit);
    return std::max(hit.y, 0);
}

// ---- selection ----

// Every click that moves the current cell or its caret goes through SetCurrentCell, so that the
// old cell's frame and caret are put away and the format bar and the status bar follow.
void CQxbbView::ClickSelection(CPoint point, UINT nFlags) {
    CQxbbDoc* doc = GetDocument();
    CQxbbData& g = doc->Grid();
    const BOOL shift = (nFlags & MK_SHIFT) != 0, ctrl = (nFlags & MK_CONTROL) != 0;
    // This and the old cell are read before the command runs, because the command changes the
    // selection mode and the current cell in the grid data itself.
    const BOOL hadRange = g.nSelMode == 2;
    const int kind = m_nHitKind;
    const int oldColumn = g.nCurCol, oldRow = g.nCurRow;
    const BOOL repaint = CBbEditCommands::ClickSelection(doc->m_core, kind, m_nHitColumn, m_nHitRow, shift, ctrl);
    const BOOL moved = g.nCurCol != oldColumn || g.nCurRow != oldRow;
    if (kind == CBbEditCommands::kHitCurrentCell && !hadRange) {
        // The caret goes to the clicked character; with Shift or Ctrl the characters up to it are selected.
        g.nCaretPos = CaretPositionAt(point);
        // A plain click moves the anchor too, which leaves no characters selected. Shift or Ctrl
        // keeps it: with the anchor at 2 and a click at 6, the selection runs from 2 to 6.
        if (!shift && !ctrl) g.nTextSelAnchor = g.nCaretPos;
        g.nTextSelEnd = g.nCaretPos;
        if (g.nSelMode == 1 && g.nTextSelAnchor == g.nTextSelEnd && !shift && !ctrl) g.nSelMode = 0;
        RefreshAllPanes(FALSE);
        SetCurrentCell(g.nCurCol, g.nCurRow, FALSE, 1);
        return;
    }
    if (repaint) {
        // A range dropped by a plain click: the clicked cell is current, its caret at the clicked character.
        if (hadRange && g.nSelMode == 0) {
            // Must come before CaretPositionAt, which lays the text out from this position.
            g.nEditFirst = 0;
            g.nCaretPos = CaretPositionAt(point);
        }
        RefreshAllPanes(FALSE);
        if (moved || g.nSelMode == 0) SetCurrentCell(g.nCurCol, g.nCurRow, FALSE, 1);
        return;
    }
    // A new current cell, taken at the point: the old one's edit display is erased first.
    const int column = g.nCurCol, row = g.nCurRow;
    // The command has already stored the new cell. The old one is put back so that SetCurrentCell
    // still finds it as the current cell and can leave it properly.
    g.nCurCol = oldColumn;
    g.nCurRow = oldRow;
    g.nEditFirst = 0;
    SetCurrentCell(point.x, point.y, TRUE, 0);
    // Where the point leads to another cell than the one the command chose, the command's choice
    // wins.
    if (g.nCurCol != column || g.nCurRow != row) SetCurrentCell(column, row, FALSE, 1);
    // A cell only partly shown is scrolled in, and its caret placed again where the cell now lies.
    const CRect area = GetCellArea(FALSE), cell = GetCellRect(g.nCurCol, g.nCurRow);
    CRect shown;
    // With the area ending at 500, a cell from 460 to 540 is shown only up to 500; the two
    // rectangles differ and the cell is scrolled in.
    if (!shown.IntersectRect(area, cell) || shown != cell) {
        EnsureCellVisible(FALSE);
        SetCurrentCell(g.nCurCol, g.nCurRow, FALSE, 1);
    }
}

// Runs for each mouse move and again on each timer tick with the remembered point, so a selection
// goes on growing while the mouse rests outside the cells.
void CQxbbView::DragSelection(CPoint point) {
    CQxbbDoc* doc = GetDocument();
    if (!doc || !m_bCapture) return;
    if (m_nHitKind == CBbEditCommands::kHitBorder || m_nHitKind == CBbEditCommands::kHitHiddenBorder) return;
    CQxbbData& g = doc->Grid();
    int column = -1, row = -1;
    CRect cell;
    const int kind = HitTestCells(point, column, row, cell);
    int modeBefore = 0;
    const auto action = CBbEditCommands::DragSelection(doc->m_core, kind, column, row,
                                                       m_nHitKind == CBbEditCommands::kHitHeader, m_nHitColumn,
                                                       m_nHitRow, modeBefore);
    CRect reach;
    GetClientRect(&reach);
    reach.InflateRect(kDragOvershoot, kDragOvershoot);
    // For a client area of 800 by 600 the remembered point stays within -100 to 900 across and
    // -100 to 700 down.
    m_lastPoint.x = std::clamp<int>(m_lastPoint.x, reach.left, reach.right);
    m_lastPoint.y = std::clamp<int>(m_lastPoint.y, reach.top, reach.bottom);
    int dc = 0, dr = 0;
    switch (action) {
    case CBbEditCommands::kDragNothing: return;
    case CBbEditCommands::kDragRepaint: RefreshAllPanes(FALSE); return;
    case CBbEditCommands::kDragCaret:
        // Characters are being selected inside the cell where the button went down. That cell is
        // made current again, so that CaretPositionAt measures in it even when the mouse is over
        // another.
        if (m_nHitColumn >= 0 && m_nHitRow >= 0) {
            g.nCurCol = std::min(m_nHitColumn, g.nColNum - 1);
            g.nCurRow = std::min(m_nHitRow, g.nRowNum - 1);
        }
        g.nCaretPos = g.nTextSelEnd = CaretPositionAt(point);
        CBbEditCommands::SettleCaretDrag(doc->m_core, modeBefore);
        RefreshAllPanes(FALSE);
        return;
    // The remembered point is pushed to the far edge, so the next tick again finds it outside the
    // cells and can take another step. The next mouse move replaces it.
    case CBbEditCommands::kDragExtendUp: dr = -1; m_lastPoint.y = reach.top; break;
    case CBbEditCommands::kDragExtendDown: dr = 1; m_lastPoint.y = reach.bottom; break;
    case CBbEditCommands::kDragExtendLeft: dc = -1; m_lastPoint.x = reach.left; break;
    case CBbEditCommands::kDragExtendRight: dc = 1; m_lastPoint.x = reach.right; break;
    }
    // As Shift with an arrow key: the moving corner steps and is scrolled into view.
    g.rcSel.right += dc;
    g.rcSel.bottom += dr;
    CBbEditCommands::ClampSelection(g);
    EnsureCellVisible(TRUE, g.rcSel.right, g.rcSel.bottom);
}

// ---- the buttons and the mouse ----

void CQxbbView::OnLButtonDown(UINT nFlags, CPoint point) {
    CQxbbDoc* doc = GetDocument();
    if (!doc || !MouseHasGrid(doc->Grid())) return;
    if (GetSafeHwnd() && GetFocus() != this) SetFocus();
    doc->m_core.CloseTypingRecord();
    // Must be off before the hit test: with it on, HitTestCells would accept a point in the empty
    // space past the last column or row as a cell.
    m_bCapture = FALSE;
    CRect cell;
    CPoint border;
    int kind = HitTestCells(point, m_nHitColumn, m_nHitRow, cell);
    // Cells come first; the header test sets column and row anew, so nothing of the failed cell
    // test remains in them.
    if (kind == CBbEditCommands::kHitNone) kind = HitTestHeaders(point, m_nHitColumn, m_nHitRow, border);
    m_nHitKind = kind;
    if (kind == CBbEditCommands::kHitNone) return;
    m_lastPoint = point;
    if (kind == CBbEditCommands::kHitBorder || kind == CBbEditCommands::kHitHiddenBorder) TrackBorder(point, 0);
    else ClickSelection(point, nFlags);
    if (GetSafeHwnd()) SetCapture();
    m_bCapture = TRUE;
    // The tick comes every 100 milliseconds. Without a window the id is stored all the same, and
    // OnLButtonUp clears it without a KillTimer.
    m_nTimer = GetSafeHwnd() ? SetTimer(kDragTimer, 100) : kDragTimer;
}

void CQxbbView::OnMouseMove(UINT, CPoint point) {
    CQxbbDoc* doc = GetDocument();
    if (!doc || !MouseHasGrid(doc->Grid())) {
        SetCursor(AfxLoadStandardCursor(IDC_ARROW));
        return;
    }
    m_lastPoint = point;
    if (m_bCapture) {
        if (m_nHitKind == CBbEditCommands::kHitBorder || m_nHitKind == CBbEditCommands::kHitHiddenBorder)
            TrackBorder(point, 1);
        else if (m_nHitKind != CBbEditCommands::kHitNone)
            DragSelection(point);
        return;
    }
    int column = -1, row = -1;
    CRect cell;
    CPoint border;
    // HitTestHeaders writes m_nGrabOffset even when the mouse merely hovers over a border; the
    // value is put back so that it changes only with a press.
    const int grab = m_nGrabOffset;
    if (HitTestCells(point, column, row, cell) == CBbEditCommands::kHitNone &&
        HitTestHeaders(point, column, row, border) == CBbEditCommands::kHitNone)
        SetCursor(AfxLoadStandardCursor(IDC_ARROW));
    m_nGrabOffset = grab;
}

void CQxbbView::OnTimer(UINT_PTR nIDEvent) {
    // A tick that arrives after the button was released finds m_bCapture off and selects nothing.
    if (nIDEvent != kDragTimer || !m_bCapture) {
        CScrollView::OnTimer(nIDEvent);
        return;
    }
    DragSelection(m_lastPoint);
}

void CQxbbView::OnLButtonUp(UINT, CPoint point) {
    CQxbbDoc* doc = GetDocument();
    const BOOL border = m_nHitKind == CBbEditCommands::kHitBorder || m_nHitKind == CBbEditCommands::kHitHiddenBorder;
    // Kept because the flag is cleared next. A release with no press of this view before it must
    // neither apply a size nor refresh the format bar.
    const BOOL held = m_bCapture;
    // The state goes first: releasing the capture reports back here.
    m_bCapture = FALSE;
    if (m_nTimer && GetSafeHwnd()) KillTimer(m_nTimer);
    m_nTimer = 0;
    if (GetSafeHwnd() && GetCapture() == this) ReleaseCapture();
    if (doc && MouseHasGrid(doc->Grid()) && held && border) TrackBorder(point, 2);
    // A selection made with the mouse: the format bar and the status bar show it.
    if (doc && MouseHasGrid(doc->Grid()) && held && !border && doc->Grid().nSelMode > 0) RefreshFormatState();
    m_nHitKind = 0;
}

void CQxbbView::OnCaptureChanged(CWnd* pWnd) {
    CScrollView::OnCaptureChanged(pWnd);
    if (!m_bCapture || pWnd == this) return;
    // Another window took the mouse: the drag ends where it is, no size applied.
    const BOOL border = m_nHitKind == CBbEditCommands::kHitBorder || m_nHitKind == CBbEditCommands::kHitHiddenBorder;
    if (border) {
        // Phase 2 takes the line off the screen. TrackBorder is not used here because it would go
        // on to EndBorderDrag and apply the size.
        for (CQxbbView* pane : BorderPanes()) pane->DrawDragLine(m_lastPoint, 2);
    }
    m_bCapture = FALSE;
    if (m_nTimer && GetSafeHwnd()) KillTimer(m_nTimer);
    m_nTimer = 0;
    m_nHitKind = 0;
}

void CQxbbView::OnRButtonDown(UINT nFlags, CPoint point) {
    CQxbbDoc* doc = GetDocument();
    if (!doc || !MouseHasGrid(doc->Grid())) return;
    // With nothing selected the cell under the mouse becomes current; a range stays for the menu.
    if (CBbEditCommands::RightClickMovesCurrentCell(doc->m_core)) {
        // The right click is played as a plain left click. Shift and Ctrl are removed so that it
        // cannot extend a selection, and the release follows at once, which ends the capture and
        // the timer before a drag can begin.
        const UINT flags = nFlags & ~(MK_RBUTTON | MK_SHIFT | MK_CONTROL);
        OnLButtonDown(flags | MK_LBUTTON, point);
        OnLButtonUp(flags, point);
    }
}

void CQxbbView::OnContextMenu(CWnd*, CPoint point) {
    CQxbbDoc* doc = GetDocument();
    if (!doc || !MouseHasGrid(doc->Grid())) return;
    vxres::InstallReportViewResources();
    CMenu menu;
    if (!menu.LoadMenu(kContextMenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    CEnableProbe calculate;
    calculate.m_nID = kCalculate;
    // When no update handler answers, the command counts as enabled if something handles it at
    // all.
    if (!OnCmdMsg(kCalculate, CN_UPDATE_COMMAND_UI, &calculate)) calculate.m_bEnabled = HasCommandHandler(kCalculate);
    const auto state = CBbEditCommands::ContextMenuState(doc->m_core, IsClipboardFormatAvailable(CF_TEXT),
                                                         calculate.m_bEnabled);
    // Positions count from zero and include separators, so these numbers must follow the order of
    // the menu resource.
    const auto grey = [&](UINT position, BOOL off) {
        popup->EnableMenuItem(position, MF_BYPOSITION | (off ? MF_GRAYED : MF_ENABLED));
    };
    grey(0, state.undoGrey);
    grey(1, state.redoGrey);
    grey(3, state.cutGrey);
    grey(4, state.copyGrey);
    grey(5, state.pasteGrey);
    grey(7, state.calculateGrey);
    popup->EnableMenuItem(CBbEditCommands::kEditText, MF_BYCOMMAND | (state.editTextGrey ? MF_GRAYED : MF_ENABLED));
    // Windows passes -1, -1 when the menu is opened with the keyboard.
    if (point.x == -1 && point.y == -1) {
        // From the keyboard: under the current cell rather than at the screen's corner.
        const CRect cell = GetCellRect(doc->Grid().nCurCol, doc->Grid().nCurRow);
        // Scrolled coordinates become client ones, then screen ones: left 300 and bottom 220 with
        // a scroll of 100, 50 give 200, 170 in the client area.
        point = CPoint(cell.left, cell.bottom) - GetScrollPosition();
        ClientToScreen(&point);
    }
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// ---- border drags ----

std::vector<CQxbbView*> CQxbbView::BorderPanes() const {
    int paneRow = 0, paneColumn = 0, rows = 1, columns = 1;
    GetPanePlace(paneRow, paneColumn, rows, columns);
    const BOOL isRow = m_nHitColumn < 0;
    std::vector<CQxbbView*> panes;
    for (CQxbbView* pane : Panes()) {
        int r = 0, c = 0, rs = 1, cs = 1;
        pane->GetPanePlace(r, c, rs, cs);
        // In a view split two by two, a column border dragged in the upper left pane is also drawn
        // in the lower left one, as both are in pane column 0.
        if (pane == this || (isRow ? r == paneRow : c == paneColumn)) panes.push_back(pane);
    }
    return panes;
}

// Phase 0 is the press, 1 a move and 2 the release. The line is drawn in each pane that shows the
// border, but the size is applied once, by the pane that holds the mouse.
void CQxbbView::TrackBorder(CPoint point, int phase) {
    const std::vector<CQxbbView*> panes = BorderPanes();
    if (phase == 0) {
        // -1 means that no line has been placed yet; EndBorderDrag then changes nothing.
        m_nDragLine = -1;
        m_bDragLineShown = FALSE;
        // Panes that show the same border draw the line with this pane's state.
        for (CQxbbView* pane : panes) {
            if (pane == this) continue;
            // DrawDragLine reads the members of its own pane, so the other panes need the same hit
            // and grab offset before the first draw.
            pane->m_nHitColumn = m_nHitColumn;
            pane->m_nHitRow = m_nHitRow;
            pane->m_nHitKind = m_nHitKind;
            pane->m_nGrabOffset = m_nGrabOffset;
            pane->m_nDragLine = -1;
            pane->m_bDragLineShown = FALSE;
        }
    }
    // Panes of one pane row share their rows, of one pane column their columns: the
    // scrolled position of the line is the same in each.
    const CPoint scrolled = point + GetScrollPosition();
    for (CQxbbView* pane : panes) pane->DrawDragLine(scrolled - pane->GetScrollPosition(), phase);
    // The status bar's first pane follows the size the line stands for.
    CQxbbDoc* doc = GetDocument();
    const BOOL isRow = m_nHitColumn < 0;
    const int index = isRow ? m_nHitRow : m_nHitColumn;
    if (phase == 2 || !doc || m_nDragLine < 0 || index < 0) {
        ShowSizeText(CString());
    } else {
        // The size is the distance from the start of the column or row to the line: a column
        // starting at 120 with the line at 175 stands for 55 pixels.
        const CRect first = GetCellRect(isRow ? 0 : index, isRow ? index : 0);
        ShowSizeText(CBbEditCommands::ResizeStatusText(doc->m_core, isRow, index,
                                                       m_nDragLine - (isRow ? first.top : first.left)));
    }
    if (phase == 2) EndBorderDrag();
}

void CQxbbView::DrawDragLine(CPoint point, int phase) {
    CQxbbDoc* doc = GetDocument();
    if (!doc) return;
    const BOOL isRow = m_nHitColumn < 0;
    const CPoint scroll = GetScrollPosition();
    const CPoint p = point + scroll;
    // With a border at 120 grabbed at 122 the offset is 2, so moving the mouse to 150 puts the
    // line at 148.
    const int position = (isRow ? p.y : p.x) - m_nGrabOffset;
    const CRect area = GetCellArea(FALSE);
    CRect client;
    GetClientRect(&client);
    // Inverting the same strip twice restores the pixels, so no background is saved. Each line
    // drawn must therefore be inverted once more at the same place, which m_bDragLineShown and
    // m_nDragLine keep track of.
    const auto invert = [&](int at) {
        if (!GetSafeHwnd()) return;
        CClientDC dc(this);
        const CRect line = isRow ? CRect(client.left, at - scroll.y, client.right, at - scroll.y + 1)
                                 : CRect(at - scroll.x, client.top, at - scroll.x + 1, client.bottom);
        dc.InvertRect(&line);
    };
    const BOOL outside = isRow ? position < area.top || position >= area.bottom
                               : position < area.left || position >= area.right;
    // While the mouse is off the cell area the line stays at its last place. The release goes on
    // regardless, so that the line is still taken off.
    if (phase != 2 && outside) return;
    if (m_bDragLineShown) invert(m_nDragLine);
    m_bDragLineShown = FALSE;
    if (!outside) m_nDragLine = position;  // the end takes the release point when it lies inside
    if (phase != 2) {
        invert(m_nDragLine);
        m_bDragLineShown = TRUE;
    }
}

void CQxbbView::EndBorderDrag() {
    CQxbbDoc* doc = GetDocument();
    if (!doc || m_nDragLine < 0) return;
    const BOOL isRow = m_nHitColumn < 0;
    const int index = isRow ? m_nHitRow : m_nHitColumn;
    if (index < 0) return;
    const CRect first = GetCellRect(isRow ? 0 : index, isRow ? index : 0);
    const int distance = m_nDragLine - (isRow ? first.top : first.left);
    m_nDragLine = -1;
    // When the command reports no change, the panes are left as they are.
    if (!CBbEditCommands::EndBorderDrag(doc->m_core, isRow, index, distance)) return;
    RefreshAllPanes(TRUE);
    // The new size moves the cells behind it, so the current cell may have left the shown area.
    EnsureCellVisible(FALSE);
}

void CQxbbView::ShowSizeText(const CString& text) {
    // Stored before the frame is looked up, so the text is kept even where there is no frame or
    // status bar to show it.
    m_strSizeText = text;
    CFrameWnd* frame = GetParentFrame();
    if (!frame) return;
    if (CStatusBar* bar = frame->GetMessageBar()) bar->SetPaneText(0, text);
}

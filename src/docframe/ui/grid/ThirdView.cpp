// The third grid layer: window creation, initial update, layout from the
// template, odd or even pages, keys, double click, the context menu and the
// nearest-value fill.
#include "docframe/ui/grid/ThirdView.h"

#include <QWidget>

#include "docframe/ui/grid/GridText.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DC.h"
#include "platform/win/Menu.h"
#include "platform/win/PrintInfo.h"
#include "res/ModuleIds.h"
#include "res/ResourceIds.h"

using vx::grid::Eq;

namespace {
constexpr UINT kContextClipboardText = 1;  // CF_TEXT
}  // namespace

// The framework creates the view through its runtime class, which needs the default constructor to
// stay.
IMPLEMENT_DYNCREATE(CThirdView, CSecondView)

BEGIN_MESSAGE_MAP(CThirdView, CSecondView)
    ON_COMMAND(CThirdView::ID_PRINT_ODD_PAGES, OnPrintOddPages)
    ON_COMMAND(CThirdView::ID_PRINT_EVEN_PAGES, OnPrintEvenPages)
    ON_COMMAND(ID_FILE_PRINT, OnPrintAndRepaint)
    ON_COMMAND(CThirdView::ID_ACTIVATE_CELL, OnActivateCell)
    ON_COMMAND(vxres::ID_TEXT_IMPORT, ImportTextFile)
    ON_COMMAND(vxres::ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_UPDATE_COMMAND_UI(vxres::ID_TEXT_IMPORT, OnUpdateTextImport)
    ON_UPDATE_COMMAND_UI(vxres::ID_FILE_SAVE_AS, OnUpdateFileSaveAs)
END_MESSAGE_MAP()

CThirdView::CThirdView() = default;
CThirdView::~CThirdView() = default;

// ---------------- the framework ----------------

BOOL CThirdView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    // The flags are set before the window exists because creating it can already bring size
    // messages, and OnSize reads m_bInitialUpdateDone to choose its path.
    m_bEnterMovesDown = 0;
    m_bPrintDirect = 0;
    m_bInitialUpdateDone = 0;
    // The grid engine's creation would build the view state here (note 1).
    if (!CScrollView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext)) return FALSE;
    // Qt reports mouse moves without a pressed button only when tracking is on.
    if (QWidget* w = GetWidget()) w->setMouseTracking(true);
    return TRUE;
}

void CThirdView::OnInitialUpdate() {
    // CScrollView is called directly, so the update of the grid layer between is skipped and its
    // steps are done here. The flag is set before the view state is built, and from then on OnSize
    // uses the grid's handling. The standard menu items come first, so that items a derived view
    // appends follow them.
    CScrollView::OnInitialUpdate();
    m_nOddEven = 0;
    m_bInitialUpdateDone = 1;
    InitViewState();
    UpdateScrollSizes(TRUE);
    CompleteContextMenu();
    AddContextMenuItems(m_pContextMenu.GetSubMenu(0));
}

void CThirdView::CompleteContextMenu() {
    CMenu* popup = m_pContextMenu.GetSubMenu(0);
    if (!popup) return;
    // The first three entries go in front of what the menu resource holds and the others behind
    // it. The method must run once per menu, since a second call would insert everything again.
    popup->InsertMenu(0, MF_BYPOSITION | MF_STRING, ID_PRINT_ODD_PAGES, "打印奇数页");
    popup->InsertMenu(1, MF_BYPOSITION | MF_STRING, ID_PRINT_EVEN_PAGES, "打印偶数页");
    popup->InsertMenu(2, MF_BYPOSITION | MF_SEPARATOR);
    // The text after the tab is only a label; the keys themselves are handled in OnKeyDown, so a
    // change to one needs a change to the other.
    popup->AppendMenu(MF_STRING, vxres::ID_PASTE_OVER_CELLS, "在多个单元格内粘贴(&B)\tCtrl+B");
    popup->AppendMenu(MF_STRING, vxres::ID_PASTE_DOWN_COLUMN, "将此单元格内容在整栏粘贴\tCtrl+L");
    popup->AppendMenu(MF_STRING, vxres::ID_INSERT_LINE_BEFORE, "在当前行处加一空行\tShift+Enter");
    popup->AppendMenu(MF_STRING, vxres::ID_INSERT_LINE_AFTER, "在当前行后加一空行\tCtrl+Enter");
    popup->AppendMenu(MF_STRING, vxres::ID_DELETE, "删除(D)\tDelete");
    popup->AppendMenu(MF_STRING, ID_EDIT_SELECT_ALL, "全选(&L)\tCtrl+A");
    popup->AppendMenu(MF_SEPARATOR);
    popup->AppendMenu(MF_STRING, ID_EDIT_FIND, "查找(&F)...\tCtrl+F");
    popup->AppendMenu(MF_STRING, ID_EDIT_REPEAT, "查找下一个(&I)\tF3");
    popup->AppendMenu(MF_STRING, vxres::ID_EDIT_REPLACE, "替换(&E)\tCtrl+H");
}

void CThirdView::InitViewState() { CSecondView::InitViewState(); }

void CThirdView::InitLayout() {
    CFormTemplate* form = GetTemplate();
    // GetTemplate gives null by default, and then the layout stays as it is.
    if (!form) return;
    m_bTemplateLoaded = 1;
    m_bFullColumnLines = 0;
    // The view works on its own copy of the template. With nTopNum below 1 the copy is kept, but
    // no lines are laid out.
    m_template = *form;
    if (m_template.nTopNum < 1) return;
    m_nFlag = m_template.nFlag;
    m_printFormat.m_strFieldMode.Format("%d", m_template.nForm);
    // The line counts must be set before the items, because SetLineItems refuses a line beyond the
    // head or foot count.
    SetLineCounts(m_nRows, m_template.nTopNum, m_nTotalRows, m_template.GetLineCount(0, 1),
                  m_template.GetLineCount(1, 1));
    // The system fields become the items of their lines, foot lines first.
    for (int foot = 1; foot >= 0; --foot) {
        const int lines = foot ? m_nFootLines : m_nHeadLines;
        for (int line = 0; line < lines; ++line) {
            CFormLineItemArray items;
            for (int i = 0; i < m_template.headNotes.GetSize(); ++i) {
                const CFormHeadNote& field = m_template.headNotes[i];
                // Both flags are compared as truth values, so any nonzero bIsTail counts as a foot
                // field.
                if (!field.bIsSystem || (field.bIsTail != 0) != (foot != 0) || field.nRow != line) continue;
                CFormLineItem item;
                // One number holds two values: the last two digits are the position and the
                // hundreds are the width. 1250 gives position 50 * 10 = 500 and width 12.
                item.nPosition = (field.nColPecent % 100) * 10;
                item.nWidth = field.nColPecent / 100;
                items.Add(item);
            }
            // A line without system fields is not touched and keeps the items it had.
            if (items.GetSize() > 0) SetLineItems(foot ? "TAIL" : "HEAD", line, items);
        }
    }
}

// ---------------- list forms of the setters ----------------

void CThirdView::SetColumnWidths(CArray<int, int>& widths) {
    const int n = static_cast<int>(widths.GetSize());
    // An empty list changes nothing.
    if (n < 1) return;
    SetColumnWidthArray(n, widths.GetData(), n);
}

void CThirdView::SetLineItems(LPCTSTR region, int line, const CFormLineItemArray& items) {
    const bool head = Eq(region, "HEAD");
    // FOOT and TAIL both mean the foot lists; any other region besides HEAD is ignored.
    if (!head && !Eq(region, "FOOT") && !Eq(region, "TAIL")) return;
    const int lines = head ? m_nHeadLines : m_nFootLines;
    const int n = static_cast<int>(items.GetSize());
    if (line < 0 || n < 1 || line >= lines) return;
    CArray<int, int>& counts = head ? m_headItemCounts : m_footItemCounts;
    auto& lists = head ? m_headItems : m_footItems;
    // This method never makes the arrays longer: the line must already have an entry in both the
    // counts and the lists.
    if (line >= counts.GetSize() || line >= static_cast<int>(lists.size())) return;
    // The count and the list of a line change together, so a reader can use the count as the bound
    // of the list.
    counts[line] = n;
    CFormLineItemArray& target = lists[static_cast<std::size_t>(line)];
    target.SetSize(n);
    for (int i = 0; i < n; ++i) target[i] = items[i];
}

// ---------------- new virtual operations: defaults ----------------

void CThirdView::OutputCellText(int row, CDC* pDC, CString text, CString alignment, LPCTSTR region) {
    DrawCellText(row, pDC, text, alignment, region);
}

void CThirdView::OutputItemText(int line, int item, CDC* pDC, CString text, CString placement, LPCTSTR region,
                                int yOffset) {
    DrawItemText(line, item, pDC, text, placement, region, yOffset);
}

// Called at the end of the initial update with the first popup of the context menu, which is null
// when the menu has none.
void CThirdView::AddContextMenuItems(CMenu*) {}

// Second vote on a menu item: OnContextMenu enables it only if IsContextRuleMet agrees too, so an
// override can grey an item but cannot enable one the rules forbid.
BOOL CThirdView::IsContextCommandEnabled(UINT) { return TRUE; }

void CThirdView::OnUpdateContextCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(IsContextCommandEnabled(pCmdUI->m_nID)); }

CFormTemplate* CThirdView::GetTemplate() { return nullptr; }

// FALSE means the key was not used, and OnKeyDown then passes Enter on to the base class.
BOOL CThirdView::OnEnterKey() { return FALSE; }

// Reached by a double click, after the base class has handled it, and by the command
// ID_ACTIVATE_CELL.
void CThirdView::OnActivateCell() {}

// The list is emptied so that a caller reusing it does not keep old texts.
void CThirdView::GetTotalLineTexts(CStringArray& texts) { texts.RemoveAll(); }

// The default leaves the given text unchanged, so an override need only handle the cells it wants
// to export differently.
void CThirdView::GetExportCellText(int, int, CString&) {}

// ---------------- odd or even pages ----------------

UINT CThirdView::MapOddEvenPage(int mode, UINT minPage, UINT maxPage, UINT fromPage, UINT toPage, UINT curPage) {
    // Turns the running page counter into the page to print, or 0 when the range is used up. Mode
    // 1 takes odd pages and mode 2 even ones. For mode 1 and pages 2 to 9 the counters 2, 3, 4 and
    // 5 give pages 3, 5, 7 and 9; counter 6 would give 11, which is past the end, so the result is
    // 0.
    auto clamp = [&](UINT page) { return page < minPage ? minPage : page > maxPage ? maxPage : page; };
    const long long to = clamp(toPage);
    const long long from = clamp(fromPage);
    // A last page below the first one means printing backwards, so both the shift to the right
    // parity and the end test change direction.
    const long long d = to < from ? -1 : 1;
    // The end is exclusive, one step behind the last page. 0xFFFF, which MFC uses for an open
    // range, is not stepped past.
    const long long end = to == 0xFFFF ? 0xFFFF : to + d;
    long long first = from;
    const bool odd = (first % 2) != 0;
    if ((mode == 1 && !odd) || (mode == 2 && odd)) first += d;
    const long long p = first + 2 * (static_cast<long long>(curPage) - from);
    if (d > 0 ? p >= end : p <= end) return 0;
    return p < 1 ? 0 : static_cast<UINT>(p);
}

void CThirdView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    // Screen drawing and ordinary printing take the base path; only the odd or even modes need the
    // mapping below.
    if (!pDC || !pDC->IsPrinting() || m_nOddEven == 0 || !pInfo) {
        CSecondView::OnPrepareDC(pDC, pInfo);
        return;
    }
    CScrollView::OnPrepareDC(pDC, pInfo);
    // The base call may already have ended the job, and that answer must stand.
    if (!pInfo->m_bContinuePrinting) return;
    const UINT page = MapOddEvenPage(m_nOddEven, pInfo->GetMinPage(), pInfo->GetMaxPage(), pInfo->GetFromPage(),
                                     pInfo->GetToPage(), pInfo->m_nCurPage);
    if (page == 0) {
        // Page 0 from the mapping ends the print loop, so no blank pages follow the last odd or
        // even one.
        pInfo->m_bContinuePrinting = FALSE;
        return;
    }
    pDC->SetViewportOrg(0, GetLinesPerPage(1) * (1 - static_cast<int>(page)));
}

// Choosing the same item again switches back to all pages, and choosing the other replaces it, so
// the two modes are never on together.
void CThirdView::OnPrintOddPages() { m_nOddEven = m_nOddEven == 1 ? 0 : 1; }

void CThirdView::OnPrintEvenPages() { m_nOddEven = m_nOddEven == 2 ? 0 : 2; }

void CThirdView::OnPrintAndRepaint() {
    OnFilePrint();
    // Printing can leave the layout caches filled with printer values. The forced repaint prepares
    // them for the screen again at once.
    Invalidate(TRUE);
    UpdateWindow();
}

// ---------------- messages ----------------

void CThirdView::OnSize(UINT nType, int cx, int cy) {
    // Until the initial update has built the view state, the grid's size handling has nothing to
    // work on, so only the scroll view sees the message.
    if (m_bInitialUpdateDone) CSecondView::OnSize(nType, cx, cy);
    else CScrollView::OnSize(nType, cx, cy);
}

void CThirdView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    CSecondView::OnLButtonDblClk(nFlags, point);
    OnActivateCell();
}

// The command takes the same route as a menu choice, and SendMessage returns only after its
// handler has run.
void CThirdView::SendCommand(UINT nID) { SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0); }

namespace {
// Collects what the update handlers say of one command, touching no menu.
class CEnabledState : public CCmdUI {
public:
    // Starts as TRUE so that a command no update handler speaks about counts as enabled.
    BOOL enabled = TRUE;
    void Enable(BOOL bOn) override { enabled = bOn; }
    void SetCheck(int) override {}
    void SetText(const char*) override {}
};
}  // namespace

// A key shown beside a menu item does what the item does, no more: a command the
// view or a module greys in the menu is not sent by its key either.
void CThirdView::SendCommandIfEnabled(UINT nID) {
    CEnabledState state;
    state.m_nID = nID;
    // FALSE tells DoUpdate not to disable a command that lacks a handler; without it such a
    // command could never be sent by key.
    state.DoUpdate(this, FALSE);
    if (state.enabled) SendCommand(nID);
}

void CThirdView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The high bit of GetKeyState is set while the key is down; the low bit is only the toggle
    // state.
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    // The combinations are exact: Ctrl+Shift+V matches none of them and goes to the base class.
    const bool none = !shift && !ctrl && !alt;
    const bool onlyShift = shift && !ctrl && !alt;
    const bool onlyCtrl = ctrl && !shift && !alt;
    // Outside edit mode no key is taken here, and the base class gets them all.
    if (m_bEditMode) {
        if (nChar == VK_RETURN && none) {
            // If OnEnterKey returns FALSE, the other branches are skipped and the key reaches the
            // base class at the end.
            if (OnEnterKey()) return;
        } else if (nChar == VK_RETURN && (onlyShift || onlyCtrl)) {
            SendCommandIfEnabled(onlyShift ? vxres::ID_INSERT_LINE_BEFORE : vxres::ID_INSERT_LINE_AFTER);
            return;
        } else if ((nChar == 'B' || nChar == 'L') && onlyCtrl) {
            SendCommandIfEnabled(nChar == 'B' ? vxres::ID_PASTE_OVER_CELLS : vxres::ID_PASTE_DOWN_COLUMN);
            return;
        } else if (nChar == VK_DELETE && none) {
            SendCommand(vxres::ID_DELETE);
            return;
        } else if (nChar == VK_F3 && none) {
            SendCommand(ID_EDIT_REPEAT);
            return;
        } else if (nChar == VK_INSERT && onlyShift) {
            PasteClipboard();
            return;
        } else if (nChar == VK_DELETE && onlyShift) {
            CutSelection();
            return;
        } else if ((nChar == VK_INSERT || nChar == 'C') && onlyCtrl) {
            CopySelection();
            return;
        } else if (onlyCtrl) {
            // B, L and C with Ctrl are caught by the branches above, so this switch sees only the
            // remaining letters. Those it does not know fall through to the base class.
            switch (nChar) {
            case 'A': SendCommand(ID_EDIT_SELECT_ALL); return;
            case 'F': SendCommand(ID_EDIT_FIND); return;
            case 'H': SendCommand(vxres::ID_EDIT_REPLACE); return;
            case 'V': PasteClipboard(); return;
            case 'X': CutSelection(); return;
            case 'Y': SendCommand(vxres::ID_EDIT_REDO); return;
            case 'Z': SendCommand(vxres::ID_EDIT_UNDO); return;
            default: break;
            }
        }
    }
    CSecondView::OnKeyDown(nChar, nRepCnt, nFlags);
}

// ---------------- context menu ----------------

BOOL CThirdView::IsContextRuleMet(UINT nID) {
    const bool sameRegion = Eq(m_szAnchorRegion, m_szCurRegion);
    // Two ends in different regions do not count as a selection. Within one cell a difference in
    // caret position is enough.
    const bool selection = sameRegion && (m_nAnchorRow != m_nCurRow || m_nAnchorCol != m_nCurCol ||
                                          m_nAnchorPos != m_nCaretPos);
    const bool edit = m_bEditMode != 0;
    const bool body = Eq(m_szCurRegion, "TEXT");
    // Kept as a function so that the clipboard is asked only when the conditions before it hold.
    auto clipboard = [] { return IsClipboardFormatAvailable(kContextClipboardText) != FALSE; };
    switch (nID) {
    case ID_EDIT_COPY: return selection;
    case ID_EDIT_CUT: return edit && selection;
    case ID_EDIT_PASTE: return edit && clipboard();
    case ID_EDIT_REPEAT: return !m_strFind.IsEmpty();
    case vxres::ID_EDIT_REPLACE: return edit && body;
    case vxres::ID_INSERT_LINE_BEFORE:
    case vxres::ID_INSERT_LINE_AFTER: return CanEdit() && edit && body;
    case vxres::ID_DELETE: return edit && sameRegion;
    case vxres::ID_PASTE_OVER_CELLS: return edit && sameRegion && clipboard();
    // Pasting down the column needs at least one other row to fill.
    case vxres::ID_PASTE_DOWN_COLUMN: return edit && body && m_nRows > 1;
    // Items without a rule here, such as those a derived view adds, pass and are left to
    // IsContextCommandEnabled.
    default: return TRUE;
    }
}

void CThirdView::OnContextMenu(CWnd* pWnd, CPoint point) {
    CSecondView::OnContextMenu(pWnd, point);
    CMenu* popup = m_pContextMenu.GetSubMenu(0);
    if (!popup) return;
    // The marks are set each time the menu opens, because the print commands change only
    // m_nOddEven and not the menu.
    popup->CheckMenuItem(ID_PRINT_ODD_PAGES, MF_BYCOMMAND | (m_nOddEven == 1 ? MF_CHECKED : MF_UNCHECKED));
    popup->CheckMenuItem(ID_PRINT_EVEN_PAGES, MF_BYCOMMAND | (m_nOddEven == 2 ? MF_CHECKED : MF_UNCHECKED));
    const int count = static_cast<int>(popup->GetMenuItemCount());
    for (int i = 0; i < count; ++i) {
        const UINT id = popup->GetMenuItemID(i);
        // A separator has the id 0 and a submenu -1; neither is a command that could be greyed.
        if (id == 0 || id == static_cast<UINT>(-1)) continue;
        const bool enabled = IsContextRuleMet(id) && IsContextCommandEnabled(id);
        // The loop index is used as the position, so two items with the same id would each get
        // their own state.
        popup->EnableMenuItem(static_cast<UINT>(i), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    }
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// ---------------- the nearest value of the column ----------------

int CThirdView::CopyNearestValue() {
    // Fills the current empty cell from the nearest filled one in its column. The result is 0 on
    // every path, so it does not tell whether a value was copied.
    if (!m_bEditMode || !Eq(m_szCurRegion, "TEXT")) return 0;
    const int row = m_nCurRow, column = m_nCurCol;
    if (row < 0 || row >= m_nRows || column < 0 || column >= m_nCols) return 0;
    if (!IsCellEditable(row, column, "TEXT")) return 0;
    auto textAt = [this, column](int r) {
        CString text, type;
        int width = 0, decimals = 0;
        GetCell(r, column, "TEXT", text, type, width, decimals, 0);
        return text;
    };
    // A cell that already holds text is never overwritten.
    if (!textAt(row).IsEmpty()) return 0;
    CString found;
    // Rows above win over rows below at any distance: for row 5 with values in rows 1 and 6, the
    // one from row 1 is taken. The search below runs only if nothing was found above.
    for (int r = row - 1; r >= 0 && found.IsEmpty(); --r) found = textAt(r);
    for (int r = row + 1; r < m_nRows && found.IsEmpty(); ++r) found = textAt(r);
    if (found.IsEmpty()) return 0;
    SetCell(row, column, "TEXT", found);
    // The notices follow the store, so a handler that reads the cell finds the new value. The
    // caret is then put at the start of the same cell.
    OnCellChanged(found, row, column, "TEXT");
    OnCellEntered(row, column, "TEXT");
    MoveCurrentCell(row, column, 0, "TEXT", 0, 0, 1);
    m_bModified = 1;
    return 0;
}

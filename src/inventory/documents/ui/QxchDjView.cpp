/*
 * Runs the entry page of an inventory document as one pane, or as two panes of a splitter over the
 * same document, the lower one showing costs. Both panes read and write the rows and mark strings
 * held by the document; the lower one takes its price and amount from the extra cells behind the
 * shown columns. A changed cell goes through OnCellChanged, which picks the rule by field code,
 * works out the dependent cells and then brings the other pane into step. Costing and stock checks
 * read the header object, so UpdateHeadFootFields(0) must run first to take in what stands in the
 * head fields. Pickers feed their choice back through the same rules as typing.
 */
#include "inventory/documents/ui/QxchDjView.h"

#include <cmath>
#include <cstdio>

#include "app/QxWinApp.h"
#include "core/db/DbQueries.h"
#include "core/util/MoneyWords.h"
#include "core/util/NumberFormat.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "docframe/ui/grid/GridText.h"
#include "inventory/catalogue/ChSubt.h"
#include "inventory/catalogue/GdLibRecord.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/catalogue/ZwChRecord.h"
#include "inventory/costing/IssueCosting.h"
#include "inventory/costing/StockHistory.h"
#include "inventory/documents/GdDirRecord.h"
#include "inventory/documents/ui/ChDocumentPrompts.h"
#include "inventory/documents/ui/QxchDjDoc.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "platform/dao/SqlText.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DC.h"
#include "platform/win/Font.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "platform/win/SplitterWnd.h"
#include "platform/win/System.h"
#include "platform/win/WinDefs.h"

using vx::grid::Eq;

namespace {

// Tolerance for treating a double as zero, mostly before a division: at a discount of 100 percent
// the divisor 1 - D/100 is 0, and an exact comparison could miss it after rounding.
constexpr double kTiny = 1e-7;
constexpr int kDetailLedgerType = 152;

// A number for a cell: at most the decimals, trailing zeros dropped, zero empty, no separators.
CString NumberText(double value, int maxDecimals, int minDecimals = 0) {
    CString text = FormatNumber(value, 0, minDecimals, maxDecimals, false);
    text.Remove(',');
    text.Trim();
    return text;
}

// Kinds 1 to 4 go through the stock check and the unit costing of issues; a purchase (0) and gains
// and losses (5) return from both at once.
bool IsIssueKind(int kind) { return kind >= 1 && kind <= 4; }
// Sales and internal transfers carry two prices per row, the one agreed with the receiver in the
// shown cell and the cost in an extra cell. The other kinds have one price, so their shown amount
// is the cost itself.
bool HasCostWindow(int kind) { return kind == 1 || kind == 2; }

// Without an application object the right counts as missing, so the commands that depend on it
// stay disabled.
bool HasAppRight(const char* code) {
    CQxWinApp* app = GetTheApp();
    return app && app->HasRight(code);
}

}  // namespace

IMPLEMENT_DYNCREATE(CQxchDjView, CForthView)

BEGIN_MESSAGE_MAP(CQxchDjView, CForthView)
    ON_COMMAND(kCmdFirstFreeNumber, OnFirstFreeNumber)
    ON_UPDATE_COMMAND_UI(kCmdFirstFreeNumber, OnUpdateCommand)
    ON_COMMAND(kCmdLargestNumber, OnLargestNumber)
    ON_UPDATE_COMMAND_UI(kCmdLargestNumber, OnUpdateCommand)
    ON_COMMAND(kCmdAccounts, OnAccountPicker)
    ON_UPDATE_COMMAND_UI(kCmdAccounts, OnUpdateCommand)
    ON_COMMAND(kCmdWarehouses, OnWarehousePicker)
    ON_UPDATE_COMMAND_UI(kCmdWarehouses, OnUpdateCommand)
    ON_COMMAND(kCmdGoods, OnGoodsPicker)
    ON_UPDATE_COMMAND_UI(kCmdGoods, OnUpdateCommand)
    ON_COMMAND(kCmdDetailLedger, OnDetailLedger)
    ON_UPDATE_COMMAND_UI(kCmdDetailLedger, OnUpdateCommand)
    ON_COMMAND(kCmdStockOnHand, OnStockOnHand)
    ON_UPDATE_COMMAND_UI(kCmdStockOnHand, OnUpdateCommand)
    ON_COMMAND(kCmdCostWindow, OnCostWindow)
    ON_UPDATE_COMMAND_UI(kCmdCostWindow, OnUpdateCostWindow)
    ON_COMMAND(kCmdPrevious, OnPreviousDocument)
    ON_UPDATE_COMMAND_UI(kCmdPrevious, OnUpdateCommand)
    ON_COMMAND(kCmdNext, OnNextDocument)
    ON_UPDATE_COMMAND_UI(kCmdNext, OnUpdateCommand)
    ON_COMMAND(CForthView::kReloadCommand, OnReloadDocument)
END_MESSAGE_MAP()

CQxchDjView::CQxchDjView() = default;
CQxchDjView::~CQxchDjView() = default;

// Null when the view has no document or one of another class, which is why the methods here test
// the result before they use it.
CQxchDjDoc* CQxchDjView::GetDjDoc() const { return dynamic_cast<CQxchDjDoc*>(GetDocument()); }

bool CQxchDjView::IsCostPane() const {
    // The cost pane is told by its place, second row and first column of the splitter. A view
    // whose parent is no splitter is therefore an ordinary pane.
    auto* splitter = dynamic_cast<CSplitterWnd*>(GetParent());
    return splitter && splitter->GetPane(1, 0) == this;
}

bool CQxchDjView::ShowsGrid() const {
    // The upper pane has its grid in every case. The cost pane has one only for a kind with costs
    // of its own and while the document's flag is on; otherwise OnDraw paints it as a plain banner
    // and InitLayout disables it.
    if (!IsCostPane()) return true;
    const CQxchDjDoc* doc = GetDjDoc();
    return doc && HasCostWindow(doc->m_nKind) && doc->m_bCostWindow;
}

CQxchDjView* CQxchDjView::OtherPane() const {
    // Null for a view outside a splitter, so callers must be ready to work with one pane alone.
    auto* splitter = dynamic_cast<CSplitterWnd*>(GetParent());
    if (!splitter) return nullptr;
    return dynamic_cast<CQxchDjView*>(splitter->GetPane(IsCostPane() ? 0 : 1, 0));
}

// ---------------- columns, cells, marks ----------------

int CQxchDjView::FieldCode(int column) const {
    // Goes from the shown column to the template column through colIndex, and keeps the last two
    // digits of its type: 114 gives 14, while 100, a text composed from the goods, gives 0. A
    // column out of range gives -1, which matches none of the rules.
    const CQxchDjDoc* doc = GetDjDoc();
    if (!doc || column < 0 || column >= doc->colIndex.GetSize()) return -1;
    const int t = doc->colIndex[column];
    if (t < 0 || t >= doc->formTemplate.formulas.GetSize()) return -1;
    return doc->formTemplate.formulas[t].nType % 100;
}

int CQxchDjView::ColumnOf(int field) const {
    // Gives -1 when the layout does not show the field. CellText and PutCell accept that and read
    // empty or do nothing, but SetFlag and direct cell access depend on the caller's test.
    const CQxchDjDoc* doc = GetDjDoc();
    return doc ? doc->FindColumnOfField(field) : -1;
}

bool CQxchDjView::IsFieldItem(int line, int item, LPCTSTR region, const CString& prompt) const {
    // Looks up where the layout has put the field and compares the position, so the head rules
    // hold wherever the template places it. The foot is told from the head by the flag that comes
    // back with the position.
    const CQxchDjDoc* doc = GetDjDoc();
    if (!doc || Eq(region, "TEXT")) return false;
    int l = 0, i = 0, foot = 0;
    if (!doc->FindHeadFootField(prompt, l, i, foot)) return false;
    return l == line && i == item && (foot ? Eq(region, "FOOT") : Eq(region, "HEAD"));
}

CString CQxchDjView::CounterpartyPrompt() const {
    const CQxchDjDoc* doc = GetDjDoc();
    // Warehouse moves and gains and losses have no counterparty. The empty prompt makes
    // IsCounterpartyItem false everywhere on their pages, which switches off the account rules.
    if (!doc || doc->m_nKind > 3) return CString();
    return doc->m_nKind == 0 ? "供货方名称" : "收货方名称";
}

bool CQxchDjView::IsWorkedIn() {
    // Both panes can have the same head field as their current cell. This decides which of them
    // shows the code for editing, while the other shows the name; a single pane is always the one
    // worked in.
    CQxchDjView* other = OtherPane();
    if (!other) return true;
    // The focus first: as a pane takes it, the frame still names the other one active.
    const CWnd* focus = CWnd::GetFocus();
    if (focus && (focus == this || IsChild(focus))) return true;
    if (focus && (focus == other || other->IsChild(focus))) return false;
    // The focus elsewhere (a list chosen from is open): the frame's active pane; without one
    // (on a real display the window takes its activation back later), the document's own pane.
    CFrameWnd* frame = GetParentFrame();
    CView* active = frame ? frame->GetActiveView() : nullptr;
    if (active) return active == this;
    return !IsCostPane();
}

bool CQxchDjView::IsCounterpartyItem(int line, int item, LPCTSTR region) const {
    const CString prompt = CounterpartyPrompt();
    return !prompt.IsEmpty() && IsFieldItem(line, item, region, prompt);
}

CString CQxchDjView::CellText(int row, int column, bool costPane) {
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc || column < 0 || row < 0 || row >= doc->GetRowCount()) return CString();
    const int code = FieldCode(column);
    const CStringArrayEx& cells = doc->rows[row];
    // In the cost pane fields 14 and 18 come from behind the shown cells: with nColCount 12 the
    // price is cell 13 and the amount cell 14, cell 12 being the goods name. The pane is an
    // argument and not asked from the window, because the upper pane also reads costs. A row too
    // short for the cell reads as empty.
    if (costPane && (code == 14 || code == 18)) {
        const int hidden = doc->nColCount + (code == 14 ? 1 : 2);
        return hidden < cells.GetSize() ? CString(cells[hidden]) : CString();
    }
    return column < cells.GetSize() ? CString(cells[column]) : CString();
}

void CQxchDjView::PutCell(int row, int column, const CString& text, bool costPane) {
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc || column < 0 || row < 0 || row >= doc->GetRowCount()) return;
    const int code = FieldCode(column);
    CStringArrayEx& cells = doc->rows[row];
    // A cost cell is written straight into the row, so the document has to be told of the change
    // here. Sending it through the base SetCell instead would overwrite the sales price in the
    // same column.
    if (costPane && (code == 14 || code == 18)) {
        const int hidden = doc->nColCount + (code == 14 ? 1 : 2);
        if (hidden < cells.GetSize()) cells[hidden] = text;
        doc->NoteRowChanged(row);
    } else {
        CForthView::SetCell(row, column, "TEXT", text);
    }
    // A pane paints only its own values. When the upper pane writes a cost cell, the caller has to
    // redraw it in the other pane.
    if (costPane == IsCostPane()) RedrawCell(row, column);
}

void CQxchDjView::RedrawCell(int row, int column) {
    // Before the window exists, or while the pane shows its banner, there is no cell to paint.
    // OnPrepareDC is needed since a DC from GetDC knows nothing of the scroll position.
    if (!GetSafeHwnd() || !ShowsGrid()) return;
    if (CDC* dc = GetDC()) {
        OnPrepareDC(dc);
        DrawItem(dc, row, column, "TEXT");
        ReleaseDC(dc);
    }
}

void CQxchDjView::RedrawCurrentCell() {
    if (!GetSafeHwnd() || !ShowsGrid()) return;
    if (CDC* dc = GetDC()) {
        OnPrepareDC(dc);
        DrawItem(dc, m_nCurRow, m_nCurCol, m_szCurRegion);
        DrawCellFrame(m_nCurRow, m_nCurCol, m_szCurRegion, dc, TRUE);
        ReleaseDC(dc);
    }
}

void CQxchDjView::SetFlag(int row, int column, LPCTSTR region, bool invalid) {
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc || row < 0 || column < 0) return;
    // Marks are kept as one string per line with one character per column. Setting column 3 on an
    // empty string pads it to \"0000\" and then makes it \"0001\". A region that is neither body
    // nor head is taken as the foot, and a line beyond the list is ignored.
    CStringArray* lines = Eq(region, "TEXT") ? &doc->rowFlags : Eq(region, "HEAD") ? &doc->headLineFlags
                                                                                   : &doc->footLineFlags;
    if (row >= lines->GetSize()) return;
    CString& flags = (*lines)[row];
    while (flags.GetLength() <= column) flags += '0';
    flags.SetAt(column, invalid ? '1' : '0');
}

bool CQxchDjView::GoodsExists(const CString& code, bool* isGoods) const {
    const CQxchDjDoc* doc = GetDjDoc();
    // The output is cleared before any return, so a caller can read it even when the code is empty
    // or not found. An entry may exist without being goods that can be booked: then the result is
    // true and isGoods false, and both have to be tested.
    if (isGoods) *isGoods = false;
    if (!doc || code.IsEmpty()) return false;
    CChSubt goods;
    goods.KNO() = code;
    if (goods.Load(doc->pDatabase, kQxWhereRecord, false) != 1) return false;
    if (isGoods) *isGoods = goods.ISGOODS() != "0";
    return true;
}

bool CQxchDjView::WarehouseExists(const CString& code) const {
    const CQxchDjDoc* doc = GetDjDoc();
    CGdLibRecord record;
    return doc && !code.IsEmpty() && vx::inventory::ReadWarehouse(code, record, doc->pDatabase);
}

bool CQxchDjView::IsLeafAccount(const CString& code) const {
    const CQxchDjDoc* doc = GetDjDoc();
    // An empty code is no account, yet it is an allowed entry in the counterparty field; callers
    // that accept an empty field test for that themselves.
    if (!doc || code.IsEmpty()) return false;
    CZwSubt account(1);
    account.KNO() = code;
    CString fullName;
    CStringArray codes, names;
    return account.GetFullName(doc->pDatabase, fullName, codes, names) == 1;
}

// ---------------- drawing ----------------

void CQxchDjView::OnDraw(CDC* pDC) {
    // Printing goes to the base class even for a pane without a grid, so the banner appears on the
    // screen only.
    if (!pDC || pDC->IsPrinting() || ShowsGrid()) {
        CForthView::OnDraw(pDC);
        return;
    }
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(client, RGB(192, 192, 192));
    LOGFONT font = GetRegionFont("TOPIC", 0);
    // Enlarges the title font by half. It works for both signs of the height: 20 becomes 30 and
    // -20 becomes -30.
    font.lfHeight += font.lfHeight / 2;
    font.lfUnderline = FALSE;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "楷体_GB2312");
    CFont face;
    face.CreateFontIndirect(&font);
    CFont* old = pDC->SelectObject(&face);
    const CString banner = "欢迎您使用Vexlor软件";
    const CSize size = pDC->GetTextExtent(banner);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetRegionColor("TOPIC"));
    pDC->TextOut((client.Width() - size.cx) / 2, client.Height() / 3, banner);
    // The old font goes back before face is destroyed at the end of the method, because a GDI font
    // must not be deleted while it is selected into a DC.
    pDC->SelectObject(old);
}

void CQxchDjView::OnSetFocus(CWnd* pOldWnd) {
    CForthView::OnSetFocus(pOldWnd);
    // The other pane last drew its current cell for editing (a code where it shows a name).
    if (CQxchDjView* other = OtherPane()) other->RedrawCurrentCell();
}

int CQxchDjView::DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) {
    CQxchDjDoc* doc = GetDjDoc();
    // Returns 1 when the item has been drawn here and 0 to leave it to the ordinary drawing. Three
    // cases are taken over: the counterparty's name in place of its code, the costs in the cost
    // pane, and the goods name over the goods code.
    if (!doc || !pDC) return 0;
    if (!Eq(region, "TEXT")) {
        if (!IsCounterpartyItem(line, item, region)) return 0;
        // The code shows for editing only in the pane being worked in: the other
        // pane keeps the field as its current cell but shows the name.
        if (!pDC->IsPrinting() && m_bEditMode && line == m_nCurRow && item == m_nCurCol && Eq(m_szCurRegion, region) &&
            IsWorkedIn())
            return 0;
        const std::vector<CFormLineItemArray>& layout = Eq(region, "HEAD") ? m_headItems : m_footItems;
        // The page layout may have fewer lines or items than the position asked for, so both are
        // checked before the layout is indexed.
        if (line < 0 || static_cast<size_t>(line) >= layout.size() || item >= layout[line].GetSize()) return 0;
        if (!pDC->IsPrinting()) {
            // The screen keeps what was drawn before: the code typed here would
            // show through after a shorter name.
            const int left = GetColumnX(item, 0, region, line, 1);
            const int top = GetLineY(line, pDC, region);
            const CRect field(left, top, left + GetItemWidth(item, 0, region, line),
                              top + static_cast<int>(GetRegionFont(region, 0).lfHeight));
            if (!field.IsRectEmpty()) pDC->FillSolidRect(&field, GetSysColor(COLOR_WINDOW));
        }
        // Only the picture changes: the field itself keeps the account code, which the rules and
        // the save work with.
        OutputItemText(line, layout[line][item].nPosition, pDC, doc->m_strCounterpartyName, "PERCENT", region, 0);
        return 1;
    }
    if (line < 0 || line >= doc->GetRowCount() || item < 0 || item >= doc->colIndex.GetSize()) return 0;
    const int code = FieldCode(item);
    const int t = doc->colIndex[item];
    if (IsCostPane() && (code == 14 || code == 18)) {
        // The decimals and the alignment belong to the template column t, not to the shown
        // position, since the two differ once columns are hidden or moved.
        const CString text = FormatNumber(TextToDouble(CellText(line, item, true)), 0, doc->colMinDecimals[t],
                                          doc->colMaxDecimals[t], false);
        OutputItemText(line, item, pDC, text, doc->colAligns[t], region, 0);
        return 1;
    }
    // Without a goods-name column the name is drawn in the goods-code column. The cell being
    // edited is left out, so that the operator sees and changes the code.
    if (code == 3 && doc->FindNameColumn() < 0) {
        if (!pDC->IsPrinting() && m_bEditMode && line == m_nCurRow && item == m_nCurCol && Eq(m_szCurRegion, "TEXT"))
            return 0;
        const CStringArrayEx& cells = doc->rows[line];
        const CString name = doc->nColCount < cells.GetSize() ? CString(cells[doc->nColCount]) : CString();
        // No composed name, as after an unknown code: the ordinary drawing then shows the code as
        // typed instead of a blank cell.
        if (name.IsEmpty()) return 0;
        OutputItemText(line, item, pDC, name, doc->colAligns[t], region, 0);
        return 1;
    }
    return 0;
}

bool CQxchDjView::MarkedColour(const CQxDoc* doc, int column, int row, LPCTSTR region, COLORREF& colour) {
    if (!doc || !(Eq(region, "TEXT") || Eq(region, "HEAD") || Eq(region, "FOOT"))) return false;
    const CStringArray& lines = Eq(region, "TEXT")   ? doc->rowFlags
                                : Eq(region, "HEAD") ? doc->headLineFlags
                                                     : doc->footLineFlags;
    // Mark strings grow only as far as the last column ever set, so a column beyond the end of the
    // string counts as unmarked.
    if (row < 0 || row >= lines.GetSize() || column < 0 || column >= lines[row].GetLength()) return false;
    if (lines[row][column] == '0') return false;
    colour = RGB(0, 0, 255);
    return true;
}

COLORREF CQxchDjView::GetTextColor(int column, int row, LPCTSTR region) {
    COLORREF colour = 0;
    if (MarkedColour(GetDjDoc(), column, row, region, colour)) return colour;
    return CForthView::GetTextColor(column, row, region);
}

// ---------------- layout ----------------

void CQxchDjView::InitLayout() {
    CQxchDjDoc* doc = GetDjDoc();
    m_nTotalRows = 1;
    // A document not yet stored starts in the first head field to be filled: the supplier for kind
    // 0, the receiver for kinds 1 to 3, the year for 4 and 5. If the layout lacks that field, the
    // current cell stays as it was.
    if (doc && !doc->m_core.m_bStored) {
        const char* prompt = doc->m_nKind == 0 ? "供货方名称" : doc->m_nKind <= 3 ? "收货方名称" : "开单年";
        int line = 0, item = 0, foot = 0;
        if (doc->FindHeadFootField(prompt, line, item, foot)) {
            m_nCurRow = line;
            m_nCurCol = item;
            vx::grid::CopyRegion(m_szCurRegion, foot ? "FOOT" : "HEAD");
        }
    }
    CForthView::InitLayout();
    if (!doc) return;
    if (IsCostPane()) {
        if (doc->m_nKind == 1) m_template.sFna = "销售成本单";
        if (doc->m_nKind == 2) m_template.sFna = "存货成本单";
    }
    // A pane that shows only the banner is disabled, so that Windows gives it neither mouse nor
    // keyboard input and no unseen cell can be edited.
    if (GetSafeHwnd()) EnableWindow(ShowsGrid() ? TRUE : FALSE);
}

void CQxchDjView::AppendRows(int n) {
    CForthView::AppendRows(n);
    SyncOtherPane();
}

void CQxchDjView::SyncOtherPane() {
    CQxchDjDoc* doc = GetDjDoc();
    CQxchDjView* other = OtherPane();
    if (!doc || !other) return;
    // The row count is kept by each pane separately, so it has to be copied whenever rows may have
    // been added. An empty document counts as one row, which leaves a line to type in.
    other->m_nRows = std::max(1, doc->GetRowCount());
    // Whichever pane the change came from, it is the cost pane that gets new scroll sizes and a
    // full repaint, since its cells are worked out from edits in either pane.
    CQxchDjView* cost = IsCostPane() ? this : other;
    if (cost->ShowsGrid() && cost->GetSafeHwnd()) {
        cost->m_nRows = std::max(1, doc->GetRowCount());
        cost->UpdateScrollSizes(FALSE);
        cost->Invalidate(FALSE);
    }
}

void CQxchDjView::GetCell(int row, int column, LPCTSTR region, CString& text, CString& type, int& editWidth,
                          int& maxDecimals, int entering) {
    // The base class fills in every output first; the lines below replace only what differs, so a
    // body cell in the cost pane keeps the column's type, width and decimals and gets just another
    // text.
    CForthView::GetCell(row, column, region, text, type, editWidth, maxDecimals, entering);
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc) return;
    if (Eq(region, "TEXT")) {
        if (IsCostPane()) {
            const int code = FieldCode(column);
            if (code == 14 || code == 18) text = CellText(row, column, true);
        }
        return;
    }
    if (IsCounterpartyItem(row, column, region)) {
        type = "CLASSSTRING";
        editWidth = 6;
        return;
    }
    type = "STRING DIGIT";
    const CLongArrayList& fields = Eq(region, "HEAD") ? doc->headLineFields : doc->footLineFields;
    if (row >= 0 && row < fields.GetSize() && column >= 0 && column < fields[row].GetSize()) {
        const int field = fields[row][column];
        if (field >= 0 && field < doc->formTemplate.headNotes.GetSize()) {
            const CFormHeadNote& note = doc->formTemplate.headNotes[field];
            // The width is packed into the hundreds of the column value: 1250 gives 12, the last
            // two digits being dropped by the integer division.
            editWidth = note.nColPecent / 100;
            // Head fields take digits unless their name is among the document's header items,
            // which then get the text type with its excluded characters.
            for (int i = 0; i < doc->m_headerItemNames.GetSize(); ++i)
                if (note.sNote == doc->m_headerItemNames[i]) type = "STRING NOT |[]'\"";
        }
    }
}

void CQxchDjView::SetCell(int row, int column, LPCTSTR region, const CString& text) {
    // Text typed into the price or the amount of the cost pane is diverted to the extra cells. In
    // the base SetCell it would replace the sales figure that shares the column.
    if (Eq(region, "TEXT") && IsCostPane()) {
        const int code = FieldCode(column);
        if (code == 14 || code == 18) {
            PutCell(row, column, text, true);
            return;
        }
    }
    CForthView::SetCell(row, column, region, text);
}

int CQxchDjView::IsCellEditable(int row, int column, LPCTSTR region) {
    (void)row;
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc) return 0;
    if (!Eq(region, "TEXT")) return 1;
    const int code = FieldCode(column);
    if (code < 0) return 0;
    // Code 0 is a text composed from the goods and would be overwritten at the next change of the
    // goods code; codes 50 to 69 are closed to typing as well.
    if (code == 0 || (code >= 50 && code <= 69)) return 0;
    // In the cost pane price and amount can be typed only while parameter 11 is 0, the same value
    // that lets FillIssueUnitCost propose a price. With any other value the pane is for looking.
    if (IsCostPane()) return (code == 14 || code == 18) && GetChParam(11) == 0 ? 1 : 0;
    // An issue for use has no cost pane, so with parameter 11 at 1 its price, amount and all later
    // fields are closed in the main grid instead.
    if (doc->m_nKind == 3 && GetChParam(11) == 1 && code >= 14) return 0;
    return 1;
}

// ---------------- cell rules ----------------

void CQxchDjView::OnCellChanged(const CString& text, int row, int column, LPCTSTR region) {
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc) return;
    if (!Eq(region, "TEXT")) {
        if (IsCounterpartyItem(row, column, region)) {
            OnCounterpartyChanged(text, row, column, region);
        } else if (IsFieldItem(row, column, region, "流水号")) {
            CString number = text;
            // The number is brought to width 6 and put both on the page and into the header, so
            // that the two cannot differ in their leading characters.
            RepadNumberText(number, 6, false);
            CForthView::SetCell(row, column, region, number);
            doc->m_core.m_current.GNO = number;
            if (GetSafeHwnd()) Invalidate(FALSE);
        }
        SyncOtherPane();
        return;
    }
    const int code = FieldCode(column);
    if (code == 1 || code == 2)
        OnWarehouseChanged(text, row, column);
    else if (code == 3)
        OnGoodsChanged(text, row, column);
    else if (code >= 10 && code <= 49) {
        // The rule runs on the figures of the pane being edited: the same price column means the
        // agreed price above and the cost price below. The totals are redrawn afterwards because
        // one entry can change several summed columns.
        OnNumberCellChanged(text, row, column, IsCostPane());
        RedrawTotals();
    }
    SyncOtherPane();
}

void CQxchDjView::OnCounterpartyChanged(const CString& text, int line, int item, LPCTSTR region) {
    CQxchDjDoc* doc = GetDjDoc();
    CZwSubt account(1);
    account.KNO() = text;
    // The account is loaded only after the leaf test has passed, and the name is taken only if
    // both succeed. A group account is thus refused like an unknown one.
    const bool leaf = IsLeafAccount(text) && account.Load(doc->pDatabase, kQxWhereRecord, false) == 1;
    // An empty field is no error: it clears the name and the mark. A wrong code beeps and is
    // marked, but still goes into the header below, so the page and the header keep agreeing.
    if (!leaf && !text.IsEmpty()) {
        MessageBeep(MB_ICONQUESTION);
        doc->m_strCounterpartyName.Empty();
        SetFlag(line, item, region, true);
    } else {
        doc->m_strCounterpartyName = leaf ? account.NA() : CString();
        SetFlag(line, item, region, false);
    }
    doc->m_core.m_current.FNO = text;
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CQxchDjView::OnWarehouseChanged(const CString& text, int row, int column) {
    CQxchDjDoc* doc = GetDjDoc();
    CString code = text;
    // The code is brought to width 2 and written back before it is looked up, so the check, the
    // cell and the comparison with the other warehouse column use the same form.
    RepadNumberText(code, 2, false);
    CForthView::SetCell(row, column, "TEXT", code);
    if (!code.IsEmpty() && !WarehouseExists(code)) {
        MessageBeep(MB_ICONQUESTION);
        SetFlag(row, column, "TEXT", true);
    } else {
        SetFlag(row, column, "TEXT", false);
        if (doc->m_nKind == 4 && !code.IsEmpty()) {
            // A move holds both warehouses in one row, so the column to compare with is the one
            // not being edited. With 01 as the source, typing 01 as the target beeps and empties
            // the target again.
            const int other = ColumnOf(FieldCode(column) == 1 ? 2 : 1);
            if (other >= 0 && CellText(row, other) == code) {
                // Source and target of a move must differ.
                MessageBeep(MB_ICONQUESTION);
                CForthView::SetCell(row, column, "TEXT", CString());
            }
        }
    }
    RedrawCell(row, column);
}

void CQxchDjView::OnGoodsChanged(const CString& text, int row, int column) {
    CQxchDjDoc* doc = GetDjDoc();
    bool isGoods = false;
    const bool exists = GoodsExists(text, &isGoods);
    // Marked when the code is unknown and also when the entry is not goods. In the second case the
    // texts below are still filled in from the entry, which shows the operator what was chosen.
    const bool bad = !text.IsEmpty() && (!exists || !isGoods);
    if (bad) MessageBeep(MB_ICONQUESTION);
    SetFlag(row, column, "TEXT", bad);
    CChSubt goods;
    goods.KNO() = text;
    if (exists) goods.Load(doc->pDatabase, kQxWhereRecord, false);
    CStringArrayEx& cells = doc->rows[row];
    if (doc->FindNameColumn() < 0) {
        // The composed name is kept behind the shown cells only while no name column is displayed;
        // DrawCellCustom draws it from there. An unknown code empties it, so that no earlier
        // goods' name remains.
        if (doc->nColCount < cells.GetSize()) cells[doc->nColCount] = exists ? doc->ComposeGoodsName(goods) : CString();
    }
    for (int c = 0; c < doc->nColCount && c < doc->colIndex.GetSize(); ++c) {
        // Only type 100 itself marks a column composed from the goods. FieldCode would not do for
        // this test, as it drops the hundreds.
        if (doc->formTemplate.formulas[doc->colIndex[c]].nType != 100) continue;
        cells[c] = exists ? doc->ComposeColumnText(c, goods) : CString();
        RedrawCell(row, c);
    }
    // The cells above were written directly into the row, past SetCell, so the document learns of
    // the change only here.
    doc->NoteRowChanged(row);
    RedrawCell(row, column);
}

void CQxchDjView::OnNumberCellChanged(const CString& text, int row, int column, bool costPane) {
    // Reworks a row after one figure has changed: field 10 is the quantity, 14 the price, 19 the
    // discount in percent, 20 the gross amount, 18 the net amount and 22 the tax. Quantity 10 at
    // price 5 with a discount of 10 gives a gross amount of 50 and a net amount of 45. The steps
    // go in this order because each one uses the values left by those before it.
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc || row < 0 || row >= doc->GetRowCount()) return;
    const int edited = FieldCode(column);
    const int kind = doc->m_nKind;
    const int cq = ColumnOf(10), cp = ColumnOf(14), cd = ColumnOf(19), cg = ColumnOf(20), ca = ColumnOf(18),
              ct = ColumnOf(22);
    // The edited field is read from the new text and not from its cell, so the result does not
    // depend on whether the cell has been written yet. A field without a column counts as 0.
    auto value = [&](int c, int code) {
        if (c < 0) return 0.0;
        return code == edited ? TextToDouble(text) : TextToDouble(CellText(row, c, costPane));
    };
    double Q = value(cq, 10), P = value(cp, 14), D = value(cd, 19), G = value(cg, 20), A = value(ca, 18);
    // The mark for too large a quantity belongs to the old figure. It is cleared first, and
    // CheckStockAndLastIssue sets it again if the new quantity is too large as well.
    if (edited == 10 && cq >= 0) SetFlag(row, cq, "TEXT", false);
    // 1. The amount and the gross amount stand in for each other.
    if (ca < 0) A = (1 - D / 100) * G;
    // With a net amount of 45 and a discount of 10, the gross amount is 45 / 0.9 = 50. At a
    // discount of 100 percent it cannot be recovered, and 0 is used.
    if (cg < 0) G = std::fabs(1 - D / 100) > kTiny ? A / (1 - D / 100) : 0;
    // 2. Only gains and losses carry negative typed prices; a price the
    // costing gave keeps its sign (note 7), also when another cell changes.
    if (kind != 5 && P < 0 && edited == 14 && !m_bCostingPrice) {
        P = -P;
        if (cp >= 0) PutCell(row, cp, NumberText(P, 6), costPane);
    }
    // A discount typed as -5 is read as 5, whichever cell of the row is being edited, and the cell
    // is corrected to match.
    if (D < 0) {
        D = -D;
        if (cd >= 0) PutCell(row, cd, NumberText(D, 6), costPane);
    }
    const bool quantityOrPrice = edited == 10 || edited == 14;
    // 3.
    if (quantityOrPrice && cg >= 0) {
        // The cell gets two decimals while G keeps the full product, so the net amount below is
        // not worked out from a rounded figure.
        G = P * Q;
        PutCell(row, cg, NumberText(G, 2), costPane);
    }
    // 4. A discount from the amount; above the gross amount it shows 0.
    if (edited == 18) {
        // A net amount of 45 against a gross amount of 50 gives (1 - 45/50) * 100 = 10 percent. A
        // typed amount of 55 would give -10 and is shown as 0. Without a gross amount there is
        // nothing to compare with, and the discount stays.
        if (cd >= 0 && std::fabs(G) > kTiny) {
            D = (1 - A / G) * 100;
            if (D < 0) D = 0;
            PutCell(row, cd, NumberText(D, 1), costPane);
        }
        CheckStockAndLastIssue(row);
    }
    // 5.
    if ((quantityOrPrice || edited == 20 || edited == 19) && ca >= 0) {
        if (cd < 0)
            A = P * Q;
        else if (cg >= 0)
            A = (1 - D / 100) * G;
        else
            A = (1 - D / 100) * (costPane ? TextToDouble(CellText(row, cp)) : P) * Q;
        PutCell(row, ca, NumberText(A, 2), costPane);
        CStringArrayEx& cells = doc->rows[row];
        // The cost amount follows the quantity at the cost price already in the row: 3.2 at
        // quantity 10 gives 32. This comes before the stock check, which may replace it by the
        // remaining value of the stock and must have the last word.
        if (doc->nColCount + 2 < cells.GetSize()) {
            const double costPrice = TextToDouble(CString(cells[doc->nColCount + 1]));
            cells[doc->nColCount + 2] = NumberText(costPrice * Q, 2);
        }
        doc->NoteRowChanged(row);
        if (quantityOrPrice) CheckStockAndLastIssue(row);
        // The new cost amount lies in the extra cell, which this pane does not show, so the other
        // pane has to be asked to repaint it.
        if (!costPane && HasCostWindow(kind) && doc->m_bCostWindow)
            if (CQxchDjView* other = OtherPane()) other->RedrawCell(row, ca);
    }
    // 6. Tax of the line at the rate of the row's own warehouse (note 4).
    const bool perDocumentTax = (kind == 0 && GetChParam(4)) || (kind == 1 && GetChParam(5));
    const int goodsColumn = ColumnOf(3);
    if (!costPane && perDocumentTax && ct >= 0 && goodsColumn >= 0 && edited != 22) {
        const int warehouseColumn = ColumnOf(1);
        const CString warehouse =
            warehouseColumn >= 0 ? CellText(row, warehouseColumn) : doc->m_strDefaultWarehouse;
        const double rate = vx::inventory::GetGoodsTaxRate(warehouse, CellText(row, goodsColumn), doc->pDatabase);
        const bool inclusive = GetChParam(kind == 0 ? 2 : 3) != 0;
        // At rate 13 a net amount of 113 that includes the tax holds 113 * 13 / 113 = 13, while
        // 100 without tax bears 100 * 13 / 100 = 13. The first form divides by rate + 100, hence
        // the guard against a rate of -100.
        const double tax = inclusive ? (std::fabs(rate + 100) > kTiny ? A * rate / (rate + 100) : 0) : A * rate / 100;
        PutCell(row, ct, NumberText(tax, 2), costPane);
    }
}

void CQxchDjView::CheckStockAndLastIssue(int row) {
    CQxchDjDoc* doc = GetDjDoc();
    // Checks an issued quantity against the stock and corrects the cost of an issue that empties
    // it. It does nothing until the row has valid goods, a quantity and a warehouse, from its own
    // column or as the document's default, so half-filled rows raise no marks.
    if (!doc || !IsIssueKind(doc->m_nKind)) return;
    const int cg = ColumnOf(3), cq = ColumnOf(10), ca = ColumnOf(18), cw = ColumnOf(1);
    if (cg < 0 || cq < 0 || ca < 0) return;
    if (doc->m_strDefaultWarehouse.IsEmpty() && cw < 0) return;
    const CString goods = CellText(row, cg);
    bool isGoods = false;
    if (!GoodsExists(goods, &isGoods) || !isGoods) return;
    if (CellText(row, cq).IsEmpty()) return;
    const bool hiddenCost = HasCostWindow(doc->m_nKind);
    auto warehouseOf = [&](int r) { return cw >= 0 ? CellText(r, cw) : doc->m_strDefaultWarehouse; };
    // The cost of a row is its extra cost amount for sales and transfers and its shown amount for
    // the other issues. Taking the shown amount of a sale would charge the stock with the selling
    // value.
    auto costOf = [&](int r) {
        const CStringArrayEx& cells = doc->rows[r];
        if (!hiddenCost) return TextToDouble(CellText(r, ca));
        return doc->nColCount + 2 < cells.GetSize() ? TextToDouble(CString(cells[doc->nColCount + 2])) : 0.0;
    };
    const CString warehouse = warehouseOf(row);
    vx::inventory::CIssueLine line;
    for (int r = 0; r < doc->GetRowCount(); ++r) {
        // Other rows for the same goods and warehouse draw on the same stock. If two rows issue 4
        // and 3, the check of the first passes 3 as the other quantity, so the document is judged
        // as a whole.
        if (r == row || warehouseOf(r) != warehouse || CellText(r, cg) != goods) continue;
        line.otherQuantity += TextToDouble(CellText(r, cq));
        line.otherAmount += costOf(r);
    }
    // Takes the head fields into the header, because the date read below may have been retyped
    // since the last time.
    doc->UpdateHeadFootFields(0);
    line.kind = doc->m_nKind;
    // A stored document is named by the number it was loaded under, as the number on the page may
    // have been changed since. A new one passes an empty number.
    line.number = doc->m_core.m_bStored ? doc->m_core.m_loaded.GNO : CString();
    line.date = doc->m_core.m_current.PT;
    line.warehouse = warehouse;
    line.goods = goods;
    line.quantity = TextToDouble(CellText(row, cq));
    const vx::inventory::CStockCheck check = vx::inventory::CheckStockAndLastIssue(line, doc->pDatabase);
    // When the issue takes the rest of the stock, the cost amount is set to the figure the check
    // returns instead of quantity times price, so that no rounding remainder is left as value
    // without goods.
    if (check.takesRest) {
        const CString amount = NumberText(check.costAmount, 2);
        if (hiddenCost) {
            CStringArrayEx& cells = doc->rows[row];
            if (doc->nColCount + 2 < cells.GetSize()) cells[doc->nColCount + 2] = amount;
            doc->NoteRowChanged(row);
            if (CQxchDjView* cost = IsCostPane() ? this : OtherPane()) cost->RedrawCell(row, ca);
        } else {
            PutCell(row, ca, amount);
        }
    } else if (check.beyondStock) {
        // The quantity is only marked, not changed; the operator decides what to do with it.
        SetFlag(row, cq, "TEXT", true);
        RedrawCell(row, cq);
    }
}

void CQxchDjView::OnCellEntered(int row, int column, LPCTSTR region) {
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc) return;
    if (!Eq(region, "TEXT")) {
        if (!IsCounterpartyItem(row, column, region)) return;
        const CString code = doc->m_core.m_current.FNO;
        // Entering a cell only sounds the beep for a code that is wrong already. The mark was set
        // when the code was changed, and nothing is corrected here.
        if (!code.IsEmpty() && !IsLeafAccount(code)) MessageBeep(MB_ICONQUESTION);
        return;
    }
    if (row < 0 || row >= doc->GetRowCount()) return;
    const int code = FieldCode(column);
    if (code == 1 || code == 2) {
        const CString warehouse = CellText(row, column);
        if (!warehouse.IsEmpty() && !WarehouseExists(warehouse)) MessageBeep(MB_ICONQUESTION);
    } else if (code == 3 || code == 4 || code >= 50) {
        // With no goods column in the layout ColumnOf gives -1, CellText then returns an empty
        // text, and the check is passed over.
        const CString goods = CellText(row, ColumnOf(3));
        if (!goods.IsEmpty() && !GoodsExists(goods)) MessageBeep(MB_ICONQUESTION);
    }
    // The cost is proposed on entering the price and not on leaving the quantity, since by then
    // goods, warehouse and quantity have normally been filled in.
    if (code == 14) FillIssueUnitCost(row);
}

void CQxchDjView::FillIssueUnitCost(int row) {
    CQxchDjDoc* doc = GetDjDoc();
    // Proposes the unit cost of an issue when its price cell is entered. It works only in a
    // document open for editing and while parameter 11 is 0, and it needs known goods and a
    // quantity other than zero.
    if (!doc || !IsIssueKind(doc->m_nKind) || doc->bReadOnly || GetChParam(11) != 0) return;
    const int cp = ColumnOf(14), cq = ColumnOf(10), cg = ColumnOf(3), cw = ColumnOf(1), ca = ColumnOf(18);
    if (cp < 0) return;
    // Removes the mark an earlier negative cost may have left; it is set again further down if the
    // cost is still negative.
    SetFlag(row, cp, "TEXT", false);
    if (cq < 0 || cg < 0) return;
    const double quantity = TextToDouble(CellText(row, cq));
    const CString goods = CellText(row, cg);
    if (std::fabs(quantity) < kTiny || !GoodsExists(goods)) return;
    const bool hiddenCost = HasCostWindow(doc->m_nKind);
    // A price already present is kept, whether typed or proposed earlier. To have the cost worked
    // out again the operator empties the cell first.
    if (!CellText(row, cp, hiddenCost).IsEmpty()) return;
    const CString warehouse = cw >= 0 ? CellText(row, cw) : doc->m_strDefaultWarehouse;
    vx::inventory::CIssueLine line;
    for (int r = 0; r < doc->GetRowCount(); ++r) {
        // The rows are gathered as in CheckStockAndLastIssue: what other rows of this document
        // take from the same stock must count before this row is costed, or each row would be
        // priced from the untouched stock.
        if (r == row || (cw >= 0 ? CellText(r, cw) : doc->m_strDefaultWarehouse) != warehouse ||
            CellText(r, cg) != goods)
            continue;
        line.otherQuantity += TextToDouble(CellText(r, cq));
        const CStringArrayEx& cells = doc->rows[r];
        line.otherAmount += hiddenCost ? (doc->nColCount + 2 < cells.GetSize()
                                              ? TextToDouble(CString(cells[doc->nColCount + 2]))
                                              : 0.0)
                                       : TextToDouble(CellText(r, ca));
    }
    doc->UpdateHeadFootFields(0);
    line.kind = doc->m_nKind;
    line.number = doc->m_core.m_bStored ? doc->m_core.m_loaded.GNO : CString();
    line.date = doc->m_core.m_current.PT;
    line.warehouse = warehouse;
    line.goods = goods;
    line.quantity = quantity;
    // Declared outside the block because it is still needed after the batch has ended. The batch
    // closes before the message box opens, so it is not held while the operator reads.
    CString text;
    {
        // The unit cost and the stock check of the line are asked together.
        const vx::inventory::CStockHistory::Batch batch(doc->pDatabase);
        text = vx::inventory::IssueUnitCostText(line, doc->pDatabase);
        if (text.IsEmpty()) return;
        // A sale's or transfer's cost price is worked as in the cost window, so
        // that the hidden cost amount follows from it.
        // Writing the cell notifies the change too: the costing's price, both times.
        m_bCostingPrice = true;
        // The price has to be in its cell before the amounts are worked out, because the cost
        // amount is taken from the stored cost price and not from the text passed along. The flag
        // around both calls keeps a negative cost from being turned positive.
        PutCell(row, cp, text, hiddenCost);
        OnNumberCellChanged(text, row, cp, hiddenCost);
        m_bCostingPrice = false;
    }
    if (TextToDouble(text) < 0) {
        // The stock's value is negative (after a shortage or a back-dated
        // receipt): the line is costed as the rule gives, and the row says so.
        // The flags are the document's, shared by both panes: a hidden cost
        // price is told by the message alone, not by marking the sales price.
        if (!hiddenCost) {
            SetFlag(row, cp, "TEXT", true);
            RedrawCell(row, cp);
        }
        CString message;
        message.Format("第%d行：存货“%s”在仓库%s的库存金额为负数，出库成本单价为%s。", row + 1, goods.GetString(),
                       warehouse.GetString(), text.GetString());
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
    if (!hiddenCost) {
        // The price cell is being entered at this very moment, so the text under edit is set to
        // the proposed price as well as the cell.
        m_strEntryText = text;
        RedrawTotals();
    } else if (doc->m_bCostWindow) {
        if (CQxchDjView* cost = IsCostPane() ? this : OtherPane()) {
            cost->RedrawCell(row, cp);
            cost->RedrawTotals();
        }
    }
    doc->SetModifiedFlag(TRUE);
}

// ---------------- head values ----------------

void CQxchDjView::GetFieldValue(CFormHeadNote& field) {
    CForthView::GetFieldValue(field);
    const CQxchDjDoc* doc = GetDjDoc();
    // The issuer is held by the document, so the value found by the base class is replaced for
    // this one field.
    if (doc && field.sNote == "开单员") field.sWords = doc->m_strIssuer;
}

// ---------------- Enter and F2 ----------------

BOOL CQxchDjView::OnEnterKey() {
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc) return FALSE;
    // Returns TRUE when a picker was opened for a missing or wrong code, and FALSE when the key is
    // to have its ordinary effect. Enter thus walks on through valid cells and stops at those that
    // need a choice.
    if (!Eq(m_szCurRegion, "TEXT")) {
        if (!IsCounterpartyItem(m_nCurRow, m_nCurCol, m_szCurRegion)) return FALSE;
        // The code is judged from the header, so the text on the page has to be taken over first.
        doc->UpdateHeadFootFields(0);
        if (IsLeafAccount(doc->m_core.m_current.FNO)) return FALSE;
        OnAccountPicker();
        return TRUE;
    }
    const int code = FieldCode(m_nCurCol);
    if (code == 3) {
        const CString goods = CellText(m_nCurRow, m_nCurCol);
        bool isGoods = false;
        // Goods count as settled only if no entry lies below them. When A1-2 exists, typing A1 and
        // pressing Enter opens the list so that the operator can choose among the entries under
        // A1.
        const bool single =
            GoodsExists(goods, &isGoods) &&
            QueryLong(doc->pDatabase, "Select Count(*) From CH Where KNO Like " +
                                          SqlQuote(SqlLikeLiteral(goods) + "-*")) == 0;
        if (single && isGoods) return FALSE;
        OnGoodsPicker();
        return TRUE;
    }
    if (code == 1 || code == 2) {
        CString warehouse = CellText(m_nCurRow, m_nCurCol);
        RepadNumberText(warehouse, 2, false);
        CForthView::SetCell(m_nCurRow, m_nCurCol, "TEXT", warehouse);
        if (WarehouseExists(warehouse)) return FALSE;
        OnWarehousePicker();
        return TRUE;
    }
    return FALSE;
}

void CQxchDjView::OnActivateCell() {
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc) return;
    if (!Eq(m_szCurRegion, "TEXT")) {
        // The key does what suits the current field: a running number, an account, a warehouse, a
        // copied value, the stock on hand for the figures from 10 to 49, and the goods list
        // elsewhere.
        if (IsFieldItem(m_nCurRow, m_nCurCol, m_szCurRegion, "流水号"))
            MakeRunningNumber(FALSE);
        else if (IsCounterpartyItem(m_nCurRow, m_nCurCol, m_szCurRegion))
            OnAccountPicker();
        return;
    }
    const int code = FieldCode(m_nCurCol);
    if (code == 1 || code == 2)
        OnWarehousePicker();
    else if (code == 5)
        CopyNearestValue();
    else if (code >= 10 && code <= 49)
        OnStockOnHand();
    else
        OnGoodsPicker();
}

// ---------------- pickers ----------------

void CQxchDjView::AfterPick(int row, int column, LPCTSTR region, const CString& code) {
    CQxchDjDoc* doc = GetDjDoc();
    // A picked code is written and then sent through OnCellChanged like a typed one, so names,
    // marks and dependent cells follow. Setting the cell alone would leave the old name beside the
    // new code.
    CForthView::SetCell(row, column, region, code);
    OnCellChanged(code, row, column, region);
    MoveCurrentCell(row, column, 0, region, 0, 0, 1);
    m_bModified = 1;
    doc->SetModifiedFlag(TRUE);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CQxchDjView::OnAccountPicker() {
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc || !IsContextCommandEnabled(kCmdAccounts)) return;
    // Outside the counterparty field, or in a read-only document, the dialog opens for looking
    // only and its result is dropped.
    const bool pick = !doc->bReadOnly && IsCounterpartyItem(m_nCurRow, m_nCurCol, m_szCurRegion);
    doc->UpdateHeadFootFields(0);
    CString code = doc->m_core.m_current.FNO;
    // With no code yet, the list for purchases, sales and transfers opens at the root account set
    // for the kind; otherwise it opens at the present code.
    if (code.IsEmpty() && doc->m_nKind <= 2) code = doc->m_roots[doc->m_nKind];
    CAccountDirDlg dlg(1, doc->pDatabase, pick ? 1 : 0, code);
    if (dlg.DoModal() != IDOK || !pick) return;
    doc->m_core.m_current.FNO = dlg.m_strCode;
    AfterPick(m_nCurRow, m_nCurCol, m_szCurRegion, dlg.m_strCode);
}

void CQxchDjView::OnWarehousePicker() {
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc || !IsContextCommandEnabled(kCmdWarehouses)) return;
    const int code = Eq(m_szCurRegion, "TEXT") ? FieldCode(m_nCurCol) : -1;
    // A choice is taken only in one of the two warehouse columns of an existing row; from anywhere
    // else the list opens without choosing.
    const bool pick = !doc->bReadOnly && (code == 1 || code == 2) && m_nCurRow < doc->GetRowCount();
    const CString chosen =
        vx::inventory::PickWarehouseCode(doc->pDatabase, pick ? CellText(m_nCurRow, m_nCurCol) : CString(), pick);
    if (pick && !chosen.IsEmpty()) AfterPick(m_nCurRow, m_nCurCol, "TEXT", chosen);
}

void CQxchDjView::OnGoodsPicker() {
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc || !IsContextCommandEnabled(kCmdGoods)) return;
    const bool inBody = Eq(m_szCurRegion, "TEXT") && m_nCurRow < doc->GetRowCount();
    // The goods list opens from any cell, but its choice is written only when the goods-code cell
    // itself is current and open for editing. Elsewhere the row's goods merely decide where the
    // list starts.
    const bool pick = !doc->bReadOnly && inBody && FieldCode(m_nCurCol) == 3 &&
                      IsCellEditable(m_nCurRow, m_nCurCol, "TEXT");
    const int goodsColumn = ColumnOf(3);
    const CString start = inBody && goodsColumn >= 0 ? CellText(m_nCurRow, goodsColumn) : CString();
    const CString chosen = vx::inventory::PickGoodsCode(doc->pDatabase, start);
    if (pick && !chosen.IsEmpty()) AfterPick(m_nCurRow, m_nCurCol, "TEXT", chosen);
}

// ---------------- running numbers, stock, ledger ----------------

void CQxchDjView::OnFirstFreeNumber() { MakeRunningNumber(FALSE); }
void CQxchDjView::OnLargestNumber() { MakeRunningNumber(TRUE); }

void CQxchDjView::MakeRunningNumber(BOOL largest) {
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc || doc->bReadOnly) return;
    // Takes in the text still being edited, then copies the head fields into the header. In the
    // other order a date just typed would be missing from the check below.
    SyncCurrentCell();
    doc->UpdateHeadFootFields(0);
    const CString message = doc->m_core.CheckDocumentDate();
    if (!message.IsEmpty()) {
        AfxMessageBox(message + "\n无法产生流水号！", MB_OK);
        return;
    }
    // Either the number after the largest one in use or the first gap in the series; both are
    // counted within the document's kind.
    doc->m_core.m_current.GNO = largest ? vx::inventory::GetNextRunningNumber(doc->m_nKind, doc->pDatabase)
                                        : vx::inventory::GetFirstFreeRunningNumber(doc->m_nKind, doc->pDatabase);
    // Argument 1 carries the header to the page, the opposite of the 0 used above. Without it the
    // new number would stay in the header and be overwritten by the old text at the next transfer.
    doc->UpdateHeadFootFields(1);
    int line = 0, item = 0, foot = 0;
    if (doc->FindHeadFootField("流水号", line, item, foot))
        MoveCurrentCell(line, item, 0, foot ? "FOOT" : "HEAD", 0, 0, 1);
    m_bModified = 1;
    doc->SetModifiedFlag(TRUE);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

CString CQxchDjView::StockOnHandText() {
    CQxchDjDoc* doc = GetDjDoc();
    const int cg = ColumnOf(3);
    if (!doc || cg < 0 || m_nCurRow < 0 || m_nCurRow >= doc->GetRowCount()) return CString();
    const CString goods = CellText(m_nCurRow, cg);
    if (goods.IsEmpty()) return CString();
    auto lineOf = [&](int field) {
        const int c = ColumnOf(field);
        const CString warehouse = c >= 0 ? CellText(m_nCurRow, c) : CString();
        // Counts the goods and everything below them: A1 includes A1-2 but not A10, as the hyphen
        // is part of the pattern. The count test is there because Sum over no rows gives Null, not
        // 0. Without a warehouse in the row the figure covers all warehouses.
        CString sql = "Select iif(count(*)>0,sum(f*nu),0) From P3 Where (KNO=" + SqlQuote(goods) +
                      " Or KNO Like " + SqlQuote(SqlLikeLiteral(goods) + "-*") + ")";
        if (!warehouse.IsEmpty()) sql += " And CNO=" + SqlQuote(warehouse);
        CString quantity = NumberText(QueryDouble(doc->pDatabase, sql), 4);
        // NumberText leaves a zero empty, but a message about stock has to say 0.
        if (quantity.IsEmpty()) quantity = "0";
        CString text;
        if (!warehouse.IsEmpty()) text.Format("%s库", warehouse.GetString());
        return text + "库存数量：" + quantity;
    };
    CString message = goods + "\n\t" + lineOf(1) + "\t\t";
    // A warehouse move touches two stocks, so the second warehouse gets a line of its own.
    if (doc->m_nKind == 4) message += "\n\t" + lineOf(2);
    return message;
}

void CQxchDjView::OnStockOnHand() {
    const CString message = StockOnHandText();
    if (!message.IsEmpty()) AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
}

void CQxchDjView::OnDetailLedger() {
    CQxchDjDoc* doc = GetDjDoc();
    const int cg = ColumnOf(3);
    if (!doc || cg < 0 || m_nCurRow < 0 || m_nCurRow >= doc->GetRowCount()) return;
    CStringArrayEx params;
    // The ledger receives its parameters by position, first the goods and then the warehouse.
    // Without a warehouse column only the goods are passed.
    params.Add(CellText(m_nCurRow, cg));
    const int cw = ColumnOf(1);
    if (cw >= 0) params.Add(CellText(m_nCurRow, cw));
    CQxDocTemplate* ledger = vx::inventory::FindInventoryDocTemplate(kDetailLedgerType);
    if (!ledger || ledger->m_entries.GetSize() < 1) return;
    ledger->OpenTableDocumentWith(ledger->m_entries[0], params, TRUE);
}

// ---------------- cost window and paging ----------------

void CQxchDjView::OnCostWindow() {
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc || !HasCostWindow(doc->m_nKind)) return;
    // The flag belongs to the document, so both panes see it at once. The lower pane is not
    // removed from the splitter: it changes between grid and banner.
    doc->m_bCostWindow = doc->m_bCostWindow ? 0 : 1;
    CQxchDjView* cost = IsCostPane() ? this : OtherPane();
    if (!cost) return;
    if (cost->GetSafeHwnd()) {
        cost->EnableWindow(cost->ShowsGrid() ? TRUE : FALSE);
        // The row count is refreshed here because SyncOtherPane skips repainting the pane while it
        // is off, and rows may have been added meanwhile.
        cost->m_nRows = std::max(1, doc->GetRowCount());
        cost->Invalidate(TRUE);
    }
}

void CQxchDjView::OnPreviousDocument() { Step(-1); }
void CQxchDjView::OnNextDocument() { Step(1); }

void CQxchDjView::Step(int delta) {
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc || !IsContextCommandEnabled(delta < 0 ? kCmdPrevious : kCmdNext)) return;
    const int previous = doc->m_nPosition;
    doc->m_nPosition += delta;
    if (!doc->ShowSelectedDocument()) {
        // The step is undone only if the position is still the one set here; ShowSelectedDocument
        // may have moved it itself. Going on from 3 sets 4, and if the operator keeps editing, 4
        // goes back to 3 so that the position matches the document on the page.
        if (doc->m_nPosition == previous + delta) doc->m_nPosition = previous;
        return;
    }
    ShowDocumentInPanes();
}

void CQxchDjView::ShowDocumentInPanes() {
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc) return;
    ShowLoadedDocument();
    if (CQxchDjView* other = OtherPane())
        if (!other->IsCostPane() || HasCostWindow(doc->m_nKind)) other->ShowLoadedDocument();
}

void CQxchDjView::ShowLoadedDocument() {
    CQxchDjDoc* doc = GetDjDoc();
    // The layout comes first, since the row count and the scroll sizes rest on it. It may also put
    // the cursor into the head of a new document; the move below then takes it to the first body
    // cell.
    InitLayout();
    m_bModified = 0;
    m_nRows = std::max(1, doc->GetRowCount());
    MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    UpdateScrollSizes(TRUE);
    if (GetSafeHwnd()) Invalidate(TRUE);
}

// ---------------- context menu and enabling ----------------

void CQxchDjView::AddContextMenuItems(CMenu* pPopup) {
    CForthView::AddContextMenuItems(pPopup);
    CQxchDjDoc* doc = GetDjDoc();
    if (!pPopup || !doc) return;
    const struct {
        UINT id;
        const char* text;
    } items[] = {
        {kCmdFirstFreeNumber, "查找连续最大流水号(&Y)\tCtrl+F2"},
        {kCmdLargestNumber, "查找最大流水号(&M)\tF2"},
        {kCmdAccounts, "往来客户...\tF2"},
        {kCmdWarehouses, "存货仓库...\tF2"},
        {kCmdGoods, "存货目录...\tF2"},
        {kCmdDetailLedger, "查询明细账"},
        {kCmdStockOnHand, "存货库存数量\tF2"},
        {0, nullptr},
    };
    auto add = [&](UINT id, const char* text) {
        const UINT kind = id ? MF_STRING : MF_SEPARATOR;
        // Each entry goes in just before the Cut command, so the entries keep the order of the
        // table. If the menu has no Cut command, the insertion fails and the entry is added at the
        // end. An id of 0 makes a separator.
        if (!pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | kind, id, text)) pPopup->AppendMenu(kind, id, text);
    };
    for (const auto& item : items) add(item.id, item.text);
    if (HasCostWindow(doc->m_nKind)) {
        add(kCmdCostWindow, "显示成本窗口\tEsc");
        pPopup->CheckMenuItem(kCmdCostWindow, MF_BYCOMMAND | (doc->m_bCostWindow ? MF_CHECKED : MF_UNCHECKED));
        add(0, nullptr);
    }
}

BOOL CQxchDjView::IsContextCommandEnabled(UINT nID) {
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc) return FALSE;
    // The same test greys the menu and is repeated by the pickers and by Step, because F2 and
    // Enter reach those without passing through a menu.
    switch (nID) {
        case kCmdPrevious: return !doc->m_selected.IsEmpty() && doc->m_nPosition > 0;
        case kCmdNext:
            // With three documents chosen the positions run from 0 to 2, so going on is possible
            // up to position 1.
            return !doc->m_selected.IsEmpty() && doc->m_nPosition < doc->m_selected.GetSize() - 1;
        case kCmdLargestNumber:
        case kCmdFirstFreeNumber: return !doc->bReadOnly && IsFieldItem(m_nCurRow, m_nCurCol, m_szCurRegion, "流水号");
        case kCmdWarehouses: return HasAppRight("0701");
        case kCmdGoods:
        case kCmdAccounts: return HasAppRight("0702");
        default: return CForthView::IsContextCommandEnabled(nID);
    }
}

void CQxchDjView::OnUpdateCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(IsContextCommandEnabled(pCmdUI->m_nID)); }

void CQxchDjView::OnUpdateCostWindow(CCmdUI* pCmdUI) {
    const CQxchDjDoc* doc = GetDjDoc();
    pCmdUI->Enable(doc && HasCostWindow(doc->m_nKind));
    pCmdUI->SetCheck(doc && doc->m_bCostWindow ? 1 : 0);
}

// ---------------- totals ----------------

void CQxchDjView::AccumulateRow(int row, CDoubleArray& sums) {
    CQxchDjDoc* doc = GetDjDoc();
    // The base class adds up the shown cells, which are right for the upper pane only; the cost
    // pane must sum its extra cells, or its totals would be those of the sale.
    if (!doc || !IsCostPane()) {
        CForthView::AccumulateRow(row, sums);
        return;
    }
    for (int c = 0; c < m_nCols && c < sums.GetSize(); ++c)
        if (IsSummedColumn(c)) sums[c] += TextToDouble(CellText(row, c, true));
}

CString CQxchDjView::TotalLineText() const {
    CString text;
    text.Format("%8s合计：%s", "", FormatChineseMoney(m_dGrandTotal).GetString());
    return text;
}

void CQxchDjView::DrawTotalRows(CDC* pDC) {
    if (!ShowsGrid()) return;
    CForthView::DrawTotalRows(pDC);
}

void CQxchDjView::ComputeTotals(CDC* pDC) {
    CQxchDjDoc* doc = GetDjDoc();
    if (!doc || !ShowsGrid()) return;
    // The total is built anew on each call from every row and every summed column of this pane. A
    // call without a DC stops after the sums and draws nothing.
    m_dGrandTotal = 0;
    CForthView::ComputeTotals(pDC);
    const bool cost = IsCostPane();
    for (int r = 0; r < doc->GetRowCount(); ++r)
        for (int c = 0; c < m_nCols; ++c)
            if (IsSummedColumn(c)) m_dGrandTotal += TextToDouble(CellText(r, c, cost));
    if (!pDC) return;
    // The words take the columns before the first one with a total value: a computed text
    // column there (the goods' name) shows nothing in the total row.
    int first = -1, last = -1;
    // Finds the first unbroken run of columns without a total. With totals in columns 3 and 5 the
    // words go into 0 to 2; with one in column 0 as well, they go into 1 and 2.
    for (int c = 0; c < m_nCols; ++c) {
        if (!IsTotalledColumn(c)) {
            if (first < 0) first = c;
            last = c;
        } else if (first >= 0) {
            break;
        }
    }
    // When every column has a total there is no room for the words, and only the figures are
    // shown.
    if (first < 0) return;
    const CString words = FormatChineseMoney(m_dGrandTotal);
    // Printing over a preprinted form puts out the words alone, without the label that the screen
    // and ordinary prints show.
    DrawSpanText(pDC, pDC->IsPrinting() && m_bOverprint ? words : TotalLineText(), first, 0, last, 0, "FORMFOOT",
                 "LEFT");
}

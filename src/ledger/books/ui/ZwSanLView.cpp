// The account books view: head fields, layout, context menu and commands.
#include "ledger/books/ui/ZwSanLView.h"

#include <algorithm>

#include "admin/BusinessMonths.h"
#include "app/QxWinApp.h"
#include "app/Rights.h"
#include "docframe/ui/FormDataType.h"
#include "ledger/books/ui/ZwSanLDoc.h"
#include "platform/dao/DaoException.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "res/ModuleIds.h"

namespace {

// The book's context-menu items.
const UINT kBookCommands[] = {
    CZwSanLView::kAutoOutputCommand,     CZwSanLView::kDetailOutputCommand,   CZwSanLView::kSummaryOutputCommand,
    CZwSanLView::kViewVoucherCommand,    CZwSanLView::kOwnBookCommand,        CZwSanLView::kIncludeCommand,
    CZwSanLView::kPrevAccountCommand,    CZwSanLView::kNextAccountCommand,    CZwSanLView::kPrevColumnPageCommand,
    CZwSanLView::kNextColumnPageCommand, CZwSanLView::kRefreshCommand,
};

// The same lookup OnViewVoucher makes, so the menu offers 查凭证 only where a data type exists to
// open it. Without an application object the answer is false.
bool HasLedgerModule() {
    CQxWinApp* app = GetTheApp();
    return app && app->FindDataType(1);
}

}  // namespace

const char CZwSanLView::kCarryOutLabel[] = "  过  次  页";
const char CZwSanLView::kCarryInLabel[] = "  承  前  页";

IMPLEMENT_DYNCREATE(CZwSanLView, CForthView)

BEGIN_MESSAGE_MAP(CZwSanLView, CForthView)
    ON_COMMAND(CZwSanLView::kViewVoucherCommand, OnViewVoucher)
    ON_COMMAND(CZwSanLView::kAutoOutputCommand, OnAutoOutput)
    ON_COMMAND(CZwSanLView::kDetailOutputCommand, OnDetailOutput)
    ON_COMMAND(CZwSanLView::kSummaryOutputCommand, OnSummaryOutput)
    ON_COMMAND(CZwSanLView::kIncludeCommand, OnToggleInclude)
    ON_COMMAND(CZwSanLView::kOwnBookCommand, OnToggleOwnBook)
    ON_COMMAND(CZwSanLView::kPrevAccountCommand, OnPrevAccount)
    ON_COMMAND(CZwSanLView::kNextAccountCommand, OnNextAccount)
    ON_COMMAND(CZwSanLView::kPrevColumnPageCommand, OnPrevColumnPage)
    ON_COMMAND(CZwSanLView::kNextColumnPageCommand, OnNextColumnPage)
    ON_COMMAND(CZwSanLView::kRefreshCommand, OnRefresh)
    {WM_COMMAND, CN_COMMAND, ID_FILE_PRINT, ID_FILE_PRINT, AfxSig_vv,
     static_cast<AFX_PMSG>(static_cast<void (CCmdTarget::*)()>(static_cast<void (CZwSanLView::*)()>(&CZwSanLView::OnPrint)))},
    ON_COMMAND(vxres::ID_OVERPRINT, OnOverprint)
    ON_UPDATE_COMMAND_UI(CZwSanLView::kViewVoucherCommand, OnUpdateBookCommand)
    ON_UPDATE_COMMAND_UI(CZwSanLView::kAutoOutputCommand, OnUpdateBookCommand)
    ON_UPDATE_COMMAND_UI(CZwSanLView::kDetailOutputCommand, OnUpdateBookCommand)
    ON_UPDATE_COMMAND_UI(CZwSanLView::kSummaryOutputCommand, OnUpdateBookCommand)
    ON_UPDATE_COMMAND_UI(CZwSanLView::kIncludeCommand, OnUpdateBookCommand)
    ON_UPDATE_COMMAND_UI(CZwSanLView::kOwnBookCommand, OnUpdateBookCommand)
    ON_UPDATE_COMMAND_UI(CZwSanLView::kPrevAccountCommand, OnUpdateBookCommand)
    ON_UPDATE_COMMAND_UI(CZwSanLView::kNextAccountCommand, OnUpdateBookCommand)
    ON_UPDATE_COMMAND_UI(CZwSanLView::kPrevColumnPageCommand, OnUpdateBookCommand)
    ON_UPDATE_COMMAND_UI(CZwSanLView::kNextColumnPageCommand, OnUpdateBookCommand)
END_MESSAGE_MAP()

CZwSanLView::CZwSanLView() = default;
CZwSanLView::~CZwSanLView() = default;

// Null when there is no document or it is of another class, so callers test the result before
// using it.
CZwSanLDoc* CZwSanLView::GetBookDoc() const { return dynamic_cast<CZwSanLDoc*>(GetDocument()); }

// ---------------- head fields ----------------

void CZwSanLView::GetFieldValue(CFormHeadNote& field) {
    // The framework has to fill the field first: the page-number branch below edits the text it
    // finds in sWords, while the other branches replace that text whole.
    CForthView::GetFieldValue(field);
    const CZwSanLDoc* doc = GetBookDoc();
    if (!doc) return;
    const CString& prompt = field.sNote;
    if (prompt == "账户代码") {
        field.sWords = doc->AccountCode;
    } else if (prompt == "账户名称") {
        field.sWords = doc->AccountFullName;
    } else if (prompt == "日期") {
        field.sWords = doc->PeriodTitle;
    } else if (prompt == "辅助核算") {
        field.sWords = doc->AuxiliaryText;
    } else if (prompt == "页码" || prompt == "套打页码") {
        // The marker "#pc" becomes the column page counted from 1: ColumnPage 1 gives "2-". A
        // multi-column book shows "1-" even when it has a single column page. For other books with
        // one column page the prefix stays empty, which simply removes the marker.
        CString prefix;
        if (doc->GetKind() == CZwSanLDoc::kMultiColumn || doc->ColumnPageCount > 1)
            prefix.Format("%d-", doc->ColumnPage + 1);
        field.sWords.Replace("#pc", prefix);
    }
}

// ---------------- layout ----------------

CString CZwSanLView::WidthKey() const {
    const CZwSanLDoc* doc = GetBookDoc();
    if (!doc || doc->GetKind() != CZwSanLDoc::kMultiColumn) return m_printFormat.m_strFieldMode;
    // With 6 sub-account columns on the page, page 0 gives b = 1, c = 10 and key "110". A later
    // page gives "210" when the fixed columns repeat, and "306" when they don't, because the 4
    // fixed columns are then left out of c.
    const int b = doc->ColumnPage == 0 ? 1 : doc->RepeatFixedColumns ? 2 : 3;
    const int c = b == 3 ? doc->PageColumnCount : doc->PageColumnCount + 4;
    CString key;
    key.Format("%d", c + 100 * b);
    return key;
}

void CZwSanLView::InitLayout() {
    // Recorded places of carry rows are positions in the body as it stood when they were inserted.
    // After a reload they would point at ordinary rows, and RemovePageTotals would delete those.
    m_insertedRows.RemoveAll();
    CForthView::InitLayout();
    // Note 5: the widths kept for this layout.
    if (!m_pDatabase || !m_pDatabase->IsOpen() || !GetBookDoc()) return;
    const CString key = WidthKey();
    try {
        m_printFormat.LoadFieldWidths(m_pDatabase, m_nFlag, key);
    } catch (const CDaoException&) {
        // A failed read drops whatever widths were loaded, but the key is still set, so the print
        // format goes on naming the layout now in use.
        m_printFormat.m_Widths.RemoveAll();
        m_printFormat.m_strFieldMode = key;
    }
    SyncColumnWidths();
}

// ---------------- context menu ----------------

void CZwSanLView::RemoveBookItems(CMenu* pPopup) {
    // The whole list can be passed whatever the last menu held: RemoveMenu merely fails for an id
    // that isn't in the popup.
    for (const UINT id : kBookCommands) pPopup->RemoveMenu(id, MF_BYCOMMAND);
    // The book's separators now stand together right before 剪切.
    for (; m_nBookSeparators > 0; --m_nBookSeparators) {
        // Count and position are looked up again on each pass, since every removed separator moves
        // 剪切 up by one.
        const int count = static_cast<int>(pPopup->GetMenuItemCount());
        int cut = -1;
        for (int i = 0; i < count && cut < 0; ++i)
            if (pPopup->GetMenuItemID(i) == ID_EDIT_CUT) cut = i;
        // GetMenuItemID returns 0 for a separator. The loop gives up when 剪切 is missing (-1),
        // stands first (0) or has an ordinary item before it, so no other item is removed by
        // position.
        if (cut < 1 || pPopup->GetMenuItemID(cut - 1) != 0) break;
        pPopup->RemoveMenu(static_cast<UINT>(cut - 1), MF_BYPOSITION);
    }
    // After an early break the count would still be above zero, and the next call could take
    // separators that the book did not insert.
    m_nBookSeparators = 0;
}

// The old items go first, so repeated calls do not pile up duplicates. The new ones then depend on
// the kind, the ledger flag and the number of accounts and column pages.
void CZwSanLView::AddContextMenuItems(CMenu* pPopup) {
    CZwSanLDoc* doc = GetBookDoc();
    if (!pPopup || !doc) return;
    RemoveBookItems(pPopup);
    const int kind = doc->GetKind();
    const bool ledger = doc->LedgerFlag() != 0;
    // Each insertion lands directly before 剪切, and so after the ones made earlier: the order of
    // the calls is the order on the menu.
    auto item = [pPopup](UINT id, const char* text) {
        pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, id, text);
    };
    // Separators have no command id to remove them by, so they are counted here and
    // RemoveBookItems takes them out by position.
    auto separator = [this, pPopup] {
        pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_SEPARATOR);
        ++m_nBookSeparators;
    };
    if (kind == CZwSanLDoc::kThreeColumn || kind == CZwSanLDoc::kMultiColumn) {
        item(kAutoOutputCommand, "自动选择输出方式");
        item(kDetailOutputCommand, "输出明细记录");
        item(kSummaryOutputCommand, "输出汇总记录");
    }
    if (HasLedgerModule()) item(kViewVoucherCommand, "查凭证");
    separator();
    // Both captions of kIncludeCommand switch the same IncludeFlag; only the wording follows the
    // ledger flag. The own-book item is left out for the ledger.
    if (!ledger) item(kOwnBookCommand, "含本账户账簿记录");
    item(kIncludeCommand, ledger ? "包含未核凭证" : "含对方账户账簿记录");
    separator();
    if (doc->AccountCount > 1) {
        item(kPrevAccountCommand, "上一个账户\tCtrl+PaUp");
        item(kNextAccountCommand, "下一个账户\tCtrl+PaDn");
        separator();
    }
    if (kind == CZwSanLDoc::kMultiColumn && doc->ColumnPageCount > 1) {
        item(kPrevColumnPageCommand, "左栏页\tCtrl+←");
        item(kNextColumnPageCommand, "右栏页\tCtrl+→");
        separator();
    }
    // This item goes before the select-all item rather than 剪切, outside the counted group, and is
    // later removed by its id.
    pPopup->InsertMenu(ID_EDIT_SELECT_ALL, MF_BYCOMMAND | MF_STRING, kRefreshCommand, "刷新");
    // Ticks are looked up by command id, so they can be set only after the items are in the popup.
    pPopup->CheckMenuItem(kIncludeCommand, MF_BYCOMMAND | (doc->IncludeFlag == 1 ? MF_CHECKED : MF_UNCHECKED));
    if (!ledger)
        pPopup->CheckMenuItem(kOwnBookCommand, MF_BYCOMMAND | (doc->OwnBookFlag == 1 ? MF_CHECKED : MF_UNCHECKED));
}

// The popup must be rebuilt before the framework handles the event, or the menu would show the
// items of the previous state.
void CZwSanLView::OnContextMenu(CWnd* pWnd, CPoint point) {
    AddContextMenuItems(m_pContextMenu.GetSubMenu(0));
    CForthView::OnContextMenu(pWnd, point);
}

// Besides the menu, the four account and column-page commands ask this before they step, so the
// range checks here are what keep their indexes within bounds.
BOOL CZwSanLView::IsContextCommandEnabled(UINT nID) {
    CZwSanLDoc* doc = GetBookDoc();
    if (!doc) return CForthView::IsContextCommandEnabled(nID);
    const bool pages = doc->GetKind() == CZwSanLDoc::kMultiColumn && doc->ColumnPageCount > 1;
    switch (nID) {
    case kViewVoucherCommand:
        // Needs the ledger data type, the user's right and a voucher on the current row; opening
        // rows and totals, which have none, leave the command off.
        return HasLedgerModule() && HasModuleRight(1, "14") &&
               !doc->GetExtraCell(m_nCurRow, CZwSanLDoc::kExtraVoucher).IsEmpty();
    // The output mode already in force is disabled, leaving the other two to choose from.
    case kAutoOutputCommand: return doc->OutputMode != 0;
    case kDetailOutputCommand: return doc->OutputMode != 1;
    case kSummaryOutputCommand: return doc->OutputMode != 2;
    case kIncludeCommand:
    case kOwnBookCommand:
    case kRefreshCommand: return TRUE;
    // Stepping stops at both ends. With 3 accounts, index 0 allows only the next one and index 2
    // only the previous one, as 2 < 2 fails.
    case kPrevAccountCommand: return doc->AccountCount >= 2 && doc->AccountIndex >= 1;
    case kNextAccountCommand: return doc->AccountCount > 1 && doc->AccountIndex < doc->AccountCount - 1;
    case kPrevColumnPageCommand: return pages && doc->ColumnPage > 0;
    case kNextColumnPageCommand: return pages && doc->ColumnPage < doc->ColumnPageCount - 1;
    default: return CForthView::IsContextCommandEnabled(nID);
    }
}

// The framework's update runs first; the ticks are then added for the two flag commands, and only
// for a flag value of exactly 1.
void CZwSanLView::OnUpdateBookCommand(CCmdUI* pCmdUI) {
    OnUpdateContextCommand(pCmdUI);
    const CZwSanLDoc* doc = GetBookDoc();
    if (!doc) return;
    if (pCmdUI->m_nID == kIncludeCommand) pCmdUI->SetCheck(doc->IncludeFlag == 1 ? 1 : 0);
    if (pCmdUI->m_nID == kOwnBookCommand) pCmdUI->SetCheck(doc->OwnBookFlag == 1 ? 1 : 0);
}

// ---------------- commands ----------------

void CZwSanLView::OnRefresh() {
    CZwSanLDoc* doc = GetBookDoc();
    if (!doc) return;
    // The document is reloaded before the layout and the row count, since both are read from it.
    doc->Reload();
    InitLayout();
    m_nCurCol = 0;
    // An empty book still counts as one row, which keeps the current row from becoming -1 below.
    // If a reload shrinks the book from 12 rows to 5, current row 9 becomes row 4.
    m_nRows = std::max(1, doc->GetRowCount());
    if (m_nCurRow >= m_nRows) {
        m_nCurRow = m_nRows - 1;
        EnsureCurrentVisible();
        SyncCurrentCell();
    }
    UpdateScrollSizes(TRUE);
}

void CZwSanLView::OnPrevAccount() {
    CZwSanLDoc* doc = GetBookDoc();
    // The check is repeated here so that the step cannot leave the account list, however the
    // command arrives.
    if (!doc || !IsContextCommandEnabled(kPrevAccountCommand)) return;
    doc->StepAccount(-1);
    OnRefresh();
}

void CZwSanLView::OnNextAccount() {
    CZwSanLDoc* doc = GetBookDoc();
    if (!doc || !IsContextCommandEnabled(kNextAccountCommand)) return;
    doc->StepAccount(1);
    OnRefresh();
}

void CZwSanLView::OnPrevColumnPage() {
    CZwSanLDoc* doc = GetBookDoc();
    if (!doc || !IsContextCommandEnabled(kPrevColumnPageCommand)) return;
    doc->StepColumnPage(-1);
    OnRefresh();
}

void CZwSanLView::OnNextColumnPage() {
    CZwSanLDoc* doc = GetBookDoc();
    if (!doc || !IsContextCommandEnabled(kNextColumnPageCommand)) return;
    doc->StepColumnPage(1);
    OnRefresh();
}

void CZwSanLView::OnToggleInclude() {
    CZwSanLDoc* doc = GetBookDoc();
    if (!doc) return;
    // Any nonzero value turns to 0, and 0 turns to 1. The book has to be reloaded for the new flag
    // to show in its rows.
    doc->IncludeFlag = doc->IncludeFlag == 0 ? 1 : 0;
    OnRefresh();
}

void CZwSanLView::OnToggleOwnBook() {
    CZwSanLDoc* doc = GetBookDoc();
    if (!doc) return;
    doc->OwnBookFlag = doc->OwnBookFlag == 0 ? 1 : 0;
    OnRefresh();
}

void CZwSanLView::OnOutputMode(int mode) {
    CZwSanLDoc* doc = GetBookDoc();
    if (!doc) return;
    // The reload is skipped when the document reports no change of mode.
    if (doc->ChangeOutputMode(mode)) OnRefresh();
}

// An empty key means there is nothing to open: no document, no voucher on the row, or a database
// error while finding the month. OnViewVoucher then does nothing.
CString CZwSanLView::VoucherKey(int row) const {
    const CZwSanLDoc* doc = GetBookDoc();
    if (!doc) return CString();
    const CString voucher = doc->GetExtraCell(row, CZwSanLDoc::kExtraVoucher);
    if (voucher.IsEmpty()) return CString();
    int month = 0;
    try {
        month = CBusinessMonths::GetMonthOfDate(doc->GetExtraCell(row, CZwSanLDoc::kExtraDate), doc->pDatabase);
    } catch (const CDaoException&) {
        return CString();
    }
    CString key;
    // The month is padded to two digits: voucher "15" in month 3 gives "03_15", in month 11
    // "11_15".
    key.Format(month < 10 ? "0%d_" : "%d_", month);
    return key + voucher;
}

void CZwSanLView::OnViewVoucher() {
    CQxWinApp* app = GetTheApp();
    // The cast also yields null when the data type found is not a CFormDataType, and the command
    // then ends quietly.
    auto* ledger = app ? dynamic_cast<CFormDataType*>(app->FindDataType(1)) : nullptr;
    const CString key = VoucherKey(m_nCurRow);
    if (!ledger || key.IsEmpty()) return;
    CStringArrayEx params;
    params.Add(key);
    ledger->OpenDocument(kVoucherDocType, 0, params);
}

// Both print commands share one run; the argument only decides whether PrintOnce calls the
// framework's overprint or its ordinary print.
void CZwSanLView::OnPrint() { PrintAllAccounts(0); }

void CZwSanLView::OnOverprint() { PrintAllAccounts(1); }

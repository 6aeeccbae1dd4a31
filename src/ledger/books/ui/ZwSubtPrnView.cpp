/*
 * Lets the user walk the account tree shown by CZwSubtPrnDoc. Forward and back both change the
 * document's RootAccount, reload the rows, set the current row and store the root last; refresh
 * reloads under the same root. The menu state comes from IsContextCommandEnabled, while the
 * handlers check their conditions again themselves.
 */
#include "ledger/books/ui/ZwSubtPrnView.h"

#include <cstring>

#include "app/QxWinApp.h"
#include "core/util/TextHelpers.h"
#include "docframe/ui/grid/GridText.h"
#include "ledger/books/ui/ZwSubtPrnDoc.h"
#include "platform/dao/DaoException.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"

using vx::grid::Eq;

IMPLEMENT_DYNCREATE(CZwSubtPrnView, CForthView)

BEGIN_MESSAGE_MAP(CZwSubtPrnView, CForthView)
    ON_COMMAND(CZwSubtPrnView::kForwardCommand, OnForward)
    ON_COMMAND(CZwSubtPrnView::kBackCommand, OnBack)
    ON_COMMAND(CZwSubtPrnView::kRefreshCommand, OnRefresh)
    ON_UPDATE_COMMAND_UI(CZwSubtPrnView::kForwardCommand, OnUpdateContextCommand)
    ON_UPDATE_COMMAND_UI(CZwSubtPrnView::kBackCommand, OnUpdateContextCommand)
END_MESSAGE_MAP()

CZwSubtPrnView::CZwSubtPrnView() = default;
CZwSubtPrnView::~CZwSubtPrnView() = default;

// Null when there is no document or it is of another class, so callers test the result.
CZwSubtPrnDoc* CZwSubtPrnView::GetListDoc() const { return dynamic_cast<CZwSubtPrnDoc*>(GetDocument()); }

void CZwSubtPrnView::GetFieldValue(CFormHeadNote& field) {
    // The base class runs first, so the date written afterwards is the one that stays.
    CForthView::GetFieldValue(field);
    if (field.sNote.Find("日期") == 0) field.sWords = CQxWinApp::FormatNow("%Y 年 %m 月 %d 日");
}

void CZwSubtPrnView::AddContextMenuItems(CMenu* pPopup) {
    if (!pPopup) return;
    // Each item is inserted directly before Cut, so the calls appear in the order written, with
    // the separator last.
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kForwardCommand, "前进");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kBackCommand, "后退");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_SEPARATOR);
    pPopup->InsertMenu(ID_EDIT_SELECT_ALL, MF_BYCOMMAND | MF_STRING, kRefreshCommand, "刷新");
}

BOOL CZwSubtPrnView::IsContextCommandEnabled(UINT nID) {
    CZwSubtPrnDoc* doc = GetListDoc();
    switch (nID) {
    case kForwardCommand: {
        if (!doc || !Eq(m_szCurRegion, "TEXT")) return FALSE;
        try {
            return doc->HasSubAccounts(doc->GetRowCode(m_nCurRow)) ? TRUE : FALSE;
        } catch (const CDaoException&) {
            // A failed query only disables the command, without a message.
            return FALSE;
        }
    }
    case kBackCommand: return doc && !doc->RootAccount.IsEmpty();
    case kRefreshCommand: return TRUE;
    default: return CForthView::IsContextCommandEnabled(nID);
    }
}

void CZwSubtPrnView::Reload() {
    CZwSubtPrnDoc* doc = GetListDoc();
    if (!doc) return;
    // The document must have its new rows before the view takes them over.
    doc->LoadAccountRows();
    TakeNewRows();
}

void CZwSubtPrnView::OnForward() {
    CZwSubtPrnDoc* doc = GetListDoc();
    if (!doc || !Eq(m_szCurRegion, "TEXT") || doc->FindColumnOfField(CZwSubtPrnDoc::kCodeField) < 0) return;
    // The code is copied out now, because Reload clears the rows it comes from.
    const CString code = doc->GetRowCode(m_nCurRow);
    try {
        if (!doc->HasSubAccounts(code)) return;
    } catch (const CDaoException&) {
        return;
    }
    doc->RootAccount = code;
    // The old index belongs to the list being left, so the new one starts at its first row.
    m_nCurRow = 0;
    EnsureCurrentVisible();
    Reload();
    SyncCurrentCell();
    UpdateScrollSizes(TRUE);
    doc->StoreRoot();
}

void CZwSubtPrnView::OnBack() {
    CZwSubtPrnDoc* doc = GetListDoc();
    if (!doc || doc->RootAccount.IsEmpty() || doc->FindColumnOfField(CZwSubtPrnDoc::kCodeField) < 0) return;
    const CString left = doc->RootAccount;
    // Cuts the code at its last '-', so "1001-01-02" becomes "1001-01".
    doc->RootAccount = LeftOfLastChar(left, '-');
    Reload();
    m_nCurRow = 0;
    // Searches the reloaded rows for the account just left; if it is not among them, row 0 stays
    // current.
    for (int row = 0; row < doc->GetRowCount(); ++row) {
        if (doc->GetRowCode(row) != left) continue;
        m_nCurRow = row;
        break;
    }
    // Puts the current cell in the body, the region OnForward requires, so the user can step
    // straight back in.
    std::strcpy(m_szCurRegion, "TEXT");
    RedisplayRows();
    doc->StoreRoot();
}

void CZwSubtPrnView::OnRefresh() {
    Reload();
    RedisplayRows();
}

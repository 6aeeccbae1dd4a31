/*
 * Turns menu commands on the interest table into changes of the document's conditions, then
 * reloads and redraws the rows. The document holds the conditions and the cells, while the view
 * keeps the current row and region and whether posting is still allowed. A condition command
 * changes one value and goes through OnRefresh, which runs Reload and then RedisplayRows.
 * CommandState decides which commands are enabled and ticked, both for the context menu and for
 * the update handlers. Posting reads the displayed code and interest cells, so both of those
 * columns must be shown for it.
 */
#include "ledger/books/ui/QxxmView3.h"

#include <cstring>

#include "app/QxWinApp.h"
#include "core/db/QxDataArray.h"
#include "core/util/NumberFormat.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/grid/GridText.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/books/Interest.h"
#include "ledger/books/ui/InterestDlg.h"
#include "ledger/books/ui/QxxmDoc3.h"
#include "platform/dao/DaoException.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"

using vx::grid::Eq;

IMPLEMENT_DYNCREATE(CQxxmView3, CForthView)

BEGIN_MESSAGE_MAP(CQxxmView3, CForthView)
    ON_COMMAND(CQxxmView3::kSubAccountsCommand, OnSubAccounts)
    ON_COMMAND(CQxxmView3::kBackCommand, OnBack)
    ON_COMMAND(CQxxmView3::kNextLevelCommand, OnNextLevel)
    ON_COMMAND(CQxxmView3::kAllLevelsCommand, OnAllLevels)
    ON_COMMAND(CQxxmView3::kIncludeCommand, OnToggleInclude)
    ON_COMMAND(CQxxmView3::kOwnBookCommand, OnToggleOwnBook)
    ON_COMMAND(CQxxmView3::kRemoveZeroCommand, OnToggleRemoveZero)
    ON_COMMAND(CQxxmView3::kViewBookCommand, OnViewBook)
    ON_COMMAND(CQxxmView3::kPostCommand, OnPost)
    ON_COMMAND(CQxxmView3::kRefreshCommand, OnRefresh)
    ON_UPDATE_COMMAND_UI(CQxxmView3::kSubAccountsCommand, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(CQxxmView3::kBackCommand, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(CQxxmView3::kViewBookCommand, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(CQxxmView3::kPostCommand, OnUpdateCommand)
END_MESSAGE_MAP()

CQxxmView3::CQxxmView3() = default;
CQxxmView3::~CQxxmView3() = default;

CQxxmDoc3* CQxxmView3::GetInterestDoc() const { return dynamic_cast<CQxxmDoc3*>(GetDocument()); }

// The total row count is set before the base class lays out the page, so the base works with the
// value for the current level. Reload calls this again because a level command may have changed
// that value. Without a document one total row is kept.
void CQxxmView3::InitLayout() {
    const CQxxmDoc3* doc = GetInterestDoc();
    m_nTotalRows = doc && doc->m_nLevel == 1 ? 0 : 1;
    CForthView::InitLayout();
}

// The base class fills the field first, and a prompt matched here then overwrites its words.
// Prompts that match nothing keep the base result. The period is cut by position from eight-digit
// dates, so 20000101 and 20001231 give 2000年01月01日 至 2000年12月31日.
void CQxxmView3::GetFieldValue(CFormHeadNote& field) {
    CForthView::GetFieldValue(field);
    const CQxxmDoc3* doc = GetInterestDoc();
    if (!doc) return;
    const CString& s = doc->m_strStart;
    const CString& e = doc->m_strEnd;
    if (field.sNote == "账户代码")
        field.sWords = doc->m_strCode;
    else if (field.sNote == "账户名称")
        field.sWords = doc->m_strName;
    else if (field.sNote == "利率名称")
        field.sWords = doc->m_nRateKind == 1 ? "月 利 率：" : doc->m_nRateKind == 2 ? "年 利 率：" : "日 利 率：";
    else if (field.sNote == "利率")
        field.sWords = FormatNumber(InterestRateOfKind(doc->m_dRate, doc->m_nRateKind), 0, 0, 4, false) + "‰";
    else if (field.sNote == "计息方法")
        field.sWords = doc->m_nMethod ? "等月法" : "实月法";
    else if (field.sNote == "时间")
        field.sWords = s.Left(4) + "年" + s.Mid(4, 2) + "月" + s.Right(2) + "日 至 " + e.Left(4) + "年" + e.Mid(4, 2) +
                       "月" + e.Right(2) + "日";
}

// Stands in for a hidden name column by drawing the account name in the code column. It returns 1
// only after drawing. With the name column shown, in another column or region, or for a row
// outside the data, it returns 0 and draws nothing.
int CQxxmView3::DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) {
    CQxxmDoc3* doc = GetInterestDoc();
    if (!doc || !pDC || !Eq(region, "TEXT")) return 0;
    if (item != doc->FindColumnOfField(CQxxmDoc3::kCode) || doc->FindColumnOfField(CQxxmDoc3::kName) >= 0) return 0;
    if (line < 0 || line >= doc->GetRowCount() || item < 0 || item >= doc->colIndex.GetSize()) return 0;
    // The alignment is looked up through colIndex, not by the display position itself, so the two
    // indexes must not be swapped.
    const int t = doc->colIndex[item];
    OutputItemText(line, item, pDC, doc->HiddenCell(line, CQxxmDoc3::kNameCell), doc->colAligns[t], region, 0);
    return 1;
}

void CQxxmView3::AddContextMenuItems(CMenu* pPopup) {
    CQxxmDoc3* doc = GetInterestDoc();
    if (!pPopup || !doc) return;
    // Each entry goes in directly before the Cut command, so entries appear in the order of these
    // calls. Refresh is placed before Select All instead.
    auto item = [pPopup](UINT id, const char* text) {
        pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, id, text);
    };
    auto separator = [pPopup] { pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_SEPARATOR); };
    item(kSubAccountsCommand, "子目");
    item(kBackCommand, "后退");
    separator();
    item(kNextLevelCommand, "下级同级账户");
    item(kAllLevelsCommand, "所有下级账户");
    separator();
    if (!doc->IsLedger()) {
        item(kOwnBookCommand, "含本账户账簿记录");
        item(kIncludeCommand, "含对方账户账簿记录");
    } else {
        item(kIncludeCommand, "包含未核凭证");
    }
    item(kRemoveZeroCommand, "去掉利息为零的账户");
    separator();
    item(kViewBookCommand, "查账");
    separator();
    if (!doc->IsLedger()) {
        item(kPostCommand, "记账");
        separator();
    }
    pPopup->InsertMenu(ID_EDIT_SELECT_ALL, MF_BYCOMMAND | MF_STRING, kRefreshCommand, "刷新");
}

bool CQxxmView3::HasSubAccounts(const CString& code) const {
    const CQxxmDoc3* doc = GetInterestDoc();
    if (!doc || code.IsEmpty()) return false;
    try {
        CZwSubt account(doc->IsLedger() ? 1 : 0);
        account.KNO() = code;
        // The subtree count includes the account itself, so a count of 1 means nothing lies below
        // it and 2 or more means it has sub-accounts. A database error is answered as no
        // sub-accounts, which leaves the command disabled without a message.
        return account.Load(doc->pDatabase, kQxWhereSubtree, false) > 1;
    } catch (const CDaoException&) {
        return false;
    }
}

BOOL CQxxmView3::CommandState(UINT nID, int& check) {
    check = -1;
    CQxxmDoc3* doc = GetInterestDoc();
    if (!doc) return FALSE;
    CQxWinApp* app = GetTheApp();
    const bool body = Eq(m_szCurRegion, "TEXT");
    const bool codeShown = doc->FindColumnOfField(CQxxmDoc3::kCode) >= 0;
    switch (nID) {
    case kNextLevelCommand: check = doc->m_nLevel == 0; return TRUE;
    case kAllLevelsCommand: check = doc->m_nLevel == 1; return TRUE;
    case kIncludeCommand: check = doc->m_nInclude != 0; return TRUE;
    case kOwnBookCommand:
        if (doc->IsLedger()) return FALSE;
        check = doc->m_nOwnBook != 0;
        return TRUE;
    case kRemoveZeroCommand: check = doc->m_nRemoveZero != 0; return TRUE;
    case kBackCommand: return body && codeShown ? TRUE : FALSE;
    // The region and column tests come first, so the database is queried only when the current row
    // can supply a code.
    case kSubAccountsCommand:
        return body && codeShown && HasSubAccounts(doc->RowCell(m_nCurRow, CQxxmDoc3::kCode)) ? TRUE : FALSE;
    case kViewBookCommand: return body && app && app->HasRight(doc->IsLedger() ? "0101" : "0201") ? TRUE : FALSE;
    // Both columns must be shown because OnPost takes its codes and interest from the displayed
    // cells. OnPost asks this same case again before it opens its dialog, so the conditions are
    // kept in one place.
    case kPostCommand:
        return !doc->IsLedger() && m_bPostAllowed && codeShown &&
                       doc->FindColumnOfField(CQxxmDoc3::kInterest) >= 0 && app && app->HasRight("0213")
                   ? TRUE
                   : FALSE;
    default: return TRUE;
    }
}

BOOL CQxxmView3::IsContextCommandEnabled(UINT nID) {
    int check = -1;
    const BOOL enabled = CommandState(nID, check);
    // Asking for the enabled state also sets the tick in the popup. Commands without a tick leave
    // check at -1 and their menu item is not touched.
    if (check >= 0)
        if (CMenu* popup = m_pContextMenu.GetSubMenu(0))
            popup->CheckMenuItem(nID, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
    return enabled;
}

void CQxxmView3::OnUpdateCommand(CCmdUI* pCmdUI) {
    int check = -1;
    pCmdUI->Enable(CommandState(pCmdUI->m_nID, check));
    if (check >= 0) pCmdUI->SetCheck(check);
}

// Loads before laying out, and takes over the new rows last. It does not redraw, so OnBack can
// place the current row between the reload and the redisplay.
void CQxxmView3::Reload() {
    CQxxmDoc3* doc = GetInterestDoc();
    if (!doc) return;
    doc->LoadData();
    InitLayout();
    TakeNewRows();
}

void CQxxmView3::OnRefresh() {
    Reload();
    RedisplayRows();
}

void CQxxmView3::OnSubAccounts() {
    CQxxmDoc3* doc = GetInterestDoc();
    if (!doc || !Eq(m_szCurRegion, "TEXT") || doc->FindColumnOfField(CQxxmDoc3::kCode) < 0) return;
    // The code is read before the account and the current row change, since both decide which cell
    // is meant. The row then returns to 0 because the old position has no meaning in the new list.
    const CString code = doc->RowCell(m_nCurRow, CQxxmDoc3::kCode);
    if (!HasSubAccounts(code)) return;
    doc->m_strCode = code;
    m_nCurRow = 0;
    OnRefresh();
}

// Works from the current row's code, not from the document's account. If C lies below B and B
// below A, standing on C remembers B, lists the accounts below A and puts the current row on B. At
// the top, where the document has no account, nothing happens.
void CQxxmView3::OnBack() {
    CQxxmDoc3* doc = GetInterestDoc();
    if (!doc || doc->m_strCode.IsEmpty() || doc->FindColumnOfField(CQxxmDoc3::kCode) < 0) return;
    // The current row's parent is the document's account; its parent is listed next.
    const CString remembered = CQxData::ParentCode(doc->RowCell(m_nCurRow, CQxxmDoc3::kCode));
    doc->m_strCode = CQxData::ParentCode(remembered);
    Reload();
    // Row 0 stays current when the remembered account is not in the new list, for instance because
    // a condition removed it.
    m_nCurRow = 0;
    for (int row = 0; row < doc->GetRowCount(); ++row) {
        if (doc->RowCell(row, CQxxmDoc3::kCode) != remembered) continue;
        m_nCurRow = row;
        break;
    }
    std::strcpy(m_szCurRegion, "TEXT");
    RedisplayRows();
}

void CQxxmView3::OnNextLevel() {
    if (CQxxmDoc3* doc = GetInterestDoc()) doc->m_nLevel = 0;
    OnRefresh();
}

void CQxxmView3::OnAllLevels() {
    if (CQxxmDoc3* doc = GetInterestDoc()) doc->m_nLevel = 1;
    OnRefresh();
}

void CQxxmView3::OnToggleInclude() {
    if (CQxxmDoc3* doc = GetInterestDoc()) doc->m_nInclude = !doc->m_nInclude;
    OnRefresh();
}

void CQxxmView3::OnToggleOwnBook() {
    CQxxmDoc3* doc = GetInterestDoc();
    // The own-book condition exists only for the cashier book, so the ledger is turned away here
    // as it is in CommandState.
    if (!doc || doc->IsLedger()) return;
    doc->m_nOwnBook = !doc->m_nOwnBook;
    OnRefresh();
}

void CQxxmView3::OnToggleRemoveZero() {
    if (CQxxmDoc3* doc = GetInterestDoc()) doc->m_nRemoveZero = !doc->m_nRemoveZero;
    OnRefresh();
}

void CQxxmView3::OnViewBook() {
    CQxxmDoc3* doc = GetInterestDoc();
    CQxWinApp* app = GetTheApp();
    if (!doc || !app || doc->FindColumnOfField(CQxxmDoc3::kCode) < 0) return;
    const CString code = doc->RowCell(m_nCurRow, CQxxmDoc3::kCode);
    const int module = doc->IsLedger() ? 1 : 2;
    auto* type = dynamic_cast<CFormDataType*>(app->FindDataType(module));
    if (code.IsEmpty() || !type) return;
    CStringArrayEx params;
    // The parameters are positional: first month, last month, then the account code.
    params.Add("01");
    params.Add("12");
    params.Add(code);
    type->OpenDocument(module == 1 ? 102 : 122, 0, params);
}

void CQxxmView3::OnPost() {
    CQxxmDoc3* doc = GetInterestDoc();
    int check = -1;
    if (!doc || !CommandState(kPostCommand, check)) return;
    CInterestPostDlg dlg(doc->pDatabase, doc->m_strEnd, this);
    if (dlg.DoModal() != IDOK) return;
    const int codeColumn = doc->FindColumnOfField(CQxxmDoc3::kCode);
    const int interestColumn = doc->FindColumnOfField(CQxxmDoc3::kInterest);
    if (codeColumn < 0 || interestColumn < 0) return;
    CStringArray codes, interests;
    for (int row = 0; row < doc->GetRowCount(); ++row) {
        const CString code = doc->RowCell(row, CQxxmDoc3::kCode);
        // Rows without a code, such as the single empty row of an empty table, are skipped. Code
        // and interest are added together, so the same index in both arrays means the same
        // account.
        if (code.IsEmpty()) continue;
        codes.Add(code);
        interests.Add(doc->RowCell(row, CQxxmDoc3::kInterest));
    }
    CString refusal;
    try {
        // A false result is a refusal whose text comes back in the last argument, while a database
        // failure arrives as an exception. Both return before posting is switched off, so the user
        // can try again.
        if (!PostInterest(doc->pDatabase, dlg.m_strDate, dlg.m_conditions.summary, codes, interests,
                          doc->m_nDirection, refusal)) {
            AfxMessageBox(refusal, MB_OK | MB_ICONERROR);
            return;
        }
    } catch (const CDaoException& e) {
        AfxMessageBox("利息未能记账：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return;
    }
    AfxMessageBox("记账完毕！", MB_OK);
    m_bPostAllowed = 0;
}

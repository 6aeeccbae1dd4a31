/*
 * Lets the user walk through the account tree and pick, edit or delete accounts. It has three
 * forms: a query with a period and print options, the setting of opening balances with debit and
 * credit totals, and plain account editing. InitControls measures the template and hides what the
 * form does not need; SetupColumns and GetRowTexts then fill the list with the children of
 * m_strCode. Buttons go through the list, which comes back to the hooks here for rights, checks
 * and the work itself. CloseWithOK checks the period and leaves the choices in the members for the
 * caller. m_bFilling is set while code writes to the controls, so that their change messages are
 * ignored.
 */
#include "ledger/accounts/ui/AccountDirDlg.h"

#include <cmath>
#include <cstdio>

#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "app/Rights.h"
#include "core/db/AfterTransaction.h"
#include "core/db/QxDataArray.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/AccountDirectory.h"
#include "ledger/accounts/OpeningBalance.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/accounts/ui/AccountAttributesDlg.h"
#include "ledger/accounts/ui/OpeningBalanceDlg.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/AccountDialogResources.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"

using namespace vx::ledger;

namespace {

constexpr int kDirLedgerModule = 1;
constexpr int kDirInventoryModule = 7;
constexpr unsigned kAccountIcon = 600;

// The month text as "%d" reads it; false when it holds no number.
bool ReadDirMonth(const CString& text, int& month) {
    CString trimmed = text;
    trimmed.Trim();
    // "%d" stops at the first character that is no digit and reads decimal, so "08" gives 8 and
    // "3月" gives 3. The range is left to the caller.
    return !trimmed.IsEmpty() && std::sscanf(trimmed.GetString(), "%d", &month) == 1;
}

CString DirMonthText(int month) {
    CString text;
    // 3 becomes "03" and 11 stays "11", the two-digit form in which the period text holds its
    // months.
    text.Format(month < 10 ? "0%d" : "%2d", month);
    return text;
}

// Adds to both arrays at once, so that width and caption of a column keep the same index.
void AddDirColumn(CUIntArray& widths, CStringArray& captions, unsigned width, const char* caption) {
    widths.Add(width);
    captions.Add(caption);
}

}  // namespace

BEGIN_MESSAGE_MAP(CAccountDirDlg, CQxCodePickDlg)
    ON_BN_CLICKED(vxres::IDC_DIR_DESCEND, OnDescend)
    ON_BN_CLICKED(vxres::IDC_DIR_NEW, OnNewButton)
    ON_BN_CLICKED(vxres::IDC_DIR_MODIFY, OnModifyButton)
    ON_BN_CLICKED(vxres::IDC_DIR_DELETE, OnDeleteButton)
    ON_BN_CLICKED(vxres::IDC_DIR_ATTRIBUTES, OnAttributes)
    ON_BN_CLICKED(vxres::IDC_DIR_OPEN, OnOK)
    ON_BN_CLICKED(vxres::IDC_DIR_BACK, OnBack)
    ON_BN_CLICKED(vxres::IDC_DIR_MULTI_COLUMN, OnMultiColumnClicked)
    ON_EN_CHANGE(vxres::IDC_DIR_CODE_TEXT, OnCodeTextChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, vxres::IDC_DIR_LIST, OnListChanged)
END_MESSAGE_MAP()

CAccountDirDlg::CAccountDirDlg(int nLedger, CDaoDatabase* pDatabase, int nMode, const CString& initialCode,
                               BOOL bQuery, BOOL bOpening, int nFirstOption, int nThisBook, BOOL bMultiColumn,
                               BOOL bHideEmpty, BOOL bRepeatDate, int nFirstPageColumns, BOOL bOpenSubPages,
                               CWnd* pParent)
    : CQxCodePickDlg((vxres::InstallAccountDialogResources(), vxres::IDD_ACCOUNT_DIR), vxres::IDC_DIR_LIST, pDatabase,
                     nMode, pParent),
      m_nLedger(nLedger),
      m_bQuery(bQuery),
      m_bOpening(bQuery ? FALSE : bOpening),
      m_nFirstOption(nFirstOption),
      m_nThisBook(nThisBook),
      m_nFirstOptionCopy(nFirstOption),
      m_bMultiColumn(bMultiColumn),
      m_bHideEmpty(bHideEmpty),
      m_bRepeatDate(bRepeatDate),
      m_nFirstPageColumns(nFirstPageColumns),
      m_bOpenSubPages(bOpenSubPages) {
    m_bEnterMovesFocus = FALSE;
    m_strCode = initialCode;
    // A trailing "-" is dropped: "1001-" opens at account "1001".
    if (m_strCode.Right(1) == "-") m_strCode = m_strCode.Left(m_strCode.GetLength() - 1);
    // The ledger's accounts normally need right "11" of module 1. Where the application does not
    // have that module, right "02" of module 7 decides instead; the cashier book's accounts depend
    // on module 2 alone.
    if (m_nLedger) m_bEditRight = HasLedgerModule() ? HasModuleRight(1, "11") : HasModuleRight(kDirInventoryModule, "02");
    else m_bEditRight = HasModuleRight(2, "11");
}

BOOL CAccountDirDlg::HasLedgerModule() {
    CQxWinApp* app = GetTheApp();
    // Without an application object the answer is no.
    return app && app->FindDataType(kDirLedgerModule) != nullptr;
}

void CAccountDirDlg::DoDataExchange(CDataExchange* pDX) {
    CQxCodePickDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_DIR_CODE_TEXT, m_codeEdit);
    DDX_Text(pDX, vxres::IDC_DIR_CODE_TEXT, m_strCodeText);
    DDX_Text(pDX, vxres::IDC_DIR_START_MONTH, m_strStartMonth);
    DDX_Text(pDX, vxres::IDC_DIR_END_MONTH, m_strEndMonth);
    DDX_Check(pDX, vxres::IDC_DIR_UNREVIEWED, m_nFirstOption);
    DDX_Check(pDX, vxres::IDC_DIR_THIS_BOOK, m_nThisBook);
    // Both this member and m_nFirstOption start from the same constructor argument but belong to
    // different boxes. CloseWithOK copies this one over the other for the cashier book, so the
    // caller finds the answer in m_nFirstOption either way.
    DDX_Check(pDX, vxres::IDC_DIR_COUNTER, m_nFirstOptionCopy);
    DDX_Check(pDX, vxres::IDC_DIR_MULTI_COLUMN, m_bMultiColumn);
    DDX_Check(pDX, vxres::IDC_DIR_HIDE_EMPTY, m_bHideEmpty);
    DDX_Check(pDX, vxres::IDC_DIR_REPEAT_DATE, m_bRepeatDate);
    // While the dialog is open the member is a list index, not a number of columns; see the shift
    // by 3 in InitControls and CloseWithOK.
    DDX_CBIndex(pDX, vxres::IDC_DIR_COLUMNS, m_nFirstPageColumns);
    DDX_Check(pDX, vxres::IDC_DIR_SUB_PAGES, m_bOpenSubPages);
}

// ---- controls ----

void CAccountDirDlg::ShowControl(unsigned id, bool show) {
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CAccountDirDlg::EnableControl(unsigned id, bool enable) {
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->EnableWindow(enable ? TRUE : FALSE);
}

int CAccountDirDlg::GetBandHeight(int nBand) const {
    // Band 0 shows the list alone, 1 adds the row below it, 2 and above the whole template. The
    // heights are 0 or stale until InitControls has measured them.
    return nBand <= 0 ? m_nListHeight : nBand == 1 ? m_nBottomHeight : m_nFullHeight;
}

void CAccountDirDlg::SetBand(int nBand) {
    // No control is moved: a lower band just cuts the window off above the rows it does not need.
    m_nBand = nBand;
    CRect client;
    GetClientRect(&client);
    // The window layer sizes a top-level window by its client area.
    SetWindowPos(nullptr, 0, 0, client.Width(), GetBandHeight(nBand), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Must run once, while the window still has its full height. A second run would take a shortened
// window for the full one and subtract 3 from the column count again.
void CAccountDirDlg::InitControls() {
    using namespace vxres;
    CRect client;
    GetClientRect(&client);
    // Top edge in client coordinates. The result of GetDlgItem is used untested, so the id must
    // exist in the template.
    const auto topOf = [this](unsigned id) {
        CRect r;
        GetDlgItem(static_cast<int>(id))->GetWindowRect(&r);
        ScreenToClient(&r);
        return r.top;
    };

    // 1. The open-sub-account-pages box only in the multi-selection query.
    if (m_bMultiSelect) {
        EnableControl(IDC_DIR_SUB_PAGES, true);
        ShowControl(IDC_DIR_SUB_PAGES, true);
        // The parent line keeps its left edge and gives up the right half of its width while the
        // box is shown.
        CWnd* parent = GetDlgItem(IDC_DIR_PARENT);
        CRect r;
        parent->GetWindowRect(&r);
        ScreenToClient(&r);
        parent->MoveWindow(r.left, r.top, r.Width() / 2, r.Height());
    } else {
        EnableControl(IDC_DIR_SUB_PAGES, false);
        ShowControl(IDC_DIR_SUB_PAGES, false);
    }

    // 2. The three heights.
    m_nFullHeight = client.Height();
    // Each band ends where the next row begins: the list at the month row, the bottom band at the
    // multi-column options.
    m_nListHeight = topOf(IDC_DIR_START_MONTH);
    m_nBottomHeight = topOf(IDC_DIR_HIDE_EMPTY);

    // 3. The first-page amount columns.
    if (auto* columns = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DIR_COLUMNS))) {
        columns->SetExtendedUI(TRUE);
        // The entries run from 3 to 50, so index 0 stands for 3 columns and the index is the
        // number less 3.
        for (int n = 3; n <= 50; ++n) {
            CString item;
            item.Format("%2d栏", n);
            columns->AddString(item);
        }
    }
    // Turns the caller's column count into the list index: 10 columns become index 7. It has to
    // happen before the members are written to the controls in step 9.
    m_nFirstPageColumns -= 3;

    // 4. The code text.
    m_codeEdit.SetInputFormat("STRING 0123456789-;*?", 200, -1);
    // In the other cases the text cannot be typed and only follows the selected row, through
    // OnListChanged.
    EnableControl(IDC_DIR_CODE_TEXT, m_bQuery && m_nMode == 3);

    // 5. The caption.
    SetWindowText(m_bQuery ? "查询选取账户" : m_bOpening ? "设置修改账户、调整年初账户余额" : "设置或修改账户");

    // 6. The period.
    if (m_bQuery) {
        // m_strPeriod must be filled before this runs. It holds year, first and last month without
        // separators: "20240106" gives year 2024 and months 01 and 06.
        m_strStartMonth = m_strPeriod.Mid(4, 2);
        m_strEndMonth = m_strPeriod.Mid(6, 2);
        SetDlgItemText(IDC_DIR_YEAR, "查询时间：" + m_strPeriod.Left(4) + " 年");
    }

    // 7. The rights.
    if (!m_bEditRight) {
        // This only greys the buttons. The same right is tested again in IsCommandAllowed,
        // OnNewOrModify and CanDelete, as the list can start these commands without a button.
        EnableControl(IDC_DIR_NEW, false);
        EnableControl(IDC_DIR_MODIFY, false);
        EnableControl(IDC_DIR_DELETE, false);
    }
    // The attributes of ledger accounts also need the ledger module, even for a user who may edit
    // accounts through module 7.
    if (!m_bEditRight || (m_nLedger && !HasLedgerModule())) EnableControl(IDC_DIR_ATTRIBUTES, false);

    // 8. The bands of the mode.
    const unsigned totals[] = {IDC_DIR_DEBIT_LABEL,  IDC_DIR_DEBIT_TOTAL,      IDC_DIR_CREDIT_LABEL,
                               IDC_DIR_CREDIT_TOTAL, IDC_DIR_DIFFERENCE_LABEL, IDC_DIR_DIFFERENCE};
    const unsigned monthRow[] = {IDC_DIR_CODE_LABEL, IDC_DIR_CODE_TEXT,  IDC_DIR_YEAR,           IDC_DIR_START_MONTH,
                                 IDC_DIR_MONTH_TO,   IDC_DIR_END_MONTH, IDC_DIR_MONTH_END_LABEL};
    const unsigned options[] = {IDC_DIR_UNREVIEWED, IDC_DIR_THIS_BOOK, IDC_DIR_COUNTER};
    if (!m_bQuery && !m_bOpening) {
        // Both fields lie below the edge of band 0. They are disabled as well, because an enabled
        // control can still get the focus by the Tab key when it is out of sight.
        EnableControl(IDC_DIR_START_MONTH, false);
        EnableControl(IDC_DIR_END_MONTH, false);
        for (unsigned id : options) {
            EnableControl(id, false);
            ShowControl(id, false);
        }
        SetBand(0);
    } else if (m_bOpening) {
        // The opening form and the query share the bottom band: here the month row and the options
        // give way to the totals, in the query it is the totals that go.
        for (unsigned id : monthRow) ShowControl(id, false);
        for (unsigned id : options) ShowControl(id, false);
        SetBand(1);
    } else {
        for (unsigned id : totals) ShowControl(id, false);
        if (m_nLedger) {
            ShowControl(IDC_DIR_THIS_BOOK, false);
            ShowControl(IDC_DIR_COUNTER, false);
        } else {
            ShowControl(IDC_DIR_UNREVIEWED, false);
            CRect first, book, counter;
            GetDlgItem(IDC_DIR_UNREVIEWED)->GetWindowRect(&first);
            GetDlgItem(IDC_DIR_THIS_BOOK)->GetWindowRect(&book);
            GetDlgItem(IDC_DIR_COUNTER)->GetWindowRect(&counter);
            ScreenToClient(&first);
            ScreenToClient(&book);
            ScreenToClient(&counter);
            // The two cashier boxes move left into the place of the hidden one and keep their
            // spacing. With left edges 10, 120 and 230 the distance is 110, so they land at 10 and
            // 120.
            const int distance = counter.left - book.left;
            GetDlgItem(IDC_DIR_THIS_BOOK)->MoveWindow(first.left, book.top, book.Width(), book.Height());
            GetDlgItem(IDC_DIR_COUNTER)->MoveWindow(first.left + distance, counter.top, counter.Width(), counter.Height());
        }
        SetBand(1);
    }

    // 9. The controls from the members.
    UpdateData(FALSE);
}

void CAccountDirDlg::AfterInit() {
    // Codes already in m_selectedCodes are marked again, which needs a filled list.
    if (m_selectedCodes.GetSize() > 0) m_list.SelectByTexts(m_selectedCodes);
    UpdateMultiColumn();
}

void CAccountDirDlg::UpdateMultiColumn() {
    using namespace vxres;
    // Change messages can arrive before the window exists; there is nothing to show then.
    if (!GetSafeHwnd()) return;
    CString text;
    GetDlgItemText(IDC_DIR_CODE_TEXT, text);
    // The box is for accounts that have sub-accounts. IsLeafCode is true only for a count of
    // exactly 1, so a text with any other count shows the box too.
    const bool shown = m_bQuery && !text.IsEmpty() && !IsLeafCode(text);
    EnableControl(IDC_DIR_MULTI_COLUMN, shown);
    ShowControl(IDC_DIR_MULTI_COLUMN, shown);
    // A tick left in a hidden box does not count, so its options disappear together with it.
    const bool ticked = shown && IsDlgButtonChecked(IDC_DIR_MULTI_COLUMN) != 0;
    for (unsigned id : {IDC_DIR_HIDE_EMPTY, IDC_DIR_REPEAT_DATE, IDC_DIR_COLUMNS, IDC_DIR_COLUMNS_LABEL}) {
        EnableControl(id, ticked);
        ShowControl(id, ticked);
    }
    // The full height is needed only for the options of a ticked box; otherwise the band goes back
    // to the one InitControls chose for the form.
    if (ticked) SetBand(2);
    else SetBand(m_bQuery || m_bOpening ? 1 : 0);
}

void CAccountDirDlg::OnCodeTextChanged() {
    // OnListChanged and GetRowTexts raise m_bFilling around their own writes. Without this test
    // each of them would start a further account count in the database.
    if (!m_bFilling) UpdateMultiColumn();
}

void CAccountDirDlg::OnMultiColumnClicked() { UpdateMultiColumn(); }

void CAccountDirDlg::OnListChanged(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    if (m_bFilling) return;
    // One selected row: the list reports selection changes, and a focus change comes with them.
    const int row = GetFirstSelectedItem(&m_list);
    // Only a single selected row sets the code text; with several rows selected the text stays as
    // it was.
    if (row >= 0 && m_list.GetSelectedCount() == 1) {
        m_strCodeText = m_list.GetItemText(row, 0);
        // Setting the text sends a change message at once. The flag stops OnCodeTextChanged, and
        // the one update needed follows at the end.
        m_bFilling = true;
        SetDlgItemText(vxres::IDC_DIR_CODE_TEXT, m_strCodeText);
        m_bFilling = false;
    }
    UpdateMultiColumn();
}

// ---- the list ----

void CAccountDirDlg::SetupColumns() {
    CUIntArray widths;
    CStringArray captions;
    // The order of the columns is fixed in three places: here, in the texts GetRowTexts adds for
    // each row and in GetColumnFormat. Change them together.
    if (m_bOpening) {
        AddDirColumn(widths, captions, 95, "代码");
        AddDirColumn(widths, captions, 145, "名称");
        AddDirColumn(widths, captions, 68, "数量/外币");
        AddDirColumn(widths, captions, 68, "单价/汇率");
        AddDirColumn(widths, captions, 50, "借/贷");
        AddDirColumn(widths, captions, 110, "金额余额");
    } else {
        AddDirColumn(widths, captions, 120, "代码");
        AddDirColumn(widths, captions, 170, "名称");
        AddDirColumn(widths, captions, 68, "辅助核算");
        AddDirColumn(widths, captions, 68, "多栏账");
        AddDirColumn(widths, captions, 50, "多栏方向");
        AddDirColumn(widths, captions, 70, "多栏宽");
    }
    m_list.InsertColumns(widths, captions);
}

// Rebuilds everything that depends on m_strCode: the parent line, the caption of the back button,
// the rows and, for opening balances, the totals. It reads the database anew, so OnAttributes
// calls it too after a change.
void CAccountDirDlg::GetRowTexts() {
    CZwSubt parent(m_nLedger);
    parent.KNO() = m_strCode;
    // An empty m_strCode is the top of the tree, which has no record to load; the parent line and
    // the mark then use their defaults.
    if (!m_strCode.IsEmpty()) parent.Load(m_pDatabase, kQxWhereRecord, false);
    SetDlgItemText(vxres::IDC_DIR_PARENT, m_strCode + "  " + (m_strCode.IsEmpty() ? CString() : parent.NA()));
    SetDlgItemText(vxres::IDC_DIR_BACK, m_strCode.IsEmpty() ? "&X.关闭" : "&X.后退");
    // The parent's DL decides whether direction and width are shown for its children. Top level
    // and an empty DL count as "0".
    const CString mark = m_strCode.IsEmpty() || parent.DL().IsEmpty() ? CString("0") : parent.DL();

    CQxDataArray accounts;
    CZwSubt reader(m_nLedger);
    reader.KNO() = m_strCode;
    reader.LoadList(m_pDatabase, accounts, kQxWhereChildren);
    COpeningBalanceArray balances;
    if (m_bOpening) {
        // balances runs parallel to accounts by index. A failed read is told and the array filled
        // up with empty balances, so that the rows can still be shown.
        try {
            COpeningBalance(m_nLedger).SumSubAccounts(m_strCode, accounts, balances, m_pDatabase);
        } catch (const CDaoException& e) {
            AfxMessageBox("期初余额未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        }
        // Accounts without a readable balance show none.
        while (balances.GetSize() < accounts.GetSize()) balances.Add(COpeningBalance(m_nLedger));
    }

    // Deleting and inserting rows makes the list report selection changes; the flag keeps them out
    // of OnListChanged until the list is complete.
    m_bFilling = true;
    m_list.DeleteAllItems();
    double debit = 0;
    double credit = 0;
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i) {
        CZwSubt account(m_nLedger);
        account.Assign(accounts[i]);
        CStringArray texts;
        texts.Add(account.KNO());
        texts.Add(account.NA());
        if (m_bOpening) {
            const double quantity = balances[i].m_dQuantity;
            const double amount = balances[i].m_dAmount;
            texts.Add(FormatNumber(quantity, 0, 0, 4, false));
            // A price or rate is shown only when quantity and amount have the same sign and are
            // not close to 0. Quantity 50 with amount 1000 gives 20; quantity 10 with amount -500
            // leaves the cell empty.
            if (std::fabs(quantity) > 0.00001 && quantity * amount > 0.00001)
                texts.Add(FormatNumber(amount / quantity, 0, 2, 4, false));
            else
                texts.Add(CString());
            // The sign carries the side: above 0 is debit, below 0 credit, and anything within
            // 0.000001 of 0 is shown as balanced and left out of both totals. An amount of -300
            // shows "贷" and adds 300 to credit.
            if (amount > 1e-6) {
                texts.Add("借");
                debit += amount;
            } else if (amount < -1e-6) {
                texts.Add("贷");
                credit += -amount;
            } else {
                texts.Add("平");
            }
            // The sign is dropped because the column before it already names the side.
            texts.Add(FormatNumber(std::fabs(amount), 0, 2, 2, true));
        } else {
            // An empty FZ is shown like "0". Every value other than "0" and "1" is treated as a
            // currency, whose name is looked up for that row.
            const CString fz = account.FZ();
            if (fz == "0" || fz.IsEmpty()) texts.Add(CString());
            else if (fz == "1") texts.Add("数量(" + account.FZN() + ")");
            else texts.Add("外币(" + GetCurrencyName(account.FZN(), m_pDatabase) + ")");
            texts.Add(account.DL() != "0" && !account.DL().IsEmpty() ? CString("多栏账") : CString());
            // Under a parent without multi-column accounting the row gets only four texts, and its
            // last two columns have none.
            if (mark == "1") {
                texts.Add(account.DLF() == -1 ? "贷方" : "借方");
                CString width;
                if (account.DLW() != 0) width.Format("%d个汉字", static_cast<int>(account.DLW()));
                texts.Add(width);
            }
        }
        m_list.InsertRow(texts, 0);
    }
    m_bFilling = false;
    if (m_bOpening) {
        // The totals cover only the accounts listed, not the whole table. With debit 500 and
        // credit 300 the difference shown is 200.
        SetDlgItemText(vxres::IDC_DIR_DEBIT_TOTAL, FormatNumber(debit, 17, 2, 2, true));
        SetDlgItemText(vxres::IDC_DIR_CREDIT_TOTAL, FormatNumber(credit, 17, 2, 2, true));
        SetDlgItemText(vxres::IDC_DIR_DIFFERENCE, FormatNumber(debit - credit, 17, 2, 2, true));
    }
    m_list.SetFocus();
}

// ---- hooks ----

BOOL CAccountDirDlg::IsCommandEnabled(UINT nID) {
    // Where this hook does the work itself it returns FALSE, so that the command is not carried
    // out a second time; TRUE leaves it to the caller.
    if (nID == kAttributesCommand) {
        OnAttributes();
        return FALSE;
    }
    if (nID != vxres::ID_OPEN) return TRUE;
    if (m_bQuery && m_bMultiSelect) {
        // In a query with multiple selection, opening means accepting the selection. m_strCode
        // becomes the focused row's code, or that of the first selected row when none has the
        // focus.
        if (m_list.IsCommandEnabled(vxres::ID_OPEN)) {
            const int focused = m_list.GetNextItem(-1, LVNI_FOCUSED);
            m_strCode = m_list.GetItemText(focused >= 0 ? focused : GetFirstSelectedItem(&m_list), 0);
            CloseWithOK();
        }
        return FALSE;
    }
    if (m_bOpening) {
        // Opening a leaf account edits it, and its balance with it; any other account is entered,
        // as its balance is the sum of its sub-accounts.
        if (m_list.GetSelectedCount() == 1) {
            if (IsLeafCode(m_list.GetSelectedCode())) m_list.OnModify();
            else m_list.OnMoveDown();
        }
        return FALSE;
    }
    return TRUE;
}

void CAccountDirDlg::AddMenuItems(CMenu* pPopup) {
    if (!m_bEditRight || (m_nLedger && !HasLedgerModule())) return;
    // The search stops at the delete item, so the new one is inserted before it. Without a delete
    // item the position equals the item count and the new one goes last.
    UINT at = 0;
    while (at < pPopup->GetMenuItemCount() && pPopup->GetMenuItemID(static_cast<int>(at)) != vxres::ID_DELETE) ++at;
    pPopup->InsertMenu(at, MF_BYPOSITION | MF_STRING, kAttributesCommand, "属性(&K)");
}

BOOL CAccountDirDlg::IsCommandAllowed(UINT nID) {
    // Cut and paste count as editing because they change the accounts; copying is not in the list
    // and needs no edit right.
    const bool editing = nID == vxres::ID_NEW || nID == vxres::ID_MODIFY || nID == vxres::ID_DELETE ||
                         nID == kAttributesCommand || nID == ID_EDIT_CUT || nID == ID_EDIT_PASTE;
    if (editing && !m_bEditRight) return FALSE;
    const UINT selected = m_list.GetSelectedCount();
    const bool multiQuery = m_bQuery && m_bMultiSelect;
    // Modify works on exactly one row, and so does open, except in the multiple-selection query,
    // where the next line allows one or more.
    if (nID == vxres::ID_MODIFY || (nID == vxres::ID_OPEN && !multiQuery)) return selected == 1;
    if (nID == vxres::ID_OPEN) return selected >= 1;
    if (nID == kAttributesCommand) return selected >= 1 && !(m_nLedger && !HasLedgerModule());
    return TRUE;
}

void CAccountDirDlg::GetIcons(CUIntArray& icons) { icons.Add(kAccountIcon); }

int CAccountDirDlg::GetColumnFormat(int nColumn) {
    if (!m_bOpening) return LVCFMT_LEFT;
    // Quantity, price and amount are right-aligned and the debit or credit mark is centred, by the
    // opening columns of SetupColumns.
    if (nColumn == 2 || nColumn == 3 || nColumn == 5) return LVCFMT_RIGHT;
    return nColumn == 4 ? LVCFMT_CENTER : LVCFMT_LEFT;
}

// Ledger and cashier accounts give different formats, so that clipboard contents of one kind can
// be told from the other.
UINT CAccountDirDlg::GetClipboardFormat() { return m_nLedger ? 520 : 532; }

void CAccountDirDlg::RefuseMonth(const char* text, unsigned id) {
    AfxMessageBox(text);
    GotoDlgCtrl(GetDlgItem(static_cast<int>(id)));
}

void CAccountDirDlg::CloseWithOK() {
    if (m_bQuery) {
        // Brings the typed months into the members. The checks work on these, and a refusal
        // returns with the dialog still open.
        if (!UpdateData(TRUE)) return;
        int start = 0;
        int end = 0;
        if (!ReadDirMonth(m_strStartMonth, start) || start < 1 || start > 12)
            return RefuseMonth("起始月份必须在1～12之内，请重输！", vxres::IDC_DIR_START_MONTH);
        if (!ReadDirMonth(m_strEndMonth, end) || end < 1 || end > 12)
            return RefuseMonth("终止月份必须在1～12之内，请重输！", vxres::IDC_DIR_END_MONTH);
        // Compared only after both months passed their own check. Equal months are accepted and
        // mean a period of one month.
        if (end < start) return RefuseMonth("终止月份不得小于起始月份，请重输！", vxres::IDC_DIR_END_MONTH);
        m_strStartMonth = DirMonthText(start);
        m_strEndMonth = DirMonthText(end);
        // The two-digit form must go into the controls as well: the second UpdateData below reads
        // them again and would otherwise bring a typed "3" back over "03".
        SetDlgItemText(vxres::IDC_DIR_START_MONTH, m_strStartMonth);
        SetDlgItemText(vxres::IDC_DIR_END_MONTH, m_strEndMonth);
    }
    m_selectedCodes.RemoveAll();
    m_list.GetSelectedTexts(m_selectedCodes);
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
    // Has to follow the last UpdateData, which would write the hidden box's state into
    // m_nFirstOption again.
    if (!m_nLedger) m_nFirstOption = m_nFirstOptionCopy;
    // Turns the list index back into a number of columns for the caller: index 7 becomes 10.
    m_nFirstPageColumns += 3;
}

BOOL CAccountDirDlg::CodeExists(const CString& code) { return AccountExists(m_nLedger, code, m_pDatabase); }

BOOL CAccountDirDlg::IsCodeUsed(const CString& code) {
    CZwSubt account(m_nLedger);
    account.KNO() = code;
    return account.IsReferencedAnywhere(m_pDatabase);
}

// The count includes the account itself, so 1 means that it has no sub-accounts.
BOOL CAccountDirDlg::IsLeafCode(const CString& code) { return CountAccountSubtree(m_nLedger, code, m_pDatabase) == 1; }

BOOL CAccountDirDlg::CanOpenCode(const CString& code) {
    if (!CanEnterAccount(m_nLedger, code, m_pDatabase)) return FALSE;
    // The application's check of the code applies only to accounts at the bottom of the tree; one
    // with sub-accounts may be entered without it. With no application object the check is passed
    // over.
    if (CountAccountSubtree(m_nLedger, code, m_pDatabase) > 1) return TRUE;
    CQxWinApp* app = GetTheApp();
    return !app || app->CheckText(code, AccountTable(m_nLedger));
}

BOOL CAccountDirDlg::OnNewOrModify(CString& code, BOOL bNew) {
    if (!m_bEditRight) return FALSE;
    COpeningBalanceDlg dlg(m_nLedger, m_pDatabase, m_strCode, code, bNew);
    // Balances can be edited only in the opening form; otherwise the same dialog serves for the
    // account's own data.
    dlg.m_bEditBalance = m_bOpening;
    // The direction goes in and, after OK, comes back, so the next account starts with the one
    // used last.
    dlg.m_nDirection = m_nDirection;
    // A change refused because the account changed meanwhile: the rows are read again (code kept).
    if (dlg.DoModal() != IDOK) return !bNew && dlg.IsStale();
    code = dlg.m_strAccountCode;
    m_nDirection = dlg.m_nDirection;
    return TRUE;
}

BOOL CAccountDirDlg::CanDelete(const CString& code, const CString& shownName) {
    if (!m_bEditRight) return FALSE;
    CZwSubt account(m_nLedger);
    account.KNO() = code;
    // Asked inside the list's deletion: every refusal is told once the transaction has ended.
    CString message = account.ShownRowRefusal(m_pDatabase, "科目" + code, shownName);
    // The second check runs only if the first gave no message, and it puts its own reason into the
    // same string.
    if (message.IsEmpty() && account.CanDelete(m_pDatabase, message) > 0) return TRUE;
    ShowAfterTransaction(m_pDatabase, message);
    return FALSE;
}

void CAccountDirDlg::DeleteCodes(const CString& code) {
    CZwSubt account(m_nLedger);
    account.KNO() = code;
    // The log entry depends on the result, so a deletion that did not take place is not logged.
    if (account.Remove(m_pDatabase, true)) COperationLog(LogModule(), 0, "删除科目：" + code);
}

int CAccountDirDlg::ExpandCodes(CDaoDatabase* pDatabase, CStringArray& codes) {
    return ExpandAccountCodes(m_nLedger, codes, pDatabase);
}

int CAccountDirDlg::LoadCodeRecords(int, CStringArray& codes) { return ExpandCodes(m_pDatabase, codes); }

BOOL CAccountDirDlg::MoveOrCopyCodes(CDaoDatabase* pSource, const CString& oldCode, const CString& newCode, BOOL bCut) {
    // MoveOrCopyAccount works on a copy of the new code, and the log names what that copy holds
    // after the call.
    CString target = newCode;
    if (!MoveOrCopyAccount(m_nLedger, m_pDatabase, pSource, oldCode, target, bCut != FALSE)) return FALSE;
    COperationLog(LogModule(), 0, CString(bCut ? "移动：" : "复制：") + "科目：" + oldCode + "->" + target);
    return TRUE;
}

// ---- buttons ----

void CAccountDirDlg::OnDescend() { m_list.OnMoveDown(); }

void CAccountDirDlg::OnNewButton() { m_list.OnNew(); }

void CAccountDirDlg::OnModifyButton() {
    // Tests the list's own conditions first, so that the button does nothing where the modify
    // command is not available.
    if (m_list.IsCommandEnabled(vxres::ID_MODIFY)) m_list.OnModify();
}

void CAccountDirDlg::OnDeleteButton() { m_list.OnDelete(); }

void CAccountDirDlg::OnBack() {
    // One button with two uses, matching the caption set in GetRowTexts: below the top it goes up
    // one level, at the top it closes the dialog.
    if (!m_strCode.IsEmpty()) {
        m_list.OnMoveUp();
        return;
    }
    if (!m_nLedger) {
        CButton* counter = dynamic_cast<CButton*>(GetDlgItem(vxres::IDC_DIR_COUNTER));
        // Cancelling runs no UpdateData, so the cashier book's option is read straight from its
        // box and stays known to the caller.
        if (counter) m_nFirstOption = counter->GetCheck();
    }
    EndDialog(IDCANCEL);
}

void CAccountDirDlg::OnAttributes() {
    if (!m_list.IsCommandEnabled(kAttributesCommand)) return;
    CStringArray codes;
    // Codes and focus are noted before the dialog opens, because GetRowTexts empties the list and
    // both would be lost.
    m_list.GetSelectedTexts(codes);
    const int focused = m_list.GetNextItem(-1, LVNI_FOCUSED);
    // The first selected code is the account whose settings the dialog starts from; with nothing
    // selected it is the parent, m_strCode.
    CAccountAttributesDlg dlg(m_nLedger, m_pDatabase, codes.GetSize() > 0 ? codes[0] : m_strCode, codes);
    if (dlg.DoModal() != IDOK) return;
    GetRowTexts();
    m_list.SelectByTexts(codes);
    // The rows were read again and may be fewer than before, so the old index is tested before
    // use.
    if (focused >= 0 && focused < m_list.GetItemCount()) {
        m_list.EnsureVisible(focused, FALSE);
        m_list.SetItemState(focused, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    m_list.SetFocus();
}

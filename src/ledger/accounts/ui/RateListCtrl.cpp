/*
 * Lists the dated rates of one currency and lets the user add, change and delete them. Reload
 * fills m_records and the rows together, and the editing methods use a row number as an index into
 * m_records. Adding and changing go through CRateEditDlg, deleting goes straight to the store, and
 * the list is then read again from the database. The owning dialog, when there is one, is told to
 * update its buttons and which list is active.
 */
#include "ledger/accounts/ui/RateListCtrl.h"

#include <vector>

#include "app/OperationLog.h"
#include "core/db/AfterTransaction.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/Currencies.h"
#include "ledger/accounts/ui/CurrencyDlg.h"
#include "ledger/accounts/ui/RateEditDlg.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"

namespace {
constexpr UINT kRateRowIcon = 609;

// An amount as the list shows it: up to four decimals, blank for zero.
CString RateAmountCell(double value) { return FormatNumber(value, 0, 0, 4, false); }
}  // namespace

// Clears records and rows before loading, so if LoadRates throws, the list is left without rows
// and not with outdated ones. The exception goes on to the caller.
void CRateListCtrl::Reload() {
    m_records.RemoveAll();
    DeleteAllItems();
    LoadRates(m_strCode, m_records, m_pDatabase);
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
        CStringArray texts;
        texts.Add(m_records[i].T);
        texts.Add(RateAmountCell(m_records[i].MY1));
        texts.Add(RateAmountCell(m_records[i].MY2));
        InsertRow(texts, 0);
    }
}

void CRateListCtrl::SelectDate(const CString& date) {
    if (GetItemCount() == 0) return;
    // Clears selection and focus on every row first, so that rows selected earlier do not stay
    // selected beside the one looked up.
    for (int i = 0; i < GetItemCount(); ++i) SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ShowAndSelectRow(this, FindRateIndex(date, m_records));
}

// Takes the general editing commands out of the context menu. IsCommandAllowed refuses cut, copy
// and paste as well.
void CRateListCtrl::AddMenuItems(CMenu* pPopup) {
    for (UINT id : {static_cast<UINT>(ID_EDIT_CUT), static_cast<UINT>(ID_EDIT_COPY), static_cast<UINT>(ID_EDIT_PASTE),
                    static_cast<UINT>(ID_EDIT_SELECT_ALL), vxres::ID_INVERT_SELECTION})
        pPopup->RemoveMenu(id, MF_BYCOMMAND);
}

BOOL CRateListCtrl::IsCommandAllowed(UINT nID) {
    switch (nID) {
    // A new rate depends on the other list: exactly one currency must be selected there to receive
    // it. The rate list's own selection does not matter.
    case vxres::ID_NEW: return m_pDlg && m_pDlg->m_currencyList.GetSelectedCount() == 1;
    case vxres::ID_OPEN:
    case vxres::ID_MODIFY: return GetSelectedCount() == 1;
    case vxres::ID_DELETE: return GetSelectedCount() >= 1;
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE: return FALSE;
    default: return TRUE;
    }
}

int CRateListCtrl::GetColumnFormat(int nColumn) { return nColumn == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT; }

void CRateListCtrl::GetIcons(CUIntArray& icons) { icons.Add(kRateRowIcon); }

void CRateListCtrl::OnNew() {
    if (m_strCode.IsEmpty()) return;
    const int selected = GetFirstSelectedItem(this);
    CRateRecord start;
    if (selected >= 0 && selected < m_records.GetSize()) start = m_records[selected];
    else if (m_records.GetSize() > 0) start = m_records[m_records.GetSize() - 1];
    try {
        // The entry dialog opens again after each stored rate, so several can be added in a row;
        // cancelling ends the loop. The list is reloaded in between and shows each new rate at
        // once.
        for (;;) {
            CRateEditDlg dialog(m_pDatabase, m_strCode, TRUE, start, GetParent());
            if (dialog.DoModal() != IDOK) break;
            Reload();
            SelectDate(dialog.GetRecord().T);
            start = dialog.GetRecord();
            m_current = start;
        }
    } catch (const CDaoException& e) {
        AfxMessageBox("汇率未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    if (m_pDlg) m_pDlg->UpdateButtons();
}

void CRateListCtrl::OnOpen() { OnModify(); }

void CRateListCtrl::OnModify() {
    const int row = GetFirstSelectedItem(this);
    if (row < 0 || row >= m_records.GetSize()) return;
    // A copy, because Reload empties m_records, and because the comparison below needs the rate as
    // it was before the dialog.
    const CRateRecord before = m_records[row];
    CRateEditDlg dialog(m_pDatabase, m_strCode, FALSE, before, GetParent());
    const BOOL stored = dialog.DoModal() == IDOK;
    // Nothing is reloaded after a cancel or after storing the same values. A stale end also counts
    // as cancelled, but the list must be read again then, hence the separate test.
    if (!dialog.IsStale() && (!stored || dialog.GetRecord() == before)) return;
    try {
        Reload();
    } catch (const CDaoException& e) {
        AfxMessageBox("汇率未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    // After a stale end the dialog still holds the rate as it was listed, so that rate's date is
    // looked up in the new rows.
    m_current = dialog.GetRecord();
    SelectDate(m_current.T);
}

void CRateListCtrl::OnDelete() {
    // The rates as the list showed them: the store deletes only those still stored so.
    std::vector<CRateRecord> shown;
    // The selected rates are copied before the first deletion, so that the loop below does not
    // depend on the rows or the selection. Both counts bound the index.
    for (int row = 0; row < GetItemCount() && row < m_records.GetSize(); ++row)
        if (GetItemState(row, LVIS_SELECTED)) shown.push_back(m_records[row]);
    if (shown.empty()) return;
    CString note = "删除科目“" + m_strCode + "”下列时间的汇率：";
    bool deleted = false;
    try {
        // Each rate is deleted on its own: a refused one is reported and the loop goes on, while a
        // database error ends it. The note collects only the dates that were really deleted.
        for (const CRateRecord& rate : shown) {
            CString refusal;
            if (!DeleteRate(m_strCode, rate, m_pDatabase, &refusal)) {
                ShowAfterTransaction(m_pDatabase, refusal, MB_OK | MB_ICONWARNING);
                continue;
            }
            note += rate.T + " ";
            deleted = true;
        }
    } catch (const CDaoException& e) {
        AfxMessageBox("汇率未能删除：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    // Runs after a failure too, since some of the rates may already have been deleted by then.
    try {
        Reload();
    } catch (const CDaoException& e) {
        AfxMessageBox("汇率未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    if (GetItemCount() > 0) {
        ShowAndSelectRow(this, GetItemCount() - 1);
        if (deleted) COperationLog(0, CCurrencyDlg::kLogOperation, note);
    }
    if (m_pDlg) m_pDlg->UpdateButtons();
}

// Pasting does nothing in this list, in line with IsCommandAllowed.
void CRateListCtrl::OnPaste() {}

void CRateListCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The base handler runs first, because a key may move the selection and the buttons must
    // follow the new one.
    CQxListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    if (m_pDlg) m_pDlg->UpdateButtons();
}

void CRateListCtrl::OnSetFocus(CWnd* pOldWnd) {
    CQxListCtrl::OnSetFocus(pOldWnd);
    if (m_pDlg) m_pDlg->SetActiveList(0);
}

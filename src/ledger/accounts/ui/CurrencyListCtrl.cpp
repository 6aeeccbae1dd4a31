/*
 * Shows the currencies and carries out the commands on them. Row i stands for m_records[i], so the
 * commands turn selected rows into records by index, and Reload rebuilds both together. Commands
 * that change the file go through the edit dialog or the currency data layer, then reload, select
 * a row and refresh the dialog's buttons. Database errors are reported by the command that met
 * them, and delete and paste still reload afterwards, so that the rows show what was really
 * changed.
 */
#include "ledger/accounts/ui/CurrencyListCtrl.h"

#include <vector>

#include "app/OperationLog.h"
#include "core/db/AfterTransaction.h"
#include "ledger/accounts/Currencies.h"
#include "ledger/accounts/ui/CurrencyDlg.h"
#include "ledger/accounts/ui/CurrencyEditDlg.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"

namespace {
constexpr UINT kCurrencyRowIcon = 600;
constexpr UINT kCurrencyCutPosition = 5;  // the sixth entry of the standard list menu
}  // namespace

BEGIN_MESSAGE_MAP(CCurrencyListCtrl, CQxListCtrl)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClickList)
END_MESSAGE_MAP()

void CCurrencyListCtrl::Reload() {
    // The records go first, so that a handler called while the rows are being deleted finds no
    // record for a row instead of an outdated one.
    m_records.RemoveAll();
    DeleteAllItems();
    LoadCurrencies(m_records, m_pDatabase);
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
        CStringArray texts;
        texts.Add(m_records[i].WNO);
        texts.Add(m_records[i].NA);
        texts.Add(m_records[i].HO);
        InsertRow(texts, 0);
    }
}

void CCurrencyListCtrl::SelectCode(const CString& code) {
    if (GetItemCount() == 0) return;
    const int row = FindCurrencyIndex(code, m_records);
    // The list can hold several selected rows, so the old selection is cleared first; otherwise
    // the new row would merely join it.
    for (int i = 0; i < GetItemCount(); ++i) SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ShowAndSelectRow(this, row);
}

void CCurrencyListCtrl::AddMenuItems(CMenu* pPopup) {
    // Cut is removed by position when it is the sixth entry. The identifier is compared first so
    // that a menu arranged differently does not lose another command.
    if (pPopup->GetMenuItemID(static_cast<int>(kCurrencyCutPosition)) == ID_EDIT_CUT)
        pPopup->RemoveMenu(kCurrencyCutPosition, MF_BYPOSITION);
    else
        pPopup->RemoveMenu(ID_EDIT_CUT, MF_BYCOMMAND);
}

BOOL CCurrencyListCtrl::IsCommandAllowed(UINT nID) {
    return RecordListCommandAllowed(this, nID, kClipboardFormat);
}

UINT CCurrencyListCtrl::GetClipboardFormat() { return kClipboardFormat; }

CString CCurrencyListCtrl::GetDatabasePath() {
    return m_pDatabase && m_pDatabase->IsOpen() ? m_pDatabase->GetName() : CString();
}

void CCurrencyListCtrl::GetIcons(CUIntArray& icons) { icons.Add(kCurrencyRowIcon); }

void CCurrencyListCtrl::ReportError(const CString& description) {
    AfxMessageBox("外币科目操作未能完成：\n" + description, MB_OK | MB_ICONERROR);
}

void CCurrencyListCtrl::OnNew() {
    const int selected = GetFirstSelectedItem(this);
    CCurrencyRecord start;
    // The starting record is the selected currency, else the last one, else a blank record. In add
    // mode the dialog proposes its own code and leaves the other fields empty.
    if (selected >= 0 && selected < m_records.GetSize()) start = m_records[selected];
    else if (m_records.GetSize() > 0) start = m_records[m_records.GetSize() - 1];
    try {
        for (;;) {
            CCurrencyEditDlg dialog(m_pDatabase, TRUE, start, GetParent());
            if (dialog.DoModal() != IDOK) break;
            // Reloading inside the loop shows the new currency behind the next dialog; a database
            // error here ends the loop as well.
            Reload();
            SelectCode(dialog.GetRecord().WNO);
            start = dialog.GetRecord();
            m_current = start;
        }
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
    }
    if (selected < 0 && m_pDlg) m_pDlg->UpdateButtons();
}

void CCurrencyListCtrl::OnOpen() { OnModify(); }

void CCurrencyListCtrl::OnModify() {
    const int row = GetFirstSelectedItem(this);
    if (row < 0 || row >= m_records.GetSize()) return;
    // A copy is taken because Reload empties m_records, and the comparison below needs the values
    // from before the edit.
    const CCurrencyRecord before = m_records[row];
    CCurrencyEditDlg dialog(m_pDatabase, FALSE, before, GetParent());
    const BOOL stored = dialog.DoModal() == IDOK;
    // The rows are left alone after a plain cancel and after an OK that changed nothing; a stale
    // dialog gets past this test although it ended as cancelled.
    if (!dialog.IsStale() && (!stored || dialog.GetRecord() == before)) return;
    try {
        Reload();
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
    }
    // After a stale refusal this is still the old record; if its code is gone from the file,
    // SelectCode falls back to the first row.
    m_current = dialog.GetRecord();
    SelectCode(m_current.WNO);
}

void CCurrencyListCtrl::OnDelete() {
    // The currencies as the list showed them: the store deletes only those still stored so.
    std::vector<CCurrencyRecord> shown;
    // The selected records are copied before the first deletion, so the loop below depends neither
    // on the list's selection nor on its row numbers.
    for (int row = 0; row < GetItemCount() && row < m_records.GetSize(); ++row)
        if (GetItemState(row, LVIS_SELECTED)) shown.push_back(m_records[row]);
    if (shown.empty()) return;
    // Only the currencies really deleted are logged: one an account still uses stays.
    CString note = "删除外币科目：";
    bool deleted = false;
    try {
        for (const CCurrencyRecord& record : shown) {
            CString refusal;
            // A refusal concerns one currency, and the loop goes on with the next. An exception
            // ends the loop, but the codes deleted before it remain in the note.
            if (!DeleteCurrency(record, m_pDatabase, &refusal)) {
                if (!refusal.IsEmpty()) ShowAfterTransaction(m_pDatabase, refusal, MB_OK | MB_ICONWARNING);
                continue;
            }
            note += record.WNO + " ";
            deleted = true;
        }
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
    }
    try {
        Reload();
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
    }
    if (GetItemCount() > 0) {
        const int count = static_cast<int>(shown.size());
        // The row is chosen by the number of rows that were selected, limited to the last one:
        // after two selected rows, row index 2 is taken when five remain, and index 1 when two
        // remain.
        ShowAndSelectRow(this, count < GetItemCount() ? count : GetItemCount() - 1);
        if (deleted) COperationLog(0, CCurrencyDlg::kLogOperation, note);
    }
    if (m_pDlg) m_pDlg->UpdateButtons();
}

void CCurrencyListCtrl::OnPaste() {
    CStringArray texts;
    BOOL cut = FALSE;
    if (ReadClipboard(texts, &cut) <= 0) return;
    const CString source = m_strSourceDatabasePath;
    CDaoDatabase sourceDb;
    if (!OpenPasteSource(sourceDb, source, m_strDatabasePath, "不能打开复制外币科目的数据文件：\n" + source,
                         MB_OK | MB_ICONERROR))
        return;
    CString note = "复制外币科目：";
    CString last;
    try {
        for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
            CopyCurrency(texts[i], m_pDatabase, &sourceDb);
            note += texts[i] + " ";
            last = texts[i];
        }
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
    }
    // This point is also reached after a failed copy, so the source file is closed before this
    // list is read again.
    sourceDb.Close();
    try {
        Reload();
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
    }
    if (GetItemCount() > 0) {
        SelectCode(last);
        // The same lookup as in SelectCode gives the index, so the rates shown belong to the row
        // just selected, even when that is the fallback row 0.
        if (m_pDlg) m_pDlg->ShowRatesOf(m_records[FindCurrencyIndex(last, m_records)].WNO);
        COperationLog(0, CCurrencyDlg::kLogOperation, note);
    }
    if (m_pDlg) m_pDlg->UpdateButtons();
}

void CCurrencyListCtrl::OnSelectAll() {
    // The base class changes the selection first, because UpdateButtons counts the selected rows:
    // with two or more, modify is disabled.
    CQxListCtrl::OnSelectAll();
    if (m_pDlg) m_pDlg->UpdateButtons();
}

void CCurrencyListCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Keys such as the arrows move the selection, so the buttons are refreshed after the base
    // class has handled them.
    CQxListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    if (m_pDlg) m_pDlg->UpdateButtons();
}

void CCurrencyListCtrl::OnSetFocus(CWnd* pOldWnd) {
    CQxListCtrl::OnSetFocus(pOldWnd);
    // Pressing a button takes the focus away without changing the active list, so the button still
    // acts on the list used last.
    if (m_pDlg) m_pDlg->SetActiveList(1);
}

void CCurrencyListCtrl::OnClickList(NMHDR* pNMHDR, LRESULT* pResult) {
    OnClick(pNMHDR, pResult);
    // The click is handled by the base class first, and the buttons then follow the selection it
    // leaves.
    if (m_pDlg) m_pDlg->UpdateButtons();
}

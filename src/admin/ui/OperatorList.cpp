/*
 * Lists the operators and lets the user add, change or delete them. Refresh loads the records into
 * m_operators and inserts one row per record in the same order, so a row index is also an index
 * into that array; OperatorAt and the commands rely on this. Adding and changing are done by
 * COperatorEditDlg, deleting by DeleteOperator, and the list is reloaded afterwards. m_current
 * holds the operator a command started from.
 */
#include "admin/ui/OperatorList.h"

#include "admin/OperatorChanges.h"
#include "admin/ui/OperatorEditDlg.h"
#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "core/db/AfterTransaction.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/AdminResources.h"
#include "res/ResourceIds.h"

void COperatorList::Refresh() {
    // Array and rows are emptied together, even without a database, so neither outlives the other.
    m_operators.RemoveAll();
    DeleteAllItems();
    if (!m_pDatabase) return;
    LoadOperatorList(m_operators, m_pDatabase, TRUE);
    for (INT_PTR i = 0; i < m_operators.GetSize(); ++i) {
        CStringArray texts;
        texts.Add(m_operators[i].m_strNumber);
        texts.Add(m_operators[i].m_strName);
        InsertRow(texts, 0);
    }
}

COperatorRecord COperatorList::OperatorAt(int row) const {
    return row >= 0 && row < m_operators.GetSize() ? m_operators[row] : COperatorRecord();
}

void COperatorList::ShowOperator(const CString& number) {
    if (GetItemCount() > 0) ShowAndSelectRow(this, FindOperatorIndex(number, m_operators));
}

void COperatorList::AddMenuItems(CMenu* pPopup) {
    for (UINT id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE}) pPopup->RemoveMenu(id, MF_BYCOMMAND);
}

BOOL COperatorList::IsCommandAllowed(UINT nID) {
    switch (nID) {
    case vxres::ID_OPEN:
    case vxres::ID_MODIFY: return GetSelectedCount() == 1;
    case vxres::ID_DELETE:
        // The selection count is tested first, so the row is looked up only when exactly one is
        // selected.
        return GetSelectedCount() == 1 && OperatorAt(GetFirstSelectedItem(this)).m_strNumber != kAdministratorNo;
    default: return TRUE;
    }
}

CString COperatorList::GetDatabasePath() { return m_pDatabase ? m_pDatabase->GetName() : CString(); }

void COperatorList::GetIcons(CUIntArray& icons) { icons.Add(vxres::IDI_OPERATOR_ROW); }

void COperatorList::OnNew() {
    const int selected = GetFirstSelectedItem(this);
    // Without a selection the last operator serves as the starting point; in an empty list the
    // index is -1 and OperatorAt gives an empty record.
    m_current = OperatorAt(selected >= 0 ? selected : GetItemCount() - 1);
    // The name field starts with the selected operator's name, then with the one last entered.
    CString name = m_current.m_strName;
    for (;;) {
        // Computed again on each pass, because Refresh has by then loaded the operator just added.
        const CString proposed = NextOperatorNumber(m_operators);
        COperatorEditDlg dialog(m_pDatabase, proposed, name, TRUE, nullptr);
        if (dialog.DoModal() != IDOK) break;
        Refresh();
        // Uses the number from the dialog, as the user may have replaced the proposed one.
        const int row = FindOperatorIndex(dialog.m_strNumber, m_operators);
        if (GetItemCount() > 0) ShowAndSelectRow(this, row);
        name = OperatorAt(row).m_strName;
    }
}

void COperatorList::OnOpen() { OnModify(); }

void COperatorList::OnModify() {
    if (GetSelectedCount() != 1) return;
    m_current = OperatorAt(GetFirstSelectedItem(this));
    COperatorEditDlg dialog(m_pDatabase, m_current.m_strNumber, m_current.m_strName, FALSE, nullptr);
    if (dialog.DoModal() != IDOK) {
        // Only a stale dialog calls for a reload here; after a plain cancel the rows are still as
        // they were.
        if (dialog.IsStale()) {
            Refresh();
            ShowOperator(m_current.m_strNumber);
        }
        return;
    }
    // OK without an edit wrote nothing, so the reload is skipped.
    if (dialog.m_strNumber == m_current.m_strNumber && dialog.m_strName == m_current.m_strName) return;
    // The year file session is told the administrator's new name as well, so it does not keep the
    // old one.
    if (m_current.m_strNumber == kAdministratorNo)
        if (CQxWinApp* app = GetTheApp()) app->GetYearFileSession().SetOperatorName(dialog.m_strName);
    Refresh();
    ShowOperator(dialog.m_strNumber);
}

void COperatorList::OnDelete() {
    const int row = GetFirstSelectedItem(this);
    // Stops both at -1, nothing selected, and at row 0, where the administrator stands. The number
    // is tested again below, so the protection does not rest on the sort order alone.
    if (row <= 0 || !m_pDatabase) return;
    const COperatorRecord victim = OperatorAt(row);
    if (victim.m_strNumber == kAdministratorNo) return;
    CString refusal;
    BOOL deleted = FALSE;
    try {
        // The operator as the list showed it; its records are looked for inside the deletion.
        deleted = DeleteOperator(m_pDatabase, victim, &refusal);
    } catch (const CDaoException& e) {
        AfxMessageBox("操作员未能删除：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return;
    }
    if (!refusal.IsEmpty()) ShowAfterTransaction(m_pDatabase, refusal, MB_OK | MB_ICONERROR);
    // The log depends on the deletion's result, so a refused one leaves no entry.
    if (deleted)
        COperationLog(0, kOperatorsLogOperation, "删除操作员：" + victim.m_strName + "(" + victim.m_strNumber + ")");
    Refresh();
    // Keeps the selection in place: after deleting row 5 of rows 0 to 5, five rows remain and row
    // 4 is selected.
    if (GetItemCount() > 0) ShowAndSelectRow(this, row < GetItemCount() ? row : GetItemCount() - 1);
}

/*
 * Keeps the calendar in m_months beside the visible rows and carries out a date change. Refresh
 * loads both, so a list index is also an index into m_months, which the dialog relies on too.
 * SetMonthDate runs the check, then the dialog's ApplyMonthChange, and touches log, memory and
 * cell only once that succeeded.
 */
#include "admin/ui/BusinessMonthList.h"

#include "admin/BusinessMonthChange.h"
#include "admin/ui/BusinessMonthDlg.h"
#include "app/OperationLog.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/ResourceIds.h"
#include "res/YearDialogResources.h"

namespace {

// The operation-log entry of a business-month change (设置业务月).
constexpr int kBusinessMonthOperation = 7;
constexpr INT_PTR kMaxRows = 13;

}  // namespace

CBusinessMonthList::CBusinessMonthList(CBusinessMonthDlg* pDlg) : m_pDlg(pDlg) {}

void CBusinessMonthList::AddMenuItems(CMenu* pPopup) {
    // These go by command id before the deletion by position, because position 1 is counted in the
    // menu that remains after them.
    for (UINT id : {vxres::ID_OPEN, vxres::ID_NEW, vxres::ID_DELETE, ID_EDIT_COPY,
                    ID_EDIT_CUT, ID_EDIT_PASTE})
        pPopup->DeleteMenu(id, MF_BYCOMMAND);
    // The separator after 修改.
    pPopup->DeleteMenu(1, MF_BYPOSITION);
}

BOOL CBusinessMonthList::IsCommandAllowed(UINT nID) {
    if (nID == vxres::ID_OPEN || nID == vxres::ID_MODIFY) return GetSelectedCount() == 1;
    return TRUE;
}

CString CBusinessMonthList::GetDatabasePath() { return m_pDatabase ? m_pDatabase->GetName() : CString(); }

void CBusinessMonthList::GetIcons(CUIntArray& icons) { icons.Add(vxres::IDI_BUSINESS_MONTHS); }

void CBusinessMonthList::OnOpen() { OnModify(); }

void CBusinessMonthList::OnModify() { m_pDlg->BeginEdit(); }

void CBusinessMonthList::Refresh() {
    m_months.Load(m_pDatabase);
    DeleteAllItems();
    for (INT_PTR i = 0; i < m_months.GetSize() && i < kMaxRows; ++i) {
        CStringArray texts;
        texts.Add(m_months[i].m_strLabel);
        texts.Add(m_months[i].m_strDate);
        InsertRow(texts);
    }
}

BOOL CBusinessMonthList::SetMonthDate(int nIndex, const CString& date) {
    // Also catches the dialog's initial selection of -1, before m_months is indexed.
    if (nIndex < 0 || nIndex >= GetItemCount()) return FALSE;
    CString message;
    switch (CBusinessMonthChange::Check(m_months, nIndex, date, m_nYear, message)) {
    case CBusinessMonthChange::kIgnored: return FALSE;
    case CBusinessMonthChange::kRefused: AfxMessageBox(message, MB_OK); return FALSE;
    case CBusinessMonthChange::kAccepted: break;
    }
    CBusinessMonth& row = m_months[nIndex];
    // Copied before the row is overwritten, since both the modules and the log entry need the
    // former date. The change is addressed by the row's own m_nNumber, not by its place in the
    // list.
    const CString old = row.m_strDate;
    if (!m_pDlg->ApplyMonthChange(static_cast<int>(row.m_nNumber), date, old)) return FALSE;
    COperationLog(0, kBusinessMonthOperation, "修改业务月" + old + "为：" + date);
    row.m_strDate = date;
    SetItemText(nIndex, 1, date);
    return TRUE;
}

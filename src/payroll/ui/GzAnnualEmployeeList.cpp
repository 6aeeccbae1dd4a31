/*
 * Fills a list with one department's employees and keeps their records beside the rows, while the
 * editing commands are both taken out of the context menu and refused.
 */
#include "payroll/ui/GzAnnualEmployeeList.h"

#include "platform/win/Menu.h"
#include "res/AdminResources.h"
#include "res/ResourceIds.h"

void CGzAnnualEmployeeList::Reload(const CString& department) {
    m_records.RemoveAll();
    DeleteAllItems();
    if (department.IsEmpty()) return;
    CGzMenRecord::LoadDepartmentEmployees(m_pDatabase, department, m_records);
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
        CStringArray texts;
        texts.Add(m_records[i].NA);
        InsertRow(texts, 0);
    }
}

void CGzAnnualEmployeeList::AddMenuItems(CMenu* pPopup) {
    for (UINT id : {vxres::ID_NEW, vxres::ID_MODIFY, vxres::ID_DELETE, unsigned(ID_EDIT_CUT), unsigned(ID_EDIT_COPY),
                    unsigned(ID_EDIT_PASTE)})
        pPopup->RemoveMenu(id, MF_BYCOMMAND);
}

// Removing the menu entries does not stop a command that arrives another way, such as an
// accelerator key, so the same six are refused here too.
BOOL CGzAnnualEmployeeList::IsCommandAllowed(UINT nID) {
    switch (nID) {
    case vxres::ID_NEW:
    case vxres::ID_MODIFY:
    case vxres::ID_DELETE:
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE: return FALSE;
    default: return TRUE;
    }
}

void CGzAnnualEmployeeList::GetIcons(CUIntArray& icons) {
    vxres::InstallAdminResources();
    icons.Add(vxres::IDI_OPERATOR);
}

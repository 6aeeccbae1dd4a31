/*
 * Fills a list with the months that have employee records and strips it of editing commands, so
 * that it serves only for choosing a month. Reload adds one row per month in the order LoadMonths
 * delivers them. AddMenuItems removes the commands from the menu, and IsCommandAllowed refuses the
 * same seven.
 */
#include "payroll/ui/GzMonthList.h"

#include "payroll/GzMenRecord.h"
#include "platform/win/Menu.h"
#include "res/PayrollResources.h"
#include "res/ResourceIds.h"

void CGzMonthList::Reload() {
    DeleteAllItems();
    CStringArray months;
    CGzMenRecord::LoadMonths(m_pDatabase, months);
    for (INT_PTR i = 0; i < months.GetSize(); ++i) {
        CStringArray texts;
        texts.Add(months[i]);
        InsertRow(texts, 0);
    }
}

void CGzMonthList::AddMenuItems(CMenu* pPopup) {
    // The casts give all ids one type, which the braced list of a range-based for needs.
    for (UINT id : {vxres::ID_NEW, vxres::ID_OPEN, vxres::ID_DELETE, vxres::ID_MODIFY, unsigned(ID_EDIT_PASTE),
                    unsigned(ID_EDIT_CUT), unsigned(ID_EDIT_COPY)})
        pPopup->RemoveMenu(id, MF_BYCOMMAND);
    // What remains begins with the separator and "全选", which one selection has no use for.
    if (pPopup->GetMenuItemCount() > 0 && pPopup->GetMenuItemID(0) == 0) pPopup->RemoveMenu(0, MF_BYPOSITION);
    // Position 0 is examined afresh, since removing the separator has moved the next entry up.
    if (pPopup->GetMenuItemCount() > 0 && pPopup->GetMenuItemID(0) == ID_EDIT_SELECT_ALL)
        pPopup->RemoveMenu(0, MF_BYPOSITION);
}

BOOL CGzMonthList::IsCommandAllowed(UINT nID) {
    switch (nID) {
    case vxres::ID_NEW:
    case vxres::ID_OPEN:
    case vxres::ID_MODIFY:
    case vxres::ID_DELETE:
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE: return FALSE;
    default: return TRUE;
    }
}

void CGzMonthList::GetIcons(CUIntArray& icons) { icons.Add(vxres::IDI_GZ_MONTH); }

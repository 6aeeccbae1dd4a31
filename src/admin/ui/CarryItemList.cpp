/*
 * Adapts the common list to the carry-forward groups: it trims the context menu, supplies the two
 * group images and turns opening a row into the dialog's OK.
 */
#include "admin/ui/CarryItemList.h"

#include "platform/win/Dialog.h"
#include "platform/win/Menu.h"
#include "res/ResourceIds.h"
#include "res/YearDialogResources.h"

CCarryItemList::CCarryItemList(CDialog* pDlg) : m_pDlg(pDlg) {}

void CCarryItemList::AddMenuItems(CMenu* pPopup) {
    // Positions are deleted from the highest down, since each deletion shifts the entries below
    // it: removing 0 first would move 结转 from 1 to 0.
    pPopup->ModifyMenu(vxres::ID_OPEN, MF_BYCOMMAND | MF_STRING, vxres::ID_OPEN, "结转");
    // Keeps 结转 (position 1) and the separator (position 4) of the upper part.
    for (UINT position : {7u, 6u, 5u, 3u, 2u, 0u}) pPopup->DeleteMenu(position, MF_BYPOSITION);
}

void CCarryItemList::GetIcons(CUIntArray& icons) {
    icons.Add(vxres::IDI_GROUP_EMPTY);
    icons.Add(vxres::IDI_GROUP_FILLED);
}

void CCarryItemList::OnOpen() { m_pDlg->SendMessage(WM_COMMAND, IDOK); }

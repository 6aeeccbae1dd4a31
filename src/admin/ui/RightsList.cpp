/*
 * Shows the rights of one operator within one group as check boxes and saves a tick as soon as it
 * is made. Refresh rebuilds the rows for the current operator and tab, with m_shownCodes holding
 * the right code of each row. A changed box arrives in OnItemChanging before the list accepts it,
 * so the right is written first and the box is held back if that fails. LoadRightItems must have
 * run before Refresh, or there are no rights to show.
 */
#include "admin/ui/RightsList.h"

#include "admin/OperatorChanges.h"
#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/AdminResources.h"
#include "res/ResourceIds.h"

namespace {
constexpr UINT kToggleRights = 43116;
}  // namespace

BEGIN_MESSAGE_MAP(CRightsList, CQxListCtrl)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGING, OnItemChanging)
    ON_COMMAND(kToggleRights, OnToggleRights)
END_MESSAGE_MAP()

void CRightsList::LoadRightItems() {
    m_rightCodes.RemoveAll();
    m_rightNames.RemoveAll();
    if (CQxWinApp* app = GetTheApp()) app->GetRightItems(m_rightCodes, m_rightNames);
}

void CRightsList::Refresh() {
    DeleteAllItems();
    // SetCheck below sends the same notification as a click by the user. Without this flag,
    // filling the list would grant or revoke rights and log each of them.
    m_bRefreshing = TRUE;
    m_shownCodes.RemoveAll();
    // A tab index outside the prefixes, such as -1 for no selected tab, gives an empty prefix.
    const CString prefix = m_nCurrentTab >= 0 && m_nCurrentTab < m_groupPrefixes.GetSize()
                               ? m_groupPrefixes[m_nCurrentTab]
                               : CString();
    const CStringArray held = m_pDatabase ? HeldRightCodes(m_pDatabase, m_strOperatorNo) : CStringArray();
    // The values are indexes into m_rightCodes, not row numbers, so a row's code is recorded
    // separately in m_shownCodes.
    for (int i : ShownRightItems(m_strOperatorNo, prefix, m_rightCodes)) {
        CStringArray texts;
        texts.Add(i < m_rightNames.GetSize() ? m_rightNames[i] : CString());
        // The count before the insertion is the index of the row about to be added.
        const int row = GetItemCount();
        InsertRow(texts, 0);
        m_shownCodes.Add(m_rightCodes[i]);
        SetCheck(row, IsRightShownTicked(m_strOperatorNo, m_rightCodes[i], held));
    }
    m_bRefreshing = FALSE;
}

void CRightsList::AddMenuItems(CMenu* pPopup) {
    // Finds the position of the cut item before it is removed; if there is none, the new item goes
    // to the end.
    UINT cut = 0;
    while (cut < pPopup->GetMenuItemCount() && pPopup->GetMenuItemID(static_cast<int>(cut)) != ID_EDIT_CUT) ++cut;
    pPopup->InsertMenu(cut, MF_BYPOSITION | MF_STRING, kToggleRights, "收授操作权");
    for (UINT id : {vxres::ID_OPEN, vxres::ID_NEW, vxres::ID_DELETE, vxres::ID_MODIFY, static_cast<unsigned>(ID_EDIT_CUT),
                    static_cast<unsigned>(ID_EDIT_COPY), static_cast<unsigned>(ID_EDIT_PASTE)})
        pPopup->RemoveMenu(id, MF_BYCOMMAND);
    // A separator has ID 0. The first one is dropped because the items it set apart are gone, and
    // the loop stops there since the positions have shifted.
    for (UINT i = 0; i < pPopup->GetMenuItemCount(); ++i) {
        if (pPopup->GetMenuItemID(static_cast<int>(i)) == 0) {
            pPopup->RemoveMenu(i, MF_BYPOSITION);
            break;
        }
    }
}

BOOL CRightsList::IsCommandAllowed(UINT nID) {
    switch (nID) {
    case kToggleRights: return GetSelectedCount() > 0;
    // What the menu leaves out, the keys do not reach either.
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

CString CRightsList::GetDatabasePath() { return m_pDatabase ? m_pDatabase->GetName() : CString(); }

void CRightsList::GetIcons(CUIntArray& icons) { icons.Add(vxres::IDI_RIGHT_ROW); }

void CRightsList::OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    if (m_bRefreshing) return;
    const auto* nm = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Bits 12 to 15 hold the check box picture: 1 is empty, 2 is ticked. Ticking a box goes from
    // 0x1000 to 0x2000, so oldImage is 1 and newImage is 2.
    const UINT newImage = (nm->uNewState & LVIS_STATEIMAGEMASK) >> 12;
    const UINT oldImage = (nm->uOldState & LVIS_STATEIMAGEMASK) >> 12;
    // Lets selection and focus changes pass, as they do not switch the box between its two
    // pictures.
    if (!(nm->uChanged & LVIF_STATE) || (newImage != 1 && newImage != 2) || newImage == oldImage) return;
    const int row = nm->iItem;
    // A result of 1 makes the list reject the change. The administrator's boxes therefore cannot
    // be altered, nor can a row without a known code.
    if (m_strOperatorNo == kAdministratorNo || !m_pDatabase || row < 0 || row >= m_shownCodes.GetSize()) {
        *pResult = 1;
        return;
    }
    const CString& code = m_shownCodes[row];
    const CString name = GetItemText(row, 0);
    const bool tick = newImage == 2;
    try {
        // Saved while the box still shows its old state; on an exception the change is rejected,
        // so the display stays in step with the database.
        if (tick) GrantOperatorRight(m_pDatabase, m_strOperatorNo, code);
        else RevokeOperatorRight(m_pDatabase, m_strOperatorNo, code);
    } catch (const CDaoException& e) {
        AfxMessageBox("操作权限未能保存：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        *pResult = 1;
        return;
    }
    COperationLog(0, kOperatorsLogOperation,
                  tick ? "为操作员(" + m_strOperatorNo + ")授权：" + name
                       : "取消操作员(" + m_strOperatorNo + ")的操作权：" + name);
}

void CRightsList::OnToggleRights() {
    // Each SetCheck passes through OnItemChanging, which saves and logs that row on its own. A
    // rejected row keeps its box while the loop goes on with the others.
    for (int row = 0; row < GetItemCount(); ++row)
        if (GetItemState(row, LVIS_SELECTED)) SetCheck(row, !GetCheck(row));
}

/*
 * Tells the owning dialog about user actions in a list. The base class handles a click, key or
 * select-all first, so the dialog's buttons are updated from the resulting selection. A list with
 * no dialog set skips these calls.
 */
#include "ledger/vouchers/ui/TemplateListBase.h"

#include "ledger/vouchers/ui/EntryTemplateDlg.h"
#include "platform/dao/DaoDatabase.h"

BEGIN_MESSAGE_MAP(CTemplateListBase, CQxListCtrl)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClickList)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClickList)
END_MESSAGE_MAP()

void CTemplateListBase::UpdateDialogButtons() {
    if (m_pDlg) m_pDlg->UpdateButtons();
}

void CTemplateListBase::OnSelectAll() {
    CQxListCtrl::OnSelectAll();
    UpdateDialogButtons();
}

void CTemplateListBase::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CQxListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    UpdateDialogButtons();
}

void CTemplateListBase::OnSetFocus(CWnd* pOldWnd) {
    CQxListCtrl::OnSetFocus(pOldWnd);
    if (m_pDlg) m_pDlg->SetActiveList(m_nActiveIndex);
}

void CTemplateListBase::OnClickList(NMHDR* pNMHDR, LRESULT* pResult) {
    OnClick(pNMHDR, pResult);
    UpdateDialogButtons();
}

void CTemplateListBase::OnRightClickList(NMHDR*, LRESULT* pResult) {
    // A result of 0 lets the default right-click handling go on.
    if (pResult) *pResult = 0;
    UpdateDialogButtons();
}

CString CTemplateListBase::GetDatabasePath() {
    // Gives an empty path when there is no open database.
    return m_pDatabase && m_pDatabase->IsOpen() ? m_pDatabase->GetName() : CString();
}

#pragma once
// CTemplateListBase: what the two lists of the entry template dialog share.
// Each keeps the dialog's buttons in step after a click, a key or a select-all,
// and taking the focus makes it the dialog's active list (m_nActiveIndex: 1 for
// the templates, 0 for the lines).

#include "ui/QxListCtrl.h"

class CEntryTemplateDlg;
class CDaoDatabase;

class CTemplateListBase : public CQxListCtrl {
public:
    explicit CTemplateListBase(int activeIndex) : m_nActiveIndex(activeIndex) {}

    void OnSelectAll() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    // The open year file that the rows come from (and clipboard rows name).
    CString GetDatabasePath() override;

    CEntryTemplateDlg* m_pDlg = nullptr;
    BOOL m_bEditRight = FALSE;
    CDaoDatabase* m_pDatabase = nullptr;

protected:
    // The dialog's buttons follow the list's selection.
    void UpdateDialogButtons();
    void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRightClickList(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    int m_nActiveIndex;
};

#pragma once
// COperatorsDlg: the operators of the year file and the rights each holds
// (template 810 "操作员及其操作权限表"). The operator list sits on the left;
// the right side shows, under one tab per rights group (共享权限, then one per
// module in the order of the module registry), the right items of the selected
// operator with their check boxes.
//
//  1. Every change is written at once and logged by the list or editor that
//     made it (RightsList.h, OperatorList.h, OperatorEditDlg.h); the dialog
//     itself writes nothing and closes with 关闭 or Esc.
//  2. Enter never closes it: it edits the selected operator.

#include "admin/ui/OperatorList.h"
#include "admin/ui/RightsList.h"
#include "platform/win/TabCtrl.h"
#include "ui/QxDlg.h"

class CDaoDatabase;

class COperatorsDlg : public CQxDlg {
public:
    explicit COperatorsDlg(CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }

    CTabCtrl m_tabs;
    CRightsList m_rightsList;
    COperatorList m_operatorList;
    CString m_strHeading;  // static 1047
    CString m_strHeadingName;  // the operator's name as the heading shows it

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnOperatorChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    CDaoDatabase* m_pDatabase;
};

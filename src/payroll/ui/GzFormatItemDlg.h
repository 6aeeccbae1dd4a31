#pragma once
// CGzFormatItemDlg: the payroll formats and their pay items (template 904,
// "工资表格式和工资项目"): the format list (1000) beside the item list (1001)
// of the selected format. Every change goes through the payroll records and
// is written to the operation log under module 6, operation 0.
//
//  1. It opens on the first format, its items shown with the first selected.
//  2. The item list follows the format list: exactly one selected format
//     shows its items, any other selection none.
//  3. OK (Enter) never closes the dialog: it modifies the selected entry of
//     the list that has the focus. Cancel or the close box ends it.

#include "payroll/ui/GzFormatList.h"
#include "payroll/ui/GzItemList.h"
#include "ui/QxDlg.h"

class CDaoDatabase;

class CGzFormatItemDlg : public CQxDlg {
public:
    explicit CGzFormatItemDlg(CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }

    CGzFormatList m_formatList;
    CGzItemList m_itemList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnFormatChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CDaoDatabase* m_pDatabase;
};

#pragma once
// CTopWordEditDlg: the block editor of the sheet's block page (856): the text
// of a column-header block and its top-left and bottom-right cells, counted
// in shown columns and header rows from 1.
//
//  1. A new block starts on the first cell no block covers (rows first,
//     then columns); with every cell covered the editor says so and ends.
//  2. A block never overlaps another one; an edited block may keep or
//     cover again the cells it had. An edit that changes nothing closes
//     without any check.

#include "platform/win/SpinButtonCtrl.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CFormTemplate;

class CTopWordEditDlg : public CQxEditDlg {
public:
    explicit CTopWordEditDlg(CWnd* pParent = nullptr);

    CQxEdit m_nameEdit;
    CSpinButtonCtrl m_row2Spin;
    CSpinButtonCtrl m_col2Spin;
    CSpinButtonCtrl m_row1Spin;
    CSpinButtonCtrl m_col1Spin;
    CString m_strName;
    int m_nCol1 = 1;
    int m_nRow1 = 1;
    int m_nCol2 = 1;
    int m_nRow2 = 1;
    CFormTemplate* m_pTemplate = nullptr;
    BOOL m_bNew = TRUE;
    int m_nIndex = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
};

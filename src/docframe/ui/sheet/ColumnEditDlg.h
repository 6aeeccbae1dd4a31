#pragma once
// CColumnEditDlg: the column editor of the sheet's column page (854), for a
// new formula or computed column or for any column of the working template.
//
//  1. A fixed column (kind 0) keeps its kind and type; only its name,
//     presentation, widths, decimals, scale and total change. A column of a
//     field code is never wider, in display or editing, than the document's
//     default column of the same field code (found by its code, so columns
//     inserted or moved before it do not change its limit).
//  2. A text column has no total and no decimals; a total across the row is
//     kept only by a computed column (else it becomes a vertical sum).
//  3. OK places the column at the order number typed, moving the columns in
//     between by one; m_nPosition is then the column's order number (from 1).

#include "platform/win/ComboBox.h"
#include "platform/win/SpinButtonCtrl.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CColumnList;
class CFormTemplate;
class CQxDoc;

class CColumnEditDlg : public CQxEditDlg {
public:
    // The column to edit or the place to insert at.
    explicit CColumnEditDlg(int nPosition, CWnd* pParent = nullptr);

    CQxEdit m_nameEdit;
    CQxEdit m_formulaEdit;
    CComboBox m_kindCombo;
    CComboBox m_scaleCombo;
    CSpinButtonCtrl m_orderSpin;
    CSpinButtonCtrl m_moreSpin;
    CSpinButtonCtrl m_lessSpin;
    CSpinButtonCtrl m_editWidthSpin;
    CSpinButtonCtrl m_showWidthSpin;
    CString m_strName;
    CString m_strFormula;
    int m_bNumber = 1;
    int m_bText = 0;
    int m_bLeft = 1;
    int m_bMid = 0;
    int m_bRight = 0;
    int m_nTotal = -1;
    CComboBox m_totalCombo;
    BOOL m_bNew = FALSE;
    CQxDoc* m_pDoc = nullptr;
    CColumnList* m_pList = nullptr;
    CFormTemplate* m_pTemplate = nullptr;
    int m_nPosition;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;

    void OnNumber();
    void OnText();
    void OnAlign(UINT nID);
    void OnLessKillFocus();
    void OnMoreKillFocus();

    DECLARE_MESSAGE_MAP()

private:
    void FillFields();
    void EnableNumberControls();
    bool m_bFixed = false;
    CString m_strType;
    CString m_strAlign;
    int m_nKind = 0;
    int m_nScale = 0;
};

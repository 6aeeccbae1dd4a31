#pragma once
// CChBookQueryDlg: the criteria of the business journal (dialog 920): a range
// of months, the document kind, and optionally a warehouse, a goods or class
// and a customer, each described afterwards in one of three limit texts.
//
//  1. A range given backwards is taken forwards.
//  2. With a single warehouse the warehouse criterion is disabled and empty;
//     the customer applies to kinds 0..3 and is emptied for the others when
//     the kind list closes.
//  3. A code that names nothing keeps the dialog open with its message and
//     the focus on its edit.

#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CDaoDatabase;

class CChBookQueryDlg : public CQxDlg {
public:
    CChBookQueryDlg(int kind, const CString& from, const CString& to, const CString& warehouse, const CString& goods,
                    const CString& customer, CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    void OnKindCloseUp();
    void Browse(int which);  // 0 warehouse, 1 goods, 2 customer
    void OnBrowseWarehouse() { Browse(0); }
    void OnBrowseGoods() { Browse(1); }
    void OnBrowseCustomer() { Browse(2); }

    int m_nKindPosition;
    int m_nKind;
    int m_nFromPosition, m_nToPosition;
    CString m_strWarehouse, m_strGoods, m_strCustomer;
    CString m_strFrom, m_strTo;
    CString m_roots[4];
    CString m_limits[3];
    CDaoDatabase* m_pDatabase;
    // Warehouse code in digits; goods/class and customer as hierarchical codes.
    CQxEdit m_warehouseEdit, m_goodsEdit, m_customerEdit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    DECLARE_MESSAGE_MAP()

private:
    BOOL Refuse(const char* message, UINT focus);
};

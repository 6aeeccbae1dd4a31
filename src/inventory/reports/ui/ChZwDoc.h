#pragma once
// CChZwDoc: the balance comparison of the stock with the ledger (document type
// 155), in balance mode (0: per account link, the ledger balance against the
// stock up to a month) or voucher mode (1: per voucher of a month, the stock
// accounts' amounts against the stock lines carrying the voucher). The month
// and the mode are chosen in the month list of the issue-cost sheets in its
// comparison role; the rows come from CompareStockWithLedger. CChZwView shows
// it. Nothing is written.
//
//  1. The mode doubles as the template number, so each mode keeps its own
//     layout; the month is stored with the settings of template 0.
//  2. Without the ledger the month list does not close with OK, so the
//     comparison cannot open.

#include "docframe/ui/document/QxDoc.h"

class CChZwDoc : public CQxDoc {
    DECLARE_DYNCREATE(CChZwDoc)
public:
    CChZwDoc();
    ~CChZwDoc() override;

    void InitDocument() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    int QueryOpen(int openMode) override;
    void LoadData() override;
    void OnCloseDocument() override;

    // The time field: "%d年 %d月", with "末" in balance mode.
    CString TimeText() const;

    int m_nMonth = 1;
    int m_nMode = 0;
    CString m_strDefaultWarehouse;

private:
    void SetMode(int mode);
};

#pragma once
// CChReportDoc: the balance and turnover tables of the stock (document types
// 153, chronological, and 154, by class) over the rows of ChReportRows.h,
// with their criteria asked in CChReportQueryDlg and kept in the template
// entry. CChReportView shows them. Nothing is written.
//
//  1. The template entry keeps eight texts: kind, warehouse, goods,
//     customer, start and end date, remove-empty and mode flags; any other
//     count becomes the defaults (kind 1, the whole business year,
//     remove-empty on, monthly or sub-class rows).
//  2. Each row holds one extra cell: the time label (153) or the goods or
//     class name (154), which the view shows in the code column when the name
//     column is hidden; the cell itself keeps the code, so an export gives
//     codes.
//  3. With remove-empty on, a row whose shown numbers are all zero is left
//     out; off, it shows blank cells.
//  4. Only amounts are totalled (type 154): quantities and prices are not.

#include "docframe/ui/document/QxDoc.h"

class CChReportDoc : public CQxDoc {
    DECLARE_DYNCREATE(CChReportDoc)
public:
    CChReportDoc();
    ~CChReportDoc() override;

    void InitDocument() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    int OpenWithParams(CStringArrayEx params) override;
    int QueryOpen(int openMode) override;
    void LoadData() override;
    void MakeDefaultTopWords(CFormTemplate& form) override;

    bool ByClass() const { return nFlag == 154; }
    void ComputeRows();
    void StoreCriteria();

    int m_nKind = 1;
    CString m_strWarehouse, m_strGoods, m_strCustomer, m_strStart, m_strEnd;
    int m_nRemoveEmpty = 1;
    int m_nMode = 0;
    CString m_kindNames[7];
    CString m_strWarehouseLabel, m_strGoodsLabel, m_strCustomerLabel, m_strStartText, m_strEndText;
    int m_nAttributeCount = 0;
    CStringArray m_attributeNames;
};

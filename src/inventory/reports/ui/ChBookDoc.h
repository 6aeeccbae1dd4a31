#pragma once
// CChBookDoc: the business journal (document type 157): the lines of the
// documents of one kind over a range of months, one row per line, with the
// columns of that kind; its criteria come from CChBookQueryDlg and are kept
// in the template entry. CChBookView shows it. Nothing is written.
//
//  1. The template entry keeps six texts: from month, to month, kind,
//     warehouse, goods, customer; any other count becomes "01", the current
//     calendar month, "1" and three empty codes.
//  2. The kind is the template number, so each kind keeps its own layout;
//     the criteria are stored under template 0 on closing.
//  3. Gains and losses show losses negative, quantities and amounts alike;
//     the unit cost stays positive.
//  4. A document's date and number stand on its first line only.
//  5. With a single warehouse the warehouse column stays hidden, even when
//     a stored template shows it.

#include "inventory/documents/ui/QxchDoc.h"

class CChBookDoc : public CQxchDoc {
    DECLARE_DYNCREATE(CChBookDoc)
public:
    CChBookDoc();
    ~CChBookDoc() override;

    void InitDocument() override;
    void BuildFromTemplate() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    int QueryOpen(int openMode) override;
    void LoadData() override;
    void OnCloseDocument() override;

    // "报告期": "%d年 %s月～%s月", or one month.
    CString PeriodText() const;

    int m_nKind = 1;
    CString m_strWarehouse, m_strGoods, m_strCustomer, m_strFrom, m_strTo;
    CString m_limits[3];

private:
    void SetKind(int kind);
};

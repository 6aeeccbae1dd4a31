#pragma once
// CQxchGoodsDoc: the goods detail ledger (document type 152): for one goods,
// over a range of business months, every receipt and issue line with the
// running balance, an opening row, month totals and year-to-date rows
// (CChLedgerRow's queries), optionally in one warehouse and for vouchered
// lines only. It is opened with its criteria asked, or with parameters from
// another window (the business document view's 43111). Nothing is written.
// CQxchGoodsView shows it.
//
//  1. The template entry keeps five texts: from month, to month, warehouse,
//     goods code, option; any other count becomes "01", "12" and three
//     empty texts.
//  2. Parameters from another window are one to four texts (goods, then
//     warehouse, from and to month); the goods must name exactly one
//     catalogue code without codes below it, else the opening is refused
//     without a message.
//  3. Rows without a document (opening, month and year rows) have every
//     number cell marked, which the view draws blue; their receipt and issue
//     prices are blank, as is the balance price of a month not yet costed.

#include "docframe/ui/document/QxDoc.h"
#include "inventory/documents/ui/ChDocumentPrompts.h"
#include "platform/base/StringArray.h"

class CQxchGoodsDoc : public CQxDoc {
    DECLARE_DYNCREATE(CQxchGoodsDoc)
public:
    CQxchGoodsDoc();
    ~CQxchGoodsDoc() override;

    void InitDocument() override;
    void BuildFromTemplate() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    int OpenWithParams(CStringArrayEx params) override;
    int QueryOpen(int openMode) override;
    void LoadData() override;
    void MakeDefaultTopWords(CFormTemplate& form) override;

    CGoodsLedgerCriteria m_criteria;
    CString m_strPeriod;
    int m_nAttributeCount = 0;
    CStringArray m_attributeNames;
};

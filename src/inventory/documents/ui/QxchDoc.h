#pragma once
// CQxchDoc: the base of the inventory's grid documents (the business
// documents, the issue-cost sheet, the business journal): the module's item
// names (goods attributes, price kinds, and the kind's header items and extra
// columns, which a subclass reads), the default warehouse, the goods-name
// patterns of its columns, and the guard that keeps documents from opening
// while the year holds none.
//
//  1. A name-pattern column is a column of code exactly 100 (field code 0,
//     shown); its formula part is a pattern of "#m" references
//     (GoodsNames.h), not a formula.
//  2. The goods-name pattern is the first such column's pattern that holds
//     "#m0"; without one it is "#m0(#m1)".
//  3. In a year without documents an existing document cannot be opened
//     ("    本年还没有单据！") and a new one opens only after the costing
//     method has been confirmed.

#include "docframe/ui/document/QxDoc.h"
#include "platform/base/StringArray.h"

class CChSubt;

class CQxchDoc : public CQxDoc {
    DECLARE_DYNCREATE(CQxchDoc)
public:
    CQxchDoc();
    ~CQxchDoc() override;

    void InitDocument() override;
    // Invariant 3.
    int QueryOpen(int openMode) override;

    // Invariant 2.
    CString GetNamePattern() const;
    CString ExpandNamePattern(const CString& pattern, CChSubt& goods) const;
    CString ComposeGoodsName(CChSubt& goods) const;
    // Display position of the goods-name column of the template (the document's own when null); -1 without one.
    int FindNameColumn(const CFormTemplate* pForm = nullptr) const;
    // The text of the name-pattern column at the display position for the goods.
    CString ComposeColumnText(int position, CChSubt& goods) const;
    // Fills every name-pattern column of the row.
    void ComposeGoodsNameCells(int row, CChSubt& goods);

    int m_nAttributeCount = 0;
    CStringArray m_attributeNames;
    CString m_strDefaultWarehouse;
    int m_nHeaderItemCount = 0;
    int m_nPriceKindCount = 0;
    int m_nNumberColumnCount = 0;
    int m_nTextColumnCount = 0;
    CStringArray m_headerItemNames;
    CStringArray m_priceKindNames;
    CStringArray m_numberColumnNames;
    CStringArray m_textColumnNames;

private:
    // The pattern of template column i (the document's parsed copy when the template is its own).
    CString PatternOf(const CFormTemplate& form, int i) const;
};

#pragma once
// CQxchBenView: the grid of the issue-cost sheet (CQxchBenDoc) with one total
// row. Only the issue price and the issue amount are typed; each gives the
// other from the issued quantity and marks its row edited. The total row
// adds the amounts only (fields 12 and 15): quantities of goods in different
// units and unit prices have no sum.

#include "docframe/ui/grid/ForthView.h"

class CQxchBenDoc;

class CQxchBenView : public CForthView {
    DECLARE_DYNCREATE(CQxchBenView)
public:
    CQxchBenView();
    ~CQxchBenView() override;

    CQxchBenDoc* GetBenDoc() const;

    void InitLayout() override;
    int CanEdit() override;
    int IsCellEditable(int row, int column, LPCTSTR region) override;
    void OnCellChanged(const CString& text, int row, int column, LPCTSTR region) override;
    void GetFieldValue(CFormHeadNote& field) override;
    int DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) override;
    void AccumulateRow(int row, CDoubleArray& sums) override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    int FieldCode(int column) const;
};

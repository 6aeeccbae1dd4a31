#pragma once
// CChReportView: the grid of the balance and turnover tables (CChReportDoc):
// the criteria in the head, names under the code column when the name column
// is hidden, and one total row of amounts in the by-class table.

#include "docframe/ui/grid/ForthView.h"

class CChReportDoc;

class CChReportView : public CForthView {
    DECLARE_DYNCREATE(CChReportView)
public:
    CChReportView();
    ~CChReportView() override;

    CChReportDoc* GetReportDoc() const;

    void InitLayout() override;
    void GetFieldValue(CFormHeadNote& field) override;
    int DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) override;
    void AccumulateRow(int row, CDoubleArray& sums) override;

protected:
    DECLARE_MESSAGE_MAP()
};

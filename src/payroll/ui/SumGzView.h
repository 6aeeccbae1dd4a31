#pragma once
// CSumGzView: the grid view of the payroll summary (CSumGzDoc): one total
// row, the current cell in the second column; "工资时间" shows the year
// file's year and the month ("%d年%s月"); the code column shows the
// department's name when the layout has no name column.

#include "docframe/ui/grid/ForthView.h"

class CSumGzDoc;

class CSumGzView : public CForthView {
    DECLARE_DYNCREATE(CSumGzView)
public:
    CSumGzView();
    ~CSumGzView() override;

    CSumGzDoc* GetSumDoc() const;

    void InitLayout() override;
    void GetFieldValue(CFormHeadNote& field) override;
    int DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) override;
};

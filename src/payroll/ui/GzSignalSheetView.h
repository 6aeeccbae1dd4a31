#pragma once
// CGzSignalSheetView: the grid view of the annual sheet (CGzSignalSheetDoc):
// one total row; "部门" and "姓名" show "(code)name" of the department and
// of the employee shown; 43012 "上一人" and 43013 "下一人" (also at the top of
// the context menu) step through the chosen employees and reload the sheet.

#include "docframe/ui/grid/ForthView.h"

class CGzSignalSheetDoc;

class CGzSignalSheetView : public CForthView {
    DECLARE_DYNCREATE(CGzSignalSheetView)
public:
    CGzSignalSheetView();
    ~CGzSignalSheetView() override;

    CGzSignalSheetDoc* GetAnnualDoc() const;

    void InitLayout() override;
    void GetFieldValue(CFormHeadNote& field) override;
    void AddContextMenuItems(CMenu* pPopup) override;
    BOOL IsContextCommandEnabled(UINT nID) override;

    void OnPreviousEmployee();
    void OnNextEmployee();

protected:
    void OnUpdatePreviousEmployee(CCmdUI* pCmdUI);
    void OnUpdateNextEmployee(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

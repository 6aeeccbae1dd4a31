/*
 * Adds stepping through the chosen employees to the grid view and fills the two name fields in the
 * sheet's head. The current index lives in the document: a step changes it there and then reloads,
 * and the document's LoadData picks the employee by it. IsContextCommandEnabled holds the bounds
 * for the steps and for the enabled state of their commands alike.
 */
#include "payroll/ui/GzSignalSheetView.h"

#include "payroll/ui/GzSignalSheetDoc.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "res/ResourceIds.h"

IMPLEMENT_DYNCREATE(CGzSignalSheetView, CForthView)

BEGIN_MESSAGE_MAP(CGzSignalSheetView, CForthView)
    ON_COMMAND(vxres::ID_MOVE_UP, OnPreviousEmployee)
    ON_COMMAND(vxres::ID_MOVE_DOWN, OnNextEmployee)
    ON_UPDATE_COMMAND_UI(vxres::ID_MOVE_UP, OnUpdatePreviousEmployee)
    ON_UPDATE_COMMAND_UI(vxres::ID_MOVE_DOWN, OnUpdateNextEmployee)
END_MESSAGE_MAP()

CGzSignalSheetView::CGzSignalSheetView() = default;
CGzSignalSheetView::~CGzSignalSheetView() = default;

// Null when the view's document is of another class or absent; the callers test for it.
CGzSignalSheetDoc* CGzSignalSheetView::GetAnnualDoc() const {
    return dynamic_cast<CGzSignalSheetDoc*>(GetDocument());
}

void CGzSignalSheetView::InitLayout() {
    m_nTotalRows = 1;
    CForthView::InitLayout();
}

void CGzSignalSheetView::GetFieldValue(CFormHeadNote& field) {
    // The base class goes first, so its result is replaced only for these two fields. They are
    // recognised by the sNote texts that the document's DefaultHeadFootFields sets, so both places
    // must change together.
    CForthView::GetFieldValue(field);
    const CGzSignalSheetDoc* doc = GetAnnualDoc();
    if (!doc) return;
    if (field.sNote == "部门") {
        field.sWords = "(" + doc->m_department.KNO + ")" + doc->m_department.NA;
    } else if (field.sNote == "姓名") {
        const CGzMenRecord* employee = doc->GetCurrentEmployee();
        field.sWords = employee ? "(" + employee->KNO + ")" + employee->NA : CString();
    }
}

void CGzSignalSheetView::AddContextMenuItems(CMenu* pPopup) {
    if (!pPopup) return;
    // Positions 0 to 2 push the existing entries down, keeping the new ones together above a
    // separator.
    pPopup->InsertMenu(0, MF_BYPOSITION | MF_STRING, vxres::ID_MOVE_UP, "上一人\tCtrl+PaUp");
    pPopup->InsertMenu(1, MF_BYPOSITION | MF_STRING, vxres::ID_MOVE_DOWN, "下一人\tCtrl+PaDn");
    pPopup->InsertMenu(2, MF_BYPOSITION | MF_SEPARATOR);
}

BOOL CGzSignalSheetView::IsContextCommandEnabled(UINT nID) {
    const CGzSignalSheetDoc* doc = GetAnnualDoc();
    if (nID == vxres::ID_MOVE_UP) return doc && doc->m_nCurrent > 0;
    // With three employees index 0 allows only the next, 1 both and 2 only the previous. An empty
    // list allows neither, since 0 < -1 is false.
    if (nID == vxres::ID_MOVE_DOWN) return doc && doc->m_nCurrent < doc->m_employees.GetSize() - 1;
    return CForthView::IsContextCommandEnabled(nID);
}

void CGzSignalSheetView::OnUpdatePreviousEmployee(CCmdUI* pCmdUI) {
    pCmdUI->Enable(IsContextCommandEnabled(vxres::ID_MOVE_UP));
}

void CGzSignalSheetView::OnUpdateNextEmployee(CCmdUI* pCmdUI) {
    pCmdUI->Enable(IsContextCommandEnabled(vxres::ID_MOVE_DOWN));
}

void CGzSignalSheetView::OnPreviousEmployee() {
    CGzSignalSheetDoc* doc = GetAnnualDoc();
    // Checked again here so that the index stays inside the list however the command arrives.
    if (!doc || !IsContextCommandEnabled(vxres::ID_MOVE_UP)) return;
    --doc->m_nCurrent;
    OnReloadDocument();
}

void CGzSignalSheetView::OnNextEmployee() {
    CGzSignalSheetDoc* doc = GetAnnualDoc();
    if (!doc || !IsContextCommandEnabled(vxres::ID_MOVE_DOWN)) return;
    ++doc->m_nCurrent;
    OnReloadDocument();
}

#pragma once
// CColumnList: the column list of the sheet's column page, one row per column
// of the working template, its check box telling whether the column shows.
//
//  1. A column with a field code shows as its document says (IsColumnShown
//     1 or 0); only one the document leaves to the user (2) can be ticked or
//     unticked. Formula and computed columns are the user's to show.
//  2. Only formula and computed columns can be deleted; the list has no
//     clipboard.
//  3. Every change goes straight into the working template.

#include "platform/base/Array.h"
#include "ui/QxListCtrl.h"

class CFormTemplate;
class CQxDoc;

class CColumnList : public CQxListCtrl {
public:
    CColumnList();

    // Rebuilds every row from the template (invariant 1 for the check boxes).
    void FillRows();

    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    int GetColumnFormat(int nColumn) override;
    void GetIcons(CUIntArray& icons) override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    // "取默认值": the document's default columns.
    void OnDefaults();

    // The name of a scale (-6 to 6), empty outside.
    static CString ScaleName(int scale);
    // The twelve texts of template column i.
    static void RowTexts(const CFormTemplate& tmpl, int i, CStringArray& texts);

    CFormTemplate* m_pTemplate = nullptr;
    CQxDoc* m_pDoc = nullptr;
    int m_bBusy = 0;

protected:
    void OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult);
    // The editor for the column at the position; after OK the rows and the column's row.
    void RunEditor(int position, BOOL bNew);

    DECLARE_MESSAGE_MAP()
};

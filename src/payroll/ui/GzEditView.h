#pragma once
// CGzEditView: the grid view of the pay sheet (CGzEditDoc).
//
//  1. Two total rows (the page's and the running total), Enter moving down,
//     the current cell starting in the second column. Only item cells (field
//     code below 97) of the body are edited; a query sheet edits nothing.
//  2. 44104 (F5, and the context menu of the edit types) computes the
//     formula items, marks the sheet as edited and redraws.
//  3. Number cells and totals show at most their column's decimals, no
//     separators, zero as blank; the code column shows the name when the
//     layout has no name column, and then its header caption, when it is the
//     column's own one-column caption, reads "姓名" on screen and on paper
//     (the stored layout keeps its caption).
//  4. With code and name shown, the footer shows "合计" under the code and the
//     head count "%d人" under the name (on printed pages of a longer sheet
//     the page's and, below, "累计" with the count up to that page) in place
//     of the framework's labels.
//  5. The head field "部门" is the one chosen department's name, "工资时间"
//     the year file's year and the month ("%d年%s月").
//  6. The export (57604) proposes the sheet's own name (GetExportFileName):
//     its drive "A:\" gives way to the export's remembered folder.
//  7. One row per employee of the sheet: editing adds no row (CanEdit 0), so
//     Return or a click after the last row, a pasted block longer than the
//     rows, the blank-row commands and a text file's rows add none (the
//     blank-row commands and the text file are not offered). A row without an
//     employee would be computed and stored under no code and no department,
//     where no sheet shows it again and no save of the month deletes it.

#include "docframe/ui/grid/ForthView.h"

class CGzEditDoc;

class CGzEditView : public CForthView {
    DECLARE_DYNCREATE(CGzEditView)
public:
    static constexpr UINT kComputeCommand = 44104;  // vxres::ID_GZ_COMPUTE_FORMULAS

    CGzEditView();
    ~CGzEditView() override;

    CGzEditDoc* GetSheetDoc() const;

    void InitLayout() override;
    // 0 (invariant 7).
    int CanEdit() override;
    int IsCellEditable(int row, int column, LPCTSTR region) override;
    void OnCellChanged(const CString& text, int row, int column, LPCTSTR region) override;
    void GetFieldValue(CFormHeadNote& field) override;
    void AddContextMenuItems(CMenu* pPopup) override;
    BOOL IsContextCommandEnabled(UINT nID) override;
    int DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) override;
    void DrawTotalLabels(CDC* pDC) override;
    void ComputeTotals(CDC* pDC) override;
    void DrawTotalValues(int firstLine, int lastLine, CStringArray& texts, CDC* pDC) override;

    // 44104 (invariant 2).
    void OnComputeFormulas();
    // 57604 (invariant 6).
    void OnExportSheet();
    // The name the export proposes: the sheet's name without drive and extension.
    CString ProposedExportName() const;
    // The footer texts of invariant 4 as drawn last: code column, name column, per footer line.
    const CStringArray& GetFooterTexts() const { return m_footerTexts; }

protected:
    void OnUpdateComputeFormulas(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // Whether code and name are both shown (invariant 4).
    bool ShowsCodeAndName() const;

    CStringArray m_footerTexts;
};

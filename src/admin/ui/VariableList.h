#pragma once
// CVariableList: the working copy of a formula variable table, one row per
// variable (name, formula, type, note), in the table's order (control 1057 of
// the variable table dialog). It adds, changes, deletes, copies and pastes
// variables and restores the defaults, all in the copy; the dialog hands the
// copy to its caller on OK.
//
//  1. Copy puts the selected variables on the clipboard in the private format
//     523 (VariableEntries.h). Paste reads them back only when the whole text
//     has the shape of that format and every variable in it could be saved
//     (name rule, QXVAR's lengths); otherwise it says why and changes nothing.
//     A pasted name already in the table is overwritten only when the user
//     answers Yes.
//  2. Delete removes the selected variables without a question.
//  3. 取默认值 (43204) replaces the variables by the defaults of the table's
//     module, asking first when the table holds any; the table's numbers stay.

#include "formula/FormulaVarTable.h"
#include "ui/QxListCtrl.h"

class CVariableList : public CQxListCtrl {
public:
    // Shows the working table again.
    void Fill();
    // Enables 修改 and 删除 of the owning dialog by the selection.
    void UpdateButtons();

    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    UINT GetClipboardFormat() override;
    CString GetDatabasePath() override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnCopy() override;
    void OnPaste() override;
    void OnSelectAll() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    CFormulaVarTable m_table;  // the working copy
    CFormulaVar m_work;        // the variable being edited

protected:
    void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDefaults();
    DECLARE_MESSAGE_MAP()

private:
    // The selected rows in order.
    std::vector<int> SelectedRows();
};

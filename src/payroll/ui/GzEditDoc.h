#pragma once
// CGzEditDoc: the pay sheet: one month of one format for the chosen
// departments, one row per employee and one column per pay item (field code
// = item number; 97 code, 98 name, 99 bank account). Types 145 and 177-179
// edit it, 146 and 170-172 only show it; CGzEditView is its view.
//
//  1. The type's settings list holds the month, the format and the chosen
//     departments (reset to "01", "1" and none when shorter). The selection
//     dialog 910 chooses them before every opening; the template number is
//     the format's value, so each format keeps its own layouts; closing
//     stores the choice under template 0, where the next opening finds it.
//  2. Rows carry two extra cells: the employee's name when the layout shows
//     no name column, and the employee's department.
//  3. A save first computes the formula items (CGzSheetFormulas; an error is
//     shown and the save goes on with the cells as they are), then replaces
//     the month's values of every shown item column of the chosen
//     departments, in one transaction that checks right 0604 inside it, so a
//     failure leaves every value as it was. Values of hidden items stay.
//     When the month's employees or the values of the shown items were
//     changed since the page loaded them (another workstation's save or month
//     copy), the save is refused with a message and the page keeps its cells.
//  4. A text item's cell takes at most the 40 bytes its value holds, while
//     typing and pasting as at any cell's width (GetCell); a text cell is
//     saved as it shows, and one the store cannot hold (put in by other
//     means) is refused by the save, naming employee and item. A number
//     cell is saved only when its magnitude reaches 0.001.
//  5. A layout without the code column could delete values it cannot write
//     back: such a save is refused with a message and writes nothing. A query
//     sheet refuses to save ("该文档是只读的，不能存盘！") and writes nothing.

#include "docframe/ui/document/QxDoc.h"
#include "payroll/GzValRecord.h"

class CGzEditDoc : public CQxDoc {
    DECLARE_DYNCREATE(CGzEditDoc)
public:
    static constexpr int kCodeField = 97, kNameField = 98, kBankField = 99;
    // The extra cells (invariant 2).
    static constexpr int kNameExtra = 0, kDeptExtra = 1;

    CGzEditDoc();
    ~CGzEditDoc() override;

    void OnCloseDocument() override;
    void InitDocument() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    int IsReadOnly() override;
    int OpenWithParams(CStringArrayEx params) override;
    int QueryOpen(int openMode) override;
    void LoadData() override;
    int SaveData(int mode) override;
    int HasChanges(CString& prompt) override;
    void GetCell(int row, int column, LPCTSTR region, CString& text, CString& type, int& editWidth, int& maxDecimals,
                 int entering) override;

    // Whether the type edits its sheet (145, 177-179).
    bool IsEditType() const { return nFlag == 145 || nFlag >= 177; }
    // "A:\" + department name + "_" + month + "月.TXT".
    CString GetExportFileName() const;
    // Computes the formula items of every row (command 44104, every save).
    void GenerateFormulaColumns();
    // The values of the shown item columns of every row (invariant 4).
    void CollectValues(CGzValRecordArray& values);

    CString GetExtra(int row, int extra) const;

    CStringArray m_departments;
    // The employees and values the page loaded, and after a save those it stored.
    CGzSheetRows m_loaded;
    CString m_strDeptName;
    CString m_strMonth;
    CString m_strFormat;

protected:
    void OnUpdateSaveAs(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

#pragma once
// CGzEmployeeList: the employees of one month, department and format in the
// departments and employees dialog (control 1002): code, name, bank account.
//
//  1. Without a department the list is empty. New needs exactly one selected
//     department and repeats the employee editor until it is cancelled;
//     modify edits the one selected employee. A changed employee is shown
//     where it now belongs (its format and department chosen, its row
//     selected). Additions, changes and the employees really deleted or
//     pasted are logged (module 6, operation 1).
//  2. Copy (format 534) writes the file's path, the month, then code, name
//     and bank account of each selected employee, each followed by a line
//     feed. Paste splits that text at the line feeds (nothing after the last
//     one counts); it pastes nothing from a text of another kind, from a path
//     that is no existing year data file, or when the employees' texts are
//     not a multiple of three; the same month of the same file is refused
//     ("不能执行同月同库复制！"). Each pasted employee takes this list's month,
//     department and format and a code fitted to the code length (padded
//     with zeros on the left, or its rightmost digits); one that the records
//     refuse is skipped.
//  3. 44105 empties the selected employees' values of the month and format
//     after the user agrees, in one transaction that checks right 0602.
//  4. Open (double click, Enter) sends OK to the dialog. Cut is never offered.

#include "payroll/GzMenRecord.h"
#include "ui/QxListCtrl.h"

class CDaoDatabase;
class CGzDeptList;
class CGzDeptEmployeeDlg;

class CGzEmployeeList : public CQxListCtrl {
public:
    static constexpr UINT kClipboardFormat = 534;

    // Reads the employees again and shows them.
    void Reload();
    void SelectCode(const CString& code);
    int GetSelectedCodes(CStringArray& codes);

    BOOL CopyToClipboard(BOOL bCut) override;
    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    UINT GetClipboardFormat() override;
    CString GetDatabasePath() override;
    void GetIcons(CUIntArray& icons) override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnPaste() override;
    // 44105 (invariant 3).
    void OnClearValues();

    CDaoDatabase* m_pDatabase = nullptr;
    CGzDeptList* m_pDeptList = nullptr;
    CGzDeptEmployeeDlg* m_pDlg = nullptr;
    CString m_strDept;
    CString m_strMonth;
    CString m_strFormat;
    CGzMenRecordArray m_records;

protected:
    DECLARE_MESSAGE_MAP()
};

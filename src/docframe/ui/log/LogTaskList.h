#pragma once
// CLogTaskList: the tasks of the operation log (one log-in period each) in the
// log query dialog (list 1000 of CLogQueryDlg): number, start, machine and
// user. It holds the query (CLogTaskFilter, docframe/log/LogTaskFilter.h) and
// the chosen task; 打开 (Ctrl+O, a double click, Enter) is the dialog's OK and
// 删除 clears the selected tasks from the log database.
//
//  1. Refresh lists the tasks of the date and machine, less those without an
//     entry that matches the entry filter (operator, module, operation). The
//     entry query runs only when the entry-filter flag is set (a change of
//     operator, module or operation); a change of date or machine reuses the
//     tasks that matched last time. The rows selected before stay selected.
//  2. 打开 needs exactly one selected row and 删除 at least one (the base
//     list asks for a selected row too).
//  3. ClearTasks deletes the selected tasks with their entries, in one
//     transaction of the log database, except the running program's current
//     task ("不能删除当前任务！"); when it deleted any, it logs one entry of
//     system operation 11 naming them ("清除任务：" and each number followed
//     by a blank). Operator texts (QxLogOp) are kept.
//  4. The list reads and deletes in the log database it is given (the
//     application's); without one it lists nothing and deletes nothing.

#include "app/OperationLog.h"
#include "docframe/log/LogTaskFilter.h"
#include "ui/QxListCtrl.h"

class CDaoDatabase;
class CDialog;

class CLogTaskList : public CQxListCtrl {
public:
    explicit CLogTaskList(CDialog* pDlg = nullptr);

    // ---- overrides of the base list ----
    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    void GetIcons(CUIntArray& icons) override;
    CString GetDatabasePath() override;
    // The dialog's OK.
    void OnOpen() override;
    // ClearTasks.
    void OnDelete() override;

    // Invariant 1; with bEntryFilter the matching tasks are asked again.
    void Refresh(BOOL bEntryFilter = FALSE);
    // Invariant 3.
    void ClearTasks();

    // Fields, in the order of the list's data model.
    COperationLog m_task;
    CLogTaskFilter m_filter;
    int m_bEntryFilter = 1;
    CDaoDatabase* m_pLogDatabase = nullptr;

private:
    CDialog* m_pDlg;
};

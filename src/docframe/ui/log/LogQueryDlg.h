#pragma once
// CLogQueryDlg: the log query dialog (template 859, caption "操作日志"): the
// user picks one task of the operation log out of the tasks of a month or a
// day, of a machine, and holding entries of an operator and of a software
// module or one of its operations. The list (CLogTaskList) holds the query and
// the chosen task; the caller reads them back after IDOK.
//
//  1. The combo boxes act when their list closes (CBN_CLOSEUP): each puts the
//     focus on the task list and does nothing without a selection or when the
//     chosen text is the one already in the query. Year and month refill the
//     days (dropping a day the new month lacks); the module refills its
//     operations (dropping an operation of another module). Date and machine
//     refresh the list with the matching tasks of last time; operator,
//     operation and module ask the log again.
//  2. Combo boxes select by the beginning of their items, so a module "1"
//     selects the first module whose entry begins with 1.
//  3. 打开 (OK) closes only with exactly one row selected, without a message
//     otherwise; the row's number becomes the chosen task.
//  4. The dialog works on the application's log database. When the log
//     cannot be read as it opens, it shows the engine's message and closes as
//     cancelled.
//  5. What the boxes show is what filters. The query it opens with comes
//     from the last one of this workstation, perhaps on another year file:
//     a machine, operator or operation its box cannot show is dropped, one
//     its box shows by the beginning becomes the entry shown, and a module
//     the program lacks becomes the system's own ("0 公共事务"); the list is
//     filled only after the boxes.

#include "docframe/ui/log/LogTaskList.h"
#include "platform/win/ComboBox.h"
#include "ui/QxDlg.h"

class CLogQueryDlg : public CQxDlg {
public:
    CLogQueryDlg(const COperationLog& task, const CString& date, const CString& machine, const CString& op,
                 const CString& operation, CWnd* pParent = nullptr);

    // The chosen task and the query, read back after IDOK.
    const COperationLog& GetTask() const { return m_list.m_task; }
    const CLogTaskFilter& GetFilter() const { return m_list.m_filter; }

    // Combo box handlers (invariant 1).
    void OnYearCloseUp();
    void OnMonthCloseUp();
    void OnDayCloseUp();
    void OnMachineCloseUp();
    void OnOperatorCloseUp();
    void OnOperationCloseUp();
    void OnModuleCloseUp();

    // Fields, in the order of the dialog's data model.
    CComboBox m_yearCombo;
    CComboBox m_monthCombo;
    CComboBox m_dayCombo;
    CComboBox m_machineCombo;
    CComboBox m_operatorCombo;
    CComboBox m_operationCombo;
    CComboBox m_moduleCombo;
    CLogTaskList m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Invariant 3.
    BOOL CanCloseOK() override;

private:
    void FillControls();
    void FillDays();
    void FillOperations();
    // The focus goes to the list; the chosen text when the combo has a
    // selection that differs from the current text, else FALSE.
    BOOL TakeChoice(CComboBox& combo, const CString& current, CString& chosen);

    DECLARE_MESSAGE_MAP()
};

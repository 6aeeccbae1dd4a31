#pragma once
// COperatorList: the operators of the year file, number and name, in number
// order, the administrator first (control 1044 of the operators and rights
// dialog). New, modify (also Enter and a double click) and delete open the
// operator editor or delete at once.
//
//  1. The administrator "101" can be neither deleted nor renumbered; an
//     operator that a module table holds as an operator code cannot be
//     deleted ("该操作员已有操作记录，不能删除！").
//  2. A deletion removes the operator and its rights in one transaction and
//     is logged (system operation 10) after it succeeded; a failure is shown
//     and leaves both as they were. The store looks for the operator's
//     records and compares the operator with the row inside that transaction;
//     an operator another workstation changed or deleted since the list read
//     it stays, the user is told so, and the list reads its rows again.
//  3. New reopens the editor for the next operator, proposing the highest
//     number plus one each time, until the user cancels it. A modify the
//     editor refused because the operator changed meanwhile reads the rows again.

#include "admin/login/OperatorRecord.h"
#include "ui/QxListCtrl.h"

class CDaoDatabase;

class COperatorList : public CQxListCtrl {
public:
    // Reads the operators again and shows them.
    void Refresh();

    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    CString GetDatabasePath() override;
    void GetIcons(CUIntArray& icons) override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;

    CDaoDatabase* m_pDatabase = nullptr;
    COperatorRecord m_current;
    COperatorRecordArray m_operators;

private:
    // The operator of the row (an empty record for no such row).
    COperatorRecord OperatorAt(int row) const;
    void ShowOperator(const CString& number);
};

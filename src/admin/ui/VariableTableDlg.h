#pragma once
// CVariableTableDlg: formula variables of one list added, changed and deleted
// (template 820 "变量的增加、修改及删除"). The dialog works on its own copy of
// the table it is given and writes nothing to a database: after OK the caller
// reads the edited copy (GetTable), compares it with its own and saves it.
// The window is its template with 确定 and 取消 so far; it runs modally through
// the prompt hook.

#include "formula/FormulaVarTable.h"
#include "ui/QxDlg.h"

class CVariableTableDlg : public CQxDlg {
public:
    explicit CVariableTableDlg(CFormulaVarTable table, CWnd* pParent = nullptr);

    // The dialog's copy, as edited.
    const CFormulaVarTable& GetTable() const { return m_table; }
    CFormulaVarTable& GetTable() { return m_table; }

private:
    CFormulaVarTable m_table;
};

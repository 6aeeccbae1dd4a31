#pragma once
// CVariableTableDlg: formula variables of one list added, changed and deleted
// (template 820 "变量的增加、修改及删除"). The dialog works on its own copy of
// the table it is given (VariableList.h) and writes nothing to a database:
// after OK the caller reads the edited copy (GetTable), compares it with its
// own and saves it. Every variable the dialog lets into the copy fits QXVAR,
// so that save cannot fail on a column's length.

#include "admin/ui/VariableList.h"
#include "formula/FormulaVarTable.h"
#include "ui/QxDlg.h"

class CVariableTableDlg : public CQxDlg {
public:
    explicit CVariableTableDlg(CFormulaVarTable table, CWnd* pParent = nullptr);

    // The table as given, and after OK as edited.
    const CFormulaVarTable& GetTable() const { return m_result; }
    CFormulaVarTable& GetTable() { return m_result; }

    CVariableList m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnNewVariable();
    void OnModifyVariable();
    void OnDeleteVariable();
    DECLARE_MESSAGE_MAP()

private:
    CFormulaVarTable m_result;
};

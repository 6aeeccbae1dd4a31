#pragma once
// CVariableEditDlg: one formula variable, its name, formula, type and note
// (template 822). It edits texts only; the list that opened it takes them over
// after OK.
//
//  1. Checks on OK, in order: the name's rule ("#" first, then letters and
//     digits), the lengths that QXVAR keeps (name 10, formula 200, note 60
//     bytes; VariableEntries.h), then, unless the variable keeps the name it
//     was opened with, that no variable of the owner's working table has it
//     ("变量名“%s”已被使用！"). A failed check keeps the dialog and focuses
//     the field to correct.
//  2. A dialog opened with an empty name adds a variable.
//  3. The three type buttons are three flags, exactly one of them set.

#include "formula/FormulaVarTable.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CVariableEditDlg : public CQxEditDlg {
public:
    CVariableEditDlg(const CString& caption, const CString& name, CWnd* pParent = nullptr);

    // The type of the flags: 5 text, 4 number, else automatic (100); and the flags of a type.
    int GetType() const;
    void SetType(int type);

    CQxEdit m_nameEdit;
    CString m_strNote;     // edit 1047
    CString m_strName;     // edit 1045
    CString m_strFormula;  // edit 1046
    int m_nText = 0;       // radio 1059 字符
    int m_nNumber = 0;     // radio 1060 数值
    int m_nAutomatic = 1;  // radio 1053 自动
    CString m_strCaption;
    BOOL m_bNew;
    CString m_strOpenedName;
    // The working table searched for a name already in use (the owner's).
    const CFormulaVarTable* m_pTable = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnTextChanged();
    void OnTypeText();
    void OnTypeNumber();
    void OnTypeAutomatic();
    void OnConfirm();
    DECLARE_MESSAGE_MAP()

private:
    void ChooseType(int text, int number, int automatic);
    // Set while the members are shown: the edits' own change notes are not read back then.
    bool m_bShowing = false;
};

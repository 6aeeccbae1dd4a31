#pragma once
// CBbFormulaDlg: edits the fetch formula of the current cell (template 840).
// "&D.测试" evaluates the formula as the calculation would, on the current
// cell, and shows the result or the evaluator's message; the report is never
// changed here. The caller stores m_strFormula after IDOK.

#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CQxbbDoc;

class CBbFormulaDlg : public CQxEditDlg {
public:
    static constexpr int kMaxLength = 250;

    CBbFormulaDlg(CQxbbDoc* pDoc, CWnd* pParent = nullptr);

    CString m_strFormula;
    CQxEdit m_formulaEdit;

    void OnTest();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    CQxbbDoc* m_pDoc;

    DECLARE_MESSAGE_MAP()
};

/*
 * Edits the fetch formula of the document's current cell in a copy, m_strFormula, which the
 * constructor fills from the grid. Data exchange carries the copy to and from the edit box, and a
 * test run reads it back before evaluating, so unsaved typing is tested.
 */
#include "report/designer/ui/BbFormulaDlg.h"

#include "platform/win/DataExchange.h"
#include "report/designer/ReportWalk.h"
#include "report/designer/ui/QxbbDoc.h"
#include "res/ReportViewResources.h"
#include "ui/QxWaitDlg.h"

BEGIN_MESSAGE_MAP(CBbFormulaDlg, CQxEditDlg)
    ON_COMMAND(vxres::IDC_FORMULA_TEST, OnTest)
END_MESSAGE_MAP()

CBbFormulaDlg::CBbFormulaDlg(CQxbbDoc* pDoc, CWnd* pParent)
    : CQxEditDlg((vxres::InstallReportViewResources(), vxres::IDD_REPORT_FORMULA), pParent), m_pDoc(pDoc) {
    const CQxbbData& g = pDoc->Grid();
    // Cells are stored row by row: with 5 columns, row 2 and column 3 give 2 * 5 + 3 = 13. An
    // index outside the array leaves the formula empty.
    const INT_PTR index = static_cast<INT_PTR>(g.nCurRow) * g.nColNum + g.nCurCol;
    if (index >= 0 && index < g.arCellText.GetSize())
        m_strFormula = CQxbbDocCore::GetCellLayer(g.arCellText[index], CQxbbDocCore::kFetchFormula, FALSE);
}

void CBbFormulaDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_FORMULA_TEXT, m_formulaEdit);
    DDX_Text(pDX, vxres::IDC_FORMULA_TEXT, m_strFormula);
}

BOOL CBbFormulaDlg::OnInitDialog() {
    CQxEditDlg::OnInitDialog();
    const CQxbbData& g = m_pDoc->Grid();
    SetWindowText("编辑单元格 " + CReportWalk::CellName(g.nCurCol, g.nCurRow) + " 的公式：");
    m_formulaEdit.SetInputFormat("MDBSTRING", kMaxLength, -1);
    m_formulaEdit.LimitText(kMaxLength);
    return TRUE;
}

void CBbFormulaDlg::OnTest() {
    if (!UpdateData(TRUE)) return;
    CString shown;
    bool show = false;
    {
        // The block ends the wait dialog's life before the result is shown.
        CQxWaitDlg wait;
        CReportFormulaTest test;
        show = test.Test(m_pDoc->m_core, m_pDoc->GetReference(), m_strFormula, shown);
    }
    if (show) SetDlgItemText(vxres::IDC_FORMULA_RESULT, shown);
}

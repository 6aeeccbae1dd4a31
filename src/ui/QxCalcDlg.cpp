/*
 * Evaluates the typed expression and shows either its value or an error in the result field. Both
 * buttons go through Calculate, which moves the text from the controls to the members, evaluates
 * it and writes the members back. The send button additionally closes the dialog, but only after a
 * successful evaluation.
 */
#include "ui/QxCalcDlg.h"

#include "core/util/NumberFormat.h"
#include "formula/Caculate.h"
#include "platform/win/DataExchange.h"
#include "res/ResourceIds.h"

BEGIN_MESSAGE_MAP(CQxCalcDlg, CQxDlg)
    ON_COMMAND(vxres::IDC_CALC_CALCULATE, OnCalculate)
    ON_COMMAND(vxres::IDC_CALC_SEND, OnSend)
    ON_COMMAND(vxres::IDC_CALC_CLEAR, OnClear)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CQxCalcDlg, CQxDlg)

CQxCalcDlg::CQxCalcDlg(BOOL bSendResult, const CString& strExpression, CWnd* pParentWnd)
    : CQxDlg(vxres::IDD_CALC, pParentWnd, 128), m_strExpression(strExpression), m_bSendResult(bSendResult) {}

void CQxCalcDlg::InstallRunner() {
    CQxDlg::SetCalculatorRunner([](CWnd* pParent) {
        // The dialog lives on the stack for the length of the modal loop, so its result is gone
        // when the runner returns.
        CQxCalcDlg dlg(FALSE, CString(), pParent);
        dlg.DoModal();
    });
}

void CQxCalcDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_CALC_SEND, m_btnSend);
    DDX_Control(pDX, vxres::IDC_CALC_EXPRESSION, m_editExpression);
    DDX_Control(pDX, vxres::IDC_CALC_RESULT, m_editResult);
    DDX_Text(pDX, vxres::IDC_CALC_EXPRESSION, m_strExpression);
    DDX_Text(pDX, vxres::IDC_CALC_RESULT, m_strResult);
}

BOOL CQxCalcDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_btnSend.EnableWindow(m_bSendResult);
    // Enter sends the value when the caller takes it, else it calculates.
    SendMessage(DM_SETDEFID, m_bSendResult ? vxres::IDC_CALC_SEND : vxres::IDC_CALC_CALCULATE);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CQxCalcDlg::Calculate() {
    // The typed text must reach m_strExpression before the evaluation; the call with FALSE below
    // then shows the new result.
    UpdateData(TRUE);
    CCaculate calc;
    double value = 0;
    const BOOL ok = calc.EvaluateNumber(m_strExpression, value) ? TRUE : FALSE;
    if (ok) {
        m_strResult = FormatPlainNumber(value);
    } else {
        int code = 0, position = 0;
        // The error text goes into the same member as a value, so m_strResult alone does not tell
        // success from failure; the return value does.
        calc.GetErrorMessage(code, m_strResult, position);
    }
    UpdateData(FALSE);
    m_editExpression.SetFocus();
    return ok;
}

void CQxCalcDlg::OnCalculate() { Calculate(); }

void CQxCalcDlg::OnSend() {
    // After an error the dialog stays open with the message showing, so IDOK is reached only with
    // a computed value.
    if (Calculate()) CDialog::OnOK();
}

void CQxCalcDlg::OnClear() {
    m_strExpression.Empty();
    m_strResult.Empty();
    UpdateData(FALSE);
    m_editExpression.SetFocus();
}

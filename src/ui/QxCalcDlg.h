#pragma once
// The calculator: the user types an expression of the formula language, the
// dialog evaluates it with the plain evaluator and shows the value or the
// evaluator's error message. A caller that wants the value back (an entry
// field) lets the send button end the dialog with IDOK and reads m_strResult.

#include "platform/win/Button.h"
#include "platform/win/Edit.h"
#include "ui/QxDlg.h"

class CQxCalcDlg : public CQxDlg {
    DECLARE_DYNAMIC(CQxCalcDlg)

public:
    CQxCalcDlg(BOOL bSendResult, const CString& strExpression, CWnd* pParentWnd = nullptr);

    // Makes it the calculator that the base dialog's command 43002 opens (with
    // no expression and the send button off). Called by the program's start-up.
    static void InstallRunner();

    // Reads the controls, evaluates the expression as a number and shows the
    // value (plain number form, zero as the empty text) or the error message;
    // the focus goes back to the expression. TRUE when the value was computed.
    BOOL Calculate();

    CButton m_btnSend;
    CEdit m_editExpression;
    CEdit m_editResult;
    CString m_strExpression;
    CString m_strResult;  // the caller reads it after IDOK
    BOOL m_bSendResult;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnCalculate();
    void OnSend();
    void OnClear();

    DECLARE_MESSAGE_MAP()
};

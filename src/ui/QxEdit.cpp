#include "ui/QxEdit.h"

#include "core/util/InputType.h"
#include "core/util/NumberFormat.h"
#include "ui/QxCalcDlg.h"

BEGIN_MESSAGE_MAP(CQxEdit, CEdit)
    ON_CONTROL_REFLECT(EN_UPDATE, OnUpdate)
END_MESSAGE_MAP()

void CQxEdit::SetInputFormat(const CString& format, int nFirstNumber, int nSecondNumber) {
    m_strInputFormat = format == "MDBSTRING" ? CString("STRING NOT |[]'") : format;
    m_nFirstNumber = nFirstNumber;
    m_nSecondNumber = nSecondNumber;
}

BOOL CQxEdit::IsTextValid(const CString& text) const {
    return ValidateText(text, CString(), 0, m_strInputFormat, m_nFirstNumber, m_nSecondNumber) ? TRUE : FALSE;
}

BOOL CQxEdit::IsCharAllowed(UINT nChar) const {
    // Backspace, Enter, Tab and the Ctrl combinations.
    if (nChar < 0x20 || nChar == 0x7F) return TRUE;
    if (m_strInputFormat.IsEmpty()) return TRUE;
    if (GetLineCount() > 1) return TRUE;
    // The text as it would be with the selection (or at the caret) replaced by the byte;
    // the two bytes of a double-byte character are tested one by one as they arrive.
    int start = 0, end = 0;
    GetSel(start, end);
    const CString text = GetWindowText();
    CString candidate = text.Left(start);
    candidate += static_cast<char>(nChar);
    candidate += text.Mid(end);
    return IsTextValid(candidate);
}

void CQxEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (IsCharAllowed(nChar)) CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CQxEdit::OnUpdate() {
    const CString text = GetWindowText();
    if (IsTextValid(text)) {
        m_strLastValidText = text;
    } else if (text != m_strLastValidText) {
        // Raises EN_UPDATE again, with a text that passes.
        SetWindowText(m_strLastValidText);
    }
}

BOOL CQxEdit::IsWritable() const {
    return !(GetStyle() & ES_READONLY) && IsWindowEnabled() && IsWindowVisible();
}

void CQxEdit::RunCalculator() {
    const BOOL writable = IsWritable();
    const CString expression = FormatPlainNumber(TextToDouble(GetWindowText()));
    CQxCalcDlg dlg(writable, expression, nullptr);
    if (dlg.DoModal() == IDOK && writable) SetWindowText(dlg.m_strResult);
}

void CQxEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_F12) {
        RunCalculator();
        return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

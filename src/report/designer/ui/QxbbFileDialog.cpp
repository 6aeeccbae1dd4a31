/*
 * Carries the read-only choice through the dialog's check box: DoModal loads the box from
 * m_nReadOnly and takes it back only on IDOK, so cancelling keeps the earlier choice.
 */
#include "report/designer/ui/QxbbFileDialog.h"

CQxbbFileDialog::CQxbbFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                                 LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd) {}

INT_PTR CQxbbFileDialog::DoModal() {
    m_request.checkText = kReadOnlyText;
    m_request.checked = m_nReadOnly ? TRUE : FALSE;
    const INT_PTR answer = CFileDialog::DoModal();
    if (answer == IDOK) m_nReadOnly = m_request.checked ? 1 : 0;
    return answer;
}

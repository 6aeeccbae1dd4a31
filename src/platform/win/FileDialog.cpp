#include "platform/win/FileDialog.h"

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_pParentWnd(pParentWnd) {
    m_request.open = bOpenFileDialog;
    m_request.defExt = lpszDefExt ? lpszDefExt : "";
    m_request.fileName = lpszFileName ? lpszFileName : "";
    m_request.flags = dwFlags;
    m_request.filter = lpszFilter ? lpszFilter : "";
}

INT_PTR CFileDialog::DoModal() {
    m_request.path.Empty();
    return vx::win::GetPromptHook().FileDialog(m_pParentWnd, m_request) ? IDOK : IDCANCEL;
}

CString CFileDialog::GetFileName() const {
    const CString& p = m_request.path;
    int slash = p.ReverseFind('/');
    return slash < 0 ? p : p.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

/*
 * Gathers the dialog's settings in m_request, passes it to the prompt hook with this object as
 * event receiver, and answers the path queries from the same request afterwards. While the dialog
 * runs, its events store it in m_live, through which the live methods reach it; without it, the
 * filter index and default extension are still kept in the request.
 */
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
    // Emptied so that a cancelled run does not leave the path of an earlier one.
    m_request.path.Empty();
    m_request.events = this;
    BOOL ok = vx::win::GetPromptHook().FileDialog(m_pParentWnd, m_request);
    // The dialog's run is over, so the pointer from its events must not be used any more.
    m_live = nullptr;
    return ok ? IDOK : IDCANCEL;
}

void CFileDialog::OnFileDialogInitDone(vx::win::FileDialogLive& live) {
    m_live = &live;
    OnInitDone();
}

void CFileDialog::OnFileDialogTypeChange(vx::win::FileDialogLive& live) {
    m_live = &live;
    OnTypeChange();
}

CString CFileDialog::GetLiveFileName() const { return m_live ? m_live->GetFileNameText() : CString(); }
void CFileDialog::SetLiveFileName(LPCTSTR text) {
    if (m_live) m_live->SetFileNameText(text ? text : "");
}
int CFileDialog::GetLiveFilterIndex() const { return m_live ? m_live->GetFilterIndex() : m_request.filterIndex; }
void CFileDialog::SetLiveFilterIndex(int index) {
    if (m_live) m_live->SetFilterIndex(index);
    else m_request.filterIndex = index;
}
void CFileDialog::SetDefExt(LPCTSTR ext) {
    m_request.defExt = ext ? ext : "";
    if (m_live) m_live->SetDefExt(m_request.defExt);
}
void CFileDialog::EnableOkButton(BOOL enable) {
    if (m_live) m_live->EnableOk(enable);
}

CStringArray CFileDialog::GetFilterDescriptions() const {
    CStringArray out;
    const CString& f = m_request.filter;
    int start = 0;
    bool isDescription = true;
    // Runs one past the end so that a last part without a closing bar is handled too.
    // "Text|*.txt|All|*.*||" gives "Text" and "All"; the empty description after the last pattern
    // ends the list.
    for (int i = 0; i <= f.GetLength(); ++i) {
        if (i < f.GetLength() && f[i] != '|') {
            // A GBK trail byte can have the value of '|' (0x7C) and would otherwise split the text
            // inside a character.
            if ((unsigned char)f[i] >= 0x80) ++i;  // the trail byte of a two-byte character
            continue;
        }
        CString part = f.Mid(start, i - start);
        if (isDescription) {
            if (part.IsEmpty()) break;
            out.Add(part);
        }
        isDescription = !isDescription;
        start = i + 1;
    }
    return out;
}

CString CFileDialog::GetFileName() const {
    const CString& p = m_request.path;
    int slash = p.ReverseFind('/');
    return slash < 0 ? p : p.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    // The last dot counts: "a.tar.gz" has the extension "gz" and the title "a.tar".
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

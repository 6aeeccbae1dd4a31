#pragma once
// The open and save dialogs (through the prompt hook). The filter is written
// "description|pattern|...||" (GBK).

#include "platform/win/Prompts.h"

class CFileDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);
    virtual ~CFileDialog() = default;

    virtual INT_PTR DoModal();
    // Caption and OK-button text shown when the dialog opens (empty: the standard ones).
    void SetTitle(LPCTSTR title) { m_request.title = title ? title : ""; }
    void SetOkText(LPCTSTR text) { m_request.okText = text ? text : ""; }
    void SetInitialDir(LPCTSTR dir) { m_request.initialDir = dir ? dir : ""; }
    void SetFilterIndex(int index) { m_request.filterIndex = index; }
    int GetFilterIndex() const { return m_request.filterIndex; }

    CString GetPathName() const { return m_request.path; }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    const vx::win::FileDialogRequest& GetRequest() const { return m_request; }

protected:
    vx::win::FileDialogRequest m_request;
    CWnd* m_pParentWnd;
};

#pragma once
// The open and save dialogs (through the prompt hook). The filter is written
// "description|pattern|...||" (GBK).

#include "platform/base/StringArray.h"
#include "platform/win/Prompts.h"

class CFileDialog : public vx::win::FileDialogEvents {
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

    // Customisation: while the dialog runs, OnInitDone runs once it is set up
    // and OnTypeChange after the user chose another file type; the members below
    // reach the running dialog (outside a run they do nothing or give empty texts).
    virtual void OnInitDone() {}
    virtual void OnTypeChange() {}
    CString GetLiveFileName() const;
    void SetLiveFileName(LPCTSTR text);
    // The 1-based index of the file type chosen now.
    int GetLiveFilterIndex() const;
    void SetLiveFilterIndex(int index);
    void SetDefExt(LPCTSTR ext);
    void EnableOkButton(BOOL enable);
    // The descriptions of the filter's entries, in order.
    CStringArray GetFilterDescriptions() const;

    void OnFileDialogInitDone(vx::win::FileDialogLive& live) override;
    void OnFileDialogTypeChange(vx::win::FileDialogLive& live) override;

protected:
    vx::win::FileDialogRequest m_request;
    vx::win::FileDialogLive* m_live = nullptr;
    CWnd* m_pParentWnd;
};

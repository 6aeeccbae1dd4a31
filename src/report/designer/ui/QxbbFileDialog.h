#pragma once
// CQxbbFileDialog: the report file dialog with its own read-only box (the
// extension 846, box 1089 "以只读方式打开"). The box starts from the choice
// and, once the user confirms a name, the choice takes the box back.

#include "platform/win/FileDialog.h"

class CQxbbFileDialog : public CFileDialog {
public:
    static constexpr const char* kReadOnlyText = "以只读方式打开";

    CQxbbFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                    DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                    CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;
    // Every chosen path, in the order chosen.
    const CStringArray& GetPathNames() const { return m_request.paths; }

    int m_nReadOnly = 0;
};

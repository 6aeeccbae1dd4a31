#pragma once
// CYearEndDlg: the year-end carry-forward of the open year file (template 809).
// The window is its template with 确定 and 取消 so far; it runs modally through
// the prompt hook, and the constructor keeps what its callers give it, readable
// through the accessors.

#include "ui/QxDlg.h"

class CYearFileSession;

class CYearEndDlg : public CQxDlg {
public:
    explicit CYearEndDlg(CYearFileSession* pYearFile, CWnd* pParent = nullptr);

    CYearFileSession* GetYearFile() const { return m_pYearFile; }

private:
    CYearFileSession* m_pYearFile;
};

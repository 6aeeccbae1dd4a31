#pragma once
// CBackupDlg: the backup (mode 0) or restore (mode 1) of the year data; a restore ends with OK (template 817).
// The window is its template with 确定 and 取消 so far; it runs modally through
// the prompt hook, and the constructor keeps what its callers give it, readable
// through the accessors.

#include "ui/QxDlg.h"

class CBackupDlg : public CQxDlg {
public:
    explicit CBackupDlg(int nMode, CWnd* pParent = nullptr);

    int GetMode() const { return m_nMode; }

private:
    int m_nMode;
};

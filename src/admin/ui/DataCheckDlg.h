#pragma once
// CDataCheckDlg: the data relation check driven by formulas (template 797).
// The window is its template with 确定 and 取消 so far; it runs modally through
// the prompt hook, and the constructor keeps what its callers give it, readable
// through the accessors.

#include "ui/QxDlg.h"

class CDataCheckDlg : public CQxDlg {
public:
    explicit CDataCheckDlg(CWnd* pParent = nullptr);
};

#pragma once
// CQxMainFrm: the program's one MDI frame window, with the menu bar, the main
// tool bar, the status bar and the module tab bar.

#include "platform/win/MDIFrameWnd.h"

class CQxMainFrm : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CQxMainFrm)
public:
    CQxMainFrm();
    ~CQxMainFrm() override;
};

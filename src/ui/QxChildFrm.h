#pragma once
// The base frame of every document window: always shown maximized in the MDI
// client, with context help going to the main window.

#include "platform/win/MDIChildWnd.h"

class CQxChildFrm : public CMDIChildWnd {
    DECLARE_DYNCREATE(CQxChildFrm)
public:
    CQxChildFrm();

    // Every activation shows the child maximized.
    void ActivateFrame(int nCmdShow = -1) override;
    // Context help mode of the main window, not of this child.
    void OnContextHelp();

    // The resource number subclasses load their tool bar and accelerators from.
    UINT m_nResourceID = 0;

    DECLARE_MESSAGE_MAP()
};

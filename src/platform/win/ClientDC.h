#pragma once
// Draws on a window outside its painting; what it draws stays on the window
// until the window is invalidated as a whole.

#include "platform/win/DC.h"

class CWnd;

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

private:
    CWnd* m_wnd;
};

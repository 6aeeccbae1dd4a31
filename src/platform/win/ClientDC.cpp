#include "platform/win/ClientDC.h"

#include "platform/win/Wnd.h"
#include "platform/win/WndBridge.h"

namespace vx::win {
// Window layer: the bridge of a window (for its drawing surface).
WndBridge* BridgeOf(CWnd* wnd);
}

CClientDC::CClientDC(CWnd* pWnd) : m_wnd(pWnd) {
    if (vx::win::WndBridge* b = vx::win::BridgeOf(pWnd)) BeginImage(&b->Surface());
}

CClientDC::~CClientDC() {
    DeleteDC();
    if (m_wnd && m_wnd->GetWidget()) m_wnd->GetWidget()->update();
}

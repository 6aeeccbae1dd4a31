/*
 * Binds a paint device context to the painter and region of the painting in progress, or to the
 * window's surface image when there is none.
 */
#include "platform/win/PaintDC.h"

#include "platform/win/Wnd.h"
#include "platform/win/WndBridge.h"

namespace vx::win {
WndBridge* BridgeOf(CWnd* wnd);
}

CPaintDC::CPaintDC(CWnd* pWnd) {
    vx::win::WndBridge* b = vx::win::BridgeOf(pWnd);
    if (b && b->paintPainter) {
        AttachPainter(b->paintPainter);
        SetPaintRegion(b->paintRegion);
    }
    else if (b) BeginImage(&b->Surface());  // outside painting: like a client device context
}

CPaintDC::~CPaintDC() { DeleteDC(); }

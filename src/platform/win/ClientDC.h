#pragma once
// Draws on a window outside its painting; what it draws stays on the window
// until the window is invalidated as a whole.
//
// Invariants:
// 1. Every client device context draws on an image of its own, taken from the
//    window's kept drawing when it was made; so several can be open on one
//    window at once, and none draws on memory the window may free.
// 2. When it is released, the pixels it changed go into the window's kept
//    drawing (if the window still exists) and the window is repainted at once,
//    outside any paint (else see 3).
// 3. Releasing one never makes a window paint without end. One taken on a window
//    during that window's own paint draws into that paint (clipped to it, like the
//    paint's own device context) and keeps nothing: released, it asks for nothing,
//    and once the paint ends it draws nowhere. Released during another window's
//    paint, it asks for a paint of its window only when its kept drawing changed
//    (a window whose paint is running around it is painted by that pass anyway).

#include <memory>

#include <QImage>
#include <QPointer>

#include "platform/win/DC.h"

class CWnd;
namespace vx::win {
class WndBridge;
}

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

private:
    QPointer<vx::win::WndBridge> m_bridge;
    QImage m_before;
    std::unique_ptr<QImage> m_image;
    // Drawing into the window's paint (invariant 3).
    bool m_inPaint = false;
};

#pragma once
// Draws on a window outside its painting; what it draws stays on the window
// until the window is invalidated as a whole.
//
// Invariants:
// 1. Every client device context draws on an image of its own, taken from the
//    window's kept drawing when it was made; so several can be open on one
//    window at once, and none draws on memory the window may free.
// 2. When it is released, the pixels it changed go into the window's kept
//    drawing (if the window still exists) and the window is repainted at once.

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
};

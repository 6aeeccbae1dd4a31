#include "platform/win/MDIClientWnd.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/win/MDIChildWnd.h"

IMPLEMENT_DYNAMIC(CMDIClientWnd, CWnd)

BOOL CMDIClientWnd::CreateClient(CWnd* pFrame) {
    if (!pFrame || !pFrame->GetWidget()) return FALSE;
    auto* area = new QMdiArea(pFrame->GetWidget());
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // The area fills all it shows with its background brush (a colour or a picture of
    // its size): the frame need not fill its largest part first.
    area->viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    return CreateControl(area, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(), pFrame, 0xE900);
}

QMdiArea* CMDIClientWnd::Area() const { return qobject_cast<QMdiArea*>(GetWidget()); }

CMDIChildWnd* CMDIClientWnd::GetActiveChild() const {
    QMdiArea* area = Area();
    // The current sub-window counts even while the frame itself is not the active window.
    QMdiSubWindow* sub = area ? area->currentSubWindow() : nullptr;
    return sub ? dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(sub)) : nullptr;
}

LRESULT CMDIClientWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    auto* child = reinterpret_cast<CMDIChildWnd*>(wParam);
    auto* sub = child ? qobject_cast<QMdiSubWindow*>(child->GetWidget()) : nullptr;
    switch (message) {
    case WM_MDIACTIVATE:
        if (sub && Area()) {
            if (!sub->isVisible()) sub->show();
            Area()->setActiveSubWindow(sub);
        }
        return 0;
    case WM_MDIMAXIMIZE:
        if (sub) sub->showMaximized();
        return 0;
    case WM_MDIRESTORE:
        if (sub) sub->showNormal();
        return 0;
    case WM_MDIGETACTIVE:
        return reinterpret_cast<LRESULT>(GetActiveChild());
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

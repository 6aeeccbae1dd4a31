#include "platform/win/MDIChildWnd.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "platform/win/DocTemplate.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/Prompts.h"
#include "platform/win/WinApp.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

namespace {

// The close box of a sub-window closes the child frame as its OnClose says.
class SubWindowCloseFilter : public QObject {
public:
    explicit SubWindowCloseFilter(CMDIChildWnd* frame) : m_frame(frame) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Close) return false;
        event->ignore();
        // The close box of a maximised child sits in the main window's menu bar: the
        // sub-window, and that box with it, outlive the close they are handling.
        vx::win::HandlerScope scope;
        vx::win::RunHandlerGuarded([this] { m_frame->SendMessage(WM_CLOSE); });
        return true;
    }

private:
    CMDIChildWnd* m_frame;
};

}  // namespace

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    m_pMDIFrame = dynamic_cast<CMDIFrameWnd*>(pParentWnd ? pParentWnd : AfxGetMainWnd());
    if (!m_pMDIFrame) return FALSE;
    if (pContext && pContext->m_pNewDocTemplate) m_pMenuShared = pContext->m_pNewDocTemplate->GetSharedMenu();
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, m_pMDIFrame, pContext);
}

BOOL CMDIChildWnd::CreateFrameWidget(DWORD dwStyle, CWnd*, UINT nIDResource) {
    QMdiArea* area = m_pMDIFrame ? m_pMDIFrame->GetMDIClient()->Area() : nullptr;
    if (!area) return FALSE;
    auto* sub = new QMdiSubWindow;
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    area->addSubWindow(sub);
    sub->hide();
    // A child window of the client: the client's widget holds it, not this object.
    if (!CreateControl(sub, (dwStyle | WS_CHILD) & ~WS_VISIBLE, CRect(), nullptr, nIDResource)) return FALSE;
    // The main frame's caption follows the window's state and caption.
    CMDIFrameWnd* frame = m_pMDIFrame;
    QPointer<QWidget> frameWidget = frame->GetWidget();
    auto retitle = [frame, frameWidget] {
        if (frameWidget && CWnd::FromWidget(frameWidget) == frame) frame->DelayUpdateFrameTitle();
    };
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, sub, retitle);
    QObject::connect(sub, &QWidget::windowTitleChanged, sub, retitle);
    auto* filter = new SubWindowCloseFilter(this);
    filter->setParent(sub);
    sub->installEventFilter(filter);
    m_closeFilter = filter;
    return TRUE;
}

void CMDIChildWnd::PlaceClient(CWnd* pClient) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(GetWidget()); sub && pClient && pClient->GetWidget())
        sub->setWidget(pClient->GetWidget());
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    auto* sub = qobject_cast<QMdiSubWindow*>(GetWidget());
    if (!sub || !m_pMDIFrame) return;
    switch (nCmdShow) {
    case SW_SHOWMAXIMIZED: sub->showMaximized(); break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: sub->showNormal(); break;
    case SW_MINIMIZE: sub->showMinimized(); break;
    case SW_HIDE: sub->hide(); return;
    default:
        if (!sub->isVisible()) sub->show();
        break;
    }
    MDIActivate();
    m_pMDIFrame->UpdateMenuBar();
}

BOOL CMDIChildWnd::DestroyWindow() {
    CMDIFrameWnd* frame = m_pMDIFrame;
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(GetWidget());
    QPointer<QMdiArea> area = sub ? sub->mdiArea() : nullptr;
    const bool maximized = sub && sub->isMaximized();
    const BOOL ok = CFrameWnd::DestroyWindow();
    if (area) {
        // A widget that outlives the window for a while (deleted from the event loop)
        // leaves the client now: the client is never left with a hidden window current.
        if (sub) area->removeSubWindow(sub);
        // The next window becomes active, shown maximised as the closed one was.
        QMdiSubWindow* next = area->currentSubWindow();
        if (!next) {
            const auto order = area->subWindowList(QMdiArea::ActivationHistoryOrder);
            for (auto it = order.rbegin(); it != order.rend() && !next; ++it)
                if ((*it)->isVisible() && CWnd::FromWidget(*it)) next = *it;
            if (next) area->setActiveSubWindow(next);
        }
        if (next && maximized && !next->isMaximized()) next->showMaximized();
    }
    if (frame) {
        frame->UpdateMenuBar(this);
        frame->DelayUpdateFrameTitle();
    }
    return ok;
}

void CMDIChildWnd::MDIActivate() {
    if (CWnd* client = GetParent()) client->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(this));
}

void CMDIChildWnd::MDIMaximize() {
    if (CWnd* client = GetParent()) client->SendMessage(WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(this));
}

void CMDIChildWnd::MDIRestore() {
    if (CWnd* client = GetParent()) client->SendMessage(WM_MDIRESTORE, reinterpret_cast<WPARAM>(this));
}

BOOL CMDIChildWnd::IsMaximized() const {
    auto* sub = qobject_cast<QMdiSubWindow*>(GetWidget());
    return sub && sub->isMaximized();
}

BOOL CMDIChildWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) { return RouteCmdMsg(nID, nCode, pExtra, false); }

BOOL CMDIChildWnd::HasCommandHandler(UINT nID) const { return RouteHasHandler(nID, false); }

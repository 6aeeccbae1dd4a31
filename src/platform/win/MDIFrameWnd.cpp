#include "platform/win/MDIFrameWnd.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/win/MDIChildWnd.h"
#include "platform/win/Menu.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

CMDIFrameWnd::CMDIFrameWnd() = default;
CMDIFrameWnd::~CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::OnCreateClient(CCreateContext*) {
    if (!m_wndMDIClient.CreateClient(this)) return FALSE;
    PlaceClient(&m_wndMDIClient);
    QObject::connect(m_wndMDIClient.Area(), &QMdiArea::subWindowActivated, m_wndMDIClient.Area(),
                     [this, alive = std::weak_ptr<bool>(m_alive)](QMdiSubWindow*) {
                         if (auto a = alive.lock(); a && *a) UpdateMenuBar();
                     });
    return TRUE;
}

void CMDIFrameWnd::UpdateMenuBar(CMDIChildWnd* pGoing) {
    CMDIChildWnd* child = MDIGetActive();
    if (child == pGoing) child = nullptr;
    CMenu* menu = child && child->m_pMenuShared ? child->m_pMenuShared : m_menuDefault.get();
    if (menu != GetMenu()) SetMenu(menu);
}

BOOL CMDIFrameWnd::DestroyWindow() {
    if (QMdiArea* area = m_wndMDIClient.Area()) {
        const auto subs = area->subWindowList();
        for (QMdiSubWindow* sub : subs)
            if (auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(sub))) child->DestroyWindow();
    }
    return CFrameWnd::DestroyWindow();
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
    CMDIChildWnd* child = m_wndMDIClient.GetActiveChild();
    if (pbMaximized) {
        auto* sub = child ? qobject_cast<QMdiSubWindow*>(child->GetWidget()) : nullptr;
        *pbMaximized = sub && sub->isMaximized();
    }
    return child;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
    m_wndMDIClient.SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWndActivate));
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
    m_wndMDIClient.SendMessage(WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pWnd));
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
    m_wndMDIClient.SendMessage(WM_MDIRESTORE, reinterpret_cast<WPARAM>(pWnd));
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(nID, nCode, pExtra)) return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra);
}

BOOL CMDIFrameWnd::HasCommandHandler(UINT nID) const {
    if (CMDIChildWnd* child = MDIGetActive(); child && child->HasCommandHandler(nID)) return TRUE;
    return CFrameWnd::HasCommandHandler(nID);
}

BOOL CMDIFrameWnd::TranslateAccelerator(UINT nChar, bool shift, bool ctrl, bool alt) {
    if (CMDIChildWnd* child = MDIGetActive())
        if (const UINT command = child->FindAccelerator(nChar, shift, ctrl, alt)) {
            SendMessage(WM_COMMAND, MAKEWPARAM(command, 1), 0);
            return TRUE;
        }
    return CFrameWnd::TranslateAccelerator(nChar, shift, ctrl, alt);
}

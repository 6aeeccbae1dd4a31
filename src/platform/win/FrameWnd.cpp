#include "platform/win/FrameWnd.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMetaObject>

#include "platform/base/RuntimeClass.h"
#include "platform/win/Document.h"
#include "platform/win/WinApp.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
    *m_alive = false;
    // The views go with the frame, before the window object behind them.
    for (auto& v : m_ownedViews)
        if (CDocument* d = v->GetDocument()) d->RemoveView(v.get());
    m_pViewActive = nullptr;
    if (GetWidget()) CWnd::DestroyWindow();
    m_ownedViews.clear();
}

BOOL CFrameWnd::CreateFrameWidget(DWORD dwStyle, CWnd* pParentWnd, UINT nIDResource) {
    auto* w = new QMainWindow(pParentWnd ? pParentWnd->GetWidget() : nullptr,
                              pParentWnd ? Qt::Window : Qt::WindowFlags());
    return CreateControl(w, dwStyle & ~WS_CHILD, CRect(), nullptr, nIDResource);
}

void CFrameWnd::PlaceClient(CWnd* pClient) {
    if (auto* mw = qobject_cast<QMainWindow*>(GetWidget()); mw && pClient && pClient->GetWidget())
        mw->setCentralWidget(pClient->GetWidget());
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    if (!CreateFrameWidget(dwDefaultStyle & ~WS_VISIBLE, pParentWnd, nIDResource)) return FALSE;
    LoadAccelTable(nIDResource);
    if (!OnCreateClient(pContext)) {
        DestroyWindow();
        return FALSE;
    }
    if (dwDefaultStyle & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CFrameWnd::OnCreateClient(CCreateContext* pContext) {
    if (pContext && pContext->m_pNewViewClass) return CreateView(pContext) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    if (!pContext || !pContext->m_pNewViewClass) return nullptr;
    CObject* obj = pContext->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CView*>(obj);
    if (!view) {
        delete obj;
        return nullptr;
    }
    std::unique_ptr<CView> owned(view);
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), this, nID, pContext)) return nullptr;
    PlaceClient(view);
    m_ownedViews.push_back(std::move(owned));
    return view;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* old = m_pViewActive;
    if (old == pViewNew) return;
    m_pViewActive = pViewNew;
    if (!bNotify) return;
    if (old) old->OnActivateView(FALSE, pViewNew, old);
    if (pViewNew) pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* v = GetActiveFrame() ? GetActiveFrame()->GetActiveView() : nullptr;
    return v ? v->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    if (nCmdShow == -1) nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
    ShowWindow(nCmdShow);
    BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    CView* first = nullptr;
    for (auto& v : m_ownedViews) {
        if (!first) first = v.get();
        v->OnInitialUpdate();
    }
    if (!m_pViewActive && first) SetActiveView(first);
    if (pDoc || first) OnUpdateFrameTitle(TRUE);
    if (bMakeVisible) ActivateFrame();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    CDocument* doc = m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
    if (bAddToTitle && doc) SetWindowText(doc->GetTitle());
}

void CFrameWnd::OnClose() {
    CDocument* doc = m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
    if (doc) {
        bool otherFrame = false;
        for (CView* v : doc->GetViews())
            if (v->GetParentFrame() != this) otherFrame = true;
        if (!otherFrame) {
            doc->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

BOOL CFrameWnd::DestroyWindow() {
    if (!GetWidget()) return FALSE;
    m_pViewActive = nullptr;
    for (auto& v : m_ownedViews)
        if (CDocument* d = v->GetDocument()) d->RemoveView(v.get());
    if (m_bHelpMode) ExitHelpMode();
    BOOL ok = CWnd::DestroyWindow();
    // The end of the main window ends the program's event loop.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        QCoreApplication::quit();
    }
    if (m_bAutoDelete) {
        // The frame may be deep in one of its own handlers: it goes after the current message.
        std::weak_ptr<bool> alive = m_alive;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive] {
                if (auto a = alive.lock(); a && *a) delete this;
            },
            Qt::QueuedConnection);
    }
    return ok;
}

BOOL CFrameWnd::RouteCmdMsg(UINT nID, int nCode, void* pExtra, bool toApp) {
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra)) return TRUE;
    if (toApp) {
        CWinApp* app = AfxGetApp();
        if (app && app->OnCmdMsg(nID, nCode, pExtra)) return TRUE;
    }
    return FALSE;
}

BOOL CFrameWnd::RouteHasHandler(UINT nID, bool toApp) const {
    if (m_pViewActive && m_pViewActive->HasCommandHandler(nID)) return TRUE;
    if (CWnd::HasCommandHandler(nID)) return TRUE;
    if (toApp) {
        CWinApp* app = AfxGetApp();
        if (app && app->HasCommandHandler(nID)) return TRUE;
    }
    return FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) { return RouteCmdMsg(nID, nCode, pExtra, true); }

BOOL CFrameWnd::HasCommandHandler(UINT nID) const { return RouteHasHandler(nID, true); }

void CFrameWnd::OnContextHelp() {
    if (m_bHelpMode) return;
    m_bHelpMode = TRUE;
    if (QWidget* w = GetWidget()) w->setCursor(Qt::WhatsThisCursor);
}

void CFrameWnd::ExitHelpMode() {
    if (!m_bHelpMode) return;
    m_bHelpMode = FALSE;
    if (QWidget* w = GetWidget()) w->unsetCursor();
}

void CFrameWnd::OnHelp() {
    if (CWinApp* app = AfxGetApp()) app->WinHelp(m_nIDHelp, HELP_CONTEXT);
}

void CFrameWnd::OnHelpFinder() {
    if (CWinApp* app = AfxGetApp()) app->WinHelp(0, HELP_FINDER);
}

/*
 * Runs the life of a frame window on top of a Qt widget: builds it with title, icon, menu and
 * view, routes commands, arranges bars around the client and takes everything down again.
 * LoadFrame drives creation; the widget must exist before OnCreate, which makes the view through
 * OnCreateClient. InitialUpdateFrame comes later, as it works on the views already made.
 * GetDockHost swaps the window's content for a host widget, and RecalcLayout divides that host
 * among the bars in m_listControlBars and the client; without a host it does nothing. Work posted
 * to the event loop checks m_alive first, since the frame may be gone by then.
 */
#include "platform/win/FrameWnd.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QMetaObject>

#include <algorithm>

#include "platform/base/RuntimeClass.h"
#include "platform/win/ControlBar.h"
#include "platform/win/DockBar.h"
#include "platform/win/Menu.h"
#include "platform/win/MiniFrame.h"
#include "platform/win/Resources.h"
#include "platform/win/StatusBar.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Document.h"
#include "platform/win/Lifetime.h"
#include "platform/win/Prompts.h"
#include "platform/win/WinApp.h"
#include "platform/win/WndBridge.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
    ON_COMMAND(ID_VIEW_TOOLBAR, OnViewToolBar)
    ON_COMMAND(ID_VIEW_STATUS_BAR, OnViewStatusBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

namespace {
// The frame's inner area: dock bars on its sides, the client in the middle.
class DockHostWidget : public QWidget {
public:
    DockHostWidget(CFrameWnd* frame, QWidget* parent) : QWidget(parent), m_frame(frame) {}
    // Not owned. The host sits inside the frame's widget, which the frame's destructor destroys
    // while the frame object still stands.
    CFrameWnd* m_frame;

protected:
    // The host has no Qt layout, so each change of its size has to place the bars and the client
    // again.
    void resizeEvent(QResizeEvent*) override { m_frame->RecalcLayout(); }
};
}  // namespace

// The flag goes false first, so that queued work which runs during the teardown already stops. The
// order below matters: bars and views still use the frame and its window while they leave.
CFrameWnd::~CFrameWnd() {
    *m_alive = false;
    // Floating frames and the dock bars the frame made go before the frame's window.
    m_miniFrames.clear();
    // Walks a copy, because destroying a bar may change the list.
    for (CControlBar* bar : std::vector<CControlBar*>(m_listControlBars))
        if (bar->m_bAutoDelete) bar->DestroyWindow();
    // The bars left here belong to others and can outlive the frame, so their pointer to it is
    // cleared.
    for (CControlBar* bar : m_listControlBars) bar->m_pDockSite = nullptr;
    m_listControlBars.clear();
    // The views go with the frame, before the window object behind them.
    for (auto& v : m_ownedViews)
        if (CDocument* d = v->GetDocument()) d->RemoveView(v.get());
    m_pViewActive = nullptr;
    // Calls the base version by name: the frame's own DestroyWindow would also queue a deletion of
    // this object. After an earlier DestroyWindow there is no widget and this is skipped.
    if (GetWidget()) CWnd::DestroyWindow();
    // Cleared by hand and not left to the member destructors, so that the views go while the
    // frame's other members are still whole.
    m_ownedViews.clear();
}

// Qt::Window keeps a frame with a parent a top-level window, not an area inside the parent's
// widget; WS_CHILD is dropped from the style to agree with that.
BOOL CFrameWnd::CreateFrameWidget(DWORD dwStyle, CWnd* pParentWnd, UINT nIDResource) {
    auto* w = new QMainWindow(pParentWnd ? pParentWnd->GetWidget() : nullptr,
                              pParentWnd ? Qt::Window : Qt::WindowFlags());
    return CreateControl(w, dwStyle & ~WS_CHILD, CRect(), nullptr, nIDResource);
}

// Once the dock host exists the client becomes its child and RecalcLayout gives it its rectangle.
// Before that it fills the main window, and GetDockHost moves it into the host later.
void CFrameWnd::PlaceClient(CWnd* pClient) {
    if (m_dockHost && pClient && pClient->GetWidget()) {
        m_clientWidget = pClient->GetWidget();
        m_clientWidget->setParent(m_dockHost);
        // Changing a widget's parent hides it in Qt, so it has to be shown again.
        m_clientWidget->show();
        RecalcLayout();
        return;
    }
    if (auto* mw = qobject_cast<QMainWindow*>(GetWidget()); mw && pClient && pClient->GetWidget())
        mw->setCentralWidget(pClient->GetWidget());
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    // The window is made hidden and shown only at the end, so that it appears with its menu, view
    // and bars in place.
    if (!CreateFrameWidget(dwDefaultStyle & ~WS_VISIBLE, pParentWnd, nIDResource)) return FALSE;
    // A top-level frame's title: the first part of its string resource, else the application's name.
    if (!pParentWnd) {
        CString title;
        if (vx::win::LoadStringResource(nIDResource, title)) {
            // With the resource "Main\nDoc", Find gives 4 and Left(4) leaves "Main". A string
            // without a line break is taken whole.
            const int end = title.Find('\n');
            if (end >= 0) title = title.Left(end);
        } else if (CWinApp* app = AfxGetApp()) {
            title = app->m_pszAppName;
        }
        m_strTitle = title;
        SetWindowText(title);
    }
    LoadAccelTable(nIDResource);
    // The frame's icon and menu come from its resource, as the platform does; the
    // program's icon (128) stands in for a resource without one, never Qt's own.
    HICON icon = vx::win::LoadIconResource(nIDResource);
    if (!icon) icon = vx::win::LoadIconResource(128);
    if (icon) {
        SetIcon(icon, TRUE);
        SetIcon(icon, FALSE);
        // The first frame that has an icon also sets the application-wide one; later frames find
        // it set and leave it.
        if (QApplication::windowIcon().isNull())
            if (const QImage* img = vx::win::IconImage(icon)) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(*img)));
    }
    // Only a QMainWindow gets a menu here. The frame keeps the menu object, so the menu lives as
    // long as the frame does.
    if (vx::win::FindMenuTemplate(nIDResource) && qobject_cast<QMainWindow*>(GetWidget())) {
        m_menuDefault = std::make_unique<CMenu>();
        if (m_menuDefault->LoadMenu(nIDResource)) SetMenu(m_menuDefault.get());
    }
    // OnCreate is called directly, after title, accelerators, icon and menu are set, so an
    // override finds them ready. The context travels as a void pointer that OnCreate casts back,
    // so it must be a CCreateContext or null.
    CREATESTRUCT cs;
    cs.lpCreateParams = pContext;
    cs.style = dwDefaultStyle;
    if (OnCreate(&cs) == -1) {
        // This also queues the deletion of a frame with m_bAutoDelete, so the caller's pointer
        // must not be used once the event loop runs again.
        DestroyWindow();
        return FALSE;
    }
    if (dwDefaultStyle & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    auto* context = lpCreateStruct ? static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams) : nullptr;
    return OnCreateClient(context) ? 0 : -1;
}

// A context without a view class is no error: the frame is then created without a client. Only a
// view that was asked for and could not be made fails the creation.
BOOL CFrameWnd::OnCreateClient(CCreateContext* pContext) {
    if (pContext && pContext->m_pNewViewClass) return CreateView(pContext) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    CView* view = CreatePaneView(pContext, this, nID);
    if (view) PlaceClient(view);
    return view;
}

CView* CFrameWnd::CreatePaneView(CCreateContext* pContext, CWnd* pParent, UINT nID) {
    if (!pContext || !pContext->m_pNewViewClass || !pParent) return nullptr;
    CObject* obj = pContext->m_pNewViewClass->CreateObject();
    // The class in the context is only known at run time; an object that is not a view is deleted
    // and reported as null.
    auto* view = dynamic_cast<CView*>(obj);
    if (!view) {
        delete obj;
        return nullptr;
    }
    // Owned before Create, so a failure there deletes the view. It joins m_ownedViews only after
    // success; the raw pointer stays valid because the move transfers ownership, not the object.
    std::unique_ptr<CView> owned(view);
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), pParent, nID, pContext)) return nullptr;
    m_ownedViews.push_back(std::move(owned));
    return view;
}

// The new view is stored before the notifications, so a handler that asks for the active view
// already gets it. The old view hears of the change first. Null leaves no view active, and setting
// the same view again notifies nobody.
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* old = m_pViewActive;
    if (old == pViewNew) return;
    m_pViewActive = pViewNew;
    if (!bNotify) return;
    if (old) old->OnActivateView(FALSE, pViewNew, old);
    if (pViewNew) pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
    // Goes through GetActiveFrame and not m_pViewActive, so that an MDI frame answers with its
    // active child's document.
    CView* v = GetActiveFrame() ? GetActiveFrame()->GetActiveView() : nullptr;
    return v ? v->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // A minimized window is restored; another one is shown in the state it has.
    if (nCmdShow == -1) nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
    ShowWindow(nCmdShow);
    BringWindowToTop();
}

// All views are updated before one is activated, and a view that is already active stays so. pDoc
// only helps decide whether the caption is refreshed; the title itself comes from the active
// view's document.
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

void CFrameWnd::DelayUpdateFrameTitle() {
    if (m_bTitlePending) return;
    m_bTitlePending = TRUE;
    std::weak_ptr<bool> alive = m_alive;
    vx::win::PostToProgram(QCoreApplication::instance(), [this, alive] {
        // Two tests are needed: the lock fails once the frame is freed, and the flag is false
        // while its destructor is still running.
        if (auto a = alive.lock(); !a || !*a || !m_bTitlePending) return;
        // Cleared before the update, so a request made from within it is queued again and not
        // lost.
        m_bTitlePending = FALSE;
        if (GetWidget()) vx::win::RunHandlerGuarded([this] { OnUpdateFrameTitle(TRUE); });
    });
}

void CFrameWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) {}

void CFrameWnd::OnClose() {
    CDocument* doc = m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
    if (doc) {
        bool otherFrame = false;
        // Compares frames and does not count views: two splitter panes of this frame on one
        // document still make it the last window, while a view in a second frame keeps the
        // document open.
        for (CView* v : doc->GetViews())
            if (v->GetParentFrame() != this) otherFrame = true;
        if (!otherFrame) {
            // The document's last window: a changed document is asked about first.
            if (doc->SaveModified()) doc->OnCloseDocument();
            // Returns without destroying the window here: if SaveModified refuses, the frame stays
            // open, otherwise the document's closing takes over.
            return;
        }
    }
    DestroyWindow();
}

// A second call finds no widget and returns FALSE, so none of the steps run twice. The active view
// is dropped first, so that commands arriving during the destruction no longer reach it.
BOOL CFrameWnd::DestroyWindow() {
    if (!GetWidget()) return FALSE;
    m_pViewActive = nullptr;
    for (auto& v : m_ownedViews)
        if (CDocument* d = v->GetDocument()) d->RemoveView(v.get());
    if (m_bHelpMode) ExitHelpMode();
    BOOL ok = CWnd::DestroyWindow();
    // The end of the main window ends the program's event loop, whatever other windows are up.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        app->EndRun();
    }
    if (m_bAutoDelete) {
        // The frame may be deep in one of its own handlers: it goes from the event loop
        // once no handler runs, and at the latest at the program's end (Lifetime.h).
        std::weak_ptr<bool> alive = m_alive;
        // A frame deleted by its owner before this runs is detected through the flag and not
        // deleted twice. A frame on the stack or held as a member must have m_bAutoDelete off.
        vx::win::DeleteLater([this, alive] {
            if (auto a = alive.lock(); a && *a) delete this;
        });
    }
    return ok;
}

// The first target that takes the command ends the routing. The base OnCmdMsg is called by name,
// because the virtual one leads back here and would recurse without end.
BOOL CFrameWnd::RouteCmdMsg(UINT nID, int nCode, void* pExtra, bool toApp) {
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra)) return TRUE;
    if (toApp) {
        CWinApp* app = AfxGetApp();
        if (app && app->OnCmdMsg(nID, nCode, pExtra)) return TRUE;
    }
    return FALSE;
}

// Asks the same targets in the same order as RouteCmdMsg; a change to one route has to be made in
// both, or the answer would no longer match where commands go.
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
    // LoadFrame sets m_nIDHelp to the frame's resource id; it is 0 until then.
    WinHelp(m_nIDHelp, HELP_CONTEXT);
}

void CFrameWnd::OnHelpFinder() {
    WinHelp(0, HELP_FINDER);
}

// ---- control bars and docking ----

namespace {
struct SideInfo {
    UINT id;
    DWORD style;
};
// The order has a meaning: RecalcLayout gives top and bottom the full width first, and left and
// right the height between them. DockControlBar with id 0 tries the sides in the same order.
constexpr SideInfo kDockSides[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
                                   {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
                                   {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
                                   {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT}};
}  // namespace

// The host is made on the first call and reused after that. A widget that is neither a document
// window nor a main window is returned itself, and m_dockHost stays null.
QWidget* CFrameWnd::GetDockHost() {
    if (m_dockHost) return m_dockHost;
    // A document window holds the bars and its view in a host of its own, as a main window does.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(GetWidget())) {
        QWidget* old = sub->widget();
        // The old content is taken out first, so that it is free to become a child of the host.
        if (old) sub->setWidget(nullptr);
        m_dockHost = new DockHostWidget(this, nullptr);
        sub->setWidget(m_dockHost);
        m_dockHost->show();
        if (old) {
            m_clientWidget = old;
            old->setParent(m_dockHost);
            old->show();
        }
        return m_dockHost;
    }
    auto* mw = qobject_cast<QMainWindow*>(GetWidget());
    if (!mw) return GetWidget();
    // Taken out, not just replaced: setCentralWidget deletes the widget it displaces, and that
    // would be the view's. Its place inside the host comes from the next layout.
    QWidget* old = mw->takeCentralWidget();
    m_dockHost = new DockHostWidget(this, mw);
    mw->setCentralWidget(m_dockHost);
    m_dockHost->show();
    if (old) {
        m_clientWidget = old;
        old->setParent(m_dockHost);
        old->show();
    }
    return m_dockHost;
}

// The list does not own the bars, and a bar is entered once. Its order counts: of the bars that
// are not docked, an earlier one takes its strip further out.
void CFrameWnd::AddControlBar(CControlBar* pBar) {
    if (pBar && std::find(m_listControlBars.begin(), m_listControlBars.end(), pBar) == m_listControlBars.end())
        m_listControlBars.push_back(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
    m_listControlBars.erase(std::remove(m_listControlBars.begin(), m_listControlBars.end(), pBar),
                            m_listControlBars.end());
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const {
    for (CControlBar* bar : m_listControlBars)
        if (static_cast<UINT>(bar->GetDlgCtrlID()) == nID) return bar;
    return nullptr;
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
    GetDockHost();
    for (const SideInfo& side : kDockSides) {
        // Only the alignment bits are compared. A side that has its dock bar is skipped, so a
        // further call adds just the missing sides.
        if (!(dwDockStyle & side.style & CBRS_ALIGN_ANY) || GetControlBar(side.id)) continue;
        auto* dock = new CDockBar(FALSE);
        // Marks the dock bar as one that the frame's destructor destroys.
        dock->m_bAutoDelete = TRUE;
        if (!dock->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | side.style, side.id)) {
            delete dock;
            continue;
        }
    }
    RecalcLayout();
}

// A floating bar is recognized by the address of the dock bar inside its floating frame; a bar
// docked at a side or nowhere gives null. pBar must not be null.
CMiniDockFrameWnd* CFrameWnd::MiniFrameOf(CControlBar* pBar) const {
    for (const auto& mf : m_miniFrames)
        if (pBar->m_pDockBar == &mf->m_wndDockBar) return mf.get();
    return nullptr;
}

void CFrameWnd::DropEmptyMiniFrames() {
    for (auto it = m_miniFrames.begin(); it != m_miniFrames.end();) {
        if ((*it)->m_wndDockBar.GetDockedCount() == 0) {
            // Moved out of the list before it is destroyed, at the end of this block, so the list
            // never holds a frame that is half gone.
            std::unique_ptr<CMiniDockFrameWnd> gone = std::move(*it);
            it = m_miniFrames.erase(it);
            if (QWidget* w = gone->GetWidget()) w->hide();
        } else {
            ++it;
        }
    }
}

// With id 0 a side must be allowed by the bar and have a dock bar. A bar allowed at top and left,
// in a frame with only a left dock bar, passes over the top and docks left. A given id is not
// checked against the bar's styles. If no dock bar is found, the bar stays where it is.
void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
    CDockBar* dock = nullptr;
    for (const SideInfo& side : kDockSides) {
        if (nDockBarID != 0 && nDockBarID != side.id) continue;
        if (nDockBarID == 0 && !(pBar->m_dwDockStyle & side.style & CBRS_ALIGN_ANY)) continue;
        dock = dynamic_cast<CDockBar*>(GetControlBar(side.id));
        if (dock) break;
    }
    if (dock) DockControlBar(pBar, dock, lpRect);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
    if (!pBar || !pDockBar) return;
    pDockBar->DockControlBar(pBar, lpRect);
    // Must follow the docking: a floating frame that held only this bar counts as empty only once
    // the bar has moved.
    DropEmptyMiniFrames();
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
    if (!pBar) return;
    // A bar that already floats keeps its frame and is just moved.
    CMiniDockFrameWnd* mf = MiniFrameOf(pBar);
    if (!mf) {
        auto made = std::make_unique<CMiniDockFrameWnd>();
        if (!made->Create(this, dwStyle)) return;
        mf = made.get();
        m_miniFrames.push_back(std::move(made));
        // The bar goes in before empty frames are dropped; the new frame is already in the list
        // and would otherwise be dropped itself.
        mf->m_wndDockBar.DockControlBar(pBar, nullptr);
        DropEmptyMiniFrames();
    }
    // The layout comes before the size is read, since the move below keeps the width and height
    // found here.
    mf->RecalcLayout();
    CRect rc;
    mf->GetWindowRect(&rc);
    mf->MoveWindow(point.x, point.y, rc.Width(), rc.Height(), TRUE);
    if (pBar->IsVisible()) mf->ShowWindow(SW_SHOWNA);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
    if (!pBar) return;
    // A delayed change waits in the bar until the next layout, so several changes in one message
    // cost one layout.
    if (bDelay) {
        pBar->DelayShow(bShow);
        DelayRecalcLayout();
    } else {
        pBar->ShowBar(bShow);
        if (CMiniDockFrameWnd* mf = MiniFrameOf(pBar)) mf->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
        RecalcLayout();
    }
}

void CFrameWnd::OnViewToolBar() { OnBarCheck(ID_VIEW_TOOLBAR); }
void CFrameWnd::OnViewStatusBar() { OnBarCheck(ID_VIEW_STATUS_BAR); }

BOOL CFrameWnd::OnBarCheck(UINT nID) {
    CControlBar* bar = GetControlBar(nID);
    if (!bar) return FALSE;
    ShowControlBar(bar, !bar->IsVisible(), FALSE);
    return TRUE;
}

// The bar's control id is the command id, so one handler serves both items. Without such a bar the
// item is disabled and unchecked.
void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    pCmdUI->Enable(bar != nullptr);
    pCmdUI->SetCheck(bar && bar->IsVisible());
}

CStatusBar* CFrameWnd::GetMessageBar() const {
    for (CControlBar* bar : m_listControlBars)
        if (auto* status = dynamic_cast<CStatusBar*>(bar)) return status;
    return nullptr;
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText) {
    if (CStatusBar* bar = GetMessageBar(); bar && bar->GetCount() > 0) bar->SetPaneText(0, lpszText);
}

// "Opens a file\nOpen" shows "Opens a file": Find gives 12. Id 0 or a missing string leaves the
// text empty, which clears the pane.
void CFrameWnd::SetMessageText(UINT nID) {
    CString text;
    if (nID && vx::win::LoadStringResource(nID, text)) {
        int nl = text.Find('\n');
        if (nl >= 0) text = text.Left(nl);
    }
    SetMessageText(text);
}

// Each bar cuts its strip off rest, and the client gets what remains. In a host of 800 by 600, a
// status bar 20 high takes 580 to 600, a top dock bar 30 high takes 0 to 30, and a left one 40
// wide spans 30 to 580. With nothing else docked the client gets 760 by 550.
void CFrameWnd::RecalcLayout(BOOL) {
    // Placing a widget can lead back here, so a nested call returns at once.
    if (m_bInRecalcLayout || !m_dockHost) return;
    m_bInRecalcLayout = TRUE;
    CRect rest(0, 0, m_dockHost->width(), m_dockHost->height());
    // Bars that are not docked and not dock bars (a status bar) take their side first.
    for (CControlBar* bar : std::vector<CControlBar*>(m_listControlBars)) {
        // Docked bars are left to their dock bar, and bars outside the host take no room in it.
        if (dynamic_cast<CDockBar*>(bar) || bar->m_pDockBar || !bar->GetBarWidget() ||
            bar->GetBarWidget()->parentWidget() != m_dockHost)
            continue;
        // Applied before the visibility test, because a waiting show or hide decides its result.
        bar->ApplyDelayedShow();
        if (!bar->IsVisible()) continue;
        const DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
        // A bar without an alignment is treated as horizontal and ends up at the top.
        const bool horz = (align & CBRS_ORIENT_HORZ) != 0 || align == 0;
        CSize size = bar->CalcFixedLayout(TRUE, horz);
        CRect rc;
        if (align & CBRS_ALIGN_BOTTOM) {
            rc = CRect(rest.left, rest.bottom - size.cy, rest.right, rest.bottom);
            rest.bottom = rc.top;
        } else if (align & CBRS_ALIGN_LEFT) {
            rc = CRect(rest.left, rest.top, rest.left + size.cx, rest.bottom);
            rest.left = rc.right;
        } else if (align & CBRS_ALIGN_RIGHT) {
            rc = CRect(rest.right - size.cx, rest.top, rest.right, rest.bottom);
            rest.right = rc.left;
        } else {
            rc = CRect(rest.left, rest.top, rest.right, rest.top + size.cy);
            rest.top = rc.bottom;
        }
        bar->SetBarRect(rc);
    }
    for (const SideInfo& side : kDockSides) {
        auto* dock = dynamic_cast<CDockBar*>(GetControlBar(side.id));
        if (!dock) continue;
        const bool horz = (side.style & CBRS_ORIENT_HORZ) != 0;
        // The dock bar first spans its side, so that its bars can measure it.
        CRect now = dock->GetBarRect();
        if (horz) dock->SetBarRect(CRect(rest.left, now.top, rest.right, now.bottom), FALSE);
        else dock->SetBarRect(CRect(now.left, rest.top, now.right, rest.bottom), FALSE);
        CSize size = dock->CalcFixedLayout(TRUE, horz);
        CRect rc;
        switch (side.id) {
        case AFX_IDW_DOCKBAR_TOP: rc = CRect(rest.left, rest.top, rest.right, rest.top + size.cy); rest.top = rc.bottom; break;
        case AFX_IDW_DOCKBAR_BOTTOM: rc = CRect(rest.left, rest.bottom - size.cy, rest.right, rest.bottom); rest.bottom = rc.top; break;
        case AFX_IDW_DOCKBAR_LEFT: rc = CRect(rest.left, rest.top, rest.left + size.cx, rest.bottom); rest.left = rc.right; break;
        default: rc = CRect(rest.right - size.cx, rest.top, rest.right, rest.bottom); rest.right = rc.left; break;
        }
        dock->SetBarRect(rc);
    }
    // The client is placed only while it is still in the host. Bars wider than the host make the
    // rest negative: 120 of bars in a width of 100 gives -20, which is raised to 0.
    if (m_clientWidget && m_clientWidget->parentWidget() == m_dockHost)
        m_clientWidget->setGeometry(rest.left, rest.top, std::max<int>(0, rest.right - rest.left),
                                    std::max<int>(0, rest.bottom - rest.top));
    // Any full layout also settles a queued one, whose posted call then finds the flag cleared and
    // does nothing.
    m_bLayoutPending = FALSE;
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::OnIdleUpdateCmdUI() {
    // Walks a copy, since update handlers may add or remove bars. Hidden bars are passed over.
    for (CControlBar* bar : std::vector<CControlBar*>(m_listControlBars))
        if (bar->GetWidget() && bar->IsVisible()) bar->OnUpdateCmdUI(this, TRUE);
}

// Requests merge until the next layout; RecalcLayout clears the flag, not the posted call.
void CFrameWnd::DelayRecalcLayout(BOOL) {
    if (m_bLayoutPending) return;
    m_bLayoutPending = TRUE;
    std::weak_ptr<bool> alive = m_alive;
    vx::win::PostToProgram(QCoreApplication::instance(), [this, alive] {
        if (auto a = alive.lock(); a && *a && m_bLayoutPending) vx::win::RunHandlerGuarded([this] { RecalcLayout(); });
    });
}

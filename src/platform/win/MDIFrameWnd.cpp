/*
 * Runs the main window of an MDI application: its client holds the child frames, and menu bar,
 * caption, commands and accelerators follow whichever child is active. A change of sub-window in
 * the Qt area refreshes the menu bar and asks for a new caption; requests to the children go to
 * the client as messages. Commands and accelerators are offered to the active child first, then to
 * the frame. The window menu's numbered list and the commands it sends both count through
 * ListedChildren, so a number means the same window in both. Closing the application's main window
 * asks about all open documents before it closes one.
 */
#include "platform/win/MDIFrameWnd.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>
#include <vector>

#include "platform/win/ControlBar.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DocTemplate.h"
#include "platform/win/Document.h"
#include "platform/win/MDIChildWnd.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "platform/win/WinApp.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
    ON_COMMAND_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;
CMDIFrameWnd::~CMDIFrameWnd() = default;

// The client must exist before its area can be connected. The handler holds only a weak reference
// to m_alive and touches the frame only while that flag lives and is true, so a late signal from
// the area does nothing.
BOOL CMDIFrameWnd::OnCreateClient(CCreateContext*) {
    if (!m_wndMDIClient.CreateClient(this)) return FALSE;
    PlaceClient(&m_wndMDIClient);
    QObject::connect(m_wndMDIClient.Area(), &QMdiArea::subWindowActivated, m_wndMDIClient.Area(),
                     [this, alive = std::weak_ptr<bool>(m_alive)](QMdiSubWindow*) {
                         if (auto a = alive.lock(); a && *a) vx::win::RunSignalHandler([this] {
                             UpdateMenuBar();
                             DelayUpdateFrameTitle();
                         });
                     });
    return TRUE;
}

// A child being destroyed passes itself as pGoing, since it may still count as active: its shared
// menu is then passed over for the frame's default one. pGoing is only compared, never
// dereferenced. SetMenu runs only on a real change.
void CMDIFrameWnd::UpdateMenuBar(CMDIChildWnd* pGoing) {
    CMDIChildWnd* child = MDIGetActive();
    if (child == pGoing) child = nullptr;
    CMenu* menu = child && child->m_pMenuShared ? child->m_pMenuShared : m_menuDefault.get();
    if (menu != GetMenu()) SetMenu(menu);
}

void CMDIFrameWnd::OnIdleUpdateCmdUI() {
    CFrameWnd::OnIdleUpdateCmdUI();
    CMDIChildWnd* child = MDIGetActive();
    if (!child) return;
    // Walks a copy of the child's bar list, so an update handler that adds or removes a bar does
    // not upset the loop. The bars get this frame as their target, not the child.
    for (CControlBar* bar : std::vector<CControlBar*>(child->m_listControlBars))
        if (bar->GetWidget() && bar->IsVisible()) bar->OnUpdateCmdUI(this, TRUE);
}

// With the frame title "App" and a child captioned "Plan", a maximised child gives "App - [Plan]"
// whatever bAddToTitle says. A child that is not maximised adds its document's title without
// brackets, and only when bAddToTitle is set.
void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    BOOL maximized = FALSE;
    CMDIChildWnd* child = MDIGetActive(&maximized);
    CString title = m_strTitle;
    if (child && maximized) {
        // The caption a maximised window's title bar would show, in brackets.
        const CString caption = child->GetWindowText();
        if (!caption.IsEmpty()) title += " - [" + caption + "]";
    } else if (child && bAddToTitle) {
        CDocument* doc = child->GetActiveDocument();
        if (doc && !doc->GetTitle().IsEmpty()) title += " - " + doc->GetTitle();
    }
    if (title != GetWindowText()) SetWindowText(title);
}

// Creation order keeps a window's number steady while the user switches between windows;
// activation order would renumber them. Hidden sub-windows take no number.
std::vector<CMDIChildWnd*> CMDIFrameWnd::ListedChildren() const {
    std::vector<CMDIChildWnd*> children;
    QMdiArea* area = m_wndMDIClient.Area();
    if (!area) return children;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
        if (auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(sub)); child && !sub->isHidden())
            children.push_back(child);
    return children;
}

void CMDIFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
    if (!pPopupMenu || bSysMenu) return;
    bool windowMenu = false;
    // The window menu is known by its contents: one item with an id in the window command range is
    // enough, wherever the popup sits in the menu bar.
    for (UINT i = 0; i < pPopupMenu->GetMenuItemCount() && !windowMenu; ++i) {
        const UINT id = pPopupMenu->GetMenuItemID(static_cast<int>(i));
        windowMenu = id >= ID_WINDOW_NEW && id <= ID_WINDOW_LAST;
    }
    if (!windowMenu) return;
    // The list of the last opening goes, with the separator before it.
    UINT count = pPopupMenu->GetMenuItemCount();
    bool hadList = false;
    // List entries sit at the end of the menu, so removal runs backwards and stops at the first
    // item with another id.
    while (count > 0) {
        const UINT id = pPopupMenu->GetMenuItemID(static_cast<int>(count - 1));
        if (id < ID_FIRST_MDICHILD || id > ID_LAST_MDICHILD) break;
        pPopupMenu->RemoveMenu(--count, MF_BYPOSITION);
        hadList = true;
    }
    // The separator goes only when a list was found before it; otherwise the menu's own last
    // separator would be lost.
    if (hadList && count > 0 && pPopupMenu->GetMenuItemID(static_cast<int>(count - 1)) == 0)
        pPopupMenu->RemoveMenu(--count, MF_BYPOSITION);
    const std::vector<CMDIChildWnd*> children = ListedChildren();
    if (children.empty()) return;
    const CMDIChildWnd* active = MDIGetActive();
    const std::size_t listed = std::min<std::size_t>(children.size(), ID_LAST_MDICHILD - ID_FIRST_MDICHILD + 1);
    pPopupMenu->AppendMenu(MF_SEPARATOR);
    for (std::size_t i = 0; i < listed; ++i) {
        CString text;
        // Only 1 to 9 get a mnemonic: the tenth window reads "10 name", as "&10" would claim the
        // key 1 a second time.
        if (i < 9) text.Format("&%d %s", static_cast<int>(i + 1), children[i]->GetWindowText().GetString());
        else text.Format("%d %s", static_cast<int>(i + 1), children[i]->GetWindowText().GetString());
        pPopupMenu->AppendMenu(MF_STRING | (children[i] == active ? MF_CHECKED : 0),
                               ID_FIRST_MDICHILD + static_cast<UINT>(i), text);
    }
}

// The children go first, while frame and client still exist, because each child's DestroyWindow
// calls back into this frame for menu bar and caption. The loop runs over a copied list, as each
// child also leaves the area.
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

// The client casts the pointer back to CMDIChildWnd without a check, so pass a child frame or
// null; null activates nothing. MDIMaximize and MDIRestore have the same rule.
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
    if (nID >= ID_FIRST_MDICHILD && nID <= ID_LAST_MDICHILD) {
        // The window menu's document list (note 2).
        if (nCode != CN_COMMAND) return FALSE;
        const std::vector<CMDIChildWnd*> children = ListedChildren();
        const std::size_t i = nID - ID_FIRST_MDICHILD;
        // A number past the end, as when a window has closed since the menu was filled, counts as
        // handled and does nothing.
        if (i >= children.size()) return TRUE;
        CMDIChildWnd* child = children[i];
        if (child->IsIconic()) child->MDIRestore();
        child->MDIActivate();
        return TRUE;
    }
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(nID, nCode, pExtra)) return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra);
}

// Must agree with OnCmdMsg: the document list ids have no message map entry, so they are claimed
// here by range.
BOOL CMDIFrameWnd::HasCommandHandler(UINT nID) const {
    if (nID >= ID_FIRST_MDICHILD && nID <= ID_LAST_MDICHILD) return TRUE;
    if (CMDIChildWnd* child = MDIGetActive(); child && child->HasCommandHandler(nID)) return TRUE;
    return CFrameWnd::HasCommandHandler(nID);
}

BOOL CMDIFrameWnd::TranslateAccelerator(UINT nChar, bool shift, bool ctrl, bool alt) {
    if (CMDIChildWnd* child = MDIGetActive())
        if (const UINT command = child->FindAccelerator(nChar, shift, ctrl, alt)) {
            // The child's key table only finds the command; it is sent to this frame. The 1 in the
            // high word marks a command that came from an accelerator.
            SendMessage(WM_COMMAND, MAKEWPARAM(command, 1), 0);
            return TRUE;
        }
    if (CFrameWnd::TranslateAccelerator(nChar, shift, ctrl, alt)) return TRUE;
    // Ctrl+F4 is tried last, so a key table of the child or the frame can give it another meaning.
    if (nChar == VK_F4 && ctrl && !shift && !alt)
        if (CMDIChildWnd* child = MDIGetActive()) {
            child->SendMessage(WM_CLOSE);
            return TRUE;
        }
    return FALSE;
}

namespace {
// The documents shown in the frame's document windows, each once, in window order.
std::vector<CDocument*> OpenDocumentsOf(QMdiArea* area) {
    std::vector<CDocument*> docs;
    if (!area) return docs;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(sub));
        CDocument* doc = child ? child->GetActiveDocument() : nullptr;
        // A document with two windows is listed once, so the user is asked about it once.
        if (doc && std::find(docs.begin(), docs.end(), doc) == docs.end()) docs.push_back(doc);
    }
    return docs;
}
}  // namespace

void CMDIFrameWnd::OnClose() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // All questions come before the first close: when the third document's prompt is
        // cancelled, the first two are still open.
        for (CDocument* doc : OpenDocumentsOf(m_wndMDIClient.Area()))
            if (!doc->SaveModified()) return;
        // Each close may change the others' windows: the list is taken again each time.
        std::vector<CDocument*> closed;
        for (;;) {
            std::vector<CDocument*> open = OpenDocumentsOf(m_wndMDIClient.Area());
            auto next = std::find_if(open.begin(), open.end(), [&](CDocument* d) {
                return std::find(closed.begin(), closed.end(), d) == closed.end();
            });
            if (next == open.end()) break;
            // Noted before the call, so a document that stays open is not tried again and the loop
            // ends. Afterwards the pointer serves only for comparison, as the document may be
            // gone.
            closed.push_back(*next);
            (*next)->OnCloseDocument();
        }
    }
    CFrameWnd::OnClose();
}

void CMDIFrameWnd::OnWindowNew() {
    CMDIChildWnd* active = MDIGetActive();
    CDocument* doc = active ? active->GetActiveDocument() : nullptr;
    CDocTemplate* tmpl = doc ? doc->GetDocTemplate() : nullptr;
    if (!tmpl) return;
    if (CFrameWnd* frame = tmpl->CreateNewFrame(doc, active)) tmpl->InitialUpdateFrame(frame, doc);
}

void CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
    QMdiArea* area = m_wndMDIClient.Area();
    if (!area) return;
    const QSize client = area->viewport()->size();
    QList<QMdiSubWindow*> shown;
    // Arrange takes only the minimised windows, cascade and tile only the others. Stacking order
    // runs from the bottom window to the top one, so cascading keeps the top window in front.
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible() && (nID == ID_WINDOW_ARRANGE) == sub->isMinimized()) shown.append(sub);
    if (shown.isEmpty()) return;
    const int n = static_cast<int>(shown.size());
    switch (nID) {
    case ID_WINDOW_CASCADE: {
        // Each window a title bar lower and to the right of the one below it, all of one size.
        const int step = area->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, shown.first()) + 4;
        // With a client 1000 wide, a step of 30 and 4 windows, each is 1000 - 90 = 910 wide. With
        // 20 windows 430 would be left, so the lower limit of half the client, 500, applies.
        const QSize size(std::max(client.width() - step * (n - 1), client.width() / 2),
                         std::max(client.height() - step * (n - 1), client.height() / 2));
        for (int i = 0; i < n; ++i) {
            shown[i]->showNormal();
            shown[i]->setGeometry(QRect(QPoint(i * step, i * step), size));
            shown[i]->raise();
        }
        break;
    }
    case ID_WINDOW_TILE_HORZ: {
        // Side by side in rows: as many columns as the square root, the last row wider.
        int columns = 1;
        while (columns * columns < n) ++columns;
        // Five windows: columns stops at 3, since 2 * 2 < 5, and rows is (5 + 2) / 3 = 2. The last
        // row holds 5 - 3 = 2 windows, each half the client wide.
        const int rows = (n + columns - 1) / columns;
        for (int i = 0; i < n; ++i) {
            const int row = i / columns;
            const int inRow = row == rows - 1 ? n - row * columns : columns;
            const int column = i % columns;
            // Both edges come from the same division, so neighbours meet without a gap: 1000
            // pixels in three columns give 0 to 333, 333 to 666 and 666 to 1000.
            const int x0 = client.width() * column / inRow, x1 = client.width() * (column + 1) / inRow;
            const int y0 = client.height() * row / rows, y1 = client.height() * (row + 1) / rows;
            shown[i]->showNormal();
            shown[i]->setGeometry(QRect(x0, y0, x1 - x0, y1 - y0));
        }
        break;
    }
    case ID_WINDOW_ARRANGE: {
        // The minimised windows in a row along the bottom of the client, left to right.
        int x = 0;
        // Each window starts where the one before it ends, by its own width; the row does not wrap
        // at the client's right edge.
        for (QMdiSubWindow* sub : shown) {
            sub->move(x, client.height() - sub->height());
            x += sub->width();
        }
        break;
    }
    default: break;
    }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

#include "app/QxTemplateBox.h"

#include <QTabBar>

#include "app/QxDataType.h"
#include "app/QxWinApp.h"
#include "app/RenameModuleDlg.h"
#include "platform/win/Font.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/Menu.h"
#include "platform/win/Resources.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "res/TemplateIconResources.h"

IMPLEMENT_DYNAMIC(CQxTemplateBox, CQxBar)

BEGIN_MESSAGE_MAP(CQxTemplateBox, CQxBar)
    ON_NOTIFY(TCN_SELCHANGE, CQxTemplateBox::kTabControlId, OnSelChange)
    ON_COMMAND(vxres::ID_RENAME_MODULE, OnRenameModule)
END_MESSAGE_MAP()

namespace {
// Position of the settings popup in the main window's menu bar, and the bar's count with it.
constexpr UINT kSettingsPosition = 1;
constexpr UINT kMenuCountWithSettings = 5;
}  // namespace

CQxTemplateBox::CQxTemplateBox() = default;

CQxTemplateBox::~CQxTemplateBox() {
    if (m_bInstalled) Uninstall();
}

// Leaves the port to a bar that took it over since.
void CQxTemplateBox::Uninstall() {
    m_bInstalled = false;
    CQxWinApp* app = GetTheApp();
    if (app && app->GetModuleTabs() == this) app->SetModuleTabs(nullptr);
}

BOOL CQxTemplateBox::DestroyWindow() {
    if (m_bInstalled) Uninstall();
    return CQxBar::DestroyWindow();
}

BOOL CQxTemplateBox::Create(CWnd* pParentWnd, UINT nID, LPCTSTR lpszCaption, int cx, int cy, DWORD dwStyle) {
    vxres::InstallResources();
    // Every module pane's pictures, before the panes build their image lists.
    vxres::InstallTemplateIcons();
    if (!CQxBar::Create(pParentWnd, nID, lpszCaption, cx, cy, dwStyle)) return FALSE;
    auto fail = [this] {
        DestroyWindow();
        return FALSE;
    };
    // 1. The tab control, tabs at the bottom.
    if (!m_TabCtrl.Create(WS_CHILD | WS_VISIBLE | TCS_BOTTOM, CRect(), this, kTabControlId)) return fail();
    // 2. The module icons.
    CQxWinApp* app = GetTheApp();
    const int count = app ? app->GetDataTypeCount() : 0;
    m_ImageList.DeleteImageList();
    m_ImageList.Create(16, 16, ILC_MASK, count, count);
    for (int i = 0; i < count; ++i) m_ImageList.Add(vx::win::LoadIconResource(app->GetDataTypeAt(i)->m_nMenuId));
    m_TabCtrl.SetImageList(&m_ImageList);
    // 3. One pane and one tab per module.
    for (int i = 0; i < count; ++i) {
        CQxDataType* p = app->GetDataTypeAt(i);
        if (!p->CreatePane(this)) return fail();
        AddModuleTab(p);
    }
    // 4. The default GUI font; closely padded labels, so that the five tabs fit
    //    the bar's default width (invariant 6).
    m_TabCtrl.SetFont(CFont::GetDefaultGuiFont());
    if (auto* tabs = qobject_cast<QTabBar*>(m_TabCtrl.GetWidget()))
        tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    m_nSelected = 0;
    m_pCurrentPane = count > 0 ? app->GetDataTypeAt(0)->m_pPane : nullptr;
    if (app) {
        app->SetModuleTabs(this);
        m_bInstalled = true;
    }
    Layout();
    return TRUE;
}

void CQxTemplateBox::AddModuleTab(CQxDataType* pDataType) {
    if (!pDataType) return;
    m_pCurrentPane = pDataType->m_pPane;
    const int index = m_TabCtrl.GetItemCount();
    // The label alone (invariant 6): with the icons five tabs need half as much again as the bar's width.
    m_TabCtrl.InsertItem(index, pDataType->m_strTabLabel, -1);
    if (index > 0 && m_pCurrentPane) {
        m_pCurrentPane->EnableWindow(FALSE);
        m_pCurrentPane->ShowWindow(SW_HIDE);
    }
    Layout();
}

void CQxTemplateBox::SelectModule(int nIndex) {
    CQxWinApp* app = GetTheApp();
    if (!app) return;
    const int count = app->GetDataTypeCount();
    // 1. Every other module's pane hidden and disabled.
    for (int i = 0; i < count; ++i) {
        if (i == nIndex) continue;
        CWnd* pane = app->GetDataTypeAt(i)->m_pPane;
        if (!pane) continue;
        if (pane->IsWindowVisible()) pane->ShowWindow(SW_HIDE);
        if (pane->IsWindowEnabled()) pane->EnableWindow(FALSE);
    }
    // 2, 3. The selected tab and its pane.
    m_nSelected = nIndex;
    m_TabCtrl.SetCurSel(nIndex);
    if (nIndex < 0 || nIndex >= count) return;
    CQxDataType* current = app->GetDataTypeAt(nIndex);
    m_pCurrentPane = current->m_pPane;
    if (m_pCurrentPane) {
        if (!m_pCurrentPane->IsWindowVisible()) m_pCurrentPane->ShowWindow(SW_SHOW);
        if (!m_pCurrentPane->IsWindowEnabled()) m_pCurrentPane->EnableWindow(TRUE);
    }
    // 4, 5. The settings popup of the module in the main menu bar (invariant 3).
    CWnd* main = app->m_pMainWnd ? app->m_pMainWnd : m_pDockSite;
    CMenu* menu = main ? main->GetMenu() : nullptr;
    if (!menu) return;
    if (menu->GetMenuItemCount() == kMenuCountWithSettings) menu->RemoveMenu(kSettingsPosition, MF_BYPOSITION);
    auto* mdi = dynamic_cast<CMDIFrameWnd*>(main);
    if (!mdi || !mdi->MDIGetActive()) {
        if (std::unique_ptr<CMenu> settings = current->GetSettingsMenu())
            menu->InsertMenu(kSettingsPosition, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(settings.get()),
                             "设置(&S)");
    }
    main->DrawMenuBar();
}

void CQxTemplateBox::OnSelChange(NMHDR*, LRESULT* pResult) {
    SelectModule(m_TabCtrl.GetCurSel());
    *pResult = 0;
}

void CQxTemplateBox::OnWindowPosChanged() {
    CQxBar::OnWindowPosChanged();
    Layout();
}

void CQxTemplateBox::Layout() {
    if (!m_TabCtrl.GetSafeHwnd()) return;
    const CRect window = GetBarRect();
    const int cx = window.Width(), cy = window.Height();
    // The layout table: the tab control's frame and the panes, by the bar's place.
    if (IsFloating()) {
        m_rcTabArea = CRect(CPoint(5, 5), CSize(cx - 10, cy - 7));
        m_rcPane = CRect(CPoint(8, 8), CSize(cx - 16, cy - 34));
    } else if (IsHorzDocked()) {
        m_rcTabArea = CRect(CPoint(17, 5), CSize(cx - 25, cy - 17));
        m_rcPane = CRect(CPoint(20, 8), CSize(cx - 31, cy - 44));
    } else {
        m_rcTabArea = CRect(CPoint(5, 20), CSize(cx - 17, cy - 31));
        m_rcPane = CRect(CPoint(8, 23), CSize(cx - 23, cy - 58));
    }
    // The tabs in the bottom strip of the tab control's frame (invariant 2).
    int tabHeight = 24;
    if (auto* bar = qobject_cast<QTabBar*>(m_TabCtrl.GetWidget())) tabHeight = std::max(tabHeight, bar->sizeHint().height());
    const int tabTop = std::max<int>(m_rcTabArea.top, m_rcTabArea.bottom - tabHeight);
    m_TabCtrl.MoveWindow(m_rcTabArea.left, tabTop, std::max<int>(0, m_rcTabArea.Width()),
                         std::max<int>(0, m_rcTabArea.bottom - tabTop), TRUE);
    CQxWinApp* app = GetTheApp();
    const int count = app ? app->GetDataTypeCount() : 0;
    for (int i = 0; i < count; ++i)
        if (CWnd* pane = app->GetDataTypeAt(i)->m_pPane; pane && pane->GetParent() == this)
            pane->MoveWindow(m_rcPane.left, m_rcPane.top, std::max<int>(0, m_rcPane.Width()),
                             std::max<int>(0, m_rcPane.Height()), TRUE);
}

void CQxTemplateBox::OnRenameModule() {
    CQxWinApp* app = GetTheApp();
    CQxDataType* current = app ? app->GetCurrentDataType() : nullptr;
    if (!current) return;
    CRenameModuleDlg dlg(current->m_strTabLabel);
    if (dlg.DoModal() != IDOK) return;
    current->m_strTabLabel = dlg.m_strLabel;
    CWnd* pane = current->m_pPane;
    if (pane) pane->ShowWindow(SW_HIDE);
    m_TabCtrl.SetItemText(m_TabCtrl.GetCurSel(), current->m_strTabLabel);
    if (pane) pane->ShowWindow(SW_SHOW);
    current->SaveTabLabel();
}

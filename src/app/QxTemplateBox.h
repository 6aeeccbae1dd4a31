#pragma once
// CQxTemplateBox: the module tab bar of the main frame. A sizing, dockable bar
// with one tab per registered module (tabs at the bottom, labelled with the
// module's tab label); the selected module shows its pane (a template list or the
// report catalogue tree) above the tabs and puts its settings popup into the
// main window's menu bar.
//
//  1. Tabs and panes are made once, at creation, in registration order; a
//     module that refuses its pane fails the bar's creation; a module that makes
//     none (the descriptor base) still gets its tab, so that tab n is always
//     module n of the registry. Afterwards panes
//     are only shown, hidden, enabled and disabled: exactly the selected
//     module's pane is shown and enabled.
//  2. Every pane gets the same rectangle, shown or not; the rectangles follow
//     the bar's place (floating, docked at the top or bottom, at the left or
//     right) as the layout table in Layout() gives them. The tab control's
//     rectangle is the frame of the tabs and the panes; its tabs are drawn in
//     the bottom strip of that rectangle, below the panes.
//  3. The main window's menu bar has four popups of its own; while a module
//     with a settings menu is selected and no document window is active its
//     settings popup "设置(&S)" stands at position 1 (five popups). Selecting a
//     module removes the earlier settings popup first.
//  4. The bar answers the application's questions about the module tabs
//     (IModuleTabs) from its creation to its destruction.
//  5. Renaming the current module (command 43122) accepts any text, the
//     empty one included, and stores it as the module's tab label.
//  6. The five tabs are seen and reached without scrolling at the bar's
//     default width (250 pixels docked at a side): their labels are closely
//     padded and drawn without the module icons, which the bar still keeps in
//     its image list (icon and label of all five need about 370 pixels).

#include "app/ModuleTabsPort.h"
#include "platform/win/ImageList.h"
#include "platform/win/TabCtrl.h"
#include "ui/QxBar.h"

class CQxDataType;

class CQxTemplateBox : public CQxBar, public IModuleTabs {
    DECLARE_DYNAMIC(CQxTemplateBox)
public:
    static constexpr UINT kTabControlId = 1300;

    CQxTemplateBox();
    ~CQxTemplateBox() override;

    // The bar, then its tabs, icons and module panes (invariant 1).
    BOOL Create(CWnd* pParentWnd, UINT nID, LPCTSTR lpszCaption, int cx, int cy,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP) override;
    // Makes the tab at the index current (0 <= index < number of modules).
    void SelectModule(int nIndex);
    // Appends a tab for a module (its pane, when it has one, hidden after the first tab).
    void AddModuleTab(CQxDataType* pDataType);
    // The tab control's rectangle for the bar's current place and window size (invariant 2).
    CRect TabAreaRect() const { return m_rcTabArea; }
    CRect PaneRect() const { return m_rcPane; }

    CTabCtrl m_TabCtrl;
    CImageList m_ImageList;  // the module icons
    int m_nSelected = 0;
    CWnd* m_pCurrentPane = nullptr;

    // IModuleTabs.
    int GetSelectedModuleTab() const override { return m_TabCtrl.GetSafeHwnd() ? m_TabCtrl.GetCurSel() : -1; }
    int GetModuleTabCount() const override { return m_TabCtrl.GetSafeHwnd() ? m_TabCtrl.GetItemCount() : 0; }
    void SelectModuleTab(int index) override { SelectModule(index); }

    void OnWindowPosChanged() override;
    void OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRenameModule();
    BOOL DestroyWindow() override;

private:
    void Layout();
    CRect m_rcTabArea;
    CRect m_rcPane;
    void Uninstall();
    bool m_bInstalled = false;

    DECLARE_MESSAGE_MAP()
};

#pragma once
// CQxMainFrm: the program's one MDI frame window, with the menu bar, the main
// tool bar, the status bar and the module tab bar.
//
//  1. Creation makes, after the frame's client, the status bar (four panes:
//     prompts, operator, caps lock, num lock; control id 43121), the tool bar
//     (resource 128; control id 43120) and the module tab bar (control id
//     43101, docked at the left); any failure fails the frame's creation.
//  2. Every side's dock bar is a CQxDockBar (EnableDocking replaces the
//     framework's own).
//  3. The client tiles "<program less its extension>_MainFrm.bmp" when that
//     file exists (the CMdiClient member); otherwise it keeps its default look.
//  4. The title is "<product>(<edition>版)" — the same text as before the
//     log-in, "Vexlor财务软件(A4.6企业版)" — followed, once a year file is open,
//     by "：<entity>(<year file path>)" and, while a document window with a
//     title is active, by " - <document title>", or " - [<its caption>]"
//     while that window is maximised; nothing of a closed document stays.
//     Status pane 1 reads "操作：<number>,<name>" of the logged-in operator.
//  5. Closing stores in the parameter database the tab bar's size and dock
//     bar (1201, -1), the selected tab (1201, -2; an index outside the tabs
//     becomes 0) and every module's pane style, then closes as frames do.
//  6. Help ids 0x10000..0x1FFFF and 0x30000..0x5FFFF open a context pop-up,
//     every other id the help finder.
//  7. Commands the frame's routing does not take go on to the module tab bar
//     (its rename command).

#include "app/QxTemplateBox.h"
#include "platform/win/ImageList.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/StatusBar.h"
#include "platform/win/ToolBar.h"
#include "ui/MdiClient.h"

class CQxMainFrm : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CQxMainFrm)
public:
    static constexpr UINT kStatusBarId = 43121;
    static constexpr UINT kToolBarId = 43120;
    static constexpr UINT kTemplateBoxId = 43101;
    static constexpr LONG kLayoutGroup = 1201;

    CQxMainFrm();
    ~CQxMainFrm() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnCreateClient(CCreateContext* pContext) override;
    // The framework's docking, then the program's dock bar on every side asked for (invariant 2).
    virtual void EnableDocking(DWORD dwDockStyle);
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;
    void OnClose() override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    BOOL HasCommandHandler(UINT nID) const override;

    // The background picture file beside the program; empty when the program path is too short.
    static CString BackgroundFile();
    // The layout records of invariant 5 (without the frame's own close).
    void SaveLayout();

    CQxTemplateBox& GetTemplateBox() { return m_wndTemplateBox; }
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }
    CToolBar& GetToolBar() { return m_wndToolBar; }
    CMdiClient& GetMdiClientWnd() { return m_wndMdiClient; }
    BOOL IsClientSubclassed() const { return m_wndMdiClient.GetSafeHwnd() != nullptr; }

    // Commands.
    void OnOpenRequest();
    void OnViewToolBar();
    void OnViewStatusBar();
    void OnViewTemplateBox();
    void OnUpdateBarMenu(CCmdUI* pCmdUI);
    void OnChangeBackground();
    void OnAppExit();
    void OnHelpFinderCmd();
    void OnHelpCmd();
    void OnContextHelpCmd();

protected:
    CMdiClient m_wndMdiClient;
    CImageList m_ImageList;  // the tab bar's caption buttons
    CQxTemplateBox m_wndTemplateBox;
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

private:
    BOOL CreateStatusBar();
    BOOL CreateToolBar();
    BOOL CreateTemplateBox();
    // Takes the MDI client over (once) and shows the picture file.
    void ShowBackground(const CString& path);

    DECLARE_MESSAGE_MAP()
};

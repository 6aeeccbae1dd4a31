#pragma once
// CFormChildFrm: the frame of every table document (always maximised, from
// CQxChildFrm) with a tool bar and a status bar of its own. Its menu,
// accelerators and tool bar come from the resource of its document type,
// which the document template sets in m_nResourceID before the frame loads.
//
//  1. Creation fails when either bar cannot be made (a document type without
//     a tool bar resource gets no frame).
//  2. The bars carry the framework's standard ids (tool bar 59392, status bar
//     59393), so that the view menu's rebuilt bar items toggle these bars, not
//     the main frame's (43120, 43121).
//  3. Status pane 1 reads "操作：<number>,<name>" of the logged-in operator.
//  4. RebuildMenuBar turns the main window's menu bar (the document type's
//     shared menu while the frame is active) into 文件(&F), 编辑(&E), the
//     current module's 设置(&S), 查看(&V), 窗口(&W), 帮助(&H). The shared menu
//     keeps the result, so a bar already rebuilt (its first popup starts with
//     the log-in command 43100) is left as it is. The platform puts no system
//     item on the bar: positions count from its first popup.

#include "platform/win/StatusBar.h"
#include "platform/win/ToolBar.h"
#include "ui/QxChildFrm.h"

class CFormChildFrm : public CQxChildFrm {
    DECLARE_DYNCREATE(CFormChildFrm)
public:
    CFormChildFrm();
    ~CFormChildFrm() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    virtual void RebuildMenuBar();

    BOOL CreateStatusBar();
    BOOL CreateToolBar();
    void ShowOperator();

    CStatusBar& GetStatusBar() { return m_wndStatusBar; }
    CToolBar& GetToolBar() { return m_wndToolBar; }

    static constexpr UINT kToolBarId = 59392;
    static constexpr UINT kStatusBarId = 59393;

protected:
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
};

#pragma once
// CQxbbChildFrm: the frame of one open report: a status bar (the current
// cell, the size being dragged), the report toolbar (304), the format
// toolbar (411) with its face, size and zoom lists, the accelerators of 304
// and a dynamic splitter of up to two by two report views.
//
//  1. Creation fails (-1) when any bar cannot be made; nothing half-made
//     stays on screen.
//  2. The lists belong to the format bar and live as long as it does; hiding
//     and showing the bar (对话栏) keeps their content.

#include <memory>

#include "platform/win/ComboBox.h"
#include "platform/win/Font.h"
#include "platform/win/SplitterWnd.h"
#include "platform/win/StatusBar.h"
#include "platform/win/ToolBar.h"
#include "ui/QxChildFrm.h"

// The format toolbar with its three lists.
class CBbFormatBar : public CToolBar {
public:
    static constexpr UINT kBarId = 43306;
    static constexpr UINT kFaceList = 1070;
    static constexpr UINT kSizeList = 1071;
    static constexpr UINT kZoomList = 1072;

    ~CBbFormatBar() override;
    // Sets the buttons and makes the lists on their places.
    BOOL CreateLists();

    std::unique_ptr<CComboBox> m_pFaces;
    std::unique_ptr<CComboBox> m_pSizes;
    std::unique_ptr<CComboBox> m_pZooms;
    CFont m_font;        // the face list's
    CFont m_figureFont;  // the size and zoom lists': figures in a sans face, at the size the names get
};

class CQxbbChildFrm : public CQxChildFrm {
    DECLARE_DYNCREATE(CQxbbChildFrm)
public:
    CQxbbChildFrm();
    ~CQxbbChildFrm() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnCreateClient(CCreateContext* pContext) override;
    // A command of one of the frame's own bars that neither the view nor the
    // frame carries goes on to the application (new, open, about): the bars
    // send their clicks and ask their state here, not through the main frame.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    BOOL HasCommandHandler(UINT nID) const override;

    CSplitterWnd m_wndSplitter;
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    std::unique_ptr<CBbFormatBar> m_pFormatBar;

    void OnFormatBar();
    void OnUpdateFormatBar(CCmdUI* pCmdUI);

    // A progress text in the first pane of the active report frame's status
    // bar, drawn at once (the work that reports it holds the event loop); no
    // effect when the active document window is no report frame. The empty
    // text puts the pane back to the idle prompt.
    static void ShowProgress(const CString& text);

protected:
    BOOL IsBarCommand(UINT nID) const;
    BOOL CreateStatusBar();
    BOOL CreateReportBar();
    BOOL CreateFormatBar();

    DECLARE_MESSAGE_MAP()
};

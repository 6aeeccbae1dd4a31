#pragma once
// A status bar: a row of panes along the bottom of a frame, each with a command
// id, a style, a text width and a text. Pane texts are set by the program
// (SetPaneText) or by the ON_UPDATE_COMMAND_UI handlers of the frame's routing
// at idle time (indicator panes). The frame places the bar on its side before
// the dock bars and shows the command prompts (the fly-by help of tool bars)
// in pane 0.
//
// Invariants:
// 1. A separator pane (ID_SEPARATOR) starts empty and a quarter of the screen
//    wide; an indicator pane takes its text from the string resource of its id
//    and is as wide as that text.
// 2. The panes with SBPS_STRETCH share what is left of the bar's width after
//    the other panes; a stretch pane is never narrower than its own width.
// 3. A disabled pane (SBPS_DISABLED) keeps its text but shows none; updating a
//    pane through its handler enables or disables it, sets its text, or shows
//    it raised (a check) — a pane nobody updates stays as it is.

#include <vector>

#include "platform/win/ControlBar.h"

constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_INDICATOR_EXT = 0xE140, ID_INDICATOR_CAPS = 0xE141, ID_INDICATOR_NUM = 0xE142,
               ID_INDICATOR_SCRL = 0xE143;
constexpr UINT SBPS_NORMAL = 0x0000, SBPS_NOBORDERS = 0x0100, SBPS_POPOUT = 0x0200, SBPS_DISABLED = 0x04000000,
               SBPS_STRETCH = 0x08000000;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
// The prompt of pane 0 when no command is pointed at.
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;

    // Makes the bar on the frame's side given by the alignment in dwStyle (bottom by default).
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id (invariant 1).
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int nIndex) const;
    // The index of the pane with the id, -1 when there is none.
    int CommandToIndex(UINT nIDFind) const;
    // The pane's rectangle in the bar's client coordinates.
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    CString GetPaneText(int nIndex) const;
    void GetPaneText(int nIndex, CString& s) const { s = GetPaneText(nIndex); }
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    // The width of a text in the bar's font.
    int TextWidth(const CString& text) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    // A status bar is placed by the frame, never dragged.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;

private:
    struct Pane {
        UINT id = 0;
        UINT style = SBPS_NORMAL;
        int cxText = 0;
        CString text;
    };
    // The panes' rectangles for the current client width (invariant 2).
    std::vector<CRect> Layout() const;
    std::vector<Pane> m_panes;
};

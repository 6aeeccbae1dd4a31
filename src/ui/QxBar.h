#pragma once
// A dockable control bar whose docked thickness the user changes by dragging
// its sizing edge, with a two-line gripper and two caption buttons: one hides
// the bar, the other switches it between docked and floating.

#include <QPointer>

#include "platform/win/ControlBar.h"
#include "platform/win/ToolTipCtrl.h"
#include "ui/QxButton.h"

class CImageList;

constexpr UINT ID_QXBAR_HIDE = 43020, ID_QXBAR_MINIMIZE = 43021;

class CQxBar : public CControlBar {
    DECLARE_DYNAMIC(CQxBar)
public:
    CQxBar();
    ~CQxBar() override;

    // The caption-button images (13 x 13; 0 hide, 1 minimize at the left or right,
    // 2 minimize at the top or bottom); must come before Create. Not owned.
    CImageList* SetButtonImages(CImageList* pImageList);
    // Makes the bar window; all three sizes become (cx, cy).
    virtual BOOL Create(CWnd* pParentWnd, UINT nID, LPCTSTR lpszCaption, int cx, int cy,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP);
    virtual BOOL IsFloating() const;
    BOOL IsHorzDocked() const;
    BOOL IsVertDocked() const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) override;

    // ---- messages ----
    void OnWindowPosChanged() override;
    void OnNcCalcSize(CRect& rcClient) override;
    void OnNcPaint(CDC* pDC) override;
    UINT OnNcHitTest(CPoint point) override;
    BOOL OnSetCursor(UINT nHitTest) override;
    void OnNcLButtonDown(UINT nHitTest, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnCaptureChanged(CWnd* pWnd) override;
    void OnPaint() override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void OnHide();
    void OnMinimize();
    void OnUpdateCaptionButton(CCmdUI* pCmdUI);

    BOOL m_bInRecalcNC = FALSE;  // set while the bar asks for its own frame change
    BOOL m_bTracking = FALSE;    // the sizing edge is being dragged
    BOOL m_bGripper = TRUE;
    BOOL m_bButtons = TRUE;
    int m_cxEdge = 5;
    UINT m_nMenuID = 0;          // context menu resource, 0 none
    UINT m_nDockBarID = 0;       // control id of the bar's parent
    CSize m_szMin{32, 32};
    CSize m_szHorz{200, 200};
    CSize m_szVert{200, 200};
    CSize m_szFloat{200, 200};
    CRect m_rcEdge;              // the sizing edge, window coordinates (empty when floating)
    CRect m_rcTracker;
    CPoint m_ptOld;              // drag start: the centre of the edge
    CQxButton m_btnHide;
    CQxButton m_btnMin;
    CImageList* m_pImageList = nullptr;
    CToolTipCtrl m_ToolTip;

    // The tracker's place in the docking frame's window coordinates, as last drawn (empty: none shown).
    CRect TrackerShown() const;

protected:
    void StartTracking();
    void StopTracking(BOOL bAccept);
    // Inverts the tracker rectangle over the docking frame (drawn, then erased by the same call).
    void OnInvertTracker(const CRect& rect);
    HICON ButtonImage(int nImage) const;

private:
    QPointer<QWidget> m_trackerWidget;

    DECLARE_MESSAGE_MAP()
};

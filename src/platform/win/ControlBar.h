#pragma once
// A control bar: a window that docks on a side of its frame (in a dock bar) or
// floats in a small frame of its own. Unlike other windows it has a non-client
// area: the bar window is an outer frame widget, and the window object's own
// widget is the client inside it, so that children and client coordinates
// work as for any window. The non-client part (borders, sizing edges, hit
// testing, its painting) is computed and drawn by the virtual members below.

#include <memory>

#include <QPointer>

#include "platform/win/Wnd.h"

class CFrameWnd;
class CDockBar;
class CDockContext;
class CCmdUI;

// Bar styles.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000, CBRS_ALIGN_TOP = 0x2000, CBRS_ALIGN_RIGHT = 0x4000,
                CBRS_ALIGN_BOTTOM = 0x8000, CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100, CBRS_BORDER_TOP = 0x0200, CBRS_BORDER_RIGHT = 0x0400,
                CBRS_BORDER_BOTTOM = 0x0800, CBRS_BORDER_ANY = 0x0F00;
constexpr DWORD CBRS_TOOLTIPS = 0x0010, CBRS_FLYBY = 0x0020, CBRS_FLOAT_MULTI = 0x0040, CBRS_BORDER_3D = 0x0080,
                CBRS_HIDE_INPLACE = 0x0008, CBRS_SIZE_DYNAMIC = 0x0004, CBRS_SIZE_FIXED = 0x0002,
                CBRS_FLOATING = 0x0001, CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
constexpr DWORD CBRS_ALL = 0x0040FFFF;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT, CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM,
                CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT, CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// The dock bars of a frame, by side, and the one inside a floating frame.
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B, AFX_IDW_DOCKBAR_LEFT = 0xE81C, AFX_IDW_DOCKBAR_RIGHT = 0xE81D,
               AFX_IDW_DOCKBAR_BOTTOM = 0xE81E, AFX_IDW_DOCKBAR_FLOAT = 0xE81F;

// Layout modes of CalcDynamicLayout.
constexpr DWORD LM_STRETCH = 0x01, LM_HORZ = 0x02, LM_MRUWIDTH = 0x04, LM_HORZDOCK = 0x08, LM_VERTDOCK = 0x10,
                LM_LENGTHY = 0x20, LM_COMMIT = 0x40;

// Hit-test answers of the non-client area.
constexpr UINT HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTSIZE = 4;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    // ---- style and docking ----
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle);
    // Lets the bar dock on the sides of dwDockStyle (CBRS_ALIGN_ bits); makes its docking context.
    void EnableDocking(DWORD dwDockStyle);
    BOOL IsFloating() const;
    // The bar is (or will be, after a delayed show) visible.
    BOOL IsVisible() const;
    // The frame whose layout holds the bar (its dock site).
    CFrameWnd* GetDockingFrame() const { return m_pDockSite; }
    // A tool bar overlaps its neighbours in a dock bar by nothing.
    virtual BOOL IsToolBarKind() const { return FALSE; }

    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
    // Updates the bar's controls through the command routing of pTarget.
    // Without a handler only push buttons are greyed.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler);
    static BOOL GreyedWithoutHandler(const CWnd* pControl);
    // The inside of the bar after its borders (for the bar's own layout).
    void CalcInsideRect(CRect& rect, BOOL bHorz) const;

    // ---- the bar window (outer frame widget) ----
    // The bar window's rectangle in its parent's client coordinates.
    CRect GetBarRect() const;
    // Moves and sizes the bar window (parent client coordinates); the client follows.
    void SetBarRect(const CRect& rc, BOOL bRepaint = TRUE);
    // The bar window's rectangle on the screen.
    CRect GetBarScreenRect() const;
    // Shows or hides the bar window (not delayed).
    void ShowBar(BOOL bShow);
    // Makes the bar window a child of pParent's client (docking or floating).
    void SetBarParent(CWnd* pParent);
    // Recomputes the client rectangle for the current window size (a frame change).
    void RecalcNonClient();
    // The client rectangle inside the bar window, in window coordinates.
    CRect GetClientInWindow() const { return m_rcClientInWindow; }
    QWidget* GetBarWidget() const { return m_outer.data(); }

    // A show or hide that waits for the next layout.
    void DelayShow(BOOL bShow);
    // Applies a delayed show or hide.
    void ApplyDelayedShow();

    BOOL DestroyWindow() override;

    // ---- non-client messages (the bar window's own) ----
    // Proposed client rectangle in (window coordinates, origin 0, 0) in, client out.
    virtual void OnNcCalcSize(CRect& rcClient);
    // Non-client painting on the bar window; the client area is excluded.
    virtual void OnNcPaint(CDC* pDC);
    // A screen point over the bar window: HTCLIENT, HTSIZE, ...
    virtual UINT OnNcHitTest(CPoint point);
    virtual void OnNcLButtonDown(UINT nHitTest, CPoint point);
    // Sets the cursor for a hit-test answer; TRUE when it did.
    virtual BOOL OnSetCursor(UINT nHitTest);
    // After every move, size or change of parent of the bar window.
    virtual void OnWindowPosChanged();
    // Draws the borders of the bar style on the bar window; rc becomes what lies inside them.
    void DrawBorders(CDC* pDC, CRect& rc);

    // ---- client mouse: a docked (or floating) bar is dragged or toggled through its docking context ----
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnCaptureChanged(CWnd* pWnd) override;
    // The client's background is the button face (the bar windows' class brush).
    BOOL OnEraseBkgnd(CDC* pDC) override;
    // A notification of a control placed on the bar that the bar does not
    // handle goes on to the frame the bar belongs to, which routes it to its
    // active view as any command.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;
    CDockBar* m_pDockBar = nullptr;
    CDockContext* m_pDockContext = nullptr;
    BOOL m_bAutoDelete = FALSE;
    int m_cxLeftBorder = 0, m_cxRightBorder = 0, m_cyTopBorder = 0, m_cyBottomBorder = 0;

protected:
    // Makes the bar window (child of pParent) with its client widget.
    BOOL CreateBarWindow(CWnd* pParent, DWORD dwWindowStyle, UINT nID, LPCTSTR lpszCaption);

    enum { kStateNone = 0, kDelayShow = 1, kDelayHide = 2 };
    int m_nStateFlags = kStateNone;

private:
    friend class BarFrameWidget;
    QPointer<QWidget> m_outer;
    CRect m_rcClientInWindow;
    bool m_inNcCalc = false;
};

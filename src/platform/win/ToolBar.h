#pragma once
// A tool bar: a row of picture buttons (and separators) that send their command
// ids to the frame. Its buttons come from a tool bar resource; their enabled
// and checked states from the ON_UPDATE_COMMAND_UI handlers of the frame's
// routing at idle time. It docks and floats through the frame's dock bars.
//
// Invariants:
// 1. A button sends its command (WM_COMMAND to the frame it belongs to) when
//    the left button is pressed and released over it while it is enabled; a
//    press that leaves the button before the release sends nothing.
// 2. The string resource of a command reads "prompt\ntip": with CBRS_FLYBY the
//    prompt shows in the frame's message pane while the mouse rests on the
//    button, and the idle prompt once it leaves; with CBRS_TOOLTIPS the tip is
//    the button's tool tip. A control put on the bar (a drop-down list on a
//    separator) shows the prompt and the tip of its own id the same way.
// 3. The layout follows the place: one row docked at the top or bottom, one
//    column docked at the left or right, rows no wider than the frame's width
//    when floating (separators at the start of a row are dropped). Buttons are
//    the image size plus 7 x 7; separators 8 pixels; a gripper takes 8 pixels
//    before the first button.
// 4. A press outside any button (the gripper, the empty part) drags the bar
//    through its docking context, as for every control bar.

#include <memory>
#include <vector>

#include "platform/win/ControlBar.h"
#include "platform/win/ImageList.h"

class CToolBarEvents;
class QPoint;
class QWidget;

// Tool bar control styles.
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100, TBSTYLE_WRAPABLE = 0x0200, TBSTYLE_FLAT = 0x0800,
                TBSTYLE_TRANSPARENT = 0x8000;
// Button styles and states.
constexpr UINT TBBS_BUTTON = 0x0000, TBBS_SEPARATOR = 0x0001, TBBS_CHECKBOX = 0x0002, TBBS_CHECKED = 0x0100,
               TBBS_INDETERMINATE = 0x0200, TBBS_DISABLED = 0x0400, TBBS_PRESSED = 0x0800;
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    // With the control styles (TBSTYLE_FLAT) and extra border widths.
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = AFX_IDW_TOOLBAR);
    // The buttons and pictures of a tool bar resource (and the bitmap of that number).
    BOOL LoadToolBar(UINT nIDResource);
    // Cuts a bitmap resource into the button pictures, cx x cy each.
    BOOL LoadBitmap(UINT nIDResource);
    void SetSizes(CSize sizeButton, CSize sizeImage);
    // The buttons: command ids in order, ID_SEPARATOR (0) for a separator; the
    // n-th button (separators not counted) shows picture n.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    // The button's rectangle in the bar's client coordinates (current layout).
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    // Makes the button at nIndex the command nID with the style; for a
    // separator (TBBS_SEPARATOR) iImage is its width in pixels, otherwise the
    // picture shown. A separator may carry an id: the place of a control that
    // a frame puts on the bar.
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    DWORD GetControlStyle() const { return m_dwCtrlStyle; }
    CSize GetButtonSize() const { return m_sizeButton; }
    CSize GetImageSize() const { return m_sizeImage; }
    CImageList* GetImageList() { return &m_images; }
    // The prompt and the tip of a command (invariant 2).
    static CString GetPrompt(UINT nID);
    static CString GetTipText(UINT nID);
    // The index of the button at a client point, -1 over a separator or nothing.
    int HitTestButton(CPoint point) const;
    // The button the mouse rests on, -1 for none.
    int GetHotButton() const { return m_nHot; }

    BOOL IsToolBarKind() const override { return TRUE; }
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) override;
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnCaptureChanged(CWnd* pWnd) override;
    void OnSize(UINT nType, int cx, int cy) override;
    // The mouse left the bar: no hot button, the idle prompt.
    void OnMouseLeave();

protected:
    void OnWidgetAttached() override;

private:
    friend class CToolBarEvents;
    struct Button {
        UINT id = 0;
        UINT style = TBBS_BUTTON;  // style and state bits
        int image = -1;
        int width = 8;  // of a separator
    };
    // Button rectangles (client coordinates) for a layout: vertical, or rows no wider than width.
    std::vector<CRect> LayoutButtons(bool vertical, int width, CSize* pExtent) const;
    std::vector<CRect> CurrentLayout() const;
    bool IsVerticalNow() const;
    int GripperSize() const { return (m_dwStyle & CBRS_GRIPPER) ? 8 : 0; }
    // The size of the bar window around a content size.
    CSize WithBorders(CSize content) const;
    void SetHot(int nIndex);
    void ShowPrompt(UINT nID);
    void ShowTip(CPoint point);
    // The prompt (0: the idle prompt) and the tip of a control on the bar.
    void ShowControlPrompt(UINT nID);
    void ShowControlTip(QWidget* control, UINT nID, const QPoint& globalPos);

    std::vector<Button> m_buttons;
    CImageList m_images;
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    DWORD m_dwCtrlStyle = 0;
    int m_nMRUWidth = 32767;
    int m_nHot = -1;
    int m_nPressed = -1;
    std::unique_ptr<CToolBarEvents> m_events;
};

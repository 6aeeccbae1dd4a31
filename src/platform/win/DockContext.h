#pragma once
// The docking context of a control bar: moves the bar between the dock bars of
// its frame and its floating frame (a drag started with the mouse, or the
// toggle between docked and floating), remembering where it last was.

#include "platform/win/Geometry.h"
#include "platform/win/WinDefs.h"

class CControlBar;
class CDockBar;
class CFrameWnd;

class CDockContext {
public:
    explicit CDockContext(CControlBar* pBar);

    // Starts dragging the bar from a screen point; the bar holds the mouse until
    // the button is released (dock or float there) or the capture is lost (nothing moves).
    void StartDrag(CPoint ptScreen);
    BOOL IsDragging() const { return m_bDragging; }
    void Move(CPoint ptScreen);
    void EndDrag(CPoint ptScreen, BOOL bAccept);
    // Docked: floats the bar where it last floated; floating: docks it where it last was docked.
    void ToggleDocking();

    // The dock bar of the frame under a screen point that the bar may dock on, or null.
    CDockBar* DockBarAt(CPoint ptScreen) const;

    CControlBar* m_pBar;
    CFrameWnd* m_pDockSite;
    CRect m_rectMRUDockPos;    // last docked place, dock bar client coordinates
    UINT m_uMRUDockID = 0;     // last dock bar
    CPoint m_ptMRUFloatPos;    // last floating place, screen
    BOOL m_bHaveFloatPos = FALSE;

private:
    BOOL m_bDragging = FALSE;
    CPoint m_ptStart;
    CPoint m_ptLast;
    CPoint m_offset;  // drag point relative to the bar's top-left
};

#pragma once
// An owner-drawn icon button with two looks: flat, with a hover frame that a
// 10 ms timer tracks, or raised (the caption buttons of the sizing bars).

#include "platform/win/Button.h"

class CQxButton : public CButton {
    DECLARE_DYNAMIC(CQxButton)
public:
    CQxButton();

    using CButton::SetIcon;
    // Sets the icon image; the width and height are kept (drawing stretches the icon).
    virtual void SetIcon(HICON hIcon, int nWidth, int nHeight);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;

    // Whether some flat button shows its hover frame (one flag for all buttons).
    static BOOL IsHot() { return s_bHot; }

    int m_nIconWidth = 0;
    int m_nIconHeight = 0;
    CRect m_rcButton;   // the item rectangle of the last owner draw
    CRect m_rcIcon;     // the client rectangle, moved by (1, 1) while held down under the cursor
    UINT m_nState = 0;  // the item state of the last owner draw
    BYTE m_bPressed = 0;
    BYTE m_bFlat = 1;   // 1: flat with hover frame; 0: raised

protected:
    static BOOL s_bHot;
    // Whether the cursor lies inside the button's window rectangle.
    BOOL CursorInside() const;
    void DrawIconInto(CDC* pDC);
};

#pragma once
// A dock bar: the strip on one side of a frame (or inside a floating frame)
// that holds docked control bars in rows (top, bottom) or columns (left,
// right). Its list of entries holds the bars in order, with null entries
// marking the breaks between rows; it always begins with a break.

#include <vector>

#include "platform/win/ControlBar.h"

class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL bFloating = FALSE);
    ~CDockBar() override;

    // Makes the dock bar as a child of the frame (or floating frame) with the bar style and id.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    // Docks the bar: in the row that holds the middle of lpRect (screen coordinates)
    // at that place, or in a new last row when there is no rectangle.
    void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
    // Takes the bar out (an emptied row goes with it).
    BOOL RemoveControlBar(CControlBar* pBar);
    int GetDockedCount() const;
    int FindBar(const CControlBar* pBar) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

    // The frame (or floating frame) the dock bar belongs to.
    CWnd* GetParentFrameWnd() const { return GetParent(); }
    // The size that the frame around the dock bar offers: the layout rectangle, else the frame's client.
    CSize AvailableSize() const;
    // The bar's window rectangle in this dock bar's client coordinates.
    CRect BarRectInClient(CControlBar* pBar) const;

    BOOL m_bFloating;
    // Entries: bars, and null for a row break.
    std::vector<CControlBar*> m_arrBars;
    // The rectangle the frame's layout offers (empty: the frame's client size is used).
    CRect m_rectLayout;
    // Set while the frame only asks for sizes.
    BOOL m_bLayoutQuery = FALSE;

protected:
    // Remembers where a docked bar was last placed (for docking it back).
    void RememberDockPos(CControlBar* pBar, const CRect& rc);
};

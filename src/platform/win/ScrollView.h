#pragma once
// A view larger than its window: it keeps a total size, a page and a line
// step per direction and a scroll position, shows scroll bars at the right and
// bottom edges when the total exceeds the window, and moves the viewport origin
// of every screen device context by the scroll position (OnPrepareDC).
//
// 1. Only MM_TEXT: sizes and positions are device pixels, except a vertical
//    axis counted in the view's own units (SetVerticalUnits: rows of a grid),
//    whose position, page and range are those units.
// 2. The scroll position stays within 0 .. total - client size in each
//    direction (0 when the total fits); every change of size or total clamps it.
// 3. GetClientRect leaves the shown scroll bars out; GetTrueClientSize gives the
//    client size as it would be without them.
// 4. A scroll bar's actions come to OnHScroll / OnVScroll as scroll codes; the
//    defaults (OnScroll, OnScrollBy) move by a line, a page, to the thumb, the
//    top or the bottom, and repaint. The mouse wheel scrolls lines vertically.

#include "platform/win/View.h"

class CScrollBar;
class QScrollBar;

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView();
    ~CScrollView() override;

    static const SIZE sizeDefault;

    // Total size, page step and line step; a step given as sizeDefault is a
    // tenth of the total (page) or of the page (line).
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    // The vertical axis in the view's own units: the position runs 0 .. count -
    // page, the bar's page is page units and it shows while count > page. The
    // total height given to SetScrollSizes is then not used. A negative count
    // goes back to pixels.
    void SetVerticalUnits(int count, int page);
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    CSize GetTotalSize() const { return m_totalDev; }
    CPoint GetScrollPosition() const { return m_scrollPos; }
    CPoint GetDeviceScrollPosition() const { return m_scrollPos; }
    // Scrolls so that the point is at the top-left (clamped); repaints.
    void ScrollToPosition(POINT pt);

    int GetScrollPos(int nBar) const { return nBar == SB_VERT ? m_scrollPos.y : m_scrollPos.x; }
    // Sets a position (clamped) without repainting; the previous one.
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const;
    int GetScrollLimit(int nBar) const;
    BOOL IsScrollBarShown(int nBar) const { return nBar == SB_VERT ? m_vShown : m_hShown; }

    // The client size without scroll bars and the bars' sizes (vertical bar
    // width, horizontal bar height); FALSE when the window is too small to hold them.
    BOOL GetTrueClientSize(CSize& size, CSize& sizeSb) const;
    // The thickness of a scroll bar.
    static int GetScrollBarExtent();

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    virtual void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // nScrollCode: low byte horizontal, high byte vertical code (0xFF: none).
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point) override;
    void OnSize(UINT nType, int cx, int cy) override;

protected:
    void OnWidgetAttached() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Shows or hides the bars for the total and the window size and clamps the position.
    void UpdateBars();

private:
    void SyncBars();
    void BarAction(int nBar, int action);

    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    CPoint m_scrollPos;
    int m_vUnits = -1;
    int m_vUnitPage = 1;
    bool m_vShown = false;
    bool m_hShown = false;
    bool m_inUpdate = false;
    QScrollBar* m_vBar = nullptr;
    QScrollBar* m_hBar = nullptr;
};

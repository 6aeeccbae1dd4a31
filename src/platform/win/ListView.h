#pragma once
// A view that is a list: the view's window is a list control (report, list or
// icon rows), reached through GetListCtrl. Mouse and keys notify the view's
// parent as the list control does (NM_CLICK, NM_DBLCLK, NM_RCLICK, NM_RETURN,
// LVN_ITEMCHANGED ...), and the notifications come back to the view as
// reflected notifications, so a view maps them with ON_NOTIFY_REFLECT.
//
// Invariants:
// 1. The view and its list control are two faces of one widget: the view takes
//    its events, the list control holds its rows, columns, images and styles.
//    The view's style bits are the list's (ModifyStyle on the view restyles the list).
// 2. The list's notifications go out through the view, never through the list itself.

#include "platform/win/ListCtrl.h"
#include "platform/win/View.h"

class CListView : public CView {
    DECLARE_DYNAMIC(CListView)
public:
    CListView();
    ~CListView() override;

    CListCtrl& GetListCtrl() const { return m_list; }

    // A child window of the frame holding a list control; joins the context's document.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;

    // The list draws itself.
    void OnDraw(CDC* pDC) override;
    void OnPaint() override;
    CString GetClassName() const override { return "SysListView32"; }

    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

protected:
    void ApplyStyle() override;

private:
    mutable CListCtrl m_list;
    bool m_rightClickHandled = false;
};

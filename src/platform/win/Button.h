#pragma once
// Push buttons (default, owner-drawn, with an icon), check boxes, radio
// buttons and group frames. A click sends BN_CLICKED to the parent.
//
// A group of radio buttons with one tab stop keeps it on its checked button: Tab
// and Shift+Tab reach the group there, and the arrow keys check their neighbour
// (Left and Up the one before, Right and Down the one after; no wrap at the ends).

#include <vector>

#include "platform/win/Wnd.h"

class CDC;

constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 1;
constexpr UINT ODS_SELECTED = 0x1, ODS_DISABLED = 0x4, ODS_FOCUS = 0x10;

struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    CDC* hDC = nullptr;
    RECT rcItem;
    DWORD_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    static QWidget* MakeWidget(DWORD dwStyle, QWidget* parent);

    int GetCheck() const;
    void SetCheck(int nCheck);
    UINT GetState() const;
    void SetState(BOOL bHighlight);
    UINT GetButtonStyle() const { return m_style & 0xFFFF; }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const { return m_icon; }
    BOOL IsPushButton() const;
    // Presses the button as a click would (BN_CLICKED to the parent).
    void Click();

    // Owner-drawn buttons draw themselves here.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

    // The radio buttons of the group that holds the button, in their order.
    static std::vector<CButton*> RadioGroupOf(CWnd* button);

    CString GetClassName() const override { return "Button"; }
    UINT GetCtlColorKind() const override { return IsPushButton() ? CTLCOLOR_BTN : CTLCOLOR_STATIC; }
    void OnPaint() override;
    // A radio button of a group: the arrow keys move to the previous or next button and check it.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

protected:
    void OnWidgetAttached() override;

private:
    HICON m_icon = nullptr;
};

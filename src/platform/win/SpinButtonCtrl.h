#pragma once
// An up-down control; with a buddy window it writes its position into the buddy's text.
//
// 1. The range runs from a lower to an upper end, 100 to 0 until SetRange; the
//    up arrow steps toward the upper end, the down arrow toward the lower end,
//    so with the first range the up arrow gives a negative step.
// 2. Every click on an arrow notifies UDN_DELTAPOS with the position and the
//    step (+1 or -1), also at an end of the range; a non-zero result refuses
//    the step, else the position moves, kept within the range.
// 3. Without WS_TABSTOP a click on an arrow takes no focus: the focus stays in the
//    buddy edit, so that Return typed next is the dialog's.

#include "platform/win/CmdTarget.h"
#include "platform/win/Wnd.h"

struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    static QWidget* MakeWidget(DWORD dwStyle, QWidget* parent);

    void SetRange(int nLower, int nUpper) { SetRange32(nLower, nUpper); }
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    int SetPos(int nPos);
    int GetPos() const;
    CWnd* SetBuddy(CWnd* pWndBuddy);
    // The user's click on the up (TRUE) or down arrow.
    void ClickArrow(BOOL bUp);
    CWnd* GetBuddy() const { return m_buddy; }

    CString GetClassName() const override { return "msctls_updown32"; }

protected:
    void OnWidgetAttached() override;

private:
    CWnd* m_buddy = nullptr;
    int m_lower = 100;
    int m_upper = 0;
    int m_pos = 0;
};

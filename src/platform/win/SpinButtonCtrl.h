#pragma once
// An up-down control; with a buddy window it writes its position into the buddy's text.
// UDN_DELTAPOS before each change by the user (a non-zero result refuses it).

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
    CWnd* GetBuddy() const { return m_buddy; }

    CString GetClassName() const override { return "msctls_updown32"; }

protected:
    void OnWidgetAttached() override;

private:
    CWnd* m_buddy = nullptr;
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
};

#pragma once
// A progress bar control.

#include "platform/win/Wnd.h"

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    static QWidget* MakeWidget(DWORD dwStyle, QWidget* parent);

    void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    int SetPos(int nPos);
    int GetPos() const;
    int OffsetPos(int nPos) { return SetPos(GetPos() + nPos); }
    int SetStep(int nStep);
    // Advances by the step, starting again at the lower end past the upper; returns the old position.
    int StepIt();

    CString GetClassName() const override { return "msctls_progress32"; }

private:
    int m_step = 10;
};

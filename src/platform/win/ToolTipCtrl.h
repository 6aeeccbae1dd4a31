#pragma once
// Tool tips: a text shown when the mouse rests over a window.

#include "platform/win/Wnd.h"

class CToolTipCtrl {
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    void Activate(BOOL bActivate);
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText);
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd);
    void DelTool(CWnd* pWnd);
    // Tips are shown by the toolkit itself; kept for the callers that relay messages.
    void RelayEvent(void*) {}
    CString GetText(CWnd* pWnd) const;

private:
    bool m_active = true;
    bool m_created = false;
};

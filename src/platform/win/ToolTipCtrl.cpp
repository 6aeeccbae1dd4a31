/*
 * Gives a widget its tip by handing the text to Qt's own tool tip, which does the showing.
 */
#include "platform/win/ToolTipCtrl.h"

#include <QVariant>
#include <QWidget>

#include "platform/win/QtText.h"

BOOL CToolTipCtrl::Create(CWnd*, DWORD) {
    m_created = true;
    return TRUE;
}

void CToolTipCtrl::Activate(BOOL bActivate) { m_active = bActivate != 0; }

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText) {
    // Before Create, or for a window that has no widget, nothing is stored and the caller gets
    // FALSE.
    if (!m_created || !pWnd || !pWnd->GetWidget()) return FALSE;
    QString tip = vx::win::ToQString(lpszText ? lpszText : "");
    // The property holds the text even while tips are inactive, so GetText can still return it.
    pWnd->GetWidget()->setProperty("vxtip", tip);
    pWnd->GetWidget()->setToolTip(m_active ? tip : QString());
    return TRUE;
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd) { AddTool(pWnd, lpszText); }

void CToolTipCtrl::DelTool(CWnd* pWnd) {
    if (pWnd && pWnd->GetWidget()) {
        pWnd->GetWidget()->setToolTip(QString());
        pWnd->GetWidget()->setProperty("vxtip", QVariant());
    }
}

CString CToolTipCtrl::GetText(CWnd* pWnd) const {
    if (!pWnd || !pWnd->GetWidget()) return CString();
    return vx::win::FromQString(pWnd->GetWidget()->property("vxtip").toString());
}

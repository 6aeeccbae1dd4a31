/*
 * Carries a colour to the prompt hook's chooser and back, writing to m_cc only on acceptance, so a
 * cancelled dialog keeps the earlier colour.
 */
#include "platform/win/ColorDialog.h"

#include "platform/win/Prompts.h"

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : m_pParentWnd(pParentWnd) {
    m_cc.rgbResult = clrInit;
    m_cc.Flags = dwFlags | (clrInit != 0 ? CC_RGBINIT : 0);
}

INT_PTR CColorDialog::DoModal() {
    COLORREF color = (m_cc.Flags & CC_RGBINIT) ? m_cc.rgbResult : RGB(0, 0, 0);
    if (!vx::win::GetPromptHook().ChooseColor(m_pParentWnd, color)) return IDCANCEL;
    m_cc.rgbResult = color;
    return IDOK;
}

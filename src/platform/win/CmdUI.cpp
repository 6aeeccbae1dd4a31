#include "platform/win/CmdUI.h"

#include <QAbstractButton>

#include "platform/win/Button.h"
#include "platform/win/CmdTarget.h"
#include "platform/win/Menu.h"
#include "platform/win/Wnd.h"

void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu) {
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
    } else if (m_pOther) {
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu) {
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (auto* button = dynamic_cast<CButton*>(m_pOther)) {
        // A command button of a bar shows its check state as a tool bar button does: held in.
        if (auto* push = qobject_cast<QAbstractButton*>(button->GetWidget()); push && button->IsPushButton())
            push->setCheckable(push->isCheckable() || nCheck != 0);
        button->SetCheck(nCheck);
    }
}

void CCmdUI::SetText(const char* text) {
    if (m_pMenu) m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING, m_nID, text);
    else if (m_pOther) m_pOther->SetWindowText(text);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) {
    m_bEnableChanged = FALSE;
    BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this);
    if (!handled && bDisableIfNoHandler && !m_bEnableChanged) {
        // Nobody updates it: greyed unless some handler carries the command out.
        Enable(pTarget->HasCommandHandler(m_nID));
    }
    return handled;
}

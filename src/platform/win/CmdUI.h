#pragma once
// The enabling and check state of one menu item or control, asked of the
// command handlers before a menu shows (ON_UPDATE_COMMAND_UI).

#include "platform/base/Types.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;        // position in the menu
    CMenu* m_pMenu = nullptr;  // the menu being updated, or null
    CWnd* m_pOther = nullptr;  // the control being updated, or null
    BOOL m_bEnableChanged = FALSE;

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetText(const char* text);
    // Asks the target; with bDisableIfNoHandler an item nobody updates or handles is greyed.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);
};

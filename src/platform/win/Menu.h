#pragma once
// A menu or popup menu: items with id, text (GBK), state and sub-menus, loaded
// from the program's menu resources or built item by item.

#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/win/Geometry.h"
#include "platform/win/WinDefs.h"

class CWnd;
class CMenu;
class CCmdTarget;
class QMenu;
class QMenuBar;
class QWidget;
using HMENU = CMenu*;

class CMenu {
public:
    HMENU m_hMenu = nullptr;  // this menu while it exists

    CMenu();
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL LoadMenu(UINT nIDResource);
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    HMENU GetSafeHmenu() const { return m_hMenu; }
    static CMenu* FromHandle(HMENU h) { return h; }

    UINT GetMenuItemCount() const;
    // The command id at the position: 0 for a separator, (UINT)-1 for a sub-menu.
    UINT GetMenuItemID(int nPos) const;
    CMenu* GetSubMenu(int nPos) const;
    int GetMenuString(UINT nIDItem, CString& text, UINT nFlags) const;
    // MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_POPUP bits of the item; (UINT)-1 when there is none.
    UINT GetMenuState(UINT nID, UINT nFlags) const;

    // With MF_POPUP, nIDNewItem is the HMENU of a menu whose items are copied in.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags) { return RemoveMenu(nPosition, nFlags); }
    // Return the previous state (MF_ENABLED/MF_GRAYED or MF_CHECKED/MF_UNCHECKED), (UINT)-1 without the item.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);

    // Shows the popup at the screen point (through the prompt hook). The chosen
    // command goes to the owner as WM_COMMAND, or is returned with TPM_RETURNCMD.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

    // Asks the target's ON_UPDATE_COMMAND_UI handlers for every item (sub-menus
    // included); with bDisableIfNoHandler an item nobody handles is greyed.
    void UpdateCommandUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);

    // Window layer: a Qt menu of these items; a triggered item's action data is its id.
    QMenu* BuildQMenu(QWidget* parent) const;
    // Window layer: puts the items into an existing Qt menu.
    void FillQMenu(QMenu* menu) const;
    // Window layer: the menu bar of a frame. Each popup asks the owner's
    // ON_UPDATE_COMMAND_UI handlers for its items as it opens (items nobody handles
    // are greyed), and a chosen item goes to the owner as WM_COMMAND.
    void FillMenuBar(QMenuBar* bar, CWnd* owner);

private:
    struct Item {
        UINT flags = 0;
        UINT id = 0;
        CString text;
        std::unique_ptr<CMenu> sub;
    };
    int FindItem(UINT nID, UINT nFlags) const;
    void CopyFrom(const CMenu& other);
    bool m_created = false;
    std::vector<Item> m_items;
};

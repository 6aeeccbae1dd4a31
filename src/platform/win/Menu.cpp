/*
 * Keeps a menu as a tree of items in memory and builds Qt menus from it. The editing calls change
 * only the tree, so a Qt menu built earlier shows a change only once it is filled again.
 * FillMenuBar relies on this: as a popup opens, the owner's handlers update the tree's flags and
 * texts, then the Qt popup is emptied and refilled from it. The item's id travels as the action's
 * data, and a chosen one comes back to the owner as WM_COMMAND. Sub-menus belong to their items
 * and go with them.
 */
#include "platform/win/Menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "platform/win/CmdUI.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/Lifetime.h"
#include "platform/win/Prompts.h"
#include "platform/win/QtText.h"
#include "platform/win/Resources.h"
#include "platform/win/Wnd.h"

namespace {
// Marks the menus a menu bar got from FillMenuBar.
const char* const kBarMenuProperty = "vxbarmenu";
}  // namespace

CMenu::CMenu() = default;
CMenu::~CMenu() = default;

// Also empties a menu already in use, so LoadMenu and CopyFrom start from nothing. The handle is
// the object's own address.
BOOL CMenu::CreateMenu() {
    m_items.clear();
    m_created = true;
    m_hMenu = this;
    return TRUE;
}

BOOL CMenu::CreatePopupMenu() { return CreateMenu(); }

// Frees the sub-menus too, so pointers got from GetSubMenu end here. The object can be created
// again afterwards.
BOOL CMenu::DestroyMenu() {
    m_items.clear();
    m_created = false;
    m_hMenu = nullptr;
    return TRUE;
}

// Builds the tree from a flat list in which each item carries its depth. With levels 0 (popup), 1
// (item), 0 (popup), the first popup makes the stack two deep, the item lands in it, and the next
// level 0 cuts the stack back to this menu. An unknown id returns FALSE and leaves the menu as it
// was.
BOOL CMenu::LoadMenu(UINT nIDResource) {
    const vx::win::MenuTemplate* t = vx::win::FindMenuTemplate(nIDResource);
    if (!t) return FALSE;
    CreateMenu();
    // A stack of the menus being filled, by level.
    std::vector<CMenu*> stack{this};
    for (std::size_t i = 0; i < t->itemCount; ++i) {
        const vx::win::MenuItemTemplate& it = t->items[i];
        // A level deeper than the popups now open has no menu to go into, so the item is passed
        // over.
        if (it.level < 0 || it.level >= static_cast<int>(stack.size())) continue;
        stack.resize(static_cast<std::size_t>(it.level) + 1);
        CMenu* m = stack.back();
        Item item;
        item.flags = it.flags;
        item.id = it.id;
        item.text = it.text ? it.text : "";
        if (it.flags & MF_POPUP) {
            item.sub = std::make_unique<CMenu>();
            item.sub->CreatePopupMenu();
            // The sub-menu lives on the heap, so this pointer stays good when the item is moved
            // and when m_items grows.
            CMenu* sub = item.sub.get();
            m->m_items.push_back(std::move(item));
            stack.push_back(sub);
        } else {
            m->m_items.push_back(std::move(item));
        }
    }
    return TRUE;
}

UINT CMenu::GetMenuItemCount() const { return m_created ? static_cast<UINT>(m_items.size()) : static_cast<UINT>(-1); }

UINT CMenu::GetMenuItemID(int nPos) const {
    if (nPos < 0 || nPos >= static_cast<int>(m_items.size())) return static_cast<UINT>(-1);
    const Item& it = m_items[static_cast<std::size_t>(nPos)];
    if (it.flags & MF_POPUP) return static_cast<UINT>(-1);
    if (it.flags & MF_SEPARATOR) return 0;
    return it.id;
}

CMenu* CMenu::GetSubMenu(int nPos) const {
    if (nPos < 0 || nPos >= static_cast<int>(m_items.size())) return nullptr;
    return m_items[static_cast<std::size_t>(nPos)].sub.get();
}

// By position the number is only range-checked; by command it gives the first match on this level.
// Sub-menus are not searched, and popups and separators can be reached by position only.
int CMenu::FindItem(UINT nID, UINT nFlags) const {
    if (nFlags & MF_BYPOSITION) return nID < m_items.size() ? static_cast<int>(nID) : -1;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (!(m_items[i].flags & (MF_POPUP | MF_SEPARATOR)) && m_items[i].id == nID) return static_cast<int>(i);
    return -1;
}

// A missing item empties the text and returns 0, the same result as an item without text.
int CMenu::GetMenuString(UINT nIDItem, CString& text, UINT nFlags) const {
    int i = FindItem(nIDItem, nFlags);
    text = i < 0 ? CString() : m_items[static_cast<std::size_t>(i)].text;
    return text.GetLength();
}

// An enabled, unchecked plain item gives 0, which differs from the (UINT)-1 of a missing one.
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    int i = FindItem(nID, nFlags);
    if (i < 0) return static_cast<UINT>(-1);
    return m_items[static_cast<std::size_t>(i)].flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
}

// A deep copy: each sub-menu is copied in turn, so later changes to either tree don't reach the
// other.
void CMenu::CopyFrom(const CMenu& other) {
    CreatePopupMenu();
    for (const Item& src : other.m_items) {
        Item it;
        it.flags = src.flags;
        it.id = src.id;
        it.text = src.text;
        if (src.sub) {
            it.sub = std::make_unique<CMenu>();
            it.sub->CopyFrom(*src.sub);
        }
        m_items.push_back(std::move(it));
    }
}

// By position, a number past the end appends; by command, the new item goes before the one found,
// and FALSE is returned without it. A popup's source menu is copied, so it stays the caller's.
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    if (!m_created) return FALSE;
    std::size_t at = m_items.size();
    if (nFlags & MF_BYPOSITION) {
        if (nPosition < m_items.size()) at = nPosition;
    } else {
        int i = FindItem(nPosition, 0);
        if (i < 0) return FALSE;
        at = static_cast<std::size_t>(i);
    }
    Item it;
    it.flags = nFlags & ~MF_BYPOSITION;
    it.text = lpszNewItem ? lpszNewItem : "";
    if (nFlags & MF_POPUP) {
        auto* src = reinterpret_cast<CMenu*>(nIDNewItem);
        it.sub = std::make_unique<CMenu>();
        if (src) it.sub->CopyFrom(*src);
        else it.sub->CreatePopupMenu();
    } else {
        it.id = static_cast<UINT>(nIDNewItem);
    }
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), std::move(it));
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    // The largest UINT is past any item count, so InsertMenu puts the item at the end.
    return InsertMenu(static_cast<UINT>(-1), nFlags | MF_BYPOSITION, nIDNewItem, lpszNewItem);
}

// The new flags replace the old, so grey and check marks not passed again are lost. A popup stays
// a popup and keeps its sub-menu and id; a null text keeps the old text.
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    int i = FindItem(nPosition, nFlags);
    if (i < 0) return FALSE;
    Item& it = m_items[static_cast<std::size_t>(i)];
    it.flags = (nFlags & ~MF_BYPOSITION) | (it.flags & MF_POPUP);
    if (!(it.flags & MF_POPUP)) it.id = static_cast<UINT>(nIDNewItem);
    if (lpszNewItem) it.text = lpszNewItem;
    return TRUE;
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) {
    int i = FindItem(nPosition, nFlags);
    if (i < 0) return FALSE;
    m_items.erase(m_items.begin() + i);
    return TRUE;
}

// nEnable carries both the lookup mode and the new state; with neither grey bit set the item
// becomes enabled.
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    int i = FindItem(nIDEnableItem, nEnable);
    if (i < 0) return static_cast<UINT>(-1);
    Item& it = m_items[static_cast<std::size_t>(i)];
    UINT old = it.flags & (MF_GRAYED | MF_DISABLED);
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    int i = FindItem(nIDCheckItem, nCheck);
    if (i < 0) return static_cast<UINT>(-1);
    Item& it = m_items[static_cast<std::size_t>(i)];
    UINT old = it.flags & MF_CHECKED;
    it.flags = (it.flags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
    return old;
}

// With TPM_RETURNCMD the owner gets no message and the caller handles the id. Otherwise a result
// of 0 sends nothing.
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT) {
    UINT cmd = vx::win::GetPromptHook().TrackPopupMenu(*this, nFlags, CPoint(x, y), pWnd);
    if (nFlags & TPM_RETURNCMD) return static_cast<BOOL>(cmd);
    if (cmd && pWnd) pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
    return TRUE;
}

QMenu* CMenu::BuildQMenu(QWidget* parent) const {
    auto* menu = new QMenu(parent);
    FillQMenu(menu);
    return menu;
}

void CMenu::FillMenuBar(QMenuBar* bar, CWnd* owner) {
    // The menus of the bar's former filling go from the event loop once no handler runs:
    // one of them may be emitting the signal whose command changed the menu bar.
    const auto former = bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    for (QMenu* old : former)
        if (old->property(kBarMenuProperty).toBool()) {
            // Unmarked at once because deletion comes later: a second filling before then must not
            // schedule the same menu again.
            old->setProperty(kBarMenuProperty, false);
            vx::win::DeleteLater(old);
        }
    bar->clear();
    QPointer<QWidget> ownerWidget = owner ? owner->GetWidget() : nullptr;
    // The owner may be destroyed while a popup still exists. The guarded widget pointer turns null
    // with its widget, and the lookup confirms that the widget still belongs to this owner, all
    // without touching the owner.
    auto ownerAlive = [owner, ownerWidget] { return ownerWidget && CWnd::FromWidget(ownerWidget) == owner; };
    for (UINT index = 0; index < m_items.size(); ++index) {
        Item& it = m_items[index];
        if (!(it.flags & MF_POPUP)) continue;
        QMenu* m = bar->addMenu(vx::win::ToQString(it.text));
        m->setProperty(kBarMenuProperty, true);
        CMenu* sub = it.sub.get();
        if (!sub) continue;
        // The handlers below keep the bare pointer to this sub-menu, so the item must stay in the
        // tree as long as the popup can open.
        sub->FillQMenu(m);
        // As the popup opens (WM_INITMENUPOPUP): its items' state from the handlers,
        // then what the frame adds (an MDI frame's list of document windows).
        QObject::connect(m, &QMenu::aboutToShow, m, [m, sub, owner, ownerAlive, index] {
            if (!ownerAlive()) return;
            vx::win::RunSignalHandler([&] {
                sub->UpdateCommandUI(owner, TRUE);
                if (auto* frame = dynamic_cast<CFrameWnd*>(owner)) frame->OnInitMenuPopup(sub, index, FALSE);
            });
            // An update handler may have destroyed the owner, and the menu tree with it, so this
            // is asked again before sub is used.
            if (!ownerAlive()) return;
            m->clear();
            sub->FillQMenu(m);
        });
        QObject::connect(m, &QMenu::triggered, m, [owner, ownerAlive](QAction* a) {
            if (!ownerAlive() || !a || a->menu()) return;
            const UINT id = a->data().toUInt();
            // The command may destroy the window that owns this menu (文件→退出): the
            // menu outlives the signal it is emitting.
            if (id) vx::win::RunSignalHandler([&] { owner->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); });
        });
    }
}

// Appends to what the Qt menu already holds; a caller that wants a fresh list clears it first.
void CMenu::FillQMenu(QMenu* menu) const {
    for (const Item& it : m_items) {
        if (it.flags & MF_SEPARATOR) {
            menu->addSeparator();
        } else if (it.flags & MF_POPUP) {
            QMenu* sub = it.sub ? it.sub->BuildQMenu(menu) : new QMenu(menu);
            sub->setTitle(vx::win::ToQString(it.text).replace(u'&', QStringLiteral("&")));
            menu->addMenu(sub);
        } else {
            QString text = vx::win::ToQString(it.text);
            QString shortcut;
            // Splits at the first tab and joins again only if something follows it: "Open\tCtrl+O"
            // stays whole, while "Open\t" becomes "Open".
            if (int tab = text.indexOf(u'\t'); tab >= 0) {
                shortcut = text.mid(tab + 1);
                text = text.left(tab);
            }
            QAction* a = menu->addAction(shortcut.isEmpty() ? text : text + u'\t' + shortcut);
            a->setData(it.id);
            a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
            // Only a checked item is made checkable, so the others show no empty box. Qt ignores
            // setChecked on an action that isn't checkable, hence the order.
            if (it.flags & MF_CHECKED) {
                a->setCheckable(true);
                a->setChecked(true);
            }
        }
    }
}

void CMenu::UpdateCommandUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) {
    if (!pTarget) return;
    // Goes by index and reads the size on every pass, since a handler reaches this menu through
    // m_pMenu and may change it.
    for (UINT pos = 0; pos < m_items.size(); ++pos) {
        Item& it = m_items[pos];
        if (it.flags & MF_SEPARATOR) continue;
        if (it.sub) {
            it.sub->UpdateCommandUI(pTarget, bDisableIfNoHandler);
            continue;
        }
        CCmdUI ui;
        ui.m_pMenu = this;
        ui.m_nIndex = pos;
        ui.m_nID = it.id;
        ui.DoUpdate(pTarget, bDisableIfNoHandler);
    }
}

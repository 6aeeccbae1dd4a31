/*
 * Gives trees a common set of commands and check-box behaviour that subclasses fill in through
 * virtual methods. Keys reach an operation through RunIfEnabled, and the context menu takes its
 * enabling from the same IsCommandEnabled, so both follow one rule. The owner calls InitTree once
 * the window exists; it sets the clipboard format that copy, paste and the enabling of paste
 * share, and builds the image lists. Check-box changes by mouse and keyboard meet in
 * OnCheckChanged, which passes the new state down the subtree.
 */
#include "ui/QxTreeCtrl.h"

#include "platform/win/Clipboard.h"
#include "platform/win/ImageList.h"
#include "platform/win/Menu.h"
#include "platform/win/System.h"
#include "platform/win/WinApp.h"
#include "res/ListPrintResources.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"
#include "ui/QxCalcDlg.h"

namespace {

// The sign bit of the key state means "held down"; the toggle bit does not make the value
// negative.
bool KeyDown(int vk) { return CWnd::GetKeyState(vk) < 0; }

}  // namespace

IMPLEMENT_DYNAMIC(CQxTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CQxTreeCtrl, CTreeCtrl)
    ON_COMMAND(vxres::ID_CALCULATOR, CmdCalculator)
    ON_COMMAND(vxres::ID_NEW, CmdNew)
    ON_COMMAND(vxres::ID_OPEN, CmdOpen)
    ON_COMMAND(vxres::ID_MODIFY, CmdModify)
    ON_COMMAND(vxres::ID_DELETE, CmdDelete)
    ON_COMMAND(ID_EDIT_CUT, CmdCut)
    ON_COMMAND(ID_EDIT_COPY, CmdCopy)
    ON_COMMAND(ID_EDIT_PASTE, CmdPaste)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
END_MESSAGE_MAP()

CQxTreeCtrl::CQxTreeCtrl() : m_pFirstImages(new CImageList), m_pSecondImages(new CImageList) {
    vxres::InstallListPrintResources();
}

CQxTreeCtrl::~CQxTreeCtrl() {
    if (GetSafeHwnd()) {
        // The control must let go of these lists before they are deleted, or it would keep a
        // pointer to freed memory. A list that a subclass attached from elsewhere is left in
        // place.
        if (GetImageList(TVSIL_NORMAL) == m_pFirstImages || GetImageList(TVSIL_NORMAL) == m_pSecondImages)
            SetImageList(nullptr, TVSIL_NORMAL);
        if (GetImageList(TVSIL_STATE) == m_pFirstImages || GetImageList(TVSIL_STATE) == m_pSecondImages)
            SetImageList(nullptr, TVSIL_STATE);
    }
    delete m_pFirstImages;
    delete m_pSecondImages;
}

// ---- defaults of the operations ----

void CQxTreeCtrl::OnCalculator() {
    CQxCalcDlg dlg(FALSE, CString(), this);
    dlg.DoModal();
}

// Kept out of the constructor because virtual calls made there would not reach the subclass's
// overrides.
void CQxTreeCtrl::InitTree() {
    m_nClipboardFormat = GetClipboardFormat();
    m_strDatabasePath = GetDatabasePath();
    BuildImageLists();
}

void CQxTreeCtrl::BuildImageLists() {
    CUIntArray first, second;
    GetIconIds(first, second);
    m_nIconCount = static_cast<int>(first.GetSize());
    if (m_nIconCount < 1) return;
    for (CImageList* list : {m_pFirstImages, m_pSecondImages}) {
        // Emptying first lets the lists be built again. With 3 first and 2 second ids both lists
        // get room for 3, but image 2 exists only in the first.
        list->DeleteImageList();
        list->Create(16, 16, ILC_MASK, m_nIconCount, m_nIconCount);
    }
    for (int i = 0; i < m_nIconCount; ++i) {
        m_pFirstImages->Add(LoadListIcon(first[i]));
        // A second array that is too short leaves the second list shorter.
        if (i < second.GetSize()) m_pSecondImages->Add(LoadListIcon(second[i]));
    }
}

// Trees that keep this default share one format, so paste is enabled in one of them by what
// another copied; a subclass with its own kind of data returns its own format.
UINT CQxTreeCtrl::GetClipboardFormat() { return CF_PRIVATEFIRST; }
CString CQxTreeCtrl::GetDatabasePath() { return CString(); }
void CQxTreeCtrl::GetIconIds(CUIntArray&, CUIntArray&) {}
void CQxTreeCtrl::AddMenuItems(CMenu*) {}
BOOL CQxTreeCtrl::IsCommandAllowed(UINT) { return TRUE; }

BOOL CQxTreeCtrl::IsCommandEnabled(UINT nID) {
    BOOL ok = TRUE;
    switch (nID) {
    case vxres::ID_OPEN:
    case vxres::ID_MODIFY:
    case vxres::ID_DELETE:
    case ID_EDIT_COPY:
    case ID_EDIT_CUT: ok = GetSelectedItem() != nullptr; break;
    case ID_EDIT_PASTE: ok = IsClipboardFormatAvailable(m_nClipboardFormat); break;
    default: break;
    }
    // The subclass is asked only after the built-in condition holds, so IsCommandAllowed can
    // forbid more but cannot permit a command without its selection or clipboard data.
    return ok ? IsCommandAllowed(nID) : FALSE;
}

int CQxTreeCtrl::GetItemPath(CStringArray& texts, HTREEITEM hItem) {
    texts.RemoveAll();
    if (!hItem) hItem = GetSelectedItem();
    // Climbs from the item and puts each text in front: for C below B below A the list grows from
    // C to B, C and then A, B, C, and 3 is returned. With no item given and none selected it is
    // empty.
    for (HTREEITEM h = hItem; h; h = GetParentItem(h)) texts.InsertAt(0, GetItemText(h));
    return static_cast<int>(texts.GetSize());
}

BOOL CQxTreeCtrl::GetSelectedText(CString& text) {
    HTREEITEM h = GetSelectedItem();
    text = h ? GetItemText(h) : CString();
    return h != nullptr;
}

// A cut differs from a copy only in the flag written with the path; the tree itself is not changed
// here.
BOOL CQxTreeCtrl::CopyToClipboard(BOOL bCut) {
    CStringArray texts;
    GetItemPath(texts);
    return WriteListClipboard(this, m_nClipboardFormat, m_strDatabasePath, texts, bCut);
}

BOOL CQxTreeCtrl::ReadClipboard(CStringArray& texts, BOOL* pbCut) {
    return ReadListClipboard(this, m_nClipboardFormat, texts, pbCut, m_strSourceDatabasePath) > 0;
}

// bCheck is the new state. The mouse path calls this before the control has switched the box and
// the keyboard path after it, so an override must use bCheck and not ask the item.
void CQxTreeCtrl::OnCheckChanged(HTREEITEM hItem, BOOL bCheck) { CheckChildren(hItem, bCheck); }

// Sets the items below hItem at every depth, not hItem itself, and does not call OnCheckChanged
// for them.
void CQxTreeCtrl::CheckChildren(HTREEITEM hItem, BOOL bCheck) {
    for (HTREEITEM h = GetChildItem(hItem); h; h = GetNextSiblingItem(h)) {
        SetCheck(h, bCheck);
        CheckChildren(h, bCheck);
    }
}

void CQxTreeCtrl::OnDelete() {}
void CQxTreeCtrl::OnNew() {}
void CQxTreeCtrl::OnModify() {}
void CQxTreeCtrl::OnOpen() {}
void CQxTreeCtrl::OnCopy() { CopyToClipboard(FALSE); }
void CQxTreeCtrl::OnCut() { CopyToClipboard(TRUE); }
void CQxTreeCtrl::OnPaste() {}

// ---- commands, keys and mouse ----

void CQxTreeCtrl::OnHelp() {
    // The framework's help for the tree's context (there is no help file: the request is kept).
    if (CWinApp* app = AfxGetApp()) app->WinHelp(0, HELP_CONTEXT);
}

void CQxTreeCtrl::RunIfEnabled(UINT nID, void (CQxTreeCtrl::*operation)()) {
    // The call through the member pointer is still virtual, so the subclass's override runs.
    if (IsCommandEnabled(nID)) (this->*operation)();
}

void CQxTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const bool ctrl = KeyDown(VK_CONTROL);
    const bool shift = KeyDown(VK_SHIFT);
    switch (nChar) {
    case VK_F12: OnCalculator(); break;
    case VK_DELETE:
        // Shift is tested first: Shift+Delete cuts, and Shift+Home pastes even while Ctrl is held.
        if (shift) RunIfEnabled(ID_EDIT_CUT, &CQxTreeCtrl::OnCut);
        else RunIfEnabled(vxres::ID_DELETE, &CQxTreeCtrl::OnDelete);
        break;
    case VK_HOME:
        if (shift) RunIfEnabled(ID_EDIT_PASTE, &CQxTreeCtrl::OnPaste);
        else if (ctrl) RunIfEnabled(ID_EDIT_COPY, &CQxTreeCtrl::OnCopy);
        break;
    default:
        if (!ctrl) break;
        // Letter keys arrive as the codes of the capital letters, whatever the state of Shift or
        // Caps Lock.
        switch (nChar) {
        case 'C': RunIfEnabled(ID_EDIT_COPY, &CQxTreeCtrl::OnCopy); break;
        case 'M': RunIfEnabled(vxres::ID_MODIFY, &CQxTreeCtrl::OnModify); break;
        case 'N': RunIfEnabled(vxres::ID_NEW, &CQxTreeCtrl::OnNew); break;
        case 'O': RunIfEnabled(vxres::ID_OPEN, &CQxTreeCtrl::OnOpen); break;
        case 'V': RunIfEnabled(ID_EDIT_PASTE, &CQxTreeCtrl::OnPaste); break;
        case 'X': RunIfEnabled(ID_EDIT_CUT, &CQxTreeCtrl::OnCut); break;
        default: break;
        }
        break;
    }
    // The space bar switches the selected item's check box in the control's own handling.
    HTREEITEM item = GetSelectedItem();
    // Item and state are read after the command, which may have deleted or changed the selection,
    // and before the control handles the key. Comparing the selected item again afterwards keeps a
    // key that only moves the selection from counting as a switched box.
    const BOOL before = item ? GetCheck(item) : FALSE;
    CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    if (item && item == GetSelectedItem() && GetCheck(item) != before) OnCheckChanged(item, GetCheck(item));
}

void CQxTreeCtrl::OnClick(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    CPoint point;
    // The position comes from the cursor in screen coordinates, whereas HitTest expects the tree's
    // client coordinates.
    GetCursorPos(&point);
    ScreenToClient(&point);
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    // The control switches the box after this notification.
    if (item && (flags & TVHT_ONITEMSTATEICON)) OnCheckChanged(item, !GetCheck(item));
}

void CQxTreeCtrl::OnRightClick(NMHDR*, LRESULT* pResult) {
    // While the right button is handled the control marks the item under the mouse as drop target,
    // not as selected. A click beside the items marks none, and the selection stays.
    if (HTREEITEM item = GetDropHilightItem()) SelectItem(item);
    CPoint point;
    GetCursorPos(&point);
    ShowContextMenu(point);
    if (pResult) *pResult = 1;
}

void CQxTreeCtrl::OnDoubleClick(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    HTREEITEM item = GetSelectedItem();
    // The test sees only children already inserted, so an item whose level has not been filled yet
    // counts as one without children.
    if (item && !GetChildItem(item) && IsCommandEnabled(vxres::ID_OPEN)) OnOpen();
}

void CQxTreeCtrl::OnContextMenu(CWnd*, CPoint point) {
    // A right click served by OnRightClick must not open the menu twice; other requests, such as
    // the menu key, open it here.
    if (!FollowsHandledRightClick(point)) ShowContextMenu(point);
}

void CQxTreeCtrl::ShowContextMenu(CPoint point) {
    // Both callbacks reach the subclass's overrides. An added entry whose id IsCommandEnabled does
    // not list is decided by IsCommandAllowed alone.
    ShowCommandMenu(
        vxres::IDR_TREE_CONTEXT, point, this, [this](CMenu* popup) { AddMenuItems(popup); },
        [this](UINT id) { return IsCommandEnabled(id); });
}

#pragma once
// A tree of items with texts (GBK), images, item data, check boxes and lazy
// expansion. Notifies its parent with TVN_SELCHANGED, TVN_ITEMEXPANDING (the
// user opened or closed an item; a non-zero result keeps it as it was),
// TVN_ITEMEXPANDED, TVN_DELETEITEM, NM_CLICK, NM_DBLCLK and NM_RCLICK.
// Expand() and SelectItem() called by the program notify only TVN_SELCHANGED.
// With TVS_CHECKBOXES a click on an item's box switches it when the button is
// released; the space bar switches the selected item's box during its key-down.

#include "platform/win/CmdTarget.h"
#include "platform/win/Wnd.h"

class CImageList;
struct _TREEITEM;
using HTREEITEM = _TREEITEM*;

#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD)))

constexpr UINT TVE_COLLAPSE = 0x1, TVE_EXPAND = 0x2, TVE_TOGGLE = 0x3;
constexpr UINT TVGN_ROOT = 0x0, TVGN_NEXT = 0x1, TVGN_PREVIOUS = 0x2, TVGN_PARENT = 0x3, TVGN_CHILD = 0x4,
               TVGN_DROPHILITE = 0x8, TVGN_CARET = 0x9;
constexpr UINT TVIS_SELECTED = 0x2, TVIS_DROPHILITED = 0x8, TVIS_EXPANDED = 0x20, TVIS_EXPANDEDONCE = 0x40,
               TVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT TVHT_NOWHERE = 0x1, TVHT_ONITEMICON = 0x2, TVHT_ONITEMLABEL = 0x4, TVHT_ONITEMINDENT = 0x8,
               TVHT_ONITEMBUTTON = 0x10, TVHT_ONITEMRIGHT = 0x20, TVHT_ONITEMSTATEICON = 0x40,
               TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
constexpr int TVSIL_NORMAL = 0, TVSIL_STATE = 2;
constexpr UINT TVC_BYMOUSE = 0x1, TVC_BYKEYBOARD = 0x2, TVC_UNKNOWN = 0x0;

struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
};

struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};
using LPNMTREEVIEW = NMTREEVIEW*;

using PFNTVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
struct TVSORTCB {
    HTREEITEM hParent = nullptr;
    PFNTVCOMPARE lpfnCompare = nullptr;
    LPARAM lParam = 0;
};

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    static QWidget* MakeWidget(DWORD dwStyle, QWidget* parent);

    HTREEITEM InsertItem(LPCTSTR text, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR text, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
    HTREEITEM GetSelectedItem() const;
    HTREEITEM GetDropHilightItem() const { return m_dropHilite; }
    BOOL SelectItem(HTREEITEM hItem);
    BOOL SelectDropTarget(HTREEITEM hItem);
    UINT GetCount() const;

    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR text);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR data);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    // Whether the item has children or shows a child button (cChildren).
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    // Shows a child button on an item that has no children yet.
    void SetChildButton(HTREEITEM hItem, BOOL bShow);
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    BOOL EnsureVisible(HTREEITEM hItem);
    BOOL GetCheck(HTREEITEM hItem) const;
    BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE);
    BOOL GetItemRect(HTREEITEM hItem, LPRECT rect, BOOL bTextOnly) const;
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    // Sorts the children of an item (TVI_ROOT: the top level) by text, or by the callback.
    BOOL SortChildren(HTREEITEM hItem);
    BOOL SortChildrenCB(const TVSORTCB* pSort);

    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;

    CString GetClassName() const override { return "SysTreeView32"; }
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    // NM_RCLICK; when the parent answers non-zero, the context menu of that click is not asked for.
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    // With check boxes the space bar switches the selected item's box right away;
    // Ctrl+C copies nothing (IsItemViewCopyKey).
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Every item is deleted (TVN_DELETEITEM for each) before the tree goes.
    void OnDestroy() override;

protected:
    void OnWidgetAttached() override;
    void ApplyStyle() override;
    // Whether a context-menu request at the point follows a right click whose NM_RCLICK
    // the parent handled (the keyboard's request, at -1, -1, never does); clears the mark.
    bool FollowsHandledRightClick(CPoint point);

private:
    void NotifyItem(UINT code, HTREEITEM oldItem, HTREEITEM newItem, UINT action, LRESULT* result = nullptr);
    void NotifyDeleted(HTREEITEM hItem);
    void RefreshIcon(HTREEITEM hItem);
    CImageList* m_normal = nullptr;
    CImageList* m_state = nullptr;
    HTREEITEM m_dropHilite = nullptr;
    bool m_rightClickHandled = false;
    bool m_programmatic = false;
};

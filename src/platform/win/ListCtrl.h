#pragma once
// A list view: rows of GBK texts in columns (report view), or the first column
// only with bigger or smaller icons (icon, small-icon and list views show the
// rows one under the other here). Rows carry item data, images, selection,
// focus and check boxes (LVS_EX_CHECKBOXES). Notifies its parent with NM_CLICK,
// NM_DBLCLK, NM_RCLICK, NM_RETURN, LVN_ITEMCHANGING, LVN_ITEMCHANGED,
// LVN_COLUMNCLICK and LVN_ENDLABELEDIT.
//
//  1. A row's state image (its check box) changes only after LVN_ITEMCHANGING,
//     whether the user clicks the box or the program sets the state
//     (SetItemState, SetCheck): a nonzero answer keeps the old state, and
//     SetItemState then answers FALSE. An allowed change is followed by
//     LVN_ITEMCHANGED. A row inserted with a state image asks nothing.
//  2. Column widths are given in pixels for the faces the program was laid out
//     with; the faces here draw wider and the dialog templates do not grow with
//     them. So a shown report list fits its columns to what they show: a column
//     narrower than its caption or its widest shown text is widened to it, and
//     while the columns together are wider than the list, the room they have
//     beyond their texts is given up, each column in proportion to its room.
//     A value is never clipped; only texts wider than the whole list scroll.
//  3. A row is as high as a line of the list's face with a pixel above and
//     below it, or as its row picture or check box where that is higher: the
//     text never touches the rows or grid lines around it.
//  4. Home and End (without Ctrl or Shift) make the first or last row the current
//     and only selected row, also when no row was current before.
//  5. A row's label (its first column) is edited in place only through
//     EditLabel: Enter or leaving the editor sends LVN_ENDLABELEDIT with the
//     typed text, which the row keeps only when the parent answers nonzero;
//     Escape sends it without a text (pszText null). No click or key starts
//     an editor by itself.

#include "platform/win/CmdTarget.h"
#include "platform/win/Wnd.h"

class CImageList;

constexpr int LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2, LVCFMT_JUSTIFYMASK = 3;
constexpr UINT LVCF_FMT = 0x1, LVCF_WIDTH = 0x2, LVCF_TEXT = 0x4, LVCF_SUBITEM = 0x8;
constexpr UINT LVIF_TEXT = 0x1, LVIF_IMAGE = 0x2, LVIF_PARAM = 0x4, LVIF_STATE = 0x8;
constexpr UINT LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2, LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT LVNI_ALL = 0x0, LVNI_FOCUSED = 0x1, LVNI_SELECTED = 0x2;
constexpr UINT LVHT_NOWHERE = 0x1, LVHT_ONITEMICON = 0x2, LVHT_ONITEMLABEL = 0x4, LVHT_ONITEMSTATEICON = 0x8,
               LVHT_ONITEM = 0xE;
constexpr int LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2;
constexpr UINT LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2;
#define INDEXTOSTATEIMAGEMASK(i) (static_cast<UINT>(i) << 12)

struct LVCOLUMN {
    UINT mask = 0;
    int fmt = 0;
    int cx = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iSubItem = 0;
};

struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    const char* pszText = nullptr;
    int iImage = 0;
    LPARAM lParam = 0;
};

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction;
    LPARAM lParam = 0;
};
using LPNMLISTVIEW = NMLISTVIEW*;

struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction;
    LPARAM lParam = 0;
    UINT uKeyFlags = 0;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

// LVN_ENDLABELEDIT: item.iItem the row, item.pszText the typed text (GBK) or null when cancelled.
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};

using PFNLVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

// Ctrl+C or Ctrl+Insert: list and tree controls copy nothing themselves, so their
// widget's own copy of the current text (which would replace the program's
// clipboard) never runs.
bool IsItemViewCopyKey(UINT nChar);

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    static QWidget* MakeWidget(DWORD dwStyle, QWidget* parent);

    // ---- columns ----
    int InsertColumn(int nCol, LPCTSTR heading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    // FALSE when there is no such column.
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);
    int GetColumnCount() const;

    // ---- rows ----
    int InsertItem(const LVITEM* pItem);
    int InsertItem(int nItem, LPCTSTR text);
    int InsertItem(int nItem, LPCTSTR text, int nImage);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemText(int nItem, int nSubItem, char* buffer, int nLen) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR text);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR data);
    BOOL SetItemImage(int nItem, int nImage);
    int GetItemImage(int nItem) const;
    // nItem -1: every row.
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const;
    BOOL GetCheck(int nItem) const;
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE);
    UINT GetSelectedCount() const;
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;
    int GetNextItem(int nItem, int nFlags) const;
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    BOOL GetItemPosition(int nItem, LPPOINT pt) const;
    BOOL GetItemRect(int nItem, LPRECT rect, UINT nCode) const;
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
    // Note 5: opens the editor on the row's label, with the focus; FALSE without such a row.
    BOOL EditLabel(int nItem);

    // ---- looks ----
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    DWORD GetExtendedStyle() const { return m_lvExStyle; }

    CString GetClassName() const override { return "SysListView32"; }
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    // NM_RCLICK; when the parent answers non-zero, the context menu of that click is not asked for.
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // ---- for a view that shows the list (CListView) ----
    // The window whose parent the list's notifications reach (the list itself unless set).
    void SetNotifyWindow(CWnd* pWnd) { m_notifyWindow = pWnd; }
    // NM_CLICK, NM_DBLCLK or NM_RCLICK for a mouse event at the point; the parent's answer.
    LRESULT SendActivate(UINT code, CPoint point, UINT nFlags);
    // NM_RETURN, as the Enter key sends it.
    void SendReturn();

protected:
    void OnWidgetAttached() override;
    void ApplyStyle() override;

private:
    CWnd* Notifier() { return m_notifyWindow ? m_notifyWindow : this; }
    // LVN_ENDLABELEDIT for the row (text null: cancelled); whether the parent took the text.
    bool EndLabelEdit(int nItem, const char* text);
    void RefreshIcon(int nItem);
    // The pictures the rows show in the current view.
    CImageList* RowImages() const;
    // LVN_ITEMCHANGING (when asked) and LVN_ITEMCHANGED around a change of the
    // row's state image; FALSE when the parent refused the change.
    bool ChangeStateImage(int nItem, int image, bool ask);
    CWnd* m_notifyWindow = nullptr;
    bool m_rightClickHandled = false;
    CImageList* m_normal = nullptr;
    CImageList* m_small = nullptr;
    CImageList* m_state = nullptr;
    DWORD m_lvExStyle = 0;
    bool m_quiet = false;  // changes made by the program itself send no LVN_ITEMCHANGED
    int m_labelRow = -1;   // the row whose label is being edited
};

/*
 * Shows report entries as a tree and links the tree to the dialog's list. Each item below the root
 * carries a number that leads to its key in m_keys; a selection passes that key to the list, and
 * the open command adds the keyed report to it. Fill rebuilds items and keys together and uses the
 * selection to find parents, with m_bFilling keeping those selections away from the list.
 */
#include "report/designer/ui/BbExChangeTree.h"

#include <QImage>
#include <QPainter>

#include "app/QxWinApp.h"
#include "core/util/TextHelpers.h"
#include "platform/win/Bitmap.h"
#include "platform/win/Menu.h"
#include "report/designer/BbExchange.h"
#include "report/designer/ui/BbExchangeDlg.h"
#include "res/ResourceIds.h"

BEGIN_MESSAGE_MAP(CBbExChangeTree, CQxbbTree)
    ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
END_MESSAGE_MAP()

namespace {

// Root, mother (closed book) and child (sheet) pictures; images 0..3.
QImage TreeImage(int kind) {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(kind == 0 ? QColor(240, 200, 90) : kind == 1 ? QColor(90, 140, 210) : QColor(255, 255, 255));
    if (kind == 3) {
        p.drawRect(3, 1, 10, 13);
        // Gives three lines, at y 4, 7 and 10.
        for (int y = 4; y < 13; y += 3) p.drawLine(5, y, 11, y);
    } else {
        p.drawRect(2, 3, 12, 10);
    }
    return img;
}

}  // namespace

void CBbExChangeTree::Fill(const CBbCatalogArray& entries) {
    m_bFilling = TRUE;
    // The pictures are made once and kept over later fills. The order of adding fixes the numbers
    // used below: 0 for the root, 1 for a mother, 3 for a child.
    if (!m_images.IsCreated()) {
        m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 0);
        for (int kind = 0; kind < 4; ++kind) {
            CBitmap picture;
            picture.SetImage(TreeImage(kind));
            m_images.Add(&picture, RGB(255, 0, 255));
        }
    }
    DeleteAllItems();
    SetImageList(&m_images, TVSIL_NORMAL);
    // Item data index this array, so it is emptied together with the items.
    m_keys.clear();
    HTREEITEM root = InsertItem("我的报表", 0, 0, TVI_ROOT);
    SetItemData(root, 0);
    // Mothers in order, then each child under its parent level.
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        const CBbCatalogEntry& e = entries[i];
        if (!e.sSubNo.IsEmpty()) continue;
        HTREEITEM item = InsertItem(FormatString("(%d)%s", e.nNo, e.sNa.GetString()), 1, 1, root);
        // The key goes in first and the new size becomes the item's data: the first mother gets 1
        // and finds its key at index 0. The root keeps 0, which stands for no key.
        m_keys.push_back(CBbExchange::SourceKey(e.nNo, CString()));
        SetItemData(item, m_keys.size());
    }
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        const CBbCatalogEntry& e = entries[i];
        if (e.sSubNo.IsEmpty()) continue;
        const CString parentChild = LeftOfLastChar(e.sSubNo, '\\');
        // Selecting the parent is the way to find its item. An entry whose parent is not in the
        // tree yet is passed over, so parents must come before their children in the entries.
        if (!SelectKey(CBbExchange::SourceKey(e.nNo, parentChild))) continue;
        HTREEITEM parent = GetSelectedItem();
        // For "2\5" the last backslash is at 1 and the label shows "5". Without a backslash the
        // result is -1, and Mid(0) takes the whole number.
        const int at = e.sSubNo.ReverseFind('\\');
        HTREEITEM item = InsertItem(FormatString("(%s)%s", e.sSubNo.Mid(at + 1).GetString(), e.sNa.GetString()), 3, 3,
                                    parent);
        m_keys.push_back(CBbExchange::SourceKey(e.nNo, e.sSubNo));
        SetItemData(item, m_keys.size());
    }
    // Expand the root and every parent that got children.
    std::vector<HTREEITEM> stack{root};
    while (!stack.empty()) {
        HTREEITEM item = stack.back();
        stack.pop_back();
        HTREEITEM child = GetChildItem(item);
        if (child) Expand(item, TVE_EXPAND);
        for (; child; child = GetNextSiblingItem(child)) stack.push_back(child);
    }
    // Drops the selection left over from the search for parents. It comes before m_bFilling is
    // cleared, so the list does not follow.
    SelectItem(root);
    m_bFilling = FALSE;
}

CString CBbExChangeTree::KeyOf(HTREEITEM item) const {
    if (!item) return CString();
    const DWORD_PTR data = GetItemData(item);
    // Data 3 reads m_keys[2]; 0 and numbers past the end give an empty key.
    return data >= 1 && data <= m_keys.size() ? m_keys[data - 1] : CString();
}

// Turns the key into its index, then walks the tree for the item whose data is that index plus
// one. Outside Fill the selection also reaches OnSelChanged and so moves the list.
BOOL CBbExChangeTree::SelectKey(const CString& key) {
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] != key) continue;
        // Walk the tree for the item with that data.
        std::vector<HTREEITEM> stack{GetRootItem()};
        while (!stack.empty()) {
            HTREEITEM item = stack.back();
            stack.pop_back();
            // An empty tree has no root item, and the stack then holds a null.
            if (!item) continue;
            if (GetItemData(item) == i + 1) return SelectItem(item);
            for (HTREEITEM c = GetChildItem(item); c; c = GetNextSiblingItem(c)) stack.push_back(c);
        }
    }
    return FALSE;
}

BOOL CBbExChangeTree::IsCommandAllowed(UINT nID) {
    // Tested before the operator, so these three stay available to operator "101" as well.
    if (nID == vxres::ID_CALCULATOR || nID == kRefreshCommand || nID == ID_HELP) return TRUE;
    CQxWinApp* app = GetTheApp();
    if (app && app->GetYearFileSession().GetOperatorNo() == "101") return FALSE;
    switch (nID) {
    case vxres::ID_OPEN:
    case vxres::ID_MODIFY: return m_nMode == 0 && !KeyOf(GetSelectedItem()).IsEmpty();
    case vxres::ID_NEW:
    case vxres::ID_DELETE:
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE: return FALSE;
    default: return TRUE;
    }
}

void CBbExChangeTree::OpenSelected() {
    // Double click and the keyboard come here without passing the menu, so the permission is
    // tested again.
    if (m_nMode != 0 || !m_pDlg || !IsCommandAllowed(kExportCommand)) return;
    const CString key = KeyOf(GetSelectedItem());
    if (key.IsEmpty()) return;
    int no = 0;
    CString childNo;
    CBbCatalogEntry::ParseKey(key, no, childNo);
    m_pDlg->m_list.AddReport(no, childNo);
}

void CBbExChangeTree::OnSelChanged(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    if (m_bFilling || !m_pDlg) return;
    const CString key = KeyOf(GetSelectedItem());
    // The root has an empty key and leaves the list's row as it is.
    if (!key.IsEmpty()) m_pDlg->m_list.SelectKey(key);
}

void CBbExChangeTree::OnDoubleClick(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    OpenSelected();
}

void CBbExChangeTree::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // GetKeyState is negative while the key is held down. Returning here keeps the keystroke from
    // the base class.
    if ((nChar == 'O' || nChar == 'M') && GetKeyState(VK_CONTROL) < 0) {
        OpenSelected();
        return;
    }
    CQxbbTree::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CBbExChangeTree::ShowContextMenu(CPoint point) {
    CMenu menu;
    menu.CreatePopupMenu();
    const bool table = IsCommandAllowed(kExportCommand) != FALSE;
    if (m_nMode == 0) {
        menu.AppendMenu(MF_STRING | (table ? 0 : MF_GRAYED), kExportCommand, "此表导出(&o)\tCtrl+O");
        menu.AppendMenu(MF_SEPARATOR);
    }
    menu.AppendMenu(MF_STRING, kRefreshCommand, "刷新");
    // With TPM_RETURNCMD the choice comes back as the result instead of being sent as a command; 0
    // means the menu was dismissed.
    const UINT chosen = menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this);
    if (chosen == kExportCommand && table) OpenSelected();
    else if (chosen == kRefreshCommand && m_pDlg) {
        // Either call ends in Fill on this tree: an export reads the catalogue again, an import
        // plans its rows again.
        if (m_nMode == 0) m_pDlg->FillExportTree();
        else m_pDlg->RebuildPreview();
    }
}

void CBbExChangeTree::OnContextMenu(CWnd*, CPoint point) { ShowContextMenu(point); }

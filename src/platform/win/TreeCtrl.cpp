/*
 * Presents a QTreeWidget through tree control calls and notifications. An item handle is the
 * QTreeWidgetItem pointer itself, and the caller's value, picture indexes and flags live in data
 * roles of the item's column 0. Qt's signals for selection and expansion become TVN_ messages to
 * the parent through NotifyItem. Methods that change the tree from code set m_programmatic around
 * the Qt call, which silences the expansion messages and marks selection changes as TVC_UNKNOWN.
 * Before items are deleted, the parent is told about each of them while its handle can still be
 * read.
 */
#include "platform/win/TreeCtrl.h"

#include <QHeaderView>
#include <QPointer>
#include <QTreeWidget>
#include <algorithm>

#include "platform/win/Icons.h"
#include "platform/win/ImageList.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/QtText.h"

using vx::win::FromQString;
using vx::win::ToQString;

namespace {

enum TvRole { kTvData = Qt::UserRole + 1, kTvImage, kTvSelImage, kTvExpandedOnce, kTvChildButton };

// The TVI_ constants are markers, not pointers, so they must be filtered out before the cast. They
// come back as null, which insertion and sorting take to mean the top level and the other methods
// mostly take as no item. A handle whose item was deleted is not detected.
QTreeWidgetItem* TvItem(HTREEITEM h) {
    if (!h || h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT) return nullptr;
    return reinterpret_cast<QTreeWidgetItem*>(h);
}
HTREEITEM TvHandle(QTreeWidgetItem* i) { return reinterpret_cast<HTREEITEM>(i); }
QTreeWidget* TvWidget(QWidget* w) { return qobject_cast<QTreeWidget*>(w); }

}  // namespace

QWidget* CTreeCtrl::MakeWidget(DWORD, QWidget* parent) {
    auto* t = new QTreeWidget(parent);
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    // With single selection, Qt's current item can stand for the selected item, as GetSelectedItem
    // and GetItemState assume.
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    QWidget* parent = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    return CreateControl(MakeWidget(dwStyle, parent), dwStyle, rect, pParentWnd, nID);
}

// Connects the widget's signals to the parent's notifications. SignalContext() is the context
// object of each connection, so Qt drops them when that object is destroyed and no lambda runs on
// a dead control.
void CTreeCtrl::OnWidgetAttached() {
    QTreeWidget* t = TvWidget(m_widget);
    if (!t) return;
    QObject::connect(t, &QTreeWidget::currentItemChanged, SignalContext(), [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        // The picture depends on whether an item is current, so both the item gaining that place
        // and the one losing it are redrawn.
        if (now) RefreshIcon(TvHandle(now));
        if (before) RefreshIcon(TvHandle(before));
        NotifyItem(TVN_SELCHANGED, TvHandle(before), TvHandle(now), m_programmatic ? TVC_UNKNOWN : TVC_BYMOUSE);
    });
    // Qt emits these signals after the item has already opened or closed, so TVN_ITEMEXPANDING is
    // sent late and a refusal has to be undone. The guard pointer is copied into the lambda
    // because the parent's handler may destroy this control; after the call, no member may be read
    // until the guard has been checked.
    auto expanding = [this, alive = QPointer<QObject>(SignalContext())](QTreeWidgetItem* i, bool expand) {
        if (m_programmatic) return;
        LRESULT r = 0;
        NotifyItem(TVN_ITEMEXPANDING, nullptr, TvHandle(i), expand ? TVE_EXPAND : TVE_COLLAPSE, &r);
        if (!alive) return;
        QTreeWidget* tree = TvWidget(m_widget);
        if (!tree) return;
        // A nonzero answer refuses the change. Setting the item back emits the opposite signal,
        // which returns at the m_programmatic test above; without the flag, the parent would be
        // asked again about the reversal.
        if (r) {
            m_programmatic = true;
            i->setExpanded(!expand);
            m_programmatic = false;
            return;
        }
        if (expand) i->setData(0, kTvExpandedOnce, true);
        NotifyItem(TVN_ITEMEXPANDED, nullptr, TvHandle(i), expand ? TVE_EXPAND : TVE_COLLAPSE);
    };
    QObject::connect(t, &QTreeWidget::itemExpanded, SignalContext(), [expanding](QTreeWidgetItem* i) { expanding(i, true); });
    QObject::connect(t, &QTreeWidget::itemCollapsed, SignalContext(), [expanding](QTreeWidgetItem* i) { expanding(i, false); });
}

void CTreeCtrl::ApplyStyle() {
    if (QTreeWidget* t = TvWidget(m_widget)) {
        // Root items get their expand marks when either style asks for them, and also when none of
        // the low 16 style bits, which hold the control's own styles, is set.
        t->setRootIsDecorated((m_style & TVS_LINESATROOT) || (m_style & TVS_HASBUTTONS) || !(m_style & 0xFFFF));
    }
}

// Sends one tree notification and hands the parent's answer back through result if the caller
// wants it. Null and marker handles are passed on as they are, but their item fields are not
// filled, since there is no item to read.
void CTreeCtrl::NotifyItem(UINT code, HTREEITEM oldItem, HTREEITEM newItem, UINT action, LRESULT* result) {
    NMTREEVIEW nm;
    nm.hdr.code = code;
    nm.action = action;
    nm.itemOld.hItem = oldItem;
    nm.itemNew.hItem = newItem;
    if (TvItem(oldItem)) nm.itemOld.lParam = static_cast<LPARAM>(GetItemData(oldItem));
    if (TvItem(newItem)) {
        nm.itemNew.lParam = static_cast<LPARAM>(GetItemData(newItem));
        nm.itemNew.state = GetItemState(newItem, 0xFFFF);
        nm.itemNew.cChildren = ItemHasChildren(newItem);
    }
    LRESULT r = NotifyParent(&nm.hdr);
    if (result) *result = r;
}

// Picks the selected picture for the current item and the normal one for the others. It must run
// again whenever the current item, the indexes or the image list change. An index for which the
// list returns no image leaves the item without an icon.
void CTreeCtrl::RefreshIcon(HTREEITEM hItem) {
    QTreeWidgetItem* i = TvItem(hItem);
    QTreeWidget* t = TvWidget(m_widget);
    if (!i || !t || !m_normal) return;
    int image = i->data(0, (t->currentItem() == i) ? kTvSelImage : kTvImage).toInt();
    const QImage* img = m_normal->Image(image);
    i->setIcon(0, img ? vx::win::ImageIcon(*img) : QIcon());
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int nImage, int nSelectedImage, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    QTreeWidget* t = TvWidget(m_widget);
    if (!t) return nullptr;
    QTreeWidgetItem* parent = TvItem(hParent);
    auto* item = new QTreeWidgetItem;
    item->setText(0, ToQString(text ? text : ""));
    item->setData(0, kTvImage, nImage);
    item->setData(0, kTvSelImage, nSelectedImage);
    // Stored as a 64-bit number so that a pointer passed as item data survives the round trip; the
    // readers use toULongLong to match.
    item->setData(0, kTvData, QVariant::fromValue<qulonglong>(0));
    // Qt draws a box only for an item that has a check state, so each new item gets one here.
    if (m_style & TVS_CHECKBOXES) item->setCheckState(0, Qt::Unchecked);
    int count = parent ? parent->childCount() : t->topLevelItemCount();
    // Appending is the fallback: it serves TVI_LAST, a null handle and an hInsertAfter that is not
    // a child of this parent.
    int at = count;
    if (hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (hInsertAfter == TVI_SORT) {
        CString mine(text ? text : "");
        at = 0;
        // Stops at the first sibling that sorts after the new text, ignoring case, so an equal
        // text goes behind those already there. Inserting "b" among "A", "B", "C" passes "A" and
        // "B", stops at "C" and gives position 2. The result is only sorted if the siblings
        // already were.
        while (at < count) {
            QTreeWidgetItem* sib = parent ? parent->child(at) : t->topLevelItem(at);
            if (FromQString(sib->text(0)).CompareNoCase(mine) > 0) break;
            ++at;
        }
    } else if (QTreeWidgetItem* after = TvItem(hInsertAfter)) {
        int idx = parent ? parent->indexOfChild(after) : t->indexOfTopLevelItem(after);
        if (idx >= 0) at = idx + 1;
    }
    if (parent) parent->insertChild(at, item);
    else t->insertTopLevelItem(at, item);
    RefreshIcon(TvHandle(item));
    return TvHandle(item);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    return InsertItem(text, 0, 0, hParent, hInsertAfter);
}

// Announces a whole subtree, children before their parent. Nothing is deleted yet, so a handler
// can still use the handle and release what lParam refers to.
void CTreeCtrl::NotifyDeleted(HTREEITEM hItem) {
    QTreeWidgetItem* i = TvItem(hItem);
    if (!i) return;
    for (int c = 0; c < i->childCount(); ++c) NotifyDeleted(TvHandle(i->child(c)));
    NMTREEVIEW nm;
    nm.hdr.code = TVN_DELETEITEM;
    nm.itemOld.hItem = hItem;
    nm.itemOld.lParam = static_cast<LPARAM>(i->data(0, kTvData).toULongLong());
    NotifyParent(&nm.hdr);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
    if (hItem == TVI_ROOT) return DeleteAllItems();
    QTreeWidgetItem* i = TvItem(hItem);
    if (!i) return FALSE;
    NotifyDeleted(hItem);
    // The handle is about to dangle, so the drop highlight must not keep it.
    if (m_dropHilite == hItem) m_dropHilite = nullptr;
    m_programmatic = true;
    // Qt's item destructor takes the item out of the tree and deletes its children too. If the
    // current item changes as a result, the flag has that reported as TVC_UNKNOWN instead of a
    // user's choice.
    delete i;
    m_programmatic = false;
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
    QTreeWidget* t = TvWidget(m_widget);
    if (!t) return FALSE;
    // Every item is announced before the first one is freed by clear().
    for (int c = 0; c < t->topLevelItemCount(); ++c) NotifyDeleted(TvHandle(t->topLevelItem(c)));
    m_dropHilite = nullptr;
    m_programmatic = true;
    t->clear();
    m_programmatic = false;
    return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    QTreeWidget* t = TvWidget(m_widget);
    return t && t->topLevelItemCount() ? TvHandle(t->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const {
    // A null handle counts as the root here, so both give the first top-level item.
    if (hItem == TVI_ROOT || !hItem) return GetRootItem();
    QTreeWidgetItem* i = TvItem(hItem);
    return i && i->childCount() ? TvHandle(i->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const {
    QTreeWidgetItem* i = TvItem(hItem);
    QTreeWidget* t = TvWidget(m_widget);
    if (!i || !t) return nullptr;
    // Top-level items have no parent item, so their position comes from the widget instead.
    QTreeWidgetItem* p = i->parent();
    int idx = p ? p->indexOfChild(i) : t->indexOfTopLevelItem(i);
    int n = p ? p->childCount() : t->topLevelItemCount();
    if (idx < 0 || idx + 1 >= n) return nullptr;
    return TvHandle(p ? p->child(idx + 1) : t->topLevelItem(idx + 1));
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const {
    QTreeWidgetItem* i = TvItem(hItem);
    QTreeWidget* t = TvWidget(m_widget);
    if (!i || !t) return nullptr;
    QTreeWidgetItem* p = i->parent();
    int idx = p ? p->indexOfChild(i) : t->indexOfTopLevelItem(i);
    if (idx <= 0) return nullptr;
    return TvHandle(p ? p->child(idx - 1) : t->topLevelItem(idx - 1));
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const {
    QTreeWidgetItem* i = TvItem(hItem);
    return i ? TvHandle(i->parent()) : nullptr;
}

// TVGN_ROOT, TVGN_CARET and TVGN_DROPHILITE ignore hItem; the other codes step from it. An unknown
// code gives null, which ends a caller's loop.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const {
    switch (nCode) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(hItem);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(hItem);
    case TVGN_PARENT: return GetParentItem(hItem);
    case TVGN_CHILD: return GetChildItem(hItem);
    case TVGN_CARET: return GetSelectedItem();
    case TVGN_DROPHILITE: return m_dropHilite;
    default: return nullptr;
    }
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
    QTreeWidget* t = TvWidget(m_widget);
    return t ? TvHandle(t->currentItem()) : nullptr;
}

// A null or marker handle clears the current item. The parent still gets TVN_SELCHANGED when the
// item changes, with TVC_UNKNOWN as the action.
BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) {
    QTreeWidget* t = TvWidget(m_widget);
    if (!t) return FALSE;
    m_programmatic = true;
    t->setCurrentItem(TvItem(hItem));
    m_programmatic = false;
    return TRUE;
}

// Only records the handle, which GetItemState and GetNextItem then report; the selection stays
// where it is.
BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem) {
    m_dropHilite = hItem;
    return TRUE;
}

UINT CTreeCtrl::GetCount() const {
    QTreeWidget* t = TvWidget(m_widget);
    if (!t) return 0;
    UINT n = 0;
    // Walks the whole tree, including items under collapsed parents, so the cost grows with the
    // number of items.
    for (QTreeWidgetItemIterator it(t); *it; ++it) ++n;
    return n;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    QTreeWidgetItem* i = TvItem(hItem);
    return i ? FromQString(i->text(0)) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR text) {
    QTreeWidgetItem* i = TvItem(hItem);
    if (!i) return FALSE;
    i->setText(0, ToQString(text ? text : ""));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    QTreeWidgetItem* i = TvItem(hItem);
    return i ? static_cast<DWORD_PTR>(i->data(0, kTvData).toULongLong()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR data) {
    QTreeWidgetItem* i = TvItem(hItem);
    if (!i) return FALSE;
    i->setData(0, kTvData, QVariant::fromValue<qulonglong>(data));
    return TRUE;
}

// On FALSE the two output values are left untouched.
BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
    QTreeWidgetItem* i = TvItem(hItem);
    if (!i) return FALSE;
    nImage = i->data(0, kTvImage).toInt();
    nSelectedImage = i->data(0, kTvSelImage).toInt();
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
    QTreeWidgetItem* i = TvItem(hItem);
    if (!i) return FALSE;
    i->setData(0, kTvImage, nImage);
    i->setData(0, kTvSelImage, nSelectedImage);
    RefreshIcon(hItem);
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
    QTreeWidgetItem* i = TvItem(hItem);
    QTreeWidget* t = TvWidget(m_widget);
    if (!i || !t) return 0;
    UINT s = 0;
    if (t->currentItem() == i) s |= TVIS_SELECTED;
    if (i->isExpanded()) s |= TVIS_EXPANDED;
    if (i->data(0, kTvExpandedOnce).toBool()) s |= TVIS_EXPANDEDONCE;
    if (m_dropHilite == hItem) s |= TVIS_DROPHILITED;
    // The check box travels as a state image number in bits 12 and up: 1 for unchecked and 2 for
    // checked. A checked item thus adds 0x2000, an unchecked one 0x1000.
    if (m_style & TVS_CHECKBOXES) s |= (i->checkState(0) == Qt::Checked ? 2u : 1u) << 12;
    return s & nStateMask;
}

// Applies only the bits named in nStateMask, through the same methods a caller would use, so their
// notification rules hold here too.
BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
    QTreeWidgetItem* i = TvItem(hItem);
    if (!i) return FALSE;
    if (nStateMask & TVIS_EXPANDEDONCE) i->setData(0, kTvExpandedOnce, (nState & TVIS_EXPANDEDONCE) != 0);
    if (nStateMask & TVIS_SELECTED && (nState & TVIS_SELECTED)) SelectItem(hItem);
    // The reverse of the coding in GetItemState: 0x2000 shifted by 12 is 2 and checks the box,
    // while 0x1000 gives 1 and clears it.
    if (nStateMask & TVIS_STATEIMAGEMASK) SetCheck(hItem, ((nState & TVIS_STATEIMAGEMASK) >> 12) == 2);
    if (nStateMask & TVIS_EXPANDED) Expand(hItem, (nState & TVIS_EXPANDED) ? TVE_EXPAND : TVE_COLLAPSE);
    return TRUE;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
    QTreeWidgetItem* i = TvItem(hItem);
    if (!i) return FALSE;
    // An item marked by SetChildButton counts as having children even while it is empty, so a
    // parent can fill it when it is first expanded.
    return i->childCount() > 0 || i->data(0, kTvChildButton).toBool();
}

void CTreeCtrl::SetChildButton(HTREEITEM hItem, BOOL bShow) {
    QTreeWidgetItem* i = TvItem(hItem);
    if (!i) return;
    i->setData(0, kTvChildButton, bShow != 0);
    // Turning the button off returns to showing the mark only when there are real children.
    i->setChildIndicatorPolicy(bShow ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// TVE_TOGGLE opens a closed item and closes an open one; a code other than TVE_EXPAND and
// TVE_TOGGLE collapses. The parent gets no expansion messages for a change made here.
BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
    QTreeWidgetItem* i = TvItem(hItem);
    if (!i) return FALSE;
    bool expand = nCode == TVE_EXPAND || (nCode == TVE_TOGGLE && !i->isExpanded());
    m_programmatic = true;
    i->setExpanded(expand);
    m_programmatic = false;
    // The signal handler returns early for changes made by code, so the expanded-once mark has to
    // be set here as well.
    if (expand) i->setData(0, kTvExpandedOnce, true);
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
    QTreeWidget* t = TvWidget(m_widget);
    QTreeWidgetItem* i = TvItem(hItem);
    if (!t || !i) return FALSE;
    // Scrolling to an item makes Qt open its collapsed ancestors; the flag keeps those expansions
    // from being sent to the parent.
    m_programmatic = true;
    t->scrollToItem(i);
    m_programmatic = false;
    return TRUE;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const {
    QTreeWidgetItem* i = TvItem(hItem);
    return i && i->checkState(0) == Qt::Checked;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck) {
    QTreeWidgetItem* i = TvItem(hItem);
    if (!i) return FALSE;
    i->setCheckState(0, fCheck ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

// Gives the item's rectangle in the control's coordinates. Qt reports it relative to the viewport,
// so the viewport's offset is added. FALSE means the rectangle is empty, as for an item under a
// collapsed parent.
BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT rect, BOOL) const {
    QTreeWidget* t = TvWidget(m_widget);
    QTreeWidgetItem* i = TvItem(hItem);
    if (!t || !i) return FALSE;
    QRect r = t->visualItemRect(i).translated(t->viewport()->mapTo(t, QPoint(0, 0)));
    *rect = CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    return !r.isEmpty();
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    QTreeWidget* t = TvWidget(m_widget);
    // Set before the early returns, so a miss always leaves TVHT_NOWHERE in the flags.
    if (pFlags) *pFlags = TVHT_NOWHERE;
    if (!t) return nullptr;
    QPoint vp = t->viewport()->mapFrom(t, QPoint(pt.x, pt.y));
    QTreeWidgetItem* i = t->itemAt(vp);
    if (!i) return nullptr;
    // The row is split from left to right, each test relying on the ones before it having failed.
    // With the item starting at 40, an indentation of 20, check boxes and 16-pixel icons, x from
    // 20 to 39 is the button if there are children, 40 to 59 the check box, 60 to 79 the icon, and
    // then come the text plus 6 pixels and the space to its right. Without boxes or an icon, that
    // zone has no width.
    if (pFlags) {
        QRect r = t->visualItemRect(i);
        int indent = r.left();
        int x = vp.x();
        bool hasCheck = (m_style & TVS_CHECKBOXES) != 0;
        int checkW = hasCheck ? 20 : 0;
        int iconW = i->icon(0).isNull() ? 0 : t->iconSize().width() + 4;
        if (x < indent) *pFlags = ItemHasChildren(TvHandle(i)) && x >= indent - t->indentation() ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
        else if (x < indent + checkW) *pFlags = TVHT_ONITEMSTATEICON;
        else if (x < indent + checkW + iconW) *pFlags = TVHT_ONITEMICON;
        else if (x < indent + checkW + iconW + t->fontMetrics().horizontalAdvance(i->text(0)) + 6) *pFlags = TVHT_ONITEMLABEL;
        else *pFlags = TVHT_ONITEMRIGHT;
    }
    return TvHandle(i);
}

// Sorts one level by text, ignoring case; a null or marker handle means the top level. The items
// are detached, ordered and put back, so handles stay valid and deeper levels move along with
// their parents. Equal texts keep their order.
BOOL CTreeCtrl::SortChildren(HTREEITEM hItem) {
    QTreeWidget* t = TvWidget(m_widget);
    if (!t) return FALSE;
    QTreeWidgetItem* p = TvItem(hItem);
    QList<QTreeWidgetItem*> kids = p ? p->takeChildren() : QList<QTreeWidgetItem*>();
    // Taking index 0 each time collects the items in their present order, which the stable sort
    // needs to keep ties as they were.
    if (!p) while (t->topLevelItemCount()) kids.append(t->takeTopLevelItem(0));
    std::stable_sort(kids.begin(), kids.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return FromQString(a->text(0)).CompareNoCase(FromQString(b->text(0))) < 0;
    });
    m_programmatic = true;
    if (p) p->addChildren(kids);
    else t->addTopLevelItems(kids);
    m_programmatic = false;
    return TRUE;
}

BOOL CTreeCtrl::SortChildrenCB(const TVSORTCB* pSort) {
    QTreeWidget* t = TvWidget(m_widget);
    if (!t || !pSort || !pSort->lpfnCompare) return FALSE;
    QTreeWidgetItem* p = TvItem(pSort->hParent);
    // Detaching the items can move the current item elsewhere, so it is remembered here and
    // restored once they are back. The pointer stays good because the items are taken out, not
    // deleted.
    QTreeWidgetItem* current = t->currentItem();
    QList<QTreeWidgetItem*> kids = p ? p->takeChildren() : QList<QTreeWidgetItem*>();
    if (!p) while (t->topLevelItemCount()) kids.append(t->takeTopLevelItem(0));
    std::stable_sort(kids.begin(), kids.end(), [pSort](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        // The callback sees the two items' data values, not their handles, followed by the
        // caller's own lParam; a negative result puts the first item ahead.
        return pSort->lpfnCompare(static_cast<LPARAM>(a->data(0, kTvData).toULongLong()),
                                  static_cast<LPARAM>(b->data(0, kTvData).toULongLong()), pSort->lParam) < 0;
    });
    m_programmatic = true;
    if (p) p->addChildren(kids);
    else t->addTopLevelItems(kids);
    if (current) t->setCurrentItem(current);
    m_programmatic = false;
    return TRUE;
}

// Keeps only the pointer, so the list must outlive its use by this control, and returns the list
// it replaces. Types other than TVSIL_STATE share the normal slot.
CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    CImageList*& slot = nImageListType == TVSIL_STATE ? m_state : m_normal;
    CImageList* old = slot;
    slot = pImageList;
    if (QTreeWidget* t = TvWidget(m_widget); t && nImageListType == TVSIL_NORMAL) {
        if (pImageList) t->setIconSize(QSize(pImageList->GetImageSize().cx, pImageList->GetImageSize().cy));
        // The icons were made from the previous list, so every item needs a new one.
        for (QTreeWidgetItemIterator it(t); *it; ++it) RefreshIcon(TvHandle(*it));
    }
    return old;
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const {
    return nImageListType == TVSIL_STATE ? m_state : m_normal;
}

void CTreeCtrl::OnLButtonDown(UINT, CPoint point) {
    // The default handling comes first, so the parent hears of the click after the widget has
    // dealt with the press.
    Default();
    NMHDR hdr;
    hdr.code = NM_CLICK;
    (void)point;
    NotifyParent(&hdr);
}

void CTreeCtrl::OnLButtonDblClk(UINT, CPoint) {
    Default();
    NMHDR hdr;
    hdr.code = NM_DBLCLK;
    NotifyParent(&hdr);
}

void CTreeCtrl::OnRButtonDown(UINT, CPoint point) {
    // The item under the mouse is drop-highlighted while the parent handles the click.
    m_dropHilite = HitTest(point);
    NMHDR hdr;
    hdr.code = NM_RCLICK;
    LRESULT r = NotifyParent(&hdr);
    // The highlight lasts only for the notification; a handler can read it with TVGN_DROPHILITE to
    // learn which item was clicked.
    m_dropHilite = nullptr;
    // Kept for the context menu request that may follow. A handled click also skips the default
    // processing below.
    m_rightClickHandled = r != 0;
    if (!r) Default();
}

// Tells whether a context menu request belongs to a right click the parent has already handled.
// The point (-1, -1) marks a request from the keyboard, which is never dropped. The mark is
// cleared in either case, so one handled click suppresses at most one request.
bool CTreeCtrl::FollowsHandledRightClick(CPoint point) {
    const bool handled = m_rightClickHandled && !(point.x == -1 && point.y == -1);
    m_rightClickHandled = false;
    return handled;
}

void CTreeCtrl::OnContextMenu(CWnd* pWnd, CPoint point) {
    // The request that follows a right click whose notification was handled is dropped.
    if (!FollowsHandledRightClick(point)) CWnd::OnContextMenu(pWnd, point);
}

void CTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Taken here, the blank never reaches the widget, which would switch the box once more.
    if (nChar == VK_SPACE && (m_style & TVS_CHECKBOXES)) {
        if (HTREEITEM h = GetSelectedItem()) {
            SetCheck(h, !GetCheck(h));
            return;
        }
    }
    // A key recognized as the copy key ends here and is not passed to the base class.
    if (IsItemViewCopyKey(nChar)) return;
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

void CTreeCtrl::OnDestroy() {
    // Must come before the base class's handling, while the widget is still there, so that the
    // parent gets TVN_DELETEITEM for the remaining items and can release their data. The
    // FromWidget test skips this when the widget no longer maps to this object.
    if (TvWidget(m_widget) && CWnd::FromWidget(m_widget) == this) DeleteAllItems();
    CWnd::OnDestroy();
}

/*
 * Presents a QListWidget through the list box calls of the Windows API. The methods keep no copy
 * of the rows: they cast m_widget at each call and work on the items directly, and without a list
 * widget they answer LB_ERR, a count of 0, or do nothing. In the other direction, OnWidgetAttached
 * turns the widget's signals into notifications to the parent, and OnKeyDown lets the parent
 * decide about a key first.
 */
#include "platform/win/ListBox.h"

#include <QListWidget>

#include "platform/win/QtText.h"

using vx::win::FromQString;
using vx::win::ToQString;

namespace {
// Gives null for a missing widget as well as for one of another type, so callers need a single
// check.
QListWidget* LbWidget(QWidget* w) { return qobject_cast<QListWidget*>(w); }
}

QWidget* CListBox::MakeWidget(DWORD dwStyle, QWidget* parent) {
    auto* l = new QListWidget(parent);
    // Both multiple-selection styles get the same Qt mode, in which Ctrl and Shift extend the
    // selection.
    l->setSelectionMode((dwStyle & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) ? QAbstractItemView::ExtendedSelection
                                                                          : QAbstractItemView::SingleSelection);
    return l;
}

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    QWidget* parent = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    return CreateControl(MakeWidget(dwStyle, parent), dwStyle, rect, pParentWnd, nID);
}

void CListBox::OnWidgetAttached() {
    QListWidget* l = LbWidget(m_widget);
    if (!l) return;
    // The lambdas hold this, so the connections are tied to a context object: Qt drops them when
    // that object is destroyed.
    QObject::connect(l, &QListWidget::itemSelectionChanged, SignalContext(), [this] { NotifyParent(LBN_SELCHANGE); });
    QObject::connect(l, &QListWidget::itemDoubleClicked, SignalContext(), [this](QListWidgetItem*) { NotifyParent(LBN_DBLCLK); });
}

int CListBox::GetCount() const { return LbWidget(m_widget) ? LbWidget(m_widget)->count() : 0; }

int CListBox::GetCurSel() const {
    QListWidget* l = LbWidget(m_widget);
    if (!l) return LB_ERR;
    QListWidgetItem* cur = l->currentItem();
    // Qt can have a current item that is not selected, so being current alone does not count as a
    // selection.
    return cur && cur->isSelected() ? l->row(cur) : LB_ERR;
}

int CListBox::SetCurSel(int nSelect) {
    QListWidget* l = LbWidget(m_widget);
    if (!l) return LB_ERR;
    // Signals are blocked so that a selection set by the program does not reach the parent as
    // LBN_SELCHANGE.
    l->blockSignals(true);
    l->clearSelection();
    if (nSelect >= 0 && nSelect < l->count()) {
        l->setCurrentRow(nSelect);
        l->item(nSelect)->setSelected(true);
    }
    l->blockSignals(false);
    // An index out of range, such as -1, has cleared the selection by now and still returns
    // LB_ERR.
    return nSelect >= 0 && nSelect < l->count() ? nSelect : LB_ERR;
}

int CListBox::AddString(LPCTSTR text) {
    QListWidget* l = LbWidget(m_widget);
    if (!l) return LB_ERR;
    int at = l->count();
    // Walks past the entries that sort before or equal to the text, ignoring case, so an equal one
    // goes after those present: "PEAR" added to "Apple", "pear" lands at 2. This relies on the
    // rows being in order already.
    if (m_style & LBS_SORT) {
        CString t(text ? text : "");
        at = 0;
        while (at < l->count() && FromQString(l->item(at)->text()).CompareNoCase(t) <= 0) ++at;
    }
    return InsertString(at, text);
}

int CListBox::InsertString(int nIndex, LPCTSTR text) {
    QListWidget* l = LbWidget(m_widget);
    if (!l) return LB_ERR;
    // An index out of range, -1 included, appends. LBS_SORT plays no part here: the row goes where
    // the caller says.
    if (nIndex < 0 || nIndex > l->count()) nIndex = l->count();
    l->insertItem(nIndex, ToQString(text ? text : ""));
    return nIndex;
}

int CListBox::DeleteString(UINT nIndex) {
    QListWidget* l = LbWidget(m_widget);
    if (!l || static_cast<int>(nIndex) >= l->count()) return LB_ERR;
    // takeItem detaches the item and passes its ownership to the caller, so it must be deleted
    // here.
    delete l->takeItem(static_cast<int>(nIndex));
    return l->count();
}

void CListBox::ResetContent() {
    if (QListWidget* l = LbWidget(m_widget)) l->clear();
}

int CListBox::GetText(int nIndex, CString& text) const {
    QListWidget* l = LbWidget(m_widget);
    // Emptied before the checks, so a failed call leaves an empty string and not the caller's old
    // text.
    text.Empty();
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    text = FromQString(l->item(nIndex)->text());
    return text.GetLength();
}

int CListBox::GetSel(int nIndex) const {
    QListWidget* l = LbWidget(m_widget);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    return l->item(nIndex)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int nIndex, BOOL bSelect) {
    QListWidget* l = LbWidget(m_widget);
    if (!l) return LB_ERR;
    // Index -1 addresses all rows. Unlike in SetCurSel, signals are not blocked, so changes made
    // here can notify the parent.
    if (nIndex == -1) {
        for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(bSelect != 0);
        return 0;
    }
    if (nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    l->item(nIndex)->setSelected(bSelect != 0);
    return 0;
}

int CListBox::GetSelCount() const {
    QListWidget* l = LbWidget(m_widget);
    return l ? static_cast<int>(l->selectedItems().size()) : LB_ERR;
}

int CListBox::GetSelItems(int nMaxItems, int* items) const {
    QListWidget* l = LbWidget(m_widget);
    if (!l) return LB_ERR;
    int n = 0;
    // Writes the selected rows in ascending order and stops when the array is full: with rows 1, 4
    // and 6 selected and room for 2, it stores 1 and 4 and returns 2. The array must have room for
    // nMaxItems entries.
    for (int i = 0; i < l->count() && n < nMaxItems; ++i)
        if (l->item(i)->isSelected()) items[n++] = i;
    return n;
}

int CListBox::SetItemData(int nIndex, DWORD_PTR data) {
    QListWidget* l = LbWidget(m_widget);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    l->item(nIndex)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const {
    QListWidget* l = LbWidget(m_widget);
    if (!l || nIndex < 0 || nIndex >= l->count()) return static_cast<DWORD_PTR>(LB_ERR);
    // A row whose data was never set reads as 0. A stored value equal to LB_ERR cannot be told
    // from the failure above.
    return static_cast<DWORD_PTR>(l->item(nIndex)->data(Qt::UserRole).toULongLong());
}

// Finds the first row that begins with the text, ignoring case; an empty text matches the first
// row looked at.
int CListBox::FindString(int nStartAfter, LPCTSTR text) const {
    int n = GetCount();
    CString want(text ? text : "");
    for (int k = 1; k <= n; ++k) {
        // Searching starts after the given row and wraps, reaching that row last: with 5 rows and
        // start 3 the order is 4, 0, 1, 2, 3. A negative start begins at row 0. With no rows the
        // loop does not run, so there is no division by zero.
        int i = nStartAfter < 0 ? k - 1 : (nStartAfter + k) % n;
        CString item;
        GetText(i, item);
        if (item.Left(want.GetLength()).CompareNoCase(want) == 0) return i;
    }
    return LB_ERR;
}

// Same order of search as FindString, but the whole text must match apart from case: "ab" does not
// find "abc".
int CListBox::FindStringExact(int nStartAfter, LPCTSTR text) const {
    int n = GetCount();
    for (int k = 1; k <= n; ++k) {
        int i = nStartAfter < 0 ? k - 1 : (nStartAfter + k) % n;
        CString item;
        GetText(i, item);
        if (item.CompareNoCase(text ? text : "") == 0) return i;
    }
    return LB_ERR;
}

int CListBox::SetTopIndex(int nIndex) {
    QListWidget* l = LbWidget(m_widget);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    l->scrollToItem(l->item(nIndex), QAbstractItemView::PositionAtTop);
    return 0;
}

IMPLEMENT_DYNAMIC(CListBox, CWnd)

int CListBox::GetCaretIndex() const {
    QListWidget* l = LbWidget(m_widget);
    // Unlike GetCurSel, this counts the current row even when it is not selected.
    return l && l->currentRow() >= 0 ? l->currentRow() : LB_ERR;
}

void CListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CWnd* parent = GetParent();
    if ((m_style & LBS_WANTKEYBOARDINPUT) && parent) {
        const int caret = GetCaretIndex();
        // The key goes in the low word and the caret row in the high word; with no caret row, 0 is
        // sent in place of the negative LB_ERR.
        const LRESULT answer = parent->SendMessage(
            WM_VKEYTOITEM, MAKEWPARAM(nChar, caret < 0 ? 0 : caret), reinterpret_cast<LPARAM>(this));
        // An answer of -2 means the parent has dealt with the key. An answer of 0 or more names
        // the row to select, without a notification since SetCurSel blocks signals. Other negative
        // answers, such as -1, go on to the default handling below.
        if (answer == -2) return;
        if (answer >= 0) {
            SetCurSel(static_cast<int>(answer));
            return;
        }
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

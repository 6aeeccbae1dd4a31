/*
 * Presents a Qt tab strip as a tab control that tells its parent when the selection changes. The
 * tabs, their texts and the current index live in the QTabBar; the class adds an image list and
 * two flags. m_quiet is raised while the program itself changes tabs, so the signal handler
 * reports the user's picks and not those changes. m_noSelection hides Qt's current index from
 * GetCurSel, until a new selection clears it.
 */
#include "platform/win/TabCtrl.h"

#include <QLayout>
#include <QTabBar>

#include "platform/win/Icons.h"
#include "platform/win/ImageList.h"
#include "platform/win/QtText.h"

namespace {
// Gives null for a missing widget or one of another kind, so callers check the result before use.
QTabBar* TabBar(QWidget* w) { return qobject_cast<QTabBar*>(w); }

// A strip laid out by its dialog's grid shows every tab whole: it asks for the
// width of all its tabs, and the dialog, whose size was fixed before its tabs
// were inserted, grows to hold it. A strip placed by its own rectangle keeps it.
void FitTabs(QTabBar* t) {
    QWidget* parent = t->parentWidget();
    QLayout* layout = parent ? parent->layout() : nullptr;
    if (!layout || layout->indexOf(t) < 0) return;
    t->setMinimumWidth(t->count() > 0 ? t->sizeHint().width() : 0);
    // The layout has to take in the new minimum width before its total is read below, or the old
    // size would come back.
    layout->invalidate();
    layout->activate();
    const QSize need = layout->totalMinimumSize();
    const QSize now = parent->size();
    if (need.width() <= now.width() && need.height() <= now.height()) return;
    // Grows only: a dialog of 400 x 300 that needs 420 x 200 becomes 420 x 300.
    const QSize size = now.expandedTo(need);
    // Equal limits mean a fixed size. Both must move, since a plain resize would be held to the
    // old size.
    if (parent->minimumSize() == parent->maximumSize()) parent->setFixedSize(size);
    else {
        parent->setMinimumSize(parent->minimumSize().expandedTo(need));
        parent->resize(size);
    }
}
}  // namespace

QWidget* CTabCtrl::MakeWidget(DWORD dwStyle, QWidget* parent) {
    auto* t = new QTabBar(parent);
    t->setShape((dwStyle & TCS_BOTTOM) ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    t->setExpanding(false);
    return t;
}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    QWidget* parent = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    return CreateControl(MakeWidget(dwStyle, parent), dwStyle, rect, pParentWnd, nID);
}

void CTabCtrl::OnWidgetAttached() {
    if (QTabBar* t = TabBar(m_widget))
        QObject::connect(t, &QTabBar::currentChanged, SignalContext(), [this](int) {
            if (m_quiet) return;
            m_noSelection = false;
            NMHDR hdr;
            hdr.code = TCN_SELCHANGE;
            NotifyParent(&hdr);
        });
}

void CTabCtrl::ApplyStyle() {
    if (QTabBar* t = TabBar(m_widget)) t->setShape((m_style & TCS_BOTTOM) ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR text, int nImage) {
    QTabBar* t = TabBar(m_widget);
    if (!t) return -1;
    // Qt makes the first tab of an empty strip current and signals it; the flag keeps that from
    // the parent.
    m_quiet = true;
    // A negative position appends. The image is looked up once, here, so the image list must be
    // set before the tabs are inserted.
    int i = t->insertTab(nItem < 0 ? t->count() : nItem, vx::win::ToQString(text ? text : ""));
    if (m_images && nImage >= 0)
        if (const QImage* img = m_images->Image(nImage)) t->setTabIcon(i, vx::win::ImageIcon(*img));
    m_quiet = false;
    FitTabs(t);
    return i;
}

BOOL CTabCtrl::DeleteItem(int nItem) {
    QTabBar* t = TabBar(m_widget);
    if (!t || nItem < 0 || nItem >= t->count()) return FALSE;
    // Removing the current tab makes Qt choose another one, which is not a pick by the user.
    m_quiet = true;
    t->removeTab(nItem);
    m_quiet = false;
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
    QTabBar* t = TabBar(m_widget);
    if (!t) return FALSE;
    m_quiet = true;
    while (t->count()) t->removeTab(0);
    m_quiet = false;
    return TRUE;
}

int CTabCtrl::GetItemCount() const { return TabBar(m_widget) ? TabBar(m_widget)->count() : 0; }
int CTabCtrl::GetCurSel() const {
    return TabBar(m_widget) && !m_noSelection ? TabBar(m_widget)->currentIndex() : -1;
}

// Returns the former selection, or -1 when there was none or nItem is out of range. The parent is
// not notified.
int CTabCtrl::SetCurSel(int nItem) {
    QTabBar* t = TabBar(m_widget);
    if (!t) return -1;
    const int old = GetCurSel();
    // -1 leaves no tab selected until the next selection.
    if (nItem == -1) {
        m_noSelection = true;
        return old;
    }
    if (nItem < 0 || nItem >= t->count()) return -1;
    m_noSelection = false;
    m_quiet = true;
    t->setCurrentIndex(nItem);
    m_quiet = false;
    return old;
}

CString CTabCtrl::GetItemText(int nItem) const {
    QTabBar* t = TabBar(m_widget);
    return t && nItem >= 0 && nItem < t->count() ? vx::win::FromQString(t->tabText(nItem)) : CString();
}

BOOL CTabCtrl::SetItemText(int nItem, LPCTSTR text) {
    QTabBar* t = TabBar(m_widget);
    if (!t || nItem < 0 || nItem >= t->count()) return FALSE;
    t->setTabText(nItem, vx::win::ToQString(text ? text : ""));
    FitTabs(t);
    return TRUE;
}

BOOL CTabCtrl::GetItemRect(int nItem, LPRECT rect) const {
    QTabBar* t = TabBar(m_widget);
    if (!t || !rect || nItem < 0 || nItem >= t->count()) return FALSE;
    // QRect::right() is left + width - 1, while a RECT ends one past its last pixel, so the edges
    // are computed from the width and height.
    QRect r = t->tabRect(nItem);
    *rect = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return TRUE;
}

// Only the pointer is kept, and the list is not deleted here; it must stay alive while tabs are
// inserted.
CImageList* CTabCtrl::SetImageList(CImageList* pImageList) {
    CImageList* old = m_images;
    m_images = pImageList;
    return old;
}

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

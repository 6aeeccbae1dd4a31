#include "platform/win/ComboBox.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <initializer_list>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QValidator>

#include "platform/win/GbkLengthValidator.h"
#include "platform/win/QtText.h"

using vx::win::FromQString;
using vx::win::ToQString;

namespace {

// The box's Qt widget. The notifications follow the order and selection of a desktop
// combo box, which handlers of CBN_CLOSEUP rely on (they read GetCurSel there):
// 1. Opening the list (a click on the box, F4, Alt+Down, ShowDropDown) sends CBN_DROPDOWN
//    before the list shows.
// 2. While the list is open, the arrows and the mouse only move its highlight: the box's
//    selection stays what it was, and nothing is sent.
// 3. A choice (a click on an item; Return, F4, Alt+Up or Alt+Down on the highlighted item)
//    sets the selection first, then sends CBN_SELENDOK, CBN_CLOSEUP and CBN_SELCHANGE, in
//    that order, all with the new index (also when the same item is chosen again).
// 4. Escape, a click outside the list or a program's ShowDropDown(FALSE) closes it without
//    a choice: CBN_SELENDCANCEL, CBN_CLOSEUP, with the selection as before the list opened.
// 5. With the list closed, the arrows, Home, End, a letter or the wheel change the selection:
//    CBN_SELENDOK, CBN_SELCHANGE. A program's SetCurSel sends nothing.
// 6. A list that never opened sends no close-up when Qt hides it (a disabled box as its
//    dialog ends).
// 7. The Return or Escape that closes an open list ends there: it never reaches the dialog
//    as its default or cancel key.
// Qt's own list handling decides what is a choice (it hides the list, then selects); the box
// runs that handling inside its own filter, so that a hide within it is known as a choice
// and done in the order above, and Qt's late selection signal is then let pass unheard.
class VxComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    CComboBox* wnd = nullptr;
    bool open = false;
    int choosing = 0;            // > 0 while the list handles a key or a mouse release that may choose
    bool choiceDone = false;     // the choice is sent: Qt's following activated() is not a new one
    QPointer<QObject> listLogic; // Qt's own filter of the list (its popup container)
    int eatKey = 0;              // the key press that follows the shortcut offer which closed the list
    QObject* guard = nullptr;    // our filter in front of the list's (ListGuard), made at the first drop-down

    // The filter goes first: the box's own teardown (its list hidden and deleted) must not reach
    // it once this object is only a QWidget.
    ~VxComboBox() override { delete guard; }

    bool Mine() const { return wnd && CWnd::FromWidget(this) == wnd; }

    // Sends the codes in order while the box and its window live; false once either is gone.
    bool Send(std::initializer_list<UINT> codes) {
        QPointer<QComboBox> alive(this);
        for (UINT code : codes) {
            if (!alive || !Mine()) return false;
            wnd->NotifyParent(code);
        }
        return alive && Mine();
    }

    // Closes the open list on its highlighted item, as a choice.
    void ChooseHighlighted() {
        QPointer<VxComboBox> alive(this);
        ++choosing;
        hidePopup();
        if (!alive) return;
        --choosing;
        choiceDone = false;
    }

    void showPopup() override;

    // The open list is as wide as its widest item needs, so that no name is cut short (Qt
    // would elide it in the middle): never narrower than the box, never wider than the screen.
    void FitListToItems() {
        QAbstractItemView* list = view();
        if (!list || count() == 0) return;
        int need = list->sizeHintForColumn(modelColumn()) + 2 * list->frameWidth();
        if (count() > maxVisibleItems() && list->verticalScrollBar())
            need += list->verticalScrollBar()->sizeHint().width();
        if (const QScreen* s = screen()) need = std::min(need, s->availableGeometry().width());
        list->setMinimumWidth(std::max(need, 0));
    }

    // The open list holds the application's focus; Qt gives it back as the list closes only
    // when the box's window is the active one (a modal dialog offscreen is not). Left on the
    // hidden list, the focus would stand for the box whatever control the close-up's handlers
    // go to, so it returns to the window's own focus control (the box, until a handler moves it).
    void LeaveClosedList() {
        QWidget* f = QApplication::focusWidget();
        QWidget* list = view() ? view()->window() : nullptr;
        if (!f || !list || list == window() || list->isVisible() || f->window() != list) return;
        f->clearFocus();
        if (window()->isActiveWindow() && window()->focusWidget()) window()->focusWidget()->setFocus(Qt::PopupFocusReason);
    }
    void hidePopup() override {
        if (!open) {
            QComboBox::hidePopup();
            return;
        }
        open = false;
        const QModelIndex pick = choosing > 0 && view() ? view()->currentIndex() : QModelIndex();
        const bool chosen = pick.isValid() && (pick.flags() & Qt::ItemIsEnabled) && (pick.flags() & Qt::ItemIsSelectable);
        QComboBox::hidePopup();
        LeaveClosedList();
        if (!chosen) {
            Send({CBN_SELENDCANCEL, CBN_CLOSEUP});
            return;
        }
        choiceDone = true;
        if (pick.row() != currentIndex()) setCurrentIndex(pick.row());
        else if (lineEdit()) setEditText(itemText(pick.row()));
        Send({CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE});
    }
};

// Stands in front of the list's own filter (installed on the list and its viewport in its
// place) and runs it, marking the events that may choose; also sees the list's popup hide
// by other ways (a click outside).
class ListGuard : public QObject {
public:
    ListGuard(VxComboBox* box) : QObject(box), m_box(box) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        VxComboBox* b = m_box;
        if (!b) return false;
        QWidget* container = b->view() ? b->view()->parentWidget() : nullptr;
        if (watched == b) {
            // The key that closed the list was offered as a shortcut; its press then comes to
            // the box, which is not its dialog's Return or Escape.
            if (e->type() == QEvent::KeyPress && b->eatKey && static_cast<QKeyEvent*>(e)->key() == b->eatKey) {
                b->eatKey = 0;
                return true;
            }
            // Return and Escape that reach the box while its list is open close the list, and
            // go no further (to the dialog).
            if (e->type() == QEvent::KeyPress && b->open) {
                const int key = static_cast<QKeyEvent*>(e)->key();
                if (key == Qt::Key_Escape) {
                    b->hidePopup();
                    return true;
                }
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    b->ChooseHighlighted();
                    return true;
                }
            }
            return false;
        }
        if (watched == container) {
            // Hidden without the box being told (the popup closed itself): no choice.
            if (e->type() == QEvent::Hide && b->open) b->hidePopup();
            return false;
        }
        bool may = false;
        if (e->type() == QEvent::MouseButtonRelease) {
            may = true;
        } else if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
            // Qt's list takes Return and F4 as they are offered as shortcuts, before the key press.
            auto* k = static_cast<QKeyEvent*>(e);
            const bool alt = k->modifiers() & Qt::AltModifier;
            may = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_F4 ||
                  (alt && k->key() == Qt::Key_Down);
            if (alt && k->key() == Qt::Key_Up && e->type() == QEvent::KeyPress) {
                // Qt leaves Alt+Up to the list; it closes the list as Alt+Down does.
                b->ChooseHighlighted();
                return true;
            }
        }
        QPointer<VxComboBox> alive(b);
        const bool wasOpen = b->open;
        if (may) ++b->choosing;
        const bool taken = b->listLogic ? b->listLogic->eventFilter(watched, e) : false;
        if (alive) {
            if (may) --b->choosing;
            b->choiceDone = false;
            if (e->type() == QEvent::ShortcutOverride && wasOpen && !b->open) {
                // Its press is delivered in the same turn of the event loop, or not at all.
                b->eatKey = static_cast<QKeyEvent*>(e)->key();
                QTimer::singleShot(0, b, [alive] {
                    if (alive) alive->eatKey = 0;
                });
            }
        }
        return taken;
    }

private:
    QPointer<VxComboBox> m_box;
};

void VxComboBox::showPopup() {
    if (!listLogic && view()) {
        // Qt's list filter is the list's parent, the popup container; ours replaces it.
        QAbstractItemView* list = view();
        QWidget* container = list->parentWidget();
        if (container) {
            listLogic = container;
            list->removeEventFilter(container);
            list->viewport()->removeEventFilter(container);
            guard = new ListGuard(this);
            list->installEventFilter(guard);
            list->viewport()->installEventFilter(guard);
            container->installEventFilter(guard);
            installEventFilter(guard);  // after the window's own filter, so before it
        }
    }
    choiceDone = false;
    QPointer<QComboBox> alive(this);
    if (Mine()) wnd->NotifyParent(CBN_DROPDOWN);
    if (!alive) return;
    open = true;
    FitListToItems();
    QComboBox::showPopup();
}

QComboBox* Box(QWidget* w) { return qobject_cast<QComboBox*>(w); }

}  // namespace

QWidget* CComboBox::MakeWidget(DWORD dwStyle, QWidget* parent) {
    auto* c = new VxComboBox(parent);
    DWORD kind = dwStyle & 3;
    c->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
    if (c->isEditable()) c->setLineEdit(new vx::win::VxLineEdit(c));
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    QWidget* parent = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    return CreateControl(MakeWidget(dwStyle, parent), dwStyle, rect, pParentWnd, nID);
}

void CComboBox::OnWidgetAttached() {
    QComboBox* c = Box(m_widget);
    if (!c) return;
    if (auto* v = dynamic_cast<VxComboBox*>(c)) v->wnd = this;
    if ((m_style & 3) == 0) m_style |= c->isEditable() ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
    QObject::connect(c, qOverload<int>(&QComboBox::activated), SignalContext(), [this, c, alive = QPointer<QObject>(SignalContext())](int) {
        // A choice in the open list has been sent already, in its own order.
        if (auto* v = dynamic_cast<VxComboBox*>(c); v && v->choiceDone) return;
        NotifyParent(CBN_SELENDOK);
        if (alive) NotifyParent(CBN_SELCHANGE);
    });
    if (c->lineEdit())
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, SignalContext(), [this](const QString&) { NotifyParent(CBN_EDITCHANGE); });
}

void CComboBox::ApplyStyle() {
    QComboBox* c = Box(m_widget);
    if (!c) return;
    DWORD kind = m_style & 3;
    bool editable = kind == CBS_DROPDOWN || kind == CBS_SIMPLE;
    if (c->isEditable() != editable) {
        c->setEditable(editable);
        if (editable) c->setLineEdit(new vx::win::VxLineEdit(c));
        if (c->lineEdit())
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, SignalContext(), [this](const QString&) { NotifyParent(CBN_EDITCHANGE); });
    }
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CB_SETEXTENDEDUI) return SetExtendedUI(static_cast<BOOL>(wParam)) == 0 ? 0 : CB_ERR;
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CComboBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The extended user interface opens the list with the down arrow and ignores F4.
    if (m_extendedUI && nChar == VK_F4) return;
    if (m_extendedUI && nChar == VK_DOWN && !GetDroppedState()) {
        ShowDropDown(TRUE);
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

int CComboBox::GetCount() const { return Box(m_widget) ? Box(m_widget)->count() : 0; }
int CComboBox::GetCurSel() const { return Box(m_widget) ? Box(m_widget)->currentIndex() : CB_ERR; }

int CComboBox::SetCurSel(int nSelect) {
    QComboBox* c = Box(m_widget);
    if (!c) return CB_ERR;
    if (nSelect < 0 || nSelect >= c->count()) {
        c->setCurrentIndex(-1);
        if (c->isEditable()) c->setEditText(QString());
        return CB_ERR;
    }
    c->setCurrentIndex(nSelect);
    return nSelect;
}

int CComboBox::AddString(LPCTSTR text) {
    QComboBox* c = Box(m_widget);
    if (!c) return CB_ERR;
    int at = c->count();
    if (m_style & CBS_SORT) {
        CString t(text ? text : "");
        at = 0;
        while (at < c->count() && FromQString(c->itemText(at)).CompareNoCase(t) <= 0) ++at;
    }
    return InsertString(at, text);
}

int CComboBox::InsertString(int nIndex, LPCTSTR text) {
    QComboBox* c = Box(m_widget);
    if (!c) return CB_ERR;
    if (nIndex < 0 || nIndex > c->count()) nIndex = c->count();
    QString keep = c->isEditable() ? c->currentText() : QString();
    int cur = c->currentIndex();
    c->blockSignals(true);
    c->insertItem(nIndex, ToQString(text ? text : ""));
    // A new item never becomes the selection by itself.
    c->setCurrentIndex(cur >= nIndex && cur >= 0 ? cur + 1 : cur);
    if (c->isEditable()) c->setEditText(keep);
    c->blockSignals(false);
    return nIndex;
}

int CComboBox::DeleteString(UINT nIndex) {
    QComboBox* c = Box(m_widget);
    if (!c || static_cast<int>(nIndex) >= c->count()) return CB_ERR;
    QString keep = c->isEditable() ? c->currentText() : QString();
    c->blockSignals(true);
    c->removeItem(static_cast<int>(nIndex));
    if (c->isEditable()) c->setEditText(keep);
    c->blockSignals(false);
    return c->count();
}

void CComboBox::ResetContent() {
    QComboBox* c = Box(m_widget);
    if (!c) return;
    c->blockSignals(true);
    c->clear();
    c->blockSignals(false);
}

int CComboBox::GetLBText(int nIndex, CString& text) const {
    QComboBox* c = Box(m_widget);
    text.Empty();
    if (!c || nIndex < 0 || nIndex >= c->count()) return CB_ERR;
    text = FromQString(c->itemText(nIndex));
    return text.GetLength();
}

int CComboBox::GetLBTextLen(int nIndex) const {
    CString t;
    return GetLBText(nIndex, t) == CB_ERR ? CB_ERR : t.GetLength();
}

int CComboBox::FindString(int nStartAfter, LPCTSTR text) const {
    int n = GetCount();
    CString want(text ? text : "");
    for (int k = 1; k <= n; ++k) {
        int i = (nStartAfter + k) % n;
        if (nStartAfter < 0) i = k - 1;
        CString item;
        GetLBText(i, item);
        if (item.Left(want.GetLength()).CompareNoCase(want) == 0) return i;
    }
    return CB_ERR;
}

int CComboBox::FindStringExact(int nStartAfter, LPCTSTR text) const {
    int n = GetCount();
    for (int k = 1; k <= n; ++k) {
        int i = nStartAfter < 0 ? k - 1 : (nStartAfter + k) % n;
        CString item;
        GetLBText(i, item);
        if (item.CompareNoCase(text ? text : "") == 0) return i;
    }
    return CB_ERR;
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR text) {
    int i = FindString(nStartAfter, text);
    if (i != CB_ERR) SetCurSel(i);
    return i;
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR data) {
    QComboBox* c = Box(m_widget);
    if (!c || nIndex < 0 || nIndex >= c->count()) return CB_ERR;
    c->setItemData(nIndex, QVariant::fromValue<qulonglong>(data));
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const {
    QComboBox* c = Box(m_widget);
    if (!c || nIndex < 0 || nIndex >= c->count()) return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(c->itemData(nIndex).toULongLong());
}

int CComboBox::SetExtendedUI(BOOL bExtended) {
    m_extendedUI = bExtended != 0;
    return 0;
}

void CComboBox::ShowDropDown(BOOL bShowIt) {
    QComboBox* c = Box(m_widget);
    if (!c) return;
    if (bShowIt) c->showPopup();
    else c->hidePopup();
}

BOOL CComboBox::GetDroppedState() const {
    QComboBox* c = Box(m_widget);
    return c && c->view() && c->view()->isVisible();
}

BOOL CComboBox::LimitText(int nMaxChars) {
    QComboBox* c = Box(m_widget);
    if (!c || !c->lineEdit()) return FALSE;
    // Bytes of GBK, as the edits count; a text the program sets is not cut.
    const QValidator* old = c->lineEdit()->validator();
    if (old && old->parent() == c->lineEdit()) delete old;
    c->lineEdit()->setValidator(new vx::win::GbkLengthValidator(c->lineEdit(), nMaxChars > 0 ? nMaxChars : -1));
    return TRUE;
}

BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
    QComboBox* c = Box(m_widget);
    if (!c || !c->lineEdit()) return FALSE;
    QString t = c->lineEdit()->text();
    int s = vx::win::QtIndexFromGbk(t, nStartChar);
    int e = vx::win::QtIndexFromGbk(t, nEndChar);
    c->lineEdit()->setSelection(s, e - s);
    return TRUE;
}

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

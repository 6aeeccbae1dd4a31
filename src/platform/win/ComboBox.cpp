#include "platform/win/ComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include "platform/win/GbkLengthValidator.h"
#include "platform/win/QtText.h"

using vx::win::FromQString;
using vx::win::ToQString;

namespace {

// Tells its window when the list opens and closes. Qt also hides a list that
// never opened (when the box is disabled, as a dialog ends): no close-up then.
class VxComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    CComboBox* wnd = nullptr;
    void showPopup() override {
        if (wnd && CWnd::FromWidget(this) == wnd) wnd->NotifyParent(CBN_DROPDOWN);
        open = true;
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        if (!open) return;
        open = false;
        if (wnd && CWnd::FromWidget(this) == wnd) wnd->NotifyParent(CBN_CLOSEUP);
    }
    bool open = false;
};

QComboBox* Box(QWidget* w) { return qobject_cast<QComboBox*>(w); }

}  // namespace

QWidget* CComboBox::MakeWidget(DWORD dwStyle, QWidget* parent) {
    auto* c = new VxComboBox(parent);
    DWORD kind = dwStyle & 3;
    c->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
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
    QObject::connect(c, qOverload<int>(&QComboBox::activated), SignalContext(), [this, alive = QPointer<QObject>(SignalContext())](int) {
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

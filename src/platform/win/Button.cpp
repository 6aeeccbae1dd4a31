#include "platform/win/Button.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "platform/win/Icons.h"
#include "platform/win/PaintDC.h"
#include "platform/win/QtText.h"
#include "platform/win/Resources.h"

namespace {

// A group of radio buttons is one tab stop (its first button's WS_TABSTOP): Tab and
// Shift+Tab come to the checked button, from which the arrow keys check the next one,
// as the dialog manager does. So the tab stop moves to whichever button is checked.
void MoveGroupTabStopTo(QAbstractButton* checked) {
    QButtonGroup* group = checked->group();
    if (!group) return;
    const QList<QAbstractButton*> buttons = group->buttons();
    int stops = 0;
    for (QAbstractButton* b : buttons)
        if (b->focusPolicy() & Qt::TabFocus) ++stops;
    if (stops != 1) return;
    for (QAbstractButton* b : buttons) b->setFocusPolicy(b == checked ? Qt::StrongFocus : Qt::ClickFocus);
}

// A push button that shows the keyboard focus as a dotted frame inside its face, so that the
// focused button stands out, also from the default button without the focus (the style marks
// both with the same outline).
class FocusFramedButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
        QPainter p(this);
        QPen pen(palette().color(QPalette::ButtonText));
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.drawRect(rect().adjusted(4, 4, -5, -5));
    }
};

}  // namespace

QWidget* CButton::MakeWidget(DWORD dwStyle, QWidget* parent) {
    switch (dwStyle & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: return new QCheckBox(parent);
    case BS_3STATE:
    case BS_AUTO3STATE: {
        auto* c = new QCheckBox(parent);
        c->setTristate(true);
        return c;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return new QRadioButton(parent);
    case BS_GROUPBOX: return new QGroupBox(parent);
    default: {
        auto* b = (dwStyle & BS_TYPEMASK) == BS_OWNERDRAW ? new QPushButton(parent) : new FocusFramedButton(parent);
        b->setAutoDefault(false);
        b->setDefault((dwStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        return b;
    }
    }
}

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    QWidget* parent = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    if (!CreateControl(MakeWidget(dwStyle, parent), dwStyle, rect, pParentWnd, nID)) return FALSE;
    if (lpszCaption) SetWindowText(lpszCaption);
    return TRUE;
}

void CButton::OnWidgetAttached() {
    if (auto* b = qobject_cast<QAbstractButton*>(m_widget)) {
        QObject::connect(b, &QAbstractButton::clicked, SignalContext(), [this] { NotifyParent(BN_CLICKED); });
        if (m_style == 0) {
            if (qobject_cast<QCheckBox*>(b)) m_style = BS_AUTOCHECKBOX;
            else if (qobject_cast<QRadioButton*>(b)) m_style = BS_AUTORADIOBUTTON;
        }
        if (qobject_cast<QRadioButton*>(b))
            QObject::connect(b, &QAbstractButton::toggled, SignalContext(), [b](bool checked) {
                if (checked) MoveGroupTabStopTo(b);
            });
    } else if (qobject_cast<QGroupBox*>(m_widget)) {
        m_style = (m_style & ~BS_TYPEMASK) | BS_GROUPBOX;
    }
}

void CButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    auto* self = qobject_cast<QRadioButton*>(m_widget);
    QButtonGroup* group = self ? self->group() : nullptr;
    const bool back = nChar == VK_LEFT || nChar == VK_UP, forward = nChar == VK_RIGHT || nChar == VK_DOWN;
    if (!group || (!back && !forward)) {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // The arrows step through the group in its order (Left and Up back, Right and Down on),
    // past buttons that cannot be reached, and stop at its ends: Left always heads for
    // the first button. The button reached is checked, as a click checks it; at an end
    // the focused button is checked.
    const QList<QAbstractButton*> buttons = group->buttons();
    const qsizetype n = buttons.size();
    const qsizetype at = buttons.indexOf(self);
    for (qsizetype i = back ? at - 1 : at + 1; i >= 0 && i < n; i += back ? -1 : 1) {
        QAbstractButton* b = buttons[i];
        if (!b->isEnabled() || !b->isVisible()) continue;
        b->setFocus(Qt::OtherFocusReason);
        b->click();
        return;
    }
    if (!self->isChecked()) self->click();
}

BOOL CButton::IsPushButton() const {
    UINT t = m_style & BS_TYPEMASK;
    return qobject_cast<QPushButton*>(m_widget) && (t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_OWNERDRAW);
}

int CButton::GetCheck() const {
    if (auto* c = qobject_cast<QCheckBox*>(m_widget)) {
        Qt::CheckState s = c->checkState();
        return s == Qt::Checked ? BST_CHECKED : s == Qt::PartiallyChecked ? BST_INDETERMINATE : BST_UNCHECKED;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(m_widget)) return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    return BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck) {
    if (auto* c = qobject_cast<QCheckBox*>(m_widget)) {
        c->setTristate(nCheck == BST_INDETERMINATE || c->isTristate());
        c->setCheckState(nCheck == BST_CHECKED ? Qt::Checked : nCheck == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked);
        return;
    }
    auto* b = qobject_cast<QAbstractButton*>(m_widget);
    if (!b) return;
    QButtonGroup* g = b->group();
    bool exclusive = g && g->exclusive();
    if (exclusive && !nCheck) g->setExclusive(false);
    b->setChecked(nCheck != 0);
    if (exclusive && !nCheck) g->setExclusive(true);
}

UINT CButton::GetState() const {
    UINT s = static_cast<UINT>(GetCheck());
    if (auto* b = qobject_cast<QAbstractButton*>(m_widget); b && b->isDown()) s |= 0x4;
    if (m_widget && m_widget->hasFocus()) s |= 0x8;
    return s;
}

void CButton::SetState(BOOL bHighlight) {
    if (auto* b = qobject_cast<QAbstractButton*>(m_widget)) b->setDown(bHighlight != 0);
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) {
    m_style = (m_style & ~0xFFFFu) | nStyle;
    if (auto* b = qobject_cast<QPushButton*>(m_widget)) b->setDefault((nStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    // A check box takes its third (undecided) state only with a three-state style.
    const UINT type = nStyle & BS_TYPEMASK;
    if (auto* c = qobject_cast<QCheckBox*>(m_widget)) {
        const bool three = type == BS_3STATE || type == BS_AUTO3STATE;
        if (three || type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) c->setTristate(three);
    }
    if (bRedraw && m_widget) m_widget->update();
}

HICON CButton::SetIcon(HICON hIcon) {
    HICON old = m_icon;
    m_icon = hIcon;
    if (auto* b = qobject_cast<QAbstractButton*>(m_widget)) {
        const QImage* img = vx::win::IconImage(hIcon);
        b->setIcon(img ? vx::win::ImageIcon(*img) : QIcon());
    }
    return old;
}

void CButton::Click() {
    if (auto* b = qobject_cast<QAbstractButton*>(m_widget)) b->click();
    else NotifyParent(BN_CLICKED);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

void CButton::OnPaint() {
    if ((m_style & BS_TYPEMASK) != BS_OWNERDRAW) {
        Default();
        return;
    }
    CPaintDC dc(this);
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(m_nID);
    dis.itemAction = ODA_DRAWENTIRE;
    auto* b = qobject_cast<QAbstractButton*>(m_widget);
    if (b && b->isDown()) dis.itemState |= ODS_SELECTED;
    if (!IsWindowEnabled()) dis.itemState |= ODS_DISABLED;
    if (m_widget && m_widget->hasFocus()) dis.itemState |= ODS_FOCUS;
    dis.hwndItem = this;
    dis.hDC = &dc;
    GetClientRect(&dis.rcItem);
    DrawItem(&dis);
}

std::vector<CButton*> CButton::RadioGroupOf(CWnd* button) {
    std::vector<CButton*> out;
    auto* rb = button ? qobject_cast<QAbstractButton*>(button->GetWidget()) : nullptr;
    if (!rb) return out;
    if (QButtonGroup* g = rb->group()) {
        for (QAbstractButton* b : g->buttons())
            if (auto* c = dynamic_cast<CButton*>(CWnd::FromWidget(b))) out.push_back(c);
    } else if (auto* c = dynamic_cast<CButton*>(button)) {
        out.push_back(c);
    }
    return out;
}

IMPLEMENT_DYNAMIC(CButton, CWnd)

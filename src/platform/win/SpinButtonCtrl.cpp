/*
 * Builds an up-down control on a vertical scroll bar: m_pos is the true position, the bar and the
 * buddy's text are copies of it. A click reaches ClickArrow, which asks the parent and then calls
 * SetPos, where the position is clamped and both copies are written.
 */
#include "platform/win/SpinButtonCtrl.h"

#include <QPointer>
#include <QScrollBar>
#include <algorithm>

namespace {
QScrollBar* Spin(QWidget* w) { return qobject_cast<QScrollBar*>(w); }
}

QWidget* CSpinButtonCtrl::MakeWidget(DWORD dwStyle, QWidget* parent) {
    auto* s = new QScrollBar(Qt::Vertical, parent);
    s->setRange(0, 100);
    s->setFixedWidth(16);
    // The arrows take no focus from a click unless the control is a tab stop.
    s->setFocusPolicy((dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
    return s;
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    QWidget* parent = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    return CreateControl(MakeWidget(dwStyle, parent), dwStyle, rect, pParentWnd, nID);
}

void CSpinButtonCtrl::OnWidgetAttached() {
    // Qt emits actionTriggered after moving the slider position but before the value follows, so
    // putting the slider back to the value cancels Qt's own step.
    if (QScrollBar* s = Spin(m_widget))
        QObject::connect(s, &QScrollBar::actionTriggered, SignalContext(), [this](int action) {
            // The bar shows the position itself; the arrow decides the step.
            if (QScrollBar* bar = Spin(m_widget)) bar->setSliderPosition(bar->value());
            // The top arrow (and the trough above the handle) subtracts, the bottom one adds.
            if (action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderPageStepSub)
                ClickArrow(TRUE);
            else if (action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderPageStepAdd)
                ClickArrow(FALSE);
        });
}

void CSpinButtonCtrl::ClickArrow(BOOL bUp) {
    const int towardUpper = m_upper >= m_lower ? 1 : -1;
    NMUPDOWN nm;
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = m_pos;
    nm.iDelta = bUp ? towardUpper : -towardUpper;
    // The parent's handler may destroy this control; the guard is then null and no member is
    // touched.
    QPointer<QObject> alive(SignalContext());
    const LRESULT refused = NotifyParent(&nm.hdr);
    if (!alive || refused) return;
    // The step is read back from the structure, so a handler can change iDelta as well as refuse
    // it.
    SetPos(m_pos + nm.iDelta);
}

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
    m_lower = nLower;
    m_upper = nUpper;
    if (QScrollBar* s = Spin(m_widget)) {
        s->setRange(std::min(nLower, nUpper), std::max(nLower, nUpper));
        s->setInvertedAppearance(nUpper > nLower);  // the handle rises toward the upper end
    }
    // Brings the old position into the new range: 0 with a range of 10 to 20 becomes 10.
    SetPos(m_pos);
}

void CSpinButtonCtrl::GetRange(int& nLower, int& nUpper) const {
    nLower = m_lower;
    nUpper = m_upper;
}

int CSpinButtonCtrl::SetPos(int nPos) {
    int old = m_pos;
    // The ends may stand in either order: with 100 to 0, a request for 120 gives 100.
    m_pos = std::max(std::min(m_lower, m_upper), std::min(std::max(m_lower, m_upper), nPos));
    if (QScrollBar* s = Spin(m_widget)) {
        s->blockSignals(true);
        s->setValue(m_pos);
        s->blockSignals(false);
    }
    if (m_buddy) {
        CString t;
        t.Format("%d", m_pos);
        m_buddy->SetWindowText(t);
    }
    return old;
}

int CSpinButtonCtrl::GetPos() const { return m_pos; }

// Only stores the pointer; the new buddy's text is first written by the next SetPos.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
    CWnd* old = m_buddy;
    m_buddy = pWndBuddy;
    return old;
}

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

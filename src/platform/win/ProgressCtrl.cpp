/*
 * Drives a QProgressBar through Windows-style range, position and step calls. The bar itself holds
 * range and position, and only the step is kept in the object, so without a bar SetStep still
 * works while the other calls do nothing or give 0.
 */
#include "platform/win/ProgressCtrl.h"

#include <QProgressBar>
#include <algorithm>

namespace {
QProgressBar* Bar(QWidget* w) { return qobject_cast<QProgressBar*>(w); }
}

QWidget* CProgressCtrl::MakeWidget(DWORD, QWidget* parent) {
    auto* b = new QProgressBar(parent);
    b->setRange(0, 100);
    // A new QProgressBar has the value -1, which GetPos would otherwise report.
    b->setValue(0);
    b->setTextVisible(false);
    return b;
}

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    QWidget* parent = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    return CreateControl(MakeWidget(dwStyle, parent), dwStyle, rect, pParentWnd, nID);
}

void CProgressCtrl::SetRange32(int nLower, int nUpper) {
    if (QProgressBar* b = Bar(m_widget)) b->setRange(nLower, nUpper);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
    QProgressBar* b = Bar(m_widget);
    nLower = b ? b->minimum() : 0;
    nUpper = b ? b->maximum() : 0;
}

int CProgressCtrl::SetPos(int nPos) {
    QProgressBar* b = Bar(m_widget);
    if (!b) return 0;
    int old = b->value();
    // Clamped first because QProgressBar ignores a value outside its range instead of limiting it.
    b->setValue(std::max(b->minimum(), std::min(b->maximum(), nPos)));
    return old;
}

int CProgressCtrl::GetPos() const { return Bar(m_widget) ? Bar(m_widget)->value() : 0; }

int CProgressCtrl::SetStep(int nStep) {
    int old = m_step;
    m_step = nStep;
    return old;
}

int CProgressCtrl::StepIt() {
    QProgressBar* b = Bar(m_widget);
    if (!b) return 0;
    int old = b->value();
    int next = old + m_step;
    // With range 0 to 100 and step 10, 95 wraps to 5, while 90 stops at 100.
    if (next > b->maximum()) next = b->minimum() + (next - b->maximum());
    b->setValue(next);
    return old;
}

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

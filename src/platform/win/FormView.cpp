/*
 * Builds a scrolling form from a dialog template: Create makes the controls, sets the scroll range
 * from their extent and aligns them with the scroll position. The view owns the control objects in
 * m_controls, and m_controlsAt records the scroll position they were last moved for.
 * OnInitialUpdate then fills them through UpdateData. An event filter on the controls hands Enter
 * and Esc to OnDialogKey.
 */
#include "platform/win/FormView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

#include "platform/win/ControlFactory.h"
#include "platform/win/DC.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Font.h"
#include "platform/win/Resources.h"

namespace {

// Enter and Esc of the form's controls go to the form first (note 3).
class FormKeyFilter : public QObject {
public:
    // Parented to the view's widget, the filter goes away with it; m_view is not owned.
    FormKeyFilter(CFormView* view, QObject* parent) : QObject(parent), m_view(view) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const UINT vk = key == Qt::Key_Return || key == Qt::Key_Enter ? VK_RETURN : key == Qt::Key_Escape ? VK_ESCAPE : 0;
        if (!vk) return false;
        CWnd* ctrl = CWnd::FromWidget(qobject_cast<QWidget*>(watched));
        // A control that uses the key itself keeps it. Otherwise the return value of OnDialogKey
        // decides, and TRUE stops the event before the control sees it.
        if (ctrl && ctrl->WantsDialogKey(vk)) return false;
        return m_view->OnDialogKey(vk) != FALSE;
    }

private:
    CFormView* m_view;
};

}  // namespace

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

CFormView::CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

CFormView::~CFormView() {
    // Done here because m_controls and this class's DestroyWindow are no longer available once the
    // base destructor runs.
    if (GetWidget()) DestroyWindow();
}

BOOL CFormView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    if (!CScrollView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext)) return FALSE;
    const CSize size = BuildControls();
    SetScrollSizes(MM_TEXT, size);
    // The controls were just placed for an unscrolled view; FollowScroll then shifts them if the
    // view already stands elsewhere.
    m_controlsAt = CPoint(0, 0);
    FollowScroll();
    return TRUE;
}

CSize CFormView::BuildControls() {
    const vx::win::DlgTemplate* t = vx::win::FindDialogTemplate(m_nIDTemplate);
    QWidget* view = GetWidget();
    // Without a template the form stays empty, yet Create still succeeds.
    if (!t || !view) return CSize(0, 0);
    const bool byUnits = vx::win::UsesDialogUnits(*t);
    // Dialog units are counted in the program's dialog font, as in a dialog.
    if (byUnits) view->setFont(CDC::MakeQFont(CFont::GetDefaultGuiFont()->LogFont()));
    // A template laid out by its grid is laid out once, on a holder, and then kept as placed.
    QWidget holder;
    // The grid belongs to the local holder and ends with it. Controls made on the holder must
    // therefore be moved to the view before this method returns, or they would be deleted too.
    auto* grid = byUnits ? nullptr : new QGridLayout(&holder);
    if (grid) {
        grid->setContentsMargins(6, 4, 6, 4);
        grid->setSpacing(6);
    }
    auto* filter = new FormKeyFilter(this, view);
    QButtonGroup* radios = nullptr;
    bool previousRadio = false;
    for (std::size_t i = 0; i < t->itemCount; ++i) {
        const vx::win::DlgItemTemplate& it = t->items[i];
        std::unique_ptr<CWnd> ctrl = vx::win::MakeControl(it.kind, it.style, it.text, grid ? &holder : view);
        if (!ctrl) continue;
        ctrl->SetDlgCtrlID(it.id);
        QWidget* w = ctrl->GetWidget();
        if (it.kind == vx::win::DlgKind::Radio) {
            // Consecutive radio buttons share a group until WS_GROUP or another kind of control
            // starts a new one: radio, radio, edit, radio makes groups of two and one. Without
            // groups, radio buttons with the same parent would exclude one another across the
            // whole form.
            if (!previousRadio || (it.style & WS_GROUP)) radios = new QButtonGroup(view);
            radios->addButton(static_cast<QAbstractButton*>(w));
        }
        previousRadio = it.kind == vx::win::DlgKind::Radio;
        if (it.kind == vx::win::DlgKind::DefButton) m_defID = static_cast<UINT>(it.id);
        if (grid) {
            // A span of 0 in the template counts as 1.
            grid->addWidget(w, it.row, it.col, std::max(1, it.rowSpan), std::max(1, it.colSpan));
        } else {
            QRect r(vx::win::DluToPixelsX(it.rect.x), vx::win::DluToPixelsY(it.rect.y),
                    vx::win::DluToPixelsX(it.rect.cx), vx::win::DluToPixelsY(it.rect.cy));
            // The template height of a drop-down combo includes its opened list, so it is capped
            // at the closed height. A CBS_SIMPLE combo shows its list permanently and keeps the
            // full height.
            if (it.kind == vx::win::DlgKind::Combo && (it.style & 0x3) != CBS_SIMPLE)
                r.setHeight(std::min(r.height(), w->sizeHint().height()));
            w->setGeometry(r);
        }
        // Puts the frame behind its siblings so that it does not cover the controls inside it.
        if (it.kind == vx::win::DlgKind::Group) w->lower();
        w->installEventFilter(filter);
        m_controls.push_back(std::move(ctrl));
    }
    QSize size(vx::win::DluToPixelsX(t->width), vx::win::DluToPixelsY(t->height));
    if (grid) {
        size = size.expandedTo(grid->sizeHint());
        holder.resize(size);
        // The holder is not shown, so the layout has to be forced now for the geometries read
        // below to be valid.
        grid->activate();
        for (auto& c : m_controls) {
            QWidget* w = c->GetWidget();
            const QRect placed = w->geometry();
            // Read before setParent, which itself hides the widget. isHidden() is also true for a
            // widget not shown yet; the attribute singles out those hidden on purpose, which must
            // stay hidden.
            const bool hidden = w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden();
            grid->removeWidget(w);
            w->setParent(view);
            w->setGeometry(placed);
            if (!hidden) w->show();
        }
    }
    return CSize(size.width(), size.height());
}

BOOL CFormView::DestroyWindow() {
    QWidget* view = GetWidget();
    if (!view) return FALSE;
    // Window objects tied to controls (DDX_Control) let go of them before they die.
    for (QWidget* w : view->findChildren<QWidget*>()) {
        CWnd* c = CWnd::FromWidget(w);
        // Controls in m_controls are excluded, so this search must come before the list is
        // cleared. What remains are window objects owned elsewhere, which are detached rather than
        // left pointing at dead widgets.
        const bool ours = std::any_of(m_controls.begin(), m_controls.end(), [c](const auto& own) { return own.get() == c; });
        if (c && c != this && !ours && c->GetParent() == this) c->UnsubclassWindow();
    }
    CScrollView::DestroyWindow();
    m_controls.clear();
    return TRUE;
}

void CFormView::OnInitialUpdate() {
    // Fills the controls from the data before the base class does its first update.
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

void CFormView::OnDraw(CDC*) {}

void CFormView::DoDataExchange(CDataExchange*) {}

BOOL CFormView::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CFormView::OnDialogKey(UINT nChar) {
    // Esc is swallowed without effect. Enter acts as a click on the template's default button, and
    // is swallowed as well when that button is disabled.
    if (nChar == VK_ESCAPE) return TRUE;
    if (nChar != VK_RETURN) return FALSE;
    CWnd* ctrl = GetDlgItem(static_cast<int>(m_defID));
    if (ctrl && !ctrl->IsWindowEnabled()) return TRUE;
    SendMessage(WM_COMMAND, MAKEWPARAM(m_defID, BN_CLICKED), reinterpret_cast<LPARAM>(ctrl));
    return TRUE;
}

CPoint CFormView::LogicalToClient(CPoint point) const {
    const CPoint s = GetDeviceScrollPosition();
    // With the view scrolled down by 30, the logical point (0, 100) lies at client (0, 70).
    return CPoint(point.x - s.x, point.y - s.y);
}

void CFormView::FollowScroll() {
    const CPoint now = GetDeviceScrollPosition();
    if (now == m_controlsAt) return;
    // Old minus new: scrolling from 0 to 40 gives dy = -40 and moves the controls up. Moving by
    // the difference keeps placements made since, and a repeated call at the same position does
    // nothing. Direct children suffice, as nested widgets move with their parents.
    const int dx = m_controlsAt.x - now.x, dy = m_controlsAt.y - now.y;
    m_controlsAt = now;
    QWidget* view = GetWidget();
    if (!view) return;
    // Every child window of the form moves; the scroll bars (no window objects) stay.
    for (QWidget* w : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (CWnd::FromWidget(w)) w->move(w->pos() + QPoint(dx, dy));
}

void CFormView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    // Catches up with the scroll position before drawing on screen; printing must not move the
    // controls.
    if (pDC && !pDC->IsPrinting()) FollowScroll();
    CScrollView::OnPrepareDC(pDC, pInfo);
}

BOOL CFormView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
    const BOOL moved = CScrollView::OnScrollBy(sizeScroll, bDoScroll);
    // Follows the position the base class actually reached, whatever distance was asked for.
    FollowScroll();
    return moved;
}

void CFormView::OnSize(UINT nType, int cx, int cy) {
    CScrollView::OnSize(nType, cx, cy);
    // Comes after the base class so that a scroll position changed by the new size is followed
    // too.
    FollowScroll();
}

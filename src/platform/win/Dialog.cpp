#include "platform/win/Dialog.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGridLayout>
#include <QTabBar>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Edit.h"
#include "platform/win/DC.h"
#include "platform/win/Font.h"
#include "platform/win/ControlFactory.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "platform/win/QtText.h"
#include "platform/win/Resources.h"
#include "platform/win/WinApp.h"

namespace {

int DluX(int x) { return vx::win::DluToPixelsX(x); }
int DluY(int y) { return vx::win::DluToPixelsY(y); }

// A control at its rectangle in dialog units. A drop-down combo box's rectangle
// includes its list: the box itself keeps its own height.
void PlaceByDialogUnits(QWidget* w, const vx::win::DlgItemTemplate& it) {
    QRect r(DluX(it.rect.x), DluY(it.rect.y), DluX(it.rect.cx), DluY(it.rect.cy));
    if (it.kind == vx::win::DlgKind::Combo && (it.style & 0x3) != CBS_SIMPLE)
        r.setHeight(std::min(r.height(), w->sizeHint().height()));
    w->setGeometry(r);
}

class VxQDialog : public QDialog {
public:
    using QDialog::QDialog;
    CDialog* owner = nullptr;

protected:
    // Done by the window layer (Esc, Enter, the close box): never by Qt's own keys.
    void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
    // A modal dialog has no minimise box; a window manager that minimises it anyway
    // (from its window menu) would hide the whole program behind it: it comes back.
    void changeEvent(QEvent* e) override {
        QDialog::changeEvent(e);
        if (e->type() == QEvent::WindowStateChange && isModal() && (windowState() & Qt::WindowMinimized)) {
            QPointer<QDialog> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self && (self->windowState() & Qt::WindowMinimized)) self->showNormal();
            });
        }
    }
    void reject() override {
        if (owner && !owner->IsEnded()) owner->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        else QDialog::reject();
    }
};

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
    if (m_widget) DestroyWindow();
}

void CDialog::BuildShell(CWnd* pParentWnd, bool modal, bool child, const char* caption, DWORD style,
                         bool dialogUnitFont) {
    if (m_widget) DestroyWindow();
    m_controls.clear();
    m_ended = false;
    m_result = -1;
    m_modal = modal;
    m_defID = IDOK;

    // A modal dialog without a parent is owned by the modal window in front (a
    // dialog opened from a dialog), else by the main window.
    QWidget* parentWidget = nullptr;
    if (child && pParentWnd) parentWidget = pParentWnd->GetWidget();
    else if (pParentWnd && pParentWnd->GetWidget()) parentWidget = pParentWnd->GetWidget()->window();
    else if (modal) parentWidget = vx::win::ModalOwnerWidget();
    auto* dlg = new VxQDialog(parentWidget);
    dlg->owner = this;
    const bool frameless = (style & WS_CAPTION) != WS_CAPTION;
    // Only the boxes the template asks for; a modal dialog has no minimise or maximise box.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (child) {
        flags = Qt::Widget;
    } else if (frameless) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::WindowTitleHint;
        if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (!modal && (style & WS_MINIMIZEBOX)) flags |= Qt::WindowMinimizeButtonHint;
        if (!modal && (style & WS_MAXIMIZEBOX)) flags |= Qt::WindowMaximizeButtonHint;
    }
    dlg->setWindowFlags(flags);
    dlg->setWindowTitle(vx::win::ToQString(caption ? caption : ""));
    dlg->setSizeGripEnabled(false);
    // Dialog units are counted in the program's dialog font.
    if (dialogUnitFont) dlg->setFont(CDC::MakeQFont(CFont::GetDefaultGuiFont()->LogFont()));

    m_nID = 0;
    m_style = child ? (style & ~(WS_POPUP | WS_CAPTION)) | WS_CHILD : style;
    m_customErase = true;
    AttachWidget(dlg, true);
}

CWnd* CDialog::AdoptControl(std::unique_ptr<CWnd> ctrl) {
    CWnd* c = ctrl.get();
    if (c) m_controls.push_back(std::move(ctrl));
    return c;
}

BOOL CDialog::BuildWindow(CWnd* pParentWnd, bool modal) { return BuildFromTemplate(pParentWnd, modal); }

BOOL CDialog::BuildFromTemplate(CWnd* pParentWnd, bool modal, bool child) {
    const vx::win::DlgTemplate* t = vx::win::FindDialogTemplate(m_nIDTemplate);
    if (!t) return FALSE;
    const bool frameless = child || (t->style & WS_CAPTION) != WS_CAPTION;
    const bool sizing = (t->style & WS_THICKFRAME) != 0;
    const bool byUnits = vx::win::UsesDialogUnits(*t);
    BuildShell(pParentWnd, modal, child, t->caption, t->style, byUnits);
    QWidget* dlg = m_widget;

    QGridLayout* grid = nullptr;
    if (!byUnits) {
        grid = new QGridLayout(dlg);
        grid->setContentsMargins(frameless ? 6 : 11, frameless ? 4 : 11, frameless ? 6 : 11, frameless ? 4 : 11);
        grid->setSpacing(6);
    }

    QButtonGroup* radios = nullptr;
    bool previousRadio = false;
    for (std::size_t i = 0; i < t->itemCount; ++i) {
        const vx::win::DlgItemTemplate& it = t->items[i];
        std::unique_ptr<CWnd> ctrl = vx::win::MakeControl(it.kind, it.style, it.text, dlg);
        if (!ctrl) continue;
        ctrl->SetDlgCtrlID(it.id);
        QWidget* w = ctrl->GetWidget();
        if (it.kind == vx::win::DlgKind::Radio) {
            if (!previousRadio || (it.style & WS_GROUP)) radios = new QButtonGroup(dlg);
            radios->addButton(static_cast<QAbstractButton*>(w));
        }
        previousRadio = it.kind == vx::win::DlgKind::Radio;
        if (it.kind == vx::win::DlgKind::DefButton) m_defID = static_cast<UINT>(it.id);
        if (grid && it.kind == vx::win::DlgKind::Tab) {
            // The tabs are inserted later (OnInitDialog), after the fixed size is taken from the
            // grid: the row keeps the room of a row of tabs from the start, else the bar gets none.
            if (auto* bar = qobject_cast<QTabBar*>(w); bar && bar->count() == 0) {
                QTabBar probe;
                probe.setFont(bar->font());
                probe.addTab(QStringLiteral("X"));
                bar->setMinimumHeight(probe.sizeHint().height());
            }
        }
        if (grid) grid->addWidget(w, it.row, it.col, it.rowSpan > 0 ? it.rowSpan : 1, it.colSpan > 0 ? it.colSpan : 1);
        else PlaceByDialogUnits(w, it);
        if (it.kind == vx::win::DlgKind::Group) w->lower();
        m_controls.push_back(std::move(ctrl));
    }
    QSize least(DluX(t->width), DluY(t->height));
    QSize size = byUnits ? least
                 : frameless && t->width > 0 && t->height > 0 ? least.expandedTo(grid->minimumSize())
                                                              : least.expandedTo(dlg->sizeHint());
    // Fixed unless the template asks for a sizing frame.
    if (sizing) dlg->resize(size);
    else dlg->setFixedSize(size);
    return TRUE;
}

void CDialog::PlaceOverOwner() {
    QWidget* w = m_widget;
    QWidget* owner = w ? w->parentWidget() : nullptr;
    // A place the dialog chose itself (a remembered position) stays.
    if (!owner || w->testAttribute(Qt::WA_Moved) || !owner->isVisible()) return;
    const QRect ownerFrame = owner->window()->frameGeometry();
    QRect r(QPoint(0, 0), w->size());
    r.moveCenter(ownerFrame.center());
    // Not over the field the owner is working in (the field a calculator writes into):
    // below it when there is room on the screen, else above it.
    if (QWidget* field = owner->window()->focusWidget(); field && field != owner && field->isVisible()) {
        const QRect f(field->mapToGlobal(QPoint(0, 0)), field->size());
        const QRect screen = owner->screen() ? owner->screen()->availableGeometry() : QRect();
        const int frameTop = w->isWindow() ? 30 : 0;  // room for the window manager's caption
        if (r.adjusted(0, -frameTop, 0, 0).intersects(f)) {
            // A field as tall as the screen (a whole grid view) leaves no room on either side:
            // the dialog then stays centred rather than being pushed to the screen's edge.
            const bool roomBelow = screen.isNull() || f.bottom() + 8 + frameTop + r.height() <= screen.bottom();
            const bool roomAbove = !screen.isNull() && f.top() - 8 - r.height() - frameTop >= screen.top();
            if (roomBelow) r.moveTop(f.bottom() + 8 + frameTop);
            else if (roomAbove) r.moveBottom(f.top() - 8);
        }
        if (!screen.isNull()) {
            r.moveLeft(std::clamp(r.left(), screen.left(), std::max(screen.left(), screen.right() - r.width())));
            r.moveTop(std::clamp(r.top(), screen.top(), std::max(screen.top(), screen.bottom() - r.height())));
        }
    }
    w->move(r.topLeft());
}

void CDialog::FocusFirstControl() {
    if (!m_widget) return;
    if (CWnd* first = GetNextDlgTabItem(nullptr)) GotoDlgCtrl(first);
}

INT_PTR CDialog::DoModal() {
    if (!BuildWindow(m_pParentWnd, true)) return -1;
    m_widget->setWindowModality(Qt::ApplicationModal);
    QPointer<QWidget> guard(m_widget);
    BOOL focusDefault = OnInitDialog();
    INT_PTR result = m_result;
    if (guard && !m_ended) {
        PlaceOverOwner();
        m_widget->show();
        m_widget->activateWindow();
        if (focusDefault) FocusFirstControl();
        ApplyChildColors();
        result = vx::win::GetPromptHook().RunModal(*this, [this] {
            if (!m_ended && m_widget) {
                m_inExec = true;
                static_cast<QDialog*>(m_widget)->exec();
                m_inExec = false;
            }
            return m_ended ? m_result : static_cast<INT_PTR>(IDCANCEL);
        });
    }
    if (m_widget) DestroyWindow();
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDTemplate = nIDTemplate;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    if (!BuildWindow(pParentWnd, false)) return FALSE;
    QPointer<QWidget> guard(m_widget);
    BOOL focusDefault = OnInitDialog();
    if (!guard) return FALSE;
    if (m_style & WS_VISIBLE) {
        m_widget->show();
        if (focusDefault) FocusFirstControl();
    }
    ApplyChildColors();
    return TRUE;
}

void CDialog::EndDialog(int nResult) {
    m_result = nResult;
    m_ended = true;
    if (!m_widget) return;
    if (m_modal) {
        if (m_inExec) static_cast<QDialog*>(m_widget)->done(nResult);
        else m_widget->hide();
    } else {
        m_widget->hide();
    }
}

BOOL CDialog::DestroyWindow() {
    if (!m_widget) return FALSE;
    SendDestroyMessages();
    m_destroyNotified = true;
    if (!m_widget) return TRUE;
    // Window objects tied to controls (DDX_Control) let go of them before they die.
    const auto kids = m_widget->findChildren<QWidget*>();
    for (QWidget* w : kids) {
        CWnd* c = CWnd::FromWidget(w);
        bool ours = false;
        for (auto& own : m_controls) ours = ours || own.get() == c;
        if (c && !ours) c->UnsubclassWindow();
    }
    CWnd::DestroyWindow();
    m_controls.clear();
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnClose() { SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::NextDlgCtrl() {
    CWnd* next = GetNextDlgTabItem(GetFocus(), FALSE);
    if (next) GotoDlgCtrl(next);
}

void CDialog::PrevDlgCtrl() {
    CWnd* prev = GetNextDlgTabItem(GetFocus(), TRUE);
    if (prev) GotoDlgCtrl(prev);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (!pWndCtrl || !pWndCtrl->GetWidget()) return;
    // A move by the dialog manager is a keyboard move, as Tab's: the window shows focus marks
    // from now on (Qt shows them only after a Tab key of its own).
    pWndCtrl->GetWidget()->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    pWndCtrl->SetFocus();
    pWndCtrl->GetWidget()->setFocus(Qt::TabFocusReason);
    // The dialog manager selects the whole text of an edit it moves into, so that it can be typed over.
    if (auto* edit = dynamic_cast<CEdit*>(pWndCtrl)) edit->SetSel(0, -1);
}

BOOL CDialog::OnDialogKey(UINT nChar) {
    if (nChar == VK_ESCAPE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return TRUE;
    }
    if (nChar == VK_RETURN) {
        UINT id = m_defID;
        // Without a default id of its own, a focused push button takes Enter.
        if (id == IDOK) {
            if (auto* b = dynamic_cast<CButton*>(GetFocus()); b && b->IsPushButton() && IsChild(b))
                id = static_cast<UINT>(b->GetDlgCtrlID());
        }
        CWnd* ctrl = GetDlgItem(static_cast<int>(id));
        if (ctrl && !ctrl->IsWindowEnabled()) return TRUE;
        SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(ctrl));
        return TRUE;
    }
    return FALSE;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case DM_SETDEFID: m_defID = static_cast<UINT>(wParam); return TRUE;
    case DM_GETDEFID: return static_cast<LRESULT>(m_defID) | (0x534B << 16);
    case WM_NEXTDLGCTL:
        if (lParam) GotoDlgCtrl(reinterpret_cast<CWnd*>(wParam));
        else if (wParam) PrevDlgCtrl();
        else NextDlgCtrl();
        return 0;
    case WM_INITDIALOG: return OnInitDialog();
    default: return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

IMPLEMENT_DYNAMIC(CDialog, CWnd)

/*
 * Turns one dialog template item into a live control: a switch on the item's kind picks the widget
 * maker and the window class, Attach joins the two, and the end of MakeControl applies caption,
 * disabled state and focus policy. Icon and Picture return from inside the switch, because their
 * text is a resource number that must not become a caption. The caller owns the window object
 * returned.
 */
#include "platform/win/ControlFactory.h"

#include <QLabel>
#include <QWidget>
#include <cstdlib>

#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Edit.h"
#include "platform/win/ListBox.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/ProgressCtrl.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/Static.h"
#include "platform/win/TabCtrl.h"
#include "platform/win/TreeCtrl.h"

namespace vx::win {

namespace {

// The style is set before the widget is attached, so the object already holds its bits, WS_CHILD
// among them, when AttachWidget runs. The result is typed as CWnd, so a case that needs the
// control's own class casts it back.
template <class T>
std::unique_ptr<CWnd> Attach(QWidget* w, DWORD style) {
    auto wnd = std::make_unique<T>();
    wnd->ModifyStyle(0, style | WS_CHILD);
    wnd->AttachWidget(w, false);
    return wnd;
}

}  // namespace

std::unique_ptr<CWnd> MakeControl(DlgKind kind, DWORD style, const char* text, QWidget* parent) {
    std::unique_ptr<CWnd> wnd;
    // There is no default: a kind outside the list leaves wnd null, which the tests after the
    // switch let through to the caller.
    switch (kind) {
    case DlgKind::Static:
        wnd = Attach<CStatic>(CStatic::MakeWidget(style, parent), style);
        break;
    case DlgKind::Icon: {
        auto s = Attach<CStatic>(CStatic::MakeWidget(style, parent), style | SS_ICON);
        // The text is a decimal resource number: "128" asks for icon 128, while null or
        // non-numeric text asks for icon 0.
        static_cast<CStatic*>(s.get())->SetIcon(LoadIconResource(static_cast<UINT>(std::atoi(text ? text : "0"))));
        return s;
    }
    case DlgKind::Picture: {
        auto s = Attach<CStatic>(CStatic::MakeWidget(style, parent), style);
        if (text && *text) static_cast<CStatic*>(s.get())->SetBitmapResource(static_cast<UINT>(std::atoi(text)));
        return s;
    }
    case DlgKind::Edit:
        wnd = Attach<CEdit>(CEdit::MakeWidget(style, parent), style);
        break;
    case DlgKind::Button:
        // The button type is one value within BS_TYPEMASK, not a set of flags, so the old type is
        // cleared before the new one goes in. Owner-draw is kept; a style carrying
        // BS_DEFPUSHBUTTON comes out as BS_PUSHBUTTON.
        wnd = Attach<CButton>(CButton::MakeWidget((style & ~BS_TYPEMASK) | ((style & BS_TYPEMASK) == BS_OWNERDRAW ? BS_OWNERDRAW : BS_PUSHBUTTON), parent),
                              (style & ~BS_TYPEMASK) | ((style & BS_TYPEMASK) == BS_OWNERDRAW ? BS_OWNERDRAW : BS_PUSHBUTTON));
        break;
    case DlgKind::DefButton:
        wnd = Attach<CButton>(CButton::MakeWidget(style | BS_DEFPUSHBUTTON, parent), style | BS_DEFPUSHBUTTON);
        break;
    case DlgKind::Check:
        wnd = Attach<CButton>(CButton::MakeWidget(style | BS_AUTOCHECKBOX, parent), style | BS_AUTOCHECKBOX);
        break;
    case DlgKind::Radio:
        wnd = Attach<CButton>(CButton::MakeWidget(style | BS_AUTORADIOBUTTON, parent), style | BS_AUTORADIOBUTTON);
        break;
    case DlgKind::Group:
        wnd = Attach<CButton>(CButton::MakeWidget(BS_GROUPBOX, parent), (style & ~BS_TYPEMASK) | BS_GROUPBOX);
        break;
    case DlgKind::Combo:
        wnd = Attach<CComboBox>(CComboBox::MakeWidget(style, parent), style);
        break;
    case DlgKind::ListBox:
        wnd = Attach<CListBox>(CListBox::MakeWidget(style, parent), style);
        break;
    case DlgKind::Tree:
        wnd = Attach<CTreeCtrl>(CTreeCtrl::MakeWidget(style, parent), style);
        break;
    case DlgKind::ListCtrl:
        wnd = Attach<CListCtrl>(CListCtrl::MakeWidget(style, parent), style);
        break;
    case DlgKind::Tab:
        wnd = Attach<CTabCtrl>(CTabCtrl::MakeWidget(style, parent), style);
        break;
    case DlgKind::Progress:
        wnd = Attach<CProgressCtrl>(CProgressCtrl::MakeWidget(style, parent), style);
        break;
    case DlgKind::Spin:
        wnd = Attach<CSpinButtonCtrl>(CSpinButtonCtrl::MakeWidget(style, parent), style);
        break;
    }
    if (wnd && text && *text) wnd->SetWindowText(text);
    if (wnd && (style & WS_DISABLED)) wnd->EnableWindow(FALSE);
    if (wnd && wnd->GetWidget()) {
        // Only WS_TABSTOP controls are reached by Tab and by moving to the next control; the others
        // take the focus when clicked (labels, pictures and frames never, nor a spin's arrows: a
        // click on them leaves the focus in the edit beside them, where Return is the dialog's).
        bool passive = kind == DlgKind::Static || kind == DlgKind::Icon || kind == DlgKind::Picture ||
                       kind == DlgKind::Group || kind == DlgKind::Progress || kind == DlgKind::Spin;
        // WS_TABSTOP is tested first and wins over passive: a Static with it gets StrongFocus, an
        // Edit without it ClickFocus.
        wnd->GetWidget()->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : passive ? Qt::NoFocus : Qt::ClickFocus);
    }
    return wnd;
}

}  // namespace vx::win

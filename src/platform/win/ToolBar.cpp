/*
 * Runs a bar of picture buttons that can be docked or floating, and sends a command when a button
 * is clicked. LoadToolBar fills sizes, pictures and buttons from a resource; LayoutButtons turns
 * the button list into rectangles, which sizing, painting and hit testing share. Mouse handlers
 * move two indexes, m_nHot and m_nPressed, where -1 means none, and OnPaint derives each button's
 * look from them and its style. CToolBarEvents adds the leave, tool-tip and child events, while
 * OnUpdateCmdUI lets the frame's handlers enable and check buttons through ToolCmdUI.
 */
#include "platform/win/ToolBar.h"

#include <algorithm>

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QWidget>

#include "platform/win/CmdUI.h"
#include "platform/win/DockContext.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/PaintDC.h"
#include "platform/win/QtText.h"
#include "platform/win/Resources.h"
#include "platform/win/StatusBar.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {
constexpr int kSeparator = 8;
constexpr int kMargin = 2;  // around the buttons inside the client

// A button's state from its update handler.
class ToolCmdUI : public CCmdUI {
public:
    CToolBar* bar = nullptr;
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        // The other style bits are carried over. SetButtonStyle ignores an unchanged value, so
        // repeated updates do not repaint the bar.
        UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~TBBS_DISABLED;
        bar->SetButtonStyle(static_cast<int>(m_nIndex), bOn ? style : style | TBBS_DISABLED);
    }
    void SetCheck(int nCheck) override {
        // Both bits are cleared first, because a button is either checked or indeterminate; a
        // value other than 1 or 2 leaves it plain.
        UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1) style |= TBBS_CHECKED;
        else if (nCheck == 2) style |= TBBS_INDETERMINATE;
        bar->SetButtonStyle(static_cast<int>(m_nIndex), style);
    }
    // Buttons show pictures only, so a handler's text is dropped.
    void SetText(const char*) override {}
};
}  // namespace

// The client widget's leave and tool-tip events (the window layer has no messages for them).
class CToolBarEvents : public QObject {
public:
    explicit CToolBarEvents(CToolBar* bar) : m_bar(bar) {}
    // One filter serves the bar's widget and the controls placed on it, told apart by the watched
    // object. Returning true ends the event; false lets the widget handle it as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        QWidget* bar = m_bar->GetWidget();
        if (watched != bar) {
            // A control the frame put on the bar (a drop-down list): its id's prompt and tip.
            auto* control = qobject_cast<QWidget*>(watched);
            // A widget without a CWnd gets id 0, which leads to the idle prompt and no tip.
            CWnd* wnd = control ? CWnd::FromWidget(control) : nullptr;
            const UINT id = wnd ? static_cast<UINT>(wnd->GetDlgCtrlID()) : 0;
            if (event->type() == QEvent::Enter) {
                m_bar->ShowControlPrompt(id);
            } else if (event->type() == QEvent::Leave) {
                m_bar->ShowControlPrompt(0);
            } else if (event->type() == QEvent::ToolTip && control) {
                m_bar->ShowControlTip(control, id, static_cast<QHelpEvent*>(event)->globalPos());
                return true;
            }
            return false;
        }
        if (event->type() == QEvent::ChildAdded) {
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                child->installEventFilter(this);
        } else if (event->type() == QEvent::ChildRemoved) {
            // The child may already be partly destroyed here, so it is used as a plain QObject and
            // not cast to a widget.
            static_cast<QChildEvent*>(event)->child()->removeEventFilter(this);
        } else if (event->type() == QEvent::Leave) {
            m_bar->OnMouseLeave();
        } else if (event->type() == QEvent::ToolTip) {
            QPoint p = static_cast<QHelpEvent*>(event)->pos();
            m_bar->ShowTip(CPoint(p.x(), p.y()));
            return true;
        }
        return false;
    }

private:
    CToolBar* m_bar;
};

CToolBar::CToolBar() = default;

CToolBar::~CToolBar() {
    // The filter holds a pointer to this bar, so it is detached before the bar's members go.
    if (QWidget* w = GetWidget(); w && m_events) w->removeEventFilter(m_events.get());
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    // A control style of 0 lacks TBSTYLE_FLAT, so the buttons have raised edges even when the
    // mouse is elsewhere.
    return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

// rcBorders is not a rectangle but four border widths, one for each side.
BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
    m_dwCtrlStyle = dwCtrlStyle;
    m_dwStyle = dwStyle & CBRS_ALL;
    m_cxLeftBorder = rcBorders.left;
    m_cyTopBorder = rcBorders.top;
    m_cxRightBorder = rcBorders.right;
    m_cyBottomBorder = rcBorders.bottom;
    return CreateBarWindow(pParentWnd, dwStyle & (WS_CHILD | WS_VISIBLE), nID, nullptr);
}

void CToolBar::OnWidgetAttached() {
    QWidget* w = GetWidget();
    // Without tracking Qt reports moves only while a mouse button is held, and no button would
    // turn hot under a passing mouse.
    w->setMouseTracking(true);
    m_events = std::make_unique<CToolBarEvents>(this);
    w->installEventFilter(m_events.get());
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
    const vx::win::ToolBarTemplate* t = vx::win::FindToolBarTemplate(nIDResource);
    if (!t) return FALSE;
    // The button is 7 pixels larger than its picture each way: a 16 x 15 picture gives a 23 x 22
    // button. The sizes must be set before LoadBitmap, which cuts the bitmap by the picture width.
    SetSizes(CSize(t->cx + 7, t->cy + 7), CSize(t->cx, t->cy));
    if (!LoadBitmap(nIDResource)) return FALSE;
    return SetButtons(t->buttons, static_cast<int>(t->count));
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) {
    // The old pictures go first, so after a failed load the bar has none of them left.
    m_images.DeleteImageList();
    // Pictures are drawn on the button face colour of the tool bar bitmaps, which becomes transparent.
    if (!m_images.Create(nIDResource, m_sizeImage.cx, 0, RGB(192, 192, 192))) return FALSE;
    if (QWidget* w = GetWidget()) w->update();
    return TRUE;
}

// Only stores the sizes; it neither repaints nor asks the frame for a new layout.
void CToolBar::SetSizes(CSize sizeButton, CSize sizeImage) {
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
}

// Pictures are numbered over the buttons alone: the ids 100, 0, 101 get picture 0, a separator and
// picture 1. A null lpIDArray makes nIDCount separators.
BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        Button b;
        b.id = lpIDArray ? lpIDArray[i] : 0;
        if (b.id == ID_SEPARATOR) b.style = TBBS_SEPARATOR;
        else b.image = image++;
        m_buttons.push_back(b);
    }
    // The indexes refer to the old list and could point past the end of the new one.
    m_nHot = m_nPressed = -1;
    if (QWidget* w = GetWidget()) w->update();
    return TRUE;
}

UINT CToolBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<size_t>(nIndex)].id : 0;
}

// Separators are passed over even when SetButtonInfo gave them an id.
int CToolBar::CommandToIndex(UINT nIDFind) const {
    for (int i = 0; i < GetCount(); ++i)
        if (!(m_buttons[static_cast<size_t>(i)].style & TBBS_SEPARATOR) && m_buttons[static_cast<size_t>(i)].id == nIDFind)
            return i;
    return -1;
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<size_t>(nIndex)].style : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= GetCount() || m_buttons[static_cast<size_t>(nIndex)].style == nStyle) return;
    m_buttons[static_cast<size_t>(nIndex)].style = nStyle;
    if (QWidget* w = GetWidget()) w->update();
}

// iImage has two meanings: the picture's index for a button, the width in pixels for a separator.
// A wide separator can so hold the place of a control on the bar.
void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Button& b = m_buttons[static_cast<size_t>(nIndex)];
    const Button before = b;
    b.id = nID;
    b.style = nStyle;
    if (nStyle & TBBS_SEPARATOR) {
        b.width = std::max(0, iImage);
        b.image = -1;
    } else {
        b.image = iImage;
    }
    // A place of another width changes the bar's size: its frame lays the bars out again.
    const bool resized = (before.style & TBBS_SEPARATOR) != (nStyle & TBBS_SEPARATOR) ||
                         ((nStyle & TBBS_SEPARATOR) && before.width != b.width);
    // A bar without a dock site has no frame to ask and is only repainted.
    if (resized && m_pDockSite) m_pDockSite->DelayRecalcLayout();
    if (QWidget* w = GetWidget()) w->update();
}

// The results are zeroed first, so a bad index gives zeros. For a separator iImage returns the
// width, matching SetButtonInfo.
void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
    nID = nStyle = 0;
    iImage = 0;
    if (nIndex < 0 || nIndex >= GetCount()) return;
    const Button& b = m_buttons[static_cast<size_t>(nIndex)];
    nID = b.id;
    nStyle = b.style;
    iImage = (b.style & TBBS_SEPARATOR) ? b.width : b.image;
}

// One string resource holds the prompt, a newline and the tip. From "Opens a file\nOpen" this
// returns "Opens a file"; a string without a newline is all prompt.
CString CToolBar::GetPrompt(UINT nID) {
    CString text;
    if (!vx::win::LoadStringResource(nID, text)) return CString();
    int nl = text.Find('\n');
    return nl < 0 ? text : text.Left(nl);
}

// Returns the part after the first newline. A string without one has no tip, and the callers then
// hide the tool tip.
CString CToolBar::GetTipText(UINT nID) {
    CString text;
    if (!vx::win::LoadStringResource(nID, text)) return CString();
    int nl = text.Find('\n');
    return nl < 0 ? CString() : text.Mid(nl + 1);
}

// ---- layout (invariant 3) ----

std::vector<CRect> CToolBar::LayoutButtons(bool vertical, int width, CSize* pExtent) const {
    std::vector<CRect> rects;
    const int grip = GripperSize();
    int x = kMargin + (vertical ? 0 : grip), y = kMargin + (vertical ? grip : 0);
    const int rowStart = x;
    int right = x, bottom = y;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const bool sep = (m_buttons[i].style & TBBS_SEPARATOR) != 0;
        const int sepSize = sep ? m_buttons[i].width : kSeparator;
        if (vertical) {
            int h = sep ? sepSize : m_sizeButton.cy;
            rects.emplace_back(x, y, x + m_sizeButton.cx, y + h);
            y += h;
        } else {
            int w = sep ? sepSize : m_sizeButton.cx;
            // The first item of a row is placed even if it is too wide, as wrapping it again would
            // not help.
            if (x > rowStart && x + w + kMargin > width) {
                // A new row; a separator there is dropped.
                x = rowStart;
                y += m_sizeButton.cy;
                if (sep) {
                    // The empty rectangle keeps the indexes in step with m_buttons; OnPaint skips
                    // it.
                    rects.emplace_back(x, y, x, y);
                    continue;
                }
            }
            rects.emplace_back(x, y, x + w, y + m_sizeButton.cy);
            x += w;
        }
        right = std::max<int>(right, rects.back().right);
        bottom = std::max<int>(bottom, rects.back().bottom);
    }
    // An empty bar still takes the room of one button, so that it does not shrink to its margins.
    if (m_buttons.empty()) {
        right = std::max(right, x + m_sizeButton.cx);
        bottom = std::max(bottom, y + m_sizeButton.cy);
    }
    if (pExtent) *pExtent = CSize(right + kMargin, bottom + kMargin);
    return rects;
}

// A floating bar is laid out in rows even while its vertical bit is set.
bool CToolBar::IsVerticalNow() const { return (m_dwStyle & CBRS_ORIENT_VERT) && !(m_dwStyle & CBRS_FLOATING); }

std::vector<CRect> CToolBar::CurrentLayout() const {
    CRect client;
    GetClientRect(&client);
    const bool floating = (m_dwStyle & CBRS_FLOATING) != 0;
    // A docked bar gets a width that it will hardly reach and so stays in one row; a floating one
    // wraps at its client width.
    return LayoutButtons(IsVerticalNow(), floating ? static_cast<int>(client.Width()) : 32767, nullptr);
}

CSize CToolBar::WithBorders(CSize content) const {
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, TRUE);
    // Taking the borders off an empty rectangle leaves a negative size, so subtracting it adds
    // them. With borders of 3 on both sides the width is -6, and a content of 73 becomes 79.
    return CSize(content.cx - inside.Width(), content.cy - inside.Height());
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    std::vector<CRect> rects = CurrentLayout();
    *lpRect = nIndex >= 0 && nIndex < static_cast<int>(rects.size()) ? rects[static_cast<size_t>(nIndex)] : CRect();
}

// Separators do not count as hits, so a press on one is treated like a press on the bare bar.
int CToolBar::HitTestButton(CPoint point) const {
    std::vector<CRect> rects = CurrentLayout();
    for (size_t i = 0; i < rects.size(); ++i)
        if (!(m_buttons[i].style & TBBS_SEPARATOR) && rects[i].PtInRect(point)) return static_cast<int>(i);
    return -1;
}

// The size of a docked bar: one row or one column, without wrapping. The stretch argument is not
// used.
CSize CToolBar::CalcFixedLayout(BOOL, BOOL bHorz) {
    CSize extent;
    LayoutButtons(!bHorz, 32767, &extent);
    return WithBorders(extent);
}

// The modes are tested in order, docked ones first. Only LM_COMMIT stores a width, which
// LM_MRUWIDTH uses later; the other modes just measure and can be called freely while the user
// drags.
CSize CToolBar::CalcDynamicLayout(int nLength, DWORD nMode) {
    if (nMode & LM_HORZDOCK) return CalcFixedLayout(FALSE, TRUE);
    if (nMode & LM_VERTDOCK) return CalcFixedLayout(FALSE, FALSE);
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, TRUE);
    const int borderX = -inside.Width(), borderY = -inside.Height();
    auto wrappedAt = [&](int width) {
        CSize extent;
        // The given width includes the borders, so they come off before wrapping, and WithBorders
        // adds them again.
        LayoutButtons(false, width - borderX, &extent);
        return WithBorders(extent);
    };
    if (nMode & LM_MRUWIDTH) return wrappedAt(m_nMRUWidth);
    if (nMode & LM_COMMIT) {
        m_nMRUWidth = nLength;
        return wrappedAt(nLength);
    }
    if (nMode & LM_LENGTHY) {
        // The narrowest rows whose height fits the length.
        CSize best = wrappedAt(32767);
        // Starts from the single row and narrows by one button at a time. The first width that
        // makes the bar too tall ends the search, and the size before it stands. A length too
        // short even for one row still yields the single row.
        for (int w = best.cx; w > m_sizeButton.cx; w -= m_sizeButton.cx) {
            CSize s = wrappedAt(w);
            if (s.cy > nLength - borderY && s.cy > best.cy) break;
            best = s;
        }
        return best;
    }
    return wrappedAt(nLength);
}

// ---- state and drawing ----

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) {
    if (!pTarget) return;
    ToolCmdUI ui;
    ui.bar = this;
    for (int i = 0; i < GetCount(); ++i) {
        if (m_buttons[static_cast<size_t>(i)].style & TBBS_SEPARATOR) continue;
        ui.m_nID = m_buttons[static_cast<size_t>(i)].id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_pOther = this;
        // The caller decides whether a command without a handler disables its button; the status
        // bar, in contrast, passes FALSE.
        ui.DoUpdate(pTarget, bDisableIfNoHandler);
    }
}

void CToolBar::OnPaint() {
    CPaintDC dc(this);
    QPainter* p = dc.GetPainter();
    if (!p) return;
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    const bool vertical = IsVerticalNow();
    if (GripperSize()) {
        // Two raised lines along the bar's short side.
        for (int k = 0; k < 2; ++k) {
            CRect g = vertical ? CRect(kMargin, 2 + 3 * k, client.right - kMargin, 4 + 3 * k)
                               : CRect(2 + 3 * k, kMargin, 4 + 3 * k, client.bottom - kMargin);
            dc.Draw3dRect(&g, light, shadow);
        }
    }
    const bool flat = (m_dwCtrlStyle & TBSTYLE_FLAT) != 0;
    std::vector<CRect> rects = CurrentLayout();
    for (size_t i = 0; i < rects.size(); ++i) {
        const Button& b = m_buttons[i];
        const CRect& r = rects[i];
        if (b.style & TBBS_SEPARATOR) {
            // This is a separator dropped at a row break.
            if (r.IsRectEmpty()) continue;
            CRect line = vertical ? CRect(r.left + 2, r.top + 3, r.right - 2, r.top + 5)
                                  : CRect(r.left + 3, r.top + 2, r.left + 5, r.bottom - 2);
            dc.Draw3dRect(&line, shadow, light);
            continue;
        }
        const bool disabled = (b.style & TBBS_DISABLED) != 0;
        // A pressed button looks down only while the mouse is over it; sliding off raises it
        // again, which shows that letting go there does nothing. A checked button stays down.
        const bool down = (b.style & TBBS_CHECKED) || (static_cast<int>(i) == m_nPressed && m_nPressed == m_nHot);
        const bool hot = static_cast<int>(i) == m_nHot && !disabled;
        if (b.style & TBBS_CHECKED) {
            CRect inner = r;
            inner.DeflateRect(1, 1);
            dc.FillSolidRect(&inner, RGB(232, 232, 232));
        }
        // In a flat bar a button at rest has no edge; one appears when it is hot or down.
        if (down) dc.Draw3dRect(&r, shadow, light);
        else if (hot || !flat) dc.Draw3dRect(&r, light, shadow);
        const QImage* img = m_images.Image(b.image);
        if (!img) continue;
        const int off = down ? 1 : 0;
        // The picture is centred: 16 pixels in a button of 23 start at (23 - 16) / 2 = 3, or at 4
        // while the button is down.
        QPoint at(r.left + (r.Width() - m_sizeImage.cx) / 2 + off, r.top + (r.Height() - m_sizeImage.cy) / 2 + off);
        if (disabled) {
            // A disabled picture: its shape embossed in grey.
            QImage grey = img->convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < grey.height(); ++y) {
                // Pixels darker than 192 turn grey and lighter ones transparent: black (0) stays
                // visible as grey, white (255) vanishes. Pixels already transparent are left
                // alone.
                auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
                for (int x = 0; x < grey.width(); ++x)
                    if (qAlpha(line[x])) line[x] = qGray(line[x]) < 192 ? qRgb(128, 128, 128) : qRgba(0, 0, 0, 0);
            }
            p->drawImage(at, grey);
        } else {
            p->drawImage(at, *img);
        }
    }
}

// nIndex must be -1 or a valid index. Moving within one button returns at once, so the prompt is
// sent only when the hot button changes.
void CToolBar::SetHot(int nIndex) {
    if (m_nHot == nIndex) return;
    m_nHot = nIndex;
    if (m_dwStyle & CBRS_FLYBY) ShowPrompt(nIndex >= 0 ? m_buttons[static_cast<size_t>(nIndex)].id : AFX_IDS_IDLEMESSAGE);
    if (QWidget* w = GetWidget()) w->update();
}

void CToolBar::ShowPrompt(UINT nID) {
    if (CFrameWnd* frame = m_pDockSite) frame->SetMessageText(nID);
}

void CToolBar::ShowTip(CPoint point) {
    if (!(m_dwStyle & CBRS_TOOLTIPS)) return;
    int i = HitTestButton(point);
    QWidget* w = GetWidget();
    if (i < 0 || !w) {
        QToolTip::hideText();
        return;
    }
    CString tip = GetTipText(m_buttons[static_cast<size_t>(i)].id);
    // Qt takes the tip away once the mouse leaves this rectangle, so it does not linger over the
    // next button.
    CRect r;
    GetItemRect(i, &r);
    if (tip.IsEmpty()) QToolTip::hideText();
    else QToolTip::showText(w->mapToGlobal(QPoint(point.x, point.y)), vx::win::ToQString(tip), w,
                            QRect(r.left, r.top, r.Width(), r.Height()));
}

void CToolBar::ShowControlPrompt(UINT nID) {
    if (!(m_dwStyle & CBRS_FLYBY)) return;
    // This comes first, because dropping a hot button sends the idle prompt, which would otherwise
    // replace the control's own.
    SetHot(-1);
    // An id without a string also falls back to the idle prompt.
    ShowPrompt(nID != 0 && !GetPrompt(nID).IsEmpty() ? nID : AFX_IDS_IDLEMESSAGE);
}

void CToolBar::ShowControlTip(QWidget* control, UINT nID, const QPoint& globalPos) {
    const CString tip = (m_dwStyle & CBRS_TOOLTIPS) && nID != 0 ? GetTipText(nID) : CString();
    if (tip.IsEmpty()) QToolTip::hideText();
    else QToolTip::showText(globalPos, vx::win::ToQString(tip), control, control->rect());
}

void CToolBar::OnMouseLeave() {
    // During a press the bar holds the capture, and OnMouseMove goes on deciding what is hot.
    if (m_nPressed < 0) SetHot(-1);
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point) {
    int i = HitTestButton(point);
    if (i < 0) {
        // Outside the buttons the bar is dragged (invariant 4).
        CControlBar::OnLButtonDown(nFlags, point);
        return;
    }
    // The press ends here: a disabled button neither sends a command nor starts a drag of the bar.
    if (m_buttons[static_cast<size_t>(i)].style & TBBS_DISABLED) return;
    m_nPressed = i;
    SetHot(i);
    // With the capture the release reaches OnLButtonUp even outside the bar, so the press does not
    // get stuck.
    SetCapture();
    // SetHot returns without a repaint when the button was already hot, so the pressed look is
    // asked for here.
    if (QWidget* w = GetWidget()) w->update();
}

void CToolBar::OnMouseMove(UINT nFlags, CPoint point) {
    // While the bar is being dragged, moves belong to the drag and must not light up buttons.
    if (m_pDockContext && m_pDockContext->IsDragging()) {
        CControlBar::OnMouseMove(nFlags, point);
        return;
    }
    int i = HitTestButton(point);
    if (m_nPressed >= 0) {
        // While pressed, only the pressed button can be hot.
        SetHot(i == m_nPressed ? i : -1);
        return;
    }
    SetHot(i);
}

void CToolBar::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_nPressed < 0) {
        CControlBar::OnLButtonUp(nFlags, point);
        return;
    }
    const int pressed = m_nPressed;
    // Cleared before the capture is released, so that OnCaptureChanged finds no press left to
    // cancel.
    m_nPressed = -1;
    if (GetCapture() == this) ReleaseCapture();
    const bool over = HitTestButton(point) == pressed;
    SetHot(over ? pressed : -1);
    if (QWidget* w = GetWidget()) w->update();
    // The style is tested again because an update handler may have disabled the button since it
    // was pressed.
    if (!over || (m_buttons[static_cast<size_t>(pressed)].style & TBBS_DISABLED)) return;
    // The id is copied before sending, and no member is used afterwards, since the command's
    // handler may change the buttons.
    const UINT id = m_buttons[static_cast<size_t>(pressed)].id;
    // The frame the bar is docked at comes first; a bar without one sends to its owner.
    CWnd* target = m_pDockSite ? static_cast<CWnd*>(m_pDockSite) : GetOwner();
    if (target) target->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

void CToolBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // A double click on a button is two clicks; elsewhere it docks or floats the bar.
    if (HitTestButton(point) >= 0) OnLButtonDown(nFlags, point);
    else CControlBar::OnLButtonDblClk(nFlags, point);
}

void CToolBar::OnCaptureChanged(CWnd* pWnd) {
    // Another window took the capture in the middle of a press: the press is dropped and no
    // command is sent.
    if (pWnd != this && m_nPressed >= 0) {
        m_nPressed = -1;
        SetHot(-1);
    }
    CControlBar::OnCaptureChanged(pWnd);
}

void CToolBar::OnSize(UINT, int, int) {
    // Rectangles are worked out anew at each use, so a new size needs only a repaint.
    if (QWidget* w = GetWidget()) w->update();
}

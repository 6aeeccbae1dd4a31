/*
 * Gives Qt widgets the behaviour of Win32 windows. A window object is tied to its widget by a
 * property on the widget and by a bridge that filters the widget's events. The bridge turns an
 * event into a handler call, and the base handlers call Default, which hands a copy of the event
 * back to the widget; a handler that does not call it keeps the event from the widget. Messages
 * sent by the program reach the same handlers through WindowProc. Handlers may destroy their own
 * window, so deletions wait while one runs, and code after a handler call checks that its window
 * is still there.
 */
#include "platform/win/Wnd.h"

#include <cstring>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QRegion>
#include <QPlainTextEdit>
#include <QScreen>
#include <QElapsedTimer>
#include <QTimer>
#include <QVariant>
#include <QWheelEvent>
#include <QWindow>

#include "platform/base/CodePage.h"
#include "platform/base/SysColor.h"
#include "platform/win/Brush.h"
#include "platform/win/Button.h"
#include "platform/win/ClientDC.h"
#include "platform/win/DC.h"
#include "platform/win/Dialog.h"
#include "platform/win/Font.h"
#include "platform/win/Icons.h"
#include "platform/win/Lifetime.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "platform/win/WinApp.h"
#include "platform/win/QtText.h"
#include "platform/win/Resources.h"
#include "platform/win/WndBridge.h"

using vx::win::FromQString;
using vx::win::ToQString;
using vx::win::WndBridge;

namespace {

// The dynamic property that leads from a widget to its window object, as a plain void pointer.
// AttachWidget writes it and DetachWidget hands it back to the previous owner, so it names the
// object now in charge of the widget.
const char* const kWndProperty = "vxwnd";
// The modifier keys as they were when the key, mouse or wheel event being handled was made.
// GetKeyState answers from here while the flag below is set, so a handler sees the keys that
// belong to its event even if they were let go since.
Qt::KeyboardModifiers g_eventModifiers;
bool g_haveEventModifiers = false;
// The window that called SetCapture, or none. Nothing is grabbed in Qt; this is a record that
// ReleaseCapture and the destructor clear.
CWnd* g_capture = nullptr;
// The screen point of the mouse event being handled, which GetCursorPos answers.
QPoint g_eventScreenPos;
// Tells whether the point above belongs to an event now being handled; without it the old point
// means nothing.
bool g_haveEventScreenPos = false;

// Sets the event's screen point for the length of a handler and puts the former one back after it.
// A handler may run an event loop of its own, in which further mouse events are handled; the outer
// handler then finds its own point again.
struct EventPosScope {
    QPoint oldPos = g_eventScreenPos;
    bool oldHave = g_haveEventScreenPos;
    explicit EventPosScope(QPoint p) {
        g_eventScreenPos = p;
        g_haveEventScreenPos = true;
    }
    ~EventPosScope() {
        g_eventScreenPos = oldPos;
        g_haveEventScreenPos = oldHave;
    }
};
// The widget of the mouse event being handled: SetCursor gives it the cursor.
QPointer<QWidget> g_mouseWidget;

// Nests in the same way. Both the current and the saved widget are held by QPointer, so one that a
// handler deleted comes back as null and not as a dangling pointer.
struct MouseWidgetScope {
    QPointer<QWidget> old = g_mouseWidget;
    explicit MouseWidgetScope(QWidget* w) { g_mouseWidget = w; }
    ~MouseWidgetScope() { g_mouseWidget = old; }
};
using vx::win::HandlerScope;
using vx::win::InEventHandler;

// While a message is being handled, a window destroyed by the handler may still be
// in the middle of its own event: its widget is then deleted from the event loop
// once no handler runs (Lifetime.h).
void DeleteWidget(QWidget* w) {
    // The widget is hidden at once because it may live on for a while: for the user the window is
    // gone when the handler destroys it.
    if (InEventHandler()) {
        w->hide();
        vx::win::DeleteLater(w);
    } else {
        delete w;
    }
}

// Letters, digits and function keys are consecutive in both numberings, so an offset is enough: F5
// is four past F1 and gives 0x74. Keys without a counterpart give 0, on which HandleKey leaves
// OnKeyDown out and lets the characters decide.
UINT VkFromQtKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    // Qt reports Shift+Tab as a key of its own; here it is Tab again, and the Shift shows in the
    // modifiers.
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    default: return 0;
    }
}

// Qt's buttons() is the state after the event, so on a release the released button's flag is
// already missing. A left press with Ctrl held gives 0x1 + 0x8 = 9.
UINT MouseFlags(const QMouseEvent* ev) {
    UINT f = 0;
    if (ev->buttons() & Qt::LeftButton) f |= MK_LBUTTON;
    if (ev->buttons() & Qt::RightButton) f |= MK_RBUTTON;
    if (ev->modifiers() & Qt::ShiftModifier) f |= MK_SHIFT;
    if (ev->modifiers() & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

// Makes the copy that RunDefault sends to the widget; the caller deletes it. A null answer means
// that this kind of event has no default to run through RunDefault, and nothing is sent.
QEvent* CloneEvent(QEvent* ev) {
    switch (ev->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(ev);
        return new QKeyEvent(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(),
                             static_cast<ushort>(k->count()));
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        // The device and the time go along: the copy updates the device's last press,
        // and Qt tells a double click by the time since that press.
        auto* m = static_cast<QMouseEvent*>(ev);
        auto* copy = new QMouseEvent(m->type(), m->position(), m->scenePosition(), m->globalPosition(), m->button(),
                                     m->buttons(), m->modifiers(), m->pointingDevice());
        copy->setTimestamp(m->timestamp());
        return copy;
    }
    case QEvent::ContextMenu: {
        auto* c = static_cast<QContextMenuEvent*>(ev);
        return new QContextMenuEvent(c->reason(), c->pos(), c->globalPos(), c->modifiers());
    }
    case QEvent::Close:
        return new QCloseEvent();
    default:
        return nullptr;
    }
}

// Visibility is asked relative to the window, so the answer is also right before the window is
// shown. The last condition leaves out widgets without a window object, such as the edit inside a
// combo box.
bool IsFocusable(QWidget* w, QWidget* top) {
    return w && w != top && w->isEnabled() && w->isVisibleTo(top) && (w->focusPolicy() & Qt::TabFocus) &&
           top->isAncestorOf(w) && CWnd::FromWidget(w);
}

// Alt and a label's mnemonic ("&C.操作员:"): the focus goes to the control that follows
// the label in the tab order, as the dialog manager does, an edit's text selected.
bool FocusAfterMnemonicLabel(QWidget* window, int qtKey) {
    CWnd* top = CWnd::FromWidget(window);
    // Qt's codes for digits and letters lie within this range; other keys cannot name a label.
    if (!top || qtKey < Qt::Key_0 || qtKey > Qt::Key_Z) return false;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || !label->isEnabled()) continue;
        CWnd* labelWnd = CWnd::FromWidget(label);
        if (!labelWnd) continue;
        // The mnemonic is read from the text that SetWindowText kept, not from the text on the
        // label, which StaticDisplayText has converted for display.
        const QKeySequence mnemonic = QKeySequence::mnemonic(label->property("vxtext").toString());
        if (mnemonic.isEmpty() || mnemonic[0].key() != qtKey) continue;
        CWnd* next = top->GetNextDlgTabItem(labelWnd);
        // GetNextDlgTabItem gives back the control it started from when no other can take the
        // focus, so getting the label itself means there is nowhere to go.
        if (!next || next == labelWnd) return false;
        CDialog* dialog = nullptr;
        // The nearest dialog above the label moves the focus, which may be a page inside a larger
        // window. Where no parent is a dialog, the control takes the focus itself.
        for (QWidget* w = label->parentWidget(); w && !dialog; w = w->parentWidget())
            dialog = dynamic_cast<CDialog*>(CWnd::FromWidget(w));
        if (dialog) dialog->GotoDlgCtrl(next);
        else next->SetFocus();
        return true;
    }
    return false;
}

}  // namespace

// ======================= the bridge =======================

namespace vx::win {

namespace {
// How many waits of PumpWindowSystemUntil are running, one inside the other. While it is above
// zero, timer ticks are dropped and posted calls are put aside.
int g_exposeWait = 0;
// How many HandlePaint calls are on the stack; a synchronous repaint inside a paint makes it two.
int g_paintDepth = 0;
// A posted call that came due during a wait, kept with the object it belongs to; it is dropped
// when that object is gone by the end of the wait.
struct Deferred {
    QPointer<QObject> context;
    std::function<void()> fn;
};
// Built at its first use, so it does not depend on the order in which static objects are made.
std::vector<Deferred>& DeferredCalls() {
    static std::vector<Deferred> calls;
    return calls;
}
}  // namespace

bool InExposeWait() { return g_exposeWait > 0; }
bool InWindowPaint() { return g_paintDepth > 0; }

// Runs fn later from the event loop, and not at all when the context has been deleted by then. If
// the call comes due during a wait for the window system, it moves to the deferred list and is
// posted again after the wait. It runs inside a HandlerScope, so windows it destroys are deleted
// later; guarding against exceptions is left to fn, as PostMessage does.
void PostToProgram(QObject* context, std::function<void()> fn) {
    QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        context,
        [guard, fn = std::move(fn)]() mutable {
            if (!guard) return;
            if (g_exposeWait > 0) {
                DeferredCalls().push_back({guard, std::move(fn)});
            } else {
                HandlerScope scope;
                fn();
            }
        },
        Qt::QueuedConnection);
}

namespace {

// Lets the window system's events in (no user input; the program's timer ticks and
// posted messages wait) until done() holds or the time is up. The loop sleeps until
// the window system has news, or until the limit's timer wakes it: waking every few
// milliseconds to look lost up to that much at each of the start's waits for a
// window's exposure.
void PumpWindowSystemUntil(const std::function<bool()>& done, int msLimit) {
    // When there is nothing to wait for, no event is processed at all, and the caller's state
    // cannot change under it.
    if (done()) return;
    ++g_exposeWait;
    QElapsedTimer clock;
    clock.start();
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    // The timer is set again on each turn to the time that is left: with a limit of 1000 ms and
    // 300 ms gone, to 700. Without it, processEvents could sleep past the limit when the window
    // system has nothing to say.
    while (!done() && !clock.hasExpired(msLimit)) {
        limit.start(static_cast<int>(msLimit - clock.elapsed()));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    --g_exposeWait;
    // Just the outermost wait lets the deferred calls go; an inner one would run them while the
    // outer still waits. They are queued again in their old order instead of being called here, so
    // the caller's work ends before any of them runs. The list is emptied by the swap first.
    if (g_exposeWait == 0 && !DeferredCalls().empty()) {
        std::vector<Deferred> calls;
        calls.swap(DeferredCalls());
        for (Deferred& d : calls)
            if (d.context) PostToProgram(d.context, std::move(d.fn));
    }
    if (g_exposeWait == 0) PostQueuedDeletions();
}

// Holds up against a widget that is gone and one that has no native window yet; both count as not
// exposed.
bool IsExposed(const QPointer<QWidget>& top) { return top && top->windowHandle() && top->windowHandle()->isExposed(); }

}  // namespace

// Waits for the top-level window that holds the widget. A window that is hidden or deleted
// meanwhile ends the wait early, which is why the answer is asked afresh at the end: false means
// hidden, gone or out of time.
bool WaitUntilExposed(QWidget* widget, int msLimit) {
    QPointer<QWidget> top = widget ? widget->window() : nullptr;
    if (!top || !top->isVisible()) return false;
    PumpWindowSystemUntil([&] { return !top || !top->isVisible() || IsExposed(top); }, msLimit);
    return IsExposed(top);
}

// The counterpart for a window just hidden: it ends when the window system has taken the window
// off the screen. A window shown again or deleted meanwhile ends it too.
void WaitUntilHidden(QWidget* widget, int msLimit) {
    QPointer<QWidget> top = widget ? widget->window() : nullptr;
    if (!top || top->isVisible()) return;
    PumpWindowSystemUntil([&] { return !top || top->isVisible() || !IsExposed(top); }, msLimit);
}

WndBridge* BridgeOf(CWnd* wnd) { return wnd ? wnd->m_bridge.get() : nullptr; }

QWidget* MouseEventWidget() { return g_mouseWidget.data(); }

// Leaves p untouched when no mouse, wheel or context menu event is being handled.
bool EventScreenPos(QPoint& p) {
    if (g_haveEventScreenPos) p = g_eventScreenPos;
    return g_haveEventScreenPos;
}

// Starts with the widget itself and goes up, so an inner widget of a control, such as a list's
// viewport, leads to the control's window object.
CWnd* WndOfWidget(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (CWnd* p = CWnd::FromWidget(w)) return p;
    return nullptr;
}

// A scroll area gets its mouse events on its viewport and its key and focus events on itself, so
// both are watched. When a second window object takes over a widget, both bridges stay installed;
// eventFilter makes the older one stand aside.
WndBridge::WndBridge(CWnd* w, QWidget* wid) : wnd(w), widget(wid) {
    widget->installEventFilter(this);
    if (auto* sa = qobject_cast<QAbstractScrollArea*>(widget.data())) sa->viewport()->installEventFilter(this);
}

// The widget may be gone before the bridge; the pointer is then null and there is nothing to undo.
WndBridge::~WndBridge() {
    if (widget) {
        widget->removeEventFilter(this);
        if (auto* sa = qobject_cast<QAbstractScrollArea*>(widget.data())) sa->viewport()->removeEventFilter(this);
    }
}

// The picture that keeps what is drawn outside a paint, in the widget's size. A change of size
// makes a new one and copies the old from the top left: growing from 100 to 120 wide leaves 20
// transparent columns, and shrinking cuts. An empty widget gets one pixel, since a painter cannot
// open on an empty image.
QImage& WndBridge::Surface() {
    QSize s = widget ? widget->size() : QSize(1, 1);
    if (s.isEmpty()) s = QSize(1, 1);
    if (surface.size() != s) {
        QImage fresh(s, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, so it is cleared before the old picture goes over
        // it.
        fresh.fill(Qt::transparent);
        if (!surface.isNull()) {
            QPainter p(&fresh);
            p.drawImage(0, 0, surface);
        }
        surface = fresh;
    }
    return surface;
}

// Lets the widget handle the current event as it would without a window object. The original is
// reported to Qt as taken, so the widget gets this copy and nothing twice. Mouse events go to the
// viewport where there is one.
void WndBridge::RunDefault() {
    if (!current || !widget) return;
    QEvent* copy = CloneEvent(current);
    if (!copy) return;
    QObject* target = currentTarget ? currentTarget.data() : widget.data();
    // Makes eventFilter let the copy pass; without it the copy would come back to the same handler
    // without end.
    inDefault = true;
    QCoreApplication::sendEvent(target, copy);
    inDefault = false;
    delete copy;
}

// Offers a key press in turn to help, the accelerators, the labels' mnemonics and the dialog's
// Enter and Escape. What is left goes to OnKeyDown, and then its text to OnChar byte by byte. The
// control gets the key last, if the handlers let it through. The answer is true on every path, so
// the widget does not see the original event.
bool WndBridge::HandleKey(QKeyEvent* ev) {
    UINT vk = VkFromQtKey(ev->key());
    CWnd* top = CWnd::FromWidget(widget->window());
    // Help is asked and the key goes on all the same, since the answer of OnHelpInfo is not looked
    // at.
    if (vk == VK_F1 && top) {
        HELPINFO hi;
        hi.iCtrlId = wnd->GetDlgCtrlID();
        hi.hItemHandle = wnd;
        top->OnHelpInfo(&hi);
    }
    if (top && vk) {
        Qt::KeyboardModifiers m = ev->modifiers();
        // Accelerators are looked up in the top-level window whichever control has the focus, and
        // before the control, so a command key does not also type into it.
        if (top->TranslateAccelerator(vk, m & Qt::ShiftModifier, m & Qt::ControlModifier, m & Qt::AltModifier)) return true;
        if ((m & Qt::AltModifier) && !(m & Qt::ControlModifier) && FocusAfterMnemonicLabel(widget->window(), ev->key()))
            return true;
    }
    // The control is asked first: an edit that takes line breaks, or a combo box with its list
    // open, keeps the key from the dialog.
    if ((vk == VK_RETURN || vk == VK_ESCAPE) && !wnd->WantsDialogKey(vk) && top && top->OnDialogKey(vk)) return true;
    current = ev;
    // Both are set anew for each key because Default reports through them: keyDefault says that
    // OnKeyDown let the key through, charDefaults counts the bytes that OnChar let through.
    keyDefault = false;
    charDefaults = 0;
    // The bridge outlives a handler that destroys the window (its deletion waits for the
    // event loop); the window object may not, so it is checked after every call.
    auto stillMine = [this] { return widget && CWnd::FromWidget(widget) == wnd; };
    // A key unknown to the table has no OnKeyDown to let it through, so it counts as let through
    // and its characters decide.
    if (vk) wnd->OnKeyDown(vk, 1, 0);
    else keyDefault = true;
    if (!stillMine()) return true;
    const QString text = ev->text();
    // For a key without text, such as an arrow, Default has already sent the copy from within
    // OnKeyDown, so nothing is left to do.
    if (text.isEmpty()) {
        current = nullptr;
        return true;
    }
    QString letThrough;
    bool refused = false;
    if (!SendChars(text, letThrough, refused)) return true;
    // The control gets the text if both OnKeyDown and OnChar passed it on. Either of them can keep
    // a character out by not calling its base.
    if (keyDefault && !letThrough.isEmpty()) {
        if (letThrough == text) {
            RunDefault();
        } else {
            // Only the characters that were let through reach the control.
            QKeyEvent part(ev->type(), ev->key(), ev->modifiers(), letThrough, ev->isAutoRepeat());
            inDefault = true;
            QCoreApplication::sendEvent(widget.data(), &part);
            inDefault = false;
        }
    }
    current = nullptr;
    return true;
}

// Gives the text to OnChar in GBK bytes, as a window of that code page gets it. "中" is the bytes
// D6 D0 and makes two calls; it counts as let through if both calls reached Default, so half a
// character cannot get into a control. False means that the window was destroyed on the way, and
// the caller must then leave it alone.
bool WndBridge::SendChars(const QString& text, QString& letThrough, bool& refused) {
    auto stillMine = [this] { return widget && CWnd::FromWidget(widget) == wnd; };
    for (const GbkChar& c : GbkCharsOf(text)) {
        // A character that GBK does not hold is refused at entry (never stored as "?").
        if (c.bytes.empty()) {
            refused = true;
            continue;
        }
        const int before = charDefaults;
        for (char b : c.bytes) {
            // Without the cast a byte above 0x7F would be extended as a negative number where char
            // is signed, and 0xD6 would arrive as 0xFFFFFFD6.
            wnd->OnChar(static_cast<unsigned char>(b), 1, 0);
            if (!stillMine()) return false;
        }
        if (charDefaults - before == static_cast<int>(c.bytes.size())) letThrough += c.text;
        else refused = true;
    }
    return true;
}

// Text from an input method takes the same way as typed text, through OnChar, so a window's filter
// on characters holds for both. For drawn windows the text still being composed is kept here for
// HandlePaint to show.
bool WndBridge::HandleInputMethod(QInputMethodEvent* ev) {
    const bool textWidget = qobject_cast<QLineEdit*>(widget.data()) || qobject_cast<QPlainTextEdit*>(widget.data()) ||
                            qobject_cast<QComboBox*>(widget.data());
    // A window the program draws shows the text being composed at its caret, as a line
    // edit does inside its text; controls show their own.
    if (widget->property("vxdrawn").toBool() && composing != ev->preeditString()) {
        composing = ev->preeditString();
        widget->update();
    }
    // Text being composed is the input method's and the control's own business.
    if (ev->commitString().isEmpty()) return widget->property("vxdrawn").toBool();
    current = ev;
    keyDefault = true;  // a commit has no key: its characters alone decide
    charDefaults = 0;
    QString letThrough;
    bool refused = false;
    const bool alive = SendChars(ev->commitString(), letThrough, refused);
    if (!alive) return true;
    current = nullptr;
    // A window the program draws has taken its characters in OnChar already and needs no more;
    // edits and combo boxes have yet to insert them.
    if (textWidget) {
        // The control gets the characters that were let through, and the rest of the event.
        QInputMethodEvent part(ev->preeditString(), ev->attributes());
        part.setCommitString(letThrough, ev->replacementStart(), ev->replacementLength());
        inDefault = true;
        QCoreApplication::sendEvent(widget.data(), &part);
        inDefault = false;
    }
    return true;
}

// Answers for drawn windows; controls know their own text and caret and are left to answer for
// themselves. Just the values that were asked for are set.
bool WndBridge::AnswerInputMethodQuery(QInputMethodQueryEvent* ev) {
    if (!widget->property("vxdrawn").toBool()) return false;
    const Qt::InputMethodQueries q = ev->queries();
    CString around;
    int caretByte = 0;
    // A window that offers no text, as CWnd does by default, is reported with an empty text and
    // the caret at 0.
    if (!wnd->GetImeSurroundingText(around, caretByte)) {
        around.Empty();
        caretByte = 0;
    }
    const QString text = ToQString(around);
    // The window counts bytes in GBK and Qt counts characters of its string: in "中a" a caret at
    // byte 2 is at index 1.
    const int caretIndex = QtIndexFromGbk(text, caretByte);
    if (q & Qt::ImEnabled) ev->setValue(Qt::ImEnabled, true);
    if (q & Qt::ImCursorRectangle) {
        // The candidate window sits at the caret.
        const CSize size = wnd->m_caretSize;
        ev->setValue(Qt::ImCursorRectangle, QRect(wnd->m_caretPos.x, wnd->m_caretPos.y, std::max<int>(1, size.cx),
                                                  size.cy > 0 ? size.cy : widget->fontMetrics().height()));
    }
    if (q & Qt::ImFont) ev->setValue(Qt::ImFont, widget->font());
    if (q & Qt::ImSurroundingText) ev->setValue(Qt::ImSurroundingText, text);
    if (q & Qt::ImCursorPosition) ev->setValue(Qt::ImCursorPosition, caretIndex);
    // Anchor and cursor at the same place tell the input method that nothing is selected.
    if (q & Qt::ImAnchorPosition) ev->setValue(Qt::ImAnchorPosition, caretIndex);
    if (q & Qt::ImHints) ev->setValue(Qt::ImHints, static_cast<int>(Qt::ImhNone));
    if (q & Qt::ImMaximumTextLength) ev->setValue(Qt::ImMaximumTextLength, QVariant());
    ev->accept();
    return true;
}

// Paints in layers: the background, the kept picture, OnPaint, then the text being composed or the
// caret on top. When OnPaint ends in Default, paintDefault is set and the answer is false, and the
// widget then paints itself as well.
bool WndBridge::HandlePaint(QEvent* ev) {
    paintDefault = false;
    // The scrolls' uncovered parts are painted now, with whatever else waited.
    scrollPaint = QRegion();
    const QRegion outerRegion = paintRegion;
    paintRegion = static_cast<QPaintEvent*>(ev)->region();
    // A paint inside another message's handling (a synchronous repaint) is not that message.
    QEvent* outer = current;
    current = nullptr;
    // Puts the outer event and region back however this paint ends, so that the handler around a
    // synchronous repaint can still run its default. It stands outside the painter's block, so the
    // depth falls after the painter has finished.
    struct Restore {
        WndBridge* b;
        QEvent* e;
        QRegion region;
        ~Restore() {
            b->current = e;
            b->paintRegion = region;
            --g_paintDepth;
        }
    } restore{this, outer, outerRegion};
    ++g_paintDepth;
    {
        QPainter p(widget);
        // Ends the paint before its painter goes, also when a handler throws: client device
        // contexts taken during the paint let go of the painter with it.
        struct EndPaint {
            WndBridge* b;
            ~EndPaint() {
                for (CDC* dc : b->paintClientDCs) dc->DeleteDC();
                b->paintClientDCs.clear();
                b->paintPainter = nullptr;
            }
        } endPaint{this};
        paintPainter = &p;
        // Set by CreateEx for windows the program draws. The device context borrows the painter
        // and ends with this block, before the next layer is drawn.
        if (wnd->m_customErase) {
            CDC dc;
            dc.AttachPainter(&p);
            wnd->OnEraseBkgnd(&dc);
        }
        // Goes over the background and under OnPaint, so what was drawn outside a paint is not
        // lost when the window is uncovered.
        if (!surface.isNull()) p.drawImage(0, 0, surface);
        wnd->OnPaint();
        if (!composing.isEmpty()) {
            // Over the text after the caret, underlined, in the caret's height.
            const QFontMetrics fm(widget->font());
            const int h = wnd->m_caretSize.cy > 0 ? wnd->m_caretSize.cy : fm.height();
            const QRect box(wnd->m_caretPos.x, wnd->m_caretPos.y, fm.horizontalAdvance(composing) + 2, h);
            p.fillRect(box, widget->palette().color(QPalette::Base));
            p.setPen(widget->palette().color(QPalette::Text));
            p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, composing);
            p.drawLine(box.left(), box.bottom(), box.right(), box.bottom());
        } else if (wnd->m_caretVisible) {
            // Exclusive-or with white inverts the pixels beneath, so the caret shows on light and
            // dark ground alike.
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.fillRect(QRect(wnd->m_caretPos.x, wnd->m_caretPos.y, wnd->m_caretSize.cx, wnd->m_caretSize.cy), Qt::white);
        }
    }
    return !paintDefault;
}

bool WndBridge::eventFilter(QObject* watched, QEvent* event) {
    // While the control handles an event as it would by itself, what that event causes on the
    // control is its own, except the loss or gain of the focus: Tab moves the focus from inside
    // the key's handling, and the window must still hear that its control was left.
    const bool focusChange = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    // A widget taken over by another window object is that one's business: the property then names
    // the other, and this bridge lets the event pass.
    if ((inDefault && !focusChange) || !widget || CWnd::FromWidget(widget) != wnd) return false;
    // Marks that a handler runs. Widgets and bridges destroyed from now on are deleted later,
    // which keeps this bridge alive until the call returns.
    HandlerScope scope;
    QPointer<WndBridge> alive(this);
    // Stays true when the handler throws: the event then counts as handled and does not go on to
    // the widget half done.
    bool taken = true;
    // An exception leaving a handler is reported here and the program goes on.
    if (!RunHandlerGuarded([&] { taken = Dispatch(watched, event); })) {
        // Dispatch clears these at its end, which an exception skips. Left standing, they would
        // let a later Default send an event that no longer exists.
        g_haveEventModifiers = false;
        if (alive) {
            current = nullptr;
            currentTarget = nullptr;
            paintPainter = nullptr;
        }
    }
    return taken;
}

// Turns one Qt event into a handler call. True keeps the event from the widget, as for keys and
// mouse buttons, which reach it through Default. False lets the widget have it too, as for size
// and focus, where the handler is merely told.
bool WndBridge::Dispatch(QObject* watched, QEvent* event) {
    bool onViewport = watched != widget.data();
    QPointer<WndBridge> alive(this);
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (onViewport) return false;
        auto* ev = static_cast<QKeyEvent*>(event);
        g_eventModifiers = ev->modifiers();
        g_haveEventModifiers = true;
        bool r = HandleKey(ev);
        g_haveEventModifiers = false;
        if (alive) current = nullptr;
        return r;
    }
    case QEvent::KeyRelease: {
        if (onViewport) return false;
        auto* ev = static_cast<QKeyEvent*>(event);
        current = ev;
        keyDefault = false;
        // The release reaches the control through Default in OnKeyUp. For a key without a
        // counterpart no handler is called and the release ends here.
        if (UINT vk = VkFromQtKey(ev->key())) wnd->OnKeyUp(vk, 1, 0);
        if (alive) current = nullptr;
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* ev = static_cast<QMouseEvent*>(event);
        // For a scroll area the mouse events of the viewport count, for other widgets those of the
        // widget itself. One click is thus not reported twice when Qt passes it on from the
        // viewport to the area.
        if (onViewport != (qobject_cast<QAbstractScrollArea*>(widget.data()) != nullptr)) return false;
        current = ev;
        currentTarget = watched;
        g_eventModifiers = ev->modifiers();
        g_haveEventModifiers = true;
        // Client coordinates are those of the control, also for events of a list's viewport.
        QPoint local = ev->position().toPoint();
        if (onViewport) local = static_cast<QWidget*>(watched)->mapTo(widget.data(), local);
        CPoint pt(local.x(), local.y());
        UINT flags = MouseFlags(ev);
        EventPosScope posScope(ev->globalPosition().toPoint());
        MouseWidgetScope mouseScope(widget);
        QPointer<QWidget> guard(widget);
        // button() is the button that changed, while the flags hold those that are down. Buttons
        // other than left and right match no branch and are left to the widget.
        bool isLeft = ev->button() == Qt::LeftButton, isRight = ev->button() == Qt::RightButton;
        auto run = [&](auto fn) { fn(); };
        if (event->type() == QEvent::MouseMove) run([&] { wnd->OnMouseMove(flags, pt); });
        else if (event->type() == QEvent::MouseButtonPress && isLeft) run([&] { wnd->OnLButtonDown(flags, pt); });
        else if (event->type() == QEvent::MouseButtonPress && isRight) run([&] { wnd->OnRButtonDown(flags, pt); });
        else if (event->type() == QEvent::MouseButtonRelease && isLeft) run([&] { wnd->OnLButtonUp(flags, pt); });
        else if (event->type() == QEvent::MouseButtonRelease && isRight) run([&] { wnd->OnRButtonUp(flags, pt); });
        else if (event->type() == QEvent::MouseButtonDblClick && isLeft) run([&] { wnd->OnLButtonDblClk(flags, pt); });
        else { current = nullptr; g_haveEventModifiers = false; return false; }
        g_haveEventModifiers = false;
        if (alive) {
            current = nullptr;
            currentTarget = nullptr;
        }
        return true;
    }
    case QEvent::Wheel: {
        if (onViewport != (qobject_cast<QAbstractScrollArea*>(widget.data()) != nullptr)) return false;
        auto* ev = static_cast<QWheelEvent*>(event);
        const int delta = ev->angleDelta().y();
        // A purely sideways turn has no message here and is left to the widget.
        if (delta == 0) return false;
        g_eventModifiers = ev->modifiers();
        g_haveEventModifiers = true;
        const QPoint screen = ev->globalPosition().toPoint();
        EventPosScope posScope(screen);
        MouseWidgetScope mouseScope(widget);
        UINT flags = 0;
        if (ev->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
        if (ev->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
        if (ev->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
        if (ev->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
        // Held within the range of the message's 16-bit turn: 40000 becomes 32767, where a plain
        // cast would give -25536 and scroll the other way.
        const short z = static_cast<short>(delta > 32767 ? 32767 : delta < -32768 ? -32768 : delta);
        // The point is in screen coordinates here, unlike the mouse button handlers, which get
        // client coordinates.
        const BOOL taken = wnd->OnMouseWheel(flags, z, CPoint(screen.x(), screen.y()));
        g_haveEventModifiers = false;
        // Not taken: the widget's own handling, which passes it to the parent.
        return taken != FALSE;
    }
    case QEvent::ContextMenu: {
        auto* ev = static_cast<QContextMenuEvent*>(event);
        current = ev;
        currentTarget = watched;
        // A menu called up from the keyboard has no mouse point; (-1, -1) tells the handler so, as
        // in Win32.
        CPoint pt = ev->reason() == QContextMenuEvent::Keyboard ? CPoint(-1, -1)
                                                                 : CPoint(ev->globalPos().x(), ev->globalPos().y());
        EventPosScope posScope(ev->globalPos());
        QPointer<QWidget> guard(widget);
        wnd->OnContextMenu(wnd, pt);
        if (alive) {
            current = nullptr;
            currentTarget = nullptr;
        }
        // Taken in any case: OnContextMenu climbs to the parents itself, and Qt passing the event
        // up as well would ask them twice.
        return true;
    }
    case QEvent::InputMethod:
        if (onViewport) return false;
        return HandleInputMethod(static_cast<QInputMethodEvent*>(event));
    case QEvent::InputMethodQuery:
        if (onViewport) return false;
        return AnswerInputMethodQuery(static_cast<QInputMethodQueryEvent*>(event));
    case QEvent::Paint:
        if (onViewport) return false;
        return HandlePaint(event);
    case QEvent::Resize:
        if (onViewport) return false;
        // Brings the kept picture to the new size before OnSize, which may draw on it. Where there
        // is none, none is made.
        if (!surface.isNull()) Surface();
        wnd->OnSize(0, widget->width(), widget->height());
        return false;
    case QEvent::FocusIn:
        if (onViewport) return false;
        // The window that had the focus before is not known here, so handlers get null.
        wnd->OnSetFocus(nullptr);
        return false;
    case QEvent::FocusOut:
        if (onViewport) return false;
        // Names the window that GetFocus finds at this moment, which may be null when the focus
        // leaves the program.
        wnd->OnKillFocus(CWnd::GetFocus());
        return false;
    // A request to close a top-level window. OnClose decides alone: the event is ignored
    // afterwards so that Qt does not close the window on its own. While current holds the event,
    // OnClose can tell the user's request from a WM_CLOSE that the program sent.
    case QEvent::Close: {
        if (onViewport || !widget->isWindow()) return false;
        current = event;
        QPointer<QWidget> guard(widget);
        wnd->OnClose();
        if (alive) current = nullptr;
        event->ignore();
        return true;
    }
    default:
        return false;
    }
}

}  // namespace vx::win

// ======================= CWnd =======================

CWnd::CWnd() = default;

// A window still attached is destroyed if this object owns the widget, and otherwise just let go.
// By now the derived parts are gone, so an OnDestroy sent from here runs CWnd's own version; a
// class that needs its handler called must be destroyed through DestroyWindow earlier.
CWnd::~CWnd() {
    if (g_capture == this) g_capture = nullptr;
    // Idle time and prompts ask the main window: never one that is gone.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
    if (m_widget) {
        if (m_ownsWidget) DestroyWindow();
        else DetachWidget();
    }
}

// Null for a widget that no window object is attached to, since an unset property reads as a null
// pointer.
CWnd* CWnd::FromWidget(const QWidget* widget) {
    if (!widget) return nullptr;
    return static_cast<CWnd*>(widget->property(kWndProperty).value<void*>());
}

// Ties this object to a widget, letting go of the one it had. With owns set, the widget is deleted
// when the object detaches; otherwise it belongs to its Qt parent or to another window object.
void CWnd::AttachWidget(QWidget* widget, bool owns) {
    // A static local runs its initialiser once, so the ports are in place before the first window
    // is attached and later calls cost nothing.
    static const bool ports = (vx::win::InstallLogicLayerPorts(), true);
    (void)ports;
    if (m_widget) DetachWidget();
    if (!widget) return;
    CWnd* prev = FromWidget(widget);
    // Remembers the object that held the widget, so that DetachWidget can give it back after a
    // subclassing ends. The object itself does not count, or it would hand the widget back to
    // itself.
    m_previousOwner = prev != this ? prev : nullptr;
    m_widget = widget;
    m_ownsWidget = owns;
    m_hWnd = this;
    widget->setProperty(kWndProperty, QVariant::fromValue(static_cast<void*>(this)));
    m_bridge = std::make_unique<WndBridge>(this, widget);
    // An object that lives as long as the attachment. Signal connections, timer ticks and posted
    // messages hang on it, and deleting it ends them together.
    m_context = std::make_unique<QObject>();
    // The widget may be deleted from outside, most often with its Qt parent. The members are then
    // cleared without touching the widget, so the window object stays usable and reads as having
    // no window.
    QObject::connect(widget, &QObject::destroyed, m_context.get(), [this] {
        m_widget = nullptr;
        m_hWnd = nullptr;
        m_ownsWidget = false;
        for (auto& t : m_timers) delete static_cast<QTimer*>(t.second);
        m_timers.clear();
        // The bridge may be in the middle of an event further up the stack; released to a later
        // deletion, it outlives that call.
        if (m_bridge && InEventHandler()) vx::win::DeleteLater(m_bridge.release());
        else m_bridge.reset();
        // The context's own connection is the one running.
        vx::win::DeleteLater(m_context.release());
    });
    OnWidgetAttached();
    ApplyStyle();
}

// Takes this object off its widget; an owned widget is deleted at the end. The links are cut
// first, so the deletion finds no timer, connection or bridge that leads back here.
void CWnd::DetachWidget() {
    QWidget* w = m_widget;
    // Timers and signal connections end with the attachment, at once.
    for (auto& t : m_timers) delete static_cast<QTimer*>(t.second);
    m_timers.clear();
    // Ends the connection to the destroyed signal too, so its handler does not run for a widget
    // deleted further down.
    m_context.reset();
    if (m_bridge && InEventHandler()) vx::win::DeleteLater(m_bridge.release());
    else m_bridge.reset();
    m_widget = nullptr;
    m_hWnd = nullptr;
    // If another object has taken the widget over since, the property names that one and is left
    // alone.
    if (w && FromWidget(w) == this) {
        // The previous owner gets the widget back if it still holds it; one that has moved to
        // another widget does not.
        CWnd* back = m_previousOwner && m_previousOwner->m_widget == w ? m_previousOwner : nullptr;
        w->setProperty(kWndProperty, QVariant::fromValue(static_cast<void*>(back)));
    }
    m_previousOwner = nullptr;
    if (w && m_ownsWidget) {
        m_ownsWidget = false;
        DeleteWidget(w);
    }
}

// Takes over the control of a dialog that already has a window object. The widget stays with its
// Qt parent, and the former object gets it back on detaching. Asking for a control that this
// object already is succeeds and changes nothing.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (!pParent) return FALSE;
    CWnd* item = pParent->GetDlgItem(static_cast<int>(nID));
    if (!item || !item->m_widget) return FALSE;
    if (item == this) return TRUE;
    // Id and styles are taken over before the attachment, because AttachWidget applies the style
    // and would otherwise apply this object's old one.
    m_nID = item->m_nID;
    m_style = item->m_style;
    m_exStyle = item->m_exStyle;
    AttachWidget(item->m_widget, false);
    return TRUE;
}

void CWnd::UnsubclassWindow() { DetachWidget(); }

// Makes a plain widget that the program paints itself. The class name is not used. A child gets
// the parent's widget as its Qt parent; other windows start without one.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID) {
    QWidget* parent = pParentWnd ? pParentWnd->m_widget : nullptr;
    auto* w = new QWidget((dwStyle & WS_CHILD) ? parent : nullptr);
    // A window the program draws takes input methods; it answers their questions itself.
    w->setAttribute(Qt::WA_InputMethodEnabled);
    w->setProperty("vxdrawn", true);
    if (!(dwStyle & WS_CHILD) && parent) {
        // The owner becomes the Qt parent, which keeps the window above it and deletes it along
        // with it, while Qt::Window keeps it a window of its own. WS_CAPTION is two bits, hence
        // the comparison: WS_BORDER alone has one of them and gets no title bar.
        w->setParent(parent, Qt::Window | ((dwStyle & WS_CAPTION) == WS_CAPTION ? Qt::WindowFlags() : Qt::FramelessWindowHint));
    }
    // Set before CreateControl, which applies the style and may show the window at once.
    m_exStyle = dwExStyle;
    m_customErase = true;
    if (!CreateControl(w, dwStyle, rect, pParentWnd, nID)) return FALSE;
    if (lpszWindowName) SetWindowText(lpszWindowName);
    return TRUE;
}

// The common last step of making a window, whatever widget it gets: parent, id and style,
// attachment, place, state, and showing at the end, so that the window first appears finished.
BOOL CWnd::CreateControl(QWidget* widget, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (!widget) return FALSE;
    if ((dwStyle & WS_CHILD) && pParentWnd && pParentWnd->m_widget && widget->parentWidget() != pParentWnd->m_widget)
        widget->setParent(pParentWnd->m_widget);
    m_nID = static_cast<int>(nID);
    m_style = dwStyle;
    // A child's widget is deleted by its Qt parent; that of a top-level window has no such keeper
    // and belongs to this object.
    bool owns = !(dwStyle & WS_CHILD);
    AttachWidget(widget, owns);
    ApplyStyle();
    CRect rc(rect);
    // A rectangle of four zeros means that no place was asked for, and the widget keeps the one it
    // has.
    if (!rc.IsRectNull()) MoveWindow(rc.left, rc.top, rc.Width(), rc.Height(), FALSE);
    widget->setEnabled(!(dwStyle & WS_DISABLED));
    if (dwStyle & WS_VISIBLE) widget->show();
    return TRUE;
}

// Tells the window and then the windows inside it, at any depth, that they are going, while their
// widgets still exist and can be read. An OnDestroy that deletes the widget ends the round.
void CWnd::SendDestroyMessages() {
    QPointer<QWidget> self(m_widget);
    OnDestroy();
    if (!self) return;
    const auto kids = self->findChildren<QWidget*>();
    for (QWidget* w : kids)
        if (CWnd* c = FromWidget(w); c && c != this) c->OnDestroy();
}

// Sends the destroy messages, takes the object off the widget and deletes the widget, be it owned
// or not. The window object itself stays. FALSE when there is no window.
BOOL CWnd::DestroyWindow() {
    if (!m_widget) return FALSE;
    // Set where the messages have gone out already, so that OnDestroy does not run twice; it holds
    // for one destruction and is then reset.
    if (!m_destroyNotified) SendDestroyMessages();
    m_destroyNotified = false;
    // DetachWidget deletes an owned widget itself. For the others the pointer has to be saved
    // first, since detaching clears it. OnDestroy may have removed the widget before either.
    if (m_widget && m_ownsWidget) {
        DetachWidget();
    } else if (m_widget) {
        QWidget* w = m_widget;
        DetachWidget();
        DeleteWidget(w);
    }
    return TRUE;
}

int CWnd::SetDlgCtrlID(int nID) {
    int old = m_nID;
    m_nID = nID;
    return old;
}

// The nearest widget above that has a window object; plain Qt containers between them are passed
// over. For a popup made with an owner this is the owner.
CWnd* CWnd::GetParent() const {
    if (!m_widget) return nullptr;
    return vx::win::WndOfWidget(m_widget->parentWidget());
}

// A top-level window gets itself.
CWnd* CWnd::GetTopLevelParent() const {
    if (!m_widget) return nullptr;
    return vx::win::WndOfWidget(m_widget->window());
}

// Looks through the widgets at any depth, but takes those whose nearest window object above is
// this one. A control in a plain Qt container is found, one inside a nested dialog is not, so
// equal ids in two dialogs do not mix.
CWnd* CWnd::GetDlgItem(int nID) const {
    if (!m_widget) return nullptr;
    const auto kids = m_widget->findChildren<QWidget*>();
    for (QWidget* w : kids) {
        CWnd* c = FromWidget(w);
        if (c && c != this && c->m_nID == nID && vx::win::WndOfWidget(w->parentWidget()) == this) return c;
    }
    return nullptr;
}

// At any depth; a window is not its own child.
BOOL CWnd::IsChild(const CWnd* pWnd) const {
    return pWnd && m_widget && pWnd->m_widget && m_widget->isAncestorOf(pWnd->m_widget);
}

BOOL CWnd::IsWindowVisible() const { return m_widget && m_widget->isVisible(); }
BOOL CWnd::IsIconic() const { return m_widget && m_widget->isMinimized(); }

// ---- texts ----

void CWnd::SetWindowText(LPCTSTR text) {
    if (!m_widget) return;
    QString s = ToQString(text ? text : "");
    // The widget's kind decides where the text goes: content, caption, title or entry. A widget of
    // no listed kind takes it as its window title.
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) e->setText(s);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) pe->setPlainText(s);
    else if (auto* b = qobject_cast<QAbstractButton*>(m_widget)) b->setText(s);
    else if (auto* l = qobject_cast<QLabel*>(m_widget)) {
        // The text as given is kept beside the displayed one, so that GetWindowText returns what
        // was set and the mnemonic can still be found in it.
        l->setProperty("vxtext", s);
        l->setText(vx::win::StaticDisplayText(s));
    } else if (auto* g = qobject_cast<QGroupBox*>(m_widget)) g->setTitle(s);
    else if (auto* c = qobject_cast<QComboBox*>(m_widget)) {
        // A box without an edit can show just one of its entries: the one with this text is
        // chosen, upper and lower case being equal, and without a match the choice is cleared.
        if (c->isEditable()) c->setEditText(s);
        else c->setCurrentIndex(c->findText(s, Qt::MatchFixedString));
    } else m_widget->setWindowTitle(s);
}

// Reads from the same place where SetWindowText writes; without a widget the text is empty.
void CWnd::GetWindowText(CString& text) const {
    text.Empty();
    if (!m_widget) return;
    QString s;
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) s = e->text();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) s = pe->toPlainText();
    else if (auto* b = qobject_cast<QAbstractButton*>(m_widget)) s = b->text();
    else if (auto* l = qobject_cast<QLabel*>(m_widget)) s = l->property("vxtext").toString();
    else if (auto* g = qobject_cast<QGroupBox*>(m_widget)) s = g->title();
    else if (auto* c = qobject_cast<QComboBox*>(m_widget)) s = c->currentText();
    else s = m_widget->windowTitle();
    // Qt separates lines by a line feed, Win32 texts by two characters: "a\nb" comes out four
    // characters long.
    if (qobject_cast<QPlainTextEdit*>(m_widget)) s.replace(u'\n', QStringLiteral("\r\n"));
    text = FromQString(s);
}

void CWnd::SetDlgItemText(int nID, LPCTSTR text) {
    if (CWnd* c = GetDlgItem(nID)) c->SetWindowText(text);
}

// The length is that of the program's string, in bytes; 0 for an empty text as well as for a
// missing control.
int CWnd::GetDlgItemText(int nID, CString& text) const {
    text.Empty();
    if (CWnd* c = GetDlgItem(nID)) c->GetWindowText(text);
    return text.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT value, BOOL bSigned) {
    CString s;
    if (bSigned) s.Format("%d", static_cast<int>(value));
    else s.Format("%u", value);
    SetDlgItemText(nID, s);
}

// The whole text has to be a number, blanks around it aside: " 12 " gives 12, while "12a" and an
// empty text give 0. As 0 is also a valid entry, pTrans is what tells them apart; it may be null.
UINT CWnd::GetDlgItemInt(int nID, BOOL* pTrans, BOOL bSigned) const {
    CString s;
    GetDlgItemText(nID, s);
    s.Trim();
    char* end = nullptr;
    long long v = bSigned ? std::strtoll(s.GetString(), &end, 10) : static_cast<long long>(std::strtoull(s.GetString(), &end, 10));
    bool ok = !s.IsEmpty() && end && *end == 0;
    if (pTrans) *pTrans = ok;
    return ok ? static_cast<UINT>(v) : 0;
}

void CWnd::CheckDlgButton(int nID, UINT nCheck) {
    CWnd* c = GetDlgItem(nID);
    // A button sets its check itself: it can uncheck the chosen radio button of its group.
    if (auto* button = dynamic_cast<CButton*>(c)) button->SetCheck(static_cast<int>(nCheck));
    else if (c)
        if (auto* b = qobject_cast<QAbstractButton*>(c->m_widget)) b->setChecked(nCheck != 0);
}

// For a control that is missing or is not a button the answer is 0, as for one that is unchecked.
UINT CWnd::IsDlgButtonChecked(int nID) const {
    if (CWnd* c = GetDlgItem(nID))
        if (auto* b = qobject_cast<QAbstractButton*>(c->m_widget)) return b->isChecked() ? 1 : 0;
    return 0;
}

// Goes through the ids one by one, so a group needs consecutive ids. A choice outside the range
// unchecks them all.
void CWnd::CheckRadioButton(int nFirst, int nLast, int nCheck) {
    for (int id = nFirst; id <= nLast; ++id) CheckDlgButton(id, id == nCheck ? 1 : 0);
}

// The first checked one from nFirst up, or 0 when none is.
int CWnd::GetCheckedRadioButton(int nFirst, int nLast) const {
    for (int id = nFirst; id <= nLast; ++id)
        if (IsDlgButtonChecked(id)) return id;
    return 0;
}

// ---- state ----

BOOL CWnd::EnableWindow(BOOL bEnable) {
    if (!m_widget) return FALSE;
    // The answer is whether the window was disabled before, as in Win32. Qt also counts a control
    // as disabled when its parent is.
    BOOL wasDisabled = !m_widget->isEnabled();
    // Read before the change, so that ColorKindChanged can compare: enabling may move a control to
    // another colour kind.
    const UINT kind = GetCtlColorKind();
    m_widget->setEnabled(bEnable != 0);
    if (bEnable) m_style &= ~WS_DISABLED;
    else m_style |= WS_DISABLED;
    ColorKindChanged(kind);
    return wasDisabled;
}

// Lets the parent colour its controls again when a control now asks for another kind of colour.
// Nothing is done for a top-level window, for an unchanged kind, or under a parent that is not
// visible.
void CWnd::ColorKindChanged(UINT oldKind) {
    if (!m_widget || m_widget->isWindow() || GetCtlColorKind() == oldKind) return;
    CWnd* parent = GetParent();
    if (parent && parent->m_widget && parent->m_widget->isVisible()) parent->ApplyChildColors();
}

BOOL CWnd::IsWindowEnabled() const { return m_widget && m_widget->isEnabled(); }

// Returns whether the window was visible before, not whether the call worked.
BOOL CWnd::ShowWindow(int nCmdShow) {
    if (!m_widget) return FALSE;
    BOOL was = m_widget->isVisible();
    switch (nCmdShow) {
    case SW_HIDE:
        m_widget->hide();
        m_style &= ~WS_VISIBLE;
        // A window hidden during work is gone from the screen, and what lay under it is
        // drawn again, before the work goes on (a later show is then mapped anew).
        if (was && m_widget->isWindow()) vx::win::WaitUntilHidden(m_widget);
        break;
    case SW_MINIMIZE: m_widget->showMinimized(); break;
    case SW_SHOWMAXIMIZED: m_widget->showMaximized(); break;
    // Codes without a case of their own come here, among them SW_SHOW, SW_SHOWNORMAL, SW_SHOWNA
    // and SW_RESTORE.
    default: m_widget->show(); m_style |= WS_VISIBLE; break;
    }
    return was;
}

// Bits are removed first and added second, so a bit named in both ends up set. The style is
// applied again, and TRUE returned, if something changed.
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT) {
    DWORD old = m_style;
    m_style = (m_style & ~dwRemove) | dwAdd;
    if (old != m_style) ApplyStyle();
    return old != m_style;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT) {
    DWORD old = m_exStyle;
    m_exStyle = (m_exStyle & ~dwRemove) | dwAdd;
    if (old != m_exStyle) ApplyStyle();
    return old != m_exStyle;
}

// The pointer is kept, so the font object has to outlive its use here; the widget gets a font made
// from its description. A null or uncreated font leaves the widget's font as it is.
void CWnd::SetFont(CFont* pFont, BOOL) {
    m_font = pFont;
    if (m_widget && pFont && pFont->IsCreated()) m_widget->setFont(CDC::MakeQFont(pFont->LogFont()));
}

// The big and the small icon are remembered apart, and the old one of the same size is returned.
// Qt has one icon for a window, so the icon set last is the one shown, whichever its size.
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    HICON old = bBigIcon ? m_bigIcon : m_smallIcon;
    (bBigIcon ? m_bigIcon : m_smallIcon) = hIcon;
    // Top-level windows and document windows (inside the main window) show it.
    if (m_widget && (m_widget->isWindow() || m_widget->inherits("QMdiSubWindow")))
        if (const QImage* img = vx::win::IconImage(hIcon)) m_widget->setWindowIcon(vx::win::ImageIcon(*img));
    return old;
}

// ---- focus ----

CWnd* CWnd::SetFocus() {
    // Asked before the change, as the caller gets the former focus window back.
    CWnd* old = GetFocus();
    if (m_widget) {
        // In a window that is not active, setFocus just notes which control is next, so a visible
        // window is activated first.
        if (QWidget* win = m_widget->window(); win && win->isVisible()) win->activateWindow();
        m_widget->setFocus(Qt::OtherFocusReason);
    }
    return old;
}

// Falls back step by step when Qt names no focus widget: the modal window, the active one, then a
// visible one. In that window the control that would have the focus is taken.
CWnd* CWnd::GetFocus() {
    QWidget* f = QApplication::focusWidget();
    if (!f) {
        // A modal window comes before the active one, since it is where input goes while it is up.
        QWidget* win = QApplication::activeModalWidget();
        if (!win) win = QApplication::activeWindow();
        if (!win) {
            // Offscreen windows may not be activated: the newest visible window's focus child.
            const auto tops = QApplication::topLevelWidgets();
            for (auto it = tops.rbegin(); it != tops.rend() && !win; ++it)
                if ((*it)->isVisible() && (*it)->focusWidget() && FromWidget(*it)) win = *it;
        }
        if (win) f = win->focusWidget();
    }
    // A control's inner widget (the edit of a combo box) stands for the control.
    return f ? vx::win::WndOfWidget(f) : nullptr;
}

// Follows Qt's focus chain, which is a ring over the whole top-level window, until a control of
// this window can take the focus. Coming round to the start means there is none, and the given
// control is returned, null included. The bound on the steps ends the search if the chain does not
// close.
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    if (!m_widget) return nullptr;
    QWidget* top = m_widget;
    QWidget* start = pWndCtl && pWndCtl->m_widget ? pWndCtl->m_widget : top;
    QWidget* w = start;
    for (int guard = 0; guard < 10000; ++guard) {
        w = bPrevious ? w->previousInFocusChain() : w->nextInFocusChain();
        if (!w || w == start) break;
        if (IsFocusable(w, top)) return FromWidget(w);
    }
    return pWndCtl;
}

// Puts this control right behind pAfter in the chain that GetNextDlgTabItem follows.
void CWnd::SetTabOrderAfter(CWnd* pAfter) {
    if (m_widget && pAfter && pAfter->m_widget) QWidget::setTabOrder(pAfter->m_widget, m_widget);
}

// ---- geometry ----

void CWnd::GetClientRect(LPRECT rect) const {
    // The strips that inset scroll bars occupy at the right and bottom are not client area: a
    // widget 300 wide with an inset of 16 gives 284. A window smaller than its bars gives 0, not a
    // negative size.
    const int w = m_widget ? m_widget->width() - m_clientInset.cx : 0;
    const int h = m_widget ? m_widget->height() - m_clientInset.cy : 0;
    *rect = CRect(0, 0, w > 0 ? w : 0, h > 0 ? h : 0);
}

// Widths of the strips at the right and bottom edge that scroll bars cover; 0 for none.
void CWnd::SetClientInset(int right, int bottom) { m_clientInset = CSize(right, bottom); }

// The part the window paints itself. With 300 by 200 pixels and both insets at 16, this is 284 by
// 184 plus the 16 by 16 corner at (284, 184), which neither bar covers and which would otherwise
// stay unpainted.
QRegion CWnd::PaintedRegion() const {
    if (!m_widget) return QRegion();
    const QRect all = m_widget->rect();
    const int right = static_cast<int>(m_clientInset.cx), bottom = static_cast<int>(m_clientInset.cy);
    if (right <= 0 && bottom <= 0) return all;
    const int w = all.width() - std::max(right, 0), h = all.height() - std::max(bottom, 0);
    QRegion painted(0, 0, std::max(w, 0), std::max(h, 0));
    if (right > 0 && bottom > 0) painted += QRect(w, h, right, bottom);
    return painted;
}

void CWnd::GetWindowRect(LPRECT rect) const {
    if (!m_widget) {
        *rect = CRect();
        return;
    }
    if (m_widget->isWindow()) {
        // Includes the title bar and border. The right edge is left plus width, because a Win32
        // rectangle ends one past its last pixel, whereas QRect::right() is that last pixel.
        QRect g = m_widget->frameGeometry();
        *rect = CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
        return;
    }
    QPoint p = m_widget->mapToGlobal(QPoint(0, 0));
    *rect = CRect(p.x(), p.y(), p.x() + m_widget->width(), p.y() + m_widget->height());
}

void CWnd::ClientToScreen(LPPOINT p) const {
    if (!m_widget) return;
    QPoint q = m_widget->mapToGlobal(QPoint(p->x, p->y));
    p->x = q.x();
    p->y = q.y();
}

// Converts two corners, so the size stays as it was.
void CWnd::ClientToScreen(LPRECT r) const {
    CPoint a(r->left, r->top), b(r->right, r->bottom);
    ClientToScreen(&a);
    ClientToScreen(&b);
    *r = CRect(a.x, a.y, b.x, b.y);
}

void CWnd::ScreenToClient(LPPOINT p) const {
    if (!m_widget) return;
    QPoint q = m_widget->mapFromGlobal(QPoint(p->x, p->y));
    p->x = q.x();
    p->y = q.y();
}

void CWnd::ScreenToClient(LPRECT r) const {
    CPoint a(r->left, r->top), b(r->right, r->bottom);
    ScreenToClient(&a);
    ScreenToClient(&b);
    *r = CRect(a.x, a.y, b.x, b.y);
}

namespace {

// A top-level window's new place; the place where it already is does not count as
// one the program chose, so that a window the program only resized (its own
// rectangle, read before the window was shown) is still placed over its owner.
void MoveTopLevel(QWidget* w, int x, int y) {
    if (w->testAttribute(Qt::WA_Moved) || w->pos() != QPoint(x, y)) w->move(x, y);
}

// A fixed-size window (a dialog without a sizing frame) is resized by the program only.
void ResizeTopLevel(QWidget* w, int cx, int cy) {
    // Equal minimum and maximum mark a window of fixed size; resize() would be held to the old
    // size, so the fixed size itself is replaced.
    if (w->minimumSize() == w->maximumSize()) w->setFixedSize(cx, cy);
    else w->resize(cx, cy);
}

}  // namespace

// The place is in screen coordinates for a top-level window and in the parent's for a child.
void CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint) {
    if (!m_widget) return;
    if (m_widget->isWindow()) {
        MoveTopLevel(m_widget, x, y);
        ResizeTopLevel(m_widget, cx, cy);
    } else {
        m_widget->setGeometry(x, y, cx, cy);
    }
    if (bRepaint) m_widget->update();
}

// Centres over the top-level window of a visible owner, and otherwise in the part of the screen
// that panels leave free. An area from 100 that is 800 wide and a window of 300 give 100 + 250 =
// 350.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    if (!m_widget) return;
    QRect area;
    CWnd* owner = pAlternateOwner ? pAlternateOwner : GetParent();
    if (owner && owner->m_widget && owner->m_widget->isVisible()) {
        QWidget* ow = owner->m_widget->window();
        area = ow->frameGeometry();
    } else if (QScreen* s = m_widget->screen() ? m_widget->screen() : QGuiApplication::primaryScreen()) {
        area = s->availableGeometry();
    }
    QSize size = m_widget->isWindow() ? m_widget->frameGeometry().size() : m_widget->size();
    int x = area.left() + (area.width() - size.width()) / 2;
    int y = area.top() + (area.height() - size.height()) / 2;
    if (m_widget->isWindow()) m_widget->move(x, y);
    else {
        // The place was worked out on the screen, while a child is placed in its parent's
        // coordinates.
        QPoint p = m_widget->parentWidget()->mapFromGlobal(QPoint(x, y));
        m_widget->move(p);
    }
}

// The window to be placed behind is not looked at: without SWP_NOZORDER this one goes to the
// front.
BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT nFlags) {
    if (!m_widget) return FALSE;
    CRect now;
    GetWindowRect(&now);
    if (!m_widget->isWindow() && m_widget->parentWidget()) {
        QPoint p = m_widget->pos();
        // A child's present place is taken in its parent's coordinates, in which MoveWindow
        // expects it. It fills in for the half, place or size, that the flags leave unchanged.
        now = CRect(p.x(), p.y(), p.x() + m_widget->width(), p.y() + m_widget->height());
    }
    const bool move = !(nFlags & SWP_NOMOVE), size = !(nFlags & SWP_NOSIZE);
    if (m_widget->isWindow()) {
        // Only what the flags let change: a resize never places the window.
        if (move) MoveTopLevel(m_widget, x, y);
        if (size) ResizeTopLevel(m_widget, cx, cy);
        if ((move || size) && !(nFlags & SWP_NOREDRAW)) m_widget->update();
    } else if (move || size) {
        MoveWindow(move ? x : now.left, move ? y : now.top, size ? cx : now.Width(), size ? cy : now.Height(),
                   !(nFlags & SWP_NOREDRAW));
    }
    if (!(nFlags & SWP_NOZORDER)) m_widget->raise();
    if (nFlags & SWP_SHOWWINDOW) ShowWindow(SW_SHOW);
    if (nFlags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
    if (nFlags & SWP_FRAMECHANGED) m_widget->update();
    return TRUE;
}

void CWnd::BringWindowToTop() {
    if (m_widget) m_widget->raise();
}

// Stops painting of this window alone until UnlockWindowUpdate, which makes Qt repaint it as a
// whole. Every lock needs its unlock, or the window stays frozen.
BOOL CWnd::LockWindowUpdate() {
    if (!m_widget) return FALSE;
    m_widget->setUpdatesEnabled(false);
    return TRUE;
}

void CWnd::UnlockWindowUpdate() {
    if (m_widget) m_widget->setUpdatesEnabled(true);
}

// ---- painting ----

void CWnd::Invalidate(BOOL) {
    if (!m_widget) return;
    // What was drawn outside a paint is dropped, so the next paint shows what OnPaint draws. The
    // scrolled parts are forgotten too, because the whole window is now due.
    if (m_bridge) {
        m_bridge->ClearSurface();
        m_bridge->scrollPaint = QRegion();
    }
    // Scroll bars inset in the window are not its to paint: they repaint themselves.
    m_widget->update(PaintedRegion());
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL bErase) {
    if (!rect) return Invalidate(bErase);
    const QRect r(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    // After a scroll, UpdateWindow repaints just the noted region; a part invalidated in between
    // has to be added to it, or it would not be painted by that call.
    if (m_bridge && !m_bridge->scrollPaint.isEmpty()) m_bridge->scrollPaint += r;
    if (m_widget) m_widget->update(r);
}

// Paints at once, before returning. After a scroll it is the noted parts that are repainted,
// otherwise the whole of what the window paints.
void CWnd::UpdateWindow() {
    if (!m_widget || !m_widget->isVisible()) return;
    // Shown during work: mapped and exposed first, else a repaint draws nothing.
    QPointer<QWidget> guard(m_widget);
    vx::win::WaitUntilExposed(m_widget);
    // The wait handles window system events, in which the window may have been destroyed or the
    // object attached elsewhere.
    if (!guard || guard != m_widget) return;
    // A repaint of a part paints everything Qt holds invalid in the window too.
    const QRegion scrolled = m_bridge ? m_bridge->scrollPaint : QRegion();
    // Taken and cleared before the repaint, so that a scroll made while painting starts a region
    // of its own.
    if (m_bridge) m_bridge->scrollPaint = QRegion();
    if (scrolled.isEmpty()) return m_widget->repaint(PaintedRegion());
    // A painter clipped to several rectangles fills and blends span by span, far
    // slower than inside one: a region that fills most of its bounding rectangle
    // (a page scrolled) is painted as that rectangle. The window paints every
    // pixel of what it scrolled, so the pixels added come out as they were.
    const QRect bounds = scrolled.boundingRect();
    qint64 area = 0;
    for (const QRect& r : scrolled) area += static_cast<qint64>(r.width()) * r.height();
    const qint64 whole = static_cast<qint64>(bounds.width()) * bounds.height();
    // Three quarters is the limit, worked out without division: in bounds of 100 by 100 pixels an
    // area of 7600 gives 30400 against 30000 and is painted as the rectangle. The products are 64
    // bits wide, so large windows do not overflow.
    if (scrolled.rectCount() > 1 && area * 4 >= whole * 3) m_widget->repaint(bounds);
    else m_widget->repaint(scrolled);
}

// The rectangle and the flags are not used: the whole window is drawn afresh, at once when it is
// visible.
BOOL CWnd::RedrawWindow(LPCRECT, UINT) {
    if (!m_widget) return FALSE;
    if (m_bridge) {
        m_bridge->ClearSurface();
        m_bridge->scrollPaint = QRegion();
    }
    if (m_widget->isVisible()) UpdateWindow();
    return TRUE;
}

namespace {

// Moves the pixels of `area` by (dx, dy) inside it; what nothing moves into becomes transparent.
void ScrollImage(QImage& image, QRect area, int dx, int dy) {
    area &= image.rect();
    if (area.isEmpty()) return;
    // The part of the area that still lies in it after the move. In an area 100 rows high moved up
    // by 20, rows 20 to 99 go to rows 0 to 79, and rows 80 to 99 are cleared below.
    const QRect target = area.translated(dx, dy) & area;
    const int bytes = image.depth() / 8;
    if (!target.isEmpty() && bytes > 0) {
        const QRect source = target.translated(-dx, -dy);
        const size_t width = static_cast<size_t>(target.width()) * static_cast<size_t>(bytes);
        // Rows in the order that never reads a row already written.
        for (int k = 0; k < target.height(); ++k) {
            const int row = dy > 0 ? target.height() - 1 - k : k;
            uchar* to = image.scanLine(target.top() + row) + static_cast<size_t>(target.left()) * bytes;
            const uchar* from = image.constScanLine(source.top() + row) + static_cast<size_t>(source.left()) * bytes;
            // In a sideways scroll, source and target lie in the same row and overlap, which
            // memcpy does not allow.
            std::memmove(to, from, width);
        }
    }
    QPainter p(&image);
    // Writes the transparent pixels as they are; in the default mode, painting with a transparent
    // colour changes nothing.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : QRegion(area) - target) p.fillRect(r, Qt::transparent);
}

}  // namespace

// Moves the pixels inside the rectangle, by default the client area without its scroll bars, and
// marks what has to be painted anew. The marked parts are also noted in scrollPaint, so that
// UpdateWindow can paint them alone.
void CWnd::ScrollWindow(int dx, int dy, LPCRECT lpRect, LPCRECT lpClipRect) {
    if (!m_widget || (dx == 0 && dy == 0)) return;
    CRect client;
    GetClientRect(&client);
    const RECT& r = lpRect ? *lpRect : static_cast<const RECT&>(client);
    QRect area(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (lpClipRect)
        area &= QRect(lpClipRect->left, lpClipRect->top, lpClipRect->right - lpClipRect->left,
                      lpClipRect->bottom - lpClipRect->top);
    area &= m_widget->rect();
    if (area.isEmpty()) return;
    // The strip that nothing moves into: an area moved up by 20 leaves its lowest 20 rows.
    QRegion uncovered = QRegion(area) - (area.translated(dx, dy) & area);
    // The caret is drawn over the window's pixels: where it was (now moved) and where it is.
    if (m_bridge && !m_bridge->composing.isEmpty()) {
        // The text being composed lies over the pixels and has moved with them; the whole area is
        // painted again instead of tracing it.
        uncovered += area;
    } else if (m_caretVisible) {
        const QRect caret(m_caretPos.x, m_caretPos.y, m_caretSize.cx, m_caretSize.cy);
        uncovered += caret;
        uncovered += caret.translated(dx, dy) & area;
    }
    // The kept picture moves along, or the next paint would put its contents back at the old
    // place.
    if (m_bridge && !m_bridge->surface.isNull()) ScrollImage(m_bridge->Surface(), area, dx, dy);
    if (m_widget->isVisible() && m_widget->updatesEnabled()) {
        // Qt moves the pixels on the screen only for a window that paints itself whole,
        // which the caller says this one does within the rectangle; else it repaints it.
        const bool opaque = m_widget->testAttribute(Qt::WA_OpaquePaintEvent);
        if (!opaque) m_widget->setAttribute(Qt::WA_OpaquePaintEvent, true);
        m_widget->scroll(dx, dy, area);
        if (!opaque) m_widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    m_widget->update(uncovered);
    if (m_bridge) m_bridge->scrollPaint += uncovered;
}

// The window owns the device context until ReleaseDC or its own end. The pointer stays good when
// more are taken, since the list holds pointers and not the objects. Null without a widget.
CDC* CWnd::GetDC() {
    if (!m_widget) return nullptr;
    m_clientDCs.push_back(std::make_unique<CClientDC>(this));
    return m_clientDCs.back().get();
}

// Deletes the context, so the caller's pointer is dead afterwards. One that this window did not
// give out is left alone, and the answer is 0.
int CWnd::ReleaseDC(CDC* pDC) {
    for (auto it = m_clientDCs.begin(); it != m_clientDCs.end(); ++it) {
        if (it->get() != pDC) continue;
        m_clientDCs.erase(it);
        return 1;
    }
    return 0;
}

// ---- timers, capture, caret ----

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*) {
    // A timer belongs to an attached window; 0 says that none was started.
    if (!m_widget || !m_bridge) return 0;
    // Setting a timer whose id is in use replaces it and starts its time again.
    KillTimer(nIDEvent);
    auto* t = new QTimer;
    t->setInterval(static_cast<int>(nElapse));
    // The connection is bound to the attachment's context, so no tick reaches this object after it
    // has let go of its widget.
    QObject::connect(t, &QTimer::timeout, m_context.get(), [this, nIDEvent] {
        // A tick during the mapping of a window shown at work is left out (ticks may merge).
        if (vx::win::InExposeWait()) return;
        HandlerScope scope;
        vx::win::RunHandlerGuarded([&] { OnTimer(nIDEvent); });
    });
    t->start();
    m_timers[nIDEvent] = t;
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    auto it = m_timers.find(nIDEvent);
    if (it == m_timers.end()) return FALSE;
    auto* t = static_cast<QTimer*>(it->second);
    // Taken off the list first, so that detaching the window does not delete the timer a second
    // time.
    m_timers.erase(it);
    t->stop();
    vx::win::DeleteLater(t);  // it may be the timer whose tick is being handled
    return TRUE;
}

// Returns the former holder. The new one is recorded before the old one is told, so a handler that
// asks GetCapture gets the new state.
CWnd* CWnd::SetCapture() {
    CWnd* old = g_capture;
    g_capture = this;
    if (old && old != this) old->OnCaptureChanged(this);
    return old;
}

CWnd* CWnd::GetCapture() { return g_capture; }

BOOL CWnd::ReleaseCapture() {
    CWnd* old = g_capture;
    // Cleared before the window is told: an OnCaptureChanged that calls ReleaseCapture itself
    // finds nothing to release and does not run again.
    g_capture = nullptr;
    if (old) old->OnCaptureChanged(nullptr);
    return TRUE;
}

void CWnd::CreateSolidCaret(int nWidth, int nHeight) {
    // The new caret starts hidden: a shown one is put away first, so that its place is repainted.
    HideCaret();
    m_caretSize = CSize(nWidth, nHeight);
}

// Repaints the caret's places (invariant 6).
void CWnd::UpdateCaretArea(const QRegion& places) {
    if (!m_widget) return;
    if (m_bridge && !m_bridge->composing.isEmpty()) {
        m_widget->update();  // the text being composed follows the caret
        return;
    }
    QRegion left = places;
    // During a paint the region being painted shows the caret anyway, as HandlePaint draws it
    // after OnPaint. Asking for that part again would lead to one repaint after another.
    if (m_bridge && m_bridge->paintPainter) left -= m_bridge->paintRegion;
    if (left.isEmpty()) return;
    // As in InvalidateRect, a pending scroll repaint has to cover this place too.
    if (m_bridge && !m_bridge->scrollPaint.isEmpty()) m_bridge->scrollPaint += left;
    m_widget->update(left);
}

// Shown or hidden is a plain state here, not a count: one ShowCaret makes up for any number of
// HideCaret calls. A call that changes nothing repaints nothing.
void CWnd::ShowCaret() {
    const bool was = m_caretVisible;
    m_caretVisible = true;
    if (!was) UpdateCaretArea(QRect(m_caretPos.x, m_caretPos.y, m_caretSize.cx, m_caretSize.cy));
}
void CWnd::HideCaret() {
    const bool was = m_caretVisible;
    m_caretVisible = false;
    if (was) UpdateCaretArea(QRect(m_caretPos.x, m_caretPos.y, m_caretSize.cx, m_caretSize.cy));
}
void CWnd::SetCaretPos(POINT p) {
    const CPoint old = m_caretPos;
    m_caretPos = p;
    // Both places are repainted, the old one to take the caret away and the new one to draw it.
    if (m_caretVisible && old != m_caretPos)
        UpdateCaretArea(QRegion(QRect(old.x, old.y, m_caretSize.cx, m_caretSize.cy)) +
                        QRect(p.x, p.y, m_caretSize.cx, m_caretSize.cy));
}

// ---- messages ----

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Runs the handler straight away and returns its result; no queue is involved.
    return WindowProc(message, wParam, lParam);
}

// The message is handled later, from the event loop, and is dropped if the window has gone by
// then. Pointers in the parameters must still be valid at that time. TRUE means that it was
// queued, not that it was handled.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_widget || !m_bridge) return FALSE;
    QPointer<QWidget> guard(m_widget);
    vx::win::PostToProgram(m_context.get(), [this, guard, message, wParam, lParam] {
        if (guard) vx::win::RunHandlerGuarded([&] { WindowProc(message, wParam, lParam); });
    });
    return TRUE;
}

// Gives 0 for a missing control, which cannot be told from a control's own answer of 0.
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* c = GetDlgItem(nID);
    return c ? c->SendMessage(message, wParam, lParam) : 0;
}

// What the base handlers call to let the widget do its own work. What happens depends on the event
// the bridge is handling, so it takes no parameters: changes that a handler makes to its arguments
// do not reach the widget.
LRESULT CWnd::Default() {
    if (!m_bridge) return 0;
    QEvent* ev = m_bridge->current;
    // HandlePaint sets the current event to null, so a call from OnPaint comes here and asks for
    // the widget's own painting. Outside an event the mark has no effect, since the next paint
    // clears it.
    if (!ev) {
        m_bridge->paintDefault = true;
        return 0;
    }
    if (ev->type() == QEvent::InputMethod) {
        ++m_bridge->charDefaults;  // one byte of a committed character let through
        return 0;
    }
    if (ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        bool hasText = !k->text().isEmpty();
        // Called from OnChar: one more byte let through.
        if (hasText && m_bridge->keyDefault) {
            ++m_bridge->charDefaults;
            return 0;
        }
        // Called from OnKeyDown for a key that types something. The key is not sent yet: OnChar
        // may still refuse its characters, and HandleKey sends what is left.
        if (hasText) {
            m_bridge->keyDefault = true;
            return 0;
        }
    }
    // Mouse and other events, and keys without text, go to the widget at once, in the middle of
    // the handler; what the handler does after this call sees the result.
    m_bridge->RunDefault();
    return 0;
}

// A window has one table; loading another replaces it, and an unknown id leaves the window without
// one.
BOOL CWnd::LoadAccelTable(UINT nIDResource) {
    m_accel = vx::win::FindAccelerators(nIDResource);
    return m_accel != nullptr;
}

// The modifiers have to match exactly: Ctrl+Shift+S does not set off an entry for Ctrl+S. As 0
// means not found, a command cannot have the id 0.
UINT CWnd::FindAccelerator(UINT nChar, bool shift, bool ctrl, bool alt) const {
    if (!m_accel) return 0;
    for (std::size_t i = 0; i < m_accel->count; ++i) {
        const vx::win::AccelTemplate& a = m_accel->entries[i];
        bool wantShift = a.modifiers & vx::win::FSHIFT, wantCtrl = a.modifiers & vx::win::FCONTROL,
             wantAlt = a.modifiers & vx::win::FALT;
        if (a.key == nChar && wantShift == shift && wantCtrl == ctrl && wantAlt == alt) return a.command;
    }
    return 0;
}

// Sends the command at once with 1 in the high half and no control, so command 57601 goes out as
// 0x1E101. TRUE says that the key was an accelerator, even if no handler took the command.
BOOL CWnd::TranslateAccelerator(UINT nChar, bool shift, bool ctrl, bool alt) {
    const UINT command = FindAccelerator(nChar, shift, ctrl, alt);
    if (!command) return FALSE;
    SendMessage(WM_COMMAND, MAKEWPARAM(command, 1), 0);
    return TRUE;
}

// Without a caption the application's name is used. The question goes through the prompt hook,
// which gives the answer.
int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    CString caption = lpszCaption ? CString(lpszCaption) : AfxGetApp()->m_pszAppName;
    return vx::win::GetPromptHook().MessageBox(this, lpszText ? lpszText : "", caption, nType);
}

// The menu is kept by pointer and has to outlive the window's use of it; null takes the menu away.
BOOL CWnd::SetMenu(CMenu* pMenu) {
    m_menu = pMenu;
    DrawMenuBar();
    return TRUE;
}

void CWnd::DrawMenuBar() {
    // A main window shows its menu as its menu bar.
    auto* mw = qobject_cast<QMainWindow*>(m_widget);
    if (!mw) return;
    if (!m_menu) {
        // Asks for the existing bar through menuWidget(), because menuBar() would create one just
        // to be emptied.
        if (QMenuBar* old = mw->menuWidget() ? qobject_cast<QMenuBar*>(mw->menuWidget()) : nullptr) old->clear();
        return;
    }
    m_menu->FillMenuBar(mw->menuBar(), this);
}

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    if (CWinApp* app = AfxGetApp()) app->WinHelp(dwData, nCmd);
}

// Knows Shift, Ctrl and Alt; other keys read as up. A pressed key has the top bit set, which makes
// the short negative, so test the sign or 0x8000 and do not compare with 1.
short CWnd::GetKeyState(int nVirtKey) {
    Qt::KeyboardModifiers m = g_haveEventModifiers ? g_eventModifiers : QGuiApplication::queryKeyboardModifiers();
    bool down = (nVirtKey == static_cast<int>(VK_SHIFT) && (m & Qt::ShiftModifier)) ||
                (nVirtKey == static_cast<int>(VK_CONTROL) && (m & Qt::ControlModifier)) ||
                (nVirtKey == static_cast<int>(VK_MENU) && (m & Qt::AltModifier));
    return down ? static_cast<short>(0x8000) : 0;
}

// The way of a message sent or posted by the program: commands and notifications have routes of
// their own, others go to the message map, and what nobody takes ends in DefWindowProc. Qt events
// do not pass here; the bridge calls the handlers directly.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT r = 0;
    if (message == WM_COMMAND) return OnCommand(wParam, lParam) ? 0 : DefWindowProc(message, wParam, lParam);
    if (message == WM_NOTIFY) {
        // The handler's own result is returned, since the sender of a notification may act on it.
        if (OnNotify(wParam, lParam, &r)) return r;
        return DefWindowProc(message, wParam, lParam);
    }
    if (DispatchUserMessage(message, wParam, lParam, &r)) return r;
    return DefWindowProc(message, wParam, lParam);
}

// Unpacks the parameters and calls the same handlers that the bridge calls for Qt events, so an
// override serves both. A message without a case is answered with 0.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The halves are cast to short so that points left of or above the window stay negative:
    // 0xFFFF is -1, not 65535.
    auto pt = [&] { return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); };
    switch (message) {
    case WM_SETTEXT: SetWindowText(reinterpret_cast<const char*>(lParam)); return TRUE;
    case WM_CLOSE: OnClose(); return 0;
    case WM_SETICON: return reinterpret_cast<LRESULT>(SetIcon(reinterpret_cast<HICON>(lParam), wParam != 0));
    case WM_SETREDRAW: if (m_widget) m_widget->setUpdatesEnabled(wParam != 0); return 0;
    case WM_CONTEXTMENU: OnContextMenu(reinterpret_cast<CWnd*>(wParam), pt()); return 0;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam), 1, 0); return 0;
    case WM_KEYUP: OnKeyUp(static_cast<UINT>(wParam), 1, 0); return 0;
    case WM_VKEYTOITEM:
        // The key is in the low half, the list's caret position in the high half, and the list box
        // itself in lParam.
        return OnVKeyToItem(LOWORD(wParam), reinterpret_cast<CListBox*>(lParam), HIWORD(wParam));
    case WM_CHAR: OnChar(static_cast<UINT>(wParam), 1, 0); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wParam), pt()); return 0;
    case WM_LBUTTONUP: OnLButtonUp(static_cast<UINT>(wParam), pt()); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(static_cast<UINT>(wParam), pt()); return 0;
    case WM_RBUTTONDOWN: OnRButtonDown(static_cast<UINT>(wParam), pt()); return 0;
    case WM_RBUTTONUP: OnRButtonUp(static_cast<UINT>(wParam), pt()); return 0;
    case WM_MOUSEMOVE: OnMouseMove(static_cast<UINT>(wParam), pt()); return 0;
    case WM_MOUSEWHEEL:
        return OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), pt());
    case WM_HELP: return OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam));
    case WM_DESTROY: OnDestroy(); return 0;
    default: return 0;
    }
}

// A control's notification is offered to the control itself first and then sent along the command
// route. A non-null lParam is the control; menus and accelerators send 0.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    auto* ctrl = reinterpret_cast<CWnd*>(lParam);
    if (ctrl && ctrl != this && ctrl->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    // Menus (code 0) and accelerators (code 1) both send plain commands.
    if (!ctrl) code = CN_COMMAND;
    return OnCmdMsg(id, static_cast<int>(code), nullptr);
}

// Goes the same way as a command, with the header and the place for the result passed on together.
// Without a header there is nothing to route.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr) return FALSE;
    CWnd* from = hdr->hwndFrom;
    if (from && from != this && from->OnChildNotify(WM_NOTIFY, hdr->idFrom, lParam, pResult)) return TRUE;
    AFX_NOTIFY n{pResult, hdr};
    return OnCmdMsg(static_cast<UINT>(hdr->idFrom), NotifyCmdCode(hdr->code), &n);
}

// Runs in the control that sent the notification and looks for a handler in its own map. TRUE
// keeps the notification from the parent's handlers.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) return DispatchReflected(WM_COMMAND, HIWORD(wParam), nullptr);
    if (message == WM_NOTIFY) {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // Gives the handler a place to write its result to when the caller wants none.
        LRESULT dummy = 0;
        AFX_NOTIFY n{pResult ? pResult : &dummy, hdr};
        return DispatchReflected(WM_NOTIFY, hdr->code, &n);
    }
    return FALSE;
}

// Reports a control's event to the nearest window above as a WM_COMMAND. A control with no such
// window gets the notification itself. It counts as handling, so windows destroyed by the parent
// are deleted later, and an exception ends here instead of going up through Qt's code.
void CWnd::NotifyParent(UINT code) {
    // A control taken over by another window object notifies through that one only.
    if (!m_widget || FromWidget(m_widget) != this) return;
    HandlerScope scope;
    WPARAM wp = MAKEWPARAM(m_nID, code);
    vx::win::RunHandlerGuarded([&] {
        if (CWnd* p = GetParent()) p->SendMessage(WM_COMMAND, wp, reinterpret_cast<LPARAM>(this));
        else OnChildNotify(WM_COMMAND, wp, reinterpret_cast<LPARAM>(this), nullptr);
    });
}

// Fills in the sender and its id, so the caller sets just the code and its own data. Returns the
// handler's result, which stays 0 when nobody answers.
LRESULT CWnd::NotifyParent(NMHDR* hdr) {
    if (!m_widget || FromWidget(m_widget) != this) return 0;
    HandlerScope scope;
    hdr->hwndFrom = this;
    hdr->idFrom = static_cast<UINT_PTR>(m_nID);
    LRESULT r = 0;
    vx::win::RunHandlerGuarded([&] {
        if (CWnd* p = GetParent()) r = p->SendMessage(WM_NOTIFY, static_cast<WPARAM>(m_nID), reinterpret_cast<LPARAM>(hdr));
        else OnChildNotify(WM_NOTIFY, static_cast<WPARAM>(m_nID), reinterpret_cast<LPARAM>(hdr), &r);
    });
    return r;
}

// ---- default handlers ----

void CWnd::OnPaint() { Default(); }
// Nothing erased; the window then shows what its widget or the kept picture brings.
BOOL CWnd::OnEraseBkgnd(CDC*) { return FALSE; }

void CWnd::OnContextMenu(CWnd* pWnd, CPoint point) {
    // Edits have a menu of their own in Qt. It can be shown for a real event alone, as Default has
    // nothing to pass on for a sent message.
    bool ownMenu = m_widget && (qobject_cast<QLineEdit*>(m_widget) || qobject_cast<QPlainTextEdit*>(m_widget));
    if (ownMenu && m_bridge && m_bridge->current && m_bridge->current->type() == QEvent::ContextMenu) {
        Default();
        return;
    }
    // The request climbs from parent to parent with the control and the point unchanged, and ends
    // at the top-level window.
    if (m_widget && m_widget->isWindow()) return;
    if (CWnd* p = GetParent()) p->OnContextMenu(pWnd, point);
}

void CWnd::OnTimer(UINT_PTR) {}
// The base versions from here on pass the event to the widget. An override that does not call them
// swallows it: an edit whose OnChar returns early does not get the character.
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
// -1 leaves the key to the list box's own handling.
int CWnd::OnVKeyToItem(UINT, CListBox*, UINT) { return -1; }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
// FALSE makes the bridge let the wheel event through, so the widget scrolls or hands it to its
// parent.
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return FALSE; }
void CWnd::OnSize(UINT, int, int) {}
void CWnd::OnSetFocus(CWnd*) {}
void CWnd::OnKillFocus(CWnd*) {}
void CWnd::OnCaptureChanged(CWnd*) {}
// A close asked for by the user hides the window and keeps it, so it can be shown again; a
// WM_CLOSE from the program destroys it. Windows that want another answer override this.
void CWnd::OnClose() {
    if (m_bridge && m_bridge->current && m_bridge->current->type() == QEvent::Close) {
        if (m_widget) m_widget->hide();
        return;
    }
    DestroyWindow();
}
void CWnd::OnDestroy() {}
BOOL CWnd::OnHelpInfo(HELPINFO*) { return FALSE; }
BOOL CWnd::GetImeSurroundingText(CString&, int&) const { return FALSE; }
CBrush* CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return nullptr; }
BOOL CWnd::OnDialogKey(UINT) { return FALSE; }

// Tells HandleKey to keep Enter or Escape from the dialog. An edit made for line breaks takes
// Enter, unless it is read-only, and leaves Escape. A combo box takes both while its list is open,
// so that they close the list and not the dialog.
BOOL CWnd::WantsDialogKey(UINT nChar) const {
    if (!m_widget) return FALSE;
    if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) return nChar == VK_RETURN && (m_style & ES_WANTRETURN) && !pe->isReadOnly();
    if (auto* c = qobject_cast<QComboBox*>(m_widget)) return c->view() && c->view()->isVisible();
    return FALSE;
}

namespace {

// Gives a control the background its parent chose: none (its own look), the
// parent's picture showing through (transparent), or a solid colour.
void ApplyControlColors(CWnd* ctrl, CBrush* brush, bool transparent) {
    QWidget* w = ctrl->GetWidget();
    if (!w) return;
    // Starts from the application's palette for this kind of widget, so colours from an earlier
    // call do not remain.
    QPalette pal = QApplication::palette(w);
    bool fill = false;
    if (brush && !brush->IsNullBrush()) {
        QColor c(GetRValue(brush->Color()), GetGValue(brush->Color()), GetBValue(brush->Color()));
        pal.setColor(QPalette::Window, c);
        pal.setColor(QPalette::Base, c);
        // A button paints its own face, and filling the rectangle behind it would show at its
        // edges.
        fill = !qobject_cast<QAbstractButton*>(w);
    } else if (brush && transparent) {
        pal.setColor(QPalette::Base, Qt::transparent);
    }
    w->setPalette(pal);
    w->setAutoFillBackground(fill);
}

// The memory the backgrounds of ApplyChildColors are drawn in, kept between calls
// up to a dialog's size: fresh memory for each (the page faults of a dialog-sized
// picture) cost more than drawing the background and reading it.
class BackgroundScratch {
public:
    // Takes the kept memory when it is free and the picture fits into 4 MB: 1000 by 1000 pixels
    // take 4,000,000 bytes and fit, 1200 by 900 take 4,320,000 and get memory of their own. So
    // does a call made while another is at work, which would otherwise draw over the first one's
    // background.
    explicit BackgroundScratch(QSize size) {
        constexpr qsizetype kKeptBytes = 4 << 20;
        const qsizetype bytes = qsizetype(size.width()) * size.height() * 4;
        if (g_inUse || bytes > kKeptBytes) {
            m_image = QImage(size, QImage::Format_RGB32);
            return;
        }
        g_inUse = m_shared = true;
        // The kept picture is replaced when it is too small, so it grows and does not shrink.
        if (Kept().sizeInBytes() < bytes) Kept() = QImage(size, QImage::Format_RGB32);
        // An image laid over the kept bytes with its own line length; it does not own them and
        // must not be used after this object has ended.
        m_image = QImage(Kept().bits(), size.width(), size.height(), size.width() * 4, QImage::Format_RGB32);
    }
    ~BackgroundScratch() {
        // An object with memory of its own must not free the kept one, which another is still
        // using.
        if (m_shared) g_inUse = false;
    }
    BackgroundScratch(const BackgroundScratch&) = delete;
    BackgroundScratch& operator=(const BackgroundScratch&) = delete;
    QImage& Image() { return m_image; }

private:
    static QImage& Kept() {
        static QImage kept;
        return kept;
    }
    static inline bool g_inUse = false;
    bool m_shared = false;
    QImage m_image;
};

}  // namespace

// Asks OnCtlColor for the colours of each direct child and puts them into the child's palette. The
// background is drawn once, and each control then gets the piece of it that lies beneath, so a
// handler can read from its device context what the control stands on.
void CWnd::ApplyChildColors() {
    if (!m_widget) return;
    // The background as the window erases it, to read the colours under each control.
    BackgroundScratch scratch(m_widget->size().expandedTo(QSize(1, 1)));
    QImage& bg = scratch.Image();
    // The ground for windows that do not erase themselves, and for places that an own erase leaves
    // out.
    bg.fill(m_widget->palette().color(QPalette::Window));
    {
        // In a block of its own, so drawing on the picture has ended before its bytes are read
        // below.
        CDC dc;
        dc.BeginImage(&bg);
        if (m_customErase) OnEraseBkgnd(&dc);
    }
    // Deeper widgets are left to the window they stand in, which colours them by its own
    // background.
    const auto kids = m_widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : kids) {
        CWnd* c = FromWidget(w);
        if (!c) continue;
        // A control inside the window reads the background in place (a copy for each
        // control cost more than the rest of the work); one reaching past the edge, a copy.
        const QRect at = w->geometry();
        QImage under = bg.rect().contains(at) && !at.isEmpty()
                           ? QImage(bg.bits() + at.y() * bg.bytesPerLine() + at.x() * 4, at.width(), at.height(),
                                    bg.bytesPerLine(), bg.format())
                           : bg.copy(at);
        CDC dc;
        dc.BeginImage(&under);
        // The handler may set the text background mode on this context as well as return a brush,
        // so the mode is read after the call. Without a brush the control keeps its own look.
        CBrush* brush = OnCtlColor(&dc, c, c->GetCtlColorKind());
        ApplyControlColors(c, brush, dc.GetBkMode() == TRANSPARENT);
    }
}

// Objects of this class can be made from its runtime class, which needs the constructor without
// arguments.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

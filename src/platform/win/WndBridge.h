#pragma once
// Window layer only: the Qt event filter that turns a widget's events into the
// window object's messages, and keeps what a window drew outside painting.

#include <functional>
#include <vector>

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>

class CDC;
class CWnd;
class QPainter;
class QInputMethodEvent;
class QInputMethodQueryEvent;

namespace vx::win {

class WndBridge : public QObject {
public:
    WndBridge(CWnd* wnd, QWidget* widget);
    ~WndBridge() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    CWnd* wnd;
    QPointer<QWidget> widget;
    // The painter of the paint being handled (for CPaintDC), else null, and
    // the part of the window that paint covers.
    QPainter* paintPainter = nullptr;
    QRegion paintRegion;
    // The client device contexts taken during that paint, which draw into it: they let go
    // of its painter when the paint ends, whenever they are released.
    std::vector<CDC*> paintClientDCs;
    // What scrolls uncovered since the window was last painted, while nothing
    // else of it was invalidated through the window (CWnd::ScrollWindow): the
    // next UpdateWindow paints only that. Empty: UpdateWindow paints it whole.
    QRegion scrollPaint;
    // What the window drew outside painting (GetDC), shown over its background.
    QImage surface;
    // The input method's text being composed in a window the program draws, shown at its caret.
    QString composing;
    // The event being handled, for Default().
    QEvent* current = nullptr;
    QPointer<QObject> currentTarget;  // the widget or its viewport
    bool inDefault = false;
    bool keyDefault = false;
    int charDefaults = 0;
    bool paintDefault = false;

    // Runs the widget's own handling of a copy of the current event.
    void RunDefault();
    QImage& Surface();
    void ClearSurface() { surface = QImage(); }

private:
    // The event as a message of the window; true when it was taken.
    bool Dispatch(QObject* watched, QEvent* event);
    bool HandleKey(QKeyEvent* ev);
    // A commit of an input method: its characters reach OnChar as GBK bytes, like typed keys.
    bool HandleInputMethod(QInputMethodEvent* ev);
    // The input method's questions to a window drawn by the program (CreateEx).
    bool AnswerInputMethodQuery(QInputMethodQueryEvent* ev);
    // Sends each character's bytes to OnChar; answers the characters whose every byte
    // was let through (Default). False when the window went away meanwhile.
    bool SendChars(const QString& text, QString& letThrough, bool& refused);
    bool HandlePaint(QEvent* ev);
};

// A window shown while the program works is mapped and exposed by the event loop.
// This lets the window system's events in (never user input, never the program's
// own timer ticks or posted messages, which wait) until the widget's top-level
// window is exposed, for at most msLimit milliseconds. True when it is exposed.
bool WaitUntilExposed(QWidget* widget, int msLimit = 3000);
// The same for a top-level window just hidden: until the window system has taken it away.
void WaitUntilHidden(QWidget* widget, int msLimit = 1000);
// Whether such a wait is running.
bool InExposeWait();
// Whether a window of the program is in its paint now (its paint event is being handled).
bool InWindowPaint();
// Runs fn from the event loop after the current message, in the context's life;
// while an expose wait runs it waits for the wait's end.
void PostToProgram(QObject* context, std::function<void()> fn);

// The window that holds a widget (the nearest one up the parents).
CWnd* WndOfWidget(const QWidget* w);
// The screen point of the mouse or context-menu event being handled; false outside one.
bool EventScreenPos(QPoint& p);
// The widget of the mouse event being handled (its window takes SetCursor); null outside one.
QWidget* MouseEventWidget();

}  // namespace vx::win

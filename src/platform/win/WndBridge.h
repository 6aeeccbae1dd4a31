#pragma once
// Window layer only: the Qt event filter that turns a widget's events into the
// window object's messages, and keeps what a window drew outside painting.

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

class CWnd;
class QPainter;

namespace vx::win {

class WndBridge : public QObject {
public:
    WndBridge(CWnd* wnd, QWidget* widget);
    ~WndBridge() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    CWnd* wnd;
    QPointer<QWidget> widget;
    // The painter of the paint being handled (for CPaintDC), else null.
    QPainter* paintPainter = nullptr;
    // What the window drew outside painting (GetDC), shown over its background.
    QImage surface;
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
    bool HandleKey(QKeyEvent* ev);
    bool HandlePaint(QEvent* ev);
};

// The window that holds a widget (the nearest one up the parents).
CWnd* WndOfWidget(const QWidget* w);
// The screen point of the mouse or context-menu event being handled; false outside one.
bool EventScreenPos(QPoint& p);

}  // namespace vx::win

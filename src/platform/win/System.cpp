#include "platform/win/System.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QStyle>

#include "platform/win/WndBridge.h"

int GetSystemMetrics(int nIndex) {
    QScreen* s = QGuiApplication::primaryScreen();
    QStyle* st = QApplication::style();
    switch (nIndex) {
    case SM_CXSCREEN: return s ? s->geometry().width() : 0;
    case SM_CYSCREEN: return s ? s->geometry().height() : 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return st ? st->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    case SM_CYCAPTION: return st ? st->pixelMetric(QStyle::PM_TitleBarHeight) : 20;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    // The window manager draws the frames of top-level windows; its width is not known
    // before a window is shown, so the usual width of a dialog frame stands for it.
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    default: return 0;
    }
}

BOOL SystemParametersInfo(UINT uiAction, UINT, void* pvParam, UINT) {
    if (uiAction != SPI_GETWORKAREA || !pvParam) return FALSE;
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return FALSE;
    QRect r = s->availableGeometry();
    *static_cast<RECT*>(pvParam) = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return TRUE;
}

BOOL GetCursorPos(LPPOINT lpPoint) {
    if (!lpPoint) return FALSE;
    // Inside a mouse message: where that event happened (the cursor may have moved on since).
    QPoint p;
    if (!vx::win::EventScreenPos(p)) p = QCursor::pos();
    lpPoint->x = p.x();
    lpPoint->y = p.y();
    return TRUE;
}

namespace {
int g_beeps = 0;
}

BOOL MessageBeep(UINT) {
    ++g_beeps;
    QApplication::beep();
    return TRUE;
}

int vx::win::MessageBeepCount() { return g_beeps; }

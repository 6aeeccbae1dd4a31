#include "support/qt/QtTestUtil.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include "platform/win/QtText.h"
#include "platform/win/Wnd.h"

namespace vxtest {

void PressKey(CWnd* wnd, int qtKey, Qt::KeyboardModifiers mods, const QString& text) {
    if (!wnd || !wnd->GetWidget()) return;
    QWidget* w = wnd->GetWidget();
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(w, &press);
    if (!wnd->GetWidget()) return;
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QApplication::sendEvent(w, &release);
}

void TypeText(CWnd* wnd, const char* gbk) {
    QString s = vx::win::ToQString(gbk);
    for (QChar c : s) {
        int key = c.isLetter() && c.unicode() < 0x80 ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                  : c.isDigit() && c.unicode() < 0x80 ? Qt::Key_0 + (c.unicode() - '0')
                                                      : 0;
        PressKey(wnd, key, Qt::NoModifier, QString(c));
    }
}

static QWidget* MouseTarget(CWnd* wnd) {
    QWidget* w = wnd->GetWidget();
    if (auto* sa = qobject_cast<QAbstractScrollArea*>(w)) return sa->viewport();
    return w;
}

void RightClick(CWnd* wnd, CPoint client) {
    if (!wnd || !wnd->GetWidget()) return;
    QWidget* w = MouseTarget(wnd);
    QPoint local(client.x, client.y);
    QContextMenuEvent ev(QContextMenuEvent::Mouse, local, w->mapToGlobal(local));
    QApplication::sendEvent(w, &ev);
}

void LeftClick(CWnd* wnd, CPoint client, Qt::KeyboardModifiers mods) {
    if (!wnd || !wnd->GetWidget()) return;
    QWidget* w = MouseTarget(wnd);
    QPointF local(client.x, client.y);
    QMouseEvent press(QEvent::MouseButtonPress, local, w->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, w->mapToGlobal(local), Qt::LeftButton, Qt::NoButton, mods);
    QApplication::sendEvent(w, &release);
}

bool SavePng(CWnd* wnd, const std::string& path) {
    if (!wnd || !wnd->GetWidget()) return false;
    QPixmap pm = wnd->GetWidget()->grab();
    return pm.save(QString::fromStdString(path), "PNG");
}

void ProcessEvents() { QApplication::processEvents(); }

}  // namespace vxtest

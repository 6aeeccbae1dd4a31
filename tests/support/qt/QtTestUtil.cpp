#include "support/qt/QtTestUtil.h"

#include <fstream>
#include <regex>
#include <sstream>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "platform/win/QtText.h"
#include "platform/win/Wnd.h"

namespace vxtest {

void PressKey(CWnd* wnd, int qtKey, Qt::KeyboardModifiers mods, const QString& text) {
    if (!wnd || !wnd->GetWidget()) return;
    // The press may end the window (and its window object): only the widget is looked at after it.
    QPointer<QWidget> w = wnd->GetWidget();
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(w, &press);
    if (!w || !CWnd::FromWidget(w)) return;
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QApplication::sendEvent(w, &release);
}

void TypeText(CWnd* wnd, const char* gbk) {
    QString s = vx::win::ToQString(gbk);
    QPointer<QWidget> w = wnd ? wnd->GetWidget() : nullptr;
    for (QChar c : s) {
        if (!w || CWnd::FromWidget(w) != wnd) return;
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
    // As the mouse does it: the press, the context-menu request, the release.
    QPointer<QWidget> w = MouseTarget(wnd);
    const QPoint local = w->mapFrom(wnd->GetWidget(), QPoint(client.x, client.y));
    const QPoint global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(global), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    if (!w) return;
    QContextMenuEvent ev(QContextMenuEvent::Mouse, local, global);
    QApplication::sendEvent(w, &ev);
    if (!w) return;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(global), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

void LeftClick(CWnd* wnd, CPoint client, Qt::KeyboardModifiers mods) {
    if (!wnd || !wnd->GetWidget()) return;
    QPointer<QWidget> w = MouseTarget(wnd);
    QPointF local = QPointF(w->mapFrom(wnd->GetWidget(), QPoint(client.x, client.y)));
    QMouseEvent press(QEvent::MouseButtonPress, local, w->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(w, &press);
    if (!w) return;
    QMouseEvent release(QEvent::MouseButtonRelease, local, w->mapToGlobal(local), Qt::LeftButton, Qt::NoButton, mods);
    QApplication::sendEvent(w, &release);
}

bool SavePng(CWnd* wnd, const std::string& path) {
    if (!wnd || !wnd->GetWidget()) return false;
    QPixmap pm = wnd->GetWidget()->grab();
    return pm.save(QString::fromStdString(path), "PNG");
}

void ProcessEvents() { QApplication::processEvents(); }

std::vector<std::pair<double, double>> PdfPageSizes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string pdf = s.str();
    static const std::regex box(R"(/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])");
    std::vector<std::pair<double, double>> sizes;
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), box); it != std::sregex_iterator(); ++it)
        sizes.push_back({std::stod((*it)[3]) - std::stod((*it)[1]), std::stod((*it)[4]) - std::stod((*it)[2])});
    return sizes;
}

}  // namespace vxtest

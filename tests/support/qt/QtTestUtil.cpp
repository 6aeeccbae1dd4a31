#include "support/qt/QtTestUtil.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <functional>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "platform/base/CodePage.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/QtText.h"
#include "platform/win/View.h"
#include "platform/win/Wnd.h"
#include "platform/win/WndBridge.h"
#include "support/qt/TestPrompts.h"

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

bool WaitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // A busy machine may keep the process off the processor past the limit: the
        // events that came meanwhile get one last look before the wait gives up.
        if (clock.elapsed() > ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return done();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

namespace {

// How long a drop-down list may take to open or close: a few milliseconds on an idle
// machine, seconds under a sanitizer on a loaded one.
constexpr int kPopupWaitMs = 10000;

// Notes whether the program has taken an input event of a kind (seen by the application
// before any window handles it).
class InputWatch : public QObject {
public:
    explicit InputWatch(std::function<bool(QEvent*)> wanted) : m_wanted(std::move(wanted)) {
        qApp->installEventFilter(this);
    }
    ~InputWatch() override { qApp->removeEventFilter(this); }
    InputWatch(const InputWatch&) = delete;
    InputWatch& operator=(const InputWatch&) = delete;
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* ev) override {
        if (!seen && m_wanted(ev)) seen = true;
        return false;
    }

private:
    std::function<bool(QEvent*)> m_wanted;
};

// Runs xdotool and waits until the program has taken the last input event it gives (the X
// server delivers it later, and a loaded machine may take seconds), then a moment more for
// what the event posted and the key's release. Input that never reaches the program (its
// window has not got the keyboard) gives up after the wait.
void InputFromServer(const QStringList& xdotoolArgs, std::function<bool(QEvent*)> last) {
    InputWatch watch(std::move(last));
    QProcess::execute(QStringLiteral("xdotool"), xdotoolArgs);
    WaitUntil([&] { return watch.seen; }, kEventWaitMs);
    WaitUntil([] { return false; }, 30);
}

bool IsLeftRelease(QEvent* ev) {
    return ev->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton;
}

void ClickOn(QWidget* w, QPoint local) {
    if (OnRealDisplay()) {
        const QPoint g = w->mapToGlobal(local);
        // xdotool's --sync waits for the pointer to move (some 15 s when it is there already).
        QStringList args;
        if (QCursor::pos() != g)
            args << QStringLiteral("mousemove") << QStringLiteral("--sync") << QString::number(g.x())
                 << QString::number(g.y());
        InputFromServer(args << QStringLiteral("click") << QStringLiteral("1"), IsLeftRelease);
        return;
    }
    QPointer<QWidget> alive = w;
    const QPointF at(local);
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    if (!alive) return;
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    if (!alive) return;
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// A click of the menu bar's or a menu's: on a real display one xdotool run that moves the
// pointer there and clicks (the server takes the two in order, so no wait for the move).
void ClickMenuAt(QWidget* w, QPoint local) {
    if (!OnRealDisplay()) return ClickOn(w, local);
    const QPoint g = w->mapToGlobal(local);
    InputFromServer({QStringLiteral("mousemove"), QString::number(g.x()), QString::number(g.y()), QStringLiteral("click"),
                     QStringLiteral("1")},
                    IsLeftRelease);
}

// The item of a menu whose command is id (a command's action carries its id).
QAction* MenuItemOf(QMenu* menu, UINT id) {
    if (!menu) return nullptr;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && !a->menu() && a->data().toUInt() == id) return a;
    return nullptr;
}

}  // namespace

bool ChooseMenuCommand(CWnd* frame, UINT id) {
    auto* mw = frame ? qobject_cast<QMainWindow*>(frame->GetWidget()) : nullptr;
    QMenuBar* bar = mw ? mw->menuBar() : nullptr;
    if (!bar || !id) return false;
    QAction* title = nullptr;
    for (QAction* t : bar->actions())
        if (t->menu() && MenuItemOf(t->menu(), id)) {
            title = t;
            break;
        }
    if (!title) return false;
    QPointer<QMenu> popup = title->menu();
    if (OnRealDisplay()) WaitUntilActive(mw);
    ClickMenuAt(bar, bar->actionGeometry(title).center());
    if (!WaitUntil([&] { return popup && popup->isVisible(); }, kPopupWaitMs)) return false;
    // The items were made again as the popup opened.
    QAction* item = MenuItemOf(popup, id);
    if (!item || !item->isEnabled()) {
        popup->close();
        WaitUntil([&] { return !popup || !popup->isVisible(); }, kPopupWaitMs);
        return false;
    }
    ClickMenuAt(popup, popup->actionGeometry(item).center());
    return WaitUntil([&] { return !popup || !popup->isVisible(); }, kPopupWaitMs);
}

QPoint ListOpeningPoint(QComboBox* box);

QAbstractItemView* OpenList(CWnd* combo) {
    auto* box = combo ? qobject_cast<QComboBox*>(combo->GetWidget()) : nullptr;
    if (!box) return nullptr;
    if (OnRealDisplay()) WaitUntilActive(box);
    ClickOn(box, ListOpeningPoint(box));
    QAbstractItemView* list = box->view();
    return WaitUntil([&] { return list->isVisible(); }, kPopupWaitMs) ? list : nullptr;
}

bool ChooseInList(CWnd* combo, int row) {
    auto* box = combo ? qobject_cast<QComboBox*>(combo->GetWidget()) : nullptr;
    if (!box || row < 0 || row >= box->count()) return false;
    QAbstractItemView* list = OpenList(combo);
    if (!list) return false;
    // Qt takes no release as a choice for a moment after the list opened (the opening click's own).
    WaitUntil([] { return false; }, QApplication::doubleClickInterval() + 50);
    const QModelIndex at = list->model()->index(row, box->modelColumn());
    list->scrollTo(at);
    QCoreApplication::processEvents();
    // The middle of the part of the item the list shows (a last item may show only in part).
    const QRect shown = list->visualRect(at) & list->viewport()->rect();
    if (shown.isEmpty()) return false;
    ClickOn(list->viewport(), shown.center());
    return WaitUntil([&] { return !list->isVisible(); }, kPopupWaitMs);
}

// A key as the keyboard gives it: from the X server on a real display, else to the widget,
// offered as a shortcut first and pressed unless the offer was taken.
void KeyAsTyped(QWidget* w, int key, Qt::KeyboardModifiers mods, const char* xdoKey) {
    if (OnRealDisplay()) {
        // Shift+Tab comes from the server as a back tab.
        const int given = key == Qt::Key_Tab && (mods & Qt::ShiftModifier) ? int(Qt::Key_Backtab) : key;
        InputFromServer({QStringLiteral("key"), QString::fromLatin1(xdoKey)}, [given](QEvent* ev) {
            return (ev->type() == QEvent::KeyPress || ev->type() == QEvent::ShortcutOverride) &&
                   static_cast<QKeyEvent*>(ev)->key() == given;
        });
        return;
    }
    QPointer<QWidget> alive = w;
    QKeyEvent offer(QEvent::ShortcutOverride, key, mods);
    offer.ignore();
    QApplication::sendEvent(w, &offer);
    if (offer.isAccepted() || !alive || !w->isVisible()) return;
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    if (!alive) return;
    // The release goes where the keyboard's focus is then: a key that moved it on is released
    // over another control.
    QWidget* focus = QApplication::focusWidget();
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(focus && focus->window() == w->window() ? focus : w, &release);
}

void UserClick(CWnd* wnd, CPoint client) {
    if (!wnd || !wnd->GetWidget()) return;
    QWidget* target = MouseTarget(wnd);
    const QPoint local = target->mapFrom(wnd->GetWidget(), QPoint(client.x, client.y));
    if (OnRealDisplay()) {
        ClickOn(target, local);
        WaitUntil([] { return false; }, 150);
        return;
    }
    // A press from the mouse gives the focus to the widget under it or the nearest parent that
    // takes the focus by a click, as its policy says; a sent event does not, so it is given here.
    QWidget* under = target->childAt(local);
    for (QWidget* w = under ? under : target; w; w = w->parentWidget()) {
        QWidget* f = w->focusProxy() ? w->focusProxy() : w;
        if (f->isEnabled() && (f->focusPolicy() & Qt::ClickFocus)) {
            f->setFocus(Qt::MouseFocusReason);
            break;
        }
        if (w->isWindow()) break;
    }
    LeftClick(wnd, client);
}

bool ChooseByKeys(CWnd* combo, int row, bool cancel) {
    auto* box = combo ? qobject_cast<QComboBox*>(combo->GetWidget()) : nullptr;
    if (!box || row < 0 || row >= box->count()) return false;
    if (OnRealDisplay()) WaitUntilActive(box);
    box->setFocus(Qt::TabFocusReason);
    WaitUntil([&] { return box->hasFocus(); }, 1000);
    KeyAsTyped(box, Qt::Key_Down, Qt::AltModifier, "alt+Down");
    QAbstractItemView* list = box->view();
    if (!WaitUntil([&] { return list->isVisible(); }, kPopupWaitMs)) return false;
    const int from = box->currentIndex() < 0 ? 0 : box->currentIndex();
    const bool down = row >= from;
    for (int i = 0; i < std::abs(row - from); ++i)
        KeyAsTyped(list, down ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier, down ? "Down" : "Up");
    if (cancel) KeyAsTyped(list, Qt::Key_Escape, Qt::NoModifier, "Escape");
    else KeyAsTyped(list, Qt::Key_Return, Qt::NoModifier, "Return");
    return WaitUntil([&] { return !list->isVisible(); }, kPopupWaitMs);
}

void DoubleClick(CWnd* wnd, CPoint client) {
    LeftClick(wnd, client);
    if (!wnd || !wnd->GetWidget()) return;
    QPointer<QWidget> w = MouseTarget(wnd);
    QPointF local = QPointF(w->mapFrom(wnd->GetWidget(), QPoint(client.x, client.y)));
    QMouseEvent twice(QEvent::MouseButtonDblClick, local, w->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &twice);
    if (!w) return;
    QMouseEvent release(QEvent::MouseButtonRelease, local, w->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

bool SavePng(CWnd* wnd, const std::string& path) {
    if (!wnd || !wnd->GetWidget()) return false;
    QPixmap pm = wnd->GetWidget()->grab();
    return pm.save(QString::fromStdString(path), "PNG");
}

void ProcessEvents() { QApplication::processEvents(); }

std::vector<std::string> DrawnTextsUtf8(const std::vector<CString>& recording) {
    std::vector<std::string> texts;
    for (const CString& line : recording) {
        const std::string s(line.GetString(), static_cast<std::size_t>(line.GetLength()));
        if (s.rfind("TextOut ", 0) != 0 && s.rfind("ExtTextOut ", 0) != 0) continue;
        const std::size_t q = s.find('"');
        if (q == std::string::npos || s.size() < q + 2) continue;
        std::string text = s.substr(q + 1, s.size() - q - 2);
        if (!text.empty()) texts.push_back(std::move(text));
    }
    return texts;
}

std::vector<std::string> DrawnTexts(const std::vector<CString>& recording) {
    std::vector<std::string> texts = DrawnTextsUtf8(recording);
    for (std::string& text : texts) text = vx::Utf8ToGbk(text);
    return texts;
}

void ShowDocumentView(CWnd& host, CView& view, CDocument& doc, CSize size) {
    const CRect rect(0, 0, size.cx, size.cy);
    if (!host.GetSafeHwnd()) host.CreateEx(0, nullptr, "view", WS_OVERLAPPED, rect, nullptr, 0);
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, &host, AFX_IDW_PANE_FIRST, &context);
    host.ShowWindow(SW_SHOW);
    view.OnInitialUpdate();
}

void CommitInput(CWnd* wnd, const QString& commit, const QString& preedit) {
    if (!wnd || !wnd->GetWidget()) return;
    QInputMethodEvent ev(preedit, {});
    ev.setCommitString(commit);
    QApplication::sendEvent(wnd->GetWidget(), &ev);
}

std::vector<std::string> PdfFontNames(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string pdf = s.str();
    static const std::regex font(R"(/BaseFont\s*/(?:[A-Z]{6}\+)?([^\s/\[\]<>()]+))");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), font); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

bool OnRealDisplay() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

static std::string RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(2000);
        return std::string();
    }
    return p.readAllStandardOutput().toStdString();
}

std::string XProperties(QWidget* topLevel, const std::string& names) {
    if (!topLevel) return std::string();
    QStringList args{QStringLiteral("-id"), QString::number(topLevel->winId())};
    for (const QString& n : QString::fromStdString(names).split(u' ', Qt::SkipEmptyParts)) args << n;
    return RunTool(QStringLiteral("xprop"), args);
}

bool IsViewableOnServer(QWidget* topLevel) {
    if (!topLevel) return false;
    const std::string info = RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(topLevel->winId())});
    return info.find("IsViewable") != std::string::npos;
}

QImage GrabFromScreen(const QRect& screenRect) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return QImage();
    return screen->grabWindow(0, screenRect.x(), screenRect.y(), screenRect.width(), screenRect.height()).toImage();
}

QImage GrabFromScreen(QWidget* topLevel, int margin) {
    if (!topLevel) return QImage();
    return GrabFromScreen(topLevel->frameGeometry().adjusted(-margin, -margin, margin, margin));
}

void SettleOnScreen(QWidget* w) {
    QPointer<QWidget> alive(w);
    // Framed once the window manager has put its frame's extents on the window: Qt may have
    // read the frame's margins before they were there, and then keeps them empty.
    const auto framed = [&] {
        return w->frameGeometry() != w->geometry() ||
               XProperties(w, "_NET_FRAME_EXTENTS").find(" = ") != std::string::npos;
    };
    QElapsedTimer clock;
    clock.start();
    while (alive && clock.elapsed() < kEventWaitMs && (!vx::win::WaitUntilExposed(w, 100) || !framed()))
        ProcessEvents();
    ProcessEvents();
}

void OnNextModalWindow(std::function<void(QWidget*)> work) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    auto driving = std::make_shared<std::unique_ptr<TestPrompts::Driving>>(std::make_unique<TestPrompts::Driving>());
    QObject::connect(poll, &QTimer::timeout, [poll, work, driving] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        work(modal);
        driving->reset();
    });
    poll->start();
}

std::string SaveScreenshot(const QImage& image, const std::string& name) {
    const QByteArray dir = qgetenv("VEXLOR_SCREENSHOT_DIR");
    if (dir.isEmpty() || image.isNull()) return std::string();
    const std::string path = dir.toStdString() + "/" + name;
    return image.save(QString::fromStdString(path), "PNG") ? path : std::string();
}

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

std::vector<std::vector<PdfWordBox>> PdfWordBoxes(const std::string& path) {
    QProcess p;
    p.start("pdftotext", {"-bbox", "-enc", "UTF-8", QString::fromStdString(path), "-"});
    if (!p.waitForFinished(20000)) return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<std::vector<PdfWordBox>> pages;
    static const QRegularExpression item(
        R"re(<page |<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith("<page")) {
            pages.emplace_back();
            continue;
        }
        if (pages.empty()) continue;
        pages.back().push_back({m.captured(5).toStdString(), m.captured(1).toDouble(), m.captured(2).toDouble(),
                                m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return pages;
}

QImage PdfPageImage(const std::string& path, int page, int dpi) {
    const std::string out = path + "-page";
    QProcess p;
    p.start("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page),
                         "-png", "-singlefile", QString::fromStdString(path), QString::fromStdString(out)});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return QImage();
    return QImage(QString::fromStdString(out + ".png"));
}

// Where a click opens a combo box's list: the middle of a box without an edit, the arrow
// of one with an edit (a click in the edit only places the caret there).
QPoint ListOpeningPoint(QComboBox* box) {
    if (!box->isEditable()) return QPoint(box->width() / 2, box->height() / 2);
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    return arrow.isValid() ? arrow.center() : QPoint(box->width() - 4, box->height() / 2);
}

void ClickButton(CWnd* button) {
    if (!button || !button->GetWidget()) return;
    QWidget* w = button->GetWidget();
    QPoint at(w->width() / 2, w->height() / 2);
    // A check box or radio button is clicked on its mark, where a user aims.
    QStyleOptionButton option;
    option.initFrom(w);
    if (qobject_cast<QRadioButton*>(w))
        at = w->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, w).center();
    else if (qobject_cast<QCheckBox*>(w))
        at = w->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, w).center();
    // On a real display the button's window is made the active one first (a dialog just opened
    // may not have been mapped and activated by the window manager yet).
    if (OnRealDisplay() && !w->window()->isActiveWindow()) WaitUntilActive(w);
    UserClick(button, CPoint(at.x(), at.y()));
}

void ClickButton(CWnd* parent, int id) { ClickButton(parent ? parent->GetDlgItem(id) : nullptr); }

bool ClickListItem(CWnd* list, int row) {
    QWidget* w = list ? list->GetWidget() : nullptr;
    auto* view = qobject_cast<QAbstractItemView*>(w);
    if (!view && w) view = w->findChild<QAbstractItemView*>();
    if (!view || !view->model() || row < 0 || row >= view->model()->rowCount()) return false;
    const QModelIndex at = view->model()->index(row, 0);
    view->scrollTo(at);
    QCoreApplication::processEvents();
    const QRect shown = view->visualRect(at) & view->viewport()->rect();
    if (shown.isEmpty()) return false;
    if (!OnRealDisplay() && view->focusPolicy() & Qt::ClickFocus) view->setFocus(Qt::MouseFocusReason);
    ClickOn(view->viewport(), shown.center());
    if (OnRealDisplay()) WaitUntil([] { return false; }, 150);
    return true;
}

void TextAsTyped(QWidget* w, const QString& text) {
    if (OnRealDisplay()) {
        if (text.isEmpty()) return;
        const QString last = text.right(1);
        InputFromServer({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("--"), text},
                        [last](QEvent* ev) {
                            return ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->text() == last;
                        });
        return;
    }
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const int key = u >= 'a' && u <= 'z' ? Qt::Key_A + (u - 'a') : u < 0x80 ? int(c.toUpper().unicode()) : 0;
        QPointer<QWidget> alive = w;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        if (!alive) return;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

bool WaitUntilActive(QWidget* w, int ms) {
    QWidget* top = w ? w->window() : nullptr;
    if (!top) return false;
    top->activateWindow();
    return WaitUntil([&] { return QApplication::activeWindow() == top; }, ms);
}

}  // namespace vxtest

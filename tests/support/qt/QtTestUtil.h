#pragma once
// Input and capture helpers for window tests under the offscreen platform.

#include <string>
#include <utility>
#include <vector>
#include <functional>

#include <QImage>
#include <QRect>
#include <QString>
#include <Qt>

#include "platform/base/String.h"
#include "platform/win/Geometry.h"

class CDocument;
class CView;
class CWnd;
class QAbstractItemView;
class QWidget;

namespace vxtest {

// Sends a key press (and release) to the window's widget, as the keyboard would.
void PressKey(CWnd* wnd, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString());
// Types each character of a GBK text into the window.
void TypeText(CWnd* wnd, const char* gbk);
// A right click at a point of the window's client area: press, context-menu request, release.
// Client coordinates are the control's own, for lists and trees too (not their viewport's).
void RightClick(CWnd* wnd, CPoint client);
// A left click at a point of the client area (press and release).
void LeftClick(CWnd* wnd, CPoint client, Qt::KeyboardModifiers mods = Qt::NoModifier);
// A left click as the mouse gives it: the widget under the point (or its nearest parent that
// takes the focus by a click) takes the focus as its focus policy says, then the press and the
// release; on a real X server the click comes from the server (xdotool).
void UserClick(CWnd* wnd, CPoint client);
// A left double click at a point of the client area (press, release, double click, release).
void DoubleClick(CWnd* wnd, CPoint client);
// Opens a combo box's list as the mouse does: a click on the box (its arrow when it has an
// edit). The open list, or null when it did not open.
QAbstractItemView* OpenList(CWnd* combo);
// Chooses an item of a combo box as the mouse does: a click on the box opens its list, a
// click on the item (scrolled into view) chooses it. On a real X server the clicks come from
// the server (xdotool). False when the list did not open or did not close.
bool ChooseInList(CWnd* combo, int row);
// Chooses an item of a combo box by keys: Alt+Down opens its list, the arrows walk to the
// item, Return chooses it (or, with cancel, Escape closes the list on the old one). On a real
// X server the keys come from the server. False when the list did not open or did not close.
bool ChooseByKeys(CWnd* combo, int row, bool cancel = false);
// Renders the window as it shows on screen into a PNG file.
bool SavePng(CWnd* wnd, const std::string& path);
// The size in points of every page of a PDF file, in page order.
std::vector<std::pair<double, double>> PdfPageSizes(const std::string& path);
// A word of a PDF page (pdftotext -bbox, UTF-8) with its box in points from
// the page's top-left corner; the words of every page, in page order.
struct PdfWordBox {
    std::string text;
    double xMin, yMin, xMax, yMax;
};
std::vector<std::vector<PdfWordBox>> PdfWordBoxes(const std::string& path);
// Page n (from 1) of a PDF file as a picture at the resolution (pdftoppm); null on failure.
QImage PdfPageImage(const std::string& path, int page, int dpi);
// Runs pending events (posted messages, deferred deletions).
void ProcessEvents();
// The texts that a drawing recording's TextOut and ExtTextOut calls drew, in
// order, empty ones left out: as recorded (UTF-8), or in code page 936.
std::vector<std::string> DrawnTextsUtf8(const std::vector<CString>& recording);
std::vector<std::string> DrawnTexts(const std::vector<CString>& recording);
// Shows the view over the document as a frame's pane would: a child of the host
// (created as a shown top-level window when it has none yet), then its initial update.
void ShowDocumentView(CWnd& host, CView& view, CDocument& doc, CSize size);

// An input method's event to the window's widget: a commit, with text being composed.
void CommitInput(CWnd* wnd, const QString& commit, const QString& preedit = QString());
// The base font names of a PDF file (subset prefixes removed), in order of appearance.
std::vector<std::string> PdfFontNames(const std::string& path);

// ---- on a real X server (the window suites also run under Xvfb with a window manager) ----
// Whether the tests run on a real X server (the xcb platform) rather than offscreen.
bool OnRealDisplay();
// The output of xprop for a top-level widget's X window and the named properties.
std::string XProperties(QWidget* topLevel, const std::string& names);
// Whether the X server reports the widget's window as viewable (mapped on a mapped parent).
bool IsViewableOnServer(QWidget* topLevel);
// The screen as the X server shows it, over the widget's frame (decorations included).
QImage GrabFromScreen(QWidget* topLevel, int margin = 0);
QImage GrabFromScreen(const QRect& screenRect);
// Saves a picture to $VEXLOR_SCREENSHOT_DIR/name when that variable is set; answers the path or "".
std::string SaveScreenshot(const QImage& image, const std::string& name);
// Lets the window manager frame and place a top-level window and the server draw it: waits
// until the window is exposed inside its frame, however long a slow run takes.
void SettleOnScreen(QWidget* topLevel);
// Runs `work` on the modal Qt window that the next call opens (a message box, a file dialog),
// from that window's own event loop. The test drives that window from now until `work` has
// ended it: the test main's watchdog leaves it alone however slowly it opens.
void OnNextModalWindow(std::function<void(QWidget*)> work);

// A click on a button (push button, check box or radio button) in its middle, as the mouse
// gives it: the button takes the focus and, when enabled, does what its click does.
void ClickButton(CWnd* button);
void ClickButton(CWnd* parent, int id);
// A click on an item of a list box (scrolled into view first). False when there is no such item.
bool ClickListItem(CWnd* list, int row);
// Chooses a command of a frame's menu bar as the mouse does: a click on the title of the
// popup that holds the command opens it (its items' states come from the handlers as it
// opens), a click on the item chooses it; on a real X server the clicks come from the server.
// Returns once the popup has closed, the command's handler having run. False when no popup
// of the bar holds the command, or when its item is greyed (the popup is closed again).
bool ChooseMenuCommand(CWnd* frame, UINT id);

// ---- input as the keyboard gives it, and waits ----
// How long a test waits for what is to come (a window on the screen, the focus, a paint, the
// input it gave): seconds on a machine at a load of 20 and more, under a sanitizer longer. A
// wait ends as soon as what it waits for holds; only a failing check waits so long.
constexpr int kEventWaitMs = 60000;
// Runs events until done() holds, within ms; false when it did not.
bool WaitUntil(const std::function<bool()>& done, int ms = kEventWaitMs);
// A key as typed (xdoKey in xdotool's names, "ctrl+m"): from the X server on a real display,
// else offered to the widget as a shortcut first and pressed unless the offer was taken, and
// released over the control that has the focus after the press.
void KeyAsTyped(QWidget* w, int key, Qt::KeyboardModifiers mods, const char* xdoKey);
// A text of plain characters as typed: from the X server on a real display, else its key
// presses to the widget (give it the one that has the focus, as the keyboard does).
void TextAsTyped(QWidget* w, const QString& text);
// Makes the widget's window the active one (on a real display it asks the window manager)
// and waits until it is, within ms.
bool WaitUntilActive(QWidget* w, int ms = kEventWaitMs);

}  // namespace vxtest

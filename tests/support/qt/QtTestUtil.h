#pragma once
// Input and capture helpers for window tests under the offscreen platform.

#include <string>
#include <utility>
#include <vector>

#include <QString>
#include <Qt>

#include "platform/base/String.h"
#include "platform/win/Geometry.h"

class CWnd;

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
// Renders the window as it shows on screen into a PNG file.
bool SavePng(CWnd* wnd, const std::string& path);
// The size in points of every page of a PDF file, in page order.
std::vector<std::pair<double, double>> PdfPageSizes(const std::string& path);
// Runs pending events (posted messages, deferred deletions).
void ProcessEvents();

}  // namespace vxtest

#pragma once
// Dialog templates and menus the window-layer tests build windows from.

namespace wintest {

constexpr unsigned kDlgEntry = 9001;   // captioned dialog: two edits, a check box, OK and Cancel
constexpr unsigned kDlgChinese = 9002;  // Chinese labels for the rendering check
constexpr unsigned kDlgControls = 9003;  // list, tree, tabs, progress, spin with its buddy
constexpr unsigned kDlgChoices = 9004;   // radio group, list box, password edit
constexpr unsigned kDlgBalance = 9005;  // by dialog units: a titled group box with radio buttons
constexpr unsigned kDlgSizing = 9006;   // the choices with a sizing frame and minimise/maximise boxes
constexpr unsigned kMenuContext = 9101;
constexpr unsigned kMenuFrame = 9102;  // a frame's menu bar: 文件 with 100, 101 and 103 (no handler)
constexpr unsigned kAccelMain = 9301;  // Ctrl+N 100, Delete 101, Shift+Delete 202

void RegisterTestResources();

}  // namespace wintest

#pragma once
// Dialog templates and menus the window-layer tests build windows from.

namespace wintest {

constexpr unsigned kDlgEntry = 9001;   // captioned dialog: two edits, a check box, OK and Cancel
constexpr unsigned kDlgChinese = 9002;  // Chinese labels for the rendering check
constexpr unsigned kDlgControls = 9003;  // list, tree, tabs, progress, spin with its buddy
constexpr unsigned kMenuContext = 9101;

void RegisterTestResources();

}  // namespace wintest

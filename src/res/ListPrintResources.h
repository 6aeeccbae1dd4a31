#pragma once
// Resources of the list and print bases: the find dialog (803), the colour
// picker (827), the text format dialog (830), the list page setup dialog (947),
// the list context menu (300) and the tree context menu (302), with their control ids.

namespace vxres {

// Registers them (once); the classes that use them call it.
void InstallListPrintResources();

constexpr unsigned IDR_LIST_CONTEXT = 300;
constexpr unsigned IDR_TREE_CONTEXT = 302;
constexpr unsigned IDD_LIST_FIND = 803;
constexpr unsigned IDD_COLOR_PICKER = 827;
constexpr unsigned IDD_FONT = 830;
constexpr unsigned IDD_LIST_PAGE_SETUP = 947;

// Find dialog.
constexpr int IDC_FIND_TEXT = 1000;
constexpr int IDC_FIND_NOTE = 1003;

// Colour picker.
constexpr int IDC_COLOR_AREA = 1002;
constexpr int IDC_COLOR_KEEP = 1008;

// Text format dialog.
constexpr int IDC_FONT_FACE = 1000;
constexpr int IDC_FONT_SIZE = 1001;
constexpr int IDC_FONT_YES = 1007;
constexpr int IDC_FONT_NO = 1008;
constexpr int IDC_FONT_KEEP = 1009;
constexpr int IDC_FONT_TABS = 1010;
constexpr int IDC_FONT_PREVIEW = 1016;
constexpr int IDC_FONT_COLOR_BUTTON = 1032;
constexpr int IDC_FONT_SWATCH = 1033;

// List page setup dialog.
constexpr int IDC_PS_TITLE = 1015;
constexpr int IDC_PS_HEAD = 1016;
constexpr int IDC_PS_FOOT = 1017;
constexpr int IDC_PS_PAPER = 1019;
constexpr int IDC_PS_TITLE_HEIGHT = 1021;
constexpr int IDC_PS_HEAD_HEIGHT = 1022;
constexpr int IDC_PS_LEFT = 1023;
constexpr int IDC_PS_TOP = 1024;
constexpr int IDC_PS_BOTTOM = 1025;
constexpr int IDC_PS_RIGHT = 1026;
constexpr int IDC_PS_APPLY = 1027;
constexpr int IDC_PS_TITLE_FONT = 1028;
constexpr int IDC_PS_HEAD_FONT = 1029;
constexpr int IDC_PS_BODY_FONT = 1030;
constexpr int IDC_PS_FOOT_FONT = 1031;
constexpr int IDC_PS_BODY_HEIGHT = 1032;
constexpr int IDC_PS_FOOT_HEIGHT = 1033;
constexpr int IDC_PS_PORTRAIT = 1034;
constexpr int IDC_PS_LANDSCAPE = 1035;

}  // namespace vxres

#pragma once
// Numbers of the program's resources (dialog templates, menus, icons, bitmaps)
// and the command ids that the window bases share.

namespace vxres {

// Icons.
constexpr unsigned IDR_MAINFRAME = 128;  // the program icon

// Menus.
constexpr unsigned IDR_DLG_CONTEXT = 301;  // context menu of every dialog
constexpr unsigned IDR_PHRASE_CONTEXT = 320;  // context menu of the phrase combo box

// Dialog templates.
constexpr unsigned IDD_CALC = 800;
constexpr unsigned IDD_PROGRESS = 801;
constexpr unsigned IDD_WAIT = 802;
constexpr unsigned IDD_FOLDER = 804;
constexpr unsigned IDD_SPLASH = 805;

// Bitmaps.
constexpr unsigned IDB_WAIT = 403;
constexpr unsigned IDB_SPLASH = 404;

// Strings.
constexpr unsigned IDS_OLE_INIT_FAILED = 100;

// Shared command ids of the window bases.
constexpr unsigned ID_CALCULATOR = 43002;
constexpr unsigned ID_NEW = 43004;
constexpr unsigned ID_OPEN = 43005;
constexpr unsigned ID_MODIFY = 43006;
constexpr unsigned ID_DELETE = 43007;
constexpr unsigned ID_VIEW_LARGEICON = 43008;
constexpr unsigned ID_VIEW_SMALLICON = 43009;
constexpr unsigned ID_VIEW_LIST = 43010;
constexpr unsigned ID_VIEW_DETAILS = 43011;
constexpr unsigned ID_MOVE_UP = 43012;
constexpr unsigned ID_MOVE_DOWN = 43013;
constexpr unsigned ID_CHANGE_BACKGROUND = 43022;
constexpr unsigned ID_SAVE_PHRASE = 43023;
constexpr unsigned ID_DELETE_PHRASE = 43024;
constexpr unsigned ID_INVERT_SELECTION = 43025;

// Controls.
constexpr int IDC_CALC_EXPRESSION = 1000;
constexpr int IDC_CALC_SEND = 1001;
constexpr int IDC_CALC_CLEAR = 1002;
constexpr int IDC_CALC_CALCULATE = 1003;
constexpr int IDC_CALC_RESULT = 1004;
constexpr int IDC_PROGRESS_FRAME = 1000;
constexpr int IDC_FOLDER_EDIT = 1013;
constexpr int IDC_FOLDER_TREE = 1014;
constexpr int IDC_SPLASH_PICTURE = 1001;

}  // namespace vxres

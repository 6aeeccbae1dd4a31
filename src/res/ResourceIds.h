#pragma once
// Numbers of the program's resources (dialog templates, menus, icons, bitmaps)
// and the command ids that the window bases share.

namespace vxres {

// Icons.
constexpr unsigned IDR_MAINFRAME = 128;  // the program icon

// Menus.
constexpr unsigned IDR_MAINFRAME_MENU = 128;  // the main frame's menu bar, tool bar and accelerators
constexpr unsigned IDR_DLG_CONTEXT = 301;  // context menu of every dialog
constexpr unsigned IDR_MAINFRAME_CONTEXT = 303;  // context menu of the main frame
constexpr unsigned IDR_PHRASE_CONTEXT = 320;  // context menu of the phrase combo box

// Dialog templates.
constexpr unsigned IDD_CALC = 800;
constexpr unsigned IDD_PROGRESS = 801;
constexpr unsigned IDD_WAIT = 802;
constexpr unsigned IDD_FOLDER = 804;
constexpr unsigned IDD_SPLASH = 805;
constexpr unsigned IDD_RENAME_MODULE = 818;

// Bitmaps.
constexpr unsigned IDB_WAIT = 403;
constexpr unsigned IDB_SPLASH = 404;
constexpr unsigned IDB_BAR_BUTTONS = 1001;  // caption buttons of the module tab bar, 13 x 13 each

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

// Commands of the main frame and the system menu.
constexpr unsigned ID_LOG_IN = 43100;
constexpr unsigned ID_VIEW_TEMPLATE_BOX = 43101;
constexpr unsigned ID_VIEW_TOOL_BAR = 43120;
constexpr unsigned ID_VIEW_STATUS = 43121;
constexpr unsigned ID_RENAME_MODULE = 43122;
constexpr unsigned ID_OPERATORS = 43104;
constexpr unsigned ID_PASSWORD = 43105;
constexpr unsigned ID_NEW_YEAR_FILE = 43107;
constexpr unsigned ID_YEAR_FILE_INFO = 43108;
constexpr unsigned ID_YEAR_END = 43109;
constexpr unsigned ID_BUSINESS_MONTHS = 43110;
constexpr unsigned ID_COMPACT_YEAR_FILE = 43113;
constexpr unsigned ID_COMPACT_LOG_FILE = 43114;
constexpr unsigned ID_VIEW_LOG = 43115;
constexpr unsigned ID_BACKUP = 43117;
constexpr unsigned ID_RESTORE = 43118;
constexpr unsigned ID_DATA_CHECK = 43123;
constexpr unsigned ID_SPECIAL_PRINT = 43124;
constexpr unsigned ID_SQL_MAINTENANCE = 43130;
constexpr unsigned ID_EXPORT_INTERFACE = 43132;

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
constexpr int IDC_MODULE_NAME = 1064;

}  // namespace vxres

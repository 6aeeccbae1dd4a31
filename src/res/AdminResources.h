#pragma once
// Resources of system administration: the account-set search dialog (808),
// the password dialog (812), the year data files dialog (813) and the log-in
// dialog (815), the search's animation pictures (405 to 407), the key picture
// of the password dialog (610), the operator picture (611) and the pictures of
// the data folder tree (129, 600, 601, 606), with their control ids.

namespace vxres {

// Registers them (once); the dialogs that use them call it.
void InstallAdminResources();

constexpr unsigned IDD_ACCOUNT_SET_SEARCH = 808;
constexpr unsigned IDD_PASSWORD = 812;
constexpr unsigned IDD_YEAR_FILES = 813;
constexpr unsigned IDD_LOG_IN = 815;

constexpr unsigned IDB_SEARCH_STEP1 = 405;  // the three steps of the search animation, 47 x 47
constexpr unsigned IDB_SEARCH_STEP2 = 406;
constexpr unsigned IDB_SEARCH_STEP3 = 407;
constexpr unsigned IDI_PASSWORD = 610;
constexpr unsigned IDI_OPERATOR = 611;
constexpr unsigned IDI_YEAR_FILE = 129;
constexpr unsigned IDI_FOLDER_CLOSED = 600;
constexpr unsigned IDI_FOLDER_OPEN = 601;
constexpr unsigned IDI_DATA_ROOT = 606;

// Log-in dialog.
constexpr int IDC_LOGIN_PASSWORD = 1049;
constexpr int IDC_LOGIN_TREE = 1050;
constexpr int IDC_LOGIN_OPERATOR = 1051;
constexpr int IDC_LOGIN_NEW = 1075;
constexpr int IDC_LOGIN_SEARCH = 1141;
constexpr int IDC_LOGIN_BROWSE = 1303;

// Password dialog.
constexpr int IDC_PASSWORD_FIRST = 1005;
constexpr int IDC_PASSWORD_SECOND = 1006;
constexpr int IDC_PASSWORD_FIRST_LABEL = 1065;
constexpr int IDC_PASSWORD_SECOND_LABEL = 1066;

// Year data files dialog.
constexpr int IDC_YEAR_BROWSE = 1074;
constexpr int IDC_YEAR_YEAR = 1105;
constexpr int IDC_YEAR_FOLDER = 1155;
constexpr int IDC_YEAR_LIST = 1157;

// Account-set search dialog.
constexpr int IDC_SEARCH_OPEN = 1009;
constexpr int IDC_SEARCH_BROWSE = 1048;
constexpr int IDC_SEARCH_LOCATION = 1105;
constexpr int IDC_SEARCH_FOLDERS = 1159;
constexpr int IDC_SEARCH_START = 1160;
constexpr int IDC_SEARCH_YEARS = 1162;

}  // namespace vxres

#pragma once
// Resources of system administration: the SQL maintenance dialog (795), the
// account-set search dialog (808), the operators and rights dialog (810) with
// its operator editor (811), the password dialog (812), the year data files
// dialog (813), the log-in dialog (815), the formula variable table (820) with
// its variable editor (822), the search's animation pictures (405 to 407), the
// key picture of the password dialog (610), the operator picture (611), the
// row pictures of the operator and rights lists (614, 615) and the pictures of
// the data folder tree (129, 600, 601, 606), with their control ids.

namespace vxres {

// Registers them (once); the dialogs that use them call it.
void InstallAdminResources();

constexpr unsigned IDD_SQL_MAINTAIN = 795;
constexpr unsigned IDD_ACCOUNT_SET_SEARCH = 808;
constexpr unsigned IDD_OPERATORS = 810;
constexpr unsigned IDD_OPERATOR_EDIT = 811;
constexpr unsigned IDD_PASSWORD = 812;
constexpr unsigned IDD_YEAR_FILES = 813;
constexpr unsigned IDD_LOG_IN = 815;
constexpr unsigned IDD_VARIABLE_TABLE = 820;
constexpr unsigned IDD_VARIABLE_EDIT = 822;

constexpr unsigned IDB_SEARCH_STEP1 = 405;  // the three steps of the search animation, 47 x 47
constexpr unsigned IDB_SEARCH_STEP2 = 406;
constexpr unsigned IDB_SEARCH_STEP3 = 407;
constexpr unsigned IDI_PASSWORD = 610;
constexpr unsigned IDI_OPERATOR = 611;
constexpr unsigned IDI_OPERATOR_ROW = 614;
constexpr unsigned IDI_RIGHT_ROW = 615;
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

// Operators and rights dialog and its operator editor.
constexpr int IDC_OPERATOR_NUMBER = 1042;
constexpr int IDC_OPERATOR_NAME = 1043;
constexpr int IDC_OPERATOR_LIST = 1044;
constexpr int IDC_RIGHTS_TABS = 1045;
constexpr int IDC_RIGHTS_LIST = 1046;
constexpr int IDC_RIGHTS_HEADING = 1047;
constexpr int IDC_OPERATORS_CLOSE = 1063;

// Formula variable table and its variable editor.
constexpr int IDC_VARIABLE_LIST = 1057;
constexpr int IDC_VARIABLE_NEW = 1059;
constexpr int IDC_VARIABLE_MODIFY = 1003;
constexpr int IDC_VARIABLE_DELETE = 1004;
constexpr int IDC_VARIABLE_NAME = 1045;
constexpr int IDC_VARIABLE_FORMULA = 1046;
constexpr int IDC_VARIABLE_NOTE = 1047;
constexpr int IDC_VARIABLE_TEXT = 1059;
constexpr int IDC_VARIABLE_NUMBER = 1060;
constexpr int IDC_VARIABLE_AUTOMATIC = 1053;
constexpr int IDC_VARIABLE_CONFIRM = 1062;

// SQL maintenance.
constexpr int IDC_SQL_TEXT = 1000;
constexpr int IDC_SQL_READ = 1063;
constexpr int IDC_SQL_SAVE = 1064;

}  // namespace vxres

#pragma once
// Resources of system administration: the account-set search dialog (808),
// the password dialog (812) and the year data files dialog (813), the search's
// animation pictures (405 to 407) and the key picture of the password dialog
// (610), with their control ids.

namespace vxres {

// Registers them (once); the dialogs that use them call it.
void InstallAdminResources();

constexpr unsigned IDD_ACCOUNT_SET_SEARCH = 808;
constexpr unsigned IDD_PASSWORD = 812;
constexpr unsigned IDD_YEAR_FILES = 813;

constexpr unsigned IDB_SEARCH_STEP1 = 405;  // the three steps of the search animation, 47 x 47
constexpr unsigned IDB_SEARCH_STEP2 = 406;
constexpr unsigned IDB_SEARCH_STEP3 = 407;
constexpr unsigned IDI_PASSWORD = 610;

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

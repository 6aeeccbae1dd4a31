#pragma once
// Resources of the year file's administration dialogs: the year-end
// carry-forward (809), the business months (814) and the year file
// information (816), the calendar picture of the business months (609) and
// the pictures of an empty group (612) and a group holding rows (613), with
// their control ids.

namespace vxres {

// Registers them (once); the dialogs that use them call it.
void InstallYearDialogResources();

constexpr unsigned IDI_BUSINESS_MONTHS = 609;
constexpr unsigned IDI_GROUP_EMPTY = 612;
constexpr unsigned IDI_GROUP_FILLED = 613;

// Year-end carry-forward (template 809, IDD_YEAR_END).
constexpr int IDC_CARRY_GROUPS = 1026;
constexpr int IDC_CARRY_ARROW = 1062;
constexpr int IDC_CARRY_ENTITY = 1089;
constexpr int IDC_CARRY_SOURCE_YEAR = 1090;
constexpr int IDC_CARRY_YEAR = 1091;
constexpr int IDC_CARRY_STATUS = 1092;
constexpr int IDC_CARRY_PROGRESS = 1101;

// Business months (template 814, IDD_BUSINESS_MONTH).
constexpr int IDC_MONTH_LIST = 1011;
constexpr int IDC_MONTH_DATE = 1012;
constexpr int IDC_MONTH_LABEL = 1013;
constexpr int IDC_MONTH_CONFIRM = 1015;

// Year file information (template 816, IDD_YEAR_INFO).
constexpr int IDC_INFO_LOG_ON = 1067;
constexpr int IDC_INFO_LOG_OFF = 1068;
constexpr int IDC_INFO_BACKUP_AUTO = 1069;
constexpr int IDC_INFO_BACKUP_MANUAL = 1070;
constexpr int IDC_INFO_BACKUP_FOLDER = 1097;
constexpr int IDC_INFO_BACKUP_BROWSE = 1099;
constexpr int IDC_INFO_ENTITY = 1105;
constexpr int IDC_INFO_BACKUP_PERIOD = 1113;
constexpr int IDC_INFO_FILE = 1147;
constexpr int IDC_INFO_YEAR = 1148;
constexpr int IDC_INFO_SUPERVISOR = 1150;
constexpr int IDC_INFO_CODE = 1151;
constexpr int IDC_INFO_LEGAL = 1152;

}  // namespace vxres

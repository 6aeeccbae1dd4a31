#pragma once
// Templates of the set-up and administration dialogs that the system and
// set-up commands open: each one its caption, 确定 and 取消 (the dialog's own
// controls join its template as the dialog grows). The year-end, business-month
// and year information templates are whole in YearDialogResources.h. The
// currency dialogs (863, 864, 865) are whole here, with the two markers of
// their active list (413 currencies, 414 rates; 29 by 16 pixels).

namespace vxres {

// Registers them (once); the dialogs that use them call it.
void InstallSetupDialogResources();

constexpr unsigned IDD_GEN_VOUCHER = 796;
constexpr unsigned IDD_DATA_CHECK = 797;
constexpr unsigned IDD_YEAR_END = 809;
constexpr unsigned IDD_BUSINESS_MONTH = 814;
constexpr unsigned IDD_YEAR_INFO = 816;
constexpr unsigned IDD_SPECIAL_PRINT = 819;
constexpr unsigned IDD_ACCOUNT_DIR = 860;
constexpr unsigned IDD_CURRENCY = 863;
constexpr unsigned IDD_RATE_EDIT = 864;
constexpr unsigned IDD_CURRENCY_EDIT = 865;
constexpr unsigned IDD_ENTRY_TEMPLATE = 872;
constexpr unsigned IDD_VOUCHER_CLASS = 875;
// The month-end closing (879): whole with the ledger's resources (ModuleTables.h),
// with its month (1109) and its warning icon.
constexpr unsigned IDD_MONTH_END = 879;
constexpr unsigned IDC_MONTH_END_MONTH = 1109;
constexpr unsigned IDI_MONTH_END_WARNING = 880;
constexpr unsigned IDD_GZ_FORMAT_ITEM = 904;
constexpr unsigned IDD_GZ_DEPT_EMPLOYEE = 905;
constexpr unsigned IDD_GZ_CODE_LENGTH = 911;
constexpr unsigned IDD_GZ_COPY_MONTH = 912;
constexpr unsigned IDD_CH_WAREHOUSE_LIST = 916;
constexpr unsigned IDD_CH_CATALOG = 917;
constexpr unsigned IDD_CH_FORMAT = 921;
constexpr unsigned IDD_CH_METHOD = 923;

// The currency dialog (863).
constexpr unsigned IDC_CURRENCY_NEW = 1030;
constexpr unsigned IDC_CURRENCY_LIST = 1032;
constexpr unsigned IDC_RATE_LIST = 1033;
constexpr unsigned IDC_CURRENCY_MARKER = 1034;
constexpr unsigned IDC_CURRENCY_MODIFY = 1036;
constexpr unsigned IDC_CURRENCY_DELETE = 1037;
constexpr unsigned IDB_CURRENCY_ACTIVE = 413;
constexpr unsigned IDB_RATE_ACTIVE = 414;
// The currency edit dialog (865).
constexpr unsigned IDC_CURRENCY_CODE = 1031;
constexpr unsigned IDC_CURRENCY_NAME = 1032;
constexpr unsigned IDC_CURRENCY_ACCOUNT = 1033;
constexpr unsigned IDC_CURRENCY_CONFIRM = 1034;
// The rate edit dialog (864).
constexpr unsigned IDC_RATE_YEAR = 1009;
constexpr unsigned IDC_RATE_MONTH = 1062;
constexpr unsigned IDC_RATE_DAY = 1063;
constexpr unsigned IDC_RATE_FOREIGN = 1010;
constexpr unsigned IDC_RATE_HOME = 1011;
constexpr unsigned IDC_RATE_CONFIRM = 1012;

}  // namespace vxres

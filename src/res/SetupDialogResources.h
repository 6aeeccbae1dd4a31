#pragma once
// Ids of the set-up and administration dialogs that the system and set-up
// commands open. Every template is whole with its own resources: the year-end,
// business-month and year information ones in YearDialogResources.h, the
// account and currency dialogs (860 to 865) in AccountDialogResources.h, the
// module dialogs in each module's resource file.

namespace vxres {

constexpr unsigned IDD_DATA_CHECK = 797;
constexpr unsigned IDD_YEAR_END = 809;
constexpr unsigned IDD_BUSINESS_MONTH = 814;
constexpr unsigned IDD_YEAR_INFO = 816;
constexpr unsigned IDD_SPECIAL_PRINT = 819;
// The month-end closing (879): whole with the ledger's resources (ModuleTables.h),
// with its month (1109) and its warning icon.
constexpr unsigned IDD_MONTH_END = 879;
constexpr unsigned IDC_MONTH_END_MONTH = 1109;
constexpr unsigned IDI_MONTH_END_WARNING = 880;
// The payroll formats (904) and departments (905): whole in PayrollResources.h.
// The warehouse list (916): whole in InventoryDialogResources.h.
constexpr unsigned IDD_CH_WAREHOUSE_LIST = 916;
// The goods catalogue (917) and the data formats (921): whole in InventoryDialogResources.h.
constexpr unsigned IDD_CH_CATALOG = 917;
constexpr unsigned IDD_CH_FORMAT = 921;
// The costing method (923): whole in InventoryDialogResources.h.
constexpr unsigned IDD_CH_METHOD = 923;

}  // namespace vxres

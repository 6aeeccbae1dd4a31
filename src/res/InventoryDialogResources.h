#pragma once
// Templates of the inventory set-up dialogs that are whole: the warehouse list
// (916) and the warehouse editor (915) with their controls. The other inventory
// set-up dialogs still use the stand-ins of SetupDialogResources.h.

namespace vxres {

// Registers them (once); the dialogs that use them call it.
void InstallInventoryDialogResources();

constexpr unsigned IDD_CH_WAREHOUSE = 915;
// The warehouse list dialog (916, IDD_CH_WAREHOUSE_LIST) has the list 1000, 确定 and 取消.
constexpr unsigned IDC_WAREHOUSE_LIST = 1000;
// The warehouse editor: code (1001), name (1003), attribute i caption 1004+2i, value 1005+2i.
constexpr unsigned IDC_WAREHOUSE_CODE_LABEL = 1000;
constexpr unsigned IDC_WAREHOUSE_CODE = 1001;
constexpr unsigned IDC_WAREHOUSE_NAME_LABEL = 1002;
constexpr unsigned IDC_WAREHOUSE_NAME = 1003;
constexpr unsigned IDC_WAREHOUSE_ATTRIBUTE_LABEL0 = 1004;
constexpr unsigned IDC_WAREHOUSE_ATTRIBUTE0 = 1005;

}  // namespace vxres

namespace vxres {

// The costing method dialog (923, IDD_CH_METHOD): options 1008 (hidden) .. 1017,
// timing 1098, method 1099, quantity decimals 1100, price decimals 1102, and the
// root accounts: edits 1107, 1108, 1111, 1113 with their "…" buttons 1109, 1110, 1112, 1114.
constexpr unsigned IDC_METHOD_OPTION0 = 1008;
constexpr unsigned IDC_METHOD_TIMING = 1098;
constexpr unsigned IDC_METHOD_METHOD = 1099;
constexpr unsigned IDC_METHOD_QUANTITY_DECIMALS = 1100;
constexpr unsigned IDC_METHOD_PRICE_DECIMALS = 1102;
constexpr unsigned IDC_METHOD_ROOT_EDITS[4] = {1107, 1108, 1111, 1113};
constexpr unsigned IDC_METHOD_ROOT_PICKS[4] = {1109, 1110, 1112, 1114};

}  // namespace vxres

#pragma once
// Templates of the inventory set-up dialogs with their controls: the warehouse
// list (916) and editor (915), the goods catalogue (917), the goods and class
// editor (918), the data formats (921) and the costing method (923).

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

namespace vxres {

// The goods catalogue (917, IDD_CH_CATALOG): the code list 1000, the parent class
// 1010, the name filter 1096, the bottom row (time 1044, months 1045 and 1046 with
// 1055 between them, 1056 before the warehouse combo 1047, the total 1065, the
// accounted-only box 1116) and the buttons.
constexpr unsigned IDC_CATALOG_LIST = 1000;
constexpr unsigned IDC_CATALOG_PARENT = 1010;
constexpr unsigned IDC_CATALOG_FILTER = 1096;
constexpr unsigned IDC_CATALOG_TIME = 1044;
constexpr unsigned IDC_CATALOG_FROM_MONTH = 1045;
constexpr unsigned IDC_CATALOG_TO_MONTH = 1046;
constexpr unsigned IDC_CATALOG_MONTH_TO = 1055;
constexpr unsigned IDC_CATALOG_WAREHOUSE_LABEL = 1056;
constexpr unsigned IDC_CATALOG_WAREHOUSE = 1047;
constexpr unsigned IDC_CATALOG_TOTAL = 1065;
constexpr unsigned IDC_CATALOG_ACCOUNTED = 1116;
constexpr unsigned IDC_CATALOG_OPEN = 1005;
constexpr unsigned IDC_CATALOG_ENTER = 1011;
constexpr unsigned IDC_CATALOG_CLOSE = 1006;
constexpr unsigned IDC_CATALOG_ADD_CLASS = 1007;
constexpr unsigned IDC_CATALOG_ADD_GOODS = 1008;
constexpr unsigned IDC_CATALOG_MODIFY = 1009;
constexpr unsigned IDC_CATALOG_DELETE = 1003;
// The catalogue's context-menu commands "增类组" and "增存货年初余额".
constexpr unsigned ID_CATALOG_ADD_CLASS = 44218;
constexpr unsigned ID_CATALOG_ADD_LAYER = 44248;
// Row pictures: a class group, a goods; the format dialog's item rows.
constexpr unsigned IDI_CH_CLASS = 600;
constexpr unsigned IDI_CH_GOODS = 650;
constexpr unsigned IDI_CH_FORMAT_ITEM = 621;

// The goods and class editor (918): code label 1000, parent prefix 1024, code
// segment 1001, tax 1104/1094/1105, name 1002/1003, attribute i caption 1004+i
// and edit 1014+i, account buttons 1099+i (i < 5), quantity 1060/1057, unit
// price 1061/1058, amount 1062/1059.
constexpr unsigned IDD_CH_GOODS = 918;
constexpr unsigned IDC_GOODS_PREFIX = 1024;
constexpr unsigned IDC_GOODS_CODE = 1001;
constexpr unsigned IDC_GOODS_TAX_LABEL = 1104;
constexpr unsigned IDC_GOODS_TAX = 1094;
constexpr unsigned IDC_GOODS_TAX_UNIT = 1105;
constexpr unsigned IDC_GOODS_NAME = 1003;
constexpr unsigned IDC_GOODS_CAPTION0 = 1004;
constexpr unsigned IDC_GOODS_ATTRIBUTE0 = 1014;
constexpr unsigned IDC_GOODS_ACCOUNT0 = 1099;
constexpr unsigned IDC_GOODS_QUANTITY_LABEL = 1060;
constexpr unsigned IDC_GOODS_QUANTITY = 1057;
constexpr unsigned IDC_GOODS_PRICE_LABEL = 1061;
constexpr unsigned IDC_GOODS_PRICE = 1058;
constexpr unsigned IDC_GOODS_AMOUNT_LABEL = 1062;
constexpr unsigned IDC_GOODS_AMOUNT = 1059;

// The data formats (921, IDD_CH_FORMAT): the group list 1006, the item list
// 1007 and the count combo 1009.
constexpr unsigned IDC_FORMAT_GROUPS = 1006;
constexpr unsigned IDC_FORMAT_ITEMS = 1007;
constexpr unsigned IDC_FORMAT_COUNT = 1009;

}  // namespace vxres

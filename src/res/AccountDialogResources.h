#pragma once
// Templates of the general ledger's account dialogs, registered with the
// ledger's resources: the account directory (860), the account entry (861),
// the account attributes (862), the currencies (863) with their rate (864)
// and currency (865) editors, and the two markers of the currency dialog's
// active list (413 currencies, 414 rates; 29 by 16 pixels).
//
//  1. The directory stacks three bands: the list with its buttons, the row of
//     the code text, the months or the opening totals and the options (its
//     top is the top of 1001), and the multi-column row (its top is the top of
//     1013). The dialog cuts itself to one, two or all three bands.
//  2. The account entry puts the balance rows below the code and the name;
//     the amount-only layout moves the amount into the first balance row.

namespace vxres {

// Registers them (once); the dialogs that use them call it.
void InstallAccountDialogResources();

constexpr unsigned IDD_ACCOUNT_DIR = 860;
constexpr unsigned IDD_OPENING_BALANCE = 861;
constexpr unsigned IDD_ACCOUNT_ATTRIBUTES = 862;
constexpr unsigned IDD_CURRENCY = 863;
constexpr unsigned IDD_RATE_EDIT = 864;
constexpr unsigned IDD_CURRENCY_EDIT = 865;

// The account directory (860).
constexpr unsigned IDC_DIR_CODE_TEXT = 1000;
constexpr unsigned IDC_DIR_START_MONTH = 1001;
constexpr unsigned IDC_DIR_LIST = 1002;
constexpr unsigned IDC_DIR_DELETE = 1003;
constexpr unsigned IDC_DIR_DESCEND = 1004;
constexpr unsigned IDC_DIR_NEW = 1005;
constexpr unsigned IDC_DIR_MODIFY = 1006;
constexpr unsigned IDC_DIR_BACK = 1007;
constexpr unsigned IDC_DIR_YEAR = 1008;
constexpr unsigned IDC_DIR_END_MONTH = 1009;
constexpr unsigned IDC_DIR_MONTH_TO = 1010;
constexpr unsigned IDC_DIR_MONTH_END_LABEL = 1011;
constexpr unsigned IDC_DIR_MULTI_COLUMN = 1012;
constexpr unsigned IDC_DIR_HIDE_EMPTY = 1013;
constexpr unsigned IDC_DIR_REPEAT_DATE = 1014;
constexpr unsigned IDC_DIR_DEBIT_TOTAL = 1015;
constexpr unsigned IDC_DIR_CREDIT_TOTAL = 1016;
constexpr unsigned IDC_DIR_DIFFERENCE = 1017;
constexpr unsigned IDC_DIR_DEBIT_LABEL = 1018;
constexpr unsigned IDC_DIR_CREDIT_LABEL = 1019;
constexpr unsigned IDC_DIR_DIFFERENCE_LABEL = 1020;
constexpr unsigned IDC_DIR_OPEN = 1021;
constexpr unsigned IDC_DIR_PARENT = 1022;
constexpr unsigned IDC_DIR_COLUMNS = 1023;
constexpr unsigned IDC_DIR_COLUMNS_LABEL = 1024;
constexpr unsigned IDC_DIR_SUB_PAGES = 1025;
constexpr unsigned IDC_DIR_ATTRIBUTES = 1047;
constexpr unsigned IDC_DIR_UNREVIEWED = 1052;
constexpr unsigned IDC_DIR_THIS_BOOK = 1054;
constexpr unsigned IDC_DIR_COUNTER = 1057;
constexpr unsigned IDC_DIR_CODE_LABEL = 1058;

// The account entry (861).
constexpr unsigned IDC_OB_PARENT = 1001;
constexpr unsigned IDC_OB_CODE = 1002;
constexpr unsigned IDC_OB_NAME = 1003;
constexpr unsigned IDC_OB_DEBIT = 1004;
constexpr unsigned IDC_OB_CREDIT = 1005;
constexpr unsigned IDC_OB_LABEL1 = 1006;
constexpr unsigned IDC_OB_QUANTITY = 1007;
constexpr unsigned IDC_OB_LABEL2 = 1008;
constexpr unsigned IDC_OB_PRICE = 1009;
constexpr unsigned IDC_OB_LABEL3 = 1010;
constexpr unsigned IDC_OB_AMOUNT = 1011;
constexpr unsigned IDC_OB_UNIT = 1012;
constexpr unsigned IDC_OB_DIRECTION_LABEL = 1013;

// The account attributes (862).
constexpr unsigned IDC_ATTR_UNIT = 1001;
constexpr unsigned IDC_ATTR_QUANTITY = 1038;
constexpr unsigned IDC_ATTR_FOREIGN = 1039;
constexpr unsigned IDC_ATTR_CURRENCY = 1040;
constexpr unsigned IDC_ATTR_MULTI_COLUMN = 1041;
constexpr unsigned IDC_ATTR_WIDTH = 1044;
constexpr unsigned IDC_ATTR_WIDTH_SPIN = 1045;
constexpr unsigned IDC_ATTR_DEBIT_COLUMN = 1048;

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

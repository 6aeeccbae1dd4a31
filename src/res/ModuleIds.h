#pragma once
// Resource numbers of the accounting modules: each module's number names its
// menu, its icon and its main document template; and the commands of the
// modules' settings menus, which the product application answers.

namespace vxres {

constexpr unsigned IDR_REPORT = 304;     // reports
constexpr unsigned IDR_GRID_CONTEXT = 306;  // context menu of the grid views
// Cursors of the grid views: line spacing, column width, row, column, whole grid.
constexpr unsigned IDC_GRID_LINE_SPACING = 350, IDC_GRID_COLUMN_WIDTH = 351, IDC_GRID_ROW = 352,
                   IDC_GRID_COLUMN = 353, IDC_GRID_ALL = 354;
constexpr unsigned IDR_DOCUMENT = 307;   // table documents: the file, edit and window popups
constexpr unsigned IDR_LOG = 308;        // the operation log's document type: menu, tool bar, accelerators
constexpr unsigned IDR_LEDGER = 309;     // general ledger
constexpr unsigned IDR_CASHBOOK = 310;   // cashier book
constexpr unsigned IDR_CASHBOOK_INTEREST = 311;  // the cashier book's interest table: its 记账 on menu and bar
constexpr unsigned IDR_PAYROLL = 313;    // payroll
constexpr unsigned IDR_INVENTORY = 314;  // inventory

// Commands of the table documents' menus.
constexpr unsigned ID_FILE_SAVE_AS = 57604;
constexpr unsigned ID_FILE_CLOSE = 57602;
constexpr unsigned ID_FILE_SAVE = 57603;
constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
constexpr unsigned ID_EDIT_UNDO = 57643;
constexpr unsigned ID_EDIT_REDO = 57644;
constexpr unsigned ID_EDIT_REPLACE = 57641;
constexpr unsigned ID_OVERPRINT = 43400;
constexpr unsigned ID_PASTE_OVER_CELLS = 43401;
constexpr unsigned ID_PASTE_DOWN_COLUMN = 43402;
constexpr unsigned ID_INSERT_LINE_BEFORE = 43403;
constexpr unsigned ID_INSERT_LINE_AFTER = 43404;
constexpr unsigned ID_DOCUMENT_PROPERTIES = 43405;
constexpr unsigned ID_OVERPRINT_PREVIEW = 43408;
constexpr unsigned ID_TEXT_IMPORT = 43414;

// The interest table's posting of the interest shown (记账).
constexpr unsigned ID_INTEREST_POST = 43519;

// Settings menu commands.
constexpr unsigned ID_LEDGER_VARIABLES = 43119;
constexpr unsigned ID_CURRENCY = 43501;
constexpr unsigned ID_LEDGER_ACCOUNTS = 43502;
constexpr unsigned ID_LEDGER_OPENING = 43503;
constexpr unsigned ID_VOUCHER_CLASSES = 43504;
constexpr unsigned ID_ENTRY_TEMPLATES = 43505;
constexpr unsigned ID_MONTH_END = 43506;
constexpr unsigned ID_CASHBOOK_ACCOUNTS = 43507;
constexpr unsigned ID_CASHBOOK_OPENING = 43508;
constexpr unsigned ID_VOUCHER_MAX_NUMBER = 43202;
constexpr unsigned ID_VOUCHER_REVIEW = 43701;
constexpr unsigned ID_VOUCHER_UNREVIEW = 43702;
constexpr unsigned ID_VOUCHER_RENUMBER = 43704;
constexpr unsigned ID_EXCHANGE_CARRY = 43706;
constexpr unsigned ID_DEPRECIATION = 43714;
constexpr unsigned ID_PAYROLL_CODE_LENGTH = 44101;
constexpr unsigned ID_PAYROLL_FORMATS = 44102;
constexpr unsigned ID_PAYROLL_EMPLOYEES = 44103;
constexpr unsigned ID_PAYROLL_COPY_MONTH = 44106;
constexpr unsigned ID_WAREHOUSES = 44201;
constexpr unsigned ID_GOODS_CATALOGUE = 44202;
constexpr unsigned ID_INVENTORY_ACCOUNTS = 44203;
constexpr unsigned ID_GOODS_OPENING = 44207;
constexpr unsigned ID_INVENTORY_FORMATS = 44208;
constexpr unsigned ID_COSTING_METHOD = 44210;

}  // namespace vxres

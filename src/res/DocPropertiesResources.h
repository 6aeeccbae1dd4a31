#pragma once
// Resources of the document-properties sheet: its four pages (852 general,
// 853 columns, 855 column-header blocks, 857 head and tail fields), the
// column editor (854), the block editor (856) and the field editor (858), the
// icons of the three lists (626 columns, 627 blocks, 628 fields), the
// picture of the general page (412), and their control and command ids.

namespace vxres {

// Registers them (once); the sheet and its editors call it.
void InstallDocPropertiesResources();

constexpr unsigned IDD_SHEET_GENERAL = 852;
constexpr unsigned IDD_SHEET_COLUMNS = 853;
constexpr unsigned IDD_COLUMN_EDIT = 854;
constexpr unsigned IDD_SHEET_BLOCKS = 855;
constexpr unsigned IDD_BLOCK_EDIT = 856;
constexpr unsigned IDD_SHEET_FIELDS = 857;
constexpr unsigned IDD_FIELD_EDIT = 858;

constexpr unsigned IDB_SHEET_GENERAL = 412;
constexpr unsigned IDI_SHEET_COLUMN = 626;
constexpr unsigned IDI_SHEET_BLOCK = 627;
constexpr unsigned IDI_SHEET_FIELD = 628;

// "取默认值(De&f)" of the three lists.
constexpr unsigned ID_SHEET_DEFAULTS = 43406;

// 852
constexpr int IDC_GEN_TITLE = 1004;
constexpr int IDC_GEN_TOP_ROWS = 1005;
constexpr int IDC_GEN_TOP_ROWS_SPIN = 1006;
constexpr int IDC_GEN_NUMBER = 1011;
constexpr int IDC_GEN_TYPE = 1012;
constexpr int IDC_GEN_PAGE_TOTAL = 1031;
// 853, 855, 857
constexpr int IDC_COLUMN_LIST = 1007;
constexpr int IDC_BLOCK_LIST = 1008;
constexpr int IDC_FIELD_LIST = 1009;
// 854
constexpr int IDC_COL_ORDER = 1010;
constexpr int IDC_COL_ORDER_SPIN = 1011;
constexpr int IDC_COL_NUMBER = 1012;
constexpr int IDC_COL_TEXT = 1013;
constexpr int IDC_COL_NAME = 1014;
constexpr int IDC_COL_LEFT = 1015;
constexpr int IDC_COL_MID = 1016;
constexpr int IDC_COL_RIGHT = 1017;
constexpr int IDC_COL_FORMULA = 1018;
constexpr int IDC_COL_KIND = 1019;
constexpr int IDC_COL_SHOW_WIDTH = 1020;
constexpr int IDC_COL_SHOW_WIDTH_SPIN = 1021;
constexpr int IDC_COL_EDIT_WIDTH = 1022;
constexpr int IDC_COL_EDIT_WIDTH_SPIN = 1023;
constexpr int IDC_COL_LESS = 1024;
constexpr int IDC_COL_LESS_SPIN = 1025;
constexpr int IDC_COL_MORE = 1026;
constexpr int IDC_COL_MORE_SPIN = 1027;
constexpr int IDC_COL_SCALE = 1028;
constexpr int IDC_COL_TOTAL = 1030;
// 856
constexpr int IDC_BLK_ROW2_SPIN = 1000;
constexpr int IDC_BLK_NAME = 1028;
constexpr int IDC_BLK_COL1 = 1029;
constexpr int IDC_BLK_COL1_SPIN = 1030;
constexpr int IDC_BLK_ROW1 = 1031;
constexpr int IDC_BLK_ROW1_SPIN = 1032;
constexpr int IDC_BLK_COL2 = 1033;
constexpr int IDC_BLK_COL2_SPIN = 1034;
constexpr int IDC_BLK_ROW2 = 1035;
// 858
constexpr int IDC_FLD_HEAD = 1037;
constexpr int IDC_FLD_TAIL = 1038;
constexpr int IDC_FLD_LINE = 1039;
constexpr int IDC_FLD_LINE_SPIN = 1040;
constexpr int IDC_FLD_POSITION = 1041;
constexpr int IDC_FLD_POSITION_SPIN = 1042;
constexpr int IDC_FLD_PRINT = 1043;
constexpr int IDC_FLD_NO_PRINT = 1044;
constexpr int IDC_FLD_LENGTH = 1045;
constexpr int IDC_FLD_LENGTH_SPIN = 1046;
constexpr int IDC_FLD_PROMPT = 1047;
constexpr int IDC_FLD_CONTENT = 1048;

}  // namespace vxres

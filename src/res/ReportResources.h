/*
 * Holds the numbers that tie the report dialogs' templates to the code that opens them and reads
 * their controls. A dialog is found by its IDD number, and a control by its IDC number within that
 * dialog. The IDD values must therefore differ from one another, while an IDC value only has to be
 * unique in its own dialog. 1045, for example, occurs in eight of the groups below. A number
 * changed here has to change for the template and the dialog code alike, so both should use the
 * constant and not the literal.
 */
#pragma once
// Resources of the report module: the table-number dialog (832) and the
// report password prompt (835), with their control ids.

namespace vxres {

// Registers them (once); the dialogs that use them call it.
void InstallReportResources();

constexpr unsigned IDD_REPORT_SAVE_TABLE = 832;
constexpr unsigned IDD_REPORT_PASSWORD = 835;
constexpr unsigned IDD_REPORT_CALCULATE = 834;
constexpr unsigned IDD_REPORT_AUDIT = 838;
constexpr unsigned IDD_REPORT_CONSOLIDATE = 839;
// The report file dialog's extension: its read-only box.
constexpr unsigned IDD_REPORT_FILE_EXTENSION = 846;
constexpr int IDC_REPORT_READ_ONLY = 1089;

// Table-number dialog.
constexpr int IDC_REPORT_MOTHER_NO = 1045;
constexpr int IDC_REPORT_MOTHER_NAME = 1046;
constexpr int IDC_REPORT_MOTHER_UPLOAD = 1047;
// The child's three controls mirror the mother's at an offset of 3: 1045 and 1048, 1046 and 1049,
// 1047 and 1050.
constexpr int IDC_REPORT_CHILD_NO = 1048;
constexpr int IDC_REPORT_CHILD_NAME = 1049;
constexpr int IDC_REPORT_CHILD_UPLOAD = 1050;

// Password prompt.
constexpr int IDC_REPORT_PASSWORD_PROMPT = 1013;
// Same number as IDC_REPORT_MOTHER_NO, so it means the password only when looked up in dialog 835.
constexpr int IDC_REPORT_PASSWORD = 1045;

// ---- Page setup (831), passwords (836, 837) and report exchange (794) ----
constexpr unsigned IDD_REPORT_PAGE_SETUP = 831;
constexpr unsigned IDD_REPORT_SET_PASSWORD = 836;
constexpr unsigned IDD_REPORT_CONFIRM_PASSWORD = 837;
constexpr unsigned IDD_REPORT_EXCHANGE = 794;

// Page setup.
constexpr int IDC_BPS_WIDTH = 1005;
constexpr int IDC_BPS_WIDTH_SPIN = 1006;
constexpr int IDC_BPS_LENGTH = 1007;
constexpr int IDC_BPS_TOP = 1008;
constexpr int IDC_BPS_BOTTOM = 1009;
constexpr int IDC_BPS_LEFT = 1010;
constexpr int IDC_BPS_RIGHT = 1011;
// The spins of the four sides are their edits plus 4, as 1008 and 1012 for the top. Width (plus 1)
// and length (plus 9) break that step, so a loop over the sides can't take them in.
constexpr int IDC_BPS_TOP_SPIN = 1012;
constexpr int IDC_BPS_BOTTOM_SPIN = 1013;
constexpr int IDC_BPS_LEFT_SPIN = 1014;
constexpr int IDC_BPS_RIGHT_SPIN = 1015;
constexpr int IDC_BPS_LENGTH_SPIN = 1016;
// The fixed set keeps the order of the plain one, shifted by 9: top 1008 becomes 1017 and its spin
// 1012 becomes 1021.
constexpr int IDC_BPS_TOP_FIXED = 1017;
constexpr int IDC_BPS_BOTTOM_FIXED = 1018;
constexpr int IDC_BPS_LEFT_FIXED = 1019;
constexpr int IDC_BPS_RIGHT_FIXED = 1020;
constexpr int IDC_BPS_TOP_FIXED_SPIN = 1021;
constexpr int IDC_BPS_BOTTOM_FIXED_SPIN = 1022;
constexpr int IDC_BPS_LEFT_FIXED_SPIN = 1023;
constexpr int IDC_BPS_RIGHT_FIXED_SPIN = 1024;
constexpr int IDC_BPS_ROWS_FIRST = 1025;     // 先行后栏
constexpr int IDC_BPS_COLUMNS_FIRST = 1026;  // 先栏后行
constexpr int IDC_BPS_ROW_BREAKS = 1032;
constexpr int IDC_BPS_COLUMN_BREAKS = 1033;
constexpr int IDC_BPS_CENTIMETRES = 1035;
constexpr int IDC_BPS_MILLIMETRES = 1036;
constexpr int IDC_BPS_PORTRAIT = 1037;
constexpr int IDC_BPS_LANDSCAPE = 1038;
constexpr int IDC_BPS_PREVIEW = 1043;
constexpr int IDC_BPS_WIDTH_LABEL = 1048;
constexpr int IDC_BPS_LENGTH_LABEL = 1049;
constexpr int IDC_BPS_ORDER_GROUP = 1060;
constexpr int IDC_BPS_ZOOM = 1190;
// Page-order pictures.
constexpr unsigned IDB_REPORT_COLUMNS_FIRST = 409;
// The pictures run in the opposite order to the two order controls: 1025 (rows first) goes with
// 410 and 1026 (columns first) with 409. Adding a fixed offset to the control id would show the
// wrong picture.
constexpr unsigned IDB_REPORT_ROWS_FIRST = 410;

// Password setting and confirmation.
constexpr int IDC_SETPSD_NAME = 1013;
constexpr int IDC_SETPSD_WRITE = 1045;
constexpr int IDC_SETPSD_READ = 1054;
constexpr int IDC_SETPSD_CONFIRM = 1055;
constexpr int IDC_CONFIRMPSD_WRITE = 1045;
// The write password is 1045 in both dialogs, but the read password is 1054 when set and 1057
// here, so code shared by the two can't use one id for it.
constexpr int IDC_CONFIRMPSD_READ = 1057;

// Report exchange.
constexpr int IDC_EXCHANGE_FILE = 1045;
constexpr int IDC_EXCHANGE_UNIT = 1046;
constexpr int IDC_EXCHANGE_BROWSE = 1096;
constexpr int IDC_EXCHANGE_TREE = 1094;
constexpr int IDC_EXCHANGE_LIST = 1095;
// Rows of the exchange list with and without a valid place.
constexpr unsigned IDI_REPORT_EXCHANGE_VALID = 625;
// Not the neighbour of 625, so the icon has to be chosen by name and not by adding a flag.
constexpr unsigned IDI_REPORT_EXCHANGE_INVALID = 629;
// Calculation dialog.
constexpr int IDC_REPORT_CALC_FORMULA = 1045;
constexpr int IDC_REPORT_CALC_RUN = 1049;
constexpr int IDC_REPORT_CALC_PAUSE = 1050;
constexpr int IDC_REPORT_CALC_CELL = 1051;
constexpr int IDC_REPORT_CALC_NEXT = 1052;
constexpr int IDC_REPORT_CALC_RESULT = 1053;
constexpr int IDC_REPORT_CALC_HINT = 1054;
constexpr int IDC_REPORT_CALC_AREA = 1055;

// Audit dialog.
constexpr int IDC_REPORT_AUDIT_LIST = 1058;
constexpr int IDC_REPORT_AUDIT_AREA = 1059;
constexpr int IDC_REPORT_AUDIT_PAUSE = 1060;
constexpr int IDC_REPORT_AUDIT_NEXT = 1062;
// Pause and next are the calculation dialog's ids plus 10, but run is 1049 there and 1063 here, so
// no single offset serves both dialogs.
constexpr int IDC_REPORT_AUDIT_RUN = 1063;

// Consolidation dialog.
constexpr int IDC_REPORT_SUM_SCALE = 1045;
constexpr int IDC_REPORT_SUM_CLEAR = 1067;
// The scale's spin is 24 above its edit, while the decimals' spin directly follows its own.
constexpr int IDC_REPORT_SUM_SCALE_SPIN = 1069;
constexpr int IDC_REPORT_SUM_DECIMALS = 1070;
constexpr int IDC_REPORT_SUM_DECIMALS_SPIN = 1071;
constexpr int IDC_REPORT_SUM_GENERATE = 1093;
constexpr int IDC_REPORT_SUM_EDIT_PROGRAM = 1094;
constexpr int IDC_REPORT_SUM_EDIT_SOURCES = 1096;
constexpr int IDC_REPORT_SUM_TEXT = 1135;
constexpr int IDC_REPORT_SUM_TARGET = 1137;

// ---- Cell dialogs: rows and columns (825), alignment (826), sizes (829), number format (833) ----
constexpr unsigned IDD_REPORT_ROW_COLUMN = 825;
constexpr unsigned IDD_REPORT_ALIGN = 826;
constexpr unsigned IDD_REPORT_CELL_SIZE = 829;
constexpr unsigned IDD_REPORT_NUMBER_FORMAT = 833;

// Rows and columns.
constexpr int IDC_BRC_START_ROW = 1025;
// In this dialog a spin is its edit plus 1, for all four pairs.
constexpr int IDC_BRC_START_ROW_SPIN = 1026;
constexpr int IDC_BRC_START_COLUMN = 1027;
constexpr int IDC_BRC_START_COLUMN_SPIN = 1028;
constexpr int IDC_BRC_ROWS = 1029;
constexpr int IDC_BRC_ROWS_SPIN = 1030;
constexpr int IDC_BRC_COLUMNS = 1031;
constexpr int IDC_BRC_COLUMNS_SPIN = 1032;
constexpr int IDC_BRC_ROW_LABEL = 1033;
constexpr int IDC_BRC_COLUMN_LABEL = 1034;

// Alignment: horizontal 1041..1048 for codes 0..7, vertical 1049..1052 for 0, 1, 2, 4.
constexpr int IDC_BAL_LEFT = 1041;
// Code 7, as 1048 - 1041. The vertical range starts at the very next id, so a code of 8 would land
// on IDC_BAL_VERT_CENTRE.
constexpr int IDC_BAL_ACROSS_DISTRIBUTED = 1048;
constexpr int IDC_BAL_VERT_CENTRE = 1049;
// Subtracting 1049 gives 3 here, but the code is 4. The first three vertical ids convert by
// subtraction; this one needs its own case in both directions.
constexpr int IDC_BAL_VERT_ACROSS = 1052;

// Sizes.
constexpr int IDC_BCS_START_ROW = 1004;
constexpr int IDC_BCS_START_ROW_SPIN = 1005;
constexpr int IDC_BCS_END_ROW = 1007;
constexpr int IDC_BCS_END_ROW_SPIN = 1008;
constexpr int IDC_BCS_HEIGHT = 1009;
constexpr int IDC_BCS_HEIGHT_SPIN = 1010;
constexpr int IDC_BCS_KEEP_HEIGHT = 1015;
constexpr int IDC_BCS_KEEP_WIDTH = 1016;
// Start and end column are the row ids plus 20, but width is height plus 23 (1009 and 1032), so
// the column half can't be derived from the row half by one offset.
constexpr int IDC_BCS_START_COLUMN = 1024;
constexpr int IDC_BCS_START_COLUMN_SPIN = 1025;
constexpr int IDC_BCS_END_COLUMN = 1027;
constexpr int IDC_BCS_END_COLUMN_SPIN = 1028;
constexpr int IDC_BCS_WIDTH = 1032;
constexpr int IDC_BCS_WIDTH_SPIN = 1033;
constexpr int IDC_BCS_ROWS_LABEL = 1040;
constexpr int IDC_BCS_COLUMNS_LABEL = 1041;
constexpr int IDC_BCS_HEIGHT_SUM = 1042;
constexpr int IDC_BCS_WIDTH_SUM = 1043;

// Number format.
constexpr int IDC_BNF_NUMBER = 1022;
constexpr int IDC_BNF_TEXT = 1023;
constexpr int IDC_BNF_KEEP = 1025;
constexpr int IDC_BNF_PREVIEW = 1026;
constexpr int IDC_BNF_MIN = 1045;
constexpr int IDC_BNF_MIN_SPIN = 1046;
// The maximum pair is the minimum pair plus 5, and each spin is its edit plus 1.
constexpr int IDC_BNF_MAX = 1050;
constexpr int IDC_BNF_MAX_SPIN = 1051;

}  // namespace vxres

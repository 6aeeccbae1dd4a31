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
constexpr int IDC_REPORT_CHILD_NO = 1048;
constexpr int IDC_REPORT_CHILD_NAME = 1049;
constexpr int IDC_REPORT_CHILD_UPLOAD = 1050;

// Password prompt.
constexpr int IDC_REPORT_PASSWORD_PROMPT = 1013;
constexpr int IDC_REPORT_PASSWORD = 1045;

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
constexpr int IDC_REPORT_AUDIT_RUN = 1063;

// Consolidation dialog.
constexpr int IDC_REPORT_SUM_SCALE = 1045;
constexpr int IDC_REPORT_SUM_CLEAR = 1067;
constexpr int IDC_REPORT_SUM_SCALE_SPIN = 1069;
constexpr int IDC_REPORT_SUM_DECIMALS = 1070;
constexpr int IDC_REPORT_SUM_DECIMALS_SPIN = 1071;
constexpr int IDC_REPORT_SUM_GENERATE = 1093;
constexpr int IDC_REPORT_SUM_EDIT_PROGRAM = 1094;
constexpr int IDC_REPORT_SUM_EDIT_SOURCES = 1096;
constexpr int IDC_REPORT_SUM_TEXT = 1135;
constexpr int IDC_REPORT_SUM_TARGET = 1137;

}  // namespace vxres

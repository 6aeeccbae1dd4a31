#pragma once
// Resources of the report view and its frame: the cell formula dialog (840),
// the line dialog (828), the report and format toolbars (304, 411), the
// report frame's accelerators and menu (304), the view's context menu (305)
// and the cursors over its cells, headers and borders.

namespace vxres {

// Registers them (once); the windows that use them call it.
void InstallReportViewResources();

constexpr unsigned IDD_REPORT_FORMULA = 840;
constexpr int IDC_FORMULA_TEXT = 1096;
constexpr int IDC_FORMULA_RESULT = 1097;
constexpr int IDC_FORMULA_TEST = 1098;

constexpr unsigned IDD_REPORT_LINES = 828;
constexpr int IDC_LINE_STYLE_NONE = 1002;
constexpr int IDC_LINE_STYLE_THIN = 1003;
constexpr int IDC_LINE_STYLE_THICK = 1004;
constexpr int IDC_LINE_STYLE_DOTTED = 1005;
constexpr int IDC_LINE_BACK_BUTTON = 1009;
constexpr int IDC_LINE_COLOR_SAMPLE = 1014;
constexpr int IDC_LINE_BACK_SAMPLE = 1015;
constexpr int IDC_LINE_KIND_INNER = 1020;
constexpr int IDC_LINE_KIND_TOP = 1021;
constexpr int IDC_LINE_KIND_BOTTOM = 1022;
constexpr int IDC_LINE_KIND_LEFT = 1023;
constexpr int IDC_LINE_KIND_RIGHT = 1024;
constexpr int IDC_LINE_STYLE_KEEP = 1025;
constexpr int IDC_LINE_PREVIEW = 1026;
constexpr int IDC_LINE_COLOR_BUTTON = 43003;
constexpr unsigned IDB_SEECOLOR = 2403;  // the colour buttons' picture "SEECOLOR"

constexpr unsigned IDR_REPORT_FRAME = 304;
constexpr unsigned IDR_REPORT_FORMAT = 411;

constexpr unsigned IDR_REPORT_VIEW_CONTEXT = 305;
// Cursors: a border with a hidden row (column) after it, a row border, a
// column border, cells and header cells.
constexpr unsigned IDC_REPORT_HIDDEN_ROW = 350, IDC_REPORT_HIDDEN_COLUMN = 351, IDC_REPORT_ROW_BORDER = 356,
                   IDC_REPORT_COLUMN_BORDER = 357, IDC_REPORT_CELLS = 358;

}  // namespace vxres

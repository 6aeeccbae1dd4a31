#pragma once
// Resources of the report grid view: its context menu (305) and the cursors
// over its cells, headers and borders.

namespace vxres {

// Registers them (once); the view calls it before it uses them.
void InstallReportViewResources();

constexpr unsigned IDR_REPORT_VIEW_CONTEXT = 305;
// Cursors: a border with a hidden row (column) after it, a row border, a
// column border, cells and header cells.
constexpr unsigned IDC_REPORT_HIDDEN_ROW = 350, IDC_REPORT_HIDDEN_COLUMN = 351, IDC_REPORT_ROW_BORDER = 356,
                   IDC_REPORT_COLUMN_BORDER = 357, IDC_REPORT_CELLS = 358;

}  // namespace vxres

#pragma once
// Templates of the entry template dialogs, registered with the ledger's
// resources: the templates above their lines (872) with the markers of the
// active list (415 the templates, 416 the lines, 29 by 29 pixels), the line
// editor (873) and the header editor (874). Their row icons are the program's
// shared pictures 600 and 609.

namespace vxres {

// Registers them (once); the dialogs that use them call it.
void InstallEntryTemplateResources();

constexpr unsigned IDD_ENTRY_TEMPLATE = 872;
constexpr unsigned IDD_TEMPLATE_LINE = 873;
constexpr unsigned IDD_TEMPLATE_HEADER = 874;
constexpr unsigned IDB_TEMPLATES_ACTIVE = 415;
constexpr unsigned IDB_TEMPLATE_LINES_ACTIVE = 416;

// The templates and their lines (872).
constexpr unsigned IDC_TEMPLATE_LIST = 1013;
constexpr unsigned IDC_TEMPLATE_LINE_LIST = 1014;
constexpr unsigned IDC_TEMPLATE_NEW = 1015;
constexpr unsigned IDC_TEMPLATE_MODIFY = 1016;
constexpr unsigned IDC_TEMPLATE_DELETE = 1017;
constexpr unsigned IDC_TEMPLATE_HEADING = 1018;
constexpr unsigned IDC_TEMPLATE_MARKER = 1019;

// The line editor (873).
constexpr unsigned IDC_TLINE_NUMBER = 1019;
constexpr unsigned IDC_TLINE_SUMMARY = 1020;
constexpr unsigned IDC_TLINE_ACCOUNT = 1021;
constexpr unsigned IDC_TLINE_DEBIT = 1022;
constexpr unsigned IDC_TLINE_CREDIT = 1023;
constexpr unsigned IDC_TLINE_AMOUNT = 1024;
constexpr unsigned IDC_TLINE_QUANTITY = 1025;
constexpr unsigned IDC_TLINE_CONFIRM = 1026;
constexpr unsigned IDC_TLINE_PICK = 1027;
constexpr unsigned IDC_TLINE_SUB1 = 1036;  // 子目1 .. 子目4 are 1036 .. 1039
constexpr unsigned IDC_TLINE_UNIT = 1040;

// The header editor (874).
constexpr unsigned IDC_THEAD_NUMBER = 1028;
constexpr unsigned IDC_THEAD_NAME = 1029;
constexpr unsigned IDC_THEAD_CONFIRM = 1030;
constexpr unsigned IDC_THEAD_FLAG = 1035;

}  // namespace vxres

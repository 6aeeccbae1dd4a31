#pragma once
// Payroll resources: the settings menu (ModuleTables.h), the accelerators of
// the payroll documents and the templates of the payroll's dialogs with their
// control ids.

namespace vxres {

// Registers the set-up dialog templates (once); the dialogs that use them call it.
void InstallPayrollDialogResources();

// 设置员工代码长度: the length combo.
constexpr unsigned IDD_GZ_CODE_LENGTH = 911;
constexpr unsigned IDC_GZ_CODE_LENGTH = 1020;
// 复制工资信息: source and target month, 关闭 and 复制.
constexpr unsigned IDD_GZ_COPY_MONTH = 912;
constexpr unsigned IDC_GZ_COPY_SOURCE = 1023;
constexpr unsigned IDC_GZ_COPY_TARGET = 1024;
constexpr unsigned IDC_GZ_COPY_CLOSE = 1025;
constexpr unsigned IDC_GZ_COPY = 1026;

// 工资表格式和工资项目: the format list and the item list.
constexpr unsigned IDD_GZ_FORMAT_ITEM = 904;
constexpr unsigned IDC_GZ_FORMAT_LIST = 1000;
constexpr unsigned IDC_GZ_ITEM_LIST = 1001;
// 工资部门员工表: departments, employees, month and format.
constexpr unsigned IDD_GZ_DEPT_EMPLOYEE = 905;
constexpr unsigned IDC_GZ_DEPT_LIST = 1001;
constexpr unsigned IDC_GZ_EMPLOYEE_LIST = 1002;
constexpr unsigned IDC_GZ_MONTH_COMBO = 1003;
constexpr unsigned IDC_GZ_FORMAT_COMBO = 1004;
// One format: number and name.
constexpr unsigned IDD_GZ_FORMAT_EDIT = 906;
constexpr unsigned IDC_GZ_FORMAT_CODE = 1004;
constexpr unsigned IDC_GZ_FORMAT_NAME = 1005;
// One pay item: its format shown, number, name, formula, kind and carry flag.
constexpr unsigned IDD_GZ_ITEM_EDIT = 907;
constexpr unsigned IDC_GZ_ITEM_FORMAT = 1006;
constexpr unsigned IDC_GZ_ITEM_CODE = 1007;
constexpr unsigned IDC_GZ_ITEM_NAME = 1008;
constexpr unsigned IDC_GZ_ITEM_FORMULA = 1009;
constexpr unsigned IDC_GZ_ITEM_COPY = 1010;
constexpr unsigned IDC_GZ_ITEM_NUMBER = 1031;
constexpr unsigned IDC_GZ_ITEM_TEXT = 1032;
// One department: code and name.
constexpr unsigned IDD_GZ_DEPT_EDIT = 908;
constexpr unsigned IDC_GZ_DEPT_CODE = 1011;
constexpr unsigned IDC_GZ_DEPT_NAME = 1012;
// One employee: code, name, bank account, department and format.
constexpr unsigned IDD_GZ_EMPLOYEE_EDIT = 909;
constexpr unsigned IDC_GZ_EMPLOYEE_CODE = 1014;
constexpr unsigned IDC_GZ_EMPLOYEE_NAME = 1015;
constexpr unsigned IDC_GZ_EMPLOYEE_BANK = 1016;
constexpr unsigned IDC_GZ_EMPLOYEE_DEPT = 1032;
constexpr unsigned IDC_GZ_EMPLOYEE_FORMAT = 1033;
// 工资汇总: month list, format and the departments to sum.
constexpr unsigned IDD_GZ_SUM = 913;
constexpr unsigned IDC_GZ_SUM_MONTHS = 1027;
constexpr unsigned IDC_GZ_SUM_FORMAT = 1028;
constexpr unsigned IDC_GZ_SUM_DEPTS = 1034;
// 选择部门和月份: the departments, month and format of a pay sheet or the pay slips.
constexpr unsigned IDD_GZ_SELECT_DEPT_MONTH = 910;
constexpr unsigned IDC_GZ_SELECT_DEPTS = 1018;
constexpr unsigned IDC_GZ_SELECT_MONTH = 1019;
constexpr unsigned IDC_GZ_SELECT_FORMAT = 1020;

// 打开个人年度工资表: the department and its employees.
constexpr unsigned IDD_GZ_OPEN_ANNUAL = 951;
constexpr unsigned IDC_GZ_ANNUAL_EMPLOYEES = 1029;
constexpr unsigned IDC_GZ_ANNUAL_DEPT = 1030;

// Computes the formula items of a pay sheet (F5 in the payroll's accelerators).
constexpr unsigned ID_GZ_COMPUTE_FORMULAS = 44104;
// Clears the values of the selected items, departments or employees.
constexpr unsigned ID_GZ_CLEAR_VALUES = 44105;

// Row icons: a pay item and a month (an employee row shows the operator's person, 611).
constexpr unsigned IDI_GZ_ITEM = 616;
constexpr unsigned IDI_GZ_MONTH = 620;

}  // namespace vxres

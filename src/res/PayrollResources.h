#pragma once
// Payroll resources: the settings menu (ModuleTables.h) and the templates of
// the payroll's set-up dialogs with their control ids.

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

}  // namespace vxres

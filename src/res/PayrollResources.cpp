// Resources of payroll: its settings menu and its set-up dialogs.
#include "res/PayrollResources.h"

#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleIds.h"
#include "res/ModuleResources.h"
#include "res/ModuleTables.h"

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

namespace {

const vx::win::MenuItemTemplate kPayrollSettingsItems[] = {
    {0, MF_POPUP, 0, "设置(&S)"},
    {1, 0, ID_PAYROLL_FORMATS, "格式和项目 ..."},
    {1, 0, ID_PAYROLL_EMPLOYEES, "部门和员工 ..."},
    {1, 0, ID_PAYROLL_CODE_LENGTH, "员工代码长度..."},
    {1, 0, ID_PAYROLL_COPY_MONTH, "复制往月工资信息"},
};
const vx::win::MenuTemplate kPayrollSettings = {IDR_PAYROLL, kPayrollSettingsItems, std::size(kPayrollSettingsItems)};

constexpr DWORD kPayrollPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kMonthCombo = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

const DlgItemTemplate kCodeLengthItems[] = {
    {-1, DlgKind::Static, "员工代码长度为：", 0, 0, 0, 1, 1, {14, 14, 64, 10}},
    {IDC_GZ_CODE_LENGTH, DlgKind::Combo, "", kMonthCombo, 0, 0, 1, 1, {80, 12, 50, 100}},
    {IDOK, DlgKind::DefButton, "&S.确定", WS_TABSTOP, 0, 0, 1, 1, {24, 40, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {82, 40, 50, 14}},
};
const DlgTemplate kCodeLength = {IDD_GZ_CODE_LENGTH, "设置员工代码长度", kPayrollPopup, 156, 62, kCodeLengthItems,
                                 std::size(kCodeLengthItems)};

const DlgItemTemplate kCopyMonthItems[] = {
    {-1, DlgKind::Static, "复制往月的工资数据", 0, 0, 0, 1, 1, {12, 10, 120, 10}},
    {-1, DlgKind::Static, "从", 0, 0, 0, 1, 1, {12, 30, 12, 10}},
    {IDC_GZ_COPY_SOURCE, DlgKind::Combo, "", kMonthCombo, 0, 0, 1, 1, {26, 28, 36, 100}},
    {-1, DlgKind::Static, "月复制到", 0, 0, 0, 1, 1, {66, 30, 34, 10}},
    {IDC_GZ_COPY_TARGET, DlgKind::Combo, "", kMonthCombo, 0, 0, 1, 1, {102, 28, 36, 100}},
    {-1, DlgKind::Static, "月", 0, 0, 0, 1, 1, {142, 30, 12, 10}},
    {-1, DlgKind::Static, "    注意：复制时系统将自动删除\r\n\r\n目标月的月份数据，并且不可恢复！", 0, 0, 0, 1, 1,
     {12, 50, 150, 30}},
    {IDC_GZ_COPY, DlgKind::DefButton, "&C.复制", WS_TABSTOP, 0, 0, 1, 1, {40, 88, 50, 14}},
    {IDC_GZ_COPY_CLOSE, DlgKind::Button, "&X.关闭", WS_TABSTOP, 0, 0, 1, 1, {98, 88, 50, 14}},
};
const DlgTemplate kCopyMonth = {IDD_GZ_COPY_MONTH, "复制工资信息", kPayrollPopup, 170, 110, kCopyMonthItems,
                                std::size(kCopyMonthItems)};

}  // namespace

void InstallPayrollResources() {
    ModuleResources r("payroll");
    r.Menu(&kPayrollSettings);
}

void InstallPayrollDialogResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("payroll dialogs");
    r.Dialog(&kCodeLength);
    r.Dialog(&kCopyMonth);
}

}  // namespace vxres

// Resources of payroll: its settings menu.
#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleIds.h"
#include "res/ModuleResources.h"
#include "res/ModuleTables.h"

namespace vxres {

namespace {

const vx::win::MenuItemTemplate kPayrollSettingsItems[] = {
    {0, MF_POPUP, 0, "设置(&S)"},
    {1, 0, ID_PAYROLL_FORMATS, "格式和项目 ..."},
    {1, 0, ID_PAYROLL_EMPLOYEES, "部门和员工 ..."},
    {1, 0, ID_PAYROLL_CODE_LENGTH, "员工代码长度..."},
    {1, 0, ID_PAYROLL_COPY_MONTH, "复制往月工资信息"},
};
const vx::win::MenuTemplate kPayrollSettings = {IDR_PAYROLL, kPayrollSettingsItems, std::size(kPayrollSettingsItems)};

}  // namespace

void InstallPayrollResources() {
    ModuleResources r("payroll");
    r.Menu(&kPayrollSettings);
}

}  // namespace vxres

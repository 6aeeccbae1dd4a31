#include "payroll/ui/GzDataType.h"

#include <iterator>

#include "docframe/ui/ModuleView.h"
#include "platform/win/DocTemplate.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"

namespace {

const NumberedName kLogOperations[] = {
    {3, "工资表格式"},
    {0, "工资项目"},
    {1, "部门管理"},
    {2, "员工表"},
};

}  // namespace

void CGzDataType::Register() {
    m_nModule = 6;
    m_nMenuId = vxres::IDR_PAYROLL;
    m_strTabLabel = "工资";
    vxres::InstallPayrollResources();
    RegisterDocTemplate(CModuleView::MakeTemplate(m_nMenuId));
    CFormDataType::Register();
}

void CGzDataType::GetLogOperations(CLongArray& numbers, CStringArray& names) {
    AppendNumberedNames(kLogOperations, std::size(kLogOperations), numbers, names);
}

IMPLEMENT_DYNCREATE(CGzDataType, CFormDataType)

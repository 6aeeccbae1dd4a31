#include "cashbook/ui/XmDataType.h"

#include <iterator>

#include "docframe/ui/ModuleView.h"
#include "platform/win/DocTemplate.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"

namespace {

const NumberedName kLogOperations[] = {
    {0, "账户设置"},
    {1, "账户年初余额"},
    {2, "数据操纵"},
};

}  // namespace

void CXmDataType::Register() {
    m_nModule = 2;
    m_nMenuId = vxres::IDR_CASHBOOK;
    m_strTabLabel = "单式账";
    vxres::InstallCashbookResources();
    RegisterDocTemplate(CModuleView::MakeTemplate(m_nMenuId));
    CFormDataType::Register();
}

void CXmDataType::GetLogOperations(CLongArray& numbers, CStringArray& names) {
    AppendNumberedNames(kLogOperations, std::size(kLogOperations), numbers, names);
}

IMPLEMENT_DYNCREATE(CXmDataType, CFormDataType)

/*
 * Registers the inventory module with its number, menu, label and document template, and supplies
 * its numbered operation names for the log.
 */
#include "inventory/documents/ui/ChDataType.h"

#include <iterator>

#include "docframe/ui/ModuleView.h"
#include "platform/win/DocTemplate.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"

namespace {

// The numbers have gaps, so a name is found by its number, not by its place here.
const NumberedName kLogOperations[] = {
    {0, "存货仓库设置"},
    {1, "存货目录设置"},
    {2, "存货年初余额"},
    {5, "数据格式"},
    {7, "核算方法"},
    {9, "购货单据"},
    {10, "销货单据"},
    {11, "存货领用单据"},
    {12, "移库单据"},
    {13, "损溢单据"},
    {14, "成本计算单"},
    {15, "内部调拨单据"},
};

}  // namespace

void CChDataType::Register() {
    m_nModule = 7;
    m_nMenuId = vxres::IDR_INVENTORY;
    m_strTabLabel = "存货";
    vxres::InstallInventoryResources();
    // Takes m_nMenuId, so the assignment above must come first.
    RegisterDocTemplate(CModuleView::MakeTemplate(m_nMenuId));
    CFormDataType::Register();
}

void CChDataType::GetLogOperations(CLongArray& numbers, CStringArray& names) {
    AppendNumberedNames(kLogOperations, std::size(kLogOperations), numbers, names);
}

IMPLEMENT_DYNCREATE(CChDataType, CFormDataType)

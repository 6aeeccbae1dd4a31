/*
 * Describes the general ledger to the document framework: registration sets the module's number,
 * menu and tab label, installs its resources and adds its document template before the base class
 * registers. Log operation names come from a local table, and default formula variables from the
 * ledger's own function.
 */
#include "ledger/accounts/ui/ZwDataType.h"

#include <iterator>

#include "docframe/ui/ModuleView.h"
#include "ledger/accounts/LedgerVariables.h"
#include "platform/win/DocTemplate.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"

namespace {

const NumberedName kLogOperations[] = {
    {0, "会计科目设置"},
    {1, "会计科目年初余额"},
    {2, "凭证分类设置"},
    {3, "分录模板"},
    {4, "结账"},
    {5, "记账凭证操作"},
    {6, "结转汇兑损益"},
    {7, "分录模板变量表"},
};

}  // namespace

void CZwDataType::Register() {
    m_nModule = 1;
    m_nMenuId = vxres::IDR_LEDGER;
    m_strTabLabel = "复式账";
    vxres::InstallLedgerResources();
    // The template is made from the menu id, so that id has to be set before this call.
    RegisterDocTemplate(CModuleView::MakeTemplate(m_nMenuId));
    CFormDataType::Register();
}

void CZwDataType::GetDefaultVariables(CFormulaVarTable& table) { vx::ledger::AppendDefaultVariables(table); }

void CZwDataType::GetLogOperations(CLongArray& numbers, CStringArray& names) {
    AppendNumberedNames(kLogOperations, std::size(kLogOperations), numbers, names);
}

IMPLEMENT_DYNCREATE(CZwDataType, CFormDataType)

/*
 * Connects the report module to the program's common module interface. Calls about tables, rights,
 * variables and formulas go straight on to the report module's own functions; only the pane tree
 * and the fields set by Register are handled here.
 */
#include "report/module/ui/BbDataType.h"

#include "app/QxWinApp.h"
#include "docframe/ui/ModuleView.h"
#include "formula/CaculateChild.h"
#include "platform/win/DocTemplate.h"
#include "report/module/ReportFunctions.h"
#include "report/module/ReportModule.h"
#include "report/module/ReportVariables.h"
#include "res/ModuleIds.h"

CBbDataType::CBbDataType() = default;
CBbDataType::~CBbDataType() = default;

BOOL CBbDataType::CreatePane(CWnd* pParent) {
    // Cleared before the new tree replaces and destroys an earlier one, so that m_pPane does not
    // point at a deleted tree, even when the creation fails.
    m_pPane = nullptr;
    m_pTree = std::make_unique<CQxbbTree>();
    if (!m_pTree->Create(pParent)) {
        m_pTree.reset();
        return FALSE;
    }
    m_pPane = m_pTree.get();
    return TRUE;
}

void CBbDataType::Register() {
    m_nModule = 3;
    m_nMenuId = vxres::IDR_REPORT;
    m_strTabLabel = "报表";
    RegisterDocTemplate(CModuleView::MakeTemplate(m_nMenuId));
    CQxDataType::Register();
}

int CBbDataType::CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                              int& type) {
    // A calculator that is null or of another class makes the cast give null, and the answer is
    // then 0.
    auto* calc = dynamic_cast<CCaculateChild*>(pCalc);
    return calc ? CReportFunctions::Call(*calc, name, args, result, type) : 0;
}

void CBbDataType::GetDefaultVariables(CFormulaVarTable& table) {
    CQxWinApp* app = GetTheApp();
    // Without an application object the defaults are added with no database.
    vx::report::AppendDefaultVariables(table, app ? app->GetCurrentDatabase() : nullptr);
}

void CBbDataType::UpgradeDatabase(CDaoDatabase* pDatabase) { CReportModule::UpgradeDatabase(pDatabase); }

void CBbDataType::GetRightItems(CStringArray& codes, CStringArray& names) {
    CReportModule::GetRightItems(codes, names);
}

void CBbDataType::GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables) {
    CReportModule::GetTableGroups(numbers, titles, tables);
}

void CBbDataType::CopyTableGroup(int nKind, int nGroup, CDaoDatabase* pSource, CDaoDatabase* pTarget,
                                 CCopyStatusSink* pStatus) {
    CReportModule::CopyTableGroup(nKind, nGroup, pSource, pTarget, pStatus);
}

IMPLEMENT_DYNCREATE(CBbDataType, CQxDataType)

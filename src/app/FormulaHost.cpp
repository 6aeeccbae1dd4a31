/*
 * Passes the formula engine's questions on to the application object, once construction has
 * installed this host and its grid reader. The application pointer is used unchecked, so it must
 * stay valid while the host is installed.
 */
#include "app/FormulaHost.h"

#include "app/QxWinApp.h"

CFormulaHost::CFormulaHost(CQxWinApp* pApp) : m_pApp(pApp) {
    vx::formula::SetFormulaHost(this);
    vx::formula::SetReportGridReader(&m_gridReader);
}

CFormulaHost::~CFormulaHost() {
    // A host installed later by someone else stays in place when this one goes.
    if (vx::formula::GetFormulaHost() == this) vx::formula::SetFormulaHost(nullptr);
    if (vx::formula::GetReportGridReader() == &m_gridReader) vx::formula::SetReportGridReader(nullptr);
}

int CFormulaHost::CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                               int& type) {
    return m_pApp->CallFunction(pCalc, name, args, result, type);
}

CDaoDatabase* CFormulaHost::GetYearDatabase() { return m_pApp->GetCurrentDatabase(); }

CString CFormulaHost::GetYearFilePath() { return m_pApp->GetYearFilePath(); }

CString CFormulaHost::GetOperatorNumber() { return m_pApp->GetOperatorNumber(); }

CString CFormulaHost::GetOperatorName() { return m_pApp->GetOperatorName(); }

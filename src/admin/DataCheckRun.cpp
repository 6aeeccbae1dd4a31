/*
 * Turns a formula's value into a verdict for one month of a ledger file. Prepare loads the stored
 * variables and sets file, date and script mode on the single evaluator the object keeps; Evaluate
 * works with whatever the last Prepare left there, so Prepare comes first and again for another
 * month or file.
 */
#include "admin/DataCheckRun.h"

#include <cmath>

#include "core/db/DbQueries.h"

void CDataCheckRun::EnsureSystemVariables(CDaoDatabase* pDatabase) {
    if (QueryLong(pDatabase, "Select Count(*) From QxVar Where nSoft=0") >= 1) return;
    CFormulaVarTable table;
    table.LoadDefaults();
    table.Save(pDatabase);
}

void CDataCheckRun::LoadSystemVariables(CFormulaVarTable& table, CDaoDatabase* pDatabase) {
    table.RemoveAll();
    table.Load(pDatabase);
}

// The sign does not matter: -0.1 and 5 give kHolds, 0.05 gives kDoesNotHold. A NaN compares false
// and gives kDoesNotHold too.
int CDataCheckRun::VerdictOf(double value) { return std::fabs(value) >= kHoldsFrom ? kHolds : kDoesNotHold; }

void CDataCheckRun::Prepare(CDaoDatabase* pDatabase, const CString& strFilePath, int nYear, int nMonth) {
    LoadSystemVariables(m_calc.m_varTable, pDatabase);
    m_calc.SelectLedgerDatabase(strFilePath);
    m_calc.m_defaultSnapshot.m_nYear = nYear;
    m_calc.m_defaultSnapshot.m_nMonth = nMonth;
    m_calc.m_defaultSnapshot.m_nDay = 1;
    m_calc.m_bScriptMode = 1;
    m_calc.Prepare();  // without a default report the formulas that need one fail on their own
}

int CDataCheckRun::Evaluate(const CString& strFormula) {
    double value = 0;
    if (!m_calc.EvaluateNumber(strFormula, value)) return kFailed;
    return VerdictOf(value);
}

#pragma once
// CDataCheckRun: evaluates data-relation topics for one business month with
// the accounting evaluator: its ledger file is the open year file, its working
// date the first day of the month in the file's year, its variables the system
// table (module 0, list 0) of QXVAR, script mode on, the default report
// ("#d") loaded when there is one.
//
//  1. A verdict is kFailed when the formula does not evaluate to a number
//     (any error of the evaluator), kHolds when its value is at least 0.1
//     away from zero, kDoesNotHold otherwise.
//  2. Evaluation never writes the year file; a formula's errors stay inside
//     its verdict.

#include "formula/CaculateChild.h"

class CDaoDatabase;

class CDataCheckRun {
public:
    // The verdicts, which are also the image numbers of a topic's row.
    enum Verdict : int { kNotEvaluated = 0, kFailed = 1, kDoesNotHold = 2, kHolds = 3 };
    static constexpr double kHoldsFrom = 0.1;

    // Writes the default system variables when QXVAR holds none of module 0.
    static void EnsureSystemVariables(CDaoDatabase* pDatabase);
    // The system variable table (module 0, list 0) as stored.
    static void LoadSystemVariables(CFormulaVarTable& table, CDaoDatabase* pDatabase);
    static int VerdictOf(double value);

    // Sets the evaluator up for the month (1..12) of the year file.
    void Prepare(CDaoDatabase* pDatabase, const CString& strFilePath, int nYear, int nMonth);
    int Evaluate(const CString& strFormula);

    CCaculateChild& GetEvaluator() { return m_calc; }

private:
    CCaculateChild m_calc;
};

#pragma once
// The accounting evaluator's surroundings in tests: a fake application host
// (module functions, operator) over a real year file in a temporary folder,
// and the report grid reader of the report grid library.

#include <gtest/gtest.h>

#include "formula/CaculateChild.h"
#include "formula/FormulaHostPort.h"
#include "platform/dao/DaoDatabase.h"
#include "report/grid/ReportGridReader.h"
#include "support/TempDir.h"

namespace vxtest {

class FakeFormulaHost : public IFormulaHost {
public:
    // "twice(x)" doubles its argument; "cell()" gives the evaluator's current
    // cell from 1; "broken()" knows its name and fails with -205.
    int CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                     int& type) override;
    CDaoDatabase* GetYearDatabase() override { return yearDatabase; }
    CString GetYearFilePath() override { return yearPath; }
    CString GetOperatorNumber() override { return "101"; }
    CString GetOperatorName() override { return "张会计"; }

    CDaoDatabase* yearDatabase = nullptr;
    CString yearPath;
    int calls = 0;
};

class FormulaHostTest : public ::testing::Test {
protected:
    FormulaHostTest();
    ~FormulaHostTest() override;

    // The open year file "2024.cwd" with a SYSTAB row.
    void OpenYearFile();
    // An evaluator whose variables are "#z" (zw()) and the given ones.
    void AddVariable(const CString& name, const CString& expression, int type = kValueText);
    // Evaluates; on failure the result is "error <code>".
    CString Eval(const CString& formula, int* type = nullptr);
    CString Eval(CCaculateChild& calc, const CString& formula, int* type = nullptr);
    CString Path(const std::string& name) const { return CString(dir.file(name)); }

    TempDir dir;
    CDaoDatabase year;
    FakeFormulaHost host;
    CReportGridReader reader;
    CCaculateChild calc;
};

}  // namespace vxtest

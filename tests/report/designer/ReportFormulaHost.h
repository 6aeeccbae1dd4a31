#pragma once
// The application's part in report formula tests: the report module answers
// the functions, over a year file the test opens (or none).

#include "formula/CaculateChild.h"
#include "formula/FormulaHostPort.h"
#include "report/designer/ReportFunctions.h"

namespace reporttest {

class ReportFormulaHost : public IFormulaHost {
public:
    ReportFormulaHost() { vx::formula::SetFormulaHost(this); }
    ~ReportFormulaHost() override { vx::formula::SetFormulaHost(nullptr); }

    int CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                     int& type) override {
        auto* calc = dynamic_cast<CCaculateChild*>(pCalc);
        return calc ? CReportFunctions::Call(*calc, name, args, result, type) : 0;
    }
    CDaoDatabase* GetYearDatabase() override { return database; }
    CString GetYearFilePath() override { return path; }
    CString GetOperatorNumber() override { return "101"; }
    CString GetOperatorName() override { return "张会计"; }

    CDaoDatabase* database = nullptr;
    CString path;
};

}  // namespace reporttest

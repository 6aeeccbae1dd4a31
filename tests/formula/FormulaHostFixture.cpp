/*
 * Gives formula tests an evaluator wired to a fake host and a grid reader. The constructor
 * installs both as global ports and the destructor takes them out, so two fixtures cannot be in
 * force at once. Eval runs a formula through the evaluator, which calls back into CallFunction for
 * the host's names, and turns a failure into text that a test can compare.
 */
#include "formula/FormulaHostFixture.h"

#include "formula/ReportGridPort.h"

namespace vxtest {

// Returns 1 with result and type filled in, 2 when the name is known but the call failed, and 0
// for an unknown name.
int FakeFormulaHost::CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                                  int& type) {
    ++calls;
    if (name == "twice") {
        double v = 0;
        // args is still formula text: twice(1+2) first evaluates 1+2 and then gives 6.
        if (!pCalc->EvaluateNestedNumber(args, v)) return 2;
        result.Format("%g", v * 2);
        type = kValueNumber;
        return 1;
    }
    if (name == "cell") {  // the current cell as the report module's horz and vert read it
        auto* child = dynamic_cast<CCaculateChild*>(pCalc);
        result.Format("%d,%d", child->m_nCurCol + 1, child->m_nCurRow + 1);
        type = kValueText;
        return 1;
    }
    if (name == "broken") {
        pCalc->SetErrorCode(-205);
        return 2;
    }
    return 0;
}

FormulaHostTest::FormulaHostTest() {
    vx::formula::SetFormulaHost(&host);
    vx::formula::SetReportGridReader(&reader);
    host.yearDatabase = &year;
    calc.m_varTable.Add("#z", "zw()", kValueText, "当前年度文件名");
}

FormulaHostTest::~FormulaHostTest() {
    // The body runs before the members are destroyed, so the ports never point at a dead host or
    // reader.
    vx::formula::SetFormulaHost(nullptr);
    vx::formula::SetReportGridReader(nullptr);
}

void FormulaHostTest::OpenYearFile() {
    host.yearPath = Path("2024.cwd");
    year.Create(host.yearPath);
    year.Execute("CREATE TABLE SYSTAB(NA CHAR(40),KJ CHAR(8),AN CHAR(10),PY LONG,MM LONG,JT CHAR(3),T1 CHAR(8),T13 CHAR(8))");
    year.Execute("INSERT INTO SYSTAB(NA,KJ,PY,MM,JT,T1,T13) VALUES('华东贸易公司','新准则',2024,0,'','一般','')");
}

void FormulaHostTest::AddVariable(const CString& name, const CString& expression, int type) {
    calc.m_varTable.Add(name, expression, type, "");
}

CString FormulaHostTest::Eval(const CString& formula, int* type) { return Eval(calc, formula, type); }

CString FormulaHostTest::Eval(CCaculateChild& c, const CString& formula, int* type) {
    CString result;
    int t = 0;
    if (!c.Evaluate(formula, result, t)) {
        result.Format("error %d", c.GetErrorCode());
        return result;
    }
    if (type) *type = t;
    return result;
}

}  // namespace vxtest

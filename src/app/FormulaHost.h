#pragma once
// CFormulaHost: fills the formula engine's ports from the application: the
// host (module functions through CQxWinApp::CallFunction, the open year
// file's database and path, the logged-in operator) and the report grid
// reader. The application object makes one at construction; it installs
// itself and, on destruction, uninstalls what is still its own.

#include "formula/FormulaHostPort.h"
#include "report/grid/ReportGridReader.h"

class CQxWinApp;

class CFormulaHost : public IFormulaHost {
public:
    explicit CFormulaHost(CQxWinApp* pApp);
    ~CFormulaHost() override;
    CFormulaHost(const CFormulaHost&) = delete;
    CFormulaHost& operator=(const CFormulaHost&) = delete;

    int CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                     int& type) override;
    CDaoDatabase* GetYearDatabase() override;
    CString GetYearFilePath() override;
    CString GetOperatorNumber() override;
    CString GetOperatorName() override;

private:
    CQxWinApp* m_pApp;
    CReportGridReader m_gridReader;
};

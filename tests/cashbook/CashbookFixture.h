#pragma once
// A year file of 2024 with the cashier book's tables (on the ledger's test
// file: business months, operators 101, 002 and 003, session operator "001"),
// and helpers that write accounts and journal rows directly.

#include <gtest/gtest.h>

#include <string>

#include "cashbook/CashFunctions.h"
#include "cashbook/CashbookModule.h"
#include "formula/CaculateChild.h"
#include "formula/FormulaHostPort.h"
#include "ledger/accounts/LedgerFixture.h"
#include "platform/dao/SqlText.h"

namespace cashtest {

using namespace ledgertest;

class CashbookFixture : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        CCashbookModule::UpgradeDatabase(&db);
    }
    void Account(const char* code, const char* name) {
        Exec(std::string("Insert Into XM(KNO,NA,CLAS,FZ) Values('") + code + "','" + name + "',1,'0')");
    }
    // A journal row (rn > 0) or an opening row (rn 0, mark blank).
    void Row(const char* date, const char* code, int f, double my, const char* mark, int rn = 1,
             const char* op = "001", const char* summary = "", double nu = 0) {
        CString sql;
        sql.Format("Insert Into PX(T,CER,RN,DZ,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) Values('%s','%s',%d,'','%s','%s',%d,"
                   "%.2f,%.4f,'%s','%.2s','%s','0','0')",
                   date, mark, rn, summary, code, f, my, nu, std::string(mark) == "1" ? "0" : "4", date + 4, op);
        db.Execute(sql);
    }
    void Opening(const char* code, double my) { Row("20240101", code, 1, my, "", 0, ""); }
};

// The application as the evaluator sees it: the ledger, then the cashier
// book answer the module functions (the ledger's give the default variables
// their values), the fixture's file is the open year file.
class CashFormulaHost : public IFormulaHost {
public:
    int CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                     int& type) override {
        auto* calc = dynamic_cast<CCaculateChild*>(pCalc);
        if (!calc) return 0;
        if (const int answer = CLedgerFunctions::Call(*calc, name, args, result, type)) return answer;
        return CCashFunctions::Call(*calc, name, args, result, type);
    }
    CDaoDatabase* GetYearDatabase() override { return db; }
    CString GetYearFilePath() override { return path; }
    CString GetOperatorNumber() override { return "001"; }
    CString GetOperatorName() override { return CString(); }

    CDaoDatabase* db = nullptr;
    CString path;
};

}  // namespace cashtest

#pragma once
// A year file for the ledger's tests: the system tables the ledger reads
// (SysCsTab with the business months of 2024, OPR, QxFormList), messages
// recorded, a session with operator "001" and no previous year's file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/BusinessMonths.h"
#include "core/db/DbQueries.h"
#include "formula/CaculateChild.h"
#include "formula/FormulaHostPort.h"
#include "ledger/accounts/LedgerFunctions.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/accounts/LedgerTables.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"

namespace ledgertest {

inline std::vector<CString>& Messages() {
    static std::vector<CString> texts;
    return texts;
}

inline int RecordMessage(const CString& text, UINT type) {
    Messages().push_back(text);
    return vx::DefaultMessageBoxAnswer(type);
}

class TestSession : public ILedgerSession {
public:
    CString GetOperatorNo() override { return "001"; }
    int GetYear() override { return 2024; }
    bool HasPreviousYearFile() override { return previous; }
    bool previous = false;
};

// The ledger's right codes ("0101".."0131") an operator may hold.
inline std::vector<CString> LedgerRightCodes() {
    std::vector<CString> codes;
    for (const char* item : {"01", "06", "07", "08", "09", "11", "12", "14", "15", "16", "17", "18", "19", "20", "21",
                             "22", "23", "24", "29", "30", "31"})
        codes.push_back(CString("01") + item);
    return codes;
}

// Grants (or with grant false takes away) the right of the operator.
inline void SetRight(CDaoDatabase& db, const char* op, const CString& code, bool grant = true) {
    db.Execute(CString("Delete From PWR Where OPNO='") + op + "' And PWR='" + code + "'");
    if (grant) db.Execute(CString("Insert Into PWR(OPNO,PWR) Values('") + op + "','" + code + "')");
}

// The system tables of a year file, without the ledger's: no month closed;
// the operators 001, 002 and 003 hold every right of the ledger.
inline void MakeSystemTables(CDaoDatabase& db, bool months = true) {
    db.Execute("CREATE TABLE SysTab(PY LONG,MM LONG)");
    db.Execute("Insert Into SysTab(PY,MM) Values(2024,0)");
    db.Execute("CREATE TABLE PWR(OPNO CHAR(3),PWR CHAR(4))");
    for (const char* op : {"001", "002", "003"})
        for (const CString& code : LedgerRightCodes()) SetRight(db, op, code);
    db.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
    db.Execute("CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(20),PSD CHAR(128))");
    db.Execute("CREATE TABLE QxFormList(nFlag LONG,nForm LONG,sTitle CHAR(60))");
    db.Execute("Insert Into OPR(OPNO,NA,PSD) Values('101','系统管理员','')");
    db.Execute("Insert Into OPR(OPNO,NA,PSD) Values('003','张三','')");
    db.Execute("Insert Into OPR(OPNO,NA,PSD) Values('002','李四','')");
    if (months) CBusinessMonths::Reset(&db, 2024);
}

inline long Count(CDaoDatabase& db, const std::string& sql) { return QueryLong(&db, sql.c_str()); }
inline CString Text(CDaoDatabase& db, const std::string& sql) { return QueryText(&db, sql.c_str()); }

// The application as the evaluator sees it: the ledger answers the module
// functions, the fixture's file is the open year file.
class LedgerFormulaHost : public IFormulaHost {
public:
    int CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                     int& type) override {
        ++calls;
        auto* calc = dynamic_cast<CCaculateChild*>(pCalc);
        return calc ? CLedgerFunctions::Call(*calc, name, args, result, type) : 0;
    }
    CDaoDatabase* GetYearDatabase() override { return db; }
    CString GetYearFilePath() override { return path; }
    CString GetOperatorNumber() override { return "001"; }
    CString GetOperatorName() override { return CString(); }

    CDaoDatabase* db = nullptr;
    CString path;
    int calls = 0;
};

class LedgerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Messages().clear();
        previousHandler = vx::SetMessageBoxHandler(&RecordMessage);
        previousSession = vx::ledger::SetLedgerSession(&session);
        path = dir.file("2024.zpf");
        db.Create(path.c_str());
        MakeSystemTables(db);
    }
    void TearDown() override {
        if (db.IsOpen()) db.Close();
        vx::SetMessageBoxHandler(previousHandler);
        vx::ledger::SetLedgerSession(previousSession);
    }
    // The ledger's tables of a new file.
    void MakeLedger() { CLedgerTables::UpgradeDatabase(&db); }
    void Exec(const std::string& sql) { db.Execute(sql.c_str()); }

    vxtest::TempDir dir;
    std::string path;
    CDaoDatabase db;
    TestSession session;
    vx::MessageBoxHandler previousHandler = nullptr;
    ILedgerSession* previousSession = nullptr;
};

}  // namespace ledgertest

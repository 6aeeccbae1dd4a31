/*
 * Gives each payroll test a new database file in a temporary directory and puts a recording
 * message box handler and a fixed operator session in place while it runs. SetUp makes the system
 * tables for every test; the payroll's own tables come only with MakePayroll, which has to run
 * before Employee or Value can insert rows. Messages raised meanwhile collect in one list shared
 * by the whole process, which SetUp empties, so a test sees only its own. TearDown closes the file
 * and puts back the previous handler and session.
 */
#pragma once
// A year file for the payroll's tests: the system tables the payroll reads
// and writes (SysCsTab, the layout tables, the print settings), the payroll
// tables of a new file, and every message recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/DbQueries.h"
#include "payroll/PayrollSession.h"
#include "payroll/PayrollTables.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"

namespace payrolltest {

// The static sits in an inline function, so every source file that includes this header shares one
// list.
inline std::vector<CString>& Messages() {
    static std::vector<CString> texts;
    return texts;
}

// Answers at once with the default for the box type, so the tested code goes on without a user.
inline int RecordMessage(const CString& text, UINT type) {
    Messages().push_back(text);
    return vx::DefaultMessageBoxAnswer(type);
}

// The logged-in operator "001".
class TestSession : public IPayrollSession {
public:
    CString GetOperatorNo() override { return "001"; }
};

// The system tables of a year file that the payroll touches; operator 001
// holds the payroll's set-up rights.
inline void MakeSystemTables(CDaoDatabase& db) {
    db.Execute("CREATE TABLE PWR(OPNO CHAR(3),PWR CHAR(4))");
    // One row per right, under the number TestSession returns; change both together.
    for (const char* right : {"0601", "0602", "0603", "0607"})
        db.Execute(CString("Insert Into PWR(OPNO,PWR) Values('001','") + right + "')");
    db.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
    db.Execute("CREATE TABLE QxFormList(nFlag Long,nForm Long,\t\tsFna Char(200),nOpen Long,nTopNum Long)");
    db.Execute("CREATE TABLE QxFormFormula(nFlag Long,nForm Long,\t\tnCol Long,nType Long,nFact Long,nLess "
               "Long,nMore Long,\t\tsFormula Char(200))");
    db.Execute("CREATE TABLE QxFormTopWord(nFlag Long,nForm Long,\t\tnCol1 Long,nRow1 Long,nCol2 Long,nRow2 "
               "Long,sWords Char(100))");
    db.Execute("CREATE TABLE QxFormHeadNote(nFlag Long,nForm Long,bIsTail Long,\t\tnRow Long,nColPecent "
               "Long,bIsUse Long,bIsSystem Long,sNote Char(20),sWords Char(200))");
    db.Execute("CREATE TABLE QXPAGESET(nFlag LONG,sFieldMode CHAR(20),PageWidth LONG)");
    db.Execute("CREATE TABLE QXFONT(nFlag LONG,sFieldMode CHAR(20),nOrd LONG,lfHeight LONG)");
    db.Execute("CREATE TABLE FIELDWIDTH(NFLAG LONG,SFIELDMODE CHAR(20),NFIELD LONG,NWIDTH LONG)");
}

class PayrollFixture : public ::testing::Test {
protected:
    // The handler and session go in before the file is created, so they already apply while the
    // tables are made.
    void SetUp() override {
        Messages().clear();
        previousHandler = vx::SetMessageBoxHandler(&RecordMessage);
        previousSession = vx::payroll::SetPayrollSession(&session);
        path = dir.file("2024.zpf");
        db.Create(path.c_str());
        MakeSystemTables(db);
    }
    void TearDown() override {
        // A test may have closed the file itself.
        if (db.IsOpen()) db.Close();
        vx::SetMessageBoxHandler(previousHandler);
        // The session is a member of the fixture; left in place, the pointer would outlive it.
        vx::payroll::SetPayrollSession(previousSession);
    }
    void MakePayroll() { CPayrollTables::UpgradeDatabase(&db); }
    void Exec(const std::string& sql) { db.Execute(sql.c_str()); }
    long Count(const std::string& sql) { return QueryLong(&db, sql.c_str()); }
    CString Text(const std::string& sql) { return QueryText(&db, sql.c_str()); }
    // A format, a department and an employee of a month, with values "item=value".
    void Employee(const std::string& month, const std::string& code, const std::string& dept,
                  const std::string& fmt, const std::string& name = "张三") {
        Exec("Insert Into GzMen(TT,KNO,DW,Fmt,NA,BANK) Values('" + month + "','" + code + "','" + dept + "','" +
             fmt + "','" + name + "','')");
    }
    // Adds only the GzVal row, so sums can be tested without an employee in GzMen. The number is
    // written with six decimals: 100.5 becomes 100.500000.
    void Value(const std::string& month, const std::string& code, const std::string& dept, const std::string& fmt,
               const std::string& col, double my, const std::string& sy = "") {
        Exec("Insert Into GzVal(TT,KNO,DW,FMT,COL,My,SY) Values('" + month + "','" + code + "','" + dept + "','" +
             fmt + "','" + col + "'," + std::to_string(my) + ",'" + sy + "')");
    }

    // Declared before db, so it is destroyed after it.
    vxtest::TempDir dir;
    std::string path;
    CDaoDatabase db;
    vx::MessageBoxHandler previousHandler = nullptr;
    TestSession session;
    IPayrollSession* previousSession = nullptr;
};

}  // namespace payrolltest

/*
 * Detects the layout of a year file from its tables and columns and runs the steps it still lacks,
 * each in a transaction of its own. The statements that change the file go through one helper,
 * which also counts them for the whole process and not per database. The employee code length is
 * read separately and falls back to a constant when the stored value is missing or not positive.
 */
#include "payroll/PayrollTables.h"

#include <initializer_list>
#include <vector>

#include "core/db/DbFiles.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/NumberFormat.h"
#include "payroll/PayrollSql.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"

using vx::payroll::Q;

namespace {

long g_count = 0;

void Exec(CDaoDatabase* pDatabase, const CString& sql) {
    // Counted before execution, so a statement that fails or is rolled back later still counts.
    ++g_count;
    vx::payroll::Run(pDatabase, sql);
}

void Inform(const char* text) { vx::ShowMessageBox(text, vx::kMbOk | vx::kMbIconInformation); }

void CreateTables(CDaoDatabase* pDatabase) {
    for (const char* sql : {
             "CREATE TABLE GzFmt(KNO Char(1),Na Char(40))",
             "CREATE TABLE gzCol(FMT Char(1),KNO Char(2),NA Char(20),COPY Char(1),bSTR Char(1),FLA Char(240))",
             "CREATE TABLE gzDw(KNO Char(2),NA Char(40))",
             "CREATE TABLE GzMen(TT Char(2),KNO Char(6),DW Char(2),Fmt Char(1),NA Char(20),BANK Char(30))",
             "CREATE INDEX GzMen ON GzMen(TT,KNO)",
             "CREATE INDEX GzMen1 ON GzMen(TT,DW)",
             "CREATE TABLE GzVal(TT Char(2),KNO Char(6),DW Char(2),FMT Char(1),COL Char(2),My Double,SY Char(40))",
             "CREATE INDEX GzVal ON GzVal(TT,KNO)",
             "CREATE INDEX GzVal1 ON GzVal(TT,DW)",
         })
        Exec(pDatabase, sql);
}

// The release before text items: every item becomes a number item.
void AddTextValues(CDaoDatabase* pDatabase) {
    Exec(pDatabase, "Alter Table GzVal Add Sy Char(40)");
    Exec(pDatabase, "Alter Table gzCol Add bSTR Char(1)");
    // Added columns hold Null in the existing rows, so both are filled here.
    Exec(pDatabase, "Update GzVal Set Sy=''");
    Exec(pDatabase, "Update GzCol Set bSTR='0'");
}

// The release whose codes began with the department: the department becomes
// a column of its own and the department's format the employee's.
void AddDepartmentColumns(CDaoDatabase* pDatabase) {
    Exec(pDatabase, "Alter Table GzMen Add DW Char(2)");
    Exec(pDatabase, "Alter Table GzVal Add DW Char(2)");
    Exec(pDatabase, "Alter Table GzMen Add Fmt Char(1)");
    // An employee "0203" gets DW "02". Fmt starts as empty text, which stays for employees whose
    // department has no row in gzDw.
    Exec(pDatabase, "Update GzMen Set DW=Left(KNO,2),Fmt=''");
    Exec(pDatabase, "Update GzVal Set DW=Left(KNO,2)");
    struct Link {
        CString department, format;
    };
    // The links are collected first, so the recordset on GzDw is closed before the updates run and
    // before its Fmt column is dropped.
    std::vector<Link> links;
    vx::payroll::ForEachRow(pDatabase, "Select RTrim(KNO),RTrim(FMT) From GzDw", 2,
                            [&](QX_Dbset& rs) { links.push_back({rs.m_Text[0], rs.m_Text[1]}); });
    for (const Link& l : links)
        Exec(pDatabase, "Update GzMen Set Fmt=" + Q(l.format) + " Where DW=" + Q(l.department));
    // The formats must have reached the employees by now, because this removes their source.
    Exec(pDatabase, "Alter Table GzDw Drop Column Fmt");
    Exec(pDatabase, "CREATE INDEX GzMen1 ON GzMen(TT,DW)");
    Exec(pDatabase, "CREATE INDEX GzVal1 ON GzVal(TT,DW)");
    // The stored length grows by the two department characters, for instance from "3" to "5". Str
    // puts a space before a positive number, which Trim removes.
    Exec(pDatabase, "Update SysCsTab Set CsVal=Trim(str(2+val(CsVal))) Where Cs=9120 And CsN=1");
}

template <class F>
void Step(CDaoDatabase* pDatabase, const char* message, F f) {
    if (message) Inform(message);
    CDaoTransaction transaction(pDatabase);
    f(pDatabase);
    transaction.Commit();
}

}  // namespace

void CPayrollTables::UpgradeDatabase(CDaoDatabase* pDatabase) {
    if (!TableExists(pDatabase, "GzFmt")) {
        Step(pDatabase, nullptr, CreateTables);
        return;
    }
    // The marks are tested in this order, so a file that lacks both Sy and DW takes both steps in
    // one call, text values first.
    if (!FieldExists(pDatabase, "GzVal", "Sy")) Step(pDatabase, "该年度工资数据需要升级！", AddTextValues);
    if (!FieldExists(pDatabase, "GzMen", "DW"))
        Step(pDatabase, "该年度工资数据需要升级(员工代码的一致性)！", AddDepartmentColumns);
}

int CPayrollTables::GetEmployeeCodeLength(CDaoDatabase* pDatabase) {
    CSysCsTabRecord record(pDatabase);
    CStringArray values;
    // A stored "5" gives 5, a stored "0" gives 4, and no stored value gives 2.
    if (record.GetValueList(9120, 1, values) < 1) return kDefaultCodeLength;
    const int length = TextToInt(values[0]);
    return length > 0 ? length : kInvalidCodeLength;
}

long CPayrollTables::StatementCount() { return g_count; }

#pragma once
// CGzMenRecord: one employee in one month (GzMen: TT, KNO, DW, Fmt, NA,
// BANK) with its reads and writes, the month copies and the change of the
// employee code length.
//
//  1. An employee code stands for one person throughout the year: every
//     month's rows of a code carry the same name, and a month holds a code
//     once. DW and Fmt name an existing department and format.
//  2. Insert, Modify, Delete and SetEmployeeCodeLength each run whole in one
//     transaction with their checks and cascades (PayrollSql.h): a refused
//     change of the code or the format leaves the name and the bank account
//     as they were, and a code length is changed in GzMen, GzVal and
//     SysCsTab together or not at all. Each reads the operator's right (0602,
//     for the code length 0603) first inside its transaction (PayrollSession.h);
//     CopyEmployees inserts as its caller decides, inside the caller's
//     transaction, and answers the first refusal for the caller to roll back.
//  3. Modify carries a new code to every month of the employee's rows and
//     values, a new department and format to the values of the month.
//  4. Modify and Delete act on the month's row as a list or the editor showed
//     it: one that another workstation changed or deleted since is left as it
//     is, named "员工0012..." (ListRowRefusal; Modify keeps its own text for a
//     row that is gone).

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;
class CGzMenRecord;
class CGzMenRecordArray;

class CGzMenRecord {
public:
    bool operator==(const CGzMenRecord& other) const {
        return KNO == other.KNO && DW == other.DW && Fmt == other.Fmt && NA == other.NA && BANK == other.BANK &&
               TT == other.TT;
    }
    bool operator!=(const CGzMenRecord& other) const { return !(*this == other); }
    void Clear() { *this = CGzMenRecord(); }

    // Inserts the month row (invariant 1; "无此工资表格式!", "无此部门!").
    bool Insert(CDaoDatabase* pDatabase) const;
    // Changes the employee `shown` of the record's month into this record (invariants 2 to 4).
    bool Modify(CDaoDatabase* pDatabase, const CGzMenRecord& shown) const;
    // Deletes the month's row `shown` (invariant 4); "此此职工本月已有工资数据!" while
    // the employee has values in the month.
    static bool Delete(CDaoDatabase* pDatabase, const CGzMenRecord& shown);
    // Invariant 4's refusal for this record as shown, empty while it is stored so.
    CString ShownRowRefusal(CDaoDatabase* pDatabase, const char* action = "删除") const;
    bool Load(CDaoDatabase* pDatabase, const CString& month, const CString& code);
    // Appends the month's employees (of the department and format when given) in code order; the count.
    static int LoadMonth(CDaoDatabase* pDatabase, const CString& month, const CString& department,
                         const CString& format, CGzMenRecordArray& records);
    // The same for a list of departments; the count.
    static int LoadForDepartments(CDaoDatabase* pDatabase, const CString& month, const CStringArray& departments,
                                  const CString& format, CGzMenRecordArray& records);
    // Appends the months that have employees, in order; the count.
    static int LoadMonths(CDaoDatabase* pDatabase, CStringArray& months);
    // Appends each employee of the department once, as of the latest month; the count.
    static int LoadDepartmentEmployees(CDaoDatabase* pDatabase, const CString& department,
                                       CGzMenRecordArray& records);
    // Month, department and format of the latest payroll ("05011"); empty without employees.
    static CString LatestMonthKey(CDaoDatabase* pDatabase);
    // Inserts the source month's employees into the target month of the target
    // inside the caller's transaction, each with Insert's checks; `copied` the
    // number inserted. The first refusal ends the copy and is answered naming
    // the employee ("员工%s %s不能复制：..."): the caller rolls back. Else empty.
    static CString CopyEmployees(const CString& sourceMonth, const CString& targetMonth, CDaoDatabase* pSource,
                                 CDaoDatabase* pTarget, int& copied);
    // The largest numeric code plus one, zero-padded to the width.
    static CString NextCode(CDaoDatabase* pDatabase, int width);
    static void DeleteEmployeeValues(CDaoDatabase* pDatabase, const CString& month, const CString& code,
                                     const CString& format);
    // The number of digits of the largest numeric code (0 without employees).
    static int GetMaxCodeDigits(CDaoDatabase* pDatabase);
    // Sets the code length and rewrites every code to it ("员工代码不能少于%d位！"
    // when a code's number has more digits); invariant 2.
    static bool SetEmployeeCodeLength(CDaoDatabase* pDatabase, int length);

    CString KNO;
    CString DW;
    CString Fmt;
    CString NA;
    CString BANK;
    CString TT;
};

// The records of a list, with their archive form (RecordArchive.h).
class CGzMenRecordArray : public CArray<CGzMenRecord, const CGzMenRecord&> {
    DECLARE_SERIAL(CGzMenRecordArray)
public:
    void Serialize(CArchive& ar) override;
};

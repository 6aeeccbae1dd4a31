#pragma once
// CGzValRecord: one pay value (GzVal: TT, KNO, DW, FMT, COL, My, SY) with
// the readers and the writer of the payroll documents and the copy of a
// month's values. A number value sits in My, a text value in Sy; a missing
// row reads as 0 or the empty text. Item numbers are written with two digits.

#include "payroll/GzMenRecord.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;
class CGzColRecord;
class CGzValRecord;
class CGzValRecordArray;
class CGzColRecordArray;
struct CGzSheetRows;

class CGzValRecord {
public:
    void Clear() { *this = CGzValRecord(); }

    // Appends the month's values (of the department and format when given), unordered; the count.
    static int LoadMonth(CDaoDatabase* pDatabase, const CString& month, const CString& department,
                         const CString& format, CGzValRecordArray& records);
    // The same for a list of departments; the count.
    static int LoadForDepartments(CDaoDatabase* pDatabase, const CString& month, const CStringArray& departments,
                                  const CString& format, CGzValRecordArray& records);
    // The number of the month's employees (of the department and format when given).
    static int CountEmployees(CDaoDatabase* pDatabase, const CString& month, const CString& department,
                              const CString& format);
    // Appends one record per department and item of the month and format, My the sum; the count.
    static int SumByDepartmentAndItem(CDaoDatabase* pDatabase, const CString& month, const CString& format,
                                      CGzValRecordArray& records);
    // What a pay sheet of the month, departments and format shows: their
    // employees in code order and their values (LoadForDepartments of both).
    static void LoadSheet(CDaoDatabase* pDatabase, const CString& month, const CStringArray& departments,
                          const CString& format, CGzSheetRows& rows);
    // The pay sheet's save, the one writer of entered pay values: replaces the
    // month's values of the items (two-digit numbers) of the departments and
    // the format by the records, in one transaction that checks right 0604
    // inside it. Refused before the transaction, naming what is wrong: a value
    // of no employee the page loaded (code and department), a number that is
    // not a storable figure (IsStorableFigure: NaN, +-inf, 1e15 and beyond)
    // and a text that its column cannot hold (TextStoreProblem), the last two
    // naming the employee and the item. Inside the transaction the save reads
    // the sheet's rows again (LoadSheet) and refuses, naming the department
    // and month, when the employees or the values of the saved items differ
    // from those the page loaded (`loaded`): another workstation's save or
    // month copy is never deleted unseen. The month's values of the format
    // without an employee code (an earlier release stored them from a row
    // added after the last employee; no sheet shows them) are deleted with
    // the rest. A refusal is shown after the transaction and nothing is
    // written; an engine error rolls back and reaches the caller as
    // CDaoException. True when saved; `loaded` then holds the rows now
    // stored, so the page may save again.
    static bool SaveSheet(CDaoDatabase* pDatabase, const CString& month, const CString& format,
                          const CStringArray& departments, const CStringArray& items,
                          const CGzValRecordArray& records, CGzSheetRows& loaded);
    // The refusal of the first value that cannot be stored ("员工%s %s的“%s”栏数值无效（%s），不能存盘！",
    // "员工%s %s的“%s”栏文字长于40个字节…，不能存盘！"); else empty.
    static CString CheckStorableValues(CDaoDatabase* pDatabase, const CString& month, const CString& format,
                                       const CGzValRecordArray& records);
    static constexpr int kTextWidth = 40;  // GzVal.SY
    // The items of every format and the employee's values of the year: the grid
    // holds 12 x item count texts, month by month, each month's items in order.
    static void LoadEmployeeYear(CDaoDatabase* pDatabase, const CString& code, CGzColRecordArray& items,
                                 CStringArray& grid);

    CString KNO;
    CString DW;
    int COL = 0;
    double My = 0;
    CString Sy;
};

// Copies the source month's values into the target month, per department and
// format, leaving out the values of items whose copy flag is not "1" (a value
// whose item the format no longer has is copied). Nothing in the target is
// deleted; the employees are copied first by CGzMenRecord::CopyEmployees.
void CopyMonthData(const CString& sourceMonth, const CString& targetMonth, CDaoDatabase* pSource,
                   CDaoDatabase* pTarget);

// Replaces the target month of the year file by a copy of the source month:
// the target's employees and values are deleted, then the source's employees
// and carried values are copied (CopyEmployees, CopyMonthData), all in one
// transaction, so a failure leaves the target month as it was. The caller
// names the right that allows the copy; without it nothing is written and the
// refusal is shown. With onlyIntoEmpty a target month that has employees by
// the time the transaction reads it (another workstation made them) is left
// as it is and 0 is answered. The number of employees copied; -1 when refused.
int CopyMonth(CDaoDatabase* pDatabase, const CString& sourceMonth, const CString& targetMonth, const char* right,
              bool onlyIntoEmpty = false);

// The records of a list, with their archive form (RecordArchive.h).
class CGzValRecordArray : public CArray<CGzValRecord, const CGzValRecord&> {
    DECLARE_SERIAL(CGzValRecordArray)
public:
    void Serialize(CArchive& ar) override;
};

struct CGzSheetRows {
    CGzMenRecordArray employees;
    CGzValRecordArray values;
};

#pragma once
// CGzDwRecord: one department (gzDw: KNO two digits, NA) with its reads and
// writes.
//
//  1. Insert, Modify and Delete are guarded operations (PayrollSql.h): the
//     write, the check that decides it and the cascades are one transaction;
//     the operator's right 0602 is read first inside it (PayrollSession.h).
//  2. A renumbered department takes its employees and values of every month
//     along; a department with employees in any month cannot be deleted.
//  3. Modify and Delete act on the department as a list showed it: one that
//     another workstation changed or deleted since is left as it is, named
//     "部门01..." (ListRowRefusal).

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;
class CGzDwRecord;
class CGzDwRecordArray;

class CGzDwRecord {
public:
    bool operator==(const CGzDwRecord& other) const { return KNO == other.KNO && NA == other.NA; }
    bool operator!=(const CGzDwRecord& other) const { return !(*this == other); }
    void Clear() { *this = CGzDwRecord(); }

    // "部门号重复!" when the code is taken.
    bool Insert(CDaoDatabase* pDatabase) const;
    // Writes this record over the department `shown` (invariant 3); "部门号重复,修改失败!"
    // when the new code is taken; then invariant 2.
    bool Modify(CDaoDatabase* pDatabase, const CGzDwRecord& shown) const;
    // Deletes the department `shown` (invariant 3); "此部门已有员工表!" while it has
    // employees in any month.
    static bool Delete(CDaoDatabase* pDatabase, const CGzDwRecord& shown);
    // Invariant 3's refusal for this record as shown, empty while it is stored so;
    // `action` is what would have been done ("删除", "保存", "清空").
    CString ShownRowRefusal(CDaoDatabase* pDatabase, const char* action = "删除") const;
    bool Load(CDaoDatabase* pDatabase, const CString& code);
    // Appends the departments in code order; with a format only those with
    // employees of that format in the month. The count.
    static int LoadList(CDaoDatabase* pDatabase, CGzDwRecordArray& records, const CString& format = CString(),
                        const CString& month = CString());
    // The department list's entries: code and name without a blank between; the count.
    static int ComboTexts(CDaoDatabase* pDatabase, CStringArray& texts);
    // The largest numeric code plus one, two digits.
    static CString NextCode(CDaoDatabase* pDatabase);
    // Deletes the values of the department's employees of the format in the month.
    static void DeleteMonthValues(CDaoDatabase* pDatabase, const CString& month, const CString& department,
                                  const CString& format);

    CString KNO;
    CString NA;
};

// The records of a list, with their archive form (RecordArchive.h).
class CGzDwRecordArray : public CArray<CGzDwRecord, const CGzDwRecord&> {
    DECLARE_SERIAL(CGzDwRecordArray)
public:
    void Serialize(CArchive& ar) override;
};

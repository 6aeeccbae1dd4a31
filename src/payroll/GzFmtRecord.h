#pragma once
// CGzFmtRecord: one pay format (GzFmt: KNO "1".."9", NA) with its reads and
// writes. Every payroll document keeps its stored layouts under its type and
// the format's number, so a format's renumbering or deletion carries its
// layouts of the thirteen payroll document types along.
//
//  1. Insert, Modify and Delete are guarded operations (PayrollSql.h): the
//     write, the check that decides it and the cascades are one transaction;
//     the operator's right 0601 is read first inside it (PayrollSession.h).
//  2. A renumbered format takes its items, employees, values, layouts, column
//     widths and fonts to the new number; the page settings (QXPAGESET) keep
//     the old one.
//  3. A deleted format's layouts go, and the layouts of the higher formats
//     move down by one (CFormTemplate::DeleteTemplate).
//  4. Modify and Delete act on the format as a list showed it: one that
//     another workstation changed or deleted since is left as it is, named
//     "工资格式1..." (ListRowRefusal).

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;
class CGzFmtRecord;
class CGzFmtRecordArray;

class CGzFmtRecord {
public:
    bool operator==(const CGzFmtRecord& other) const { return KNO == other.KNO && NA == other.NA; }
    bool operator!=(const CGzFmtRecord& other) const { return !(*this == other); }
    void Clear() { *this = CGzFmtRecord(); }

    // "格式号重复!" when the code is taken.
    bool Insert(CDaoDatabase* pDatabase) const;
    // Writes this record over the format `shown` (invariant 4); "格式号重复,修改失败!"
    // when the new code is taken; then invariant 2.
    bool Modify(CDaoDatabase* pDatabase, const CGzFmtRecord& shown) const;
    // Deletes the format `shown` (invariant 4); refused while it has items
    // ("此格式已定义工资项目!") or employees ("此格式已被部门的工资表采用!"); then invariant 3.
    static bool Delete(CDaoDatabase* pDatabase, const CGzFmtRecord& shown);
    // Invariant 4's refusal for this record as shown, empty while it is stored so.
    CString ShownRowRefusal(CDaoDatabase* pDatabase, const char* action = "删除") const;
    bool Load(CDaoDatabase* pDatabase, const CString& code);
    // Appends every format in code order; the count.
    static int LoadAll(CDaoDatabase* pDatabase, CGzFmtRecordArray& records);
    // The format list's entries: code, one blank, name; the count.
    static int ComboTexts(CDaoDatabase* pDatabase, CStringArray& texts);

    CString KNO;
    CString NA;
};

// The records of a list, with their archive form (RecordArchive.h).
class CGzFmtRecordArray : public CArray<CGzFmtRecord, const CGzFmtRecord&> {
    DECLARE_SERIAL(CGzFmtRecordArray)
public:
    void Serialize(CArchive& ar) override;
};

#pragma once
// CGzColRecord: one pay item of a format (gzCol: FMT, KNO "01".."96", NA,
// COPY, bSTR, FLA) with its reads and writes. An item is the column of its
// number in every payroll layout: field code = item number, + 100 while shown.
//
//  1. Insert, Modify and Delete are guarded operations (PayrollSql.h): the
//     write, the check that decides it and the cascades are one transaction;
//     the operator's right 0601 is read first inside it (PayrollSession.h).
//  2. A new item is put into every stored layout of its format that has
//     columns, shown, before the first column of a higher item number (or at
//     the end); a type without a stored layout gets it from its default.
//  3. A changed item takes its values and its layout columns (shown and
//     hidden) to the new number, with the new caption and kind; the values of
//     the other kind are cleared (My for a text item, Sy for a number item).
//  4. An item with values in any month cannot be deleted; a deleted item
//     leaves no column in the layouts of its format.
//  5. Modify and Delete act on the item as a list showed it: one that another
//     workstation changed or deleted since is left as it is, named
//     "工资项目05..." (ListRowRefusal).

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CDaoDatabase;
class CGzColRecord;
class CGzColRecordArray;

class CGzColRecord {
public:
    bool operator==(const CGzColRecord& other) const {
        return KNO == other.KNO && NA == other.NA && FMT == other.FMT && FLA == other.FLA && COPY == other.COPY &&
               bStr == other.bStr;
    }
    bool operator!=(const CGzColRecord& other) const { return !(*this == other); }
    void Clear() { *this = CGzColRecord(); }

    // "工资项目号重复!" when the number is taken in the format; then invariant 2.
    bool Insert(CDaoDatabase* pDatabase) const;
    // Writes this record over the item `shown` of the same format (invariant 5);
    // "工资项目号重复,修改失败!" when the new number is taken; then invariant 3.
    bool Modify(CDaoDatabase* pDatabase, const CGzColRecord& shown) const;
    // Deletes the item `shown` (invariant 5): "此工资项目已有工资数据!" while it has
    // values (invariant 4).
    static bool Delete(CDaoDatabase* pDatabase, const CGzColRecord& shown);
    // Invariant 5's refusal for this record as shown, empty while it is stored so.
    CString ShownRowRefusal(CDaoDatabase* pDatabase, const char* action = "删除") const;
    bool Load(CDaoDatabase* pDatabase, const CString& format, const CString& number);
    // Appends the items of the format in number order; the count.
    static int LoadForFormat(CDaoDatabase* pDatabase, const CString& format, CGzColRecordArray& records);
    // Appends one record per item number of any format, from the lowest format that has it; the count.
    static int LoadAllItems(CDaoDatabase* pDatabase, CGzColRecordArray& records);
    // Deletes the item's values of every month (this record's format).
    void DeleteValues(CDaoDatabase* pDatabase, const CString& number) const;

    // "MDBSTRING/LEFT" for a text item, "NUMBER/RIGHT" for a number item.
    static CString KindAndAlignment(int bStr);

    CString KNO;
    CString NA;
    CString FMT;
    CString FLA;
    CString COPY;
    int bStr = 0;
};

// The records of a list, with their archive form (RecordArchive.h).
class CGzColRecordArray : public CArray<CGzColRecord, const CGzColRecord&> {
    DECLARE_SERIAL(CGzColRecordArray)
public:
    void Serialize(CArchive& ar) override;
};

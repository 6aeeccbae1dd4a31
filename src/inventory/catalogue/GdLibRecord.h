#pragma once
// CGdLibRecord: one warehouse of table GDLIB (two-digit code, name, the values
// of the warehouse attributes), with the warehouse operations of the year file.
//
//  1. The attributes read are as many as the count row (5, 10) of SysCsTab
//     says (0 without it, at most ten); an insert writes all ten columns.
//  2. A code is unique: insert and rename write and count the code inside one
//     transaction and roll back when it shows twice.
//  3. A rename carries the new code into the links (ZWCH) and the stock lines
//     (P3) inside the same transaction, so no link or line stays under a code
//     that no longer exists.
//  4. A warehouse whose links name a stock account, or that has stock lines or
//     opening rows, is not deleted; otherwise it goes with its links in one
//     transaction, and the check is made inside it.
//  5. Failures answer false and show nothing; the callers word them.

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;

class CGdLibRecord {
public:
    CString KNO;
    CString NA;
    CStringArray NT;

    CGdLibRecord() = default;
    CGdLibRecord(const CGdLibRecord& other) { *this = other; }
    CGdLibRecord& operator=(const CGdLibRecord& other);
    bool operator==(const CGdLibRecord& other) const;
    bool operator!=(const CGdLibRecord& other) const { return !(*this == other); }
};

using CGdLibArray = CArray<CGdLibRecord, const CGdLibRecord&>;

namespace vx::inventory {

// The warehouse attribute count (invariant 1).
int GetWarehouseAttributeCount(CDaoDatabase* pDatabase);
bool ReadWarehouse(const CString& code, CGdLibRecord& record, CDaoDatabase* pDatabase);
// Appends every warehouse in code order; the count.
int ReadWarehouses(CGdLibArray& warehouses, CDaoDatabase* pDatabase);
// The only warehouse's code; "01" "仓库一" made and given when there is none;
// empty with several.
CString GetDefaultWarehouse(CDaoDatabase* pDatabase);
bool InsertWarehouse(const CGdLibRecord& record, CDaoDatabase* pDatabase);
bool DeleteWarehouse(const CString& code, CDaoDatabase* pDatabase);
bool UpdateWarehouse(const CGdLibRecord& oldRecord, const CGdLibRecord& newRecord, CDaoDatabase* pDatabase);
// The 0-based place of the code in code order: the number of codes up to it, less 1.
int GetWarehouseIndex(const CString& code, CDaoDatabase* pDatabase);

}  // namespace vx::inventory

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
//  5. Failures answer false and show nothing; the callers word them. Insert,
//     update, delete and paste need the warehouse right (0701), read inside
//     their transaction: without it nothing is written and the refusal is
//     kWarehouseRightMessage (InventorySessionPort.h). The default warehouse
//     that GetDefaultWarehouse makes in a file without any needs no right.
//  6. A paste reads each code from the source file and inserts it under the
//     next number; a cut deletes the source warehouse afterwards, under the
//     rules of a delete there (a refusal keeps it, the copy stays).
//  7. Update and delete act on the warehouse as a window showed it (code,
//     name and the attribute values shown): one that another workstation
//     changed or deleted since is left as it is, and the refusal names it
//     ("仓库02...", ListRowRefusal). A cut compares with what its paste read.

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
// Invariants 2 and 5; the refusal of the right goes to pRefusal when given.
bool InsertWarehouse(const CGdLibRecord& record, CDaoDatabase* pDatabase, CString* pRefusal = nullptr);

// What a deletion of a warehouse did.
enum class EWarehouseDeletion {
    kDeleted,
    kNoRight,  // invariant 5: nothing further is to be deleted
    kUsed,     // invariant 4: a stock-account link, stock lines or opening rows keep it
    kStale,    // invariant 7
};
// Deletes the warehouse `shown` (invariants 4, 5, 7); the refusal of the right
// or of a stale row goes to pRefusal when given.
EWarehouseDeletion DeleteWarehouse(const CGdLibRecord& shown, CDaoDatabase* pDatabase, CString* pRefusal = nullptr);
// Writes newRecord over the warehouse oldRecord shows (invariants 2, 3, 5, 7);
// false with pRefusal empty when the new code is taken.
bool UpdateWarehouse(const CGdLibRecord& oldRecord, const CGdLibRecord& newRecord, CDaoDatabase* pDatabase,
                     CString* pRefusal = nullptr);

// What a paste of warehouses did (invariant 6).
struct CWarehousePaste {
    CStringArray pasted;   // the new codes, in clipboard order
    CStringArray kept;     // the source codes of a cut that are in use there and stay
    CStringArray stale;    // the refusals of source warehouses of a cut changed there since they were read
    CString refusal;       // the right's refusal (invariant 5): nothing was pasted
    CString sourceRefusal; // the right's refusal in the source file: a cut deleted nothing more there
};
// Pastes the codes from the source file (the same file: copies beside the
// originals) under the numbers from `number` on, two digits each; a missing
// code or a refused insert is skipped without using its number.
CWarehousePaste PasteWarehouses(const CStringArray& codes, CDaoDatabase* pSource, bool cut, int number,
                                CDaoDatabase* pDatabase);
// The 0-based place of the code in code order: the number of codes up to it, less 1.
int GetWarehouseIndex(const CString& code, CDaoDatabase* pDatabase);

}  // namespace vx::inventory

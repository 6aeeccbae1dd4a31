#pragma once
// CChModule: what the inventory's module descriptor answers without a window:
// its rights, log operations, the columns that hold keys renumbered elsewhere,
// the data groups a new year's file can take over and their copy, and the
// check and effect of a change of the business months.
//
//  1. Rights: 23 items ending with "23"; item "31" (余额对照表) follows only
//     while the general ledger is registered.
//  2. Code references: "OPR" the operator columns of GdDir and P3; "SUBT" the
//     account columns of ZWCH and the root accounts (SysCsTab Cs=100);
//     "CERDIR_UPDATE_CER" the voucher columns (month, number, date, operator)
//     of GdDir and P3; any other kind (case counts) nothing, so deleting a
//     voucher leaves the documents' references as they are.
//  3. Table groups: warehouses, catalogue, stock ledger; the accounts too
//     while the ledger is absent (it copies them itself otherwise).
//  4. A new boundary of a business month is refused while documents are dated
//     between the old and the new date ("在修改的范围内已有会计记录，修改失败!");
//     a later year end always passes. A new start of month 1 re-dates the
//     opening rows of P3.

#include "core/util/LongArray.h"
#include "platform/base/StringArray.h"

class CCopyStatusSink;
class CDaoDatabase;

class CChModule {
public:
    static void GetRightItems(CStringArray& codes, CStringArray& names);
    static void GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                                  CStringArray& conditions);
    static void GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables);
    static void CopyTableGroup(int nGroup, CDaoDatabase* pSource, CDaoDatabase* pTarget, CCopyStatusSink* pStatus);
    // true allowed, false refused after the message (invariant 4).
    static bool CheckPeriodChange(int nMonth, const CString& newDate, const CString& oldDate,
                                  CDaoDatabase* pDatabase);
    static void ApplyPeriodChange(int nMonth, const CString& newDate, const CString& oldDate,
                                  CDaoDatabase* pDatabase);
    static void GetLogOperations(CLongArray& numbers, CStringArray& names);
};

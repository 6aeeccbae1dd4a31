#pragma once
// CReportModule: what the report module's descriptor (CBbDataType) answers
// without a window: the report tables of a year file with their upgrade, the
// module's rights, its table group for a new year and that group's copy.
//
//  1. The eight report tables bbInfo, bbInfo1 .. bbInfo7 each have an index of
//     the table's own name. A file without bbInfo1 gets them all, empty.
//  2. A file with bbInfo1 but without bbInfo7 comes from before multi-level
//     child tables: its child values move to text child numbers (the old
//     number's decimal text), every report gets its catalogue row and every
//     old child set a first-level catalogue row named "月". The user is told
//     before the work starts; the work is one transaction, so a failure leaves
//     the file as it was (child values included) and the next opening upgrades
//     it again.
//  3. The tables of the older report format (FMT1 .. FMT3, SheetTab) go; row
//     and column counts still stored positive are negated. Both are in the
//     same transaction as step 2. Every test that decides a step is made again
//     inside the transaction, so two workstations opening one file at once
//     upgrade it once.
//  4. The new year takes the report formats and the catalogue (group 0, item
//     0), never the child values nor the variables; a row already in the
//     target (by its table's key) is passed over. A page break is identified
//     by report, kind and position.

#include "core/util/LongArray.h"
#include "platform/base/StringArray.h"

class CCopyStatusSink;
class CDaoDatabase;

class CReportModule {
public:
    static constexpr int kModule = 3;

    // Creates or upgrades the report tables (invariants 1 to 3); engine
    // errors reach the caller as CDaoException.
    static void UpgradeDatabase(CDaoDatabase* pDatabase);
    // "03" 导出报表, "04" 载入报表.
    static void GetRightItems(CStringArray& codes, CStringArray& names);
    // Group 0 "报表表样", tables "bbInfo bbInfo1".
    static void GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables);
    // Invariant 4; any other group or item copies nothing.
    static void CopyTableGroup(int nGroup, int nItem, CDaoDatabase* pSource, CDaoDatabase* pTarget,
                               CCopyStatusSink* pStatus);
};

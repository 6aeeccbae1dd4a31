#pragma once
// CPayrollModule: what the payroll descriptor answers without a window: its
// rights items, its table group and the copy of that group into another year
// file (the year-end carry-forward).
//
//  1. The group copy (group 0, "工资信息") adds the formats, items and
//     departments the target lacks (rows whose key it holds stay as they
//     are), then the staff of the source's latest month into month "01"
//     with the values of the items that carry the copy flag; a source
//     without employees gives only the definitions.
//  2. The copy is one transaction of the target (a savepoint inside the
//     carry-forward's): it never commits on its own, so the target holds all
//     of the group or none of it.

#include "core/util/LongArray.h"
#include "platform/base/StringArray.h"

class CCopyStatusSink;
class CDaoDatabase;

class CPayrollModule {
public:
    // The nine rights items ("01".."09") with their names.
    static void GetRightItems(CStringArray& codes, CStringArray& names);
    // One group: 0 "工资信息", table "GzFmt".
    static void GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables);
    // Copies group 0 (kind × 100 + group); any other group is ignored (invariants 1, 2).
    static void CopyTableGroup(int nKind, int nGroup, CDaoDatabase* pSource, CDaoDatabase* pTarget,
                               CCopyStatusSink* pStatus);
};

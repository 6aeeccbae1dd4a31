#pragma once
// CLedgerModule: what the general ledger's module descriptor answers without
// a window: its rights, log operations, the columns that hold codes of other
// tables, the data groups a new year's file can take over and their copy,
// and the checks and effects of a change of the business months. The
// descriptor (ui/ZwDataType.h) forwards to it.
//
//  1. Code references: "SUBT" gives P0.KNO, PM.KNO, AST.KNO, AST.MO, AST.ZO,
//     WBT.HO; "OPR" cerdir.opp, cerdir.opn, P0.opno; any other kind (case
//     counts) nothing. Every extra condition is empty.
//  2. The accounts group is copied only into a file without accounts
//     ("目标账套已有会计科目，不能复制！"); the other groups skip rows whose
//     keys exist; rates and balances are carried forward (CarryForward.h).
//  3. A new start of a business month is refused while vouchers lie between
//     the old and the new date ("在修改的范围内已有会计记录，修改失败!"); a
//     later year end always passes. A new start of month 1 re-dates the
//     opening rows of P0 and PM in one transaction.

#include "core/util/LongArray.h"
#include "platform/base/StringArray.h"

class CCopyStatusSink;
class CDaoDatabase;

class CLedgerModule {
public:
    static void GetRightItems(CStringArray& codes, CStringArray& names);
    static void GetSharedRightItems(CStringArray& codes, CStringArray& names);
    static void GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                                  CStringArray& conditions);
    static void GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables);
    static void CopyTableGroup(int nKind, int nGroup, CDaoDatabase* pSource, CDaoDatabase* pTarget,
                               CCopyStatusSink* pStatus);
    // 1 allowed, 0 refused after the message (invariant 3).
    static int CheckPeriodChange(int nMonth, const CString& newDate, const CString& oldDate, CDaoDatabase* pDatabase);
    static void ApplyPeriodChange(int nMonth, const CString& newDate, const CString& oldDate, CDaoDatabase* pDatabase);
    static void GetSystemLogOperations(CLongArray& numbers, CStringArray& names);
    static void GetLogOperations(CLongArray& numbers, CStringArray& names);
    // Whether a book template (types 102, 105, 106, 260) prints in the narrow form.
    static bool IsNarrowBookForm(int nDocType, int nTemplate);
};

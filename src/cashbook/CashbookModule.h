#pragma once
// CCashbookModule: what the cashier book's module descriptor answers without
// a window: its tables in a year file, rights, log operations, the columns
// that hold codes of other tables, default print forms, the data groups a new
// year's file takes over and their copy, and the check and effect of a change
// of the business months. The descriptor (ui/XmDataType.h) forwards to it.
//
//  1. A year file without XM gets XM (the account table's layout), PX with
//     its indexes PX(T,RN), PX1(KNO,T), PX2(KNO,TT), and WBT and WBR unless
//     the ledger made them first.
//  2. An older PX is brought up to date by its marks: no Opno (the column
//     added and filled with the lowest operator other than "101", see
//     VoucherOperators.h), no DZ, no LY (DZ, LY, bz added as "", "0", "0",
//     XM's K0..K4 as ""); a changed PX drops the stored templates of the
//     entry documents and the book (types 120 to 122), which then rebuild
//     from their defaults. The account table is brought up to date last.
//  3. The whole upgrade is one transaction (a savepoint inside a caller's):
//     a failing statement leaves the file as it was, and the next opening
//     finds the same marks and runs the same steps. The database is reopened
//     after the commit when definitions changed, never inside a caller's
//     transaction.
//  4. Code references: "OPR" gives PX.opno, "XM" gives PX.KNO; any other kind
//     (the ledger's voucher events among them) nothing.
//  5. The accounts group is copied only into a file without cashier accounts
//     ("目标账套已有单式账项目，不能复制！"); balances and rates are carried
//     forward (CarryForward.h).
//  6. A new start of a business month is refused while journal rows (not the
//     opening rows) lie between the old and the new date, both included; a
//     new start of month 1 re-dates every opening row.

#include <vector>

#include "core/util/LongArray.h"
#include "platform/base/StringArray.h"

class CCopyStatusSink;
class CDaoDatabase;

// The default print form of one cashier document type: what differs from the
// general defaults (zero: kept).
struct CCashPrintForm {
    bool landscape = false;
    int pageRow = 0;
    int pageBottom = 0;
    int fontHeight[4] = {0, 0, 0, 0};
    std::vector<int> widths;  // empty: the general column widths
};

class CCashbookModule {
public:
    // Invariants 1 to 3.
    static void UpgradeDatabase(CDaoDatabase* pDatabase);
    static void GetRightItems(CStringArray& codes, CStringArray& names);
    static void GetSharedRightItems(CStringArray& codes, CStringArray& names);
    static void GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                                  CStringArray& conditions);
    // The print form of a document type under a template key (read as a number, 0 when it is none).
    static CCashPrintForm GetPrintForm(int nDocType, const CString& key);
    // Whether the account book (122) or the balance table (126) prints its fourteen columns.
    static bool IsWideBookForm(int nDocType, int nKey);
    static void GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables);
    static void CopyTableGroup(int nKind, int nGroup, CDaoDatabase* pSource, CDaoDatabase* pTarget,
                               CCopyStatusSink* pStatus);
    // 1 allowed, 0 refused after the message (invariant 6).
    static int CheckPeriodChange(int nMonth, const CString& newDate, const CString& oldDate, CDaoDatabase* pDatabase);
    static void ApplyPeriodChange(int nMonth, const CString& newDate, const CString& oldDate, CDaoDatabase* pDatabase);
    static void GetSystemLogOperations(CLongArray& numbers, CStringArray& names);
    static void GetLogOperations(CLongArray& numbers, CStringArray& names);
};

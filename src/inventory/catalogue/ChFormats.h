#pragma once
// The inventory's configuration rows in SysCsTab beyond the parameters: the
// 21 data-format groups (group 5: item counts; groups 10-12, 40-45, 50-55,
// 60-65: item names), the root accounts (group 100) and the month checks that
// guard the monthly cost computation (group 6: costed months).
//
//  1. GetFormatGroups always gives the 21 groups in their fixed order, each
//     with its default count, overlaid by a stored count row (5, code). A
//     stored count above the group's maximum reads as the maximum, so no
//     caller names a column the tables lack (NT10, mv5...).
//  2. Item names are taken by row order of the group, not by CsN; missing
//     rows read "未定义". A code that is no group gives no names.
//  3. Months are integers 1..12; 0 means none. The month queries read only.
//  4. The format stores (a group's count, an item's name) ask the format
//     right (0706) first inside their transaction and write nothing without
//     it; each answers its refusal, empty when written.

#include "core/db/SysCsTabRecord.h"
#include "core/util/LongArray.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;

namespace vx::inventory {

constexpr LONG kFormatCountGroup = 5;
constexpr LONG kCostedMonthGroup = 6;
constexpr LONG kRootAccountGroup = 100;
constexpr int kFormatGroupCount = 21;

// Fills the maxima and the count records of the 21 groups (invariant 1); 21.
int GetFormatGroups(CLongArray& maxima, CSysCsTabRecordArray& records, CDaoDatabase* pDatabase);
// The item count of a group (invariant 1), 0 for a code that is no group or a negative count.
int GetFormatItemCount(int code, CDaoDatabase* pDatabase);
// The item names of a group (invariant 2); the count.
int GetFormatItemNames(int code, CStringArray& names, CDaoDatabase* pDatabase);
// Invariant 4: the group's count row (CsNa the group's name) and its item rows
// become n: the first n rows stay, missing ones are added as "参数 %d" with
// their CsN. One transaction.
CString StoreFormatItemCount(LONG groupCode, const CString& groupName, int n, CDaoDatabase* pDatabase);
// Invariant 4: the item row (group code, CsN) is written again with the name.
CString StoreFormatItemName(LONG groupCode, LONG csN, const CString& name, CDaoDatabase* pDatabase);
// The four root accounts (payables, receivables, retail-price stock, price difference).
void ReadRootAccounts(CString accounts[4], CDaoDatabase* pDatabase);

int GetFirstOpenMonth(CDaoDatabase* pDatabase);
int GetLastPostedMonth(CDaoDatabase* pDatabase);
int GetLastLineVoucherMonth(CDaoDatabase* pDatabase);
int GetLastIssueDocumentMonth(CDaoDatabase* pDatabase);
int GetLastCostedMonth(CDaoDatabase* pDatabase);
// Whether the month may be costed again: not before the last costed month
// ("该月之后已有成本单！") and no sale, transfer or issue of the month or later
// with a voucher ("本月或本月以后已生成过结转成本记账凭证！").
bool CheckCostMonth(int month, CString& message, CDaoDatabase* pDatabase);

}  // namespace vx::inventory

/*
 * Checks a change of the costing settings, then rewrites three groups of SysCsTab in one
 * transaction. Every refusal comes before the first write, so an early return leaves the stored
 * settings as they were. The checks must stay ahead of the rewriting, since they read the old
 * parameters that it deletes.
 */
#include "inventory/costing/CostingMethod.h"

#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/ChParameters.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/costing/IssueCosting.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"

namespace vx::inventory {

namespace {
constexpr LONG kParameterGroup = 1;
constexpr int kPerMonth = 1;
}  // namespace

CString SaveCostingMethod(const CCostingMethod& method, CDaoDatabase* pDatabase, CostingMethodField& field) {
    field = CostingMethodField::kNone;
    CDaoTransaction transaction(pDatabase);
    CString refusal = RightRefusal(kMethodRight, kMethodRightMessage, pDatabase);
    if (!refusal.IsEmpty()) return refusal;
    CSysCsTabRecord table(pDatabase);
    const int lastPosted = GetLastPostedMonth(pDatabase);
    if (atoi(table.GetValue(kParameterGroup, 11).GetString()) == 0 && method.choices[0] == kPerMonth) {
        const int firstOpen = GetFirstOpenMonth(pDatabase);
        // An open month at or before the last posted one is a gap: open 3 with posted 5 refuses,
        // open 6 with posted 5 passes.
        if (firstOpen > 0 && lastPosted > 0 && firstOpen <= lastPosted) {
            field = CostingMethodField::kTiming;
            return FormatString("%d月的单据已作会计处理，但没有处理完,不能变逐月！", firstOpen);
        }
    }
    refusal = MethodChangeRefusal(method.choices[0], method.choices[1], pDatabase);
    if (!refusal.IsEmpty()) {
        field = CostingMethodField::kMethod;
        return refusal;
    }
    table.DeleteAll(kParameterGroup);
    CSysCsTabRecordArray rows;
    for (int i = 0; i < CChParameters::kCount; ++i) {
        // Index 10 has no place in CCostingMethod; from 11 on, i - 11 gives choices[0] to
        // choices[3], so kCount must not exceed 15.
        if (i == 10) continue;
        CSysCsTabRecord row;
        row.Set(kParameterGroup, i, CString(), FormatString("%d", i < 10 ? method.options[i] : method.choices[i - 11]));
        rows.Add(row);
    }
    table.InsertAll(rows);
    const CString operatorNo = SessionOperatorNo();
    // With lastPosted 5, months 1 to 5 gain a missing row and 6 to 12 lose theirs; a row that
    // stays keeps the operator it holds.
    for (int m = 1; m <= 12; ++m) {
        CSysCsTabRecord existing;
        const bool present = table.Select(kCostedMonthGroup, m, existing) == 1;
        if (m > lastPosted && present) {
            table.Delete(kCostedMonthGroup, m);
        } else if (m <= lastPosted && !present) {
            CSysCsTabRecord row;
            row.Set(kCostedMonthGroup, m, CString(), operatorNo);
            table.Insert(row);
        }
    }
    table.DeleteAll(kRootAccountGroup);
    for (int i = 0; i < 4; ++i) {
        // The group was just cleared, so an empty root ends up with no row.
        if (method.roots[i].IsEmpty()) continue;
        CSysCsTabRecord row;
        row.Set(kRootAccountGroup, i, CString(), method.roots[i]);
        table.Insert(row);
    }
    transaction.Commit();
    return CString();
}

}  // namespace vx::inventory

#pragma once
// The save of the inventory's costing method: the module parameters (SysCsTab
// group 1), the costed months (group 6) brought into line with the documents
// that already have vouchers, and the four root accounts (group 100).
//
//  1. One transaction, whose first read asks the method right (0708): without
//     it nothing is written ("你无修改会计核算方法的权限！").
//  2. Under the same lock it reads what decides the save: a change from per
//     transaction to monthly costing is refused while the documents of kinds
//     1..3 are processed only in part up to the last processed month, and a
//     change of method while issues were costed by another one
//     (MethodChangeRefusal); the costed months follow the last month with a
//     voucher as it stands then.
//  3. The refusal names the field it concerns; nothing is shown here.

#include "platform/base/String.h"

class CDaoDatabase;

namespace vx::inventory {

struct CCostingMethod {
    int options[10] = {};  // parameters 0..9
    int choices[4] = {};   // parameters 11..14: timing, method, quantity and price decimals
    CString roots[4];      // payables, receivables, retail-price stock, price difference; empty for none
};

enum class CostingMethodField { kNone, kTiming, kMethod };

// Invariants 1-3: the refusal (and its field), empty when saved.
CString SaveCostingMethod(const CCostingMethod& method, CDaoDatabase* pDatabase, CostingMethodField& field);

}  // namespace vx::inventory

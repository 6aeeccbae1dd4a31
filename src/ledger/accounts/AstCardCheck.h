#pragma once
// The checks a fixed-asset card passes before it is written, in the order the
// card form asks them, and what makes an account code fit for a card.
//
//  1. The first failing check decides: its message and the field to put the
//     focus on. Amounts and counts are refused only below -0.00001 (the
//     quantity below 0.9999), so that values shown rounded still pass.
//  2. A card of any method other than the workload method keeps no workload
//     unit: the check empties it.
//  3. The purchase month is six characters, the year part not below "1000"
//     and the month part "01" to "12", compared as texts.
//  4. The asset, accumulated-depreciation and expense accounts are lowest-level
//     ledger accounts: exactly one account row is the code or lies below it.
//     An empty code is none.

#include <functional>

#include "platform/base/String.h"

class CAstRecord;
class CDaoDatabase;

// The card field a failed check names.
enum class AstCardField {
    None,
    Salvage,       // zy
    RunLength,     // zt
    Life,          // uy
    Quantity,      // nu
    Price,         // mmy
    Installation,  // Amy
    Method,        // K
    Unit,          // dw
    WorkloadUnit,  // gb
    Bought,        // BT
    Asset,         // KNO
    Accumulated,   // MO
    Expense,       // ZO
};

struct AstCardFault {
    AstCardField field = AstCardField::None;
    const char* message = nullptr;  // code page 936; null when the card passed
    explicit operator bool() const { return message != nullptr; }
};

// Invariant 3.
bool IsPurchaseMonthText(const CString& BT);
// Invariant 4, against the ledger accounts of the database.
bool IsLowestLevelAccount(const CString& code, CDaoDatabase* pDatabase);
// Runs the checks over the card (invariants 1 to 3); isLowestLevel answers
// invariant 4 for a code. Once the checks before it passed, empties the
// workload unit where invariant 2 says so, also when a later check fails.
AstCardFault CheckAstCard(CAstRecord& card, const std::function<bool(const CString&)>& isLowestLevel);

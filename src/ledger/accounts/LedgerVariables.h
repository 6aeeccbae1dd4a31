#pragma once
// The general ledger's default formula variables: "#z" the open year file,
// "#n" the voucher's year and "#y" its month, for the entry templates.

class CFormulaVarTable;

namespace vx::ledger {

// Appends the ledger's defaults to the table, in that order.
void AppendDefaultVariables(CFormulaVarTable& table);

}  // namespace vx::ledger

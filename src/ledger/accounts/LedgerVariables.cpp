/*
 * Registers three default formula variables, each as a name with its expression text, value kind
 * and caption.
 */
#include "ledger/accounts/LedgerVariables.h"

#include "formula/Caculate.h"
#include "formula/FormulaVarTable.h"

namespace vx::ledger {

void AppendDefaultVariables(CFormulaVarTable& table) {
    table.Add("#z", "zw()", kValueText, "当前账务数据文件名");
    table.Add("#n", "pzt(0)", kValueNumber, "凭证年");
    table.Add("#y", "pzt(1)", kValueNumber, "凭证月");
}

}  // namespace vx::ledger

/*
 * Keeps one process-wide pointer to the defaults source, null until one is installed; nothing here
 * owns or deletes it.
 */
#include "formula/FormulaVarDefaults.h"

namespace vx::formula {

namespace {
IFormulaVarDefaults*& Source() {
    static IFormulaVarDefaults* source = nullptr;
    return source;
}
}  // namespace

void SetFormulaVarDefaults(IFormulaVarDefaults* source) { Source() = source; }
IFormulaVarDefaults* GetFormulaVarDefaults() { return Source(); }

}  // namespace vx::formula

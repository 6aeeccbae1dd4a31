/*
 * Keeps one host pointer for the whole program, null until set and never deleted here.
 */
#include "formula/FormulaHostPort.h"

namespace vx::formula {

namespace {
IFormulaHost*& Host() {
    static IFormulaHost* host = nullptr;
    return host;
}
}  // namespace

void SetFormulaHost(IFormulaHost* host) { Host() = host; }
IFormulaHost* GetFormulaHost() { return Host(); }

}  // namespace vx::formula

#pragma once
// The report module's default formula variables, which every report gets
// until it stores its own: the year file and report names, the current cell,
// row and column, the period of the child table, sums along fixed rows or
// columns. The expressions are stored exactly as written here: the words
// 参照栏号, 参照行号, 起始行号, 终止行号, 起始栏号 and 终止栏号 are
// placeholders that the user replaces.
//
//  1. Twenty-five variables, "#z" through "#jc", always.
//  2. "#dw" and "#dwa" (the unit code and name of a consolidation child table)
//     follow only when the year file has a table BmYs.

class CDaoDatabase;
class CFormulaVarTable;

namespace vx::report {

// Appends the defaults to the table; pYearDatabase is the open year file, or
// null or closed when none is open.
void AppendDefaultVariables(CFormulaVarTable& table, CDaoDatabase* pYearDatabase);

}  // namespace vx::report

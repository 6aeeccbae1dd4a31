#pragma once
// CPayrollFunctions: the payroll's formula functions, open to every formula
// of the system: gzb(departments, items[, months[, year file]]) and
// gzz(employees, items[, months[, year file]]) sum the number values (My) of
// GzVal; text values never count.
//
//  1. An answer is 0 (not a payroll name: the next module is asked), 1
//     (done: a number text, type 4, up to six decimals, no separators, the
//     empty text for zero) or -1 (failed: the evaluator holds the error).
//  2. Two to four arguments (-11, -12). A blank month list is "#y", a blank
//     file "#z"; the file is evaluated in a nested evaluator and selected
//     through the evaluator (-206 when it cannot be opened).
//  3. Departments or employees become the evaluator's code condition on DW or
//     KNo; items and months its range condition on COL and TT, two digits
//     each: no text of an argument reaches SQL any other way.
//  4. An engine error of the sum (a file without payroll tables) fails the
//     call with -204; nothing here throws.

#include "platform/base/String.h"

class CCaculateChild;

class CPayrollFunctions {
public:
    static int Call(CCaculateChild& calc, const CString& name, const CString& args, CString& result, int& type);
};

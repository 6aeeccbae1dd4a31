#pragma once
// The employee list's clipboard text, which carries employees from one month
// or year file to another: the source year file's path, the month, then the
// code, name and bank account of each employee, every text followed by "\n".
//
//  1. A text is read only whole: a path, a month and whole triples, each
//     ended by its line feed (nothing after the last), else nothing. The path is only named here; whether it may be opened is the
//     paste's decision (PayrollListSupport.h).
//  2. A pasted code is fitted to the year file's code length: cut to its
//     rightmost characters when longer, zeros on the left when shorter.

#include "payroll/GzMenRecord.h"
#include "platform/base/String.h"

namespace vx::payroll {

// The text of the employees of the month in the year file at the path.
CString EmployeeClipboardText(const CString& path, const CString& month, const CGzMenRecordArray& employees);
// Reads a text (invariant 1): true with the path, the month and the employees
// (code, name and bank account filled); false, with nothing filled, otherwise.
bool ParseEmployeeClipboard(const CString& text, CString& path, CString& month, CGzMenRecordArray& employees);
// The code fitted to the length (invariant 2); a length below 1 keeps it.
CString FitEmployeeCode(CString code, int length);

}  // namespace vx::payroll

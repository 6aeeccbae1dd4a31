#pragma once
// CPayrollTables: the payroll tables of a year file (GzFmt formats, gzCol
// items, gzDw departments, GzMen the employees of each month, GzVal the pay
// values) and the one payroll setting, the employee code length (SysCsTab
// 9120, 1). UpgradeDatabase creates the tables in a new file and brings a
// file of an older release to the current layout; it runs at every log-in
// and for every new file.
//
// The layout is recognised by tables and columns, never by a version number:
// GzFmt missing means a new file; GzVal without Sy marks the release before
// text items; GzMen without DW the release whose employee codes began with
// the department code and whose departments carried the format.
//
//  1. Each step is one transaction (CDaoTransaction, a savepoint inside a
//     caller's), the creation of a new file too; the step's mark (the column
//     it adds) goes inside it, so a step lands whole or not at all and the
//     next log-in resumes at the first mark still present. A failing
//     statement raises the engine's error after the rollback.
//  2. A second run on a current file executes nothing and shows nothing.
//  3. A step's message (information, OK only) is shown before its
//     transaction begins.
//  4. The department step carries each department's format to its
//     employees; employees of a department without one get the empty format.

#include "platform/base/String.h"

class CDaoDatabase;

class CPayrollTables {
public:
    // The code length when none is stored, and when the stored one is no positive number.
    static constexpr int kDefaultCodeLength = 2;
    static constexpr int kInvalidCodeLength = 4;

    // Creates or upgrades the payroll tables (invariants 1 to 4).
    static void UpgradeDatabase(CDaoDatabase* pDatabase);
    // The employee code length of the year file.
    static int GetEmployeeCodeLength(CDaoDatabase* pDatabase);
    // The statements the upgrades have executed since the program started.
    static long StatementCount();
};

#pragma once
// What a backup set records of the running program, and how a restore makes
// the tables of a year file: the window layer fills it from the application
// (CAppBackupSet::Facts), a test or the fuzz target with its own values; the
// restore of the open year file adds what its rebuild must hold.

#include <functional>

#include "platform/base/String.h"

class CDaoDatabase;

struct CBackupSetFacts {
    int nProductCode = 0;  // the application's product code
    int nYear = 0;         // the accounting year of the open year file
    CString strEntityName;  // SYSTAB.NA of the open year file
    CString strBacker;      // "name(number)" of the logged-in operator
    // Creates every table of a year file in a new, empty database, with the
    // rows that creation writes itself; raises the engine's CDaoException.
    std::function<void(CDaoDatabase*)> createYearTables;
    // Why a whole rebuild must not replace the bound file (a year file without
    // its administrator), or empty when it may; none: every rebuild may.
    std::function<CString(CDaoDatabase*)> refuseRebuild;
};

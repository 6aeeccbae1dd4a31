#pragma once
// The database engine check that start-up runs once.
//
// It proves that the engine works by opening (or creating) the small test
// database "DaoJet.MDB" in the program's own folder (the data folder, see
// ProgramFolders.h), and
// remembers the outcome in the registry value "DaoJet" of the key
// "Software\ZuDoro\<product code>\<edition label>" (current user).
//
// Design notes:
//  1. The engine is SQLite, built into the database layer: there are no engine
//     files to copy or register, so a failed test can never be cured by a
//     set-up.  On this platform it means the folder cannot hold a database
//     (missing rights, a read-only or full disk, a damaged test file).
//  2. Every start tests, whatever the state value says.  A failed test shows
//     one message naming the folder and the engine's own text, writes "0" and
//     ends start-up; nothing is installed, and the next start tests again.  A
//     successful test writes "1" when the value was anything else.
//  3. The test database lies in the program's folder, beside the parameter
//     database, never in a folder the program shares with others (the parent
//     of the data folder is the user's data home): engine files are never
//     shipped here, so there is no source folder to test. A program path
//     without a folder, or whose folder is missing, is neither tested nor
//     recorded.
//
// The product code and the edition label belong to the product application;
// the caller passes them.

#include "platform/base/String.h"
#include "platform/base/Types.h"

// The registry key of the state value, "Software\ZuDoro\%d\%s".
CString GetDaoEngineStateKey(int productCode, LPCTSTR editionLabel);

// The folder of the test database: the program path's folder, without
// trailing separators; empty when the path names no folder.
CString GetDaoEngineTestFolder(LPCTSTR programPath);

// TRUE when start-up may go on, FALSE when the program must end (the test
// failed; the user has been told why). The program path is GetExePath().
BOOL CheckDatabaseEngine(int productCode, LPCTSTR editionLabel);
// The same with the program path given.
BOOL CheckDatabaseEngine(int productCode, LPCTSTR editionLabel, LPCTSTR programPath);

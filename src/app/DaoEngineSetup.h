#pragma once
// The database engine check that start-up runs once.
//
// It proves that the engine works by opening (or creating) the small test
// database "DaoJet.MDB" in the parent folder of the program's folder, and
// remembers the outcome in the registry value "DaoJet" of the key
// "Software\ZuDoro\<product code>\<edition label>" (current user): "1" the
// engine works, missing: not tested yet, any other text: set the engine up at
// this start. After a failed test the value becomes "0", the user is asked to
// start the program again and start-up ends; the next start copies the engine
// files delivered in that parent folder into the system folder and the shared
// DAO folder, registers the controls among them and writes "1" without a test.
//
// On this platform the engine is SQLite inside the database layer: the test
// is a real open or create of an SQLite file through that layer. The engine
// files are looked for and copied as listed (the system folder and the common
// files folder are the program's data folder, see GetSpecialFolder); none of
// them is delivered here, so a set-up reports each one as missing, copies
// nothing and still ends with "1". Their registration loads the copied file and
// calls its registration entry (RegisterServerFile), which fails harmlessly for
// a file that is absent or not a loadable library; the results are ignored.
//
// The product code and the edition label belong to the product application;
// the caller passes them.

#include "platform/base/String.h"
#include "platform/base/Types.h"

// One engine file: whether its registration entry is called, its name and the
// folder it is copied into (kEngineSystemFolder or kEngineSharedDaoFolder).
struct DaoEngineFile {
    bool registerFile;
    const char* name;
    int target;
};
enum { kEngineSystemFolder = 0, kEngineSharedDaoFolder = 1 };

// The twelve engine files in the order they are copied and registered.
const DaoEngineFile* GetDaoEngineFiles(int& count);

// The registry key of the state value, "Software\ZuDoro\%d\%s".
CString GetDaoEngineStateKey(int productCode, LPCTSTR editionLabel);

// The folder of the engine files and the test database: the folder part of the
// program path's folder, without trailing separators; empty when the program
// folder has no parent.
CString GetDaoEngineSourceFolder(LPCTSTR programPath);

// The folder an engine file is copied into.
CString GetDaoEngineTargetFolder(int target);

// TRUE when start-up may go on, FALSE when the program must end (the test
// failed; the user has been told to start again). The program path is
// GetExePath().
BOOL CheckDatabaseEngine(int productCode, LPCTSTR editionLabel);
// The same with the program path given.
BOOL CheckDatabaseEngine(int productCode, LPCTSTR editionLabel, LPCTSTR programPath);

#pragma once
// SQL maintenance apart from its window: who may run statements, the run of
// one statement inside a transaction that is committed only when the user
// confirms it, and the SQL files.
//
//  1. Only the administrator "101" or an operator holding right "0007"
//     (SQL语言数据维护) runs statements.
//  2. The text is executed whole as one statement: the engine refuses a text
//     with a second statement after ";" (and any other bad text) whole. A
//     trial run in a transaction that is always rolled back comes first; then
//     confirm is asked with no transaction open (a question must not hold the
//     file's write lock while the user reads it), and only a true answer runs
//     the statement again in a transaction that is committed. A failing
//     statement or commit is rolled back and its engine message handed back.
//     Nothing stays pending after a run.
//  3. SQL files are code page 936 text in text mode: reading takes every byte
//     of the file, each "\r\n" read as "\n"; writing puts "\r\n" for each
//     line end ("\n" or "\r\n" in the text) and replaces the file only when
//     it was written whole. A
//     folder, or a file that cannot be opened, is neither read nor written.

#include <functional>

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CDaoDatabase;

// The right code of SQL maintenance.
inline constexpr const char* kSqlMaintenanceRight = "0007";

// Whether the operator may run statements (note 1).
bool MayRunSqlMaintenance(const CString& operatorNo, BOOL bHoldsRight);

enum class SqlRunResult {
    kCommitted,
    kRolledBack,  // executed, and confirm answered false
    kFailed,      // refused by the engine and rolled back; the message says why
};

// Runs the text as one statement (note 2).
SqlRunResult RunMaintenanceStatement(CDaoDatabase* pDatabase, const CString& sql, const std::function<bool()>& confirm,
                                     CString& engineMessage);

// Reads the file into the text (note 3); false when it cannot be read.
bool ReadSqlFile(const CString& path, CString& text);
// Writes the text into the file (note 3); false when it was not written.
bool WriteSqlFile(const CString& path, const CString& text);

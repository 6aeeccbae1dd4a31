#pragma once
// Opening, creating and reopening the program's database files with their
// password, the migration of older files to the current password, the copy of
// table rows between databases and the tests whether a table or field exists.
//
// The three stored passwords are settings: the environment variables
// VEXLOR_DB_PASSWORD (current), VEXLOR_DB_PASSWORD_OLD (older) and
// VEXLOR_DB_PASSWORD_MIGRATION (migration value), each with a built-in default.
// They are never logged or shown.
//
// CopyTableRows copies one table in one transaction (CDaoTransaction): a
// failure leaves nothing of it in the target; it reads the source forward only
// and reports through a CCopyStatusSink, which the window layer adapts to its
// status window.

#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/base/Types.h"

#include <vector>

class CDaoDatabase;

// What a table copy reports while it runs (the status window of the caller).
class CCopyStatusSink {
public:
    virtual ~CCopyStatusSink() = default;
    // Whether the status window has a parent window to keep busy.
    virtual bool HasParent() const = 0;
    // Sends the parent the timer message (both parameters 0).
    virtual void SendParentTimer() = 0;
    virtual void SetText(const CString& text) = 0;
};

CString GetCurrentPassword();
CString GetOlderPassword();
CString GetMigrationPassword();
// Empties the array and appends the current, then the older password; the count (2).
int GetPasswordCandidates(CStringArray& candidates);

// `pInUse`, when given, receives the layer's message when the file is refused because
// of the way another workstation holds it (a shared file it keeps in write-ahead-log
// mode, opened here from a network path), else stays empty.
BOOL OpenDatabase(CDaoDatabase* pDatabase, LPCTSTR lpszFileName, CString* pInUse = nullptr);
BOOL CreateDatabase(CDaoDatabase* pDatabase, LPCTSTR lpszFileName);
BOOL ChangeDatabasePassword(CDaoDatabase* pDatabase, LPCTSTR lpszOld, LPCTSTR lpszNew);
BOOL UpgradeDatabasePassword(CDaoDatabase* pDatabase);
BOOL ReopenDatabase(CDaoDatabase* pDatabase);

// Whether the engine finds the open database sound (its integrity check, or
// the quick one). A damaged file answers FALSE after the message that it is
// damaged, that the action ("备份", "恢复", "结转", "压缩", "登录") is refused,
// and how to repair it (the README's section on the sqlite3 shell); the
// message is shown once no transaction is open (AfterTransaction.h).
BOOL CheckDatabaseSound(CDaoDatabase* pDatabase, const CString& action, BOOL bQuick = FALSE);
// What the engine's check found in the open database; empty when it is sound.
CString FindDatabaseDamage(CDaoDatabase* pDatabase, BOOL bQuick = FALSE);
// The message of CheckDatabaseSound for the file and the refused action.
CString DamagedDatabaseMessage(const CString& path, const CString& action);

// The work file a restore rebuilds the database at the path in, beside it.
CString RestoreWorkFileOf(const CString& path);
// Removes the work file a killed restore left beside the database at the
// path (with its log); FALSE when one stays because a restore still uses it.
BOOL RemoveRestoreLeftover(const CString& path);

// The empty text on success, otherwise the message to show.
CString CopyTableFromFile(LPCTSTR lpszSource, LPCTSTR lpszTarget);
// Copies the rows of one table; the key column names (plain texts) follow the count.
// With keys, a source row whose key values already occur in the target is skipped.
BOOL CopyTableRows(CDaoDatabase* pSource, CDaoDatabase* pTarget, LPCTSTR lpszTable, CCopyStatusSink* pStatus,
                   int nKeys, ...);
BOOL CopyTableRowsWithKeys(CDaoDatabase* pSource, CDaoDatabase* pTarget, LPCTSTR lpszTable,
                           CCopyStatusSink* pStatus, const std::vector<CString>& keys);

BOOL TableExists(CDaoDatabase* pDatabase, LPCTSTR lpszTable);
BOOL FieldExists(CDaoDatabase* pDatabase, LPCTSTR lpszTable, LPCTSTR lpszField);
// Whether the table has an index of that name (as given at Create Index).
BOOL IndexExists(CDaoDatabase* pDatabase, LPCTSTR lpszTable, LPCTSTR lpszIndex);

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

BOOL OpenDatabase(CDaoDatabase* pDatabase, LPCTSTR lpszFileName);
BOOL CreateDatabase(CDaoDatabase* pDatabase, LPCTSTR lpszFileName);
BOOL ChangeDatabasePassword(CDaoDatabase* pDatabase, LPCTSTR lpszOld, LPCTSTR lpszNew);
BOOL UpgradeDatabasePassword(CDaoDatabase* pDatabase);
BOOL ReopenDatabase(CDaoDatabase* pDatabase);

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

#pragma once
// A database file opened through the DAO classes. An object made without a
// workspace is on the default workspace (DaoWorkspace.h), where objects opening
// the same file share one engine connection.

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTypes.h"
#include "platform/dao/DaoWorkspace.h"

#include <memory>

namespace vx::dao {
class DbConnection;
enum class FileUse;
}

class CDaoDatabase {
public:
    explicit CDaoDatabase(CDaoWorkspace* pWorkspace = nullptr);
    virtual ~CDaoDatabase();
    CDaoDatabase(const CDaoDatabase&) = delete;
    CDaoDatabase& operator=(const CDaoDatabase&) = delete;

    // Opens an existing file; the connect text may carry ";PWD=password". A file that
    // cannot be written (read-only media, a read-only file) opens read-only:
    // CanUpdate() is FALSE and every write fails with kJetReadOnly.
    virtual void Open(LPCTSTR lpszName, BOOL bExclusive = FALSE, BOOL bReadOnly = FALSE, LPCTSTR lpszConnect = "");
    // Creates a new file (an existing one is an error) and leaves it open, shared.
    virtual void Create(LPCTSTR lpszName, LPCTSTR lpszLocale = dbLangGeneral, int dwOptions = 0);
    virtual void Close();
    // Says, before Open or Create, that only this user's program opens the file
    // (settings, the parameter database): on a local disk it then runs in
    // write-ahead-log mode. Every other file is one that several workstations
    // may share, and runs with a rollback journal (DbConnection.cpp, note 4).
    void SetOwnUserFile(BOOL bOwnUser = TRUE) { m_bOwnUserFile = bOwnUser; }
    BOOL IsOwnUserFile() const { return m_bOwnUserFile; }
    BOOL IsOpen() const { return m_conn != nullptr; }

    CString GetName() const { return m_strName; }
    CString GetConnect() const { return CString(); }  // the password is never given out
    BOOL CanUpdate() const;
    BOOL CanTransact() const { return IsOpen(); }
    BOOL IsExclusive() const;

    // Runs one statement that is not a query. With dbFailOnError the statement
    // fails whole and raises; without it rows refused by a key are skipped.
    void Execute(LPCTSTR lpszSQL, int nOptions = dbFailOnError);
    long GetRecordsAffected() const { return m_lRecordsAffected; }

    // Changes the password of the open file; raises when the old one is wrong.
    void NewPassword(LPCTSTR lpszOld, LPCTSTR lpszNew);

    short GetTableDefCount();
    void GetTableDefInfo(int nIndex, CDaoTableDefInfo& info, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO);
    void DeleteTableDef(LPCTSTR lpszName);

    // The engine's check of the whole file: the empty text when it is sound,
    // else what the engine found (its own words). The quick check leaves out the
    // comparison of each index with its table. A damaged file may also raise.
    CString CheckIntegrity(BOOL bQuick = FALSE);

    // Seconds to wait for another workstation's lock before failing.
    void SetQueryTimeout(short nSeconds);
    short GetQueryTimeout() const { return m_nQueryTimeout; }

    CDaoWorkspace* m_pWorkspace;

    // The engine binding under this object (null when closed).
    vx::dao::DbConnection* Connection() const { return m_conn.get(); }
    vx::dao::DbConnection& RequireConnection() const;

private:
    friend class CDaoWorkspace;
    vx::dao::FileUse Use() const;
    std::shared_ptr<vx::dao::DbConnection> m_conn;
    CString m_strName;
    long m_lRecordsAffected = 0;
    short m_nQueryTimeout = 5;
    BOOL m_bOwnUserFile = FALSE;
};

// Deletes a database file through the layer: refused (false) while any database
// object of any process has it open. Its journal files go with it.
bool DaoDeleteDatabaseFile(LPCTSTR lpszName);
// Moves a database file to `target` (which must not exist), refused (false) while
// it is open anywhere. The target holds every row committed to the source, also
// those still in its write-ahead log (a copy through the engine, then the source
// and its log are deleted); a file the engine cannot read moves by name with its log.
bool DaoMoveDatabaseFile(LPCTSTR lpszSource, LPCTSTR lpszTarget);
// Copies `source` over `target`, refused (false) while either is open anywhere.
// The copy holds every row committed to the source, also those still in its
// write-ahead log; a target's own log goes with the target it replaces.
bool DaoReplaceDatabaseFile(LPCTSTR lpszSource, LPCTSTR lpszTarget);
// Copies a database file, which may be open here or anywhere else, to `target`
// with every committed row (also one left by a process that died): the way
// every copy of a database file is made (a backup copy, a safety copy before a
// restore). The copy is written beside the target and renamed over it; a target
// that is open anywhere is refused (false), and a failure leaves it as it was.
bool DaoCopyDatabaseFile(LPCTSTR lpszSource, LPCTSTR lpszTarget);
// True while some database object of any process has the file open.
bool DaoIsDatabaseInUse(LPCTSTR lpszName);

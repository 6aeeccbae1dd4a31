/*
 * Joins database objects to engine connections and carries transactions across them. Open takes
 * over the connection another object of the workspace holds on the same file, so a connection is
 * shared and goes with its last owner. The workspace keeps a list of open objects and one depth
 * count: its transaction calls reach each distinct connection on that list, and Join brings a
 * connection opened later up to the same depth. Names and statements are turned from code page 936
 * into UTF-8 before the engine gets them. The functions at the end copy, move and delete whole
 * files under file locks.
 */
#include "platform/dao/DaoDatabase.h"

#include "platform/base/FileSystem.h"

#include "platform/base/CodePage.h"
#include "platform/dao/DbConnection.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file name for the system. As in the program's stored paths, "\" is a
// folder separator and "." and ".." folders are resolved by name, so that
// "/d/2024.zpf\..\2023.zpf" (a year file beside another) names /d/2023.zpf.
// The conversion to UTF-8 comes first: there a "\" byte is always the
// character, never the trail byte of a double-byte character.
std::string Utf8(LPCTSTR gbk) {
    std::string_view s(gbk ? gbk : "");
    std::string path;
    bool plain = true;
    // An ASCII name is already its own UTF-8; the first byte above 0x7F has the whole name
    // converted, once.
    for (unsigned char c : s) {
        if (c >= 0x80) {
            path = vx::GbkToUtf8(s);
            plain = false;
            break;
        }
    }
    if (plain) path.assign(s);
    // Without a "\" or a "/." there is nothing to resolve, and the name goes back exactly as
    // given.
    if (path.find('\\') == std::string::npos && path.find("/.") == std::string::npos) return path;
    for (char& c : path)
        if (c == '\\') c = '/';
    // This works on the text alone and never asks the disk, where going up from a plain file with
    // ".." would fail.
    return std::filesystem::path(path).lexically_normal().string();
}

// A statement: a text with bytes that are no character is refused, not stored with "?".
std::string StatementUtf8(LPCTSTR gbk) {
    std::string_view s(gbk ? gbk : "");
    for (unsigned char c : s)
        if (c >= 0x80) return vx::dao::StatementToUtf8(s);
    return std::string(s);
}

// The value of ";PWD=..." in a connect text (the key in any case); none when absent.
bool PasswordOf(const std::string& connect, std::string& password) {
    // Walks the parts between semicolons: ";PWD=abc" gives an empty part, then "PWD=abc", and so
    // "abc". A semicolon ends the password. ";PWD=" returns true with an empty password, which
    // callers keep apart from none given.
    size_t i = 0;
    while (i <= connect.size()) {
        size_t end = connect.find(';', i);
        if (end == std::string::npos) end = connect.size();
        std::string part = connect.substr(i, end - i);
        if (part.size() >= 4) {
            std::string key = part.substr(0, 4);
            for (char& c : key)
                if (c >= 'a' && c <= 'z') c -= 32;
            if (key == "PWD=") {
                password = part.substr(4);
                return true;
            }
        }
        i = end + 1;
    }
    return false;
}

}  // namespace

CDaoDatabase::CDaoDatabase(CDaoWorkspace* pWorkspace)
    : m_pWorkspace(pWorkspace ? pWorkspace : &CDaoWorkspace::Default()) {
    // From the first database object on, plain file copies, moves and deletions of
    // database files go through the engine.
    static const bool installed = [] {
        // The initializer of a static local runs once per process, even when several threads make
        // their first object together.
        vx::DatabaseFileOperations operations;
        operations.copy = &DaoCopyDatabaseFile;
        operations.move = &DaoMoveDatabaseFile;
        operations.remove = [](const char* path) { return DaoDeleteDatabaseFile(path); };
        vx::SetDatabaseFileOperations(operations);
        return true;
    }();
    (void)installed;
}

// In a destructor the call reaches this class's own Close, not an override in a derived class,
// whose part is already gone.
CDaoDatabase::~CDaoDatabase() { Close(); }

vx::dao::DbConnection& CDaoDatabase::RequireConnection() const {
    if (!m_conn) vx::dao::ThrowDaoError(kJetObjectInvalid);
    return *m_conn;
}

// An object already open is closed first, so a wrong password or a failed engine open leaves it
// closed, not back on its former file.
void CDaoDatabase::Open(LPCTSTR lpszName, BOOL bExclusive, BOOL bReadOnly, LPCTSTR lpszConnect) {
    if (m_conn) Close();
    std::string password;
    bool given = PasswordOf(lpszConnect ? lpszConnect : "", password);
    const std::string path = Utf8(lpszName);
    // Another object of this workspace on the same file shares its connection.
    struct stat st {};
    // The file is compared by device and inode, so two spellings of a name, or a link, still find
    // the same connection. A file that does not exist skips the search, and an exclusive open
    // never shares.
    if (!bExclusive && ::stat(path.c_str(), &st) == 0) {
        for (CDaoDatabase* other : m_pWorkspace->m_databases) {
            const auto& c = other->m_conn;
            // The connection must also match in read-only state and in file use, since both belong
            // to the connection and not to the object.
            if (!c || c->IsExclusive() || c->IsReadOnly() != (bReadOnly != FALSE) || c->Use() != Use() ||
                !c->SameFile(st.st_dev, st.st_ino))
                continue;
            // Checked before the connection is taken, so sharing does not get round the password.
            // A null pointer stands for no password given, as distinct from an empty one.
            c->CheckPassword(given ? &password : nullptr);
            m_conn = c;
            break;
        }
    }
    if (!m_conn) {
        // The timeout is kept in seconds and passed in milliseconds: the default 5 becomes 5000.
        m_conn = vx::dao::DbConnection::Open(path, bExclusive != FALSE, bReadOnly != FALSE, given ? &password : nullptr,
                                             m_nQueryTimeout * 1000, Use());
        // Needed for a new connection only; a shared one has been on the workspace's list through
        // its owner and has followed its transactions.
        m_pWorkspace->Join(*m_conn);
    }
    m_strName = lpszName;
    m_pWorkspace->Attach(this);
}

void CDaoDatabase::Create(LPCTSTR lpszName, LPCTSTR lpszLocale, int) {
    if (m_conn) Close();
    m_conn = vx::dao::DbConnection::Create(Utf8(lpszName), lpszLocale ? lpszLocale : "", m_nQueryTimeout * 1000, Use());
    m_pWorkspace->Join(*m_conn);
    m_strName = lpszName;
    m_pWorkspace->Attach(this);
}

void CDaoDatabase::Close() {
    if (!m_conn) return;
    // Taken off the list first, so the workspace's transaction calls no longer reach this object.
    // If another object shares the connection, it stays open with its transaction, and only this
    // reference goes.
    m_pWorkspace->Detach(this);
    // An open transaction is rolled back, as the engine does when a database closes.
    m_conn.reset();
    m_strName.Empty();
}

vx::dao::FileUse CDaoDatabase::Use() const {
    return m_bOwnUserFile ? vx::dao::FileUse::OwnUser : vx::dao::FileUse::Shared;
}

BOOL CDaoDatabase::CanUpdate() const { return m_conn && !m_conn->IsReadOnly(); }

BOOL CDaoDatabase::IsExclusive() const { return m_conn && m_conn->IsExclusive(); }

void CDaoDatabase::SetQueryTimeout(short nSeconds) {
    m_nQueryTimeout = nSeconds;
    if (m_conn) m_conn->SetBusyTimeout(nSeconds * 1000);
}

void CDaoDatabase::Execute(LPCTSTR lpszSQL, int nOptions) {
    vx::dao::DbConnection& c = RequireConnection();
    c.SetBusyTimeout(m_nQueryTimeout * 1000);  // a connection shared with another object keeps each one's wait
    // Cleared before the statement is converted and run, so after a raise the count reads 0 and
    // not that of the statement before.
    m_lRecordsAffected = 0;
    m_lRecordsAffected = static_cast<long>(c.Execute(StatementUtf8(lpszSQL), (nOptions & dbFailOnError) != 0));
}

void CDaoDatabase::NewPassword(LPCTSTR lpszOld, LPCTSTR lpszNew) {
    vx::dao::DbConnection& c = RequireConnection();
    if (!c.ChangePassword(lpszOld ? lpszOld : "", lpszNew ? lpszNew : ""))
        vx::dao::ThrowDaoError(kJetBadPassword);
}

CString CDaoDatabase::CheckIntegrity(BOOL bQuick) {
    const std::string found = RequireConnection().CheckIntegrity(bQuick != FALSE);
    return found.empty() ? CString() : CString(vx::Utf8ToGbk(found).c_str());
}

short CDaoDatabase::GetTableDefCount() { return static_cast<short>(RequireConnection().Tables().size()); }

void CDaoDatabase::GetTableDefInfo(int nIndex, CDaoTableDefInfo& info, DWORD) {
    // The list is read afresh on each call, so an index is good only as long as the set of tables
    // stays the same.
    auto tables = RequireConnection().Tables();
    if (nIndex < 0 || nIndex >= static_cast<int>(tables.size()))
        vx::dao::ThrowDaoError(kJetItemNotFound);
    const auto& t = tables[nIndex];
    info.m_strName = vx::Utf8ToGbk(t.name).c_str();
    info.m_bUpdatable = !t.system;
    info.m_lAttributes = t.system ? dbSystemObject : 0;
}

void CDaoDatabase::DeleteTableDef(LPCTSTR lpszName) {
    // The brackets let the name hold blanks or be a reserved word.
    std::string sql = std::string("Drop Table [") + (lpszName ? lpszName : "") + "]";
    Execute(sql.c_str(), dbFailOnError);
}

// ---------------------------------------------------------------- workspace

CDaoWorkspace& CDaoWorkspace::Default() {
    static CDaoWorkspace* workspace = new CDaoWorkspace;  // never destroyed: databases may outlive statics
    return *workspace;
}

void CDaoWorkspace::Attach(CDaoDatabase* db) {
    for (CDaoDatabase* d : m_databases)
        if (d == db) return;
    m_databases.push_back(db);
}

// With the workspace two levels deep and a new connection at 0, this calls BeginTrans twice, so
// later commits and rollbacks find a level to close on it.
void CDaoWorkspace::Join(vx::dao::DbConnection& conn) {
    // Counted only, as BeginTrans does: the levels open at the connection's first statement.
    while (conn.TransactionDepth() < m_depth) conn.BeginTrans();
}

void CDaoWorkspace::Detach(CDaoDatabase* db) {
    for (size_t i = 0; i < m_databases.size(); ++i)
        if (m_databases[i] == db) {
            m_databases.erase(m_databases.begin() + static_cast<long>(i));
            return;
        }
}

// Each connection is listed once, however many objects share it; otherwise a single BeginTrans
// would deepen a shared connection twice.
std::vector<vx::dao::DbConnection*> CDaoWorkspace::Connections() const {
    std::vector<vx::dao::DbConnection*> out;
    for (CDaoDatabase* d : m_databases) {
        vx::dao::DbConnection* c = d->Connection();
        if (!c) continue;
        bool seen = false;
        for (vx::dao::DbConnection* o : out) seen = seen || o == c;
        if (!seen) out.push_back(c);
    }
    return out;
}

void CDaoWorkspace::BeginTrans() {
    for (vx::dao::DbConnection* c : Connections()) c->BeginTrans();  // counts only: no engine work, no failure
    ++m_depth;
}

void CDaoWorkspace::CommitTrans() {
    if (m_depth == 0)
        vx::dao::ThrowDaoError(kJetNoTransaction);
    // A commit that raises leaves m_depth unchanged and the pending actions queued, so the
    // workspace still counts as inside the transaction and Rollback can be called.
    for (vx::dao::DbConnection* c : Connections())
        if (c->TransactionDepth() > 0) c->CommitTrans();
    --m_depth;
    // Closing an inner level runs nothing: with depth 2 the actions wait for the second commit.
    if (m_depth == 0) RunPendingActions();
}

// Outside a transaction the action runs at once. Inside one it waits for the outermost level to
// end, and it then runs after a rollback just as after a commit.
void CDaoWorkspace::RunAfterTransaction(std::function<void()> action) {
    if (m_depth == 0) {
        action();
        return;
    }
    m_after.push_back(std::move(action));
}

void CDaoWorkspace::RunPendingActions() {
    // The queue is emptied before the first action runs, so an action may open a transaction and
    // queue others without disturbing this loop. If one raises, those after it are dropped.
    std::vector<std::function<void()>> actions;
    actions.swap(m_after);
    for (auto& action : actions) action();
}

bool CDaoWorkspace::IsAnyWriteLockHeld() { return vx::dao::DbConnection::AnyWriteTransactionOpen(); }

void CDaoWorkspace::Rollback() {
    if (m_depth == 0)
        vx::dao::ThrowDaoError(kJetNoTransaction);
    // Lowered before the engine is called, unlike in CommitTrans, so the workspace leaves this
    // level even when a connection fails to roll back.
    --m_depth;
    // The first error is held back until every connection has had its rollback and the pending
    // actions have run; later errors are not reported.
    std::optional<CDaoException> first;
    for (vx::dao::DbConnection* c : Connections()) {
        if (c->TransactionDepth() == 0) continue;
        try {
            c->Rollback();
        } catch (CDaoException& e) {
            if (!first) first = e;
        }
    }
    if (m_depth == 0) RunPendingActions();
    if (first) throw *first;
}

void CDaoWorkspace::CompactDatabase(LPCTSTR lpszSrcName, LPCTSTR lpszDestName, LPCTSTR, int, LPCTSTR lpszPassword) {
    std::string dest = Utf8(lpszDestName);
    struct stat st {};
    if (::stat(dest.c_str(), &st) == 0) vx::dao::ThrowDaoError(kJetDatabaseExists);
    std::string password;
    // The password may come as connect text or bare: ";PWD=abc" and "abc" both give "abc". A null
    // or empty text means none.
    bool given = lpszPassword && PasswordOf(lpszPassword, password);
    if (lpszPassword && !given) {
        password = lpszPassword;
        given = *lpszPassword != 0;
    }
    // Opened exclusively, so no other user can change the source while it is copied.
    auto src = vx::dao::DbConnection::Open(Utf8(lpszSrcName), true, false, given ? &password : nullptr, 5000);
    vx::dao::FileLock destLock;
    if (!destLock.Acquire(dest, true)) vx::dao::ThrowDaoError(kJetFileInUse, dest);
    try {
        // The destination did not exist before, so whatever a failed copy leaves there is its own
        // partial file and can be deleted.
        src->CopyCompacted(dest);
    } catch (...) {
        ::unlink(dest.c_str());
        throw;
    }
}

// ---------------------------------------------------------------- files

bool DaoIsDatabaseInUse(LPCTSTR lpszName) { return vx::dao::FileLock::IsFileInUse(Utf8(lpszName)); }

bool DaoDeleteDatabaseFile(LPCTSTR lpszName) {
    std::string path = Utf8(lpszName);
    vx::dao::FileLock lock;
    if (!lock.Acquire(path, true)) return false;
    // The result speaks for the database file alone; side files that are not there are no failure.
    bool ok = ::unlink(path.c_str()) == 0;
    for (const char* side : vx::kDatabaseSideFiles) ::unlink((path + side).c_str());
    return ok;
}

bool DaoMoveDatabaseFile(LPCTSTR lpszSource, LPCTSTR lpszTarget) {
    std::string source = Utf8(lpszSource), target = Utf8(lpszTarget);
    if (source.empty() || target.empty()) return false;
    struct stat st {};
    // lstat does not follow links, so even a symbolic link that points nowhere counts as an
    // existing target.
    if (::lstat(target.c_str(), &st) == 0) return false;
    vx::dao::FileLock sourceLock, targetLock;
    if (!sourceLock.Acquire(source, true) || !targetLock.Acquire(target, true)) return false;
    bool copied = true;
    try {
        vx::dao::DbConnection::CopyDatabaseFile(source, target);
    } catch (CDaoException&) {
        copied = false;
    }
    // The source and its side files go only once the copy is complete; until then the source is
    // the one full copy.
    if (copied) {
        ::unlink(source.c_str());
        for (const char* side : vx::kDatabaseSideFiles) ::unlink((source + side).c_str());
        return true;
    }
    // A file the engine cannot read (a damaged one being moved aside) moves by name with
    // its log, so that whatever the log holds stays with it.
    return vx::MoveDatabaseFileByName(source, target);
}

bool DaoReplaceDatabaseFile(LPCTSTR lpszSource, LPCTSTR lpszTarget) {
    std::string source = Utf8(lpszSource), target = Utf8(lpszTarget);
    vx::dao::FileLock sourceLock, targetLock;
    // Both files must be closed everywhere, which is stricter than DaoCopyDatabaseFile, where the
    // source may be in use.
    if (!sourceLock.Acquire(source, true) || !targetLock.Acquire(target, true)) return false;
    try {
        vx::dao::DbConnection::CopyDatabaseFile(source, target);
    } catch (CDaoException&) {
        return false;
    }
    return true;
}

bool DaoCopyDatabaseFile(LPCTSTR lpszSource, LPCTSTR lpszTarget) {
    std::string source = Utf8(lpszSource), target = Utf8(lpszTarget);
    if (source.empty() || target.empty()) return false;
    struct stat s1 {}, s2 {};
    // The same device and inode mean one file under two names. A target that does not exist fails
    // its stat and passes this test.
    if (::stat(source.c_str(), &s1) == 0 && ::stat(target.c_str(), &s2) == 0 && s1.st_dev == s2.st_dev &&
        s1.st_ino == s2.st_ino)
        return false;  // a file over itself
    // Only the target is locked: locking the source would refuse the backup of a database in use.
    vx::dao::FileLock targetLock;
    if (!targetLock.Acquire(target, true)) return false;
    try {
        vx::dao::DbConnection::CopyDatabaseFile(source, target);
    } catch (CDaoException&) {
        return false;
    }
    return true;
}

// The SQLite binding of the database layer.
//
// Design notes. These are the rules the connection keeps; a change here keeps
// them all or changes the note.
//
//  1. One file, one lock. A connection holds "<file>.lck" (FileLock.h) shared,
//     or exclusive for an exclusive open, for as long as it lives; that lock,
//     not the engine's, tells other objects and processes that the file is in
//     use. A file whose lock file cannot be made (a read-only folder) opens
//     only read-only, without the lock.
//
//  2. Only databases open. Before anything touches a file it must be a
//     database: an empty file, or one that does not begin with the engine's
//     header, fails with "Unrecognized database format" (3343) and is left as
//     it was (no journal, no log, no change of mode). Damage found later is
//     3049.
//
//  3. Read-only is known at the open. A file that cannot be written, or whose
//     folder cannot, opens read-only even when a writable open was asked for;
//     a write then fails at once with 3027. A read-only file in write-ahead-log
//     mode whose index cannot be made beside it is read as an immutable file.
//
//  4. Journal. Who opens a file decides its journal (FileUse, DbConnection.h),
//     and a file says nothing of it by itself: the rule must hold before the
//     first open on any workstation, whatever its path looks like there.
//     A shared file (a year file, the operation log, every database file in
//     the data folders the log-in offers; the default, since guessing wrong
//     the other way loses books) runs with a rollback journal and full sync
//     wherever it is opened, local or not. Write-ahead-log mode is stored in
//     the file, and its index (-shm) is shared memory that works only among
//     processes of one machine: a firm that shares the year files from one
//     workstation's own disk opens them locally there and over the network
//     elsewhere, and one WAL open on the local side would put the network
//     side into WAL too, each machine with its own view of the index
//     (missed rows, overwritten pages, and no message). So the local side
//     must never choose WAL for such a file, and the network side cannot:
//     only the file's use, declared by the opener, can decide. A file only
//     one user's program opens (settings, the parameter database) runs in
//     WAL mode on a local disk (readers never wait for a writer), in rollback
//     mode on a network file system.
//     A shared file still in WAL mode (an earlier build's) is switched at an
//     open that finds no other connection: the open takes the file's lock
//     (FileLock.h) exclusively for an instant, and the engine applies the
//     log to the file (checkpoint) before it leaves WAL, so nothing is lost.
//     While another connection holds it in WAL, an open from a network path
//     is refused (ThrowSharedFileInLogMode: the workstation holding it must
//     close it once); a local open goes on in WAL beside it and leaves the
//     switch to the next lone open. A shared open that finds the file in WAL
//     waits for its lock as long as for a writer's (a lone open may be
//     switching it meanwhile).
//     In rollback mode a query reads all its rows at once (see 6), so that no
//     reader holds a lock while the program waits for the user.
//
//  5. Passwords. The file's password is kept as a salted Argon2id hash in the
//     layer's own table MSysVxMeta and checked at every open. The hash's cost
//     comes from the file, so a stored cost above the layer's own is refused
//     before any hashing (a hostile file cannot make an open take seconds and
//     memory). Statements can neither change nor drop MSys tables (the
//     translator refuses them); only the password routines write them. The
//     file itself is not encrypted: the password keeps the program's own
//     opens honest, not the bytes of the file.
//
//  6. Dynasets. A query is a DbCursor whose rows are fixed at the open. Before
//     this connection writes, opens a transaction level, changes its schema or
//     copies itself, every running cursor reads the rest of its rows and lets
//     its statement go (DrainCursors). So no write of this connection ever
//     meets a read snapshot of its own: a write after another process
//     committed cannot fail with a stale snapshot, and a loop that changes
//     the table it reads visits each original row once. Inside a write
//     transaction whose levels are all open, every running cursor was opened
//     in it and reads the write's own snapshot: a write there drains only the
//     cursors that read a table it writes (DbCursor.h, note 2), so a loop over
//     one table that writes another keeps only its current rows in memory. A
//     write outside any transaction does the same while the engine lets it
//     take the write lock with the cursors' snapshot held; when it refuses
//     (the snapshot is stale, or another writer holds the lock: the engine
//     does not wait then) every cursor is drained and the write run again.
//     The rows a drain keeps beyond a few megabytes lie in a temporary file
//     of the cursor's own (DbCursor.h, note 6).
//
//  7. Locks and waits. A write that meets another writer's lock waits up to
//     the busy timeout (the database's query timeout), then fails with 3260
//     and says so in Chinese (as every error of the layer, DaoException.h).
//     A stale snapshot is not a lock: in autocommit it is retried at once
//     (nothing of this connection pins the snapshot once its cursors are
//     drained, note 6); were it ever to reach the caller it is 3197, a write
//     conflict, never 3260.
//
//  8. Transactions begin lazily. BeginTrans only counts a level; the first
//     statement inside it opens the levels (BEGIN IMMEDIATE, then savepoints).
//     A workspace transaction thus takes the write lock only of the files it
//     really uses, and a file that the transaction never touched is never
//     locked by it. Commit and rollback of a level the engine never opened
//     are counted off and cost nothing. A rollback first drains the cursors
//     (note 6), since the engine would abort their statements.
//
//  9. Prepared statements live with their translation. A translation kept by
//     the cache has a serial number; its prepared statement is kept idle
//     under that number and taken again by the next statement of the same
//     shape, so a query opened ten thousand times is prepared once. The
//     column names its cursors share stay with it (DbCursor.h, note 5). Idle
//     statements, with their names, are finalized whenever the schema may
//     have changed.
//
// 10. Every copy carries every committed row. A file leaves the program only
//     through the engine: CopyDatabaseFile (the backup interface, reading
//     through the write-ahead log, also one left by a killed process),
//     CopyCompacted (VACUUM INTO) and the replacement of a file
//     (DaoReplaceDatabaseFile), all written beside the target and renamed
//     over it. A plain byte copy of an open file would miss the log.
//
// 11. The schema is checked when it matters. Translations and idle statements
//     hold for the schema version the connection knows. Outside its own write
//     transaction a query of a cached shape whose statement waits idle does
//     not read the version (a second read transaction per open): its first
//     step does, since the engine prepares a statement again when the file's
//     schema differs from the one it was prepared for. If it did (or could
//     not), everything schema-bound is forgotten and the query translated,
//     prepared and opened afresh after a check. Anything that must prepare
//     reads the version first; a write, a transaction and CDaoTableDef too.
//
// 12. A local file is read through a memory map (up to 2 GiB), so that a
//     query whose rows lie all over the file (an account's lines of a whole
//     year) reads the pages where the system keeps them instead of copying
//     each into the connection's cache again at every query. Files on a
//     network file system are read as before: a map cannot follow another
//     machine's writes.
//
// 13. A write lock held is known. The process counts the connections whose
//     engine holds a write transaction (BEGIN IMMEDIATE up to its commit or
//     rollback), and tells the base layer's prompt guard (PromptGuard.h):
//     no prompt may wait for the user while the count is above 0.
//
// 14. Change stamps. A stamp joins the connection's serial (one per open in
//     the process), the engine's data version (which moves when another
//     connection or process commits), the count of rows this connection has
//     changed (rolled back or not) and the schema version. Whoever keeps
//     figures read from the file keeps them only while the stamp is equal:
//     every write that can alter a row moves one of its parts. A rollback
//     moves none, so figures read while this connection's transaction is
//     open (the stamp says so) are never kept. Outside a transaction every
//     statement takes the file's read lock and looks at its header, so the
//     data and schema versions are read inside one read transaction of their
//     own: the lock is taken once for a stamp (one is read for every question
//     a kept figure answers). Questions asked together (a document's lines
//     priced in one go) may take one stamp for all: OwnChangeStamp keeps it
//     while this connection changes no row nor schema and opens no
//     transaction, which it can tell without the lock; another connection's
//     commit is then seen at the next stamp read from the file. WritesOf
//     counts this connection's writes by table (the tables the engine names
//     when it prepares the write, triggers' included), so that figures read
//     from some tables stay trusted across its writes of others.
//     SeenFileVersion asks the engine's pager for the file's version as the
//     connection's last read found it (every commit moves it, this
//     connection's own included; its uncommitted writes do not, WritesOf
//     counts those): a figure checked by one statement is known to hold at
//     the next one that finds the same version, at no cost beyond the
//     statement's own read.
//
// 15. Bound writes. A write run row by row (a report's cells, a document's
//     lines) is translated once: its literals mark the places of the values
//     (TranslateBoundWrite), and each run binds the row's values there, fitted
//     to their columns as literals are (note 6 of JetTranslator.cpp), so the
//     rows stored are those the same statement with the values written as
//     literals stores. The connection keeps the translation by the
//     statement's text, its prepared statement idle under a serial of its own
//     (note 9); both go with the schema (ForgetSchema), and the caller's
//     DbBoundWrite finds them again by the generation it saw. A bound write
//     is a write as any other: it fails whole on any error, opens the
//     transaction levels begun, drains cursors (note 6) and waits for locks
//     (note 7) alike.
//
// 16. Rows read straight. QueryEach steps a query's statement to its end and
//     hands each row as the engine holds it: nothing is packed or copied, so
//     a long read in one pass (a goods' history) costs the engine's work
//     alone. The statement is never left running, so no write can meet it
//     (note 6); the caller's function must not use the connection. A
//     statement found idle is trusted as Query trusts it (note 11).
//
// 17. One state for several reads. Outside a transaction each statement reads
//     the file as the last commit before it left it, so figures put together
//     from two statements (a goods' month marks, then the rows of the months
//     whose mark moved) may join two states. A ReadTransaction opens a
//     deferred transaction (the statements of note 14's stamp): the first
//     read takes the read lock or, in write-ahead-log mode, the snapshot, and
//     every read up to its end sees that state. In rollback mode the lock
//     keeps other workstations' commits waiting meanwhile (up to their busy
//     timeout): it is held only for a few reads and never across a wait for
//     the user. Inside a transaction of the connection it does nothing: those
//     reads see one state already (begun levels open at the first read).
#include "platform/dao/DbConnection.h"

#include "platform/base/PromptGuard.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqliteDialect.h"

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace vx::dao {
namespace {

// Note 12: how much of a local file a connection reads through a memory map.
constexpr const char* kMemoryMapPragma = "PRAGMA mmap_size=2147483648";

// Note 13: the connections holding a write transaction.
std::atomic<int> g_writeTransactions{0};

// Note 15: the generations of the connections' bound writes, and their statements' serials
// (apart from the translation cache's: the top bit is set).
std::atomic<unsigned long long> g_boundGenerations{0};
constexpr unsigned long long kBoundSerial = 1ULL << 63;

// A statement the dialect refuses, raised as the engine's error.
[[noreturn]] void RaiseJetError(const JetSyntaxError& e) {
    if (e.code() == kJetFieldTooSmall) ThrowFieldTooSmall(e.what(), e.width());
    ThrowDaoError(e.code(), e.what());
}

std::string UpperAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c -= 32;
    return r;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

[[noreturn]] void Unrecognized(const std::string& path) {
    ThrowDaoError(kJetUnrecognizedFormat, path);
}

// Note 2: the file must begin with the engine's header. True when the header says the
// file is in write-ahead-log mode (its read and write versions are 2).
bool RequireDatabaseFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) ThrowDaoError(kJetFileNotFound, path);
    if (!S_ISREG(st.st_mode)) Unrecognized(path);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowDaoError(kJetCannotOpen, path);
    char header[20];
    ssize_t n = ::read(fd, header, sizeof header);
    ::close(fd);
    if (n < 16 || std::memcmp(header, "SQLite format 3", 16) != 0) Unrecognized(path);
    return n == static_cast<ssize_t>(sizeof header) && header[18] == 2 && header[19] == 2;
}

// Note 4: folders that count as on a network file system in this process (tests only).
std::vector<std::string>& NetworkFoldersForTest() {
    static std::vector<std::string> folders;
    return folders;
}

// The stored hash's cost, as libsodium writes it: "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$...".
bool CostWithinOurs(const std::string& stored) {
    auto number = [&](const char* key, unsigned long long& out) {
        size_t at = stored.find(key);
        if (at == std::string::npos) return false;
        at += std::strlen(key);
        out = 0;
        size_t digits = 0;
        while (at < stored.size() && stored[at] >= '0' && stored[at] <= '9' && digits < 12) {
            out = out * 10 + static_cast<unsigned long long>(stored[at++] - '0');
            ++digits;
        }
        return digits > 0;
    };
    unsigned long long m = 0, t = 0, p = 0;
    if (stored.rfind("$argon2id$", 0) != 0 && stored.rfind("$argon2i$", 0) != 0) return false;
    if (!number("$m=", m) || !number(",t=", t) || !number(",p=", p)) return false;
    return m <= crypto_pwhash_MEMLIMIT_MIN / 1024 && t <= crypto_pwhash_OPSLIMIT_MIN && p == 1;
}

std::string UriEscape(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void BindParams(sqlite3_stmt* st, const std::vector<SqlParam>& params, bool keepTexts) {
    for (size_t i = 0; i < params.size(); ++i) {
        const SqlParam& p = params[i];
        int n = static_cast<int>(i) + 1;
        switch (p.kind) {
        case SqlParam::Integer: sqlite3_bind_int64(st, n, p.i); break;
        case SqlParam::Real: sqlite3_bind_double(st, n, p.d); break;
        case SqlParam::Text:
            sqlite3_bind_text(st, n, p.text.data(), static_cast<int>(p.text.size()),
                              keepTexts ? SQLITE_STATIC : SQLITE_TRANSIENT);
            break;
        case SqlParam::Null: sqlite3_bind_null(st, n); break;
        }
    }
}

void SleepMs(long ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

}  // namespace

int JetErrorCode(int rc, const std::string& m) {
    if (rc == SQLITE_BUSY_SNAPSHOT) return kJetWriteConflict;
    // The dialect's own numbered errors: "jet:<number>[:...]".
    if (m.rfind("jet:", 0) == 0) return std::atoi(m.c_str() + 4);
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return kJetLocked;
    case SQLITE_CORRUPT: return kJetCannotOpen;
    case SQLITE_NOTADB: return kJetUnrecognizedFormat;
    case SQLITE_READONLY: return kJetReadOnly;
    case SQLITE_CANTOPEN: return kJetFileNotFound;
    case SQLITE_FULL: return kJetDiskFull;
    case SQLITE_CONSTRAINT: return kJetKeyViolation;
    default: break;
    }
    if (Contains(m, "no such table")) return kJetNoSuchTable;
    if (Contains(m, "no such column")) return kJetNoSuchColumn;
    if (Contains(m, "no such index")) return kJetItemNotFound;
    if (Contains(m, "syntax error")) return kJetSyntax;
    if (Contains(m, "already exists")) return Contains(m, "index") ? kJetIndexExists : kJetTableExists;
    if (Contains(m, "Data type mismatch")) return kJetTypeMismatch;
    if (Contains(m, "field is too small")) return kJetFieldTooSmall;
    if (Contains(m, "Numeric field overflow")) return kJetNumericFieldOverflow;
    if (m == "Overflow") return kJetOverflow;
    if (Contains(m, "Invalid procedure call")) return kJetInvalidCall;
    if (Contains(m, "Division by zero")) return kJetDivisionByZero;
    if (Contains(m, "Invalid use of Null")) return kJetInvalidUseOfNull;
    return kJetReservedError;
}

void RaiseEngineMessage(int rc, const std::string& message, const std::string& subject) {
    const int code = JetErrorCode(rc, message);
    if (code == kJetFieldTooSmall && message.rfind("jet:", 0) == 0) {
        // "jet:3163:<width>:<field>"
        size_t widthAt = message.find(':', 4) + 1;
        size_t fieldAt = message.find(':', widthAt);
        ThrowFieldTooSmall(fieldAt == std::string::npos ? std::string() : message.substr(fieldAt + 1),
                           std::atoi(message.c_str() + widthAt));
    }
    if (!subject.empty()) ThrowDaoError(code, subject);
    // The engine's own texts are English: only the name they are about goes into the message.
    for (const char* lead : {"no such table: ", "no such column: ", "no such index: ", "no such function: ",
                             "constraint failed: ", "near \""}) {
        size_t at = message.find(lead);
        if (at == std::string::npos) continue;
        std::string name = message.substr(at + std::strlen(lead));
        if (lead[std::strlen(lead) - 1] == '"') name = name.substr(0, name.find('"'));  // near "X": syntax error
        ThrowDaoError(code, name);
    }
    for (const char* kind : {"table ", "index "}) {
        size_t end = message.find(" already exists");
        if (message.rfind(kind, 0) == 0 && end != std::string::npos)
            ThrowDaoError(code, message.substr(std::strlen(kind), end - std::strlen(kind)));
    }
    ThrowDaoError(code);
}

// ---------------------------------------------------------------- connection

void DbConnection::CountFolderAsNetworkForTest(const std::string& folder) {
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    NetworkFoldersForTest().push_back(f);
}

bool DbConnection::IsNetworkFileSystem(const std::string& path) {
    const std::string folder = FolderOf(path);
    for (const std::string& f : NetworkFoldersForTest())
        if (folder == f || (folder.size() > f.size() && folder.compare(0, f.size(), f) == 0 && folder[f.size()] == '/'))
            return true;
    struct statfs fs {};
    if (::statfs(folder.c_str(), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x564C:        // NCP
    case 0x73757245UL:  // Coda
    case 0x47504653UL:  // GPFS
    case 0x01021997UL:  // 9P
        return true;
    default: return false;
    }
}

void DbConnection::RaiseEngineError(int rc, const std::string& subject) {
    std::string msg = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    if ((rc & 0xFF) == SQLITE_NOTADB) Unrecognized(m_path);
    RaiseEngineMessage(rc, msg, subject);
}

void DbConnection::ExecRaw(const std::string& sql) {
    int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) RaiseEngineError(rc);
}

namespace {

// Notes the tables the engine names while it prepares a statement (DbCursor.h, note 2),
// into the place the connection points at (none: nothing is noted). Installed once at the
// open: installing an authorizer expires every prepared statement of the connection.
int NoteTables(void* place, int action, const char* name, const char*, const char*, const char*) {
    auto* t = *static_cast<DbStatementTables**>(place);
    if (!t) return SQLITE_OK;
    std::vector<std::string>* into = nullptr;
    switch (action) {
    case SQLITE_READ: into = &t->read; break;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE: into = &t->written; break;
    default: return SQLITE_OK;
    }
    if (!name) return SQLITE_OK;
    std::string upper = UpperAscii(name);
    for (const std::string& seen : *into)
        if (seen == upper) return SQLITE_OK;
    into->push_back(std::move(upper));
    return SQLITE_OK;
}

}  // namespace

namespace {
std::atomic<unsigned long long> g_connectionSerial{0};
}

void DbConnection::OpenEngine(bool create, bool immutable) {
    m_serial = ++g_connectionSerial;
    int flags = SQLITE_OPEN_NOMUTEX | (m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    if (create) flags |= SQLITE_OPEN_CREATE;
    std::string name = m_path;
    if (immutable) {
        flags |= SQLITE_OPEN_URI;
        name = "file:" + UriEscape(m_path) + "?immutable=1";
    }
    int rc = sqlite3_open_v2(name.c_str(), &m_db, flags, nullptr);
    if (m_db) sqlite3_set_authorizer(m_db, &NoteTables, &m_noting);
    if (rc != SQLITE_OK) RaiseEngineError(rc, m_path);
}

std::string DbConnection::ReadJournalMode() {
    std::string mode;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const char* m = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (m) mode = m;
    }
    sqlite3_finalize(st);
    return mode;
}

// Note 4.
void DbConnection::ChooseJournal(bool alone) {
    const bool network = IsNetworkFileSystem(m_path);
    if (m_use == FileUse::OwnUser && !network) {
        if (!m_readOnly) ExecRaw("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
        m_wal = ReadJournalMode() == "wal";
        return;
    }
    // The schema read of the open has shown the engine whether the file is in WAL mode.
    if (ReadJournalMode() == "wal" && alone && !m_readOnly) {
        // The engine applies the log to the file and removes it before it leaves WAL mode;
        // it refuses (the mode stays) when another connection still has the file open.
        sqlite3_exec(m_db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    m_wal = ReadJournalMode() == "wal";
    if (m_wal) {
        // Another connection holds it in WAL mode: across machines that is never safe;
        // on this machine the engine keeps WAL's rules, and the next lone open switches it.
        if (network) ThrowSharedFileInLogMode(m_path);
    } else if (!m_readOnly) {
        ExecRaw("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
    }
}

void DbConnection::Configure(int busyTimeoutMs, bool create, bool alone) {
    m_busyTimeoutMs = busyTimeoutMs;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    // A double-quoted word is a name, never a text that stands in for a missing column.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    RegisterJetDialect(m_db);
    // Reading the schema here makes a damaged or foreign file fail the open.
    int rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) RaiseEngineError(rc, m_path);
    ChooseJournal(alone);
    if (!IsNetworkFileSystem(m_path)) ExecRaw(kMemoryMapPragma);  // note 12
    sqlite3_stmt* encoding = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA encoding", -1, &encoding, nullptr) == SQLITE_OK &&
        sqlite3_step(encoding) == SQLITE_ROW) {
        const char* e = reinterpret_cast<const char*>(sqlite3_column_text(encoding, 0));
        m_utf8 = e && std::strcmp(e, "UTF-8") == 0;
    }
    sqlite3_finalize(encoding);
    if (create) {
        ExecRaw(std::string("CREATE TABLE ") + kMetaTable + "(Name TEXT PRIMARY KEY, Value TEXT)");
    }
    rc = sqlite3_prepare_v2(m_db, "PRAGMA schema_version", -1, &m_schemaVersion, nullptr);
    if (rc != SQLITE_OK) RaiseEngineError(rc);
}

void DbConnection::CheckPassword(const std::string* password) {
    std::optional<std::string> stored = ReadMeta("pwd");
    if (!stored) return;
    // Note 5: a cost above the layer's own is refused before any hashing.
    if (!CostWithinOurs(*stored)) ThrowDaoError(kJetBadPassword);
    const std::string given = password ? *password : std::string();
    if (sodium_init() < 0 || crypto_pwhash_str_verify(stored->c_str(), given.data(), given.size()) != 0)
        ThrowDaoError(kJetBadPassword);
}

DbConnection::ChangeStamp DbConnection::CurrentChangeStamp() {
    ChangeStamp stamp;
    stamp.connection = m_serial;
    if (!m_db) return stamp;
    PrepareReadStatements();
    // Note 14: one read lock for both versions (none of ours is held outside a transaction).
    const bool own = sqlite3_get_autocommit(m_db) != 0;
    int rc = own ? sqlite3_step(m_stampBegin) : SQLITE_DONE;
    if (own) sqlite3_reset(m_stampBegin);
    if (rc == SQLITE_DONE) {
        rc = sqlite3_step(m_dataVersion);
        if (rc == SQLITE_ROW) stamp.dataVersion = sqlite3_column_int64(m_dataVersion, 0);
        sqlite3_reset(m_dataVersion);
    }
    if (rc == SQLITE_ROW) {
        rc = sqlite3_step(m_schemaVersion);
        if (rc == SQLITE_ROW) stamp.schema = sqlite3_column_int64(m_schemaVersion, 0);
        sqlite3_reset(m_schemaVersion);
    }
    if (own) EndRead();
    if (rc != SQLITE_ROW) RaiseEngineError(rc);
    stamp.changes = sqlite3_total_changes64(m_db);
    stamp.inTransaction = sqlite3_get_autocommit(m_db) == 0;
    stamp.forgotten = m_forgotten;
    return stamp;
}

void DbConnection::PrepareReadStatements() {
    if (m_dataVersion) return;
    for (auto [sql, st] : {std::pair{"BEGIN", &m_stampBegin}, std::pair{"COMMIT", &m_stampEnd},
                           std::pair{"PRAGMA data_version", &m_dataVersion}}) {
        const int rc = *st ? SQLITE_OK : sqlite3_prepare_v2(m_db, sql, -1, st, nullptr);
        if (rc != SQLITE_OK) RaiseEngineError(rc);
    }
}

void DbConnection::EndRead() {
    if (sqlite3_get_autocommit(m_db) != 0) return;  // nothing was read, or the engine ended it
    // A read transaction: its end cannot fail but for a fault; then it is rolled back.
    const int end = sqlite3_step(m_stampEnd);
    sqlite3_reset(m_stampEnd);
    if (end != SQLITE_DONE) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

DbConnection::ReadTransaction::ReadTransaction(DbConnection& connection) {
    // Note 17: a transaction of the connection, begun or open, reads one state already.
    if (!connection.m_db || connection.m_depth > 0 || sqlite3_get_autocommit(connection.m_db) == 0) return;
    connection.PrepareReadStatements();
    const int rc = sqlite3_step(connection.m_stampBegin);
    sqlite3_reset(connection.m_stampBegin);
    if (rc != SQLITE_DONE) connection.RaiseEngineError(rc);
    m_connection = &connection;
}

DbConnection::ReadTransaction::~ReadTransaction() {
    // Never a write's transaction: none can be opened inside this one.
    if (m_connection && m_connection->m_db && m_connection->m_opened == 0) m_connection->EndRead();
}

unsigned long long DbConnection::WritesOf(std::initializer_list<std::string_view> tables) const {
    unsigned long long count = m_forgotten;
    for (std::string_view table : tables) {
        auto it = m_tableWrites.find(table);
        if (it != m_tableWrites.end()) count += it->second;
    }
    return count;
}

unsigned DbConnection::SeenFileVersion() const {
    unsigned version = 0;
    if (m_db) sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return version;
}

DbConnection::ChangeStamp DbConnection::OwnChangeStamp(const ChangeStamp& earlier) {
    // Note 14: what this connection itself does moves its own counts; nothing here touches the file.
    if (m_db && earlier.connection == m_serial && !earlier.inTransaction && m_depth == 0 &&
        sqlite3_get_autocommit(m_db) != 0 &&
        sqlite3_total_changes64(m_db) == earlier.changes && m_forgotten == earlier.forgotten)
        return earlier;
    return CurrentChangeStamp();
}

std::unique_ptr<DbConnection> DbConnection::Open(const std::string& path, bool exclusive, bool readOnly,
                                                 const std::string* password, int busyTimeoutMs, FileUse use) {
    const bool walHeader = RequireDatabaseFile(path);
    std::unique_ptr<DbConnection> c(new DbConnection());
    c->m_path = path;
    c->m_exclusive = exclusive;
    c->m_use = use;
    // Note 3: a file or folder that cannot be written gives a read-only open.
    if (!readOnly && (::access(path.c_str(), W_OK) != 0 || ::access(FolderOf(path).c_str(), W_OK) != 0)) readOnly = true;
    c->m_readOnly = readOnly;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        c->m_dev = st.st_dev;
        c->m_ino = st.st_ino;
    }
    // Note 4: a shared file in WAL mode is switched by an open that holds its lock alone.
    const bool maySwitch = walHeader && use == FileUse::Shared && !readOnly;
    bool alone = false;
    if (maySwitch && !exclusive) alone = c->m_lock.Acquire(path, true, 0);
    if (!alone && !c->m_lock.Acquire(path, exclusive, walHeader && !exclusive ? busyTimeoutMs : -1) &&
        !(readOnly && c->m_lock.CannotCreate())) {
        if (c->m_lock.CannotCreate())
            ThrowDaoError(kJetLockFileFailed, path + ".lck");
        if (exclusive) ThrowDaoError(kJetFileInUse, path);
        ThrowDaoError(kJetOpenedExclusively, path);
    }
    if (exclusive) alone = true;
    try {
        c->OpenEngine(false, false);
        c->Configure(busyTimeoutMs, false, alone);
    } catch (CDaoException& e) {
        if (!readOnly || e.GetErrorCode() == kJetFileInUse) throw;
        // A log's index that cannot be made beside a read-only file: read the file as it stands.
        sqlite3_finalize(c->m_schemaVersion);
        c->m_schemaVersion = nullptr;
        sqlite3_finalize(c->m_dataVersion);
        c->m_dataVersion = nullptr;
        sqlite3_finalize(c->m_stampBegin);
        c->m_stampBegin = nullptr;
        sqlite3_finalize(c->m_stampEnd);
        c->m_stampEnd = nullptr;
        sqlite3_close_v2(c->m_db);
        c->m_db = nullptr;
        c->OpenEngine(false, true);
        c->Configure(busyTimeoutMs, false);
    }
    if (alone && !exclusive) {
        // The switch is made: hold the file shared from now on, as every shared open does.
        c->m_lock.Release();
        if (!c->m_lock.Acquire(path, false)) ThrowDaoError(kJetOpenedExclusively, path);
    }
    c->CheckPassword(password);
    return c;
}

std::unique_ptr<DbConnection> DbConnection::Create(const std::string& path, const std::string& locale,
                                                   int busyTimeoutMs, FileUse use) {
    if (FileExists(path)) ThrowDaoError(kJetDatabaseExists);
    std::unique_ptr<DbConnection> c(new DbConnection());
    c->m_path = path;
    c->m_use = use;
    if (!c->m_lock.Acquire(path, false)) ThrowDaoError(kJetFileInUse, path);
    try {
        c->OpenEngine(true, false);
        c->Configure(busyTimeoutMs, true);
        c->WriteMeta("locale", locale);
    } catch (...) {
        c.reset();
        ::unlink(path.c_str());
        ::unlink((path + "-journal").c_str());
        ::unlink((path + "-wal").c_str());
        ::unlink((path + "-shm").c_str());
        throw;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        c->m_dev = st.st_dev;
        c->m_ino = st.st_ino;
    }
    return c;
}

std::unique_ptr<DbConnection> DbConnection::CreateInMemory() {
    std::unique_ptr<DbConnection> c(new DbConnection());
    c->m_path = ":memory:";
    c->OpenEngine(true, false);
    c->Configure(0, true);
    return c;
}

bool DbConnection::AnyWriteTransactionOpen() { return g_writeTransactions.load() > 0; }

void DbConnection::NoteWriteTransaction(bool holds) {
    if (holds == m_counted) return;
    m_counted = holds;
    if (holds) {
        static const bool registered = (vx::SetWriteLockProbe(&DbConnection::AnyWriteTransactionOpen), true);
        (void)registered;
        g_writeTransactions.fetch_add(1);
    } else {
        g_writeTransactions.fetch_sub(1);
    }
}

DbConnection::~DbConnection() {
    NoteWriteTransaction(false);
    for (DbCursor* cursor : m_cursors) cursor->Detach();
    m_cursors.clear();
    for (auto& entry : m_idle) sqlite3_finalize(entry.second.stmt);
    sqlite3_finalize(m_schemaVersion);
    sqlite3_finalize(m_dataVersion);
    sqlite3_finalize(m_stampBegin);
    sqlite3_finalize(m_stampEnd);
    if (m_db) sqlite3_close_v2(m_db);
    m_lock.Release();
}

std::optional<std::string> DbConnection::ReadMeta(const std::string& key) {
    sqlite3_stmt* st = nullptr;
    std::string sql = std::string("SELECT Value FROM ") + kMetaTable + " WHERE Name=?";
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return std::nullopt;  // no meta table
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> value;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const char* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        value = v ? v : "";
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) RaiseEngineError(rc);
    return value;
}

void DbConnection::WriteMeta(const std::string& key, const std::optional<std::string>& value) {
    DrainCursors();
    EnsureTransaction();
    ExecRaw(std::string("CREATE TABLE IF NOT EXISTS ") + kMetaTable + "(Name TEXT PRIMARY KEY, Value TEXT)");
    sqlite3_stmt* st = nullptr;
    std::string sql = value ? std::string("INSERT OR REPLACE INTO ") + kMetaTable + "(Name,Value) VALUES(?,?)"
                            : std::string("DELETE FROM ") + kMetaTable + " WHERE Name=?";
    int rc = sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr);
    if (rc != SQLITE_OK) RaiseEngineError(rc);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (value) sqlite3_bind_text(st, 2, value->c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) RaiseEngineError(rc);
}

bool DbConnection::HasPassword() { return ReadMeta("pwd").has_value(); }

bool DbConnection::ChangePassword(const std::string& oldPassword, const std::string& newPassword) {
    if (m_readOnly || sodium_init() < 0) return false;
    try {
        std::optional<std::string> stored = ReadMeta("pwd");
        if (stored) {
            if (!CostWithinOurs(*stored) ||
                crypto_pwhash_str_verify(stored->c_str(), oldPassword.data(), oldPassword.size()) != 0)
                return false;
        } else if (!oldPassword.empty()) {
            return false;
        }
        if (newPassword.empty()) {
            WriteMeta("pwd", std::nullopt);
            return true;
        }
        char hashed[crypto_pwhash_STRBYTES];
        if (crypto_pwhash_str(hashed, newPassword.data(), newPassword.size(), crypto_pwhash_OPSLIMIT_MIN,
                              crypto_pwhash_MEMLIMIT_MIN) != 0)
            return false;
        WriteMeta("pwd", std::string(hashed));
        return true;
    } catch (const CDaoException&) {
        return false;
    }
}

unsigned long long DbConnection::NextBoundGeneration() { return ++g_boundGenerations; }

void DbConnection::ForgetSchema() {
    ++m_forgotten;
    m_translations.Clear();
    if (!m_bound.empty()) {
        m_bound.clear();
        m_boundGeneration = NextBoundGeneration();
    }
    m_tables.clear();
    m_tableListValid = false;
    for (auto& entry : m_idle) sqlite3_finalize(entry.second.stmt);
    m_idle.clear();
}

bool DbConnection::RefreshSchemaVersion() {
    long long version = -1;
    if (sqlite3_step(m_schemaVersion) == SQLITE_ROW) version = sqlite3_column_int64(m_schemaVersion, 0);
    sqlite3_reset(m_schemaVersion);
    if (version == m_knownSchemaVersion) return false;
    ForgetSchema();
    m_knownSchemaVersion = version;
    return true;
}

void DbConnection::SchemaMayHaveChanged() {
    ForgetSchema();
    m_knownSchemaVersion = -1;  // the next check takes whatever version it finds
}

const TableInfo* DbConnection::DescribeTable(std::string_view name) {
    if (m_opened == 0) RefreshSchemaVersion();
    return FindTable(name);
}

const TableInfo* DbConnection::FindTable(std::string_view name) {
    std::string key = UpperAscii(name);
    auto it = m_tables.find(key);
    if (it != m_tables.end()) return it->second.get();
    std::unique_ptr<TableInfo> info;
    sqlite3_stmt* st = nullptr;
    std::string sql = "SELECT name, type, pk FROM pragma_table_info(?)";
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, std::string(name).c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (!info) {
                info = std::make_unique<TableInfo>();
                info->name = std::string(name);
            }
            const char* col = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const char* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            info->columns.push_back(ColumnFromDeclaration(col ? col : "", type ? type : "", sqlite3_column_int(st, 2) != 0));
        }
    }
    sqlite3_finalize(st);
    if (info) {
        // The stored spelling of the name.
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE",
                               -1, &q, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(q, 1, std::string(name).c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(q) == SQLITE_ROW) info->name = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        }
        sqlite3_finalize(q);
    }
    const TableInfo* result = info.get();
    m_tables[key] = std::move(info);
    return result;
}

std::vector<TableSummary> DbConnection::Tables() {
    RefreshSchemaVersion();
    if (m_tableListValid) return m_tableList;
    std::vector<TableSummary> out;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid", -1, &st,
                                nullptr);
    if (rc != SQLITE_OK) RaiseEngineError(rc);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (name.rfind("sqlite_", 0) == 0) continue;
        TableSummary t;
        t.system = UpperAscii(name).rfind("MSYS", 0) == 0;
        t.name = std::move(name);
        out.push_back(std::move(t));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) RaiseEngineError(rc);
    m_tableList = out;
    m_tableListValid = true;
    return out;
}

const Translation& DbConnection::Translate(std::string_view jetSql, bool ignoreRowErrors) {
    // Inside our own write transaction no other connection can change the schema.
    if (m_opened == 0) RefreshSchemaVersion();
    return TranslateQuery(jetSql, ignoreRowErrors);
}

const Translation& DbConnection::TranslateQuery(std::string_view jetSql, bool ignoreRowErrors) {
    try {
        return m_translations.Translate(jetSql, *this, ignoreRowErrors);
    } catch (const JetSyntaxError& e) {
        RaiseJetError(e);
    }
}

struct DbConnection::BoundEntry {
    BoundTranslation bound;
    std::vector<SqlParam> params;  // the last run's, fitted
};

DbConnection::BoundEntry& DbConnection::Bound(DbBoundWrite& write) {
    if (write.m_generation == m_boundGeneration) return *static_cast<BoundEntry*>(write.m_entry);
    auto it = m_bound.find(write.m_jetSql);
    if (it == m_bound.end()) {
        auto entry = std::make_unique<BoundEntry>();
        try {
            entry->bound = TranslateBoundWrite(write.m_jetSql, *this);
        } catch (const JetSyntaxError& e) {
            RaiseJetError(e);
        }
        entry->bound.tr.serial = kBoundSerial | ++m_boundSerials;
        entry->params = entry->bound.tr.params;
        if (m_bound.size() >= 256) {
            // None of their statements is in use now: they go with them.
            m_bound.clear();
            m_boundGeneration = NextBoundGeneration();
            for (auto idle = m_idle.begin(); idle != m_idle.end();) {
                if (!(idle->first & kBoundSerial)) {
                    ++idle;
                    continue;
                }
                sqlite3_finalize(idle->second.stmt);
                idle = m_idle.erase(idle);
            }
        }
        it = m_bound.emplace(write.m_jetSql, std::move(entry)).first;
    }
    write.m_entry = it->second.get();
    write.m_generation = m_boundGeneration;
    return *it->second;
}


sqlite3_stmt* DbConnection::TakeStatement(const Translation& tr, DbColumnNames* names, DbTables* tables) {
    if (tr.serial) {
        auto it = m_idle.find(tr.serial);
        if (it != m_idle.end() && it->second.stmt) {
            sqlite3_stmt* st = it->second.stmt;
            it->second.stmt = nullptr;  // the place stays for the statement's return
            if (names) *names = it->second.names;
            if (tables) *tables = it->second.tables;
            if (!tables || *tables) return st;
            // Kept without its tables: prepared again below so that they are known.
            sqlite3_finalize(st);
        }
    }
    sqlite3_stmt* st = nullptr;
    auto noted = std::make_shared<DbStatementTables>();
    if (tables) m_noting = noted.get();
    int rc = sqlite3_prepare_v3(m_db, tr.sql.c_str(), static_cast<int>(tr.sql.size()),
                                tr.serial ? SQLITE_PREPARE_PERSISTENT : 0, &st, nullptr);
    m_noting = nullptr;
    if (rc != SQLITE_OK) RaiseEngineError(rc);
    if (names) names->reset();  // read from the new statement
    if (tables) *tables = std::move(noted);
    return st;
}

void DbConnection::GiveStatement(sqlite3_stmt* st, unsigned long long serial, DbColumnNames names, DbTables tables) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (serial == 0) {
        sqlite3_finalize(st);
        return;
    }
    auto it = m_idle.find(serial);
    if (it != m_idle.end()) {
        if (it->second.stmt) {
            sqlite3_finalize(st);
        } else {
            it->second.stmt = st;
            it->second.names = std::move(names);
            it->second.tables = std::move(tables);
        }
        return;
    }
    if (m_idle.size() >= 256) {
        for (auto& entry : m_idle) sqlite3_finalize(entry.second.stmt);
        m_idle.clear();
    }
    m_idle.emplace(serial, IdleStatement{st, std::move(names), std::move(tables)});
}

bool DbConnection::HasIdleStatement(unsigned long long serial) const {
    auto it = m_idle.find(serial);
    return it != m_idle.end() && it->second.stmt;
}

void DbConnection::CursorDone(DbCursor* cursor, sqlite3_stmt* st, unsigned long long serial, DbColumnNames names,
                              DbTables tables) {
    for (size_t i = 0; i < m_cursors.size(); ++i)
        if (m_cursors[i] == cursor) {
            m_cursors.erase(m_cursors.begin() + static_cast<long>(i));
            break;
        }
    GiveStatement(st, serial, std::move(names), std::move(tables));
}

void DbConnection::DrainCursors(const std::vector<std::string>* written) {
    // A drained cursor leaves the list: walk it from the end.
    for (size_t i = m_cursors.size(); i-- > 0;) {
        if (i >= m_cursors.size()) continue;
        if (!written || m_cursors[i]->Reads(*written)) m_cursors[i]->Keep();
    }
}

void DbConnection::ExecuteNative(const std::string& sql) {
    RequireWritable();
    DrainCursors();
    EnsureTransaction();
    ForgetSchema();
    const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    ForgetSchema();
    if (rc != SQLITE_OK) RaiseEngineError(rc);
}

bool DbConnection::HasTrigger(const std::string& name) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "SELECT 1 FROM sqlite_master WHERE type='trigger' AND name=?1 COLLATE NOCASE",
                                -1, &st, nullptr);
    if (rc != SQLITE_OK) RaiseEngineError(rc);
    sqlite3_bind_text(st, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) RaiseEngineError(rc);
    return rc == SQLITE_ROW;
}

void DbConnection::RequireWritable() const {
    if (m_readOnly) ThrowDaoError(kJetReadOnly);
}

void DbConnection::EnsureTransaction() {
    if (m_opened >= m_depth) return;
    DrainCursors();
    while (m_opened < m_depth) {
        if (m_opened == 0) {
            ExecRaw(m_readOnly ? "BEGIN" : "BEGIN IMMEDIATE");
            NoteWriteTransaction(!m_readOnly);
            RefreshSchemaVersion();  // what others changed before the transaction began
        } else {
            ExecRaw("SAVEPOINT vx_t" + std::to_string(m_opened));
        }
        ++m_opened;
    }
}

bool DbConnection::BeginWrite() {
    RequireWritable();
    // Note 6: inside a transaction whose levels are all open, the write's snapshot is the
    // cursors' own; only the cursors that read a table it writes are drained (StepWrite). A
    // write that commits alone tries the same, and drains them all when their snapshot stands
    // in its way.
    const bool inside = m_opened > 0 && m_opened == m_depth;
    const bool alone = m_depth == 0;
    if (!inside && !alone) {
        // Before the translation: opening the transaction may find the schema changed
        // by another connection, and forget the translations.
        DrainCursors();
        EnsureTransaction();
    }
    return alone;
}

long long DbConnection::Execute(std::string_view jetSql, bool failOnError) {
    for (;;) {
        const bool alone = BeginWrite();
        const Translation* found = nullptr;
        try {
            found = &Translate(jetSql, !failOnError);
        } catch (CDaoException& e) {
            // A literal that its column refuses: without fail-on-error the row is skipped.
            if (!failOnError &&
                (e.GetErrorCode() == kJetFieldTooSmall || e.GetErrorCode() == kJetNumericFieldOverflow))
                return 0;
            throw;
        }
        const Translation& tr = *found;
        if (tr.kind == StatementKind::Select) ThrowDaoError(kJetNotASelect);
        if (tr.IsDdl()) {
            DrainCursors();
            ForgetSchema();  // no idle statement may hold the table a definition changes
            sqlite3_stmt* st = nullptr;
            int rc = sqlite3_prepare_v2(m_db, tr.sql.c_str(), static_cast<int>(tr.sql.size()), &st, nullptr);
            if (rc != SQLITE_OK) RaiseEngineError(rc);
            BindParams(st, tr.params, false);
            rc = sqlite3_step(st);
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE) RaiseEngineError(rc);
            ForgetSchema();
            return 0;
        }
        if (std::optional<long long> changed = StepWrite(tr, tr.params, alone)) return *changed;
    }
}

long long DbConnection::ExecuteBound(DbBoundWrite& write, std::span<const SqlParam> values) {
    for (;;) {
        const bool alone = BeginWrite();
        // Inside our own write transaction no other connection can change the schema.
        if (m_opened == 0) RefreshSchemaVersion();
        BoundEntry& e = Bound(write);
        const BoundTranslation& b = e.bound;
        // Errors name the value's column, never the statement: their text reaches users.
        if (values.size() != b.places.size()) ThrowDaoError(kJetInvalidOperation);
        for (size_t i = 0; i < e.params.size(); ++i) {
            const int source = b.sources[i];
            if (source < 0) continue;
            const SqlParam& v = values[static_cast<size_t>(source)];
            const std::string& column = b.tr.fits.empty() ? std::string() : b.tr.fits[i].field;
            const bool number = v.kind == SqlParam::Integer || v.kind == SqlParam::Real;
            if (v.kind != SqlParam::Null && number != (b.places[static_cast<size_t>(source)] == 'n'))
                ThrowDaoError(kJetTypeMismatch, column);
            if (v.kind == SqlParam::Real && !std::isfinite(v.d)) ThrowDaoError(kJetOverflow, column);
            SqlParam& p = e.params[i];
            p = v;
            if (!b.tr.fits.empty()) {
                try {
                    FitParam(p, b.tr.fits[i]);
                } catch (const JetSyntaxError& error) {
                    RaiseJetError(error);
                }
            }
        }
        if (std::optional<long long> changed = StepWrite(b.tr, e.params, alone)) return *changed;
    }
}

std::optional<long long> DbConnection::StepWrite(const Translation& tr, const std::vector<SqlParam>& params,
                                                 bool alone) {
    const unsigned long long serial = tr.serial;
    DbTables tables;
    sqlite3_stmt* st = TakeStatement(tr, nullptr, &tables);
    // Whether cursors still step beside this write (their read snapshot is the connection's).
    const bool beside = alone && !m_cursors.empty();
    if (!m_cursors.empty()) {
        try {
            DrainCursors(&tables->written);
        } catch (...) {
            GiveStatement(st, serial, nullptr, tables);
            throw;
        }
    }
    // Note 14: counted before it runs, whatever becomes of it.
    for (const std::string& table : tables->written) ++m_tableWrites[table];
    // The texts outlive the step: the bindings are cleared before they can change.
    BindParams(st, params, true);
    long waited = 0;
    for (;;) {
        int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) break;
        if ((rc & 0xFF) == SQLITE_BUSY && beside && !m_cursors.empty()) {
            // Note 6: the cursors' snapshot is no longer the file's latest, or another writer holds
            // the lock (the engine does not wait while a snapshot is held): they read the rest of
            // their sets, and the write starts again with nothing of ours pinning a snapshot.
            GiveStatement(st, serial, nullptr, tables);
            DrainCursors();
            return std::nullopt;
        }
        // Note 7: a stale snapshot in autocommit is no lock; nothing of ours pins it, so try again.
        if (rc == SQLITE_BUSY_SNAPSHOT && m_opened == 0 && waited < m_busyTimeoutMs) {
            sqlite3_reset(st);
            SleepMs(1);
            ++waited;
            continue;
        }
        std::string msg = sqlite3_errmsg(m_db);
        GiveStatement(st, serial, nullptr, tables);
        RaiseEngineMessage(rc, msg);
    }
    long long changed = sqlite3_changes64(m_db);
    GiveStatement(st, serial, nullptr, tables);
    return changed;
}

DbConnection::PreparedQuery DbConnection::PrepareQuery(std::string_view jetSql, bool& checked, bool inPlace) {
    for (;;) {
        const bool trusted = !checked;
        const Translation* found = nullptr;
        try {
            const size_t hits = m_translations.Hits();
            found = &TranslateQuery(jetSql);
            if (trusted && (m_translations.Hits() == hits || !HasIdleStatement(found->serial))) {
                // Something gets prepared: make sure of the schema first.
                checked = true;
                if (RefreshSchemaVersion()) continue;  // the translation went with the old schema
            }
        } catch (const CDaoException&) {
            if (!trusted) throw;
            SchemaMayHaveChanged();
            checked = true;
            continue;
        }
        const Translation& tr = *found;
        if (tr.kind != StatementKind::Select) ThrowDaoError(kJetInvalidOperation);
        PreparedQuery query;
        query.serial = tr.serial;
        query.st = TakeStatement(tr, &query.names, &query.tables);
        BindParams(query.st, tr.params, inPlace);
        return query;
    }
}

std::unique_ptr<DbCursor> DbConnection::Query(std::string_view jetSql, bool forwardOnly) {
    EnsureTransaction();
    // Note 11: inside our own write transaction no other connection changes the schema;
    // outside it a shape with an idle statement is trusted until its first step says otherwise.
    bool checked = m_opened > 0;
    for (;;) {
        PreparedQuery query = PrepareQuery(jetSql, checked, false);
        std::unique_ptr<DbCursor> cursor(new DbCursor(this, query.st, query.serial, forwardOnly,
                                                      std::move(query.names), std::move(query.tables)));
        m_cursors.push_back(cursor.get());
        if (m_opened == 0) {
            // The first step takes the read snapshot; a statement the engine had to prepare again
            // for it (or could not) met a schema other than the one its translation was made for.
            try {
                cursor->Fetch(0);
            } catch (const CDaoException&) {
                if (checked) throw;
                cursor.reset();
                SchemaMayHaveChanged();
                checked = true;
                continue;
            }
            if (cursor->Reprepared() && !checked) {
                cursor.reset();
                SchemaMayHaveChanged();
                checked = true;
                continue;
            }
        }
        // Note 4: in rollback mode no reader keeps a lock between moves.
        if (!m_wal) cursor->FetchAll();
        return cursor;
    }
}

bool DbStatementRow::IsNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

long long DbStatementRow::Integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

double DbStatementRow::Real(int column) const {
    const double d = sqlite3_column_double(m_stmt, column);
    if (!std::isfinite(d)) ThrowDaoError(kJetOverflow);
    return d;
}

std::string_view DbStatementRow::Text(int column, bool* isNull) const {
    sqlite3_value* value = sqlite3_column_value(m_stmt, column);
    const int type = sqlite3_value_type(value);
    if (isNull) *isNull = type == SQLITE_NULL;
    if (type == SQLITE_NULL) return {};
    // As a cursor reads it (DbCursor.cpp): a UTF-8 file's text where it lies.
    const char* text = type == SQLITE_TEXT && m_utf8 ? static_cast<const char*>(sqlite3_value_blob(value))
                                                     : reinterpret_cast<const char*>(sqlite3_value_text(value));
    size_t length = static_cast<size_t>(sqlite3_value_bytes(value));
    while (length > 0 && text[length - 1] == ' ') --length;
    return {text, length};
}

void DbConnection::QueryEach(std::string_view jetSql, const std::function<void(const DbStatementRow&)>& each) {
    EnsureTransaction();
    // As Query: a shape with an idle statement is trusted until its first step says otherwise.
    bool checked = m_opened > 0;
    for (;;) {
        // Each must not use the connection: the translation stays as it is until the statement
        // goes back, which clears its bindings, so its texts are bound where they lie.
        PreparedQuery query = PrepareQuery(jetSql, checked, true);
        sqlite3_stmt* st = query.st;
        const int prepares = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
        // The statement goes back idle however the loop ends.
        struct Back {
            DbConnection* c;
            PreparedQuery& q;
            ~Back() { c->GiveStatement(q.st, q.serial, std::move(q.names), std::move(q.tables)); }
        } back{this, query};
        int rc = sqlite3_step(st);
        if (sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0) != prepares) {
            query.names.reset();  // the names kept with the statement may be those of before
            if (!checked) {
                SchemaMayHaveChanged();
                checked = true;
                continue;
            }
        }
        const DbStatementRow row(st, m_utf8);
        for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) each(row);
        if (rc != SQLITE_DONE) RaiseEngineMessage(rc, sqlite3_errmsg(m_db));
        return;
    }
}

void DbConnection::SetBusyTimeout(int ms) {
    if (ms == m_busyTimeoutMs) return;
    m_busyTimeoutMs = ms;
    sqlite3_busy_timeout(m_db, ms);
}

void DbConnection::BeginTrans() { ++m_depth; }

void DbConnection::CommitTrans() {
    if (m_depth == 0)
        ThrowDaoError(kJetNoTransaction);
    if (m_opened == m_depth) {
        if (m_depth == 1) ExecRaw("COMMIT");
        else ExecRaw("RELEASE vx_t" + std::to_string(m_depth - 1));
        --m_opened;
        if (m_opened == 0) NoteWriteTransaction(false);
    }
    --m_depth;
}

void DbConnection::Rollback() {
    if (m_depth == 0)
        ThrowDaoError(kJetNoTransaction);
    if (m_opened == m_depth) {
        DrainCursors();
        --m_opened;
        --m_depth;
        if (m_opened == 0) {
            NoteWriteTransaction(false);
            ExecRaw("ROLLBACK");
        } else {
            std::string sp = "vx_t" + std::to_string(m_opened);
            ExecRaw("ROLLBACK TO " + sp + "; RELEASE " + sp);
        }
        ForgetSchema();
        return;
    }
    --m_depth;
}

std::string DbConnection::CheckIntegrity(bool quick) {
    DrainCursors();
    sqlite3_stmt* st = nullptr;
    const char* sql = quick ? "PRAGMA quick_check(20)" : "PRAGMA integrity_check(20)";
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr);
    std::string found;
    if (rc == SQLITE_OK) rc = SQLITE_ROW;
    while (rc == SQLITE_ROW && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        const std::string line = text ? reinterpret_cast<const char*>(text) : "";
        if (line == "ok") continue;
        if (!found.empty()) found += "\n";
        found += line;
    }
    if (rc != SQLITE_DONE) {
        if (!found.empty()) found += "\n";
        found += sqlite3_errmsg(m_db);
    }
    sqlite3_finalize(st);
    return found;
}

void DbConnection::Checkpoint() {
    DrainCursors();
    sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void DbConnection::CopyCompacted(const std::string& target) {
    Checkpoint();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "VACUUM INTO ?", -1, &st, nullptr);
    if (rc != SQLITE_OK) RaiseEngineError(rc);
    sqlite3_bind_text(st, 1, target.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) RaiseEngineError(rc, m_path);
}

void DbConnection::CopyDatabaseFile(const std::string& source, const std::string& target) {
    RequireDatabaseFile(source);
    const std::string temp = target + ".part" + std::to_string(::getpid());
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    // `what`: the file the failure is about.
    auto fail = [&](int rc, sqlite3* where, const std::string& what) {
        std::string msg = where ? sqlite3_errmsg(where) : sqlite3_errstr(rc);
        if (dst) sqlite3_close_v2(dst);
        if (src) sqlite3_close_v2(src);
        ::unlink(temp.c_str());
        ::unlink((temp + "-journal").c_str());
        RaiseEngineMessage(rc, msg, what);
    };
    // Read-write where possible, so that a log left by a killed process is recovered.
    int rc = sqlite3_open_v2(source.c_str(), &src, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(src);
        src = nullptr;
        rc = sqlite3_open_v2(source.c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) fail(rc, src, source);
    }
    sqlite3_busy_timeout(src, 5000);
    ::unlink(temp.c_str());
    rc = sqlite3_open_v2(temp.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) fail(rc, dst, target);
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b) fail(sqlite3_errcode(dst), dst, source);
    // All pages in one step: one read snapshot of the source.
    for (;;) {
        rc = sqlite3_backup_step(b, -1);
        if (rc == SQLITE_DONE) break;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            SleepMs(5);
            continue;
        }
        sqlite3_backup_finish(b);
        fail(rc, dst, source);
    }
    rc = sqlite3_backup_finish(b);
    if (rc != SQLITE_OK) fail(rc, dst, source);
    // The copy holds everything in its one file: no log of its own travels with it.
    sqlite3_exec(dst, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    rc = sqlite3_close(dst);
    dst = nullptr;
    if (rc != SQLITE_OK) fail(rc, nullptr, target);
    sqlite3_close_v2(src);
    src = nullptr;
    int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    // A log or index of a file that stood at the target belongs to that file, not to the copy.
    ::unlink((target + "-wal").c_str());
    ::unlink((target + "-shm").c_str());
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int e = errno;
        ::unlink(temp.c_str());
        ThrowDaoError(e == ENOSPC ? kJetDiskFull : kJetCannotOpen, target);
    }
}

}  // namespace vx::dao

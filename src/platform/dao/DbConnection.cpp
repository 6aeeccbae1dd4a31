#include "platform/dao/DbConnection.h"

#include "platform/dao/DaoException.h"
#include "platform/dao/SqliteDialect.h"

#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstring>

namespace vx::dao {
namespace {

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

}  // namespace

int JetErrorCode(int rc, const std::string& m) {
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return 3260;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return 3049;
    case SQLITE_READONLY: return 3027;
    case SQLITE_CANTOPEN: return 3024;
    case SQLITE_FULL: return 3035;
    case SQLITE_CONSTRAINT: return 3022;
    default: break;
    }
    if (Contains(m, "no such table")) return 3078;
    if (Contains(m, "no such column")) return 3061;
    if (Contains(m, "no such index")) return 3265;
    if (Contains(m, "syntax error")) return 3075;
    if (Contains(m, "already exists")) return Contains(m, "index") ? 3375 : 3010;
    if (Contains(m, "Data type mismatch")) return 3464;
    if (Contains(m, "field is too small")) return 3163;
    if (Contains(m, "Overflow")) return 3349;
    if (Contains(m, "Division by zero")) return 3071;
    if (Contains(m, "Invalid use of Null")) return 94;
    return 3000;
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
        }
    }
}

// ---------------------------------------------------------------- cursor

DbCursor::~DbCursor() { sqlite3_finalize(m_stmt); }

int DbCursor::ColumnCount() const { return sqlite3_column_count(m_stmt); }

std::string DbCursor::ColumnName(int i) const {
    const char* n = sqlite3_column_name(m_stmt, i);
    return n ? n : "";
}

bool DbCursor::Next(std::vector<DbValue>& row) {
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        sqlite3* db = sqlite3_db_handle(m_stmt);
        std::string msg = sqlite3_errmsg(db);
        sqlite3_reset(m_stmt);
        ThrowDaoError(JetErrorCode(rc, msg), msg);
    }
    int n = sqlite3_column_count(m_stmt);
    row.resize(n);
    for (int i = 0; i < n; ++i) {
        DbValue& v = row[i];
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_NULL: v.kind = DbValue::Null; break;
        case SQLITE_INTEGER:
            v.kind = DbValue::Integer;
            v.i = sqlite3_column_int64(m_stmt, i);
            break;
        case SQLITE_FLOAT:
            v.kind = DbValue::Real;
            v.d = sqlite3_column_double(m_stmt, i);
            break;
        default: {
            v.kind = DbValue::Text;
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
            v.text.assign(p ? p : "", sqlite3_column_bytes(m_stmt, i));
        }
        }
    }
    return true;
}

void DbCursor::Restart() { sqlite3_reset(m_stmt); }

// ---------------------------------------------------------------- connection

bool DbConnection::IsNetworkFileSystem(const std::string& path) {
    struct statfs fs {};
    if (::statfs(FolderOf(path).c_str(), &fs) != 0) return false;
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

void DbConnection::RaiseEngineError(int rc, const std::string& context) {
    std::string msg = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    if (!context.empty()) msg = context + ": " + msg;
    ThrowDaoError(JetErrorCode(rc, msg), msg);
}

void DbConnection::ExecRaw(const std::string& sql) {
    int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) RaiseEngineError(rc);
}

void DbConnection::Configure(int busyTimeoutMs, bool create) {
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    // A double-quoted word is a name, never a text that stands in for a missing column.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    RegisterJetDialect(m_db);
    // Reading the schema here makes a damaged or foreign file fail the open.
    int rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) RaiseEngineError(rc, "Cannot open database '" + m_path + "'");
    if (!m_readOnly) {
        if (IsNetworkFileSystem(m_path)) ExecRaw("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
        else ExecRaw("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    }
    if (create) {
        ExecRaw(std::string("CREATE TABLE ") + kMetaTable + "(Name TEXT PRIMARY KEY, Value TEXT)");
    }
    rc = sqlite3_prepare_v2(m_db, "PRAGMA schema_version", -1, &m_schemaVersion, nullptr);
    if (rc != SQLITE_OK) RaiseEngineError(rc);
}

std::unique_ptr<DbConnection> DbConnection::Open(const std::string& path, bool exclusive, bool readOnly,
                                                 const std::string* password, int busyTimeoutMs) {
    if (!FileExists(path)) ThrowDaoError(3024, "Could not find file '" + path + "'.");
    std::unique_ptr<DbConnection> c(new DbConnection());
    c->m_path = path;
    c->m_exclusive = exclusive;
    c->m_readOnly = readOnly;
    if (!c->m_lock.Acquire(path, exclusive) && !(readOnly && c->m_lock.CannotCreate())) {
        if (c->m_lock.CannotCreate())
            ThrowDaoError(3051, "Cannot open the file '" + path + "': its lock file cannot be made (" +
                                    c->m_lock.LastError() + ").");
        if (exclusive) ThrowDaoError(3045, "Could not use '" + path + "'; file already in use.");
        ThrowDaoError(3356, "You attempted to open a database that is already opened exclusively by another user. "
                            "Try again when the database is available. ('" + path + "')");
    }
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &c->m_db, flags, nullptr);
    if (rc != SQLITE_OK) c->RaiseEngineError(rc, "Cannot open database '" + path + "'");
    c->Configure(busyTimeoutMs, false);
    if (std::optional<std::string> stored = c->ReadMeta("pwd")) {
        const std::string given = password ? *password : std::string();
        if (sodium_init() < 0 || crypto_pwhash_str_verify(stored->c_str(), given.data(), given.size()) != 0)
            ThrowDaoError(3031, "Not a valid password.");
    }
    return c;
}

std::unique_ptr<DbConnection> DbConnection::Create(const std::string& path, const std::string& locale,
                                                   int busyTimeoutMs) {
    if (FileExists(path)) ThrowDaoError(3204, "Database already exists.");
    std::unique_ptr<DbConnection> c(new DbConnection());
    c->m_path = path;
    if (!c->m_lock.Acquire(path, false)) ThrowDaoError(3045, "Could not use '" + path + "'; file already in use.");
    int rc = sqlite3_open_v2(path.c_str(), &c->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        try {
            c->RaiseEngineError(rc, "Cannot create database '" + path + "'");
        } catch (...) {
            c.reset();
            ::unlink(path.c_str());
            throw;
        }
    }
    try {
        c->Configure(busyTimeoutMs, true);
        c->WriteMeta("locale", locale);
    } catch (...) {
        c.reset();
        ::unlink(path.c_str());
        ::unlink((path + "-wal").c_str());
        ::unlink((path + "-shm").c_str());
        throw;
    }
    return c;
}

DbConnection::~DbConnection() {
    for (auto& entry : m_statements) sqlite3_finalize(entry.second);
    sqlite3_finalize(m_schemaVersion);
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
    if (rc == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) RaiseEngineError(rc);
    return value;
}

void DbConnection::WriteMeta(const std::string& key, const std::optional<std::string>& value) {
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
    if (sodium_init() < 0) return false;
    try {
        std::optional<std::string> stored = ReadMeta("pwd");
        if (stored) {
            if (crypto_pwhash_str_verify(stored->c_str(), oldPassword.data(), oldPassword.size()) != 0) return false;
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

void DbConnection::RefreshSchemaVersion() {
    long long version = -1;
    if (sqlite3_step(m_schemaVersion) == SQLITE_ROW) version = sqlite3_column_int64(m_schemaVersion, 0);
    sqlite3_reset(m_schemaVersion);
    if (version != m_knownSchemaVersion) {
        ForgetSchema();
        m_knownSchemaVersion = version;
    }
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
    if (m_depth == 0) RefreshSchemaVersion();
    try {
        return m_translations.Translate(jetSql, *this, ignoreRowErrors);
    } catch (const JetSyntaxError& e) {
        ThrowDaoError(e.code(), e.what());
    }
}

sqlite3_stmt* DbConnection::PreparedFor(const std::string& sql) {
    if (!m_statements.empty() && m_statements.back().first == sql) return m_statements.back().second;
    for (size_t i = 0; i < m_statements.size(); ++i) {
        if (m_statements[i].first != sql) continue;
        auto entry = m_statements[i];
        m_statements.erase(m_statements.begin() + static_cast<long>(i));
        m_statements.push_back(entry);
        return entry.second;
    }
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK) RaiseEngineError(rc);
    if (m_statements.size() >= 32) {
        sqlite3_finalize(m_statements.front().second);
        m_statements.erase(m_statements.begin());
    }
    m_statements.emplace_back(sql, st);
    return st;
}

long long DbConnection::Execute(std::string_view jetSql, bool failOnError) {
    const Translation& tr = Translate(jetSql, !failOnError);
    if (tr.kind == StatementKind::Select) ThrowDaoError(3065, "Cannot execute a select query.");
    if (tr.IsDdl()) {
        // Definitions run once; they are not kept prepared.
        for (auto& entry : m_statements) sqlite3_finalize(entry.second);
        m_statements.clear();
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
    sqlite3_stmt* st = PreparedFor(tr.sql);
    // The texts outlive the step: the bindings are cleared before they can change.
    BindParams(st, tr.params, true);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) {
        std::string msg = sqlite3_errmsg(m_db);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        ThrowDaoError(JetErrorCode(rc, msg), msg);
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return sqlite3_changes64(m_db);
}

std::unique_ptr<DbCursor> DbConnection::Query(std::string_view jetSql) {
    const Translation& tr = Translate(jetSql, false);
    if (tr.kind != StatementKind::Select) ThrowDaoError(3219, "Invalid operation.");
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, tr.sql.c_str(), static_cast<int>(tr.sql.size()), &st, nullptr);
    if (rc != SQLITE_OK) RaiseEngineError(rc);
    BindParams(st, tr.params, false);  // the cursor outlives the translation
    return std::make_unique<DbCursor>(st);
}

void DbConnection::BeginTrans() {
    if (m_depth == 0) {
        ExecRaw("BEGIN IMMEDIATE");
        RefreshSchemaVersion();  // what others changed before the transaction began
    }
    else ExecRaw("SAVEPOINT vx_t" + std::to_string(m_depth));
    ++m_depth;
}

void DbConnection::CommitTrans() {
    if (m_depth == 0) ThrowDaoError(3034, "You tried to commit or rollback a transaction without first beginning a transaction.");
    if (m_depth == 1) ExecRaw("COMMIT");
    else ExecRaw("RELEASE vx_t" + std::to_string(m_depth - 1));
    --m_depth;
}

void DbConnection::Rollback() {
    if (m_depth == 0) ThrowDaoError(3034, "You tried to commit or rollback a transaction without first beginning a transaction.");
    --m_depth;
    if (m_depth == 0) {
        ExecRaw("ROLLBACK");
    } else {
        std::string sp = "vx_t" + std::to_string(m_depth);
        ExecRaw("ROLLBACK TO " + sp + "; RELEASE " + sp);
    }
    ForgetSchema();
}

void DbConnection::Checkpoint() {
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
    if (rc != SQLITE_DONE) RaiseEngineError(rc, "Compacting '" + m_path + "'");
}

}  // namespace vx::dao
